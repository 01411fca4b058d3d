/*
 * Narrows the cables and equipment down to those that may lie on a path between the chosen start
 * and end. The checks run first and change nothing; then one transaction marks the fixed
 * exclusions, loads what is left into a Pruning, strips dead ends in memory and writes the result
 * back as marks. Loading must follow the fixed exclusions because it reads the marks they leave.
 * The questions about lost connections come after the transaction, when the marks are already
 * stored. Outside path mode the step reports full progress and goes on without touching the
 * database.
 */
#include "faultfind/M_QzfPathFinder.h"

#include <QHash>
#include <algorithm>
#include <tuple>
#include <vector>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_KeyStatements.h"
#include "core/data/M_SQL.h"
#include "core/M_XScreen.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_LabelMarks.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"

namespace {

const QString kTitle = QStringLiteral("Fault Find Assistant");

// Flow 1 runs from end A to end B, 2 from B to A, and 0 both ways.
struct IncludedCable {
    qint32 Key = 0;
    qint32 EndA = 0;
    qint32 EndB = 0;
    qint32 Flow = 0;
    bool Excluded = false;
};

// What the passes removed, and the run totals for the summary.
struct Pruning {
    // CablesAt holds positions in this vector, so cables are flagged as excluded and not erased or
    // reordered.
    std::vector<IncludedCable> Cables;
    QHash<qint32, std::vector<size_t>> CablesAt;  // by equipment key, both ends
    std::vector<qint32> Equipment;                // candidates in name order
    std::vector<qint32> ExcludedCables;
    std::vector<qint32> ExcludedEquipment;
    qint32 RejectedCables = 0;
    qint32 IncludedCount = 0;
};

// The answer is true in every case, so that a check can show its text and stop the run in one
// statement.
bool Refused(const QString& text)
{
    MsgBox(text, vb::vbExclamation, kTitle);
    return true;
}

// Answers whether the user wants the run to go on after `text`.
bool GoOnAnyway(const QString& text)
{
    return MsgBox(text + "\r\n\r\nDo you wish to continue anyway.", vb::vbYesNo | vb::vbQuestion, kTitle) == vb::vbYes;
}

qint32 Execute(dao::Database& db, const QString& statement)
{
    db.Execute(statement, dao::dbFailOnError);
    return db.RecordsAffected();
}

// A null field reads as 0, so a cable without a flow counts as both-ways and one without equipment
// gets end key 0.
qint32 IntOf(const dao::Recordset& rows, const char* column) { return rows.Fields(column).Value().toInt(); }

// The refusals before any mark changes; true when the run stops (`result` says how).
bool CheckEnds(QzfRun& run, QzfStepResult& result)
{
    const QzfChoice& choice = run.Choice;
    qint32 included = 0;
    // A refusal keeps the user in this step, so that is the preset; a database count that fails
    // changes it to kQzfFailed.
    result = kQzfStay;
    if (!gSQLCountRecsWhere(run.Db, "A", "LZZEXCL_T", "0", included)) {
        result = kQzfFailed;
        return true;
    }
    if (included == 0)
        return Refused("There are no cables available");
    if (choice.StartPC < 0)
        return Refused("Please supply Equipment to start from");
    if (choice.EndPC < 0)
        return Refused("Please supply Equipment to end at");
    for (const auto& [key, caption, name] : {std::tuple{choice.StartPC, "Starting Equipment: ", choice.StartName},
                                             std::tuple{choice.EndPC, "Ending Equipment: ", choice.EndName}}) {
        // Chosen from the lists read when the assistant opened: another program may have deleted
        // it since, leaving cables that still name it.
        qint32 stored = 0;
        if (!gSQLCountRecsWhere(run.Db, "TEQ", "G_TZZPC", QString::number(key), stored)) {
            result = kQzfFailed;
            return true;
        }
        if (stored < 1)
            return Refused(caption + name + " is no longer in the Database");
        qint32 inputs = 0;
        qint32 outputs = 0;
        qint32 bothWays = 0;
        if (!EQ_CountEquipConnects(run.Db, key, inputs, outputs, bothWays)) {
            result = kQzfFailed;
            return true;
        }
        if (inputs + outputs + bothWays < 1)
            return Refused(caption + name + " does not have any connections");
    }
    return false;
}

// The exclusions that hold whatever the rest of the installation: the start and end equipment
// are always in; cables whose flow runs into the start or out of the end, cables without
// equipment at an end (none at all, or a key that names no equipment) and loops are out.
qint32 FixedExclusions(dao::Database& db, qint32 start, qint32 end)
{
    const QString s = QString::number(start);
    const QString e = QString::number(end);
    Execute(db, gSQL_UpdLongByPC("TEQGPL2_T", 0, start, "TEQ"));
    Execute(db, gSQL_UpdLongByPC("TEQGPL2_T", 0, end, "TEQ"));
    qint32 rejected = 0;
    // Flow 1 runs from A to B, so a start at end A is entered by flow 2 and a start at end B by
    // flow 1; for the end equipment it is the reverse. Nz turns a null key into 0, because a null
    // does not make a "not in" test true and the cable would stay in.
    const QString exclusions[] = {
        "(LZZAPPI = " + s + ") and (LZZPDIR = 2)",
        "(LZZBPPI = " + s + ") and (LZZPDIR = 1)",
        "(LZZAPPI = " + e + ") and (LZZPDIR = 1)",
        "(LZZBPPI = " + e + ") and (LZZPDIR = 2)",
        "(LZZAPPI = 0) and (LZZBPPI = 0) and (LZZEXCL_T = 0)",
        "(LZZAPPI = LZZBPPI) and (LZZEXCL_T = 0)",
        "(LZZEXCL_T = 0) and ((Nz(LZZAPPI, 0) not in (select G_TZZPC from TEQ)) or (Nz(LZZBPPI, 0) not in (select "
        "G_TZZPC from TEQ)))"};
    for (const QString& exclusion : exclusions)
        rejected += LabelsMark(db, LabelMark::SearchExcluded, 1, exclusion);
    return rejected;
}

void ReadCandidates(dao::Database& db, const QzfChoice& choice, Pruning& pruning)
{
    dao::RecordsetPtr cables = db.OpenRecordset("select G_TZZPC, LZZAPPI, LZZBPPI, LZZPDIR from A where LZZEXCL_T = 0",
                                                dao::dbOpenForwardOnly);
    for (; !cables->EOF_(); cables->MoveNext()) {
        const IncludedCable cable{IntOf(*cables, "G_TZZPC"), IntOf(*cables, "LZZAPPI"), IntOf(*cables, "LZZBPPI"),
                                  IntOf(*cables, "LZZPDIR")};
        // Both ends list the cable by the position it is about to take in Cables, so the push to
        // Cables has to come last. Loops are out by now, which keeps a cable from appearing twice
        // under one key.
        pruning.CablesAt[cable.EndA].push_back(pruning.Cables.size());
        pruning.CablesAt[cable.EndB].push_back(pruning.Cables.size());
        pruning.Cables.push_back(cable);
    }
    pruning.IncludedCount = qint32(pruning.Cables.size());
    // The start and end are left out: a start with outputs only, or an end with inputs only, would
    // otherwise be removed as a dead end.
    dao::RecordsetPtr equipment =
        db.OpenRecordset("select G_TZZPC from TEQ where TEQGPL2_T = 0 and G_TZZPC <> " + QString::number(choice.StartPC)
                             + " and G_TZZPC <> " + QString::number(choice.EndPC) + " order by TEQNA asc",
                         dao::dbOpenForwardOnly);
    for (; !equipment->EOF_(); equipment->MoveNext())
        pruning.Equipment.push_back(IntOf(*equipment, "G_TZZPC"));
}

// Whether equipment `key` passes a signal on over the cables still in: an input and an output,
// or a both-ways cable.
bool PassesOn(const Pruning& pruning, const std::vector<size_t>& cables, qint32 key)
{
    qint32 inputs = 0;
    qint32 outputs = 0;
    for (const size_t index : cables) {
        const IncludedCable& cable = pruning.Cables[index];
        if (cable.Excluded)
            continue;
        if (cable.Flow == 0)
            return true;
        if (cable.Flow == 1 || cable.Flow == 2) {
            // A cable leaves when the equipment is end A of flow 1 or end B of flow 2. For key 7
            // at end B, flow 1 compares false with true and counts as an input, while flow 2
            // compares false with false and counts as an output.
            const bool leaves = (cable.EndA == key) == (cable.Flow == 1);
            (leaves ? outputs : inputs) += 1;
        }
        if (inputs > 0 && outputs > 0)
            return true;
    }
    return false;
}

// One pass over the equipment still in, in name order; answers the number of changes.
qint32 DeadEndPass(Pruning& pruning, std::vector<bool>& gone, qint16& percent)
{
    qint32 changes = 0;
    for (size_t i = 0; i < pruning.Equipment.size(); ++i) {
        if (gone[i])
            continue;
        const qint32 key = pruning.Equipment[i];
        const std::vector<size_t>& cables = pruning.CablesAt.value(key);
        const bool anyIn =
            std::any_of(cables.begin(), cables.end(), [&](size_t index) { return !pruning.Cables[index].Excluded; });
        // Equipment with no cable left is passed over, so it is neither marked nor counted as
        // rejected.
        if (anyIn && !PassesOn(pruning, cables, key)) {
            for (const size_t index : cables) {
                IncludedCable& cable = pruning.Cables[index];
                if (cable.Excluded)
                    continue;
                // Both ends share this one record, so the neighbour loses the cable too and may
                // become a dead end itself, in this pass if its turn is still to come, else in the
                // next.
                cable.Excluded = true;
                pruning.ExcludedCables.push_back(cable.Key);
                --pruning.IncludedCount;
                ++changes;
            }
            gone[i] = true;
            pruning.ExcludedEquipment.push_back(key);
            ++changes;
        }
        // Progress counts the equipment looked at over all passes, from 20 up to a ceiling of 90,
        // since the number of passes is not known beforehand.
        if (percent < 90)
            XPromptPercent(++percent);
    }
    return changes;
}

// The dead-end passes, until a pass changes nothing or no cable is left; false when none is.
bool RemoveDeadEnds(Pruning& pruning)
{
    std::vector<bool> gone(pruning.Equipment.size(), false);
    qint16 percent = 20;
    XPromptPercent(percent);
    // For a chain from start S to X to Y to Z, looked at in the order X, Y, Z, the passes remove
    // Z, then Y, then X. The loop ends because each pass with a change takes out at least one
    // cable.
    while (true) {
        const qint32 changes = DeadEndPass(pruning, gone, percent);
        // Tested before the changes, since with no cable to begin with the pass changes nothing
        // and the answer must still be false.
        if (pruning.IncludedCount == 0)
            return false;
        if (changes == 0)
            return true;
    }
}

// The questions when the start or the end has no cable left; true when the run goes on.
bool EndsStillConnected(const Pruning& pruning, const QzfChoice& choice)
{
    bool atStart = false;
    bool atEnd = false;
    for (const IncludedCable& cable : pruning.Cables) {
        if (cable.Excluded)
            continue;
        atStart = atStart || cable.EndA == choice.StartPC || cable.EndB == choice.StartPC;
        atEnd = atEnd || cable.EndA == choice.EndPC || cable.EndB == choice.EndPC;
    }
    const QString between = "Cannot find a path between " + choice.StartName + " and " + choice.EndName;
    if (!atStart && !atEnd)
        return GoOnAnyway(between + " because no connections remain to BOTH items of equipment.");
    if (!atStart || !atEnd)
        return GoOnAnyway(between + " because no connections remain to " + (atStart ? choice.EndName : choice.StartName)
                          + ".");
    return true;
}

}  // namespace

