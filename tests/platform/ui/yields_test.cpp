#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
