/*
 * Checks the change counters by which windows on the same slot notice each other's edits, and the
 * search that puts a window back on its record after a requery. A window copies the slot's
 * counters with SYNC_Get or SYNC_GetAll; SYNC_Bump advances the shared counters and the copy
 * passed to it, so a later comparison fails for the other copies. The shared counters are global,
 * so ChangeCounters resets them before each test, and the MatchRecord test that uses them resets
 * its slot itself.
 */
#include <gtest/gtest.h>

#include "core/data/M_SlotRecord.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_Sync.h"
#include "core/M_SyncMatch.h"
#include "platform/ui/DataControl.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

// Pairs a comparison with the counters it should look at: bit n of compared stands for counter n.
struct ComparisonCase {
    const char* name;
    bool (*same)(qint16, const SyncCounters&);
    qint32 compared;
};

class ChangeCounters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slots 0 to 4 are the whole valid range; FailuresReachTheCaller has -1 and 5 refused.
        for (qint16 slot = 0; slot < 5; ++slot)
            SYNC_Reset(slot);
        gLibSyncRec = {};
    }
};

TEST_F(ChangeCounters, NoFlagsSelectNothing)
{
    SyncCounters window;
    SyncCounters other;
    // Sevens differ from the slot's zeros, so equality under mask 0 proves that nothing was
    // compared, and a surviving 7 that nothing was copied.
    other.C.fill(7);
    EXPECT_TRUE(SYNC_Same(0, 1, other));
    SYNC_Get(0, 1, other);
    SYNC_Bump(0, 1, window);
    EXPECT_EQ(other.C[0], 7);
    EXPECT_TRUE(SYNC_Same(kSyncAll, 1, window));
    EXPECT_EQ(gSyncCounters[1].C, SyncCounters{}.C);
}

TEST_F(ChangeCounters, BumpCountsEachSelectedKindAndKeepsTheCallersCopyEqual)
{
    SyncCounters window;
    SYNC_GetAll(2, window);
    // 0x088 selects counters 3 and 7 and the next bump counter 3 again, which gives 2 and 1.
    SYNC_Bump(0x088 | 0x1000, 2, window);  // bits above the twelve counters are ignored
    SYNC_Bump(0x008, 2, window);
    EXPECT_EQ(gSyncCounters[2].C[3], 2);
    EXPECT_EQ(gSyncCounters[2].C[7], 1);
    EXPECT_EQ(window.C[3], 2);
    EXPECT_EQ(window.C[7], 1);
    EXPECT_TRUE(SYNC_Same(kSyncAll, 2, window));
    EXPECT_EQ(gSyncCounters[1].C, SyncCounters{}.C) << "another slot's counters moved";
}

TEST_F(ChangeCounters, OnlyTheOtherWindowsOfTheSlotSeeAChange)
{
    SyncCounters grid;
    SyncCounters single;
    SyncCounters scratch;
    SYNC_GetAll(0, grid);
    SYNC_GetAll(0, single);

    // The bump goes through grid's copy, which moves along with the slot, while single's stays
    // behind.
    SYNC_Bump(kSyncLabelFields, 0, grid);
    EXPECT_TRUE(SYNC_SameData(0, grid));
    EXPECT_FALSE(SYNC_SameData(0, single));

    SYNC_Get(kSyncData, 0, single);
    EXPECT_TRUE(SYNC_SameData(0, single));

    // Labels copied in from another slot's window: every window of this slot follows.
    SYNC_Bump(kSyncLabelsAdded, 0, scratch);
    EXPECT_FALSE(SYNC_SameData(0, grid));
    EXPECT_FALSE(SYNC_SameData(0, single));
}

TEST_F(ChangeCounters, NamedComparisonsLookAtTheirCounters)
{
    // 0xFFC leaves out counters 0 and 1, 0xFFE leaves out only 0, and 0x021 takes 0 and 5.
    const ComparisonCase cases[] = {
        {"SameData", SYNC_SameData, 0xFFC},
        {"SameAllButFirst", SYNC_SameAllButFirst, 0xFFE},
        {"SameFirstSixth", SYNC_SameFirstSixth, 0x021},
        {"SameC8", SYNC_SameC8, 0x100},
        {"SameC9", SYNC_SameC9, 0x200},
    };
    for (const ComparisonCase& c : cases) {
        for (int counter = 0; counter < kSyncCounterCount; ++counter) {
            // Starting from zero each round leaves exactly one counter different from the
            // untouched window.
            SYNC_Reset(3);
            SyncCounters window;
            SyncCounters scratch;
            SYNC_Bump(1 << counter, 3, scratch);
            const bool compared = (c.compared >> counter) & 1;
            // With counter 5 moved, 0x021 >> 5 ends in 1, so SameFirstSixth must be false, while
            // SameC8 must stay true.
            EXPECT_EQ(c.same(3, window), !compared) << c.name << ", counter " << counter;
        }
    }
}

TEST_F(ChangeCounters, AResetSlotDiffersFromOlderCopiesWhereTheyWereNotZero)
{
    SyncCounters window;
    SYNC_Bump(kSyncLayoutChanged | kSyncEquipAdded, 4, window);
    // The reset clears the slot but not the window's copy, which still holds the two bumped
    // counts. The other counters are zero on both sides and so compare equal.
    SYNC_Reset(4);
    EXPECT_FALSE(SYNC_SameAllButFirst(4, window));
    EXPECT_FALSE(SYNC_SameC8(4, window));
    EXPECT_TRUE(SYNC_Same(kSyncAll & ~(kSyncLayoutChanged | kSyncEquipAdded), 4, window));
}

