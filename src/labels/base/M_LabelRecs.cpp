#include "labels/base/M_LabelRecs.h"

#include <QPointer>
#include <cmath>
#include <limits>

#include "core/data/M_CIDRecord.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/StatusLine.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_LabelWrite.h"
#include "labelrows/M_NewLabels.h"
#include "labelrows/M_Unique.h"
#include "labelrows/m_AdjList.h"
#include "labels/cid/M_IncDec.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace {

const QString kLinkedTable = QStringLiteral("AA");

// A step the command cannot go on from: logged and reported by the command's trap.
using Refused = LabelRowRefused;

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
        return XCancelBoxCancelled(box_);
    }

private:
    QPointer<FM_Cancel> box_;
};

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
qint32 KeyOf(dao::Recordset& rs) { return rs.Fields("G_TZZPC").Value().toInt(); }

// Reports a failed command in the log and the status line, its cause beside `prompt` (what the
// file kept); false.
bool Failed(const std::exception& error, const QString& source, const QString& prompt)
{
    if (dynamic_cast<const Refused*>(&error))
        ELogFailure(0, QString::fromUtf8(error.what()), source);
    else
        ELogTrapped(error, source);
    XPromptStoppedOutcome(prompt);
    return false;
}

// After a run that a failure stopped: `show` brings the windows in step with the labels it kept.
// A failure to do so is logged; the run's own failure stays the one reported.
void ShowWhatWasKept(const QString& source, const std::function<void()>& show)
{
    try {
        show();
    } catch (const std::exception& error) {
        ELogErrorQuiet(ETrappedRecord(error, source));
    }
}

// A planned total held as a 16-bit number, as the commands count their work.
qint16 Planned(qint64 total)
{
    if (total > std::numeric_limits<qint16>::max())
        throw VbError(6, QStringLiteral("Overflow"));
    return qint16(total);
}

// --- Adding ------------------------------------------------------------------------------------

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
    // working Cable ID, stepped after it.  They are written a batch of rows at a time; with the
    // uniqueness test on, the labels written are then tested together, each against the labels
    // before it, as if tested the moment it was written.  Stops when the user asks to, keeping the
    // labels counted so far.
    void addBlanks(qint16 count, Progress& progress)
    {
        const LabelRowRule rule(slot);
        const bool testing = rule.testsValues();
        NewLabelRow row;
        row.set("LZZLY", settings.SZZDLA);
        row.set("LZZTY", settings.SZZDCL);
        row.set("LZZPDIR", settings.DZZFLO);
        if (const std::optional<qint32> mask = rule.fixedMask())
            row.set("LZZUN", *mask);  // the failure mask of a label tested under no flag
        NewLabelWriter writer(db);
        const auto testWritten = [&] {
            remember(writer.firstKey());
            added = writer.written();
            if (testing && firstAdded >= 0)
                CLabelUniqueAdded(db, QStringLiteral("A"), slot, firstAdded);
        };
        try {
            writeBlanks(writer, row, count, progress);
        } catch (...) {
            testWritten();
            throw;
        }
        testWritten();
    }

    void writeBlanks(NewLabelWriter& writer, NewLabelRow& row, qint16 count, Progress& progress)
    {
        try {
            bool stopped = false;
            for (qint16 made = 0; made < count && !stopped;) {
                row.setCableID(gSlotCID[slot]);
                writer.add(row);
                ++made;
                if (settings.SZZAI)
                    StepCableID(gSlotCID[slot]);
                stopped = progress.step(made, count);
            }
        } catch (...) {
            // The labels made before a step that failed are kept; a batch whose write failed is
            // not written again.
            writer.flush();
            throw;
        }
        writer.flush();
    }

    // One copy of `source` (or, when -1, of the newest label) with the working Cable ID, whole
    // with its adjacency rows or not at all.
    void addCopy(qint32 source, CIDRecord& cid)
    {
        qint32 key = 0;
        db.atomically([&](dao::Connection&) {
            key = LabelDuplicate(db, source);
            if (settings.SZZAI && !settings.AddNewCID)
                StepCableID(cid);  // before it is written, so that no copy repeats its source's number
            LabelCopyTakesCableID(db, key, cid);
            if (settings.AddApplyIncDec && !IncDec_RS(db, key, slot))
                throw Refused("The increment/decrement rules could not be applied");
            CLabelUniqueDB(db, QStringLiteral("A"), slot, key);
            if (LabelsKeepAdjacency(db))
                EAL_RewriteCables(db, {key});
        });
        remember(key);
        if (settings.SZZAI && settings.AddNewCID)
            StepCableID(cid);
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
            CIDRecord cid = settings.AddNewCID ? gSlotCID[slot] : CID_ReadStored(db, source);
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
                    cid = CID_ReadStored(db, source);
                if (!addCopies(source, cid, progress, total))
                    break;
            }
            prompt = "Total Added Vosta Labels Added: " + QString::number(added);
        } else {
            return false;
        }
        showAdded();
        XPrompt(false, prompt);
        return true;
    }

    // The window on the first label added; the slot's other windows read the labels again.
    void showAdded()
    {
        ShowLabel(view, firstAdded);
        if (view.sync)
            SYNC_Bump(kSyncLabelsAdded, slot, *view.sync);
    }
};