QzfStepResult Step_3_PathFinder(QzfRun& run, QString&, QString& summary)
{
    try {
        XPromptPercent(0);
        const QzfChoice& choice = run.Choice;
        if (!choice.PathMode) {
            XPromptPercent(100);
            return kQzfGoOn;
        }
        if (QzfStepResult refused = kQzfStay; CheckEnds(run, refused))
            return refused;
        XPromptPercent(10);
        Pruning pruning;
        bool cablesLeft = false;
        // The marks are stored together or, when a statement throws, not at all; the catch below
        // then logs the error.
        run.Db.atomically([&](dao::Connection&) {
            pruning.RejectedCables = FixedExclusions(run.Db, choice.StartPC, choice.EndPC);
            ReadCandidates(run.Db, choice, pruning);
            cablesLeft = RemoveDeadEnds(pruning);
            pruning.RejectedCables += LabelsMarkKeys(run.Db, LabelMark::SearchExcluded, 1, pruning.ExcludedCables);
            DBExecuteForKeys(run.Db, "update TEQ set TEQGPL2_T = 1 where G_TZZPC in (%1)", pruning.ExcludedEquipment);
        });
        if (!cablesLeft) {
            Refused("Sorry, all cables have been removed so not possible to create a Zepora!");
            return kQzfStay;
        }
        if (!EndsStillConnected(pruning, choice))
            return kQzfStay;
        summary += "Path Mode Results:\r\n   * Starting from: " + choice.StartName + " and ending at: " + choice.EndName
                   + "\r\n   * " + QString::number(pruning.RejectedCables) + " Cables REJECTED.\r\n   * "
                   + QString::number(pruning.ExcludedEquipment.size()) + " items of Equipment REJECTED.\r\n\r\n";
        XPromptPercent(100);
        return kQzfGoOn;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt Step_3_PathFinder");
        return kQzfFailed;
    }
}
