/*
 * Tests deleting equipment, forming a name from typed text, counting connections, matching a check
 * and writing check marks. The delete tests share two items, four cables and an adjacency table
 * built from them. They compare the rows through one text snapshot and the change counters through
 * the sync slot. One test also runs the delete in child processes killed at chosen writes and on
 * failing disks, and puts the file back after each run so that the next starts from the same rows.
 */
#include <gmock/gmock.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_Sync.h"
#include "equipment/EquipmentChecks.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/EquipmentDatabase.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/Connection.h"
#include "support/FailingWrites.h"
#include "support/KillSwitch.h"

namespace {

// One call of EQ_CheckMatches: the defined ports are QVariants so that a row can hold Null, and
// used holds the connected counts.
struct CheckMatchCase {
    EquipCheck check;
    QVariant in;
    QVariant out;
    QVariant bi;
    EquipConnects used;
    bool matches;
};

// The sync slot whose counters SetUp resets and the deletes raise.
constexpr qint16 kSlot = 0;

// Equipment with cables and the adjacency table built from them.
class EquipmentDeleteTest : public EquipmentDatabaseTest {
protected:
    void SetUp() override
    {
        // Makes the tables and opens the database, so it has to run before any item or cable is
        // added.
        EquipmentDatabaseTest::SetUp();
        // The tests expect absolute counts such as C[7] == 1, so nothing may be left over from an
        // earlier test.
        SYNC_Reset(kSlot);
        rack = addEquipment("Rack");
        desk = addEquipment("Desk");
        // In order: rack to desk, rack with a free B end, desk to rack, and desk to itself. The
        // first three touch the rack, at the A end or the B end; the last must survive the rack's
        // deletion.
        cables = {addCable(rack, desk), addCable(rack, 0, 1), addCable(desk, rack, 2), addCable(desk, desk)};
        // Every end gets texts, so a cleared field can be told from one that was never filled.
        db().Execute("UPDATE A SET LZZAPNO = 'port a', LZZBPNO = 'port b', LZZAD = 'term a', LZZBD = 'term b'",
                     dao::dbFailOnError);
        // Built last, because the list is made from the cables as they stand at this moment.
        ASSERT_TRUE(EAL_ReBuildAdjList(&db()));
    }

    // Every label's ends and version, and the adjacency rows, as one text to compare.
    QString snapshot()
    {
        QString text;
        // Sorting by key makes equal rows give equal text. The version is included, so a version
        // raised by an undone delete would show too.
        auto rs = db().OpenRecordset(
            "SELECT G_TZZPC, LZZAPPI, LZZAPNO, LZZBPPI, LZZBPNO, LZZAD, LZZBD, G_TZZV FROM A ORDER BY G_TZZPC",
            dao::dbOpenSnapshot);
        // The 8 is the number of columns selected above; both must change together.
        for (; !rs->EOF_(); rs->MoveNext())
            for (int i = 0; i < 8; ++i)
                text += rs->Fields(i).Value().toString() + "|";
        // These two tables enter only as row counts, so a changed value inside one of their rows
        // does not show.
        return text + QString::number(count("SELECT count(*) FROM TEAL_")) + "|"
               + QString::number(count("SELECT count(*) FROM TEQ"));
    }

