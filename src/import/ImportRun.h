#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "import/ImportMapping.h"
#include "import/ImportSource.h"

class FM_Cancel;

// The import run: new labels in table A of a destination database from the records of the
// staged source table, filled through the mapping.

// What the checks before the run look at.
struct ImportChoices {
    const MappingTable* Mapping = nullptr;
    // The chosen destination entry: its text and slot; no slot when none is chosen.
    QString DestinationText;
    std::optional<qint16> DestinationSlot;
    bool HighlightedOnly = false;
    int HighlightedCount = 0;
};

// Why the run cannot start; the destination list is filled again and focused for `Destination`.
struct ImportRefusal {
    QString Message;
    bool Destination = false;
};
std::optional<ImportRefusal> ImportCheck(const ImportChoices& choices);

// The database file of a destination slot: the Temp Store file for slot 4.
QString ImportDestinationPath(qint16 slot);

// The record values of the source, one list per record to import, in source order; each value
// is the record's value of the preview column with the same index.
using ImportRecords = std::vector<QStringList>;

// A failed step (a look-up of equipment or signal) has logged why; a run-time failure is for the
// caller to report.
enum class ImportOutcome { Done, Cancelled, StepFailed, RunFailed };
struct ImportResult {
    ImportOutcome Outcome = ImportOutcome::Done;
    qint32 Imported = 0;
    // The place in the source (from 1) of the record whose values stopped the run; 0 for none.
    qint32 FailedRecord = 0;
    // What the run says of the names it had to change to store them, a line for each kind of
    // name (equipment, signal) that had any.
    QStringList NamesChanged;
};

// Writes the records as labels of slot `slot`'s database, all within one transaction: a run that
// fails leaves the database as it was; a cancelled one keeps the labels written before the
// cancel.  A failure while a record's values are read says that record ("Record <n>") as the
// object of the user's action.  Nothing is written for no records.  `progress(done, total)` shows the count and tells (true) that the user asked to stop.
// After the labels, their uniqueness is tested (when `testUnique`), the adjacency table rebuilt
// and the slot's change counters bumped.
ImportResult ImportRun(const MappingTable& mapping, const ImportRecordStream& records, qint16 slot, bool testUnique,
                       const std::function<bool(qint32 done, qint32 total)>& progress);
// The same for records held in memory.
ImportResult ImportRun(const MappingTable& mapping, const ImportRecords& records, qint16 slot, bool testUnique,
                       const std::function<bool(qint32 done, qint32 total)>& progress);

// The progress the import window shows while a run writes: the percent bar and "<n>: Vosta
// Labels Imported" in the status line, at most every `intervalMs` and always for the last record,
// each time letting the platform repaint and take input; true (stop) once the user has cancelled
// in the cancel box `box`.
std::function<bool(qint32 done, qint32 total)> ImportProgressShown(const QPointer<FM_Cancel>& box,
                                                                   qint64 intervalMs = 100);

// The number a source text reads as, rounded half to even; 0 when it reads as none.  Raises
// overflow (6) beyond 32 bits.
qint32 ImportNumberOf(const QString& text);
