/*
 * Turns source records into label rows of a destination database, all inside one transaction.
 * ImportCheck looks at the user's choices first; ImportRun then pulls records one at a time from a
 * stream, LabelFiller builds a NewLabelRow from each through the mapping table, and a
 * NewLabelWriter takes the rows. Equipment and signal names become keys on the way, remembered in
 * the filler for the length of one run. ImportRun does not repeat the checks, so ImportCheck has
 * to pass beforehand. Standard exceptions raised inside the run come back as an outcome in
 * ImportResult, not as exceptions.
 */
#include "import/ImportRun.h"

#include <QElapsedTimer>
#include <QHash>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "core/M_DBTempStore.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/data/M_System.h"
#include "core/data/M_XStrings.h"
#include "core/M_XScreen.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_NewLabels.h"
#include "labelrows/M_Unique.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/prompts/UserAction.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "signals/M_Signal.h"

namespace {

constexpr int kTextWidth = 30;
constexpr int kShortWidth = 10;
constexpr int kNoteWidth = 255;
const QString kCIDFailed = QStringLiteral("IMPORT FAILED - PLEASE EDIT");

// A field reader that failed has logged why; the run stops there.
struct ReaderFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A user-value number that reads as a number but is larger than the label's 32-bit number holds.
bool TooLargeNumber(const QString& text)
{
    // Rounds the way LabelFiller::number() does, half to even: 2147483647.4 still passes, while
    // 2147483647.5 becomes 2147483648 and counts as too large.
    return IsNumeric(text) && std::fabs(std::nearbyint(Val(text))) > std::numeric_limits<qint32>::max();
}

// The text fields, by label column, mapping row and width.
struct TextField {
    const char* Column;
    // Index into the mapping table, which decides between source column and user value.
    int Row;
    // Characters kept; a longer text is cut, not refused.
    int Width;
};
// The bare row numbers have to agree with MappingRowIndex: 4 and 11 are its note rows, 14 and 16
// the cable-ID texts, 25 and 26 date and time. Nothing ties the two together at compile time, so a
// row moved there must be moved here too.
const TextField kTextFields[] = {
    {"LZZAD", 1, kTextWidth},   {"LZZAC", 2, kTextWidth},   {"LZZAA", 3, kTextWidth},   {"LZZAPNO", 4, kNoteWidth},
    {"LZZBD", 8, kTextWidth},   {"LZZBC", 9, kTextWidth},   {"LZZBA", 10, kTextWidth},  {"LZZBPNO", 11, kNoteWidth},
    {"LZZC1", 18, kTextWidth},  {"LZZC2", 19, kTextWidth},  {"LZZC3", 20, kTextWidth},  {"LZZC4", 21, kTextWidth},
    {"LZZC5", 22, kTextWidth},  {"LZZCL", 23, kTextWidth},  {"LZZCT", 24, kTextWidth},  {"LZZDA", 25, kShortWidth},
    {"LZZTI", 26, kShortWidth}, {"LZZIT1", 14, kTextWidth}, {"LZZIT2", 16, kTextWidth},
};
const std::pair<const char*, int> kFlagFields[] = {
    {"LZZPR", kRowPrinted}, {"LZZDE", kRowDeleted}, {"LZZTA", kRowTagged}, {"LZZRE", kRowReported}};

// Fills the labels of one run: the names of equipment and signals are looked up (or added) once
// each, however many records hold them.
class LabelFiller {
public:
    // Both arguments are kept by reference and must outlive the filler.
    LabelFiller(dao::Database& db, const MappingTable& mapping) : db_(db), mapping_(mapping) {}

    // Call this exactly once per record and in source order: when the number is not imported, each
    // call uses up one step of the counter. It may throw from a name look-up or a number, and the
    // caller then has no row to write.
    NewLabelRow labelOf(const QStringList& record)
    {
        NewLabelRow row;
        row.set("LZZAPPI", equipmentKey(record, kRowAEquipment));
        row.set("LZZST", signalKey(record));
        row.set("LZZBPPI", equipmentKey(record, kRowBEquipment));
        for (const TextField& field : kTextFields)
            row.set(field.Column, text(record, field.Row, field.Width));
        row.set("LZZLY", mapping_[kRowLayout].UserValue.left(kTextWidth));
        row.set("LZZTY", mapping_[kRowLabelType].UserValue.left(kTextWidth));
        // A flag comes from the source code alone, never from the user value: kSourceTrue stores
        // -1, and any other code stores 0.
        for (const auto& [column, mappingRow] : kFlagFields)
            row.set(column, mapping_[mappingRow].SourceCode == kSourceTrue ? -1 : 0);
        row.set("LZZUN", 0);
        // Turns the source code back into a mode: code 7 less kSourceCIDMode0 (5) is mode 2.
        row.set("LZZIM", mapping_[kRowCIDMode].SourceCode - kSourceCIDMode0);
        row.set("LZZINZ", CInt(mapping_[kRowLeadZeros].UserValue));
        // By now the row holds the mode, both cable-ID texts and the leading zeros; the call
        // itself passes only the number and the failure text. Keep it after those columns are set.
        row.composeCableID(number(record), kCIDFailed);
        row.set("LZZPDIR", flow());
        return row;
    }

