#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <map>
#include <cstring>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "conversion/fm_dbutils.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "session/M_DBCreate.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/FileLock.h"
#include "support/CommittingWriter.h"
#include "support/FailingSyncs.h"
#include "support/FileSizeLimit.h"
#include "support/KillSwitch.h"
#include "support/LargeDatabase.h"
#include "support/LoopPauses.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"

namespace {

struct ActionCase {
    int button;
    QString title;
};

struct RenameCase {
    QString answer;
    QString message;  // empty when the rename goes through
};

struct RepairCase {
    int button;
    QString title;
    QString report;
};

enum Button { Copy, Rename, Delete, Defragment, Repair };

const char kBackupQuestion[] = "Have You Made Backups Recently";

// A writer of `file` killed in the middle of a change: a table it was filling, its pages partly
// in the file already, and the journal that takes them back left hot beside it.
void KillWriterMidChange(const QString& file)
{
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA cache_size = 2; BEGIN; CREATE TABLE Unfinished (x); WITH RECURSIVE n(i) AS "
                     "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO Unfinished SELECT "
                     "randomblob(300) FROM n",
                     nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    waitpid(pid, nullptr, 0);
}

// The utilities window opened on a folder of databases, driven as the user drives it.
class DBUtilsWindow : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        folder_ = appDir() + "/Sites";
        QDir().mkpath(folder_);
        gLastDir = folder_;
        // The trash of this test, not the user's: the data folder of the test's home.
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(appDir()));
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        XSetMainServices(&status_);
    }
    void TearDown() override
    {
        XSetMainServices(nullptr);
        qputenv("HOME", savedHome_);
        for (qint16 slot = 0; slot <= 3; ++slot)
            gDBSlots[slot].Path.clear();
        LabelDatabaseTest::TearDown();
    }

    QString site(const QString& name) const { return folder_ + "/" + name; }
    // A label database as the program makes one, in the folder of the window.
    QString makeSite(const QString& name)
    {
        EXPECT_TRUE(DBMakeStruct(site(name), true)) << gErrRec.Description.toStdString();
        return site(name);
    }

    // Opens the window on the folder and clicks the file's entry in the file list.
    std::unique_ptr<fm_dbutils> openOn(const QString& name)
    {
        auto window = std::make_unique<fm_dbutils>();
        window->show();
        select(*window, name);
        return window;
    }
    static void select(fm_dbutils& window, const QString& name)
    {
        auto* files = window.findChild<QListWidget*>("flb_files");
        const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        files->scrollToItem(found.first());
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found.first()).center());
    }
    static void click(fm_dbutils& window, int button)
    {
        QTest::mouseClick(window.findChild<QPushButton*>(QString("cmd_action(%1)").arg(button)), Qt::LeftButton);
    }
    static bool actionsEnabled(fm_dbutils& window)
    {
        return window.findChild<QPushButton*>("cmd_action(0)")->isEnabled();
    }
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString folder_;
    StatusRecorder status_;

private:
    QByteArray savedHome_;
};

