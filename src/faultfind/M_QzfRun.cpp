/*
 * Runs the fault finder's Ok: turns the user's choices into marks on signals, equipment and
 * cables, and saves the outcome for the drawing. QzfRunAll drives the steps in a fixed order,
 * since each reads what the one before wrote: the ticks are stored, the filters run on them, the
 * path steps narrow the result, and SaveFilterStatus copies it to the stored columns. Until that
 * copy, the steps here write their results to working columns ending in _T. In SFI_T, TEQGPL2_T
 * and LZZEXCL_T, 0 means kept and 1 rejected. QzfRun carries the choice, the totals and the
 * Between callback from step to step.
 */
#include "faultfind/M_QzfRun.h"

#include <functional>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_KeyStatements.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "faultfind/M_QzfPathFinder.h"
#include "faultfind/M_QzfPathSearch.h"
#include "labelrows/M_LabelMarks.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kBullet = QStringLiteral("   * ");
// Appended to an all-rows update to limit it to certain keys; %1 is the place of the key list.
const QString kWhereKeyIn = QStringLiteral(" WHERE G_TZZPC IN (%1)");

// dbFailOnError makes a statement that fails raise an error, so that it ends the caller's
// atomically block instead of passing unnoticed.
void Run(dao::Database& db, const QString& statement) { db.Execute(statement, dao::dbFailOnError); }

// The keys of the signal list's rows of `kind` that pass `test`.
template <typename Test>
std::vector<qint32> SignalKeys(const QzfChoice& choice, qint32 kind, Test test)
{
    // Keys keep the order of the signal list; when no row passes, the result is empty.
    std::vector<qint32> keys;
    for (const QzfSignalRow& row : choice.Signals)
        if (row.Kind == kind && test(row))
            keys.push_back(row.Key);
    return keys;
}

// The table of a signal list row's kind.
QString SignalTable(qint32 kind) { return kind == 0 ? QStringLiteral("SD_") : QStringLiteral("SDB_"); }

// Sets `column` to `value` on the signal and virtual-signal rows that pass `test`.
template <typename Test>
void MarkSignalRows(dao::Database& db, const QzfChoice& choice, const QString& column, qint32 value, Test test)
{
    // Kind 0 keys belong to SD_ and kind 1 keys to SDB_, so each kind gets its own statement and a
    // key is never looked up in the other table.
    for (const qint32 kind : {0, 1})
        DBExecuteForKeys(db, gSQL_UpdLongAll(column, value, SignalTable(kind)) + kWhereKeyIn,
                         SignalKeys(choice, kind, test));
}

// Turns a failed count into an exception, so that the calling step is abandoned rather than
// carrying on with a total of 0.
qint32 Count(dao::Database& db, const QString& table)
{
    qint32 count = 0;
    if (!gSQLCountRecs(db, table, count))
        throw VbError(gErrRec.Number, gErrRec.Description);
    return count;
}

// The signal filter on the signal rows: the ticked rows pass, and with them the virtual signals
// of a ticked signal whose select options are on, and every member of a passing virtual signal.
void PassTickedSignals(dao::Database& db, const QzfChoice& choice)
{
    // Expects SFI_T to be 1 on all rows beforehand, as the step that calls this sets it; the
    // statements here only ever lower it to 0.
    MarkSignalRows(db, choice, "SFI_T", 0, [](const QzfSignalRow& row) { return row.Ticked; });
    XPromptPercent(20);
    if (choice.Advanced == 1) {
        const std::vector<qint32> withVirtuals =
            SignalKeys(choice, 0, [](const QzfSignalRow& row) { return row.Ticked && row.SelectOptions == 1; });
        // SD_ rows with CA = 1 link a signal (CPC) to a virtual signal (BPC). With signal 5
        // ticked, its options on and a link row CPC 5, BPC 9, virtual signal 9 passes.
        DBExecuteForKeys(db,
                         "UPDATE SDB_ SET SFI_T = 0 WHERE G_TZZPC IN (SELECT BPC FROM SD_ WHERE CA = 1 AND CPC IN "
                         "(%1))",
                         withVirtuals);
    }
    XPromptPercent(40);
    // Must come last, as it reads the SDB_ marks set above, whether by a tick or through a link.
    // If virtual signal 9 passes and a link row has CPC 6, BPC 9, signal 6 passes too, though it
    // was not ticked. It goes no further: other virtual signals of 6 are not added.
    Run(db,
        "UPDATE SD_ SET SFI_T = 0 WHERE G_TZZPC IN (SELECT CPC FROM SD_ WHERE CA = 1 AND BPC IN (SELECT "
        "G_TZZPC FROM SDB_ WHERE SFI_T = 0))");
}

