#include "labels/base/M_LabelRecs.h"

#include <QPointer>
#include <cmath>
#include <limits>

#include "core/FM_Cancel.h"
#include "core/M_CIDRecord.h"
#include "core/M_DBKit.h"
#include "core/M_DBTransaction.h"
#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_Unique.h"
#include "labelrows/m_AdjList.h"
#include "labels/base/FM_AddLab.h"
#include "labels/base/FM_CopyLab.h"
#include "labels/base/FM_DelLab.h"
#include "labels/cid/M_IncDec.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace {

const QString kLinkedTable = QStringLiteral("AA");

// A step the command cannot go on from: logged and reported by the command's trap.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The caption of a long run in the cancel box (when there is one) and the status line, the
// percent done after each label, and the cancel box's answer; the box goes with the run.
class Progress {
public:
    Progress(const QString& caption, bool cancelBox)
    {
        if (cancelBox)
            XCancelBoxShow(caption, box_);
        XPrompt(false, caption);
    }
    ~Progress() { XCancelBoxUnload(box_); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Shows `done` of `total`; true when the user asked to stop.
    bool step(qint32 done, qint32 total)
    {
        XPromptPercent(qint16(std::nearbyint(100.0 * done / std::max(total, 1))));
        return box_ && XCancelBoxCancelled(box_);
    }

private:
    QPointer<FM_Cancel> box_;
};

void Strict(dao::Database& db, const QString& sql)
{
    db.Execute(sql, dao::dbFailOnError);
}

// The highest key of `table`, that of the label inserted last.
qint32 HighestKey(dao::Database& db, const QString& table)
{
    qint32 key = -1;
    if (!gSQL_GetMax_PC(db, key, table))
        throw Refused("The new label has no record identifier");
    return key;
}

// Runs a statement that must insert a row and gives the highest key of `table` afterwards.
qint32 InsertedKey(dao::Database& db, const QString& sql, const QString& table)
{
    Strict(db, sql);
    if (db.RecordsAffected() == 0)
        throw Refused("No label was inserted");
    return HighestKey(db, table);
}


// The Cable ID parts of stored label `key`.
CIDRecord StoredCableID(dao::Database& db, qint32 key)
{
    auto rs = db.OpenRecordset("SELECT LZZIM, LZZINZ, LZZIT1, LZZIT2, LZZIN, LZZIC FROM A WHERE G_TZZPC = " + QString::number(key),
                               dao::dbOpenSnapshot);
    CIDRecord cid;
    if (rs->EOF_())
        return cid;
    cid.Mode = qint16(rs->Fields("LZZIM").Value().toInt());
    cid.LeadZeros = qint16(rs->Fields("LZZINZ").Value().toInt());
    cid.Text1 = rs->Fields("LZZIT1").Value().toString();
    cid.Text2 = rs->Fields("LZZIT2").Value().toString();
    cid.Number = rs->Fields("LZZIN").Value().toInt();
    cid.CableID = rs->Fields("LZZIC").Value().toString();
    return cid;
}

// Writes a Cable ID into label `key`, clears its printed mark and, with `more`, sets further
// columns in the same statement.
void WriteCableID(dao::Database& db, const CIDRecord& cid, qint32 key, const QStringList& moreColumns = {},
                  const QVariantList& moreValues = {})
{
    QString sql = QStringLiteral("UPDATE A SET LZZIC = ?, LZZIM = ?, LZZINZ = ?, LZZIT1 = ?, LZZIN = ?, LZZIT2 = ?, LZZPR = False");
    for (const QString& column : moreColumns)
        sql += ", " + column + " = ?";
    QVariantList values{cid.CableID, cid.Mode, cid.LeadZeros, cid.Text1, cid.Number, cid.Text2};
    values += moreValues;
    values << key;
    db.Execute(sql + " WHERE G_TZZPC = ?", values, dao::dbFailOnError);
}

void StepCableID(CIDRecord& cid)
{
    if (!CID_Next(cid))
        throw Refused("The Cable ID cannot be stepped");
}

// Finds label `key` in the window's labels after they were re-queried.
void ShowLabel(LabelCommandView& view, qint32 key)
{
    dao::Recordset* rs = view.refresh ? view.refresh() : view.recordset;
    view.recordset = rs;
    if (rs && XRSHasRecords(rs))
        rs->FindFirst("G_TZZPC = " + QString::number(key));
}

// The key of the label current in the window's recordset (or at `bookmark` of a clone).
qint32 KeyOf(dao::Recordset& rs)
{
    return rs.Fields("G_TZZPC").Value().toInt();
}

// Reports a failed command in the log and the status line; false.
bool Failed(const std::exception& error, const QString& source, const QString& prompt)
{
    if (dynamic_cast<const Refused*>(&error))
        ELogFailure(0, QString::fromUtf8(error.what()), source);
    else
        ELogTrapped(error, source);
    XPrompt(true, prompt);
    return false;
}

// A planned total held as a 16-bit number, as the commands count their work.
qint16 Planned(qint64 total)
{
    if (total > std::numeric_limits<qint16>::max())
        throw VbError(6, QStringLiteral("Overflow"));
    return qint16(total);
}

// --- Adding ------------------------------------------------------------------------------------

// The blank labels written by one statement.
constexpr int kBlankBatch = 200;

struct AddRun {
    LabelCommandView& view;
    dao::Database& db;
    qint16 slot;
    DBSlotInfo& settings;
    qint32 firstAdded = -1;
    qint32 added = 0;