TEST_F(DBUtilsWindow, OnlyANameWithOneThreeLetterExtensionIsSelected)
{
    makeSite("North.CLD");
    for (const char* name : {"North.old.CLD", "Lower.cld", "Ab.xy.CLD"})
        writeFile(site(name), "x");
    ScriptedResponder prompts;
    auto window = openOn("North.CLD");
    EXPECT_EQ(window->windowTitle(), "Datatbase Utilities - North.CLD");
    EXPECT_FALSE(window->findChild<QPlainTextEdit*>("txt_finfo")->toPlainText().isEmpty());
    EXPECT_TRUE(actionsEnabled(*window));

    select(*window, "North.old.CLD");
    EXPECT_EQ(window->windowTitle(), "Datatbase Utilities");
    EXPECT_TRUE(window->findChild<QPlainTextEdit*>("txt_finfo")->toPlainText().isEmpty());
    EXPECT_FALSE(actionsEnabled(*window));

    select(*window, "Lower.cld");
    EXPECT_EQ(window->selectedFile(), "Lower.cld") << "the extension is compared without regard to case";

    QDir().mkdir(site("Sub"));
    ASSERT_TRUE(window->setFolderPath(site("Sub")));
    EXPECT_TRUE(window->selectedFile().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Datatbase Utilities");
}

TEST_F(DBUtilsWindow, EveryActionRefusesADatabaseOpenInAUserSlot)
{
    gDBSlots[2].Path = makeSite("North.CLD");
    for (const ActionCase& refused :
         {ActionCase{Copy, "Copy Vosta Labels Database"}, ActionCase{Rename, "Rename Vosta Labels Database"},
          ActionCase{Delete, "Delete Vosta Labels Database"},
          ActionCase{Defragment, "Defragment Vosta Labels Database"},
          ActionCase{Repair, "Repair Vosta Labels Database"}}) {
        ScriptedResponder prompts;
        if (refused.button >= Defragment)
            prompts.expectMessage(kBackupQuestion, vb::vbYes);
        prompts.expectMessage("Database is Open\r\nNorth.CLD");
        auto window = openOn("North.CLD");
        click(*window, refused.button);
        prompts.verifyAllShown();
        EXPECT_EQ(prompts.shown.back().title, refused.title);
    }
    EXPECT_EQ(entries(folder_), QStringList{"North.CLD"}) << "nothing was copied, renamed or backed up";
}

TEST_F(DBUtilsWindow, RenameTakesAPlainNameAndRefusesBadCharactersAndTakenNames)
{
    makeSite("North.CLD");
    makeSite("South.CLD");
    for (const RenameCase& rename :
         {RenameCase{"North.2", "North.2 contains invalid characters: \r\n.\r\n\r\n"},
          RenameCase{"a/b:c", "a/b:c contains invalid characters: \r\n/:\r\n\r\n"},
          RenameCase{"SOUTH", "This Database already Exists\r\nSOUTH.CLD"}, RenameCase{"North 2", ""}}) {
        ScriptedResponder prompts;
        prompts.expectInput("Rename North.CLD to ", rename.answer);
        if (!rename.message.isEmpty())
            prompts.expectMessage(rename.message);
        auto window = openOn("North.CLD");
        click(*window, Rename);
        prompts.verifyAllShown();
    }
    EXPECT_EQ(entries(folder_), (QStringList{"North 2.CLD", "South.CLD"}));
    EXPECT_EQ(status_.texts.last(), "North.CLD renamed to North 2.CLD");
}

TEST_F(DBUtilsWindow, CopyWritesAWholeCopyAndRefusesAnExistingTarget)
{
    const QString north = makeSite("North.CLD");
    makeSite("South.CLD");
    ScriptedResponder prompts;
    auto window = openOn("North.CLD");
    prompts.expectFile(site("South.CLD"));
    prompts.expectMessage("This Database already Exists\r\nSouth.CLD");
    click(*window, Copy);
    prompts.expectFile(site("West.CLD"));
    click(*window, Copy);
    prompts.verifyAllShown();
    EXPECT_EQ(contents(site("West.CLD")), contents(north));
    EXPECT_EQ(status_.texts.last(), "Database Copied");
    EXPECT_EQ(entries(folder_), (QStringList{"North.CLD", "South.CLD", "West.CLD"}));
}

// A copy that the disk takes but refuses to sync is no copy: nothing stands under the new name,
// the database copied from is as it was, and the failure is told with the system's reason.
TEST_F(DBUtilsWindow, ACopyWhoseSyncIsRefusedIsToldAndLeavesNoCopy)
{
    const QString north = makeSite("North.CLD");
    const QByteArray before = contents(north);
    ScriptedResponder prompts;
    auto window = openOn("North.CLD");
    prompts.expectFile(site("West.CLD"));
    gErrRec = {};
    {
        const failing_syncs::Refused refusedSyncs;
        click(*window, Copy);
    }
    prompts.verifyAllShown();
    EXPECT_EQ(entries(folder_), QStringList{"North.CLD"});
    EXPECT_EQ(contents(north), before);
    EXPECT_TRUE(gErrRec.Description.contains(QString::fromLocal8Bit(std::strerror(EIO))))
        << gErrRec.Description.toStdString();
    EXPECT_TRUE(logLines().last().contains(gErrRec.Description));
    EXPECT_NE(status_.texts.value(status_.texts.size() - 1), "Database Copied");
}

// A copy onto a disk that fills up part-way, and the backup copy that a defragment and a repair
// make first: each is told with the system's reason, never as an unknown error, and leaves
// nothing behind, not even the backup's folder.
TEST_F(DBUtilsWindow, ACopyOntoAFullDiskIsToldWithTheSystemsReasonAndLeavesNothing)
{
    const QString north = makeSite("North.CLD");
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    ScriptedResponder prompts;
    auto window = openOn("North.CLD");
    prompts.expectFile(site("West.CLD"));
    prompts.expectMessage(kBackupQuestion, vb::vbYes).expectMessage("Unable to Create Backup Copy");
    prompts.expectMessage(kBackupQuestion, vb::vbYes).expectMessage("Unable to Create Backup Copy");
    for (const int button : {Copy, Defragment, Repair}) {
        SCOPED_TRACE(button);
        gErrRec = {};
        {
            const FileSizeLimit fullDisk(4096);
            click(*window, button);
        }
        EXPECT_TRUE(gErrRec.Description.contains(reason)) << gErrRec.Description.toStdString();
        EXPECT_FALSE(gErrRec.Description.contains("Unknown error")) << gErrRec.Description.toStdString();
        EXPECT_EQ(entries(folder_), QStringList{"North.CLD"});
    }
    prompts.verifyAllShown();
    EXPECT_TRUE(prompts.shown.back().text.contains(reason)) << prompts.shown.back().text.toStdString();
}

// Rename, delete, defragment and repair refuse a database that another program holds open, and
// say so; the file stays as it was under its name.
TEST_F(DBUtilsWindow, ADatabaseHeldOpenElsewhereIsRefusedAsInUse)
{
    const QString north = makeSite("North.CLD");
    const QByteArray before = contents(north);
    const auto holder = dao::FileLock::Acquire(north, dao::FileLock::Mode::Shared, false);
    ScriptedResponder prompts;
    auto window = openOn("North.CLD");
    for (const int button : {Rename, Delete, Defragment, Repair}) {
        SCOPED_TRACE(button);
        if (button >= Defragment)
            prompts.expectMessage(kBackupQuestion, vb::vbYes);
        prompts.expectMessage("in use by another program or user");
        status_.texts.clear();
        click(*window, button);
        prompts.verifyAllShown();
        EXPECT_TRUE(status_.texts.join('\n').contains("in use by another program or user"))
            << status_.texts.join('\n').toStdString();
        EXPECT_EQ(contents(north), before);
    }
    EXPECT_EQ(entries(folder_), (QStringList{"North.CLD", "North.CLD-lock"}));
}

// Copy and rename take the database as its last commit left it, never the pages of a change its
// killed writer left unfinished, and leave no journal behind under any name.
TEST_F(DBUtilsWindow, CopyAndRenameTakeBackAChangeAKilledWriterLeftUnfinished)
{
    makeSite("North.CLD");
    KillWriterMidChange(site("North.CLD"));
    ASSERT_TRUE(QFile::exists(site("North.CLD-journal")));
    ScriptedResponder prompts;
    auto window = openOn("North.CLD");
    prompts.expectFile(site("West.CLD"));
    click(*window, Copy);
    prompts.expectInput("Rename North.CLD to ", "South");
    click(*window, Rename);
    prompts.verifyAllShown();
    EXPECT_EQ(entries(folder_), (QStringList{"South.CLD", "West.CLD"}));
    for (const char* name : {"West.CLD", "South.CLD"}) {
        SCOPED_TRACE(name);
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(site(name), false);
        EXPECT_EQ(scalar(*db, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(scalar(*db, "SELECT count(*) FROM sqlite_master WHERE name = 'Unfinished'").toInt(), 0);
    }
}

// Keeps the backup that a defragment or a repair made, as it stands when the work on the database
// begins, and holds the database from then on as another program would, so that the work is
// refused and leaves the database to its writer.
class BackupKeeper : public StatusRecorder {
public:
    BackupKeeper(QString database, QString backup, QString kept)
        : database_(std::move(database)), backup_(std::move(backup)), kept_(std::move(kept))
    {
    }
    void showPromptText(const QString& text) override
    {
        StatusRecorder::showPromptText(text);
        if (text != "Defragmenting Database" && text != "Repairing Database")
            return;
        QFile::remove(kept_);
        kept = QFile::copy(backup_, kept_);
        holder = dao::FileLock::Acquire(database_, dao::FileLock::Mode::Shared, false);
    }

    bool kept = false;
    std::unique_ptr<dao::FileLock> holder;

private:
    QString database_, backup_, kept_;
};

// Copies of a database that another program commits to all the while: the utilities' Copy and
// the backups that a defragment and a repair make first. Each copy holds one commit of the file:
// it passes the integrity check and holds whole transactions of the other program only.
TEST_F(DBUtilsWindow, CopiesOfADatabaseAnotherProgramCommitsToHoldOneCommitEach)
{
    const QString north = makeSite("North.CLD");
    BackupKeeper keeper(north, site("North.DIR/North.CLD"), appDir() + "/kept.CLD");
    XSetMainServices(&keeper);
    CommittingWriter writer(north);
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    auto window = openOn("North.CLD");
    qint64 firstRound = -1;
    qint64 lastRound = 0;
    std::map<int, int> problems;  // by button
    const auto check = [&](const QString& copy, int button, int made) {
        const QString problem = CommittingWriter::copyProblem(copy, lastRound);
        if (firstRound < 0)
            firstRound = lastRound;
        if (!problem.isEmpty() && ++problems[button] <= 2)
            ADD_FAILURE() << "button " << button << ", copy " << made << ": " << problem.left(300).toStdString();
    };
    for (int made = 0; made < 450; ++made) {
        const int button = made < 200 ? Copy : made % 2 ? Defragment : Repair;
        if (button == Copy) {
            prompts.expectFile(site("West.CLD"));
            click(*window, Copy);
            ASSERT_EQ(keeper.texts.last(), "Database Copied") << made;
            check(site("West.CLD"), button, made);
            QFile::remove(site("West.CLD"));
        } else {
            keeper.kept = false;
            click(*window, button);
            keeper.holder.reset();
            ASSERT_TRUE(keeper.kept) << made;
            check(appDir() + "/kept.CLD", button, made);
        }
    }
    writer.stop();
    XSetMainServices(nullptr);
    EXPECT_EQ(problems, (std::map<int, int>{}));
    EXPECT_GT(lastRound, firstRound + 10) << "the other program committed while the copies were made";
}

// A defragment stopped part-way left its copy and that copy's journal; the next one clears them.
TEST_F(DBUtilsWindow, ADefragmentClearsWhatAStoppedOneLeft)
{
    makeSite("North.CLD");
    writeFile(site("North.C01"), QByteArray(4096, 'z'));
    writeFile(site("North.C01-journal"), QByteArray(512, 'j'));
    ScriptedResponder prompts;
    prompts.expectMessage(kBackupQuestion, vb::vbYes);
    auto window = openOn("North.CLD");
    click(*window, Defragment);
    prompts.verifyAllShown();
    EXPECT_EQ(status_.texts.last(), "Defragmenting - Completed");
    EXPECT_EQ(entries(folder_), QStringList{"North.CLD"});
}

// A defragment killed at any of its writes leaves the database with its content, and the next
// one completes whatever the killed one left.
TEST_F(DBUtilsWindow, ADefragmentKilledAtAnyWriteLeavesTheDatabaseWholeAndTheNextOneCompletes)
{
    const QString north = makeSite("North.CLD");
    const QString before = databaseText(north);
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    auto window = openOn("North.CLD");
    const auto defragment = [&window] { click(*window, Defragment); };
    const qint64 total = RunInChild([] {}, defragment, 0);
    ASSERT_GT(total, 0);
    for (qint64 killAt : KillPoints(total, 10)) {
        SCOPED_TRACE(killAt);
        RunInChild([] {}, defragment, killAt);
        EXPECT_EQ(databaseText(north), before);
        click(*window, Defragment);
        EXPECT_EQ(status_.texts.last(), "Defragmenting - Completed");
        EXPECT_EQ(entries(folder_), QStringList{"North.CLD"});
        EXPECT_EQ(databaseText(north), before);
    }
}

TEST_F(DBUtilsWindow, DeleteRefusesReadOnlyAndPasswordProtectedDatabasesAndTrashesTheRest)
{
    const QString locked = makeSite("Locked.CLD");
    {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(locked, true);
        db->Execute("UPDATE C SET PUZZSP = 'secret'");
    }
    const QString readOnly = makeSite("Fixed.CLD");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    makeSite("North.CLD");

    ScriptedResponder prompts;
    auto window = openOn("Fixed.CLD");
    prompts.expectMessage("Unable to Delete Database:\r\nFixed.CLD\r\n\r\nDatabase is Read Only");
    click(*window, Delete);
    select(*window, "Locked.CLD");
    prompts.expectMessage("Unable to Delete Database:\r\nLocked.CLD\r\nDatabase is Password Protected");
    click(*window, Delete);
    select(*window, "North.CLD");
    prompts.expectMessage("Recycle Bin", vb::vbNo);
    click(*window, Delete);
    EXPECT_TRUE(QFile::exists(site("North.CLD"))) << "the user kept it";
    prompts.expectMessage("Recycle Bin", vb::vbYes);
    click(*window, Delete);
    prompts.verifyAllShown();

    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(entries(folder_), (QStringList{"Fixed.CLD", "Locked.CLD"}));
    EXPECT_EQ(status_.texts.last(), "Database Deleted (sent to Recycle Bin)");
    EXPECT_EQ(entries(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files"),
              QStringList{"North.CLD"});
    EXPECT_TRUE(window->selectedFile().isEmpty());
}

// A user whose data folder does not exist yet: the delete makes the desktop's trash there, as the
// desktop would, and sends the database into it, never into a folder of the working directory.
TEST_F(DBUtilsWindow, DeleteMakesTheDesktopsTrashWhenItIsMissing)
{
    makeSite("North.CLD");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_TRUE(QDir(data).removeRecursively());
    const QString working = QDir::currentPath();
    QDir::setCurrent(appDir());
    ScriptedResponder prompts;
    auto window = openOn("North.CLD");
    prompts.expectMessage("Recycle Bin", vb::vbYes);
    click(*window, Delete);
    QDir::setCurrent(working);
    prompts.verifyAllShown();
    EXPECT_FALSE(QFile::exists(appDir() + "/files/North.CLD")) << "sent into the working directory";
    EXPECT_EQ(entries(data + "/Trash/files"), QStringList{"North.CLD"});
    EXPECT_EQ(status_.texts.last(), "Database Deleted (sent to Recycle Bin)");
}

TEST_F(DBUtilsWindow, DefragmentAndRepairLeaveNoBackupBehindOnSuccess)
{
    const QString north = makeSite("North.CLD");
    for (int button : {Defragment, Repair}) {
        ScriptedResponder prompts;
        prompts.expectMessage(kBackupQuestion, vb::vbYes);
        auto window = openOn("North.CLD");
        click(*window, button);
        prompts.verifyAllShown();
    }
    EXPECT_EQ(entries(folder_), QStringList{"North.CLD"});
    EXPECT_TRUE(status_.texts.contains("Defragmenting - Completed"));
    EXPECT_EQ(status_.texts.last(), "Repairing Database - Completed");
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(north, false);
    EXPECT_EQ(db->OpenRecordset("SELECT * FROM B WHERE YZZNA = 'CLASSIC'")->EOF_(), false);
}

// On a database of 20,000 cables the event loop turns while Defragment and Repair copy, compact,
// check and rebuild the file: it never stands still for a fifth of a second, where one statement
// over the whole file held it for 400 ms and more.
TEST_F(DBUtilsWindow, DefragmentAndRepairOfALargeDatabaseKeepTheEventLoopTurning)
{
    ASSERT_TRUE(CopyLargeDatabase(site("Large.CLD")));
    constexpr qint64 kStillMs = 200;
    for (int button : {Defragment, Repair}) {
        ScriptedResponder prompts;
        prompts.expectMessage(kBackupQuestion, vb::vbYes);
        auto window = openOn("Large.CLD");
        LoopPauses pauses;
        click(*window, button);
        EXPECT_LE(pauses.longestMs(), kStillMs) << button;
        prompts.verifyAllShown();
    }
    EXPECT_EQ(status_.texts.last(), "Repairing Database - Completed");
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(site("Large.CLD"), false);
    EXPECT_EQ(db->OpenRecordset("SELECT COUNT(*) FROM A")->Fields(0).Value().toInt(), kLargeLabels);
}

TEST_F(DBUtilsWindow, AnsweringNoToTheBackupWarningTouchesNothing)
{
    const QString north = makeSite("North.CLD");
    const QByteArray before = contents(north);
    ScriptedResponder prompts;
    prompts.expectMessage(kBackupQuestion, vb::vbNo);
    auto window = openOn("North.CLD");
    click(*window, Defragment);
    prompts.verifyAllShown();
    EXPECT_EQ(entries(folder_), QStringList{"North.CLD"});
    EXPECT_EQ(contents(north), before);
}

// A failed defragment or repair keeps the database as it was and its backup, removes the
// temporary file, and appends a report beside the database; the names stay in the database's
// folder even when a folder above it has a dot in its name.
TEST_F(DBUtilsWindow, AFailedDefragmentOrRepairKeepsTheBackupAndAppendsAReport)
{
    folder_ = appDir() + "/Site.A";
    QDir().mkpath(folder_);
    gLastDir = folder_;
    const QString broken = site("North.CLD");
    writeFile(broken, QByteArray(4096, 'z'));
    for (const RepairCase& failing :
         {RepairCase{Defragment, "Error when Defragmenting Database", "DEFRAGMENT ERROR.TXT"},
          RepairCase{Repair, "Error when Repairing Database", "REPAIR ERROR.TXT"}}) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            ScriptedResponder prompts;
            prompts.expectMessage(kBackupQuestion, vb::vbYes);
            prompts.expectMessage(failing.title);
            auto window = openOn("North.CLD");
            click(*window, failing.button);
            prompts.verifyAllShown();
            EXPECT_EQ(prompts.shown.back().buttons & vb::vbCritical, vb::vbCritical);
            EXPECT_TRUE(prompts.shown.back().text.contains("A Backup Copy of the Database has been made in:\r\n"
                                                           + site("North.DIR")));
        }
        const QString report = QString::fromLatin1(contents(site(failing.report)));
        EXPECT_EQ(report.count("Please delete this file once you have recoverd the Database"), 2)
            << failing.report.toStdString();
    }
    EXPECT_EQ(contents(broken), QByteArray(4096, 'z'));
    EXPECT_EQ(contents(site("North.DIR/North.CLD")), QByteArray(4096, 'z'));
    EXPECT_EQ(entries(folder_), (QStringList{"DEFRAGMENT ERROR.TXT", "North.CLD", "North.DIR", "REPAIR ERROR.TXT"}));
    EXPECT_TRUE(gErrRec.Source.endsWith("Unable to Verify Database - SU_DBRepair"));
    EXPECT_FALSE(QFile::exists(appDir() + "/Site.DIR"));
}

}  // namespace
