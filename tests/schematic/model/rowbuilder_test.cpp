/*
 * Checks how SchemCreateDataStructX_1 lays out the drawing around one centre equipment, from the
 * cables in table A to the rows it stores in S_C_H_. A test adds equipment and cables, then
 * build() runs the builder and reads the stored rows back as SchRow values. Whole rows are
 * compared in order, so a cable in the wrong slot or on the wrong row fails the test. A slot left
 * out of an expected row means 0. The LZZPS marks on the cables are checked beside the rows, since
 * one run changes both.
 */
#include "schematic/model/M_SchemRows.h"
#include "SchematicFixture.h"

// One stored row of the drawing by its slots; the centre and the row number are checked apart.
struct SchRow {
    // Zero stands for an empty slot. The order counts twice: build() fills a row by position, and
    // the designated initialisers in the tests must follow it. The fields share one type, so a
    // swapped pair would still compile.
    qint32 e2 = 0, e2e1 = 0, e1 = 0, e1e3 = 0, e3 = 0, e1e0 = 0, e0e4 = 0, e5 = 0, e5e4 = 0, e4 = 0, e4e6 = 0, e6 = 0;
    bool operator==(const SchRow&) const = default;
};

// GoogleTest finds this overload through the namespace of SchRow, so it must stay beside the type
// and outside the unnamed namespace. A failed match then prints slot names instead of raw bytes.
void PrintTo(const SchRow& r, std::ostream* os)
{
    *os << "{E2 " << r.e2 << " E2E1 " << r.e2e1 << " E1 " << r.e1 << " E1E3 " << r.e1e3 << " E3 " << r.e3 << " E1E0 "
        << r.e1e0 << " E0E4 " << r.e0e4 << " E5 " << r.e5 << " E5E4 " << r.e5e4 << " E4 " << r.e4 << " E4E6 " << r.e4e6
        << " E6 " << r.e6 << "}";
}

namespace {

using ::testing::ElementsAreArray;

class RowBuilderTest : public SchematicTest {
protected:
    void SetUp() override
    {
        SchematicTest::SetUp();
        centre_ = addEquipment("Centre");
    }

    // Builds the drawing around the centre; every stored row must hold the centre and its number.
    std::vector<SchRow> build(bool closeUp = false, bool noBranches = false)
    {
        // Runs on each build, so a test may add cables right up to its call of build().
        rebuild();
        EXPECT_TRUE(SchemCreateDataStructX_1(closeUp ? -1 : 0, noBranches ? -1 : 0, *db_, centre_))
            << gErrRec.Description.toStdString();
        std::vector<SchRow> rows;
        // Reading in key order makes the check against `number` prove that rows are stored in
        // drawing order, numbered from 1 without gaps.
        auto rs = db_->OpenRecordset("SELECT * FROM S_C_H_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (int number = 1; !rs->EOF_(); rs->MoveNext(), ++number) {
            const auto field = [&](const char* name) { return rs->Fields(name).Value().toInt(); };
            EXPECT_EQ(field("DCI_RI_"), number);
            EXPECT_EQ(field("DCI_E0_EQU_"), centre_);
            // A Null field reads as 0 through toInt(), so these tests do not tell Null from 0.
            rows.push_back({field("DCI_E2_EQU_"), field("DCI_E2_E1_CAB_"), field("DCI_E1_EQU_"),
                            field("DCI_E1_E3_CAB_"), field("DCI_E3_EQU_"), field("DCI_E1_E0_CAB_"),
                            field("DCI_E0_E4_CAB_"), field("DCI_E5_EQU_"), field("DCI_E5_E4_CAB_"),
                            field("DCI_E4_EQU_"), field("DCI_E4_E6_CAB_"), field("DCI_E6_EQU_")});
        }
        return rows;
    }