    void remember(qint32 key)
    {
        if (firstAdded < 0)
            firstAdded = key;
    }

    // `count` blank labels with the slot's template, layout, stock type and flow, each with the
    // working Cable ID, stepped after it.  They are written a batch of rows at a time through one
    // bound statement; with the uniqueness test on, the labels written are then tested together,
    // each against the labels before it, as if tested the moment it was written.  Stops when the
    // user asks to, keeping the labels counted so far.
    void addBlanks(qint16 count, Progress& progress)
    {
        const bool testing = UniqueAnyFlagSet(gSlotUnique[slot].FieldFlags);
        QVariantList row = gSQL_DefaultLabelValues();
        set(row, "LZZLY", settings.SZZDLA);
        set(row, "LZZTY", settings.SZZDCL);
        set(row, "LZZPDIR", settings.DZZFLO);
        if (!testing)
            set(row, "LZZUN", 0);  // the failure mask of a label tested under no flag
        const auto testWritten = [&] {
            if (testing && firstAdded >= 0)
                CLabelUniqueAdded(db, QStringLiteral("A"), slot, firstAdded);
        };
        try {
            writeBlanks(row, count, progress);
        } catch (...) {
            testWritten();
            throw;
        }
        testWritten();
    }

    void writeBlanks(QVariantList& row, qint16 count, Progress& progress)
    {
        bool stopped = false;
        while (added < count && !stopped) {
            QVariantList values;
            int rows = 0;
            try {
                while (rows < kBlankBatch && added + rows < count && !stopped) {
                    setCableID(row, gSlotCID[slot]);
                    values += row;
                    ++rows;
                    if (settings.SZZAI)
                        StepCableID(gSlotCID[slot]);
                    stopped = progress.step(added + rows, count);
                }
            } catch (...) {
                insertBlanks(values, rows);
                throw;
            }
            insertBlanks(values, rows);
        }
    }

    // Writes `rows` labels of `values`.
    void insertBlanks(const QVariantList& values, int rows)
    {
        if (rows == 0)
            return;
        static const QStringList columns = gSQL_LabelColumns.split(u',');
        db.Execute("INSERT INTO A (" + gSQL_LabelColumns + ") " + gSQL_BoundRows(columns, rows), values, dao::dbFailOnError);
        if (db.RecordsAffected() != rows)
            throw Refused("No label was inserted");
        remember(HighestKey(db, QStringLiteral("A")) - rows + 1);
        added += rows;
    }

    static void set(QVariantList& row, const char* column, const QVariant& value)
    {
        static const QStringList columns = gSQL_LabelColumns.split(u',');
        row[columns.indexOf(QLatin1String(column))] = value;
    }

    static void setCableID(QVariantList& row, const CIDRecord& cid)
    {
        set(row, "LZZIC", cid.CableID);
        set(row, "LZZIM", cid.Mode);
        set(row, "LZZINZ", cid.LeadZeros);
        set(row, "LZZIT1", cid.Text1);
        set(row, "LZZIN", cid.Number);
        set(row, "LZZIT2", cid.Text2);
    }

