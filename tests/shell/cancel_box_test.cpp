/*
 * Two tests drive the cancel box through its show, poll and unload calls, with the test's own
 * QPointer carrying the box from one call to the next. The main window's toolbar strip must be
 * disabled while the box is up and enabled again once it is unloaded.
 */
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/M_XScreen.h"
#include "core/FM_Cancel.h"
#include "shell/F_Main.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

using CancelBox = ProgramFolderTest;

TEST_F(CancelBox, LoopStopsAfterTheItemDuringWhichCancelWasClicked)
{
    ScriptedResponder prompts;
    F_Main main;
    QPointer<FM_Cancel> box;
    XCancelBoxShow("Adding Labels", box);
    ASSERT_TRUE(box);
    EXPECT_FALSE(main.toolbarStrip()->isEnabled());
    EXPECT_EQ(box->Tag, " ");

    int itemsDone = 0;
    int clickedDuring = -1;
    for (int item = 0; item < 100; ++item) {
        if (item == 41) {
            // The click arrives while item 41 runs; it is seen at the next yield.
            clickedDuring = item;
            QTimer::singleShot(0, box,
                               [&] { QTest::mouseClick(box->findChild<QPushButton*>("Cmd_Cancel"), Qt::LeftButton); });
        }
        ++itemsDone;
        XPromptPercent(qint16(itemsDone * 100 / 100));
        if (XCancelBoxCancelled(box))
            break;
    }
    // Item 41 is still counted before the poll ends the loop, so 42 items are done, 41 + 1; a
    // missed click would give 100.
    EXPECT_EQ(itemsDone, clickedDuring + 1);
    EXPECT_EQ(prompts.beeps, 1);
    XCancelBoxUnload(box);
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(main.toolbarStrip()->isEnabled());
    EXPECT_EQ(XScreenMousePointer(), 0);
}

TEST_F(CancelBox, ShowingAgainReusesTheBoxAndResetsItsTag)
{
    ScriptedResponder prompts;
    QPointer<FM_Cancel> box;
    XCancelBoxShow("First", box);
    FM_Cancel* first = box;
    // A tag that differs from the blank one shows whether the second call resets a reused box.
    box->Tag = "C";
    XCancelBoxShow("Second", box);
    EXPECT_EQ(box.data(), first);
    EXPECT_EQ(box->Tag, " ");
    EXPECT_EQ(box->prompt(), "Second");
    XCancelBoxUnload(box);
    XCancelBoxUnload(box);  // an empty reference does nothing
}

}  // namespace
