/*
 * Checks the finder's item list, the reading of a grid place out of an item's text, and the text
 * search over the items. The list tests write drawing rows straight into S_C_H_, so each box or
 * cable sits in a known slot and row, and then compare item texts, keys and the marks left in the
 * equipment and cable tables. Item texts have a fixed layout: a name padded to 30 characters, a
 * suffix, and a grid place if the item is drawn. SchemFinderItemPlace depends on that layout, so a
 * change to the texts has to be matched there.
 */
#include "schematic/model/M_SchemFinder.h"
#include "SchematicFixture.h"

// GoogleTest finds this printer through the argument's namespace, so it has to stand outside the
// anonymous namespace below. It makes a failed ElementsAre show text and key.
void PrintTo(const SchemFinderItem& item, std::ostream* os)
{
    *os << "{\"" << item.text.toStdString() << "\", " << item.key << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// leftJustified pads but does not cut, so a name longer than 30 characters would push the suffix
// to the right.
QString Padded(const QString& name) { return name.leftJustified(30, QLatin1Char(' ')); }

class FinderListTest : public SchematicTest {
protected:
    // One stored drawing row: its number and the values of the named columns (others 0).
    void addRow(qint32 rowNumber, const std::map<QString, qint32>& values)
    {
        // Columns and bound values are filled in step, starting with the row number, so that each
        // placeholder meets its own column. Two columns give "?,?,", and chopping one character
        // leaves "?,?".
        QStringList columns{"DCI_RI_"};
        QVariantList bound{rowNumber};
        for (const auto& [column, value] : values) {
            columns << column;
            bound << value;
        }
        db_->Execute("INSERT INTO S_C_H_ (" + columns.join(",") + ") VALUES ("
                         + QString("?,").repeated(columns.size()).chopped(1) + ")",
                     bound, dao::dbFailOnError);
    }

    SchemFinderItems list(qint32 mode, qint32 viewType = 1)
    {
        const dao::RecordsetPtr drawing =
            db_->OpenRecordset("SELECT * FROM S_C_H_ ORDER BY G_TZZPC", dao::dbOpenDynaset);
        const dao::RecordsetPtr equipment = db_->OpenRecordset("TEQ", dao::dbOpenDynaset);
        const dao::RecordsetPtr cables = db_->OpenRecordset("SELECT * FROM A", dao::dbOpenDynaset);
        // The list starts with a foreign item, so a call that appended instead of replacing would
        // fail every comparison.
        SchemFinderItems items{{"old", 9}};
        EXPECT_TRUE(SchemGetEqCabList(*db_, mode, *drawing, *equipment, *cables, items, viewType));
        return items;
    }
    qint32 equipMark(qint32 equipment)
    {
        return scalar(*db_, "SELECT TEQGPL FROM TEQ WHERE G_TZZPC = " + QString::number(equipment)).toInt();
    }
};

TEST_F(FinderListTest, EmptyDrawingListsNothingAndLeavesTheMarks)
{
    const qint32 x = addEquipment("X");
    const qint32 cable = addCable(x, 0);
    // 7 is neither of the values a listing writes (0 or 1), so any touch of the marks would show.
    db_->Execute("UPDATE TEQ SET TEQGPL = 7", dao::dbFailOnError);
    db_->Execute("UPDATE A SET LZZPS = 7", dao::dbFailOnError);
    EXPECT_THAT(list(kFinderEquipment), IsEmpty());
    EXPECT_THAT(list(0), IsEmpty());
    EXPECT_EQ(equipMark(x), 7);
    EXPECT_EQ(placedMark(cable), 7);
}

TEST_F(FinderListTest, EquipmentGetsAnItemPerBoxThenTheUndrawnUnlessHidden)
{
    const qint32 hidden = addEquipment("Hidden", 0, 0, true);
    const qint32 x = addEquipment("X");
    const qint32 free = addEquipment("Free");
    // Free starts out marked as drawn. It can only appear among the undrawn items, with mark 0, if
    // the listing clears old marks first.
    db_->Execute("UPDATE TEQ SET TEQGPL = 1 WHERE G_TZZPC = " + QString::number(free), dao::dbFailOnError);
    // Row 1 has no equipment in this slot, so X's box begins on row 2 and its item must say G:2,
    // not G:1.
    for (const qint32 row : {1, 2, 3, 4})
        addRow(row, {{"DCI_E1_EQU_", row == 1 ? 0 : x}});
    addRow(9, {{"DCI_E2_EQU_", x}});

    // The E2 slot is listed before the E1 slot; the box on rows 2 to 4 gives one item.
    EXPECT_THAT(list(kFinderEquipment),
                ElementsAre(SchemFinderItem{Padded("X") + "  (Grid: A:9)", x},
                            SchemFinderItem{Padded("X") + "  (Grid: G:2)", x}, SchemFinderItem{Padded("Free"), free}));
    EXPECT_EQ(equipMark(x), 1);
    EXPECT_EQ(equipMark(free), 0);
    EXPECT_EQ(equipMark(hidden), 0);
}

TEST_F(FinderListTest, CableItemsNameTheirColumnsByViewAndOrientation)
{
    const qint32 centre = addEquipment("Centre");
    const qint32 other = addEquipment("Other");
    const qint32 outA = addCable(Cable{.endA = centre, .endB = other, .id = "OUT", .termA = "TA1", .termB = "TB1"});
    const qint32 outB = addCable(Cable{.endA = other, .endB = centre, .id = "IN", .termA = "TA2", .termB = "TB2"});
    const qint32 branch = addCable(Cable{.endA = other, .endB = 0, .id = "BR"});
    // A Null termination counts as an empty one.
    db_->Execute("UPDATE A SET LZZBD = Null WHERE G_TZZPC = " + QString::number(branch), dao::dbFailOnError);
    const qint32 excluded = addCable(Cable{.endA = 0, .endB = 0, .excluded = 1, .id = "EX"});
    // Both cables lie in the same slot between Centre and Other, but OUT has its end A at Centre
    // and IN has it at Other. The third cable leads on from Other in the next slot.
    addRow(1, {{"DCI_E0_EQU_", centre}, {"DCI_E0_E4_CAB_", outA}, {"DCI_E4_EQU_", other}});
    addRow(2, {{"DCI_E0_EQU_", centre}, {"DCI_E0_E4_CAB_", outB}, {"DCI_E4_EQU_", other}});
    addRow(3, {{"DCI_E4_EQU_", other}, {"DCI_E4_E6_CAB_", branch}});

    // The letters follow the cable's own ends: OUT has A under S and B under U, while IN, drawn
    // the other way round, has A under U and B under S. The cable ID is under T for both.
    EXPECT_THAT(list(0, 3), ElementsAre(SchemFinderItem{Padded("TA1") + "  A   (Grid: S:1)", outA},
                                        SchemFinderItem{Padded("OUT") + "  CID (Grid: T:1)", outA},
                                        SchemFinderItem{Padded("TB1") + "  B   (Grid: U:1)", outA},
                                        SchemFinderItem{Padded("TA2") + "  A   (Grid: U:2)", outB},
                                        SchemFinderItem{Padded("IN") + "  CID (Grid: T:2)", outB},
                                        SchemFinderItem{Padded("TB2") + "  B   (Grid: S:2)", outB},
                                        SchemFinderItem{Padded("TA") + "  A   (Grid: Y:3)", branch},
                                        SchemFinderItem{Padded("BR") + "  CID (Grid: Z:3)", branch},
                                        SchemFinderItem{Padded("") + "  B   (Grid: a:3)", branch}));
    // The branch cable has a place in view 3 and gets mark 1. The excluded cable gets neither an
    // item nor a mark.
    EXPECT_EQ(placedMark(branch), 1);
    EXPECT_EQ(placedMark(excluded), 0);

    // View 0 shows only the cables next to the centre, each under one letter; the branch cable is
    // listed without a place.
    const SchemFinderItems closeUp = list(0, 0);
    ASSERT_EQ(closeUp.size(), 9u);
    EXPECT_EQ(closeUp[3].text, Padded("TA2") + "  A   (Grid: P:2)");
    EXPECT_EQ(closeUp[6], (SchemFinderItem{Padded("TA") + "  A", branch}));
    EXPECT_EQ(closeUp[7], (SchemFinderItem{Padded("BR") + "  CID", branch}));
    // The mark follows the view last listed: the branch cable had 1 after view 3 and is back to 0
    // here, because view 0 gives it no place.
    EXPECT_EQ(placedMark(branch), 0);

    // The length rule the finder reads places by: placed items are longer than 35 characters
    // (also for an empty name), the others at most 35.
    for (const SchemFinderItem& item : list(0, 3)) {
        QChar letter;
        qint32 row = 0;
        EXPECT_TRUE(SchemFinderItemPlace(item.text, letter, row)) << item.text.toStdString();
    }
    for (const SchemFinderItem& item : closeUp) {
        QChar letter;
        qint32 row = 0;
        EXPECT_EQ(SchemFinderItemPlace(item.text, letter, row), item.key != branch) << item.text.toStdString();
        // With the name padded to 30, "  CID" makes 35 characters, the longest text without a
        // place. "  CID (Grid: T:1)" makes 47.
        EXPECT_EQ(item.text.trimmed().size() <= 35, item.key == branch);
    }
}

TEST(FinderItemPlace, ReadsLetterAndRowFromTheEnd)
{
    QChar letter;
    qint32 row = 0;
    // The colon inside the name must not be taken for the one between letter and row, and the
    // blanks after the bracket are ignored. The letter keeps its case, since c and C are different
    // columns.
    EXPECT_TRUE(SchemFinderItemPlace(Padded("X:Y") + "  (Grid: c:12)  ", letter, row));
    EXPECT_EQ(letter, QChar('c'));
    EXPECT_EQ(row, 12);
    EXPECT_FALSE(SchemFinderItemPlace(Padded("name") + "  CID", letter, row));
    // This text and the next are 43 characters long, well over the limit of 35, so it is the
    // missing letter and the row that is no number that turn them down.
    EXPECT_FALSE(SchemFinderItemPlace(Padded("name") + "  (Grid: :12)", letter, row));
    EXPECT_FALSE(SchemFinderItemPlace(Padded("name") + "  (Grid: A:x)", letter, row));
}

TEST(FinderSearch, WrapsBothWaysAndReportsAMiss)
{
    const QStringList items{"xab", "none", "AB", "zz"};
    qint32 position = -1;
    // The search text is trimmed and compared without regard to case, and it may match inside an
    // item: " ab " finds "xab", and the next search finds "AB".
    EXPECT_EQ(SchemFinderSearch(items, " ab ", true, position).found, 0);
    EXPECT_EQ(SchemFinderSearch(items, "ab", true, position).found, 2);
    EXPECT_EQ(SchemFinderSearch(items, "ab", true, position).found, 0);   // wraps to the top
    EXPECT_EQ(SchemFinderSearch(items, "ab", false, position).found, 2);  // wraps to the bottom
    EXPECT_EQ(position, 2);
    // Starting from 2, the search looks at 3, 0, 1 and 2 and ends on 3.
    EXPECT_EQ(SchemFinderSearch(items, "q", true, position).found, -1);
    EXPECT_EQ(position, 3);  // a full round and the first step: one past where it began

    // An empty text selects item 0 first, then is found in the next item; backwards it ends on the last.
    const FinderStep empty = SchemFinderSearch(items, "", true, position);
    EXPECT_EQ(empty.emptySelect, 0);
    EXPECT_EQ(empty.found, 1);
    EXPECT_EQ(SchemFinderSearch(items, "", false, position).found, 3);

    position = -1;
    EXPECT_EQ(SchemFinderSearch({}, "ab", true, position).found, -1);
    // One match is found from either direction.
    position = 7;
    EXPECT_EQ(SchemFinderSearch({"a", "b"}, "b", false, position).found, 1);
    EXPECT_EQ(SchemFinderSearch({"a", "b"}, "b", true, position).found, 1);
}

}  // namespace