    qint32 rack = 0;
    qint32 desk = 0;
    std::vector<qint32> cables;
};

TEST_F(EquipmentDeleteTest, DeleteClearsTheEndsOnTheItemAndItsAdjacencyRowsAndCountsTheChanges)
{
    SyncCounters sync;
    // The delete updates the caller's copy as well as the slot, so the copy must start level with
    // the slot for the comparison at the end to hold.
    SYNC_GetAll(kSlot, sync);
    const qint32 versionBefore = count("SELECT G_TZZV FROM A WHERE G_TZZPC = " + QString::number(cables[0]));

    // The 3 equals the number of cables that touch the rack here: cables 0, 1 and 2.
    ASSERT_TRUE(EQ_DeleteEquipment(db(), kSlot, {{rack, "Rack", 3}}, sync));

    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE G_TZZPC = " + QString::number(rack)), 0);
    EXPECT_EQ(count("SELECT count(*) FROM A WHERE LZZAPPI = " + QString::number(rack)
                    + " OR LZZBPPI = " + QString::number(rack)),
              0);
    // Ends on the rack lose their equipment and note; their termination text and the other ends stay.
    auto ends = db().OpenRecordset(
        "SELECT LZZAPPI, LZZAPNO, LZZAD, LZZBPPI, LZZBPNO FROM A WHERE G_TZZPC = " + QString::number(cables[0]),
        dao::dbOpenSnapshot);
    EXPECT_EQ(ends->Fields(0).Value().toInt(), 0);
    EXPECT_EQ(ends->Fields(1).Value().toString(), "");
    EXPECT_EQ(ends->Fields(2).Value().toString(), "term a");
    EXPECT_EQ(ends->Fields(3).Value().toInt(), desk);
    EXPECT_EQ(ends->Fields(4).Value().toString(), "port b");
    // This cable has the rack at its B end, so both sides of the clearing are covered.
    EXPECT_EQ(count("SELECT LZZBPPI FROM A WHERE G_TZZPC = " + QString::number(cables[2])), 0);
    // A label touched by the delete moves up by exactly one version.
    EXPECT_EQ(count("SELECT G_TZZV FROM A WHERE G_TZZPC = " + QString::number(cables[0])), versionBefore + 1);
    // The desk's own cable and adjacency rows stay.
    EXPECT_EQ(count("SELECT LZZAPPI FROM A WHERE G_TZZPC = " + QString::number(cables[3])), desk);
    // An item can stand in either column of an adjacency row, so both are searched.
    EXPECT_EQ(count("SELECT count(*) FROM TEAL_ WHERE REPC = " + QString::number(rack)
                    + " OR OEPC = " + QString::number(rack)),
              0);
    // Without this, a delete that emptied the whole table would pass.
    EXPECT_GT(count("SELECT count(*) FROM TEAL_"), 0);

    SyncCounters after;
    SYNC_GetAll(kSlot, after);
    EXPECT_EQ(after.C[7], 1);  // an equipment deleted
    EXPECT_GE(after.C[3], 1);  // label fields changed
    EXPECT_EQ(after, sync);    // the window's own copy keeps up
}

TEST_F(EquipmentDeleteTest, AnUnconnectedItemCountsOnlyItsDeletion)
{
    const qint32 spare = addEquipment("Spare");
    SyncCounters sync;
    ASSERT_TRUE(EQ_DeleteEquipment(db(), kSlot, {{spare, "Spare", 0}}, sync));
    SyncCounters after;
    SYNC_GetAll(kSlot, after);
    EXPECT_EQ(after.C[7], 1);
    EXPECT_EQ(after.C[3], 0);
    // The rack and the desk from SetUp remain.
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 2);
}

TEST_F(EquipmentDeleteTest, AFailureAfterTheFirstStatementLeavesEveryRowAsItWas)
{
    // The adjacency rows are the last to go: refusing them fails the delete after the item and
    // the label ends have been written.
    db().connection().exec("CREATE TEMP TRIGGER refuse BEFORE DELETE ON TEAL_ BEGIN SELECT RAISE(ABORT, 'disk'); END");
    // A temporary trigger belongs to this connection alone and disappears with it, so the file
    // itself is not changed by it.
    const QString before = snapshot();
    SyncCounters sync;
    SYNC_GetAll(kSlot, sync);

    // Two items go in one call, so the failure has to undo both of them together.
    EXPECT_FALSE(EQ_DeleteEquipment(db(), kSlot, {{desk, "Desk", 3}, {rack, "Rack", 3}}, sync));

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(gErrRec.Source, "f_equipment - Delete");
    SyncCounters after;
    SYNC_GetAll(kSlot, after);
    // A deletion that was undone must not be announced to others through the counters.
    EXPECT_EQ(after.C[7], 0);
}

// A delete killed at any write, or on a disk that fails part-way, leaves every row as it was or
// the delete whole; one that failed says so.
TEST_F(EquipmentDeleteTest, ADeleteKilledOrOnAFailingDiskLeavesEveryRowAsItWasOrDeletedWhole)
{
    const QString before = snapshot();
    const QByteArray pristine = contents(file());
    // The file as it was, written back in place while no connection is in a transaction.
    const auto restore = [&] { writeFile(file(), pristine); };
    // Calls db() on each run and holds no reference to it, so after a reopen it works on the new
    // connection.
    const auto deleteBoth = [this] {
        SyncCounters sync;
        return EQ_DeleteEquipment(db(), kSlot, {{desk, "Desk", 3}, {rack, "Rack", 3}}, sync);
    };
    // The this-> is needed: inside its own initializer the plain name would mean this lambda and
    // not the fixture's method.
    const auto reopen = [this] { this->reopen(); };
    // With 0 the delete runs to its end, and the result gives the range from which the kill points
    // below are taken.
    const qint64 total = RunInChild(
        reopen, [&deleteBoth] { deleteBoth(); }, 0);
    ASSERT_GT(total, 0);
    const QString deleted = snapshot();
    // If both states were equal, the comparisons below would prove nothing.
    ASSERT_NE(deleted, before);
    restore();
    for (qint64 killAt : KillPoints(total, 12)) {
        SCOPED_TRACE(killAt);
        RunInChild(
            reopen, [&deleteBoth] { deleteBoth(); }, killAt);
        EXPECT_EQ(scalar(db(), "PRAGMA integrity_check").toString(), "ok");
        // A kill may fall before or after the commit, so either whole state is right, but no
        // mixture of the two.
        EXPECT_THAT(snapshot(), ::testing::AnyOf(before, deleted));
        restore();
    }
    // Stricter than the kills: here the call returns, and its result decides which of the two
    // states must be found.
    RunOnFailingDisks(KillPoints(total, 12), deleteBoth, [&](bool done) {
        // A connection whose rollback failed was closed as broken: the file is read anew.
        reopen();
        EXPECT_EQ(snapshot(), done ? deleted : before);
        restore();
    });
}