    // Public because ImportRun reads both flags after the commit, to choose which change counters
    // to bump.
    bool addedEquipment = false;
    bool addedSignals = false;
    NameChanges equipmentNames;
    NameChanges signalNames;

private:
    // The length of a text field as its table defines it, read once.
    int fieldLength(const QString& table, const QString& field)
    {
        const QString key = table + '.' + field;
        auto found = lengths_.constFind(key);
        // Spares a look at the table definition for every record; equipmentKey and signalKey ask
        // for just two lengths, TEQ.TEQNA and SD_.NA.
        if (found == lengths_.cend())
            found = lengths_.insert(key, int(db_.TableDefs(table)->Fields(field)->Size));
        return *found;
    }

    // A column outside the record, such as -1 or one past the end of a short record, reads as an
    // empty string.
    QString sourceValue(const QStringList& record, int row) const { return record.value(mapping_[row].SourceColumn); }
    bool imported(int row) const { return mapping_[row].SourceCode == kSourceImported; }

    QString text(const QStringList& record, int row, int width) const
    {
        return (imported(row) ? sourceValue(record, row) : mapping_[row].UserValue).left(width);
    }

    qint32 equipmentKey(const QStringList& record, int row)
    {
        // Side A and side B share one cache, so equipment that appears on both ends is looked up
        // once.
        return namedKey(record, row, equipment_, equipmentNames, "TEQ", "TEQNA", addedEquipment,
                        [this](const QString& name, qint32& key) {
                            if (!equipmentTable_)
                                equipmentTable_ = db_.OpenRecordset(QStringLiteral("TEQ"), dao::dbOpenDynaset);
                            // A false return leaves labelOf by exception, and ImportRun turns that
                            // into StepFailed without logging it again.
                            if (!TEQ_IMP_FindAddEquipment(db_, *equipmentTable_, name, QString(), gDefBackColour,
                                                          gDefForeColour, key))
                                throw ReaderFailed("F_ImportDBases - ReadExcelEquipString");
                        });
    }

    qint32 signalKey(const QStringList& record)
    {
        return namedKey(record, kRowSignal, signals_, signalNames, "SD_", "NA", addedSignals,
                        [this](const QString& name, qint32& key) {
                            if (!SI_IMP_FindAddSignal(db_, name, 0, key))
                                throw ReaderFailed("F_ImportDBases - ReadExcelSignalString");
                        });
    }

    // The key of the record named in `row` (0 for none): the name as a name box of the field
    // `table`.`field` takes it, found or added by `findAdd` once per name, letter case aside, and
    // kept in `known`; `added` is set once a name was looked up, and a name that had to change is
    // kept in `changes`.
    qint32 namedKey(const QStringList& record, int row, QHash<QString, qint32>& known, NameChanges& changes,
                    const QString& table, const QString& field, bool& added,
                    const std::function<void(const QString&, qint32&)>& findAdd)
    {
        // Only an imported column names equipment or a signal; a user value in such a row is not
        // read and the label gets key 0.
        if (!imported(row))
            return 0;
        // The cache works on the name as stored, so two source names that become the same when
        // stored share one key.
        const QString name = changes.stored(sourceValue(record, row), fieldLength(table, field));
        const QString lookup = name.toLower();
        if (lookup.isEmpty())
            return 0;
        if (auto found = known.constFind(lookup); found != known.cend())
            return *found;
        // Starts negative so that a look-up which sets no key ends as 0, like an empty name. That
        // 0 is cached as well, and the name is not tried again.
        qint32 key = -1;
        findAdd(name, key);
        added = true;
        known.insert(lookup, std::max(key, 0));
        return std::max(key, 0);
    }

    // The imported number, or the user's number counted on by one per label.
    qint32 number(const QStringList& record)
    {
        if (imported(kRowCIDNumber))
            return ImportNumberOf(sourceValue(record, kRowCIDNumber));
        // With user value "100" the labels get 100, 101, 102 and so on. The sum is made in double
        // so that passing the 32-bit limit can be seen before the cast: from 2147483647 the first
        // label still fits and the second raises overflow, which ends the run.
        const double value = std::nearbyint(Val(mapping_[kRowCIDNumber].UserValue)) + counter_++;
        if (value > std::numeric_limits<qint32>::max())
            throw VbError(6, QStringLiteral("Overflow"));
        return qint32(value);
    }

