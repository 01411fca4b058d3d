/*
 * Drives the path search over small hand-built graphs and 200 random ones, and checks which
 * equipment and cables it drops, which paths it returns and when it refuses. The tests add
 * equipment and cables first, then call rebuild() and run the search, and afterwards read the
 * marks in the database, the summary in gDBSlots[0] and the records in paths_. Passes are counted
 * from 0 and give one path each, or the index -1 when no path is left. The random test takes its
 * expected shortest length from Adjacency, a separate breadth-first search that shares no code
 * with the search under test.
 */
#include <QRandomGenerator>
#include <deque>
#include <map>
#include <set>

#include "FaultFindFixture.h"
#include "core/data/M_ErrorLog.h"
#include "faultfind/M_QzfPathSearch.h"
#include "platform/dao/Connection.h"

using ::testing::ElementsAre;

namespace {

// A start of -1 or an end of -1 stands for equipment not supplied. Some cases give only the tail
// of the sentence in message.
struct RefusalCase {
    qint32 start;
    qint32 end;
    QString message;
};

class PathSearchTest : public FaultFindTest {
protected:
    // Put all equipment and cables in place before the call, as rebuild() comes first and the run
    // follows at once.
    QzfStepResult runPaths(qint32 start, qint32 end, qint32 paths)
    {
        rebuild();
        QzfRun run = makeRun(pathChoice(start, end, paths));
        return QzfRunAll(run);
    }
    // IBFS_Curr_BFSDepth is the index of the last pass and not the number of passes, hence the <=.
    // A run of three passes leaves 2 there and gives three entries, with -1 for a pass that found
    // nothing.
    std::vector<qint32> pathIndexes() const
    {
        std::vector<qint32> indexes;
        for (qint32 pass = 0; pass <= paths_.IBFS_Curr_BFSDepth; ++pass)
            indexes.push_back(paths_.I_GetBFS_Index(pass));
        return indexes;
    }
};

// A chain of dead ends behind Alpha (Alpha feeds Bravo, Bravo feeds Charlie, Charlie leads
// nowhere) goes over two passes; Delta with two inputs and no output goes at once; Echo with only
// a both-ways cable stays.
TEST_F(PathSearchTest, DeadEndsGoOverSuccessivePasses)
{
    const qint32 start = addEquipment("Start");
    const qint32 end = addEquipment("Zend");
    const qint32 alpha = addEquipment("Alpha");
    const qint32 bravo = addEquipment("Bravo");
    const qint32 charlie = addEquipment("Charlie");
    const qint32 delta = addEquipment("Delta");
    const qint32 echo = addEquipment("Echo");
    const qint32 sa = addCable(start, alpha);
    const qint32 ae = addCable(alpha, end);
    const qint32 ab = addCable(alpha, bravo);
    const qint32 bc = addCable(bravo, charlie);
    const qint32 ad = addCable(alpha, delta);
    const qint32 sd = addCable(start, delta);
    const qint32 ee = addCable(echo, alpha, kBothWays);
    // No path can use a cable that leads back into its start, so this one is expected among the
    // rejected cables although the equipment at both its ends stays.
    const qint32 intoStart = addCable(alpha, start);

    ASSERT_EQ(runPaths(start, end, 1), kQzfGoOn);
    EXPECT_EQ(keysMarked("TEQ", "TEQGPL2_T"), std::vector<qint32>({bravo, charlie, delta}));
    EXPECT_EQ(keysMarked("A", "LZZEXCL_T"), std::vector<qint32>({ab, bc, ad, sd, intoStart}));
    EXPECT_THAT(keysMarked("A", "LZZEXCL_T"), ::testing::Not(::testing::Contains(ee)));
    // The counts must agree with the marks above: ab, bc, ad, sd and intoStart make five cables,
    // and Bravo, Charlie and Delta three items.
    EXPECT_TRUE(gDBSlots[0].FFFINF.contains("   * 5 Cables REJECTED.\r\n   * 3 items of Equipment REJECTED.\r\n"));
    EXPECT_THAT(pathEquipment(0), ElementsAre(start, alpha, end));
    (void)sa;
    (void)ae;
}

// Three ways from the start to the end: over A, over B and over C then D.
class DiamondTest : public PathSearchTest {
protected:
    // The ways over A and over B tie at two hops, and the tests expect A first. Keep the order of
    // these calls, since A and its cables are added before B and the tie may depend on it.
    void SetUp() override
    {
        PathSearchTest::SetUp();
        s_ = addEquipment("S");
        a_ = addEquipment("A");
        b_ = addEquipment("B");
        c_ = addEquipment("C");
        d_ = addEquipment("D");
        e_ = addEquipment("E");
        sa_ = addCable(s_, a_);
        sb_ = addCable(s_, b_);
        sc_ = addCable(s_, c_);
        ae_ = addCable(a_, e_);
        be_ = addCable(b_, e_);
        cd_ = addCable(c_, d_);
        de_ = addCable(d_, e_);
    }
    // Keys of the equipment, then of the cables; a cable is named after its two ends, so cd_ runs
    // from C to D.
    qint32 s_ = 0, a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0;
    qint32 sa_ = 0, sb_ = 0, sc_ = 0, ae_ = 0, be_ = 0, cd_ = 0, de_ = 0;
};

TEST_F(DiamondTest, SuccessivePassesFindDistinctPathsShortestFirst)
{
    // Four passes for three ways, so that the last pass has to come back empty.
    ASSERT_EQ(runPaths(s_, e_, 4), kQzfGoOn);
    std::vector<qint32> cables;
    EXPECT_THAT(pathEquipment(0, &cables), ElementsAre(s_, a_, e_));
    EXPECT_THAT(cables, ElementsAre(sa_, ae_));
    cables.clear();
    EXPECT_THAT(pathEquipment(1, &cables), ElementsAre(s_, b_, e_));
    EXPECT_THAT(cables, ElementsAre(sb_, be_));
    cables.clear();
    EXPECT_THAT(pathEquipment(2, &cables), ElementsAre(s_, c_, d_, e_));
    EXPECT_THAT(cables, ElementsAre(sc_, cd_, de_));
    // The fourth pass finds nothing: C to D is pruned, and S to C and D to E stay as the start's
    // and the end's only ways left.
    EXPECT_EQ(paths_.I_GetBFS_Index(3), -1);
    // The depth is 3 because it is the index of the fourth pass, empty or not, while PathCount()
    // is 3 because it leaves the empty pass out.
    EXPECT_EQ(paths_.IBFS_Curr_BFSDepth, 3);
    EXPECT_EQ(paths_.PathCount(), 3);
    // Five cables are pruned, sa_, ae_, sb_, be_ and cd_, and each has two rows in TEAL_, which
    // makes ten.
    EXPECT_EQ(keysMarked("TEAL_", "LTMPP").size(), 10u);
    // Both sides list rows with LTT = 1. They match only if sc_ and de_ have no pruned row among
    // these and every other cable has no unpruned one.
    EXPECT_EQ(marks("TEAL_", "CPC", "LTMPP = 0 AND LTT = 1"),
              QStringList() << marks("TEAL_", "CPC",
                                     "LTT = 1 AND CPC IN (" + QString::number(sc_) + "," + QString::number(de_) + ")"));
    // Parent chains: the end's record points back to the start's through the path's records.
    const OEqTreeParent& endRecord = paths_.Parent(paths_.I_GetBFS_Index(0));
    // The first path is S, A, E, so two steps up from E's record reach that of S, whose own parent
    // is -1.
    EXPECT_EQ(endRecord.ToEquipPC, e_);
    EXPECT_EQ(paths_.Parent(paths_.Parent(endRecord.Equ_Parent(0)).Equ_Parent(0)).Equ_Parent(0), -1);
    EXPECT_TRUE(paths_.IBFS_ShowResult);
    EXPECT_EQ(paths_.IBFS_FromEqu, "S" + QString::number(s_));
}

TEST_F(DiamondTest, OnePassPrunesNothing)
{
    // Pruning serves to push a later pass onto another path, so a run with a single pass must
    // leave LTMPP unmarked.
    ASSERT_EQ(runPaths(s_, e_, 1), kQzfGoOn);
    EXPECT_THAT(pathIndexes(), ElementsAre(::testing::Gt(0)));
    EXPECT_TRUE(keysMarked("TEAL_", "LTMPP").empty());
}

// The marks of a run are written as one unit: a pruning that fails is logged, fails the run and
// leaves every mark as it was before the run.
TEST_F(DiamondTest, AFailedPruningLeavesTheMarksAsTheyWere)
{
    rebuild();
    // Filling the columns with 7 beforehand makes a mark that the run wrote and did not take back
    // show up in the comparison.
    db_->Execute("UPDATE TEAL_ SET LTT = 7, TENDS = 7, LTMPP = 7", dao::dbFailOnError);
    // The trigger refuses only the value 1, so resetting LTMPP to 0 still works and the failure
    // comes at the pruning. ABORT undoes just the failing statement and leaves an open transaction
    // open, so the marks written earlier return only if the run itself rolls back. A TEMP trigger
    // belongs to its connection, so it must be created on the one the run uses.
    db_->connection().exec(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE OF LTMPP ON TEAL_ WHEN NEW.LTMPP = 1 "
        "BEGIN SELECT RAISE(ABORT, 'disk'); END");
    const auto allMarks = [this] { return marks("TEAL_", "LTT") + marks("TEAL_", "TENDS") + marks("TEAL_", "LTMPP"); };
    const QStringList before = allMarks();
    // Two passes are the fewest that prune, as one pass would never set off the trigger.
    QzfRun run = makeRun(pathChoice(s_, e_, 2));
    QString code;
    QString summary;

    EXPECT_EQ(ShortestPathSearch(run, code, summary), kQzfFailed);
    EXPECT_EQ(gErrRec.Source, " fm_sigflt - Prune_DFSPath");
    EXPECT_EQ(allMarks(), before);
}

// The cable is both the start's only way out and the end's only way in. Sparing such cables from
// pruning must not let the second or third pass return the same path again.
TEST_F(PathSearchTest, ADirectCableIsFoundOnce)
{
    const qint32 s = addEquipment("S");
    const qint32 e = addEquipment("E");
    const qint32 direct = addCable(s, e);
    ASSERT_EQ(runPaths(s, e, 3), kQzfGoOn);
    std::vector<qint32> cables;
    EXPECT_THAT(pathEquipment(0, &cables), ElementsAre(s, e));
    EXPECT_THAT(cables, ElementsAre(direct));
    EXPECT_THAT(pathIndexes(), ElementsAre(::testing::Gt(0), -1, -1));
}

// The start's only way out stays after the first path, so that the second path can leave the
// start by it too; the inner hop X to A goes.
TEST_F(PathSearchTest, TheStartsOnlyWayOutStaysForLaterPaths)
{
    const qint32 s = addEquipment("S");
    const qint32 x = addEquipment("X");
    const qint32 a = addEquipment("A");
    const qint32 b = addEquipment("B");
    const qint32 e = addEquipment("E");
    addCable(s, x);
    addCable(x, a);
    addCable(x, b);
    addCable(a, e);
    addCable(b, e);
    // Both paths cross S to X. If that cable were pruned along with X to A, B could not be reached
    // and the second pass would find nothing.
    ASSERT_EQ(runPaths(s, e, 2), kQzfGoOn);
    EXPECT_THAT(pathEquipment(0), ElementsAre(s, x, a, e));
    EXPECT_THAT(pathEquipment(1), ElementsAre(s, x, b, e));
}

// The graph is two islands, S with X and Y with E. Their cables run both ways so that they are not
// removed as dead ends; otherwise the run would be refused for lack of connections before it came
// to this question.
TEST_F(PathSearchTest, TheNoPathQuestionDecidesWhetherTheRunGoesOn)
{
    const qint32 s = addEquipment("S");
    const qint32 x = addEquipment("X");
    const qint32 y = addEquipment("Y");
    const qint32 e = addEquipment("E");
    addCable(s, x, kBothWays);
    addCable(y, e, kBothWays);
    for (const auto& [answer, result] : {std::pair{vb::vbNo, kQzfStay}, std::pair{vb::vbYes, kQzfGoOn}}) {
        ScriptedResponder responder;
        responder.expectMessage("No Paths were found between S" + QString::number(s) + " and E" + QString::number(e)
                                    + "\r\nDo you want to continue anyway",
                                answer);
        EXPECT_EQ(runPaths(s, e, 2), result);
        EXPECT_FALSE(paths_.IBFS_ShowResult);
        EXPECT_THAT(pathIndexes(), ElementsAre(-1, -1));
        responder.verifyAllShown();
    }
}

// A cable is walked the way its flow runs: from end B to end A for flow 2, either way for a
// both-ways cable; a cable with a free end, or an end naming no equipment, is never walked.
TEST_F(PathSearchTest, CablesAreWalkedTheWayTheirFlowRuns)
{
    const qint32 s = addEquipment("S");
    const qint32 m = addEquipment("M");
    const qint32 e = addEquipment("E");
    // End A is M and end B is S, so flow 2 allows the step from S to M. The next cable has E at
    // end A and is walked from its end B.
    const qint32 backwards = addCable(m, s, kBtoA);
    const qint32 bothWays = addCable(e, m, kBothWays);
    addCable(s, 0, kAtoB);
    addCable(s, 4711, kAtoB);
    addCable(0, e, kAtoB);
    ScriptedResponder responder;
    ASSERT_EQ(runPaths(s, e, 1), kQzfGoOn);
    std::vector<qint32> cables;
    EXPECT_THAT(pathEquipment(0, &cables), ElementsAre(s, m, e));
    EXPECT_THAT(cables, ElementsAre(backwards, bothWays));
}

// In the fourth case the only cable at E and S runs from S to E, against the wanted direction, so
// neither keeps a connection. In the fifth, E is a dead end once Q is the end, which costs S its
// cable, while Q keeps its both-ways cable to P; the message therefore names S alone.
TEST_F(PathSearchTest, RefusalsKeepTheAssistantOpen)
{
    const qint32 s = addEquipment("S");
    const qint32 e = addEquipment("E");
    const qint32 lone = addEquipment("Lone");
    const qint32 p = addEquipment("P");
    const qint32 q = addEquipment("Q");
    addCable(s, e);
    addCable(p, q, kBothWays);
    // The prefix tells the role in the run and not the equipment: S for the start, E for the end,
    // so Lone appears with an E.
    const auto name = [](const char* prefix, qint32 key) { return prefix + QString::number(key); };
    for (const RefusalCase& c :
         {RefusalCase{-1, e, "Please supply Equipment to start from"},
          RefusalCase{s, -1, "Please supply Equipment to end at"},
          RefusalCase{s, lone, "Ending Equipment: " + name("E", lone) + " does not have any connections"},
          RefusalCase{e, s, "because no connections remain to BOTH items of equipment."},
          RefusalCase{s, q, "because no connections remain to " + name("S", s) + "."}}) {
        ScriptedResponder responder;
        responder.expectMessage(c.message, vb::vbNo);
        rebuild();
        QzfRun run = makeRun(pathChoice(c.start, c.end));
        EXPECT_EQ(QzfRunAll(run), kQzfStay) << c.message.toStdString();
        responder.verifyAllShown();
        EXPECT_TRUE(gDBSlots[0].FFFINF.isEmpty());
    }
    // With the cable between P and Q gone, the run from E to S has no cable left at all. That
    // brings this message in place of the one about BOTH items, which the same pair gave above
    // while P to Q survived.
    db_->Execute("DELETE FROM A WHERE LZZAPPI = " + QString::number(p));
    ScriptedResponder responder;
    responder.expectMessage("Sorry, all cables have been removed so not possible to create a Zepora!");
    EXPECT_EQ(runPaths(e, s, 1), kQzfStay);
    responder.verifyAllShown();
}

// Plain breadth-first search over the same adjacency rows: the fewest hops from `start` to `end`
// over cables with equipment at both ends, walked the way their flow runs; -1 when unreachable.
struct Adjacency {
    std::map<qint32, std::vector<std::pair<qint32, qint32>>> out;  // equipment: (cable, next equipment)

