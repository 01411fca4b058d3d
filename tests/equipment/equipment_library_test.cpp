/*
 * Tests finding, adding and copying equipment, the column layout letters, connection counts, port
 * states and colours, and the text written for a cable end. Most tests add rows through the
 * database fixture, call one function and check both its output parameters and the table. Several
 * outputs start at values such as -1 or "x", so that a call which leaves one untouched can be told
 * from one that sets it. The layout and state functions need no database.
 */
#include <gmock/gmock.h>

#include "core/data/M_ErrorLog.h"
#include "equipment/EquipmentDatabase.h"
#include "equipment/m_equipment.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"

namespace {

struct IOStateCase {
    qint32 defined, used, state, colour;
};

// One call of EQ_GetTermAutoDataDB with its expected text and direction: 1 is A to B, 2 is B to A,
// and 0 is neither way alone.
struct TerminationTextCase {
    bool endA;
    qint32 endCode, mode;
    QString text;
    qint32 direction;
};

using EquipmentLibraryTest = EquipmentDatabaseTest;

TEST_F(EquipmentLibraryTest, FindOrAddFindsANameInAnyCaseAndAddsATrimmedOneWithDefaults)
{
    const qint32 rack = addEquipment("Rack 1");
    qint32 pc = 0;
    // Blanks around the name and a different case must still lead to the existing row, or imports
    // would pile up duplicates.
    ASSERT_TRUE(TEQ_IMP_FindAddEquipment(db(), " rack 1 ", "", 0xC0FFFF, 0, pc));
    EXPECT_EQ(pc, rack);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 1);

    ASSERT_TRUE(TEQ_IMP_FindAddEquipment(db(), "  Patch 9 ", "", 0xC0FFFF, 7, pc));
    EXPECT_GT(pc, rack);
    auto row = db().OpenRecordset("SELECT * FROM TEQ WHERE G_TZZPC = " + QString::number(pc), dao::dbOpenSnapshot);
    EXPECT_EQ(row->Fields("TEQNA").Value().toString(), "Patch 9");
    EXPECT_EQ(row->Fields("TEQEQBC").Value().toInt(), 0xC0FFFF);
    EXPECT_EQ(row->Fields("TEQEQFC").Value().toInt(), 7);
    EXPECT_EQ(row->Fields("TEQAIN").Value().toString(), "IN");
    EXPECT_EQ(row->Fields("TEQAOUT").Value().toString(), "OUT");
    EXPECT_EQ(row->Fields("TEQABI").Value().toString(), "IO");
    // Compared as a QVariant because toInt would let a Null pass as 0.
    for (const char* zero : {"TEQIN", "TEQOUT", "TEQBI", "TEQGPL2", "TEQIOMOD"})
        EXPECT_EQ(row->Fields(zero).Value(), QVariant(0)) << zero;
    EXPECT_TRUE(row->Fields("TEQDOC").Value().isNull());
}

TEST_F(EquipmentLibraryTest, FindOrAddOfAnEmptyNameAddsNothing)
{
    // An empty name is no failure: the call returns true, so a caller has to look for the key -1.
    for (const QString& name : {QString(), QString("   ")}) {
        qint32 pc = 0;
        EXPECT_TRUE(TEQ_IMP_FindAddEquipment(db(), name, "", 0, 0, pc));
        EXPECT_EQ(pc, -1);
    }
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 0);
}

TEST_F(EquipmentLibraryTest, NamesWithQuotesBracketsAndWildcardsAreMatchedLiterally)
{
    // Bait for pattern matching: if the question mark in "Rack?" were a wildcard, it would find
    // this row.
    const qint32 racks = addEquipment("Racks");
    for (const QString& name : {QString("O'Neil [A]*"), QString("Rack?"), QString("R#1 \"x\""), QString("[Rack]")}) {
        qint32 added = 0;
        ASSERT_TRUE(TEQ_IMP_FindAddEquipment(db(), name, "", 0, 0, added)) << name.toStdString();
        EXPECT_NE(added, racks) << name.toStdString();
        qint32 found = 0;
        // The second search, in lower case, must find the row just added and not add another.
        ASSERT_TRUE(TEQ_IMP_FindAddEquipment(db(), name.toLower(), "", 0, 0, found));
        EXPECT_EQ(found, added) << name.toStdString();
    }
    // Racks and the four names, each added once.
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 5);
}