    // One copy of `source` (or, when -1, of the newest label) with the working Cable ID.
    void addCopy(qint32 source, CIDRecord& cid)
    {
        const QString sql = source >= 0 ? gSQL_DupLabelPrefix() + QString::number(source) : gSQL_DupLastLabel();
        const qint32 key = InsertedKey(db, sql, QStringLiteral("A"));
        remember(key);
        if (settings.SZZAI && !settings.AddNewCID)
            StepCableID(cid);  // before it is written, so that no copy repeats its source's number
        WriteCableID(db, cid, key, {"LZZEXCL"}, {0});
        if (settings.AddApplyIncDec && !IncDec_RS(db, gSQL_SelLabelEnds() + QString::number(key), slot))
            throw Refused("The increment/decrement rules could not be applied");
        CLabelUniqueDB(db, QStringLiteral("A"), slot, key);
        if (settings.SZZAI && settings.AddNewCID)
            StepCableID(cid);
        EAL_UpdateCable(&db, key);
        gSlotCID[slot] = cid;
    }

    // `count` copies of `source`, each later one made from the one before; false when the user
    // asked to stop.
    bool addCopies(qint32 source, CIDRecord& cid, Progress& progress, qint16 total)
    {
        for (qint16 n = 0; n < settings.AddCount; ++n) {
            addCopy(n == 0 ? source : -1, cid);
            if (progress.step(++added, total))
                return false;
        }
        return true;
    }

    // Adds as the slot's add settings say; false for an add option it does not know.
    bool go(bool showCancel)
    {
        const qint16 count = settings.AddCount;
        QString prompt;
        if (settings.AddKind == 0) {
            Progress progress(QStringLiteral("Adding Blank Vosta Labels"), showCancel);
            addBlanks(count, progress);
            prompt = QString::number(added) + ": Vosta Labels Added";
        } else if (settings.AddKind == 1) {
            Progress progress(QStringLiteral("Adding Copy of Current Vosta Labels"), showCancel);
            const qint32 source = KeyOf(*view.recordset);
            CIDRecord cid = settings.AddNewCID ? gSlotCID[slot] : StoredCableID(db, source);
            addCopies(source, cid, progress, count);
            prompt = QString::number(added) + ": Vosta Labels Added";
        } else if (settings.AddKind == 2) {
            Progress progress(QStringLiteral("Adding Copy of Highlighted Vosta Labels"), showCancel);
            const qint16 total = Planned(qint64(view.highlighted.size()) * count);
            const dao::RecordsetPtr clone = view.recordset->Clone();
            CIDRecord cid = gSlotCID[slot];
            for (const QByteArray& bookmark : view.highlighted) {
                clone->setBookmark(bookmark);
                const qint32 source = KeyOf(*clone);
                if (!settings.AddNewCID)
                    cid = StoredCableID(db, source);
                if (!addCopies(source, cid, progress, total))
                    break;
            }
            prompt = "Total Added Vosta Labels Added: " + QString::number(added);
        } else {
            return false;
        }
        ShowLabel(view, firstAdded);
        XPrompt(false, prompt);
        if (view.sync)
            SYNC_Bump(kSyncLabelsAdded, slot, *view.sync);
        return true;
    }
};

// A bump of another slot's counters, which every window of that slot then sees.
SyncCounters gSyncScratch;

// Runs `work` in a transaction of `db` that keeps what was done when it stops: committed
// whatever the outcome.  False after a reported failure.
bool KeepingWhatWasDone(dao::Database& db, const QString& source, const QString& failedPrompt, const std::function<bool()>& work)
{
    try {
        return InTransactionKeepingWhatWasDone(db, work);
    } catch (const std::exception& error) {
        return Failed(error, source, failedPrompt);
    }
}

// --- Deleting ----------------------------------------------------------------------------------

struct DeleteRun {
    dao::Database& db;
    bool permanent;
    bool backup;  // copied into the Temp Store first

