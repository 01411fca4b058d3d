#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "platform/ui/DBGrid.h"
#include "signals/window/f_signals.h"
#include "support/LabelSlotTest.h"
#include "support/LoopPauses.h"

namespace {

// The Signals window over the database of 20,000 cables over 300 equipment, beside its label grid,
// every right granted.
class SignalsOnALargeDatabase : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        SYNC_Reset(kSlot);
        window = qobject_cast<f_signals*>(openLargeSlotWindow(kKindSignals));
        ASSERT_NE(window, nullptr);
    }

    f_signals* window = nullptr;
};

// Tab through the member grid of a signal, browsing and editing, moves on with the event loop
// turning.
TEST_F(SignalsOnALargeDatabase, TabInTheMemberGridKeepsTheEventLoopTurning)
{
    DBGrid& members = *window->tdbg_VirtInSig;
    ASSERT_TRUE(members.isVisible());
    LoopPauses pauses;
    for (const bool editing : {false, true}) {
        if (editing)
            TriggerCommand(*window, Command::AllowEdit);
        members.setFocus();
        for (int i = 0; i < 3; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &members, Qt::Key_Tab);
            QTest::qWait(50);
        }
        EXPECT_EQ(QApplication::focusWidget(), &members);
    }
    EXPECT_LT(pauses.longestMs(), 1000);
}

}  // namespace
