#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "faultfind/OEqTree.h"

namespace dao {
class Database;
}

// One run of the fault-find assistant over a label database: what the user chose in the
// assistant's lists and options, and what the steps hand on to each other.  The steps write
// working marks (fields ending in _T) on the signals, virtual signals, equipment and cables, and
// search marks on the adjacency table; only the last step copies the working marks onto the
// stored marks that the schematic drawing reads.

// A row of the signal list: a signal (kind 0, SD_) or a virtual signal (kind 1, SDB_).
struct QzfSignalRow {
    qint32 Key = 0;
    qint32 Kind = 0;
    bool Ticked = false;
    qint32 SelectOptions = 0;  // 1: the virtual signals that hold the signal come in with it
};

struct QzfEquipRow {
    qint32 Key = 0;
    bool Ticked = false;
};

// The assistant's controls as the steps read them.
struct QzfChoice {
    qint32 SignalMode = 0;  // 0 every signal, 1 only the ticked ones
    qint32 EquipMode = 0;   // 0 every equipment, 1 only the ticked ones
    qint32 Advanced = 1;
    bool PathMode = false;  // "FIND PATH Between"
    bool Grey = true;       // excluded items drawn grey (else hidden)
    qint32 ViewOption = 0;  // 0 switch the schematic to the path view, 1 leave it
    qint32 Depth = 0;       // the number of paths wanted - 1
    // The current rows of the start and end lists; key -1 when no data row is current.
    qint32 StartPC = -1;
    QString StartName;
    qint32 EndPC = -1;
    QString EndName;
    std::vector<QzfSignalRow> Signals;
    std::vector<QzfEquipRow> Equipment;
};

// What a step that may stop the run answers.
enum QzfStepResult : qint32 {
    kQzfGoOn = 0,    // done, the run goes on
    kQzfStay = 1,    // stopped after a message to the user; the assistant stays open
    kQzfFailed = 2,  // failed and logged; the assistant closes
};

struct QzfRun {
    dao::Database& Db;
    qint16 Slot = 0;
    QzfChoice Choice;
    // Counted afresh by the filter step: every cable of A and every equipment of TEQ.
    qint32 CableTotal = 0;
    qint32 EquipTotal = 0;
    // The search's paths, kept by the schematic window that opened the assistant.
    BFSPathResults* Paths = nullptr;
    // The start equipment of a path run, else 0 (set by the last step).
    qint32 NewQzfPC = 0;
    // Run between the shares of a step's writes over the labels, when the window that runs the
    // steps gives it: turns the message loop now and then and raises QzfStopped once the user
    // has cancelled the run.
    std::function<void()> Between;
};

// The user cancelled the run: the step's unit is rolled back and the run ends with the stored
// marks as they were.
struct QzfStopped {};

// The settings code (four letters: D or H, then F or N for the signal filter, the equipment
// filter and the path mode) and the summary's "Settings:" block, started afresh from `choice`.
void QzfSettingsText(const QzfChoice& choice, QString& code, QString& summary);
// The summary's closing block of cable and equipment counts.
QString QzfCountsText(qint32 cableTotal, qint32 cablesKept, qint32 equipTotal, qint32 equipKept);

// The whole run of the assistant's Ok: the filter steps, the pruning, the search and the last
// step, then the counts; the code and summary are stored in the slot record only when every
// step got through.  Answers kQzfGoOn for a completed run; a run cancelled (QzfStopped) answers
// kQzfStay with the drawing's marks as they were.
QzfStepResult QzfRunAll(QzfRun& run);

// Buffers the ticks of the lists into the working selection marks.
bool Step_1_BufferSelections(QzfRun& run, QString& code, QString& summary);
// Turns the signal and equipment filters into working exclusion marks on cables and equipment;
// counts the cables and equipment and appends the filters' results to the summary.
bool SaveSelect_Step_2_InitFilters(QzfRun& run, QString& code, QString& summary);
// Keeps the assistant's settings in the slot record and copies every working mark onto its
// stored mark; in grey mode the stored exclusions are cleared, the working ones stay for the
// grey drawing.
bool SaveFilterStatus(QzfRun& run);
