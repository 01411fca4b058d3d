#include "schematic/window/SchemCableEdits.h"

#include "core/data/M_Sync.h"
#include "platform/dao/Connection.h"
#include "schematic/model/SchematicFixture.h"
#include "support/FailingWrites.h"
#include "support/KillSwitch.h"

namespace {

struct ConnectCase {
    bool receives;
    SchemConnectChoice choice;
    const char* expected;  // endA endB flow notes
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr qint16 kSlot = 0;

class CableEditTest : public SchematicTest {
protected:
    void SetUp() override
    {
        SchematicTest::SetUp();
        SYNC_Reset(kSlot);
        left_ = addEquipment("Left");
        right_ = addEquipment("Right");
        other_ = addEquipment("Other");
        openLabels("SELECT * FROM A");
    }
    void openLabels(const QString& source) { labels_ = db_->OpenRecordset(source, dao::dbOpenDynaset); }
    // The window's labels as they are now.
    SchemEditTarget target()
    {
        labels_->Requery();
        return {*db_, *labels_, kSlot, sync_};
    }

    // A cable with notes, a uniqueness mask and version 5.
    qint32 cable(qint32 endA, qint32 endB, qint32 flow)
    {
        const qint32 key = addCable(Cable{.endA = endA, .endB = endB, .flow = flow, .signal = 3});
        db_->Execute("UPDATE A SET LZZAPNO = 'note A', LZZBPNO = 'note B', LZZUN = 4, G_TZZV = 5 WHERE G_TZZPC = "
                         + QString::number(key),
                     dao::dbFailOnError);
        EAL_UpdateCable(db_.get(), key);
        return key;
    }
    // "endA endB flow noteA|noteB version unique signal termA termB"
    QString row(qint32 key)
    {
        return scalar(*db_,
                      "SELECT LZZAPPI || ' ' || LZZBPPI || ' ' || LZZPDIR || ' ' || LZZAPNO || '|' || LZZBPNO || ' ' "
                      "|| G_TZZV || ' ' || LZZUN || ' ' || LZZST || ' ' || LZZAD || ' ' || LZZBD FROM A WHERE "
                      "G_TZZPC = "
                          + QString::number(key))
            .toString();
    }
    static qint32 labelChanges()
    {
        SyncCounters now;
        SYNC_GetAll(kSlot, now);
        return now.C[3];
    }