// A bump of another slot's counters, which every window of that slot then sees.
SyncCounters gSyncScratch;

// The prompt of a run stopped by a failure: the labels the file kept, `kept` followed by
// `keptText`, or `noneText` when it kept none.
QString StoppedPrompt(qint32 kept, const QString& keptText, const QString& noneText)
{
    return kept > 0 ? QString::number(kept) + keptText : noneText;
}

// Runs `work` in a transaction of `db` that keeps what was done when it stops: committed
// whatever the outcome.  `done` counts the labels done; it goes back to 0 when the file kept
// none of them (the transaction was rolled back).  False after a reported failure, whose prompt
// gives what the file kept.
bool KeepingWhatWasDone(dao::Database& db, const QString& source, qint32& done, const QString& doneText,
                        const QString& noneText, const std::function<bool()>& work)
{
    try {
        return InTransactionKeepingWhatWasDone(db, work, [&done] { done = 0; });
    } catch (const std::exception& error) {
        return Failed(error, source, StoppedPrompt(done, doneText, noneText));
    }
}

// --- Deleting ----------------------------------------------------------------------------------

struct DeleteRun {
    dao::Database& db;
    qint16 slot;
    bool permanent;
    bool backup;  // copied into the Temp Store first

    // Marks the label deleted, or deletes it (after its copy in the Temp Store), with its
    // adjacency rows: all of that or nothing.
    void remove(qint32 key)
    {
        DBTransaction transaction(db);
        if (permanent && backup)
            backUp(key);
        LabelRemove(db, key, permanent);
        transaction.commit();
        if (permanent && backup)
            SYNC_Bump(kSyncLabelsAdded, kTempStoreSlot, gSyncScratch);
        tellSchematic(key);
    }

    // The slot's schematic draws anew at its next catch-up when it shows the label's cable.
    void tellSchematic(qint32 key) const
    {
        SlotSchematicView* schematic = SlotSchematicOf(slot);
        bool shown = false;
        if (schematic && schematic->showsCable(key, shown) && shown)
            schematic->labelDeleted();
    }

    void backUp(qint32 key)
    {
        try {
            LabelCopyInto(db, key, kLinkedTable);
        } catch (const LabelRowRefused&) {
            throw Refused("The label could not be copied into the Temp Store");
        }
    }
};

}  // namespace

bool LabelAdd(LabelCommandView& view, bool showCancel, bool addCopy)
{
    return LabelAddAsk(view, addCopy) || LabelAddRun(view, showCancel);
}

bool LabelAddRun(LabelCommandView& view, bool showCancel)
{
    const FailureBoxAwaitsOutcome box;  // the failure's box gives what the file kept
    if (!SlotIsValid(view.slot) || !view.database)
        return false;
    DBSlotInfo& settings = gDBSlots[view.slot];
    if (settings.AddCount == 0)
        return true;
    AddRun run{view, *view.database, view.slot, settings};
    const bool done = KeepingWhatWasDone(*view.database, QStringLiteral("LabelAdd"), run.added,
                                         QStringLiteral(": Vosta Labels Added before a failure"),
                                         QStringLiteral("Vosta Labels Not Added"), [&] { return run.go(showCancel); });
    // The windows show what the file kept: the labels added before the failure, or none of those
    // they were shown before a refused commit.
    if (!done && run.firstAdded >= 0)
        ShowWhatWasKept(QStringLiteral("LabelAdd"), [&] { run.showAdded(); });
    return done;
}

bool LabelCopyTo(LabelCommandView& view) { return LabelCopyToAsk(view) || LabelCopyToRun(view); }

