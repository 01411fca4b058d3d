#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "core/M_ErrorLog.h"
#include "core/M_System.h"
#include "layouts/M_Barcode.h"
#include "shell/F_Main.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

class MainWindow : public ProgramFolderTest {
protected:
    // Loads and shows the window the way the program does, and waits for start-up to end.
    bool start(F_Main& main)
    {
        if (!main.Load())
            return false;
        QSignalSpy finished(&main, &F_Main::startupFinished);
        main.show();
        EXPECT_TRUE(finished.wait(5000));
        return finished.value(0).value(0).toBool();
    }
};

TEST_F(MainWindow, StartUpEnablesMenusAndShowsTheToolbar)
{
    ScriptedResponder prompts;
    F_Main main;
    EXPECT_EQ(main.windowTitle(), "Vosta Labels - Vosta Rozura Rudodavi  Razora");
    ASSERT_TRUE(start(main));
    EXPECT_TRUE(main.started());
    EXPECT_TRUE(main.toolbarStrip()->isVisible());
    EXPECT_TRUE(main.topMenu("MF")->menuAction()->isEnabled());
    EXPECT_TRUE(main.topMenu("CV")->menuAction()->isEnabled());
    EXPECT_FALSE(main.topMenu("MH_1")->menuAction()->isVisible() && main.topMenu("MH_1")->isVisible());
    ASSERT_TRUE(main.paperData()) << "the paper data control is loaded from its library";
    EXPECT_GE(main.paperData()->metaObject()->indexOfMethod("LabsPerPage0()"), 0);
    EXPECT_TRUE(gBarcodeCtl) << "start-up took the main window's barcode control";

    // Closing with no database window open asks nothing and shuts down.
    EXPECT_TRUE(main.close());
}

TEST_F(MainWindow, FailedStartUpClosesWithoutQuestionAndWithMenusDisabled)
{
    ASSERT_TRUE(QDir(dataDir()).removeRecursively());
    ScriptedResponder prompts;
    prompts.expectMessage("Boot Error");
    F_Main main;
    EXPECT_FALSE(start(main));
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(main.topMenu("MF")->menuAction()->isEnabled());
    EXPECT_FALSE(main.findChild<QDialog*>("F_Splash")) << "the splash window is gone";
    prompts.verifyAllShown();
}

TEST_F(MainWindow, SecondInstanceAnnouncesItselfAndRestoresTheFirst)
{
    ScriptedResponder prompts;
    F_Main first;
    ASSERT_TRUE(first.Load());
    first.showMaximized();

    prompts.expectMessage("Database System is already running");
    F_Main second;
    EXPECT_FALSE(second.Load());
    EXPECT_EQ(second.windowTitle(), "... duplicate instance.");
    EXPECT_EQ(prompts.shown.back().title, "Vosta Labels for Windows");
    QTRY_VERIFY_WITH_TIMEOUT(!first.isMaximized(), 3000);
    prompts.verifyAllShown();
}

TEST_F(MainWindow, PromptTimeoutHidesTextAndBarUnlessAPromptComesFirst)
{
    ScriptedResponder prompts;
    F_Main main;
    main.show();
    XPrompt(false, "Working");
    XPromptPercent(25);
    EXPECT_TRUE(main.percentBar()->isVisible());
    XPromptTimeout(10);
    XPrompt(false, "Still working");
    QTest::qWait(30);
    EXPECT_TRUE(main.promptLabel()->isVisible());
    EXPECT_TRUE(main.percentBar()->isVisible());
    XPromptTimeout(10);
    QTRY_VERIFY_WITH_TIMEOUT(!main.promptLabel()->isVisible() && !main.percentBar()->isVisible(), 2000);
}

}  // namespace
