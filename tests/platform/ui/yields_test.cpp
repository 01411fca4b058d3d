#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/MenuStep.h"
#include "platform/ui/Yields.h"

namespace {

// A window with a button captioned "&Go" that counts its clicks.
class AccessKeyClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        go = new QPushButton("&Go", &window);
        QObject::connect(go, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }
    void pressAccessKey()
    {
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(go->isDown()) << "the key presses the button";
    }

    QDialog window;
    QPushButton* go = nullptr;
    int clicks = 0;
};

// The access key clicks its button a moment after the key: a box or a run that comes up within
// that moment has the click wait until it is gone, so that no command starts under it.
TEST_F(AccessKeyClicks, WaitForABoxOrARunThatCameUpWithinTheirDelay)
{
    pressAccessKey();
    QDialog box;
    int clicksUnderBox = -1;
    QTimer::singleShot(300, &box, [&] {
        clicksUnderBox = clicks;
        box.reject();
    });
    ExecModal(box);
    EXPECT_EQ(clicksUnderBox, 0) << "clicked under the box";
    QTest::qWait(250);
    EXPECT_EQ(clicks, 1) << "clicked once the box was gone";

    pressAccessKey();
    {
        const YieldScope running;
        QTest::qWait(300);
        EXPECT_EQ(clicks, 1) << "clicked while a command ran";
    }
    QTest::qWait(250);
    EXPECT_EQ(clicks, 2) << "clicked once the command had ended";
}

// A button of a window that takes input while commands yield (a Cancel box), or of the box the
// running command opened, is clicked by its access key as ever.
TEST_F(AccessKeyClicks, ClickTheButtonsThatTakeInputMeanwhile)
{
    const YieldScope running;
    AllowInputWhileYielding(&window);
    pressAccessKey();
    QTest::qWait(250);
    EXPECT_EQ(clicks, 1);

    QDialog box;
    auto* answer = new QPushButton("&Answer", &box);
    QObject::connect(answer, &QPushButton::clicked, &box, &QDialog::accept);
    QTimer::singleShot(50, &box, [&box] { QTest::keyClick(&box, Qt::Key_A, Qt::AltModifier); });
    QTimer::singleShot(2000, &box, &QDialog::reject);
    EXPECT_EQ(ExecModal(box), QDialog::Accepted);
}

}  // namespace

// A popup menu is a step of the command that shows it: a close of its window waits for the
// command, the menu is not shown again over itself, and a window gone meanwhile chooses nothing.
TEST(PopupMenuStep, ClosesWaitASecondShowIsRefusedAndAGoneWindowChoosesNothing)
{
    auto* window = new QWidget;
    auto* box = new QLineEdit(window);
    window->show();
    QApplication::setActiveWindow(window);
    box->setFocus();
    QMenu menu;
    menu.addAction("A");
    QAction* b = menu.addAction("B");
    const QPointer<QWidget> alive(window);
    window->setAttribute(Qt::WA_DeleteOnClose);

    bool upMeanwhile = false;
    QAction* again = b;
    bool shownWhileUp = false;
    QTimer::singleShot(50, [&] {
        upMeanwhile = PopupMenuUp(menu);
        again = ExecPopupMenu(menu, {});
        window->close();
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shownWhileUp = alive && window->isVisible();
        menu.setActiveAction(b);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(ExecPopupMenu(menu, {}), b);
    EXPECT_TRUE(upMeanwhile);
    EXPECT_FALSE(PopupMenuUp(menu));
    EXPECT_EQ(again, nullptr) << "shown over itself";
    EXPECT_TRUE(shownWhileUp) << "closed under the menu";
    for (int i = 0; i < 50 && alive; ++i) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(alive) << "the close was not carried out after the menu";

    // The window the menu was asked from goes away by other means while it is up.
    auto* other = new QWidget;
    auto* field = new QLineEdit(other);
    other->show();
    QApplication::setActiveWindow(other);
    field->setFocus();
    QTimer::singleShot(50, [&] {
        delete other;
        menu.setActiveAction(b);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(ExecPopupMenu(menu, {}), nullptr);
}