TEST(EquipmentNewName, TheTypedNameIsCutFilteredAndTrimmed)
{
    // Typed text and expected name. In the third row, dropping the star and question mark leaves a
    // blank at the end, which shows that the trim comes after the filter.
    const std::pair<QString, QString> cases[] = {
        {"  Rack 1  ", "Rack 1"},
        {QString(40, u'x'), QString(30, u'x')},
        {"O'Neil \"A\" *?", "ONeil A"},
        {"   ", ""},
        {"", ""},
        // Cut before the filter: blanks that end the first 30 characters are trimmed.
        {QString(29, u'y') + "  tail", QString(29, u'y')},
    };
    for (const auto& [typed, name] : cases)
        EXPECT_EQ(EQ_NewEquipmentName(typed), name) << typed.toStdString();
}

using EquipmentChecksTest = EquipmentDatabaseTest;

TEST_F(EquipmentChecksTest, AllConnectionsFromOnePassMatchEachItemsOwnCount)
{
    const qint32 a = addEquipment("A");
    const qint32 b = addEquipment("B");
    const qint32 c = addEquipment("C");
    // The cables cover each flow, both ends on one item, a free end on either side, no flow, and
    // 7, a value outside 0 to 2.
    for (const auto& [endA, endB, flow] : std::vector<std::tuple<qint32, qint32, QVariant>>{{a, b, 1},
                                                                                            {a, b, 2},
                                                                                            {b, a, 0},
                                                                                            {a, a, 1},
                                                                                            {b, b, 0},
                                                                                            {c, 0, 2},
                                                                                            {0, c, 1},
                                                                                            {a, c, QVariant()},
                                                                                            {c, b, 7}}) {
        addCable(endA, endB, flow);
    }
    QHash<qint32, EquipConnects> all;
    ASSERT_TRUE(EQ_CountAllConnects(db(), all));
    // The single pass and the count for one item must agree, whatever they make of the unusual
    // flows.
    for (const qint32 pc : {a, b, c}) {
        EquipConnects one;
        ASSERT_TRUE(EQ_CountEquipConnects(db(), pc, one.Inputs, one.Outputs, one.BiDir));
        EXPECT_EQ(all.value(pc).Inputs, one.Inputs) << pc;
        EXPECT_EQ(all.value(pc).Outputs, one.Outputs) << pc;
        EXPECT_EQ(all.value(pc).BiDir, one.BiDir) << pc;
    }
    // Fixed numbers keep the two counts from agreeing on a wrong result. For a, the flow 1 cable
    // to b is an output, the flow 2 cable an input, and its cable to itself one of each: 2 and 2.
    EXPECT_EQ(all.value(a).Inputs, 2);
    EXPECT_EQ(all.value(a).Outputs, 2);
}

TEST(EquipmentCheckMatches, NoConnectionsAndMorePortsDefinedThanConnected)
{
    // Ports count as inconsistent when more are defined than connected: 4 against 3 matches, 2
    // against 3 does not. Null with nothing connected behaves as 0 and does not match.
    const CheckMatchCase cases[] = {
        {EquipCheck::NoConnections, 4, 0, 0, {}, true},
        {EquipCheck::NoConnections, 0, 0, 0, {0, 0, 1}, false},
        {EquipCheck::InconsistentIO, 4, 0, 0, {3, 0, 0}, true},
        {EquipCheck::InconsistentIO, 2, 0, 0, {3, 0, 0}, false},
        {EquipCheck::InconsistentIO, 0, 0, 2, {0, 0, 1}, true},
        {EquipCheck::InconsistentIO, QVariant(), QVariant(), QVariant(), {}, false},
        {EquipCheck::InconsistentIO, 0, 0, 0, {}, false},
    };
    for (const CheckMatchCase& c : cases)
        EXPECT_EQ(EQ_CheckMatches(c.check, c.in, c.out, c.bi, c.used), c.matches)
            << int(c.check) << " " << c.in.toInt() << " " << c.used.Inputs;
}

TEST_F(EquipmentChecksTest, MarksAreSetOnTheFoundItemsAndClearedOnTheRest)
{
    std::vector<qint32> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(addEquipment(QString("E%1").arg(i)));
    // Every mark starts set, so the other three items pass only if the call clears them.
    db().Execute("UPDATE TEQ SET TEQGPL = 1", dao::dbFailOnError);
    ASSERT_TRUE(EQ_WriteCheckMarks(db(), {items[1], items[3]}));
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQGPL = 1"), 2);
    // The count cannot show which items are marked; the sum of their keys adds a check on that.
    EXPECT_EQ(count("SELECT sum(G_TZZPC) FROM TEQ WHERE TEQGPL = 1"), items[1] + items[3]);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQGPL = 0"), 3);
}

}  // namespace