void FilterCablesBySignal(QzfRun& run, QString& summary)
{
    // With the filter off the marks are still reset to 0, because the column may hold the
    // exclusions of an earlier run.
    if (run.Choice.SignalMode != 1) {
        LabelsMarkInShares(run.Db, LabelMark::SearchExcluded, 0, {}, run.Between);
        return;
    }
    LabelsMarkInShares(run.Db, LabelMark::SearchExcluded, 1, {}, run.Between);
    // Every label is marked excluded now: those of the passing signals are all written back.
    const qint32 kept = LabelsMarkInShares(
        run.Db, LabelMark::SearchExcluded, 0,
        QStringLiteral("LZZST IN (SELECT G_TZZPC FROM SD_ WHERE CA = 0 AND SFI_T = 0)"), run.Between);
    // Needs CableTotal to be counted already. With 120 cables and 45 kept, 75 are reported as
    // rejected.
    summary += "Signal Filtering results:" + kCrLf + kBullet + QString::number(run.CableTotal - kept)
               + " Cables failed Signal selection criteria and have been REJECTED" + kCrLf + kCrLf;
}

void FilterEquipment(QzfRun& run, QString& summary)
{
    // With the filter off only the equipment marks are reset; cables keep what the signal filter
    // decided.
    if (run.Choice.EquipMode != 1) {
        Run(run.Db, gSQL_UpdLongAll("TEQGPL2_T", 0, "TEQ"));
        return;
    }
    Run(run.Db, gSQL_UpdLongAll("TEQGPL2_T", 1, "TEQ"));
    Run(run.Db, "UPDATE TEQ SET TEQGPL2_T = 0 WHERE TEQSELEC_T = 1");
    // Read straight after the update, because the next statement would replace the count.
    const qint32 kept = run.Db.RecordsAffected();
    // One rejected equipment at either end is enough to exclude a cable. This only adds
    // exclusions, so it has to follow the signal filter, which rewrites the mark on all cables.
    LabelsMarkInShares(run.Db, LabelMark::SearchExcluded, 1,
                       QStringLiteral("LZZAPPI IN (SELECT G_TZZPC FROM TEQ WHERE TEQGPL2_T = 1) OR "
                                      "LZZBPPI IN (SELECT G_TZZPC FROM TEQ WHERE TEQGPL2_T = 1)"),
                       run.Between);
    summary += "Equipment Filtering results:" + kCrLf + kBullet + QString::number(run.EquipTotal - kept)
               + " items of Equipment failed selection criteria and have been REJECTED" + kCrLf + kCrLf;
}

// The stored marks the drawing reads, from their working copies.
void CopyWorkingMarks(dao::Database& db, const std::function<void()>& between)
{
    // Wraps a statement as a step to be run later. The closures hold db by reference, so they must
    // not outlive this call.
    const auto run = [&db](const char* statement) { return [&db, statement] { Run(db, statement); }; };
    const std::function<void()> steps[] = {
        run("update SD_ set SFI = SFI_T"),
        run("update SD_ set SIGS_ = SIGS_T"),
        run("update SD_ set SIGS_A = SIGS_AT"),
        run("update SDB_ set SFI = SFI_T"),
        run("update SDB_ set SIGS_ = SIGS_T"),
        [&db, &between] { LabelsMarkFromInShares(db, LabelMark::Excluded, LabelMark::SearchExcluded, between); },
        run("update TEQ set TEQGPL2 = TEQGPL2_T"),
        run("update TEQ set TEQSELEC = TEQSELEC_T")};
    // The eight steps show 20, 30 and so on up to 90; the caller shows 100 once its transaction is
    // done.
    qint16 percent = 20;
    for (const std::function<void()>& step : steps) {
        XPromptPercent(percent);
        percent = qint16(percent + 10);
        step();
    }
}

// The Ok's steps and their status texts up to the last step; false where the run ends.
QzfStepResult RunSteps(QzfRun& run, QString& code, QString& summary)
{
    XPrompt(false, "Saving Settings");
    if (!Step_1_BufferSelections(run, code, summary)) {
        XPrompt(true, "Unable to process data");
        return kQzfFailed;
    }
    XPrompt(false, "Performing Signal and Equipment Checks");
    if (!SaveSelect_Step_2_InitFilters(run, code, summary)) {
        XPrompt(true, "Unable to check signals or equipment");
        return kQzfFailed;
    }
    XPrompt(false, "Performing Path Checks");
    // Any result but kQzfGoOn is handed on as it is, so a kQzfStay also skips SaveFilterStatus and
    // the stored marks are not overwritten.
    if (const QzfStepResult result = Step_3_PathFinder(run, code, summary); result != kQzfGoOn)
        return result;
    XPrompt(false, "Performing Shorted Path analysis");
    if (const QzfStepResult result = ShortestPathSearch(run, code, summary); result != kQzfGoOn)
        return result;
    XPrompt(false, "Updating Status");
    if (!SaveFilterStatus(run)) {
        XPrompt(true, "Unable to save user options");
        return kQzfFailed;
    }
    return kQzfGoOn;
}

}  // namespace

