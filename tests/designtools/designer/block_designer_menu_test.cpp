#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/data/M_System.h"
#include "designtools/blocks/M_BlockStore.h"
#include "designtools/designer/FM_BlockBlder.h"
#include "shell/MenuFixture.h"
#include "support/ModalAnswer.h"

namespace {

constexpr int kBlockDesignerItem = 1;

// The block designer opened from the main window's menu, with the block stores in the data folder
// or without them.
class BlockDesignerFromMenu : public MenuTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        if (GetParam()) {
            ASSERT_TRUE(BlockStoresCreate(SysGetDataDir()));
        }
        start();
    }

    // Opens the designer from the menu, runs `act` on it and closes it with Escape; a designer
    // still open afterwards fails the test and is closed without its changes.
    void openDesigner(std::function<void(FM_BlockBlder&)> act)
    {
        bool ran = false;
        WhenModal<FM_BlockBlder>([&](FM_BlockBlder& designer) {
            ran = true;
            QApplication::setActiveWindow(&designer);
            act(designer);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            if (designer.isVisible()) {
                ADD_FAILURE() << "Escape left the designer open";
                designer.design().editDrawing()->DataChanged = false;
                designer.reject();
            }
        });
        click("CV", kBlockDesignerItem);
        EXPECT_TRUE(ran);
    }
};

// With no drawing open the panel offers only its help: Ctrl+Tab and Ctrl+Shift+Tab bring up none of
// the pages the help command hid, keys typed then change no drawing, and Escape closes the window
// without a question (one answered Yes here, as a user would).
TEST_P(BlockDesignerFromMenu, WithoutADrawingCtrlTabReachesNoHiddenPageAndEscapeAsksNothing)
{
    prompts.allowAnyMessage(vb::vbYes);
    openDesigner([](FM_BlockBlder& designer) {
        QTest::mouseClick(designer.Img_TBar[6], Qt::LeftButton);
        ASSERT_TRUE(designer.txt_Notes[1]->isVisible());
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            designer.txt_Notes[1]->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            EXPECT_EQ(designer.SSTab_Note_Help->currentIndex(), FM_BlockBlder::TabHelp) << modifiers;
            QTest::keyClicks(QApplication::focusWidget(), "Acme");
            EXPECT_FALSE(designer.design().drawing().DataChanged) << modifiers;
        }
    });
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stores, BlockDesignerFromMenu, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Open" : "Missing"; });

}  // namespace