TEST_F(EquipmentLibraryTest, CopyTakesEverythingButDocumentsAndTheSchematicExclusion)
{
    const qint32 source = addEquipment("Rack", 4, 2, 1);
    // The documents and the exclusion must not be copied, while the location must; all three are
    // filled so that either mistake shows.
    db().Execute("UPDATE TEQ SET TEQDOC = 'a.pdf', TEQGPL2 = 1, TEQLOC = 'Room 2' WHERE G_TZZPC = ?", {source},
                 dao::dbFailOnError);
    qint32 copy = 0;
    ASSERT_TRUE(TEQ_AddEquipment_Copy(db(), "Rack 'copy'", source, copy));
    auto row = db().OpenRecordset("SELECT * FROM TEQ WHERE G_TZZPC = " + QString::number(copy), dao::dbOpenSnapshot);
    EXPECT_EQ(row->Fields("TEQNA").Value().toString(), "Rack 'copy'");
    EXPECT_EQ(row->Fields("TEQLOC").Value().toString(), "Room 2");
    EXPECT_EQ(row->Fields("TEQIN").Value().toInt(), 4);
    EXPECT_EQ(row->Fields("TEQGPL2").Value().toInt(), 0);
    EXPECT_TRUE(row->Fields("TEQDOC").Value().isNull());

    qint32 none = 0;
    // No row has this key, so the copy fails, hands back -1 and adds nothing.
    EXPECT_FALSE(TEQ_AddEquipment_Copy(db(), "X", copy + 50, none));
    EXPECT_EQ(none, -1);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 2);
}

TEST(EquipmentColumnLayout, HidingAndMovingKeepEachLetterOnceAndItsCase)
{
    QString layout = kEQDefaultColumnLayout;
    EQ_ColLetterSetShow(false, layout, nullptr, 3);
    EXPECT_EQ(layout, "ABCdEFGHIJKLMNOPQRSTUVWXY");
    // The two letters change places, but the case stays where it is: column 3 remains hidden and
    // only its order becomes 4.
    EQ_ColLetterSwapAt(true, layout, 4);
    EXPECT_EQ(layout, "ABCeDFGHIJKLMNOPQRSTUVWXY");
    // The opposite move from the neighbouring place restores the text.
    EQ_ColLetterSwapAt(false, layout, 3);
    EXPECT_EQ(layout, "ABCdEFGHIJKLMNOPQRSTUVWXY");

    const QString before = layout;
    // The first place cannot move down, the last cannot move up, and 25 is past the end; each call
    // must leave the text alone.
    EQ_ColLetterSwapAt(true, layout, 0);
    EQ_ColLetterSwapAt(false, layout, 24);
    EQ_ColLetterSetShow(true, layout, nullptr, 25);
    EXPECT_EQ(layout, before);

    bool shown = true;
    qint16 order = 0;
    // E is the fifth letter and orders count from 0, so the order is 4; the lower case means
    // hidden.
    EQ_ColLetterDecode("e", shown, order);
    EXPECT_FALSE(shown);
    EXPECT_EQ(order, 4);
}

TEST(EquipmentColumnLayout, OnlyOneToTwentyFourAreSortColumns)
{
    // 0 is the answer for a column that cannot be sorted, which includes column 0 itself.
    for (auto [col, valid] : {std::pair{0, 0}, {25, 0}, {-1, 0}, {24, 24}, {1, 1}})
        EXPECT_EQ(EQ_ValidSortCol(col), valid) << col;
}