    qint32 centre_ = 0;
};

TEST_F(RowBuilderTest, CentreZeroClearsThePlacedMarksAndKeepsTheStoredRows)
{
    // One cable for each kind of mark. Null is among them because a condition such as LZZPS <> 0
    // would pass over it in SQL, yet all five cables must end at 0.
    for (const char* mark : {"1", "2", "-1", "Null", "0"})
        db_->Execute(
            "UPDATE A SET LZZPS = " + QString(mark) + " WHERE G_TZZPC = " + QString::number(addCable(centre_, 0)),
            dao::dbFailOnError);
    db_->Execute("INSERT INTO S_C_H_ (DCI_RI_, DCI_E0_EQU_) VALUES (1, 77)", dao::dbFailOnError);

    EXPECT_TRUE(SchemCreateDataStructX_1(0, 0, *db_, 0));
    EXPECT_EQ(scalar(*db_, "SELECT count(*) FROM A WHERE LZZPS = 0").toInt(), 5);
    EXPECT_EQ(scalar(*db_, "SELECT DCI_E0_EQU_ FROM S_C_H_").toInt(), 77);
}

TEST_F(RowBuilderTest, EquipmentWithoutCablesGivesTwoRows) { EXPECT_THAT(build(), ElementsAreArray<SchRow>({{}, {}})); }

// The single cable takes row 2, with one blank row above it and two below, which makes four.
TEST_F(RowBuilderTest, OneSourceSitsOnTheSecondOfFourRows)
{
    const qint32 x = addEquipment("X");
    const qint32 cable = addCable(x, centre_);
    EXPECT_THAT(build(), ElementsAreArray<SchRow>({{}, {.e1 = x, .e1e0 = cable}, {}, {}}));
    EXPECT_EQ(placedMark(cable), 1);
}

TEST_F(RowBuilderTest, OneDestinationInCloseUpSitsOnTheFourthRowBeforeTwoBlankRows)
{
    const qint32 y = addEquipment("Y");
    const qint32 cable = addCable(centre_, y);
    EXPECT_THAT(build(true), ElementsAreArray<SchRow>({{}, {}, {}, {.e0e4 = cable, .e4 = y}, {}, {}}));
}

TEST_F(RowBuilderTest, CablesOfOneSourceAlternateWithSpacers)
{
    // The second cable is stored from the centre to X but flows from B to A, so it is a source
    // cable too. Two cables and the spacer between them fill rows 2 to 4; the spacer repeats X
    // without a cable.
    const qint32 x = addEquipment("X");
    const qint32 first = addCable(x, centre_), second = addCable(centre_, x, kBtoA);
    EXPECT_THAT(build(true),
                ElementsAreArray<SchRow>({{}, {.e1 = x, .e1e0 = first}, {.e1 = x}, {.e1 = x, .e1e0 = second}, {}, {}}));
}

TEST_F(RowBuilderTest, FreeInputsOfASourceGrowItsBlockDownward)
{
    // The third free input has its open end at B and flows B to A, so it enters X like the other
    // two. Three inputs against one cable to the centre make X three rows high, rows 2 to 4.
    const qint32 x = addEquipment("X");
    const qint32 cable = addCable(x, centre_);
    const qint32 u1 = addCable(0, x), u2 = addCable(0, x), u3 = addCable(x, 0, kBtoA);
    EXPECT_THAT(build(),
                ElementsAreArray<SchRow>(
                    {{}, {.e2e1 = u1, .e1 = x, .e1e0 = cable}, {.e2e1 = u2, .e1 = x}, {.e2e1 = u3, .e1 = x}, {}, {}}));
}

TEST_F(RowBuilderTest, BranchOfASourceOnlyInTheFullView)
{
    const qint32 x = addEquipment("X"), z = addEquipment("Z");
    const qint32 cable = addCable(x, centre_), branch = addCable(x, z);

    EXPECT_THAT(build(), ElementsAreArray<SchRow>(
                             {{}, {.e1 = x, .e1e0 = cable}, {.e1 = x}, {.e1 = x, .e1e3 = branch, .e3 = z}, {}, {}}));
    // Without the branch X needs only row 2, so the drawing shrinks from six rows to four.
    // Close-up leaves the branch out even when noBranches is off.
    const std::vector<SchRow> withoutBranch{{}, {.e1 = x, .e1e0 = cable}, {}, {}};
    EXPECT_THAT(build(false, true), ElementsAreArray(withoutBranch));
    EXPECT_THAT(build(true), ElementsAreArray(withoutBranch));
    // Reads the marks of the last build, the close-up one, where the branch was not drawn.
    EXPECT_EQ(placedMark(branch), 0);
}

TEST_F(RowBuilderTest, LeftAndRightSidesOfOneDrawing)
{
    // On the left, blocks of one row with two blank rows between them land on rows 2, 5 and 8. Y
    // is three rows high, rows 5 to 7: its cable, a spacer, then the cable from V. W appears
    // twice, as E2 of X and as E6 of Y.
    const qint32 x = addEquipment("X"), y = addEquipment("Y"), w = addEquipment("W"), v = addEquipment("V");
    const qint32 freeIn = addCable(0, centre_);
    const qint32 loop = addCable(centre_, centre_);
    const qint32 fromX = addCable(x, centre_);
    const qint32 wToX = addCable(w, x);  // E2 of X
    const qint32 toY = addCable(centre_, y);
    const qint32 vToY = addCable(v, y);  // E5 of Y
    const qint32 yToW = addCable(y, w);  // E6 of Y
    const qint32 freeOut = addCable(centre_, 0);
    addCable(Cable{.endA = centre_, .endB = y, .flow = kAtoB, .excluded = 1});  // never drawn

    // Free inputs, loops and sources lie two blank rows apart; the first destination starts on
    // the fourth row, what it feeds level with it and its other sources below its cables.
    EXPECT_THAT(build(), ElementsAreArray<SchRow>({
                             {},
                             {.e1e0 = freeIn, .e0e4 = freeOut},
                             {},
                             {},
                             {.e1 = centre_, .e1e0 = loop, .e0e4 = toY, .e4 = y, .e4e6 = yToW, .e6 = w},
                             {.e4 = y},
                             {.e5 = v, .e5e4 = vToY, .e4 = y},
                             {.e2 = w, .e2e1 = wToX, .e1 = x, .e1e0 = fromX},
                             {},
                             {},
                         }));
}

// The marks of a former drawing do not hide its cables from the next one, and a drawing made
// again leaves the marks and the stored rows as they are.  The first drawing clears the marks
// before it indexes them; the next finds them through that index.
TEST_F(RowBuilderTest, DrawingAgainMarksExactlyTheDrawnCables)
{
    // In close-up the cable from X to Other is not drawn, so its old mark must go back to 0, while
    // the two cables at the centre end at 1 whatever they held before.
    const qint32 x = addEquipment("X"), y = addEquipment("Y"), other = addEquipment("Other");
    const qint32 fromX = addCable(x, centre_), toY = addCable(centre_, y), elsewhere = addCable(x, other);
    db_->Execute("UPDATE A SET LZZPS = 1 WHERE G_TZZPC = " + QString::number(fromX), dao::dbFailOnError);
    db_->Execute("UPDATE A SET LZZPS = 2 WHERE G_TZZPC = " + QString::number(toY), dao::dbFailOnError);
    db_->Execute("UPDATE A SET LZZPS = 1 WHERE G_TZZPC = " + QString::number(elsewhere), dao::dbFailOnError);

    const std::vector<SchRow> first = build(true);
    EXPECT_THAT(first, ::testing::Contains(::testing::Field(&SchRow::e1e0, fromX)));
    EXPECT_THAT(first, ::testing::Contains(::testing::Field(&SchRow::e0e4, toY)));
    EXPECT_EQ(placedMark(fromX), 1);
    EXPECT_EQ(placedMark(toY), 1);
    EXPECT_EQ(placedMark(elsewhere), 0);
    EXPECT_NE(db_->TableDefs("A")->Indexes().find("LIZZPSI"), nullptr);

    // An unchanged lowest key shows that the second build kept the stored rows instead of writing
    // them again under new keys.
    const QVariant firstKey = scalar(*db_, "SELECT min(G_TZZPC) FROM S_C_H_");
    EXPECT_EQ(build(true), first);
    EXPECT_EQ(scalar(*db_, "SELECT min(G_TZZPC) FROM S_C_H_"), firstKey);
    EXPECT_EQ(scalar(*db_, "SELECT count(*) FROM A WHERE LZZPS = 1").toInt(), 2);
}

TEST_F(RowBuilderTest, FailedBuildLeavesTheDatabaseAsItWas)
{
    // The mark and the stored row are set beforehand so that a partial change would show. Dropping
    // TEAL_ after rebuild() makes the builder fail, which it reports by returning false and
    // filling gErrRec.
    const qint32 x = addEquipment("X");
    const qint32 cable = addCable(x, centre_);
    rebuild();
    db_->Execute("INSERT INTO S_C_H_ (DCI_RI_, DCI_E0_EQU_) VALUES (1, 77)", dao::dbFailOnError);
    db_->Execute("UPDATE A SET LZZPS = 1", dao::dbFailOnError);
    db_->Execute("DROP TABLE TEAL_", dao::dbFailOnError);

    EXPECT_FALSE(SchemCreateDataStructX_1(0, 0, *db_, centre_));
    EXPECT_EQ(gErrRec.Source, " M_Schematic - SchemCreateDataStructX_1");
    EXPECT_EQ(placedMark(cable), 1);
    EXPECT_EQ(scalar(*db_, "SELECT count(*) FROM S_C_H_").toInt(), 1);
}

}  // namespace