// Replaces both texts rather than adding to them, so it has to run before the steps that append
// results. The code has one letter each for grey, signals, equipment and path, in that order:
// grey, signal filter on, equipment filter off and path mode on give "DNFN".
void QzfSettingsText(const QzfChoice& choice, QString& code, QString& summary)
{
    const auto line = [&summary](const QString& text) { summary += kBullet + text + kCrLf; };
    code = choice.Grey ? "D" : "H";
    summary = "Settings:" + kCrLf;
    code += choice.SignalMode == 0 ? "F" : "N";
    line(choice.SignalMode == 0 ? "Signal Filter OFF:   ALL Signals included"
                                : "Signal Filter ON:    ONLY SELECTED Signals included");
    code += choice.EquipMode == 0 ? "F" : "N";
    line(choice.EquipMode == 0 ? "Equipment Filer OFF: ALL Equipment included"
                               : "Equipment Filer ON:  ONLY SELECTED Equipment included");
    code += choice.PathMode ? "N" : "F";
    line(choice.PathMode ? "Path Mode ON:        ONLY RELEVANT Cables and Equipment included"
                         : "Path Mode OFF:       ALL Equipment included");
    summary += kCrLf;
}

// Takes the kept counts and derives the rejected ones: a total of 120 with 45 kept reads as 75
// rejected and 45 out of 120 remaining.
QString QzfCountsText(qint32 cableTotal, qint32 cablesKept, qint32 equipTotal, qint32 equipKept)
{
    const auto number = [](qint32 n) { return QString::number(n); };
    return "Cable Summary: " + kCrLf + kBullet + number(cableTotal - cablesKept) + " Cables REJECTED" + kCrLf + kBullet
           + number(cablesKept) + " Cables out of " + number(cableTotal) + " remain" + kCrLf + kCrLf
           + "Equipment Summary: " + kCrLf + kBullet + number(equipTotal - equipKept) + " Equipment REJECTED" + kCrLf
           + kBullet + number(equipKept) + " out of " + number(equipTotal) + " items of Equipment remain" + kCrLf;
}

// Carries out the whole run and maps its endings: a QzfStopped becomes kQzfStay, a failed count
// kQzfFailed, and other step results are returned unchanged. The summary and code reach the slot
// only when everything succeeded, so a run that ends early leaves the slot's former texts in
// place.
QzfStepResult QzfRunAll(QzfRun& run)
{
    QString code;
    QString summary;
    QzfSettingsText(run.Choice, code, summary);
    QzfStepResult result = kQzfGoOn;
    try {
        result = RunSteps(run, code, summary);
    } catch (const QzfStopped&) {
        XPrompt(false, "Fault find cancelled: the drawing's marks are as they were");
        return kQzfStay;
    }
    if (result != kQzfGoOn)
        return result;
    XPrompt(false, "Preparing Summary");
    qint32 cablesKept = 0;
    qint32 equipKept = 0;
    try {
        // Counts the working marks, not the stored ones: SaveFilterStatus may have cleared the
        // stored marks to 0, which would make every cable look kept.
        cablesKept = LabelsCountInShares(run.Db, "LZZEXCL_T = 0", run.Between);
    } catch (const QzfStopped&) {
        XPrompt(false, "Fault find cancelled: the drawing's marks are as they were");
        return kQzfStay;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt Preparing Summary");
        return kQzfFailed;
    }
    if (!gSQLCountRecsWhere(run.Db, "TEQ", "TEQGPL2_T", "0", equipKept))
        return kQzfFailed;
    summary += QzfCountsText(run.CableTotal, cablesKept, run.EquipTotal, equipKept);
    DBSlotInfo& slot = gDBSlots[run.Slot];
    slot.FFFINF = summary;
    slot.FFMSG = code;
    return kQzfGoOn;
}