TEST_F(ChangeCounters, FailuresReachTheCaller)
{
    SyncCounters window;
    // One more step would pass the largest qint32. The bump has to raise before it stores, so that
    // the counter keeps its value.
    gSyncCounters[0].C[5] = std::numeric_limits<qint32>::max();
    try {
        SYNC_Bump(kSyncProperties, 0, window);
        FAIL() << "no overflow";
    } catch (const VbError& error) {
        EXPECT_EQ(error.Number, vbErr::Overflow);
    }
    EXPECT_EQ(gSyncCounters[0].C[5], std::numeric_limits<qint32>::max());

    for (qint16 slot : {qint16(-1), qint16(5), qint16(-100)}) {
        try {
            SYNC_Reset(slot);
            FAIL() << "slot " << slot << " accepted";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, vbErr::SubscriptOutOfRange);
        }
    }
}

TEST_F(ChangeCounters, LibraryCopyFollowsOnlyTheShownKindOfPreset)
{
    LibSyncCounters library;
    ++gLibSyncRec.C[kLibSyncConnectors];
    EXPECT_TRUE(SYNC_LibSame(-1, library));
    EXPECT_EQ(library.C[kLibSyncConnectors], 0) << "the copy changed on an equal comparison";

    ++gLibSyncRec.C[kLibSyncCables];
    // A difference makes SYNC_LibSame refresh the whole copy, the earlier connectors change
    // included, so a change is reported once and the following calls find both kinds equal.
    EXPECT_FALSE(SYNC_LibSame(-1, library));
    EXPECT_EQ(library.C, gLibSyncRec.C);
    EXPECT_TRUE(SYNC_LibSame(-1, library));
    EXPECT_TRUE(SYNC_LibSame(0, library));
}

// Fills table A with C1, C2 and C3 under the keys 1, 2 and 3, then points the data control at the
// file.
class MatchRecord : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        const QString file = makeDatabase("Plant.CLD");
        dao::DatabasePtr db = open("Plant.CLD");
        for (const char* id : {"C1", "C2", "C3"})
            db->Execute(QStringLiteral("INSERT INTO A (LZZIC) VALUES ('%1')").arg(id));
        db->Close();
        control.DatabaseName = file;
    }

    QVariant currentKey() const { return control.Recordset()->Fields("G_TZZPC").Value(); }

    DataControl control;
    ScriptedResponder prompts;
};

TEST_F(MatchRecord, AWindowFindsItsRecordAgainAfterAnotherWindowsChange)
{
    const QString source = "SELECT * FROM A ORDER BY LZZIC";
    SyncCounters grid;
    SyncCounters single;
    SYNC_Reset(0);
    SYNC_GetAll(0, grid);
    SYNC_GetAll(0, single);
    ASSERT_TRUE(SYNC_MatchPC(control, 2, source));
    ASSERT_EQ(currentKey().toInt(), 2);

    // The other window adds a label that sorts first, so the record moves down one place.
    control.Database()->Execute("INSERT INTO A (LZZIC) VALUES ('A0')");
    SYNC_Bump(kSyncLabelsAdded, 0, single);

    ASSERT_FALSE(SYNC_SameData(0, grid));
    // The key is read from the old recordset before the call replaces it. The order is now A0, C1,
    // C2, C3, so key 2 moves from position 1 to 2, counted from zero.
    ASSERT_TRUE(SYNC_MatchPC(control, currentKey().toInt(), source));
    // Copied only after the requery; until then grid has to go on counting as out of date.
    SYNC_Get(kSyncData, 0, grid);
    EXPECT_EQ(currentKey().toInt(), 2);
    EXPECT_EQ(control.Recordset()->AbsolutePosition(), 2);
    EXPECT_TRUE(SYNC_SameData(0, grid));
}

TEST_F(MatchRecord, AGoneRecordOrAnEmptyResultIsNoFailure)
{
    // No row has key 99, so the control stays on the first one, which is C3 with key 3 in
    // descending order.
    ASSERT_TRUE(SYNC_MatchPC(control, 99, "SELECT * FROM A ORDER BY LZZIC DESC"));
    EXPECT_EQ(currentKey().toInt(), 3);

    ASSERT_TRUE(SYNC_MatchPC(control, 2, "SELECT * FROM A WHERE LZZIC = 'none'"));
    EXPECT_TRUE(control.Recordset()->EOF_());
    EXPECT_EQ(gErrRec.Number, 0);
}

TEST_F(MatchRecord, ASourceThatDoesNotRunIsLoggedNotShown)
{
    EXPECT_FALSE(SYNC_MatchPC(control, 1, "SELECT * FROM NoSuchTable"));
    EXPECT_EQ(gErrRec.Source, "SYNC_MatchPC");
    EXPECT_NE(gErrRec.Number, 0);
    EXPECT_TRUE(prompts.shown.empty());
    // Stops the test here if nothing was logged, because last() needs a list that is not empty.
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().contains("SYNC_MatchPC"));
}

}  // namespace
