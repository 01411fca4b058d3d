#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "platform/ui/FlexGrid.h"
#include "support/LabelSlotTest.h"
#include "support/LoopPauses.h"
#include "wiring/F_Wedit.h"

namespace {

// The wiring window over the database of 20,000 cables over 300 equipment, beside its label grid,
// every right granted.
class WiringOnALargeDatabase : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        window = qobject_cast<F_Wedit*>(openLargeSlotWindow(kKindWiring));
        ASSERT_NE(window, nullptr);
    }

    F_Wedit* window = nullptr;
};

// Clicks on the cells of the grid move about it with the event loop turning.
TEST_F(WiringOnALargeDatabase, ClicksInTheGridKeepTheEventLoopTurning)
{
    FlexGrid& cells = *window->vsFArr_Wiring;
    ASSERT_TRUE(cells.isVisible());
    TriggerCommand(*window, Command::AllowEdit);
    LoopPauses pauses;
    for (const auto& [row, col] : {std::pair{1, 3}, {1, 3}, {2, 1}, {2, 1}}) {
        QTest::mouseClick(cells.viewport(), Qt::LeftButton, {},
                          cells.visualRect(cells.model()->index(row, col)).center());
        QTest::qWait(50);
        EXPECT_EQ(cells.Row(), row);
    }
    EXPECT_LT(pauses.longestMs(), 1000);
}

}  // namespace