// Writes the ticks to the working columns as one unit, so that a failure leaves no half-stored
// selection. Returns false after logging the error.
bool Step_1_BufferSelections(QzfRun& run, QString&, QString&)
{
    try {
        run.Db.atomically([&run](dao::Connection&) {
            const QzfChoice& choice = run.Choice;
            XPromptPercent(0);
            // Starts from ticked and then clears the unticked rows, so a row that is missing from
            // the choice list counts as ticked. The select options below work the other way round:
            // they start at 0 and a missing row stays off.
            Run(run.Db, gSQL_UpdLongAll("SIGS_T", 1, "SD_"));
            Run(run.Db, gSQL_UpdLongAll("SIGS_T", 1, "SDB_"));
            MarkSignalRows(run.Db, choice, "SIGS_T", 0, [](const QzfSignalRow& row) { return !row.Ticked; });
            XPromptPercent(40);
            Run(run.Db, gSQL_UpdLongAll("SIGS_AT", 0, "SD_"));
            DBExecuteForKeys(run.Db, gSQL_UpdLongAll("SIGS_AT", 1, "SD_") + kWhereKeyIn,
                             SignalKeys(choice, 0, [](const QzfSignalRow& row) { return row.SelectOptions == 1; }));
            XPromptPercent(70);
            Run(run.Db, gSQL_UpdLongAll("TEQSELEC_T", 1, "TEQ"));
            std::vector<qint32> unticked;
            for (const QzfEquipRow& row : choice.Equipment)
                if (!row.Ticked)
                    unticked.push_back(row.Key);
            DBExecuteForKeys(run.Db, gSQL_UpdLongAll("TEQSELEC_T", 0, "TEQ") + kWhereKeyIn, unticked);
        });
        XPromptPercent(100);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt Step_1_BufferSelections");
        return false;
    }
}

// Needs the equipment ticks that Step_1_BufferSelections stored, while signal ticks come straight
// from the choice. Marks of signals, cables and equipment change as one unit.
bool SaveSelect_Step_2_InitFilters(QzfRun& run, QString&, QString& summary)
{
    try {
        // Collected apart from the summary and added only after the unit has succeeded, so a
        // failed step leaves no results in it.
        QString results;
        run.Db.atomically([&](dao::Connection&) {
            XPromptPercent(0);
            for (const char* table : {"SD_", "SDB_"}) {
                // Everything starts as rejected, and PassTickedSignals then lets rows through.
                // With the signal filter off the 1 stays, and FilterCablesBySignal does not
                // consult it.
                Run(run.Db, gSQL_UpdLongAll("SFI_T", 1, table));
                Run(run.Db, gSQL_UpdLongAll("SFV", 0, table));
            }
            if (run.Choice.SignalMode == 1)
                PassTickedSignals(run.Db, run.Choice);
            XPromptPercent(60);
            run.CableTotal = Count(run.Db, "A");
            FilterCablesBySignal(run, results);
            XPromptPercent(80);
            run.EquipTotal = Count(run.Db, "TEQ");
            FilterEquipment(run, results);
        });
        summary += results;
        XPromptPercent(100);
        return true;
    } catch (const QzfStopped&) {
        // A stop is no error: it goes on unlogged to QzfRunAll, which answers with kQzfStay.
        throw;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt SaveSelect_Step_2_InitFilters");
        return false;
    }
}

// Saves the choice to the slot and publishes the working marks as the stored ones, the marks in
// one unit. It runs after the path steps, so that their exclusions are copied too.
bool SaveFilterStatus(QzfRun& run)
{
    try {
        XPromptPercent(0);
        const QzfChoice& choice = run.Choice;
        DBSlotInfo& slot = gDBSlots[run.Slot];
        slot.FFASM = 1;
        slot.SSM = choice.SignalMode;
        slot.ESM = choice.EquipMode;
        slot.FPC = choice.StartPC;
        slot.TPC = choice.EndPC;
        XPromptPercent(10);
        slot.EQSE = choice.PathMode ? 1 : 0;
        slot.DZZBFSV = choice.ViewOption;
        slot.FaultDepth = choice.Depth;
        run.NewQzfPC = choice.PathMode ? choice.StartPC : 0;
        slot.DZZSFDM = choice.Grey ? 0 : 1;
        // Path mode with view option 0 overrides the grey choice. Grey alone gives 0 and clears
        // the stored marks below; grey with path mode and view option 0 gives 1, and they stay.
        if (slot.EQSE == 1 && slot.DZZBFSV == 0)
            slot.DZZSFDM = 1;
        run.Db.atomically([&](dao::Connection&) {
            CopyWorkingMarks(run.Db, run.Between);
            // Has to follow the copy, which would otherwise bring the exclusions back. Only the
            // stored equipment and cable marks are cleared; the working ones keep the result for
            // the summary.
            if (slot.DZZSFDM == 0) {
                Run(run.Db, "update TEQ set TEQGPL2 = 0");
                LabelsMarkInShares(run.Db, LabelMark::Excluded, 0, {}, run.Between);
            }
        });
        XPromptPercent(100);
        return true;
    } catch (const QzfStopped&) {
        throw;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt cmd_action click");
        return false;
    }
}
