/*
 * Checks the finders that list the cables of one equipment: inputs and outputs, free ends, and
 * loops. The finders share the placed marks through one SchemConnections object, and a cable
 * listed once is skipped by later calls, so the order of calls within a test is part of what it
 * checks. Cables are added first, then rebuild() is called, and only then are the finders run. The
 * last tests cover the check for a connection between two equipment and the two ways in which a
 * failure is reported.
 */
#include "schematic/model/M_Schematic.h"
#include "SchematicFixture.h"

// It stands outside the anonymous namespace because GoogleTest looks the printer up through the
// argument's namespace.
void PrintTo(const OtmpConnect& item, std::ostream* os)
{
    *os << "{far " << item.EquPC << ", cable " << item.CabPC << ", dir " << item.CabDir << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FinderTest : public SchematicTest {
protected:
    void SetUp() override
    {
        // The base class must set up first, since the equipment and the connections below need
        // db_.
        SchematicTest::SetUp();
        p_ = addEquipment("P");
        x_ = addEquipment("X");
        y_ = addEquipment("Y");
        connections_ = std::make_unique<SchemConnections>(*db_);
    }

    // A listing into a list that held something before, with the placed marks written after it.
    template <typename Finder>
    OtmpConnectList listed(Finder finder)
    {
        // The old entry must be gone afterwards, which shows that a finder replaces the list it is
        // given.
        OtmpConnectList list{{9, 9, 9}};
        EXPECT_TRUE(finder(list));
        // The marks are written to the table here, which is what lets placedMark() see the result
        // of the listing.
        connections_->replacePlacedMarks();
        return list;
    }
    // The default of -1 is the key of none of the test's equipment, so nothing is excluded.
    OtmpConnectList io(qint32 equipment, bool inputs, qint32 excluded = -1)
    {
        return listed(
            [&](OtmpConnectList& list) { return GetEquIO_ADJL(*connections_, equipment, inputs, list, excluded); });
    }
    OtmpConnectList unconnected(qint32 equipment, qint32 mode)
    {
        return listed(
            [&](OtmpConnectList& list) { return GetEquUnconnected_ADJL(*connections_, equipment, mode, list); });
    }
    OtmpConnectList loops(qint32 equipment)
    {
        return listed([&](OtmpConnectList& list) { return GetEquLoops_ADJL(*connections_, equipment, list); });
    }

    qint32 p_ = 0, x_ = 0, y_ = 0;
    std::unique_ptr<SchemConnections> connections_;
};

TEST_F(FinderTest, FreeEndsLoopsAndDeletedCablesAfterARebuild)
{
    const qint32 freeIn = addCable(0, x_, kAtoB);   // free end A flowing into X
    const qint32 freeOut = addCable(x_, 0, kAtoB);  // from X to a free end B
    const qint32 freeBoth = addCable(0, x_, kBothWays);
    const qint32 loopBoth = addCable(x_, x_, kBothWays);
    const qint32 loopDir = addCable(x_, x_, kBtoA);
    // This deleted cable and the excluded one after it both flow from a free end into X. If either
    // were not left out, it would turn up beside freeIn in the kFlowInto list.
    addCable(Cable{.endA = x_, .endB = 0, .flow = kBtoA, .deleted = true});
    addCable(Cable{.endA = 0, .endB = x_, .flow = kAtoB, .excluded = 1});
    rebuild();

    // Loops: directional before both-ways, each listed once although each has two rows.
    EXPECT_THAT(loops(x_), ElementsAre(OtmpConnect{0, loopDir, kBtoA}, OtmpConnect{0, loopBoth, kBothWays}));
    EXPECT_THAT(unconnected(x_, kFlowInto), ElementsAre(OtmpConnect{0, freeIn, kAtoB}));
    EXPECT_THAT(unconnected(x_, kFlowBothWays), ElementsAre(OtmpConnect{0, freeBoth, kBothWays}));
    EXPECT_THAT(unconnected(x_, kFlowOutOf), ElementsAre(OtmpConnect{0, freeOut, kAtoB}));
    // Every listed cable is marked placed and is not listed again; loops never show as inputs.
    for (const qint32 cable : {freeIn, freeOut, freeBoth, loopBoth, loopDir})
        EXPECT_EQ(placedMark(cable), 1) << cable;
    EXPECT_THAT(unconnected(x_, kFlowInto), IsEmpty());
    EXPECT_THAT(io(x_, true), IsEmpty());
    // Equipment 0 and the unknown mode 7 both give an empty list and still count as success,
    // because listed() expects true from the finder.
    EXPECT_THAT(loops(0), IsEmpty());
    EXPECT_THAT(unconnected(x_, 7), IsEmpty());
}

TEST_F(FinderTest, InputsAreGroupedByFarEquipmentInTheOrderMet)
{
    const qint32 fromX = addCable(x_, p_, kAtoB);
    const qint32 fromY = addCable(p_, y_, kBtoA);
    const qint32 bothX = addCable(p_, x_, kBothWays);
    const qint32 toY = addCable(p_, y_, kAtoB);
    rebuild();

    // The both-ways cable to X was added after Y's cable but joins X's group, which is already
    // open. Directions are given as stored: fromY stays kBtoA because P is its end A.
    EXPECT_THAT(io(p_, true), ElementsAre(OtmpConnect{x_, fromX, kAtoB}, OtmpConnect{x_, bothX, kBothWays},
                                          OtmpConnect{y_, fromY, kBtoA}));
    // The both-ways cable is missing here because the inputs have already placed it.
    EXPECT_THAT(io(p_, false), ElementsAre(OtmpConnect{y_, toY, kAtoB}));
}

TEST_F(FinderTest, BothWaysCableGoesToTheOutputsWhenADirectionalCableLeadsThere)
{
    const qint32 fromY = addCable(y_, p_, kAtoB);
    const qint32 both = addCable(x_, p_, kBothWays);
    const qint32 toX = addCable(p_, x_, kAtoB);
    const qint32 bothY = addCable(p_, y_, kBothWays);
    rebuild();

    // Y's group is the last one, but no directional cable leaves P for Y: Y's both-ways cable
    // joins it.  X has no input group and P feeds X: its both-ways cable waits for the outputs.
    EXPECT_THAT(io(p_, true), ElementsAre(OtmpConnect{y_, fromY, kAtoB}, OtmpConnect{y_, bothY, kBothWays}));
    EXPECT_EQ(placedMark(both), 0);
    // Within X's group the directional cable comes first, although the both-ways one was added
    // earlier.
    EXPECT_THAT(io(p_, false), ElementsAre(OtmpConnect{x_, toX, kAtoB}, OtmpConnect{x_, both, kBothWays}));
}

TEST_F(FinderTest, BothWaysCableWithoutDirectionalOneOpensAnInputGroup)
{
    const qint32 fromY = addCable(y_, p_, kAtoB);
    const qint32 both = addCable(x_, p_, kBothWays);
    rebuild();

    // No cable leads from P to X, so there is no output group to wait for, and X gets a group of
    // its own after Y's.
    EXPECT_THAT(io(p_, true), ElementsAre(OtmpConnect{y_, fromY, kAtoB}, OtmpConnect{x_, both, kBothWays}));
}

TEST_F(FinderTest, ExcludedEquipmentAndExcludedCablesAreLeftOut)
{
    addCable(x_, p_, kAtoB);
    addCable(Cable{.endA = y_, .endB = p_, .flow = kAtoB, .excluded = 1});
    const qint32 fromY = addCable(y_, p_, kAtoB);
    rebuild();

    // Two different rules apply: X is left out by the key passed in, and Y's first cable by its
    // own excluded flag, while Y's second cable stays.
    EXPECT_THAT(io(p_, true, x_), ElementsAre(OtmpConnect{y_, fromY, kAtoB}));
}

TEST_F(FinderTest, CheckBetweenCountsDrawnAndExcludedCables)
{
    const qint32 fromX = addCable(Cable{.endA = x_, .endB = p_, .flow = kAtoB, .excluded = 1});
    rebuild();
    // The cable is now both excluded and placed, either of which would keep it out of a listing,
    // yet the check must still count it.
    db_->Execute("UPDATE A SET LZZPS = 1 WHERE G_TZZPC = " + QString::number(fromX), dao::dbFailOnError);

    qint16 into = 0, outOf = 0;
    // The first argument picks the direction: -1 asks for flow into P, 0 for flow out of P. The
    // answer uses the same convention, with -1 for yes.
    ASSERT_TRUE(CheckEquipConnectsBetween_ADJL(-1, *connections_, p_, x_, into));
    ASSERT_TRUE(CheckEquipConnectsBetween_ADJL(0, *connections_, p_, x_, outOf));
    EXPECT_EQ(into, -1);
    EXPECT_EQ(outOf, 0);
}

TEST_F(FinderTest, FailureIsLoggedWithTheFindersName)
{
    db_->Execute("DROP TABLE TEAL_", dao::dbFailOnError);
    OtmpConnectList list;
    // GetEquIO_ADJL catches the failure, records its name and returns false. GetEquLoops_ADJL lets
    // the exception out, so its callers have to handle it.
    EXPECT_FALSE(GetEquIO_ADJL(*connections_, p_, true, list, -1));
    EXPECT_EQ(gErrRec.Source, "M_Schematic GetEquIO_ADJL");
    EXPECT_THROW(GetEquLoops_ADJL(*connections_, x_, list), std::exception);
}

}  // namespace
