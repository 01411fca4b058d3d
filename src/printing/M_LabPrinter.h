#pragma once
#include <QString>

#include "platform/dao/Database.h"
#include "stock/M_CLTypes.h"

// The label printer's settings and the print queue's life: the saved settings that all printing
// reads (from the registry at start-up, back to it at exit), the working copy the print dialog
// edits and commits, and the start-up and exit of the print queue database "_WCLDBLP._LP".

struct LabPrinterSettings {
    QString DeviceName;
    QString DriverName;
    QString Port;
    qint16 SelectMode = 0;  // 0 the current label, 1 the highlighted ones, 2 all
    qint16 PageType = 0;    // 0 to 7
    LabelTypeDim Stock;     // the page type's stock: "KT7-W", or "KT7-W/L" for page types 5 to 7
    qint16 Copies = 0;
    bool ColourWarn = false;
    bool SizeWarn = false;
    qint16 LabsPerPage0 = 0;  // labels per page less one
    float OffsetX = 0;        // twips
    float OffsetY = 0;
    // The printer's page as the last label page set-up found it.
    qint16 SavedPaperSize = 0;
    qint16 SavedOrientation = 0;
    float SavedWidth = 0;
    float SavedHeight = 0;
    qint16 StartSlot = 0;  // where the first page of the next flush begins
};

extern LabPrinterSettings gLabPrtSaved;
extern LabPrinterSettings gLabPrtWork;

// Opens the queue and holds it open until its exit, empties its tables A, B and TEQ, reads the
// saved settings from the registry and builds the custom label pages.  False after a logged
// failure (start-up then stops).
bool LPB_Init(const QString& printQueuePath);
// Writes the saved settings to the registry and, when the queue still holds labels, asks whether
// to exit all the same: `cancel` comes back true for No.  Lets the queue go; a print after it opens
// the queue again.  False after a logged failure, with `cancel` untouched.
bool LPB_InitDe(bool& cancel);

// The program's connection to the print queue `path`: held alone for the program, so that the
// queue's start-up and exit, the print dialog and a flush are handed one connection, also while
// another has it.  Let go by dropping it.  The rows it deletes leave their freed pages as they
// were, without overwriting them first: a flush then writes the pages of its printed labels once,
// not twice (once into the journal), and the queue only ever holds copies of label rows.
dao::DatabasePtr PrintQueueConnection(const QString& path);

// The stock of a page type's labels and its labels per page less one, into `settings`.
void LPB_SettingsPageSet(LabPrinterSettings& settings);