    // Marks the label deleted, or deletes it (after its copy in the Temp Store), with its
    // adjacency rows: all of that or nothing.
    void remove(qint32 key)
    {
        DBTransaction transaction(db);
        if (permanent && backup) {
            Strict(db, gSQL_CopyLabelToAA(key));
            if (db.RecordsAffected() == 0)
                throw Refused("The label could not be copied into the Temp Store");
        }
        EAL_DeleteCable(&db, key);
        db.Execute(permanent ? gSQL_DelLabel(key) : gSQL_UpdLabelDE(key, true));
        transaction.commit();
        if (permanent && backup)
            SYNC_Bump(kSyncLabelsAdded, kTempStoreSlot, gSyncScratch);
    }
};

// Shows the choice dialog of a command for the view's slot modally; true when it was cancelled.
template <typename Dialog>
bool ChoiceCancelled(const LabelCommandView& view)
{
    Dialog dialog;
    dialog.IMyIndex = view.slot;
    dialog.HasCurrent = view.hasCurrent;
    dialog.HasSelected = view.hasHighlighted();
    dialog.Form_Load();
    dialog.exec();
    return dialog.Cancel;
}

}  // namespace

bool LabelAdd(LabelCommandView& view, bool showCancel, bool addCopy)
{
    {
        FM_AddLab dialog;
        dialog.IMyIndex = view.slot;
        dialog.HasCurrent = view.hasCurrent;
        dialog.HasSelected = view.hasHighlighted();
        dialog.IAddCopy = addCopy;
        dialog.rs = view.recordset;
        dialog.db = view.database;
        dialog.Form_Load();
        dialog.exec();
        if (dialog.Cancel)
            return true;
    }
    return LabelAddRun(view, showCancel);
}

bool LabelAddRun(LabelCommandView& view, bool showCancel)
{
    if (!SlotIsValid(view.slot) || !view.database)
        return false;
    DBSlotInfo& settings = gDBSlots[view.slot];
    if (settings.AddCount == 0)
        return true;
    AddRun run{view, *view.database, view.slot, settings};
    return KeepingWhatWasDone(*view.database, QStringLiteral("LabelAdd"), QStringLiteral("Vosta Labels Not Added"),
                              [&] { return run.go(showCancel); });
}

bool LabelCopyTo(LabelCommandView& view)
{
    if (ChoiceCancelled<FM_CopyLab>(view))
        return true;
    return LabelCopyToRun(view);
}

bool LabelCopyToRun(LabelCommandView& view)
{
    if (!SlotIsValid(view.slot) || !view.database || !view.recordset)
        return false;
    const DBSlotInfo& settings = gDBSlots[view.slot];
    const qint16 target = settings.CopyTarget;
    if (!SlotIsOpen(target) || (settings.CopyWhich != 0 && settings.CopyWhich != 1))
        return false;
    dao::Database& db = *view.database;
    // A copy into the database itself (the Temp Store into itself) goes to its own table.
    const bool itself = target == view.slot;
    const QString table = itself ? QStringLiteral("A") : kLinkedTable;
    if (!itself && !DBAttachJet(db, gDBSlots[target].Path, kLinkedTable, QStringLiteral("A"))) {
        XPrompt(true, QStringLiteral("Vosta Labels Not Copied"));
        return false;
    }
    const auto copy = [&](qint32 key) {
        const qint32 copied = InsertedKey(db, itself ? gSQL_DupLabelPrefix() + QString::number(key) : gSQL_CopyLabelToAA(key), table);
        // The source's equipment and signal keys mean nothing in the target.
        db.Execute("UPDATE " + table + " SET LZZAPPI = 0, LZZAPNO = '', LZZBPPI = 0, LZZBPNO = '', LZZST = 0 WHERE G_TZZPC = "
                   + QString::number(copied));
        if (settings.SZZCU)
            CLabelUniqueDB(db, table, target, copied);
    };
    return KeepingWhatWasDone(db, QStringLiteral("LabelCopyTo"), QStringLiteral("Vosta Labels Not Copied"), [&] {
        if (settings.CopyWhich == 0) {
            Progress progress(QStringLiteral("Adding Copy of Current Vosta Label"), true);
            const qint32 key = KeyOf(*view.recordset);
            copy(key);
            ShowLabel(view, key);
            XPrompt(false, QStringLiteral("Vosta Label Copied"));
        } else {
            Progress progress(QStringLiteral("Adding Copy of Highlighted Vosta Labels"), true);
            const qint16 total = Planned(qint64(view.highlighted.size()));
            const dao::RecordsetPtr clone = view.recordset->Clone();
            qint32 copied = 0;
            for (const QByteArray& bookmark : view.highlighted) {
                clone->setBookmark(bookmark);
                copy(KeyOf(*clone));
                if (progress.step(++copied, total))
                    break;
            }
            XPrompt(false, QString::number(copied) + " Vosta Labels Copied");
        }
        SYNC_Bump(kSyncLabelsAdded, target, gSyncScratch);
        return true;
    });
}

