#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "layouts/M_Barcode.h"
#include "library/M_CCDB.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "session/M_DBCreate.h"
#include "session/M_Session.h"
#include "shell/F_Main.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

struct MainWindowCase {
    int button;
    int viewItem;
    bool open;
};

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
    // File > New by its key (Ctrl+N), the new file named `path` and its making confirmed.
    static void newDatabase(F_Main& main, ScriptedResponder& prompts, const QString& path)
    {
        prompts.allowAnyMessage();
        prompts.expectFile(path).expectMessage(QFileInfo(path).fileName(), vb::vbYes);
        QApplication::setActiveWindow(&main);
        QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
        prompts.verifyAllShown();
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

// A start stopped between making its instance lock and writing itself into it left the lock empty,
// or a lock holds what names no process: the next start takes it as stale and comes up.
TEST_F(MainWindow, AnInstanceLockThatNamesNoHolderIsStale)
{
    QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty())
        runtimeDir = QDir::tempPath();
    const QString lock = runtimeDir + "/" + F_Main::instanceKey() + ".lock";
    for (const QByteArray& left : {QByteArray(), QByteArray("\n\n"), QByteArray("not a process\n")}) {
        SCOPED_TRACE(left.toStdString());
        {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(left);
        }
        ScriptedResponder prompts;
        F_Main main;
        ASSERT_TRUE(main.Load()) << "the start is not taken for a second one";
        qint64 holder = 0;
        QString host;
        QString application;
        QLockFile held(lock);
        EXPECT_FALSE(held.tryLock(0));
        EXPECT_TRUE(held.getLockInfo(&holder, &host, &application));
        EXPECT_EQ(holder, QCoreApplication::applicationPid());
    }
}

// A prepared database or library in the program folder that cannot be read (cut short) is passed
// over at a first start: its files are built step by step, as when it is missing, and the
// program comes up with sound files.
class DamagedPreparedFile : public MainWindow, public testing::WithParamInterface<const char*> {};

TEST_P(DamagedPreparedFile, IsPassedOverAtAFirstStart)
{
    const QString prepared = SysAppFile(GetParam());
    QFile preparedFile(prepared);
    ASSERT_TRUE(preparedFile.open(QIODevice::ReadOnly));
    const QByteArray whole = preparedFile.readAll();
    preparedFile.close();
    for (const qsizetype cutTo : {qsizetype(0), qsizetype(1500), whole.size() / 2}) {
        SCOPED_TRACE(cutTo);
        ASSERT_TRUE(preparedFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        preparedFile.write(whole.left(cutTo));
        preparedFile.close();
        const QStringList made{"_WCLDBTS._TS", "_WCLDBLP._LP", "SORVATLI.CCL"};
        for (const QString& file : made + QStringList{"SORVATLI.BLI"})
            QFile::remove(SysDataFile(file));
        ScriptedResponder prompts;
        {
            F_Main main;
            ASSERT_TRUE(start(main));
            EXPECT_TRUE(gLibReady);
            EXPECT_TRUE(main.close());
        }
        for (const QString& file : made) {
            SCOPED_TRACE(file.toStdString());
            dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(SysDataFile(file), false, true);
            dao::Statement check = db->connection().prepareOnce(QStringLiteral("PRAGMA integrity_check"));
            ASSERT_TRUE(check.step());
            EXPECT_EQ(check.value(0).toString(), "ok");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, DamagedPreparedFile, testing::Values(kPreparedDatabaseFile, kPreparedLibraryFile));

// A button of the toolbar whose View-menu entry is disabled (its slot, library or queue not open)
// opens nothing, whatever click reaches it; with the entry enabled it offers its views.
TEST_F(MainWindow, ASlotButtonOpensNothingWhileItsViewMenuEntryIsDisabled)
{
    ScriptedResponder prompts;
    F_Main main;
    ASSERT_TRUE(start(main));
    const MainWindowCase cases[] = {{11, 1, false}, {13, 3, false}, {15, 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_EQ(main.menuItem("MV", c.viewItem)->isEnabled(), c.open);
        // A chooser that shows is left without a choice.
        bool chooserShown = false;
        QTimer::singleShot(50, [&chooserShown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                chooserShown = true;
                QTest::keyClick(popup, Qt::Key_Escape);
            }
        });
        QTest::mouseClick(main.toolbarButton(c.button), Qt::LeftButton);
        QTest::qWait(100);
        EXPECT_EQ(chooserShown, c.open);
        EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    }
    EXPECT_TRUE(main.close());
}

// File > New into a folder that does not exist says what went wrong in the box's text, titled
// with where it went wrong.
TEST_F(MainWindow, ANewDatabaseThatCannotBeMadeSaysWhyInTheBoxText)
{
    ScriptedResponder prompts;
    F_Main main;
    ASSERT_TRUE(start(main));
    newDatabase(main, prompts, appDir() + "/missing/New.CLD");
    ASSERT_FALSE(prompts.shown.empty());
    const ScriptedResponder::Shown& box = prompts.shown.back();
    EXPECT_EQ(box.kind.toStdString(), "message");
    EXPECT_EQ(box.title.toStdString(), "DBMakeStruct");
    EXPECT_TRUE(box.text.contains("missing")) << box.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(appDir() + "/missing"));
    EXPECT_TRUE(main.close());
}

// The View menu's item of a slot names the database open in it beside its number, as the slot's
// toolbar button does in its tip; closed, the item shows its number alone again.
TEST_F(MainWindow, TheViewMenuNamesTheDatabaseOpenInEachSlot)
{
    ScriptedResponder prompts;
    F_Main main;
    ASSERT_TRUE(start(main));
    newDatabase(main, prompts, appDir() + "/Hall.CLD");
    ASSERT_TRUE(QTest::qWaitFor([&main] { return !main.toolbarButton(10)->isHidden(); }, 5000));
    const QString name = main.toolbarButton(10)->toolTip();
    ASSERT_TRUE(name.contains("Hall")) << name.toStdString();

    QMenu* view = main.topMenu("MV");
    QApplication::setActiveWindow(&main);
    QTest::keyClick(&main, Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 3000));
    EXPECT_EQ(view->actions()[0]->text().toStdString(), ("&1. " + name).toStdString());
    EXPECT_TRUE(view->actions()[0]->isEnabled());
    EXPECT_EQ(view->actions()[1]->text().toStdString(), "&2") << "a free slot keeps its number alone";
    QTest::keyClick(view, Qt::Key_Escape);

    ASSERT_TRUE(DBClose(0));
    EXPECT_EQ(view->actions()[0]->text().toStdString(), "&1.");
    EXPECT_FALSE(view->actions()[0]->isEnabled());
    EXPECT_TRUE(main.close());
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
