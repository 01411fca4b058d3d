/*
 * Checks that writing a label's ends, LZZAPPI and LZZBPPI, through LabelWriter keeps the cable's
 * rows in TEAL_ in step with them. Each test adds cables, calls EAL_ReBuildAdjList to give them
 * their starting rows, then changes labels through write() and compares the rows with the expected
 * pairs. The rebuild has to come after the cables are added, or there would be no starting rows to
 * compare.
 */
#include <gmock/gmock.h>

#include "equipment/EquipmentDatabase.h"
#include "labelrows/M_LabelWrite.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/Connection.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr qint16 kSlot = 0;

class LabelWriteAdjacencyTest : public EquipmentDatabaseTest {
protected:
    void SetUp() override
    {
        EquipmentDatabaseTest::SetUp();
        rack = addEquipment("Rack");
        desk = addEquipment("Desk");
        wall = addEquipment("Wall");
    }

    // Writes `assignments` into the labels `keys` through the writer, as one unit of work.
    qint32 write(const QString& assignments, const std::vector<qint32>& keys, const QVariantList& bound = {})
    {
        LabelChange change;
        change.Assignments = assignments;
        change.AssignmentsBound = bound;
        // Keep leaves the uniqueness mask alone, so these tests turn on the ends and their rows.
        LabelWriter writer(db(), kSlot, LabelUniqueRule::Keep);
        qint32 written = 0;
        // An exception from the writer passes out through atomically, which undoes the label and
        // its rows together.
        db().atomically([&](dao::Connection&) { written = writer.write(change, keys); });
        return written;
    }

    // The keys of the cable's rows, to tell rows left untouched from rows replaced by others of
    // equal content.
    QString rowKeys(qint32 cable)
    {
        return scalar(db(), "SELECT group_concat(G_TZZPC) FROM TEAL_ WHERE CPC = " + QString::number(cable)).toString();
    }

    qint32 rack = 0, desk = 0, wall = 0;
};

TEST_F(LabelWriteAdjacencyTest, WritingAnEndRewritesTheCablesAdjacencyRowsFromItsStoredEnds)
{
    const qint32 free = addCable(0, 0);
    const qint32 halfway = addCable(rack, 0);
    const qint32 both = addCable(rack, desk);
    ASSERT_TRUE(EAL_ReBuildAdjList(&db()));

    // One statement over several cables, each getting its own pair; a cable with no end left has none.
    EXPECT_EQ(write("LZZBPPI = ?", {free, halfway, both}, {wall}), 3);
    // One end is enough for a pair: 0 stands for the open end, giving (0, wall) and (wall, 0).
    EXPECT_THAT(adjacency(db(), free), ElementsAre(adjacencyRow(0, wall), adjacencyRow(wall, 0)));
    EXPECT_THAT(adjacency(db(), halfway), ElementsAre(adjacencyRow(rack, wall), adjacencyRow(wall, rack)));
    EXPECT_THAT(adjacency(db(), both), ElementsAre(adjacencyRow(rack, wall), adjacencyRow(wall, rack)));

    // Lower case, no spaces and a literal instead of a bound value: the end must still be
    // recognised in the assignment text.
    write("lzzbppi=0", {free});
    EXPECT_THAT(adjacency(db(), free), IsEmpty());

    // Swapped ends make the same pair.
    write("LZZAPPI = LZZBPPI, LZZBPPI = LZZAPPI", {both});
    // SQL takes both right-hand sides from the row before the update, so rack and wall really
    // change places.
    EXPECT_EQ(scalar(db(), "SELECT LZZAPPI FROM A WHERE G_TZZPC = " + QString::number(both)).toInt(), wall);
    EXPECT_THAT(adjacency(db(), both), UnorderedElementsAre(adjacencyRow(rack, wall), adjacencyRow(wall, rack)));
}

TEST_F(LabelWriteAdjacencyTest, OnlyEndWritesTouchTheRows)
{
    const qint32 cable = addCable(rack, desk);
    const qint32 deleted = addCable(rack, desk);
    ASSERT_TRUE(EAL_ReBuildAdjList(&db()));
    // Marked by direct SQL, past the writer, so the rows from the rebuild are still there when the
    // ends are written.
    db().Execute("UPDATE A SET LZZDE = True WHERE G_TZZPC = " + QString::number(deleted), dao::dbFailOnError);
    // Rows out of step with the label: only a write of its ends brings them back in step.
    db().Execute("UPDATE TEAL_ SET OEPC = 99 WHERE CPC = " + QString::number(cable), dao::dbFailOnError);

    write("LZZAD = 'term'", {cable});
    // The false 99 survives a write of another field, which shows that the rows were not rebuilt.
    EXPECT_THAT(adjacency(db(), cable), ElementsAre(adjacencyRow(rack, 99), adjacencyRow(desk, 99)));
    write("LZZAPPI = ?", {cable, deleted}, {wall});
    EXPECT_THAT(adjacency(db(), cable), ElementsAre(adjacencyRow(wall, desk), adjacencyRow(desk, wall)));
    // A label marked deleted has no rows, as after a rebuild.
    EXPECT_THAT(adjacency(db(), deleted), IsEmpty());
}

TEST_F(LabelWriteAdjacencyTest, AFailedAdjacencyRowLeavesTheLabelAndItsRowsAsTheyWere)
{
    const qint32 cable = addCable(rack, desk);
    ASSERT_TRUE(EAL_ReBuildAdjList(&db()));
    const QString before = rowKeys(cable);
    // Makes every insert into TEAL_ fail on this connection, so the write breaks off while
    // replacing the rows.
    db().connection().exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TEAL_ BEGIN SELECT RAISE(ABORT, 'disk'); END");

    EXPECT_THROW(write("LZZBPPI = ?", {cable}, {wall}), std::exception);

    // The old end and an unraised version show that the label's update was undone too. Without
    // ifnull a Null version would turn the whole joined text into Null.
    EXPECT_EQ(
        scalar(db(), "SELECT LZZBPPI || ' ' || ifnull(G_TZZV, 0) FROM A WHERE G_TZZPC = " + QString::number(cable))
            .toString(),
        QString::number(desk) + " 0");
    EXPECT_EQ(rowKeys(cable), before);
    EXPECT_THAT(adjacency(db(), cable), ElementsAre(adjacencyRow(rack, desk), adjacencyRow(desk, rack)));
}

}  // namespace