    qint32 left_ = 0, right_ = 0, other_ = 0;
    dao::RecordsetPtr labels_;
    SyncCounters sync_;
};

TEST_F(CableEditTest, ConnectBetweenWritesEndsFlowAndNotesAndRewritesTheAdjacencyRows)
{
    const qint32 asShown = cable(other_, 0, 0);
    const qint32 swapped = cable(other_, 0, 0);
    ASSERT_TRUE(SchemConnectBetween(target(), asShown, left_, right_, SchemConnectChoice::AsShown));
    ASSERT_TRUE(SchemConnectBetween(target(), swapped, left_, right_, SchemConnectChoice::Swapped));

    const QString rest = " 6 4 3 TA TB";  // one more version; mask, signal and terminations kept
    EXPECT_EQ(row(asShown), QString("%1 %2 1 |").arg(left_).arg(right_) + rest);
    EXPECT_EQ(row(swapped), QString("%1 %2 2 |").arg(right_).arg(left_) + rest);
    EXPECT_THAT(adjacency(*db_, swapped), ElementsAre(adjacencyRow(right_, left_), adjacencyRow(left_, right_)));
    EXPECT_EQ(labelChanges(), 2);
    EXPECT_EQ(sync_.C[3], 2);  // the window's own copy knows of its changes
}

TEST_F(CableEditTest, ConnectToEquipWritesOneEndAndKeepsTheOther)
{
    const ConnectCase cases[] = {
        {true, SchemConnectChoice::AsShown, "%1 %2 1 note A|"},
        {true, SchemConnectChoice::Swapped, "%2 %1 2 |note B"},
        {false, SchemConnectChoice::AsShown, "%2 %1 1 |note B"},
        {false, SchemConnectChoice::Swapped, "%1 %2 2 note A|"},
    };
    for (const ConnectCase& c : cases) {
        const qint32 key = cable(other_, other_, 0);
        ASSERT_TRUE(SchemConnectToEquip(target(), key, right_, c.receives, c.choice));
        EXPECT_EQ(row(key), QString(c.expected).arg(other_).arg(right_) + " 6 4 3 TA TB")
            << c.receives << int(c.choice);
    }
    // No equipment: only the flow and the version change.
    const qint32 key = cable(other_, 0, 0);
    ASSERT_TRUE(SchemConnectToEquip(target(), key, 0, true, SchemConnectChoice::Swapped));
    EXPECT_EQ(row(key), QString("%1 0 2 note A|note B 6 4 3 TA TB").arg(other_));
}

TEST_F(CableEditTest, SwapRemoveDisconnectFlowAndSignal)
{
    const qint32 key = cable(left_, right_, 1);
    ASSERT_TRUE(SchemSwapEnds(target(), key));
    EXPECT_EQ(row(key), QString("%1 %2 2 note B|note A 6 4 3 TA TB").arg(right_).arg(left_));
    // Swapped ends are the same pair.
    EXPECT_THAT(adjacency(*db_, key), UnorderedElementsAre(adjacencyRow(left_, right_), adjacencyRow(right_, left_)));
    EXPECT_EQ(SchemSwappedFlow(0), 0);
    EXPECT_EQ(SchemSwappedFlow(7), 0);

    // The first item (from the first equipment to the second) on a cable whose end B is at the
    // first gives flow 2; from an equipment at neither end nothing is written.
    ASSERT_TRUE(SchemCableFlowSet(target(), key, 0, left_, right_));
    EXPECT_EQ(row(key), QString("%1 %2 2 note B|note A 7 4 3 TA TB").arg(right_).arg(left_));
    ASSERT_TRUE(SchemCableFlowSet(target(), key, 1, left_, right_));
    EXPECT_EQ(row(key), QString("%1 %2 1 note B|note A 8 4 3 TA TB").arg(right_).arg(left_));
    EXPECT_FALSE(SchemCableFlowSet(target(), key, 0, other_, right_));
    EXPECT_FALSE(SchemCableFlowSet(target(), key, -1, left_, right_));
    ASSERT_TRUE(SchemCableFlowSet(target(), key, 2, left_, right_));
    ASSERT_TRUE(SchemChangeSignal(target(), key, 9));
    EXPECT_EQ(row(key), QString("%1 %2 0 note B|note A 10 4 9 TA TB").arg(right_).arg(left_));

    // Disconnecting frees the end at the equipment only; at neither end nothing is written.
    ASSERT_TRUE(SchemDisconnectEnd(target(), key, left_));
    EXPECT_EQ(row(key), QString("%1 0 0 note B| 11 4 9 TA TB").arg(right_));
    EXPECT_THAT(adjacency(*db_, key), ElementsAre(adjacencyRow(right_, 0), adjacencyRow(0, right_)));
    ASSERT_TRUE(SchemDisconnectEnd(target(), key, other_));
    EXPECT_EQ(row(key), QString("%1 0 0 note B| 11 4 9 TA TB").arg(right_));

    // Removing frees both ends, keeps flow and signal and removes the adjacency rows.
    ASSERT_TRUE(SchemRemoveCable(target(), key));
    EXPECT_EQ(row(key), QString("0 0 0 | 12 4 9 TA TB"));
    EXPECT_THAT(adjacency(*db_, key), IsEmpty());
    EXPECT_EQ(labelChanges(), 7);
}

TEST_F(CableEditTest, FreeingInputsTakesEndAOfFlow2AndEndBOfFlow1)
{
    const qint32 inAtA = cable(left_, other_, 2);
    const qint32 inAtB = cable(other_, left_, 1);
    const qint32 out = cable(left_, other_, 1);
    const qint32 both = cable(left_, other_, 0);
    const qint32 loop = cable(left_, left_, 2);
    EXPECT_EQ(SchemMoveEquipConnections(target(), left_, {.inputs = true}, 0), 3);
    EXPECT_EQ(row(inAtA), QString("0 %1 2 note A|note B 6 4 3 TA TB").arg(other_));
    EXPECT_EQ(row(inAtB), QString("%1 0 1 note A|note B 6 4 3 TA TB").arg(other_));
    EXPECT_EQ(row(loop), QString("0 %1 2 note A|note B 6 4 3 TA TB").arg(left_));
    EXPECT_EQ(row(out), QString("%1 %2 1 note A|note B 5 4 3 TA TB").arg(left_).arg(other_));
    EXPECT_EQ(row(both), QString("%1 %2 0 note A|note B 5 4 3 TA TB").arg(left_).arg(other_));
    EXPECT_THAT(adjacency(*db_, inAtB), ElementsAre(adjacencyRow(other_, 0), adjacencyRow(0, other_)));
    EXPECT_EQ(labelChanges(), 3);  // one per written cable

    // Outputs and both-ways ones move to another equipment; the loop's end B is an output.
    EXPECT_EQ(SchemMoveEquipConnections(target(), left_, {.outputs = true, .bothWays = true}, right_), 3);
    EXPECT_EQ(row(loop), QString("0 %1 2 note A|note B 7 4 3 TA TB").arg(right_));
    EXPECT_EQ(row(out), QString("%1 %2 1 note A|note B 6 4 3 TA TB").arg(right_).arg(other_));
    EXPECT_EQ(row(both), QString("%1 %2 0 note A|note B 6 4 3 TA TB").arg(right_).arg(other_));
}

TEST_F(CableEditTest, MovingEndsWritesOnlyAnEndThatStillSitsThere)
{
    const qint32 atB = cable(other_, left_, 1);
    const qint32 moved = cable(other_, right_, 1);  // changed since the drawing: neither end at left
    const qint32 free = cable(0, other_, 1);
    EXPECT_EQ(SchemMoveCableEnds(target(), {atB, moved, 0, 999}, left_, right_), 1);
    EXPECT_EQ(row(atB), QString("%1 %2 1 note A|note B 6 4 3 TA TB").arg(other_).arg(right_));
    EXPECT_EQ(row(moved), QString("%1 %2 1 note A|note B 5 4 3 TA TB").arg(other_).arg(right_));
    // A free end is the end holding 0; the note stays.
    EXPECT_EQ(SchemMoveCableEnds(target(), {free}, 0, left_), 1);
    EXPECT_EQ(row(free), QString("%1 %2 1 note A|note B 6 4 3 TA TB").arg(left_).arg(other_));
    EXPECT_THAT(adjacency(*db_, free), ElementsAre(adjacencyRow(left_, other_), adjacencyRow(other_, left_)));
}

TEST_F(CableEditTest, CablesOutsideTheLabelsAndNullVersions)
{
    const qint32 hidden = cable(left_, right_, 1);
    const qint32 shown = cable(left_, right_, 1);
    db_->Execute("UPDATE A SET G_TZZV = Null WHERE G_TZZPC = " + QString::number(shown), dao::dbFailOnError);
    openLabels("SELECT * FROM A WHERE G_TZZPC <> " + QString::number(hidden));

    EXPECT_FALSE(SchemSwapEnds(target(), hidden));
    EXPECT_FALSE(SchemDisconnectEnd(target(), hidden, left_));
    EXPECT_EQ(SchemMoveCableEnds(target(), {hidden}, left_, other_), 0);
    EXPECT_EQ(row(hidden), QString("%1 %2 1 note A|note B 5 4 3 TA TB").arg(left_).arg(right_));
    EXPECT_EQ(labelChanges(), 0);

    // A version never set counts as 0.
    ASSERT_TRUE(SchemSwapEnds(target(), shown));
    EXPECT_EQ(row(shown), QString("%1 %2 2 note B|note A 1 4 3 TA TB").arg(right_).arg(left_));
}

TEST_F(CableEditTest, AFailedAdjacencyWriteLeavesTheLabelAsItWas)
{
    const qint32 key = cable(left_, right_, 1);
    db_->connection().exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON TEAL_ BEGIN SELECT RAISE(ABORT, 'disk'); END");
    EXPECT_THROW(SchemConnectBetween(target(), key, other_, right_, SchemConnectChoice::AsShown), std::exception);
    EXPECT_EQ(row(key), QString("%1 %2 1 note A|note B 5 4 3 TA TB").arg(left_).arg(right_));
    EXPECT_EQ(labelChanges(), 0);
    EXPECT_EQ(sync_.C[3], 0);
}

// A connection edit killed at any write, or on a disk that fails part-way, leaves the label and
// its adjacency rows as they were or both changed; a change that did not happen is not reported.
TEST_F(CableEditTest, AnEditKilledOrOnAFailingDiskLeavesTheLabelAndItsAdjacencyAsTheyWereOrBothChanged)
{
    const qint32 key = cable(left_, right_, 1);
    const auto state = [this, key] { return row(key) + " " + adjacency(*db_, key).join(','); };
    const QString before = state();
    const auto connect = [this, key] {
        return SchemConnectBetween(target(), key, other_, right_, SchemConnectChoice::AsShown);
    };
    const auto putBack = [this, key] {
        db_->Execute(
            QString("UPDATE A SET LZZAPPI = %1, LZZBPPI = %2, LZZPDIR = 1, LZZAPNO = 'note A', LZZBPNO = 'note B', "
                    "G_TZZV = 5 WHERE G_TZZPC = %3")
                .arg(left_)
                .arg(right_)
                .arg(key),
            dao::dbFailOnError);
        EAL_UpdateCable(db_.get(), key);
    };
    const auto reopen = [this] {
        labels_.reset();
        db_ = open("schem.CLD");
        openLabels("SELECT * FROM A");
    };
    const qint64 total = RunInChild(
        reopen, [&connect] { connect(); }, 0);
    ASSERT_GT(total, 0);
    const QString changed = state();
    ASSERT_NE(changed, before);
    putBack();
    ASSERT_EQ(state(), before);
    for (qint64 killAt : KillPoints(total, 12)) {
        SCOPED_TRACE(killAt);
        RunInChild(
            reopen, [&connect] { connect(); }, killAt);
        EXPECT_EQ(scalar(*db_, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_THAT(state(), ::testing::AnyOf(before, changed));
        putBack();
    }
    RunOnFailingDisks(KillPoints(total, 12), connect, [&](bool done) {
        // A connection whose rollback failed was closed as broken: the file is read anew.
        reopen();
        EXPECT_EQ(state(), done ? changed : before);
        putBack();
    });
}

}  // namespace