    qint32 flow() const
    {
        const qint16 code = mapping_[kRowSignalFlow].SourceCode;
        // Codes 10 and 11 give 0 and 1; every other code gives 2, not just code 12.
        return code == kSourceFlow0 ? 0 : code == kSourceFlow0 + 1 ? 1 : 2;
    }

    dao::Database& db_;
    const MappingTable& mapping_;
    QHash<QString, qint32> equipment_;
    // The equipment table, opened at the first name looked up.
    dao::RecordsetPtr equipmentTable_;
    QHash<QString, qint32> signals_;
    QHash<QString, int> lengths_;
    // Labels numbered so far from the user's number; it stays 0 while the number is imported.
    qint32 counter_ = 0;
};

}  // namespace

// Tests run in a fixed order and the first refusal is returned, so the user hears of one problem
// at a time. Mapping must point to a table, as it is read without a null test.
std::optional<ImportRefusal> ImportCheck(const ImportChoices& choices)
{
    const MappingTable& mapping = *choices.Mapping;
    const bool anyImported = std::any_of(mapping.begin(), mapping.end(),
                                         [](const MappingRow& row) { return row.SourceCode == kSourceImported; });
    if (!anyImported)
        return ImportRefusal{QStringLiteral("Please select at least one Excel field to Import"), false};
    const QString noDestination = QStringLiteral("Please select a Destination Database for the Imported Records");
    if (!choices.DestinationSlot)
        return ImportRefusal{noDestination, true};
    const qint16 slot = *choices.DestinationSlot;
    // The Temp Store slot needs no entry in gDBSlots. For the others SlotIsValid has to come
    // first, since the later tests index the array. Comparing names refuses a list entry whose
    // slot now holds a different database.
    if (slot != kTempStoreSlot
        && (!SlotIsValid(slot) || Trim(choices.DestinationText) != Trim(gDBSlots[slot].Name)
            || gDBSlots[slot].Path.isEmpty()))
        return ImportRefusal{noDestination, true};
    // A source code below kSourceCIDMode0 gives a negative mode (code 0 gives -5), which skips all
    // the cable-ID tests below.
    const int mode = mapping[kRowCIDMode].SourceCode - kSourceCIDMode0;
    const bool numberImported = mapping[kRowCIDNumber].SourceCode == kSourceImported;
    const QString& number = mapping[kRowCIDNumber].UserValue;
    // Modes 0 to 3 carry a number. An imported one is not tested here, because its values are
    // first seen during the run, where ImportNumberOf reads non-numeric text as 0.
    if (mode >= 0 && mode <= 3 && !numberImported && !IsNumeric(number))
        return ImportRefusal{QStringLiteral("The Desired Cable (CID) Format includes a Number,\r\n"
                                            "The Number portion of the Cable ID is empty.\r\n"
                                            "Please Set a Number or Import the Number from Excel"),
                             false};
    // A number that no label can hold is said as such, not as an empty one.
    if (mode >= 0 && mode <= 3 && !numberImported && TooLargeNumber(number))
        return ImportRefusal{QStringLiteral("The Desired Cable (CID) Format includes a Number,\r\n"
                                            "The Number portion of the Cable ID is larger than 2147483647.\r\n"
                                            "Please Set a Smaller Number or Import the Number from Excel"),
                             false};
    // Mode 4 is text only. An imported Text 1 passes without a look at its values.
    if (mode == 4 && mapping[kRowCIDText1].SourceCode != kSourceImported
        && Trim(mapping[kRowCIDText1].UserValue).isEmpty())
        return ImportRefusal{QStringLiteral("The desired Cable ID (CID) includes only text,\r\n"
                                            "However the \"Text 1\" field is empty.\r\n"
                                            "Please enter some form of information in this field"),
                             false};
    if (choices.HighlightedOnly && choices.HighlightedCount == 0)
        return ImportRefusal{QStringLiteral("Please Select at least one Record to Import\r\n"), false};
    return std::nullopt;
}

QString ImportDestinationPath(qint16 slot)
{
    // Indexes gDBSlots directly, so the slot must be the Temp Store or one that ImportCheck
    // accepted.
    return slot == kTempStoreSlot ? SysDataFile(QStringLiteral("_WCLDBTS._TS")) : gDBSlots[slot].Path;
}

qint32 ImportNumberOf(const QString& text)
{
    const QString trimmed = Trim(text);
    // Tested before converting, so a cell without a number yields 0 and the run goes on; only a
    // number beyond 32 bits stops it.
    if (!IsNumeric(trimmed))
        return 0;
    // The whole text as it reads, digit groups included ("1,234" is 1234).
    return CLng(trimmed);
}

