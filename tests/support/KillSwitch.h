#pragma once
#include <QList>
#include <QThreadPool>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// Kills at every write: operations run in a child process whose SQLite writes are counted and
// which is killed at a chosen one, so that a test can look at what a kill there leaves on disk.

// A SQLite file system over the default one that kills the process with signal 9 at its Nth
// write or sync of any file, or counts them when no kill is set.
namespace killswitch {

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_vfs* gReal = nullptr;
inline sqlite3_vfs gVfs;
inline sqlite3_io_methods gMethods;
inline qint64 gKillAt = 0;  // 0: never
inline qint64 gCount = 0;

inline sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

inline void Tick()
{
    if (++gCount == gKillAt)
        raise(SIGKILL);
}

inline int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    Tick();
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
inline int Sync(sqlite3_file* f, int flags)
{
    Tick();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
inline int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
inline int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
inline int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
inline int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

inline int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &gMethods : nullptr;
    return rc;
}

// Makes the kill switch the default file system of this process, counting no write yet.
inline void Install()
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
    sqlite3_vfs_register(&gVfs, 1);
}

// Counts writes from now on and kills the process at write `killAt` (0: never).
inline void Arm(qint64 killAt)
{
    gKillAt = killAt;
    gCount = 0;
}

}  // namespace killswitch

// Runs `prepare` and then `work` in a child process whose SQLite writes are counted from the start
// of `work`, also those through a database that `prepare` opened again; the child is killed at
// write `killAt` (0: never).  Returns the writes `work` made when it ran to its end, -1 when the
// child was killed.
inline qint64 RunInChild(const std::function<void()>& prepare, const std::function<void()>& work, qint64 killAt)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -2;
    // A forked child has only the thread that forked: threads Qt keeps in its pool for painting
    // would be counted there but never run, so they are ended first and the child starts its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        killswitch::Install();
        prepare();
        killswitch::Arm(killAt);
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
inline QList<qint64> KillPoints(qint64 total, int count)
{
    QList<qint64> points;
    for (int i = 0; i < count; ++i) {
        const qint64 point = 1 + (total - 1) * i / qMax(1, count - 1);
        if (points.isEmpty() || points.last() != point)
            points << point;
    }
    return points;
}
