#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_Misc.h"
#include "core/data/M_System.h"
#include "session/M_DBCreate.h"
#include "session/M_Session.h"
#include "core/data/M_CIDRecord.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/FileLock.h"
#include "platform/vb/Registry.h"
#include "shell/F_Main.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

struct SystemInitCase {
    const char* key;
    const char* value;
};

class SystemInit : public ProgramFolderTest {
protected:
    // Start-up takes its service controls from the main window.
    F_Main main_;

    void store(const QString& key, const QString& value) { SaveSetting("Ws2info", "WSV2Data", key, value); }
    QString stored(const QString& key) { return GetSetting("Ws2info", "WSV2Data", key); }
};

TEST_F(SystemInit, NoSettingsGivesEveryDefault)
{
    ASSERT_TRUE(System_Init());
    EXPECT_EQ(gBeepMode, 3);
    EXPECT_FALSE(gLogOn);
    EXPECT_FALSE(gShowPopups);
    EXPECT_EQ(gBackupOnOpen, 0);
    EXPECT_EQ(gOptDfl, 1);
    EXPECT_EQ(gDefBackColour, 12648447);
    EXPECT_EQ(gDefForeColour, 0);
    EXPECT_EQ(gOptDefpt, -1);
    EXPECT_EQ(gDefaultView, 1);
    EXPECT_EQ(gLastDir, gAppDir);
    EXPECT_TRUE(QFileInfo(gProjDir).isDir()) << "the projects directory is created";
}

TEST_F(SystemInit, StoredValuesOutsideTheirRangeGiveTheDefault)
{
    const SystemInitCase cases[] = {
        {"ebm", "7"},
        {"dv", "abc"},
        {"dfl", ""},
        {"debgc", "16777216"},
    };
    for (const auto& c : cases)
        store(c.key, c.value);
    store("defgc", "255");
    store("dv", "5");
    store("ld", "/no/such/folder");
    ASSERT_TRUE(System_Init());
    EXPECT_EQ(gBeepMode, 3);
    EXPECT_EQ(gOptDfl, 1);
    EXPECT_EQ(gDefBackColour, 12648447);
    EXPECT_EQ(gDefForeColour, 255);
    EXPECT_EQ(gDefaultView, 5);
    EXPECT_EQ(gLastDir, gProjDir);
}

TEST_F(SystemInit, ShutDownWritesTheSettingsBackInTheirReplacedForm)
{
    const QString existing = appDir() + "/plant.cld";
    QFile(existing).open(QIODevice::WriteOnly);
    store("aldb1", existing);
    store("aldb2", appDir() + "/deleted.cld");
    store("dv", "5");
    store("L0", "/jobs/a.cld");
    ASSERT_TRUE(System_Init());
    EXPECT_EQ(gAutoLoadDB[1], existing);
    EXPECT_EQ(gAutoLoadDB[2], "");

    bool cancel = false;
    ASSERT_TRUE(System_InitDe(cancel));
    EXPECT_FALSE(cancel);
    SettingsStoreSync();
    EXPECT_EQ(stored("aldb1"), existing);
    EXPECT_EQ(stored("aldb2"), "");
    EXPECT_EQ(stored("dv"), "5");
    EXPECT_EQ(stored("L0"), "/jobs/a.cld");
    EXPECT_EQ(stored("ld"), gAppDir);
    EXPECT_EQ(stored("defpt"), "True");
}

TEST_F(SystemInit, MissingDataDirectoryIsABootError)
{
    ASSERT_TRUE(QDir(dataDir()).removeRecursively());
    store("ele", "True");
    ScriptedResponder prompts;
    prompts.expectMessage("Unable to Create Log File");
    prompts.expectMessage("Boot Error");
    EXPECT_FALSE(System_Init());
    EXPECT_EQ(gErrRec.Description, "Boot Error");
    EXPECT_EQ(gErrRec.Number, 0);
    EXPECT_TRUE(gErrRec.Source.startsWith("System_Init\r\n\r\nMain Data Directory Missing or Corrupt File System"));
    const auto& box = prompts.shown.back();
    EXPECT_EQ(box.title, "Error/Status Log");
    prompts.verifyAllShown();
}

