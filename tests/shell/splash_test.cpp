/*
 * Shows a plain and a modal splash together, so the modal one's extra height is measured against
 * the plain one instead of a fixed number.
 */
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/F_Splash.h"

namespace {

TEST(Splash, ModalInstanceIsTallerByItsCloseButtonWhichClosesIt)
{
    F_Splash startup;
    startup.show();
    F_Splash modal;
    modal.IsModal = -1;
    modal.show();
    auto* close = modal.findChild<QPushButton*>("cmd_Action");
    ASSERT_TRUE(close);
    EXPECT_FALSE(startup.findChild<QPushButton*>("cmd_Action")->isVisible());
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->text(), "&Close");
    EXPECT_EQ(modal.height() - startup.height(), close->height());
    EXPECT_NEAR(close->geometry().center().x(), modal.width() / 2, 1);
    // The key goes to the window, not to the button.
    QTest::keyClick(&modal, Qt::Key_Escape);
    EXPECT_FALSE(modal.isVisible());
}

}  // namespace
