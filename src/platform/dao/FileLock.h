#pragma once
#include <QString>
#include <memory>

namespace dao {

// The open mode of a database, held as a `flock` on a lock file beside it ("<file>-lock").
// Shared locks coexist; an exclusive lock excludes every other, whether it is held by another
// process or by another handle of this one.  The kernel drops the lock when the process dies,
// so a crash leaves no stale lock; the last holder removes the lock file.
class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    // Locks `databasePath` in `mode`; raises 3045 (exclusive wanted, file in use) or 3051
    // (file opened exclusively elsewhere) without waiting.  When the folder admits no lock file,
    // a read-only open goes on unlocked and any other open fails with 3051.
    static std::unique_ptr<FileLock> Acquire(const QString& databasePath, Mode mode, bool readOnly);

    // Can `databasePath` be locked exclusively right now?
    static bool IsFree(const QString& databasePath);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    FileLock(QString lockPath, int fd) : lockPath_(std::move(lockPath)), fd_(fd) {}

    QString lockPath_;
    int fd_ = -1;
};

}  // namespace dao