bool LabelCopyToRun(LabelCommandView& view)
{
    const FailureBoxAwaitsOutcome box;  // the failure's box gives what the file kept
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
        const qint32 copied = LabelCopyUnlinked(db, key, table);
        if (settings.SZZCU)
            CLabelUniqueDB(db, table, target, copied);
    };
    qint32 copied = 0;
    const auto tellTarget = [target] { SYNC_Bump(kSyncLabelsAdded, target, gSyncScratch); };
    const auto copyAll = [&] {
        if (settings.CopyWhich == 0) {
            Progress progress(QStringLiteral("Adding Copy of Current Vosta Label"), true);
            const qint32 key = KeyOf(*view.recordset);
            copy(key);
            copied = 1;
            ShowLabel(view, key);
            XPrompt(false, QStringLiteral("Vosta Label Copied"));
        } else {
            Progress progress(QStringLiteral("Adding Copy of Highlighted Vosta Labels"), true);
            const qint16 total = Planned(qint64(view.highlighted.size()));
            const dao::RecordsetPtr clone = view.recordset->Clone();
            for (const QByteArray& bookmark : view.highlighted) {
                clone->setBookmark(bookmark);
                copy(KeyOf(*clone));
                if (progress.step(++copied, total))
                    break;
            }
            XPrompt(false, QString::number(copied) + " Vosta Labels Copied");
        }
        tellTarget();
        return true;
    };
    const bool done = KeepingWhatWasDone(db, QStringLiteral("LabelCopyTo"), copied,
                                         QStringLiteral(" Vosta Labels Copied before a failure"),
                                         QStringLiteral("Vosta Labels Not Copied"), copyAll);
    // The target's windows read its labels again: those kept, or none after a refused commit.
    if (!done)
        ShowWhatWasKept(QStringLiteral("LabelCopyTo"), tellTarget);
    return done;
}

bool LabelDelete(LabelCommandView& view) { return !LabelDeleteAsk(view) && LabelDeleteRun(view); }

bool LabelDeleteRun(LabelCommandView& view)
{
    const FailureBoxAwaitsOutcome box;  // the failure's box gives what the file kept
    if (!SlotIsValid(view.slot) || !view.database || !view.recordset)
        return false;
    const DBSlotInfo& settings = gDBSlots[view.slot];
    if (settings.DeleteWhich != 0 && settings.DeleteWhich != 1)
        return false;
    dao::Database& db = *view.database;
    DeleteRun run{db, view.slot, settings.DeleteMode == 1,
                  settings.DeleteMode == 1 && settings.SZZDS && view.slot != kTempStoreSlot};
    qint32 removed = 0;
    qint32 shown = -1;  // the label the window shows afterwards
    const auto showRemoved = [&] {
        ShowLabel(view, shown);
        if (view.sync)
            SYNC_Bump(kSyncLabelsDeleted, view.slot, *view.sync);
    };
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
            for (const QByteArray& bookmark : view.highlighted) {
                clone->setBookmark(bookmark);
                const qint32 key = KeyOf(*clone);
                if (shown < 0)
                    shown = run.permanent ? neighbour : key;
                run.remove(key);
                if (progress.step(++removed, total))
                    break;
            }
            showRemoved();
            XPrompt(false, QString::number(removed) + " Vosta Labels Deleted");
        } else {
            const qint32 key = KeyOf(*view.recordset);
            if (view.hasCurrent)
                FindCloseRec(*view.recordset, key, neighbour, 0);
            Progress progress(QStringLiteral("Deleting Current Vosta Labels"), true);
            shown = run.permanent ? neighbour : key;
            run.remove(key);
            removed = 1;
            showRemoved();
            XPrompt(false, run.permanent ? QStringLiteral("Vosta Label Deleted")
                                         : QStringLiteral("Vosta Label Marked as Deleted"));
        }
        return true;
    } catch (const std::exception& error) {
        if (removed > 0)
            ShowWhatWasKept(QStringLiteral("LabelDelete"), showRemoved);
        return Failed(error, QStringLiteral("LabelDelete"),
                      StoppedPrompt(removed, QStringLiteral(" Vosta Labels Deleted before a failure"),
                                    QStringLiteral("Vosta Labels Not Deleted")));
    }
}

const QString kLabelUnDeletedPrompt = QStringLiteral("Vosta Label UnDeleted");

bool FindCloseRec(dao::Recordset& rs, qint32 key, qint32& neighbour, qint16 mode,
                  const std::vector<QByteArray>& skipped)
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