TEST_F(EquipmentLibraryTest, ConnectionsCountByFlowAndBothEndsOnOneEquipment)
{
    const qint32 rack = addEquipment("Rack"), other = addEquipment("Other");
    addCable(rack, other, 1);           // A to B, rack at A: an output
    addCable(other, rack, 1);           // rack at B: an input
    addCable(rack, other, 2);           // B to A, rack at A: an input
    addCable(rack, rack, 1);            // both ends: an input and an output
    // Each end counts for itself, so this single cable adds two.
    addCable(rack, rack, 0);            // both ways on both ends: two bidirectional
    addCable(other, rack, 0);           // one bidirectional
    addCable(rack, other, QVariant());  // no flow: not counted
    addCable(other, other, 1);          // another equipment's cable
    qint32 in = -1, out = -1, bi = -1;
    ASSERT_TRUE(EQ_CountEquipConnects(db(), rack, in, out, bi));
    // Inputs come from the second, third and fourth cables, outputs from the first and fourth, and
    // the bidirectional count is two from the fifth plus one from the sixth.
    EXPECT_EQ(in, 3);
    EXPECT_EQ(out, 2);
    EXPECT_EQ(bi, 3);
}

TEST(EquipmentIOState, StatesAndColours)
{
    // Used below defined is spare, equal is full and above is over. Nothing defined and nothing
    // used is equal, so it counts as full.
    for (const IOStateCase& c : {IOStateCase{0, 0, kEQIOFull, 0x5BCDFF}, IOStateCase{4, 3, kEQIOSpare, 0x00CE00},
                                 IOStateCase{4, 4, kEQIOFull, 0x5BCDFF}, IOStateCase{4, 5, kEQIOOver, 0x0000E8}}) {
        EXPECT_EQ(EQ_IOState(c.defined, c.used), c.state) << c.defined << "/" << c.used;
        EXPECT_EQ(EQ_IOStateColour(c.state), c.colour);
    }
    // A state outside the known ones gets the same colour as over.
    EXPECT_EQ(EQ_IOStateColour(7), 0x0000E8);
}

TEST_F(EquipmentLibraryTest, PortUsageGridShowsUsedAndDefinedInStateColoursOrEmptyCells)
{
    const qint32 rack = addEquipment("Rack", 4, 1, 0), src = addEquipment("Src");
    // With flow 1 and the rack at the B end, each cable is an input: five against the four
    // defined.
    for (int i = 0; i < 5; ++i)
        addCable(src, rack, 1);
    FlexGrid grid;
    grid.setRows(2);
    grid.setCols(3);
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    auto rsTEQ = db().OpenRecordset("TEQ", dao::dbOpenDynaset);
    EQ_GetEqIOCount(db(), rsTEQ.get(), grid, rack, kEQNoEquipColour);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Inputs");
    EXPECT_EQ(grid.TextMatrix(0, 2), "Bi-Dir");
    EXPECT_EQ(grid.TextMatrix(1, 0), "5 [4]");
    EXPECT_EQ(grid.TextMatrix(1, 1), "0 [1]");
    EXPECT_EQ(grid.TextMatrix(1, 2), "0 [0]");
    // The heading takes the state colour of its column too, not just the count below it.
    EXPECT_EQ(grid.Cell(FlexCellSetting::BackColor, 0, 0).value<QColor>(), VbColorToQColor(0x0000E8));
    EXPECT_EQ(grid.Cell(FlexCellSetting::BackColor, 1, 1).value<QColor>(), VbColorToQColor(0x00CE00));
    EXPECT_EQ(grid.Cell(FlexCellSetting::BackColor, 1, 2).value<QColor>(), VbColorToQColor(0x5BCDFF));

    // The grid still holds the rack's texts and colours, so an absent item must clear them or they
    // would be read as its own.
    for (qint32 missing : {0, rack + 100}) {
        EQ_GetEqIOCount(db(), rsTEQ.get(), grid, missing, kEQNoEquipColour);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) {
                EXPECT_EQ(grid.TextMatrix(row, col), "");
                EXPECT_EQ(grid.Cell(FlexCellSetting::BackColor, row, col).value<QColor>(),
                          VbColorToQColor(kEQNoEquipColour));
            }
    }
}

