#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "labelrows/M_CID.h"
#include "shell/FM_Options.h"
#include "shell/GuardedApplication.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

class EventGuard : public LabelDatabaseTest {
protected:
    // Clicks `button` the way the program's event loop delivers the click.
    static void clickGuarded(QPushButton* button)
    {
        const QPoint centre = button->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        for (QMouseEvent* event : {&press, &release})
            DeliverGuarded(button, [&] { return QApplication::sendEvent(button, event); });
    }

    ScriptedResponder prompts;
};

// A cable-ID number too large for its field reaches Close (set as a stored value would be, past
// the box's own check): the error stops at the event loop, is logged with the control it came
// from, shown as the popup setting says, and the dialog and the program go on.
TEST_F(EventGuard, AnErrorEscapingAHandlerIsLoggedShownAndTheProgramGoesOn)
{
    ELogOpenClose(true);
    gShowPopups = true;
    prompts.expectMessage("Overflow");
    FM_Options options;
    options.show();
    options.findChild<QLineEdit*>("Txt_Field(2)")->setText("1e10");
    auto* close = options.findChild<QPushButton*>("Cmd_Action(0)");
    clickGuarded(close);

    prompts.verifyAllShown();
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().endsWith(": 6 - Overflow - FM_Options Cmd_Action(0)"))
        << logLines().last().toStdString();
    EXPECT_EQ(gErrRec.Number, 6);
    EXPECT_TRUE(options.isVisible());

    // The dialog still answers: a number it can hold closes it.
    options.findChild<QLineEdit*>("Txt_Field(2)")->setText("5");
    clickGuarded(close);
    EXPECT_TRUE(options.isHidden());
    EXPECT_EQ(gCIDDefault.Number, 5);
}

TEST_F(EventGuard, AnErrorOfAnyKindIsReportedWithItsSource)
{
    ELogOpenClose(true);
    gShowPopups = false;
    QWidget window;
    window.setObjectName("F_Test");
    QObject::connect(new QPushButton(&window), &QPushButton::clicked, [] { throw std::runtime_error("broken"); });
    auto* button = window.findChild<QPushButton*>();
    button->setObjectName("cmd_Go");
    window.show();
    clickGuarded(button);
    EXPECT_EQ(gErrRec.Number, 51);
    EXPECT_EQ(gErrRec.Source, "F_Test cmd_Go");
    EXPECT_EQ(EscapedErrorSource(&window), "F_Test");
    EXPECT_EQ(EscapedErrorSource(new QObject(&window)), "QObject");
}

}  // namespace