    // Flow 0 is open both ways, 1 runs from end A to end B and 2 from B to A. With end A = 5, end
    // B = 9 and flow 2, only a step from 9 is allowed.
    static bool walkable(qint32 flow, qint32 from, qint32 endA, qint32 endB)
    {
        return flow == 0 || (flow == 1 && from == endA) || (flow == 2 && from == endB);
    }
    bool hasLink(qint32 from, qint32 cable, qint32 to) const
    {
        const auto found = out.find(from);
        return found != out.end()
               && std::find(found->second.begin(), found->second.end(), std::pair{cable, to}) != found->second.end();
    }
    // The map hops is also the record of visited equipment: emplace fails for a key already there,
    // so each item is queued once and keeps its first count. The queue is first in, first out, so
    // that first count is the smallest.
    qint32 distance(qint32 start, qint32 end) const
    {
        std::map<qint32, qint32> hops{{start, 0}};
        std::deque<qint32> queue{start};
        while (!queue.empty()) {
            const qint32 n = queue.front();
            queue.pop_front();
            if (n == end)
                return hops[n];
            if (const auto found = out.find(n); found != out.end())
                for (const auto& [cable, next] : found->second)
                    if (hops.emplace(next, hops[n] + 1).second)
                        queue.push_back(next);
        }
        return -1;
    }
};

TEST_F(PathSearchTest, FirstPathIsTheShortestAndEveryPathAWalkOnRandomGraphs)
{
    // The fixed seed gives the same 200 graphs on every run, so a graph number in a failure trace
    // can be reproduced.
    QRandomGenerator random(20261213);
    ScriptedResponder responder;
    responder.allowAnyMessage(vb::vbYes);
    for (int graph = 0; graph < 200; ++graph) {
        SCOPED_TRACE(graph);
        db_->BeginTrans();
        db_->Execute("DELETE FROM A");
        db_->Execute("DELETE FROM TEQ");
        // Three to ten items of equipment. Their names come from only 100 values and may repeat,
        // so a search that went by name instead of key could fail here.
        const int count = 3 + int(random.bounded(8));
        std::vector<qint32> equipment;
        for (int i = 0; i < count; ++i)
            equipment.push_back(addEquipment("Q" + QString::number(random.bounded(100))));
        // About one end in eight is free. Both ends may also fall on the same equipment, and two
        // cables may join the same pair.
        const auto anyEnd = [&] { return random.bounded(8) == 0 ? 0 : equipment[random.bounded(count)]; };
        const int cableCount = int(random.bounded(3 * count));
        for (int i = 0; i < cableCount; ++i)
            addCable(anyEnd(), anyEnd(), qint32(random.bounded(3)));
        const qint32 start = equipment[0];
        // The index runs from 1 to count - 1, so the end is never the start.
        const qint32 end = equipment[1 + random.bounded(count - 1)];
        const qint32 passes = 1 + qint32(random.bounded(5));
        db_->CommitTrans();

        rebuild();
        Adjacency adjacency;
        dao::RecordsetPtr rows = db_->OpenRecordset(
            "SELECT T.REPC, T.OEPC, T.CPC, A.LZZPDIR, A.LZZAPPI, A.LZZBPPI FROM TEAL_ AS T INNER JOIN A ON "
            "A.G_TZZPC = T.CPC ORDER BY T.G_TZZPC",
            dao::dbOpenSnapshot);
        for (; !rows->EOF_(); rows->MoveNext()) {
            const auto value = [&](int column) { return rows->Fields(column).Value().toInt(); };
            // Rows with a free end and cables from an item to itself are left out, since neither
            // can be a hop of a path.
            if (value(0) != 0 && value(1) != 0 && value(0) != value(1)
                && Adjacency::walkable(value(3), value(0), value(4), value(5)))
                adjacency.out[value(0)].emplace_back(value(2), value(1));
        }
        const qint32 shortest = adjacency.distance(start, end);

        QzfRun run = makeRun(pathChoice(start, end, passes));
        const QzfStepResult result = QzfRunAll(run);
        // Without a way through, the run may be refused early for lack of connections, or reach
        // the no-path question, which is answered Yes here, and go on with an empty first pass.
        if (shortest < 0) {
            EXPECT_TRUE(result == kQzfStay || paths_.I_GetBFS_Index(0) == -1);
            continue;
        }
        ASSERT_EQ(result, kQzfGoOn);
        std::set<std::vector<qint32>> seen;
        qint32 previousLength = 0;
        for (qint32 pass = 0; pass < passes; ++pass) {
            std::vector<qint32> cables;
            const std::vector<qint32> path = pathEquipment(pass, &cables);
            // Pruning only takes cables away, so once a pass finds nothing the later ones cannot
            // find anything either.
            if (paths_.I_GetBFS_Index(pass) == -1) {
                for (qint32 later = pass; later < passes; ++later)
                    EXPECT_EQ(paths_.I_GetBFS_Index(later), -1);
                break;
            }
            if (pass == 0) {
                EXPECT_EQ(qint32(cables.size()), shortest);
            }
            // For the same reason a later path may equal the one before it in length but not be
            // shorter.
            EXPECT_GE(qint32(cables.size()), previousLength);
            previousLength = qint32(cables.size());
            ASSERT_EQ(path.front(), start);
            ASSERT_EQ(path.back(), end);
            // The set drops duplicates, so equal sizes mean that the path visits no equipment
            // twice.
            EXPECT_EQ(std::set<qint32>(path.begin(), path.end()).size(), path.size());
            for (size_t hop = 0; hop < cables.size(); ++hop)
                EXPECT_TRUE(adjacency.hasLink(path[hop], cables[hop], path[hop + 1])) << "hop " << hop;
            // Paths are compared by their cables, so two paths through the same equipment over
            // parallel cables count as different.
            EXPECT_TRUE(seen.insert(cables).second) << "pass " << pass << " repeats a path";
        }
    }
}

}  // namespace