TEST_F(EquipmentLibraryTest, EquipmentColoursAreGreyedOnlyInTheGreyDisplayMode)
{
    const qint32 rack = addEquipment("Rack");
    // Marks the rack for greying, which takes effect in mode 0 and is ignored in mode 1.
    db().Execute("UPDATE TEQ SET TEQGPL2_T = 1", dao::dbFailOnError);
    auto rsTEQ = db().OpenRecordset("TEQ", dao::dbOpenDynaset);
    QString name;
    qint32 fore = -1, back = -1;
    ASSERT_TRUE(EQ_BasicEquInfo(rack, rsTEQ.get(), name, fore, back, 0));
    EXPECT_EQ(name, "Rack");
    EXPECT_EQ(fore, 0);
    EXPECT_EQ(back, 0xD0D0D0);
    // Mode 1 gives the item's own colours, as addEquipment stored them.
    ASSERT_TRUE(EQ_BasicEquInfo(rack, rsTEQ.get(), name, fore, back, 1));
    EXPECT_EQ(fore, 65280);
    EXPECT_EQ(back, 255);
    // For a key that is not found the call still returns true and empties the name, but the text
    // colour keeps the caller's value.
    fore = back = 9;
    ASSERT_TRUE(EQ_BasicEquInfo(rack + 1, rsTEQ.get(), name, fore, back, 1));
    EXPECT_EQ(name, "");
    EXPECT_EQ(fore, 9);
}

class TerminationTextTest : public EquipmentDatabaseTest {
protected:
    void SetUp() override
    {
        EquipmentDatabaseTest::SetUp();
        pc_ = addEquipment("Rack");
        // Each part gets its own word, so the result shows which parts were used and in what
        // order.
        db().Execute("UPDATE TEQ SET TEQANA = 'NAME', TEQALOC = 'LOC', TEQAIN = 'IN', TEQAOUT = 'OUT', TEQABI = 'IO'",
                     dao::dbFailOnError);
    }
    qint32 pc_ = 0;
};

TEST_F(TerminationTextTest, TextAndDirectionByEndCodeAndInsertMode)
{
    // An input at end A means the signal runs towards A, so the direction is 2; the same input at
    // end B gives 1. End code 5 has no port text and leaves "LOC - " with its separator. Mode 16
    // writes no text but still sets the direction.
    const TerminationTextCase cases[] = {
        {true, kEQEndInput, 4, "LOC - NAME - IN", 2},
        {false, kEQEndInput, 4, "LOC - NAME - IN", 1},
        {true, kEQEndOutput, 4, "LOC - NAME - OUT", 1},
        {false, kEQEndOutput, 13, "OUT - NAME", 2},
        {false, kEQEndBiDir, 11, "IO", 0},
        {true, 5, 3, "LOC - ", 0},
        {true, kEQEndInput, 16, "", 2},
        {true, kEQEndInput, 15, "IN - NAME - LOC", 2},
    };
    for (const TerminationTextCase& c : cases) {
        QString text = "x";
        qint32 direction = -1;
        ASSERT_TRUE(EQ_GetTermAutoDataDB(db(), pc_, c.endA, c.endCode, c.mode, " - ", text, direction)) << c.mode;
        EXPECT_EQ(text, c.text) << c.mode;
        EXPECT_EQ(direction, c.direction) << c.mode;
    }
}

TEST_F(TerminationTextTest, NothingToWriteForModeZeroNoEquipmentOrNoPortKind)
{
    // One reason in each row: mode 0, key 0, a key with no row, and an end code of 0.
    for (auto [pc, endCode, mode] :
         {std::tuple{pc_, kEQEndInput, 0}, {0, kEQEndInput, 4}, {pc_ + 9, kEQEndInput, 4}, {pc_, 0, 4}}) {
        QString text = "x";
        qint32 direction = -1;
        EXPECT_FALSE(EQ_GetTermAutoDataDB(db(), pc, true, endCode, mode, " - ", text, direction));
        EXPECT_EQ(text, "");
        // The text is emptied but the direction is left as it was, so a caller may use the
        // direction only after true.
        EXPECT_EQ(direction, -1);
    }
}

TEST_F(TerminationTextTest, TextIsCutToThirtyCharacters)
{
    // The location has 23 characters, the separator 3 and NAME 4, so the cut at 30 falls right
    // after NAME and the port part is lost.
    db().Execute("UPDATE TEQ SET TEQALOC = 'Building 7 second floor'", dao::dbFailOnError);
    QString text;
    qint32 direction = 0;
    ASSERT_TRUE(EQ_GetTermAutoDataDB(db(), pc_, true, kEQEndInput, 4, " - ", text, direction));
    EXPECT_EQ(text, QString("Building 7 second floor - NAME - IN").left(30));
}

}  // namespace
