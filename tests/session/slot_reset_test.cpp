#include <QCoreApplication>
#include <gtest/gtest.h>

#include "core/data/M_DBKit.h"
#include "core/data/M_SlotRecord.h"
#include "session/M_DBUpgrade.h"
#include "session/M_Session.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelDatabase.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

class SlotReset : public LabelDatabaseTest {
protected:
    void TearDown() override
    {
        for (qint16 slot = 0; slot < kSlotCount; ++slot)
            gSlots[slot].Reset();
        LabelDatabaseTest::TearDown();
    }

    // Opens the database into the first user slot, shows every window kind and works its
    // settings the way the windows do.
    void openAndUse(const QString& file)
    {
        ASSERT_TRUE(NewDBOpen(file));
        ASSERT_EQ(gDBSlots[0].Path, file);
        for (qint16 kind = kKindSingleLabel; kind <= kKindLayouts; ++kind) {
            // The notes window opens through the active window's notes popup: list a type's notes.
            if (kind == kKindNotes)
                AnswerPopup(7);
            DBShowWIn(0, kind);
        }
        EXPECT_TRUE(gSlotForms[0].LabelGrid);
        gSlotIncDec[0][0].RuleEnabled = -1;
        gSlotGridCfg[0].FindText = "rack";
        gSyncCounters[0].C[3] = 7;
        gSortFind[0].FindWhere = "LZZC1 = 'x'";
        gSlotUnique[0].IgnoreCase = -1;
        gDBSlots[0].Placement[kPlaceLabelGrid].Width = 9000;
        EXPECT_FALSE(gSlots[0] == DBSlot{});
    }
};

TEST_F(SlotReset, EveryMemberOfASlotIsResetWhenItsDatabaseCloses)
{
    ScriptedResponder prompts;
    const QString file = makeDatabase("plant.CLD");
    ASSERT_TRUE(DBUpgrade(file));
    ASSERT_TRUE(DBPropertyCreate(file, "W4_0UPGRADEPROP", "stamped"));
    F_Main mainWindow;

    for (int round = 0; round < 2; ++round) {
        openAndUse(file);
        ASSERT_TRUE(DBClose(0));
        // The closed windows go, with their hold on the file, at the event loop's next turn, as
        // between two commands of a user.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gSlots[0] == DBSlot{}) << "round " << round;
        EXPECT_TRUE(gSlotForms[0] == DBSlotForms{}) << "round " << round;
        EXPECT_FALSE(gSlotIncDec[0][0].RuleEnabled);
        EXPECT_EQ(gSyncCounters[0].C[3], 0);
        EXPECT_TRUE(gDBSlots[0].Path.isEmpty());
    }
}

// The notes state of a slot is kept for the whole run: what the notes window lists next survives
// the database leaving the slot, and takes no part in comparing slots.
TEST(SlotNotesState, OutlivesTheDatabaseInTheSlot)
{
    gSlots[1].Reset();
    gSlotNoteIt[1] = {};
    gSlotNoteIt[1].PendingAction = NI_ListObject;
    gSlotNoteIt[1].ObjKey = 12;
    EXPECT_TRUE(gSlots[1] == DBSlot{});
    gSlotCID[1].Text1 = "K";
    EXPECT_FALSE(gSlots[1] == DBSlot{});

    gSlots[1].Reset();
    EXPECT_TRUE(gSlots[1] == DBSlot{});
    EXPECT_EQ(gSlotNoteIt[1].PendingAction, NI_ListObject);
    EXPECT_EQ(gSlotNoteIt[1].ObjKey, 12);
    gSlotNoteIt[1] = {};
}

}  // namespace
