#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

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

    // Keeps the identity of the file at `databasePath` for StillAt.
    void KeepIdentityOf(const QString& databasePath);
    // Is the file at `databasePath` the one whose identity was kept, not one moved or copied into
    // its place since?  True when none was kept.
    bool StillAt(const QString& databasePath) const;

private:
    // A file told apart from every other on the machine: its device and inode.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    static std::optional<FileIdentity> IdentityOf(const QString& path);

    FileLock(QString lockPath, int fd) : lockPath_(std::move(lockPath)), fd_(fd) {}

    QString lockPath_;
    int fd_ = -1;
    std::optional<FileIdentity> kept_;
};

}  // namespace dao
