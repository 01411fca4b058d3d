/*
 * Checks the connection lists that SchemLocalCreate and SchemListEach write to the TSER table, and
 * what SchemLocalLoadObject reads back from it. Each test adds equipment and cables and calls
 * rebuild() before it lists anything. Rows are compared as joined strings, so their order counts
 * as well as their content. The pass over many equipment is held against lists made one at a time,
 * along with the placed marks that both leave on the cables.
 */
#include <algorithm>

#include "SchematicFixture.h"
#include "platform/ui/FlexGrid.h"
#include "schematic/model/M_SchemConnList.h"
#include "schematic/window/SchemDrawingQueries.h"

namespace {

class SchemConnList : public SchematicTest {
protected:
    // The TSER rows as "DR REEPC OEEPC OEENA CPC RECT OECT", in table order.
    QStringList listed()
    {
        QStringList rows;
        dao::RecordsetPtr rs = db_->OpenRecordset("SELECT * FROM TSER ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList row;
            for (const char* field : {"DR", "REEPC", "OEEPC", "OEENA", "CPC", "RECT", "OECT"})
                row << rs->Fields(field).Value().toString();
            // An empty field still adds its separator, so a missing far-end name shows as two
            // spaces in a row and a missing last termination as a trailing space.
            rows << row.join(' ');
        }
        return rows;
    }
};

TEST_F(SchemConnList, LoopsFreeEndsAndCablesBetweenListedEquipment)
{
    const qint32 p = addEquipment("P"), q = addEquipment("Q");
    const qint32 loop = addCable({.endA = p, .endB = p, .flow = kAtoB, .termA = "LA", .termB = "LB"});
    const qint32 bothLoop = addCable({.endA = p, .endB = p, .flow = kBothWays, .termA = "BA", .termB = "BB"});
    const qint32 freeIn = addCable({.endA = 0, .endB = p, .flow = kAtoB, .termA = "X", .termB = "IN"});
    const qint32 between = addCable({.endA = p, .endB = q, .flow = kAtoB, .termA = "P1", .termB = "Q1"});
    rebuild();
    // A first argument of -1 starts the list afresh; the 0 used further down appends to what the
    // table holds.
    ASSERT_TRUE(SchemLocalCreate(-1, *db_, p, "P"));
    const QString n = QString::number(p), m = QString::number(q);
    // A row starts with 1 for flow into the listed equipment, 2 for flow out of it and 0 for both
    // ways. The free-end cable comes first although it was added third. Its far end is equipment
    // 0, with no name, and its termination "X" is not listed. Each loop takes one row, with P as
    // its own far end.
    EXPECT_EQ(listed(), QStringList({"1 " + n + " 0  " + QString::number(freeIn) + " IN ",
                                     "1 " + n + " " + n + " P " + QString::number(loop) + " LA LB",
                                     "0 " + n + " " + n + " P " + QString::number(bothLoop) + " BA BB",
                                     "2 " + n + " " + m + " Q " + QString::number(between) + " P1 Q1"}));
    EXPECT_EQ(placedMark(between), 1);
    // A second equipment appended: the cable between them once from each side.
    ASSERT_TRUE(SchemLocalCreate(0, *db_, q, "Q"));
    EXPECT_EQ(listed().size(), 5);
    // Seen from Q the same cable flows in, so the leading 2 becomes 1 and the terminations change
    // places: "P1 Q1" is now "Q1 P1".
    EXPECT_EQ(listed().last(), "1 " + m + " " + n + " P " + QString::number(between) + " Q1 P1");

    // Read back by direction; with no drawing shown every grid reference is empty.
    ASSERT_TRUE(SchemLocalCreate(-1, *db_, p, "P"));
    SchemEquipConns conns;
    FlexGrid grid;
    ASSERT_TRUE(SchemLocalLoadObject(conns, *db_, SchemGridCableReference(grid)));
    EXPECT_EQ(conns.DetailsLoaded, -1);
    // The two rows starting with 1, the free end and the one-way loop, load as inputs. The
    // both-ways loop goes to BiConns and the cable to Q to OutputConns.
    ASSERT_EQ(conns.InputConns.size(), 2u);
    ASSERT_EQ(conns.BiConns.size(), 1u);
    ASSERT_EQ(conns.OutputConns.size(), 1u);
    EXPECT_EQ(conns.OutputConns[0]->FarEndEquip, "Q");
    EXPECT_EQ(conns.OutputConns[0]->FarEndEqBGColour, 0xC0FFFF);
    EXPECT_EQ(conns.OutputConns[0]->CableGridRef, "");
}

// The lists of many equipment made in one pass are those each equipment's list made alone gives,
// one after another, with the placed marks the last leaves; the adjacency condition limits the
// pass to the equipment it selects.
TEST_F(SchemConnList, ListsOfManyInOnePassAreTheListsOfEachAppended)
{
    const qint32 p = addEquipment("P"), q = addEquipment("Q"), r = addEquipment("R");
    addCable({.endA = p, .endB = p, .flow = kAtoB});
    addCable({.endA = 0, .endB = p, .flow = kBothWays});
    addCable({.endA = p, .endB = q, .flow = kAtoB, .termA = "P1", .termB = "Q1"});
    addCable({.endA = q, .endB = p, .flow = kBothWays});
    addCable({.endA = r, .endB = q, .flow = kBtoA});
    addCable({.endA = q, .endB = r, .flow = kAtoB, .excluded = 1});
    const qint32 last = addCable({.endA = r, .endB = 0, .flow = kAtoB});
    rebuild();
    const std::vector<SchemListedEquipment> all{{p, "P"}, {q, "Q"}, {r, "R"}};
    for (size_t n = 0; n < all.size(); ++n)
        ASSERT_TRUE(SchemLocalCreate(n == 0 ? -1 : 0, *db_, all[n].key, all[n].name));
    const QStringList alone = listed();
    // One string holds the marks of all cables, so a single comparison covers the whole table.
    const QString marksAlone = scalar(*db_, "SELECT GROUP_CONCAT(LZZPS) FROM A").toString();

    std::vector<size_t> steps;
    ASSERT_EQ(SchemListEach(*db_, all, QString(),
                            [&steps](size_t listed) {
                                steps.push_back(listed);
                                return true;
                            }),
              SchemListResult::Listed);
    EXPECT_EQ(listed(), alone);
    EXPECT_EQ(scalar(*db_, "SELECT GROUP_CONCAT(LZZPS) FROM A").toString(), marksAlone);
    EXPECT_EQ(placedMark(last), 1);
    ASSERT_FALSE(steps.empty());
    // The counts passed to the callback may repeat but must not go back, and the last one has to
    // reach the full number of equipment.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back(), all.size());

    const QString onlyR = "T.REPC = " + QString::number(r);
    ASSERT_TRUE(SchemLocalCreate(-1, *db_, r, "R"));
    const QStringList rAlone = listed();
    // The table already holds R's list at this point, so equal rows also show that the pass
    // replaces the contents instead of adding to them.
    ASSERT_EQ(SchemListEach(*db_, {{r, "R"}}, onlyR, [](size_t) { return true; }), SchemListResult::Listed);
    EXPECT_EQ(listed(), rAlone);

    // Stopped after the first list: the table and the marks as they were.
    const QString marks = scalar(*db_, "SELECT GROUP_CONCAT(LZZPS) FROM A").toString();
    // Returning false from the callback stops the pass. R's list from before must then still
    // stand, and no transaction may be left open.
    ASSERT_EQ(SchemListEach(*db_, all, QString(), [](size_t) { return false; }), SchemListResult::Stopped);
    EXPECT_EQ(listed(), rAlone);
    EXPECT_EQ(scalar(*db_, "SELECT GROUP_CONCAT(LZZPS) FROM A").toString(), marks);
    EXPECT_FALSE(db_->inTransaction());
}

}  // namespace
