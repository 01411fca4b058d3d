#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "platform/dao/Connection.h"
#include "session/DatabaseOpenTest.h"
#include "session/M_DBCreate.h"
#include "support/ScriptedResponder.h"

namespace {

// A SQLite file system over the default one that kills the process with signal 9 at its Nth
// write or sync of any file, or counts them when no kill is set.
namespace killswitch {

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;
qint64 gKillAt = 0;  // 0: never
qint64 gCount = 0;

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

void Tick()
{
    if (++gCount == gKillAt)
        raise(SIGKILL);
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    Tick();
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags)
{
    Tick();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &gMethods : nullptr;
    return rc;
}

// Makes the kill switch the default file system of this process.
void Install(qint64 killAt)
{
    gReal = sqlite3_vfs_find(nullptr);
    gVfs = *gReal;
    gVfs.iVersion = 1;
    gVfs.szOsFile = int(sizeof(File)) + gReal->szOsFile;
    gVfs.zName = "killswitch";
    gVfs.xOpen = Open;
    gMethods = sqlite3_io_methods();
    gMethods.iVersion = 1;
    gMethods.xClose = Close;
    gMethods.xRead = Read;
    gMethods.xWrite = Write;
    gMethods.xTruncate = Truncate;
    gMethods.xSync = Sync;
    gMethods.xFileSize = FileSize;
    gMethods.xLock = Lock;
    gMethods.xUnlock = Unlock;
    gMethods.xCheckReservedLock = CheckReserved;
    gMethods.xFileControl = FileControl;
    gMethods.xSectorSize = SectorSize;
    gMethods.xDeviceCharacteristics = Characteristics;
    gKillAt = killAt;
    gCount = 0;
    sqlite3_vfs_register(&gVfs, 1);
}

}  // namespace killswitch

// Runs `prepare` and then `work` in a child process whose SQLite writes are counted from the start
// of `work`; the child is killed at write `killAt` (0: never).  Returns the writes `work` made
// when it ran to its end, -1 when the child was killed.
qint64 RunInChild(const std::function<void()>& prepare, const std::function<void()>& work, qint64 killAt)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -2;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        prepare();
        killswitch::Install(killAt);
        work();
        const qint64 count = killswitch::gCount;
        (void)!write(fds[1], &count, sizeof count);
        _exit(0);
    }
    close(fds[1]);
    qint64 count = -1;
    if (read(fds[0], &count, sizeof count) != sizeof count)
        count = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? -1 : count;
}

// Kill points spread over the `total` writes of an operation, first and last included.  An
// operation's writes vary a little from run to run (the file system's timing decides a few), so a
// run that ends before its kill point counts as one that was not killed.
QList<qint64> KillPoints(qint64 total, int count)
{
    QList<qint64> points;
    for (int i = 0; i < count; ++i) {
        const qint64 point = 1 + (total - 1) * i / qMax(1, count - 1);
        if (points.isEmpty() || points.last() != point)
            points << point;
    }
    return points;
}

class KillTest : public DatabaseOpen {
protected:
    void SetUp() override
    {
        DatabaseOpen::SetUp();
        prompts_.allowAnyMessage();
        gBackupOnOpen = -1;
    }
    // The database opens, holds every label, and the backup this open made is sound and holds
    // them too.
    void expectOpensWhole(const QString& file, int labels)
    {
        ASSERT_TRUE(NewDBOpen(file)) << logLines().last().toStdString();
        const qint16 slot = 0;
        EXPECT_EQ(labelsOf(file), QString::number(labels));
        EXPECT_EQ(firstValue(DBBackupName(file), "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(labelsOf(DBBackupName(file)), QString::number(labels));
        ASSERT_TRUE(DBClose(slot));
    }

    ScriptedResponder prompts_;
};

// A creation killed at any write leaves no file under the chosen name or a complete one.
TEST_F(KillTest, ACreationKilledAnywhereLeavesNoFileOrAWholeOne)
{
    const QString file = path("new.CLD");
    const auto create = [&file] { DBMakeStruct(file); };
    const qint64 total = RunInChild([] {}, create, 0);
    ASSERT_GT(total, 0);
    QFile::remove(file);
    for (qint64 killAt : KillPoints(total, 8)) {
        SCOPED_TRACE(killAt);
        const qint64 written = RunInChild([] {}, create, killAt);
        EXPECT_TRUE(written == -1 || written < killAt) << written;
        if (QFile::exists(file))
            expectOpensWhole(file, 0);
        EXPECT_TRUE(DBMakeStruct(path("again.CLD"))) << "a name is never blocked";
        for (const QString& name : QDir(appDir()).entryList({"new.CLD*", "again.CLD*", "BAK_*"}))
            QFile::remove(path(name));
    }
}

// A database the user creates, killed at any write, leaves either temporaries that the next
// creation of that name clears away, or a whole database that opens without the upgrade question.
TEST_F(KillTest, AUserCreationKilledAnywhereLeavesNothingInTheWayNorAnUpgradeQuestion)
{
    const QString file = path("new.CLD");
    const auto create = [&file] { DBCreateNew(file); };
    const qint64 total = RunInChild([] {}, create, 0);
    ASSERT_GT(total, 0);
    const auto upgradeAsked = [this] {
        return std::any_of(prompts_.shown.begin(), prompts_.shown.end(),
                           [](const auto& box) { return box.title == "Upgrade this Database"; });
    };
    for (qint64 killAt : KillPoints(total, 8)) {
        SCOPED_TRACE(killAt);
        QFile::remove(file);
        RunInChild([] {}, create, killAt);
        if (QFile::exists(file)) {
            ASSERT_TRUE(NewDBOpen(file));
            EXPECT_FALSE(upgradeAsked());
            ASSERT_TRUE(DBClose(0));
            QFile::remove(file);
        }
        EXPECT_TRUE(DBCreateNew(file)) << "a name is never blocked";
        EXPECT_EQ(QDir(appDir()).entryList({"new.CLD?*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

// Closing (the system record and the connection table rebuilt), an upgrade and a save-as killed
// at any write leave a database that opens with every label, and a sound backup at that open.
TEST_F(KillTest, CloseUpgradeAndSaveAsKilledAnywhereLoseNoLabel)
{
    constexpr int kLabels = 3000;
    const QString plant = makeWithLabels("plant.CLD", kLabels);
    const QByteArray whole = contents(plant);
    const QString copy = path("copy.CLD");

    struct Operation {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> work;
    };
    const Operation operations[] = {
        {"close", [&] { NewDBOpen(plant); }, [] { DBClose(0); }},
        {"upgrade", [&] { DBPropertyCreate(plant, "upg4_0", "CLDB100"); }, [&] { DBUpgrade(plant); }},
        {"save-as",
         [&] {
             NewDBOpen(plant);
             prompts_.expectFile(copy);
         },
         [] { DBDatabaseSaveAs(0); }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        writeFile(plant, whole);
        const qint64 total = RunInChild(operation.prepare, operation.work, 0);
        ASSERT_GT(total, 0);
        for (qint64 killAt : KillPoints(total, 5)) {
            SCOPED_TRACE(killAt);
            writeFile(plant, whole);
            QFile::remove(copy);
            const qint64 written = RunInChild(operation.prepare, operation.work, killAt);
            EXPECT_TRUE(written == -1 || written < killAt) << written;
            expectOpensWhole(plant, kLabels);
            if (QFile::exists(copy) && firstValue(copy, "PRAGMA quick_check") == "ok") {
                EXPECT_EQ(labelsOf(copy), QString::number(kLabels)) << "a save-as copy in place is whole";
            }
        }
    }
}

}  // namespace