std::function<bool(qint32 done, qint32 total)> ImportProgressShown(const QPointer<FM_Cancel>& box, qint64 intervalMs)
{
    // Copies of the returned function share this timer, so the interval holds across them. It is
    // not valid until first started, which makes the first call show at once.
    auto sinceShown = std::make_shared<QElapsedTimer>();
    return [box, intervalMs, sinceShown](qint32 done, qint32 total) {
        if (done == total || !sinceShown->isValid() || sinceShown->elapsed() >= intervalMs) {
            sinceShown->start();
            // 50 of 200 shows 25. The lower bound of 1 prevents a division by zero when the total
            // is 0.
            XPromptPercent(qint16(std::lround(100.0 * done / std::max(total, 1))));
            XPrompt(false, QString::number(done) + QStringLiteral(": Vosta Labels Imported"));
        }
        // Asked on every call, including those that show nothing, so a cancel does not wait for
        // the interval.
        return XCancelBoxCancelled(box);
    };
}

ImportResult ImportRun(const MappingTable& mapping, const ImportRecords& records, qint16 slot, bool testUnique,
                       const std::function<bool(qint32 done, qint32 total)>& progress)
{
    auto next = records.begin();
    // The stream refers to locals of this function, which works because the run has finished with
    // it before the return.
    const ImportRecordStream stream{qint32(records.size()), [&](QStringList& values, qint32& place) {
                                        if (next == records.end())
                                            return false;
                                        values = *next++;
                                        // Taken after the iterator has moved on, so the first
                                        // record is place 1.
                                        place = qint32(next - records.begin());
                                        return true;
                                    }};
    return ImportRun(mapping, stream, slot, testUnique, progress);
}

ImportResult ImportRun(const MappingTable& mapping, const ImportRecordStream& records, qint16 slot, bool testUnique,
                       const std::function<bool(qint32 done, qint32 total)>& progress)
{
    ImportResult result;
    // The source record whose values are being read, named by a failure meanwhile.
    qint32 reading = 0;
    try {
        dao::DatabasePtr db = FileConnection(ImportDestinationPath(slot));
        const DBTempInMemory temporaryInMemory(*db);
        // Declared before the filler and the writer, so both are destroyed before it. Any
        // exception up to the commit leaves this scope uncommitted, which undoes labels and added
        // names alike.
        DBTransaction transaction(*db);
        LabelFiller filler(*db, mapping);
        NewLabelWriter writer(*db);
        const qint32 total = records.Count;
        qint32 done = 0;
        QStringList record;
        qint32 place = 0;
        // A source that is not loaded gives a stream without a Next function; the loop is then
        // skipped and nothing is imported.
        while (records.Next && records.Next(record, place)) {
            reading = place;
            SetUserActionObject(QStringLiteral("Record %1").arg(place));
            NewLabelRow label = filler.labelOf(record);
            // From here a failure is no longer put down to this record: the result names a record
            // only for trouble in reading its values.
            reading = 0;
            SetUserActionObject(QString());
            writer.add(std::move(label));
            // Asked after the label was added, so the label that meets the cancel is kept. The
            // break still leads through the flush and the commit.
            if (progress(++done, total)) {
                result.Outcome = ImportOutcome::Cancelled;
                break;
            }
        }
        // Must come before written() and firstKey() are read, so that rows the writer still holds
        // are in the database and counted.
        writer.flush();
        result.Imported = writer.written();
        if (result.Imported > 0) {
            if (testUnique)
                CLabelUniqueAdded(*db, QStringLiteral("A"), slot, writer.firstKey());
            // Done before the commit, so a failed rebuild also takes back the labels. No record is
            // named then, because `reading` is 0.
            if (!EAL_ReBuildAdjList(db.get()))
                throw ReaderFailed("EAL_ReBuildAdjList");
        }
        transaction.commit();
        result.NamesChanged = QStringList{filler.equipmentNames.summary(QStringLiteral("equipment")),
                                          filler.signalNames.summary(QStringLiteral("signal"))};
        // Drops the summary of a kind of name that had no changes.
        result.NamesChanged.removeAll(QString());
        SyncCounters unused;
        // Follows the commit, so a run that was undone announces no change. Names can raise their
        // flags even when no label was written.
        SYNC_Bump((result.Imported > 0 ? kSyncLabelsAdded : 0) | (filler.addedEquipment ? kSyncEquipAdded : 0)
                      | (filler.addedSignals ? kSyncSignalsAdded : 0),
                  slot, unused);
    } catch (const ReaderFailed&) {
        // Replaces the whole result, so no count or name changes survive from the undone run. This
        // handler has to stand before the general one, which would otherwise catch ReaderFailed
        // too and log it a second time.
        result = {ImportOutcome::StepFailed, 0, reading};
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("F_ImportDBases - excellimport"));
        result = {ImportOutcome::RunFailed, 0, reading};
    }
    // Needed when labelOf threw and skipped its own reset. Coming after the handlers, it leaves
    // "Record <n>" in place while the error is logged.
    SetUserActionObject(QString());
    return result;
}