TEST_F(SystemInit, DataDirectoryThatIsAFileIsABootError)
{
    ASSERT_TRUE(QDir(dataDir()).removeRecursively());
    QFile(dataDir()).open(QIODevice::WriteOnly);
    ScriptedResponder prompts;
    prompts.expectMessage("Boot Error");
    EXPECT_FALSE(System_Init());
    prompts.verifyAllShown();
}

// A signal preset named with a NUL byte and a cable-ID text of 26 characters from an older
// settings file neither stop the start-up nor the creation of a database.
TEST_F(SystemInit, ANulInASignalNameAndALongCableIdTextStillStartAndCreate)
{
    ScriptedResponder prompts;
    store("cid_dt1", QString(26, 'C'));
    QFile presets(appDir() + "/SorvatQZF2011_sigpstdef._aw");
    ASSERT_TRUE(presets.open(QIODevice::Append));
    presets.write(QByteArray("^|S\r\nS|D|Nul\0name|a NUL in its name|||\r\n", 40));
    presets.close();

    ASSERT_TRUE(System_Init());
    EXPECT_EQ(gCIDDefault.Text1, QString(24, 'C')) << "cut to what a new database holds with the number 0";
    const QString file = appDir() + "/new.CLD";
    ASSERT_TRUE(DBCreateNew(file));
    prompts.expectMessage("Upgrade this Database", vb::vbOK);
    ASSERT_TRUE(NewDBOpen(file));
    EXPECT_EQ(gDBSlots[0].Path, file);
    bool cancel = false;
    EXPECT_TRUE(System_InitDe(cancel));
}

}  // namespace

namespace {

// What a creation or a save-as stopped before its rename left beside a recent database and in the
// data folder goes at the next start; the temporary of a running writer and other files stay.
TEST_F(SystemInit, TemporariesLeftByStoppedWritersAreRemovedAtStart)
{
    const QString jobs = appDir() + "/jobs";
    ASSERT_TRUE(QDir().mkpath(jobs));
    store("L0", jobs + "/plant.CLD");
    const auto touch = [](const QString& file) { QFile(file).open(QIODevice::WriteOnly); };
    const QStringList left = {jobs + "/plant.CLD.tmp", jobs + "/plant.CLD.tmp-journal", jobs + "/plant.CLD.tmp-lock",
                              jobs + "/copy.cld.tmp-journal", dataDir() + "/_WCLDBTS._TS.tmp"};
    const QStringList kept = {jobs + "/notes.tmp", jobs + "/held.CLD.tmp"};
    for (const QString& file : left + kept)
        touch(file);
    const auto running = dao::FileLock::Acquire(jobs + "/held.CLD.tmp", dao::FileLock::Mode::Exclusive, false);

    ASSERT_TRUE(System_Init());
    for (const QString& file : left)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    for (const QString& file : kept)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// The print queue is held by the program from its set-up to its exit, on the start that makes it
// and on the next, and let go at the exit; nothing made under a temporary name is left in the data
// folder.
TEST_F(SystemInit, ThePrintQueueIsHeldFromItsSetUpToTheExitAndNoTemporaryIsLeft)
{
    for (const char* start : {"first start", "second start"}) {
        ASSERT_TRUE(System_Init()) << start;
        EXPECT_THROW(FileConnection(gPrintQueuePath, FileUse::Alone), VbError) << start;
        EXPECT_EQ(QDir(dataDir()).entryList({"*.tmp*"}, QDir::Files), QStringList()) << start;
        bool cancel = false;
        ASSERT_TRUE(System_InitDe(cancel)) << start;
        EXPECT_NO_THROW(FileConnection(gPrintQueuePath, FileUse::Alone)) << start;
    }
}

}  // namespace