bool LabelDelete(LabelCommandView& view)
{
    if (ChoiceCancelled<FM_DelLab>(view))
        return false;
    return LabelDeleteRun(view);
}

bool LabelDeleteRun(LabelCommandView& view)
{
    if (!SlotIsValid(view.slot) || !view.database || !view.recordset)
        return false;
    const DBSlotInfo& settings = gDBSlots[view.slot];
    if (settings.DeleteWhich != 0 && settings.DeleteWhich != 1)
        return false;
    dao::Database& db = *view.database;
    DeleteRun run{db, settings.DeleteMode == 1, settings.DeleteMode == 1 && settings.SZZDS && view.slot != kTempStoreSlot};
    try {
        // The Temp Store is linked before anything changes.
        if (run.backup && !DBAttachJet(db, gDBSlots[kTempStoreSlot].Path, kLinkedTable, QStringLiteral("A")))
            throw Refused("The Temp Store could not be linked");
        qint32 neighbour = -1;
        if (settings.DeleteWhich == 1) {
            const qint16 total = Planned(qint64(view.highlighted.size()));
            if (view.hasCurrent)
                FindCloseRec(*view.recordset, KeyOf(*view.recordset), neighbour, 1, view.highlighted);
            const dao::RecordsetPtr clone = view.recordset->Clone();
            Progress progress(QStringLiteral("Deleting Highlighted Vosta Labels"), true);
            qint32 first = -1;
            qint32 removed = 0;
            for (const QByteArray& bookmark : view.highlighted) {
                clone->setBookmark(bookmark);
                const qint32 key = KeyOf(*clone);
                if (first < 0)
                    first = key;
                run.remove(key);
                if (progress.step(++removed, total))
                    break;
            }
            ShowLabel(view, run.permanent ? neighbour : first);
            XPrompt(false, QString::number(removed) + " Vosta Labels Deleted");
        } else {
            const qint32 key = KeyOf(*view.recordset);
            if (view.hasCurrent)
                FindCloseRec(*view.recordset, key, neighbour, 0);
            Progress progress(QStringLiteral("Deleting Current Vosta Labels"), true);
            run.remove(key);
            ShowLabel(view, run.permanent ? neighbour : key);
            XPrompt(false, run.permanent ? QStringLiteral("Vosta Label Deleted") : QStringLiteral("Vosta Label Marked as Deleted"));
        }
        if (view.sync)
            SYNC_Bump(kSyncLabelsDeleted, view.slot, *view.sync);
        return true;
    } catch (const std::exception& error) {
        return Failed(error, QStringLiteral("LabelDelete"), QStringLiteral("Vosta Labels Not Deleted"));
    }
}

bool FindCloseRec(dao::Recordset& rs, qint32 key, qint32& neighbour, qint16 mode, const std::vector<QByteArray>& skipped)
{
    neighbour = -1;
    try {
        if (!XRSHasRecords(&rs))
            return true;
        if (mode != 0 && mode != 1)
            return false;
        const dao::RecordsetPtr clone = rs.Clone();
        const QString criteria = "G_TZZPC = " + QString::number(key);
        clone->FindFirst(criteria);
        if (clone->NoMatch())
            return true;
        const auto passedOver = [&] {
            return mode == 1 && std::find(skipped.begin(), skipped.end(), clone->Bookmark()) != skipped.end();
        };
        do
            clone->MovePrevious();
        while (!clone->BOF() && passedOver());
        if (!clone->BOF()) {
            neighbour = KeyOf(*clone);
            return true;
        }
        clone->FindFirst(criteria);
        do
            clone->MoveNext();
        while (!clone->EOF_() && passedOver());
        if (clone->EOF_())
            return false;
        neighbour = KeyOf(*clone);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("FindCloseRec"));
        return false;
    }
}
