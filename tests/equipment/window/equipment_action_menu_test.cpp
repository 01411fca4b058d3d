#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "equipment/window/EquipmentWindowFixture.h"
#include "platform/ui/DBGrid.h"
#include "platform/prompts/Prompts.h"
#include "shell/F_Main.h"
#include "support/ScriptedResponder.h"

namespace {

// What the user asks for while the insert-mode menu of the action button is up.
enum class Meanwhile { CloseBox, ProgramClose, ActionAgain };

struct MeanwhileCase {
    Meanwhile act;
    const char* name;
    bool closesWindow;
};

void PrintTo(const MeanwhileCase& c, std::ostream* os) { *os << c.name; }

class ActionMenuMeanwhile : public EquipmentWindowTest, public testing::WithParamInterface<MeanwhileCase> {};

// The menu is a step of the command that showed it: a close asked for while it is up waits until
// the command has ended and is then carried out; the menu is not shown a second time over itself;
// the command takes the item chosen on its window, which is still there.
TEST_P(ActionMenuMeanwhile, WaitsForTheMenuAndItsCommand)
{
    ScriptedResponder responder;
    responder.allowAnyMessage(vb::vbYes);
    gDBSlots[kSlot].EQIOADD = 2;
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(main.get());
    window->tdbg_Equip->setFocus();
    const QPointer<f_Equipment> alive(window);
    const QPointer<QMdiSubWindow> frame(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    QMenu* menu = main->topMenu("MH5");
    int shows = 0;
    const QMetaObject::Connection counting = QObject::connect(menu, &QMenu::aboutToShow, [&shows] { ++shows; });

    bool acted = false, aliveWhileUp = false, mainShownWhileUp = false;
    QPointer<QPushButton> action(window->cmd_action);
    QTimer acting;
    QObject::connect(&acting, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != menu || acted)
            return;
        acted = true;
        switch (GetParam().act) {
        case Meanwhile::CloseBox:
            frame->close();
            break;
        case Meanwhile::ProgramClose:
            main->close();
            break;
        case Meanwhile::ActionAgain:
            if (action)
                QTest::mouseClick(action, Qt::LeftButton);
            break;
        }
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        aliveWhileUp = alive;
        mainShownWhileUp = main->isVisible();
    });
    // Every menu that shows once the act is done is answered with the same item.
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* up = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!up || !acted)
            return;
        for (QAction* item : up->actions())
            if (item->isVisible() && item->text() == "Insert: I/O, Name") {
                up->setActiveAction(item);
                QTest::keyClick(up, Qt::Key_Return);
                return;
            }
    });
    acting.start(10);
    answering.start(10);
    // A menu whose wait never ends would hold the test: every loop is ended after a while.
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);

    QTest::mouseClick(window->cmd_action, Qt::LeftButton);
    watchdog.stop();
    acting.stop();
    answering.stop();
    EXPECT_TRUE(acted);
    EXPECT_FALSE(stuck) << "the menu's wait did not end";
    EXPECT_EQ(shows, 1) << "the menu was shown over itself";
    EXPECT_TRUE(aliveWhileUp) << "the window closed under its command";
    EXPECT_TRUE(mainShownWhileUp) << "the program closed under the command";
    EXPECT_EQ(gDBSlots[kSlot].EQIOADD, 13) << "the command did not take the item chosen";

    for (int i = 0; i < 100 && alive && GetParam().closesWindow; ++i) {
        QTest::qWait(10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(!alive, GetParam().closesWindow) << "the close asked for was not carried out afterwards";
    EXPECT_EQ(main->isVisible(), GetParam().act != Meanwhile::ProgramClose);
    QObject::disconnect(counting);
}

INSTANTIATE_TEST_SUITE_P(EquipmentWindow, ActionMenuMeanwhile,
                         testing::Values(MeanwhileCase{Meanwhile::CloseBox, "CloseBox", true},
                                         MeanwhileCase{Meanwhile::ProgramClose, "ProgramClose", true},
                                         MeanwhileCase{Meanwhile::ActionAgain, "ActionButtonAgain", false}),
                         [](const testing::TestParamInfo<MeanwhileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
