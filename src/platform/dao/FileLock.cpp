/*
 * Holds a database's open mode as a non-blocking flock on a lock file, and tells whether the
 * database file itself was swapped meanwhile. Acquire opens, locks, then checks that the path
 * still names the locked file, because another holder's destructor may unlink it in between. The
 * descriptor stays open as long as the object lives, and the lock with it.
 */
#include "platform/dao/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dao/DaoErrors.h"

namespace dao {

namespace {

QString LockPathOf(const QString& databasePath) { return databasePath + QStringLiteral("-lock"); }

// Is `fd` still the file at `path`?  A holder that removed the lock file between our open and our
// lock leaves us holding a lock nobody else sees.
bool IsStillTheLockFile(int fd, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return fstat(fd, &opened) == 0 && stat(path.constData(), &named) == 0 && opened.st_ino == named.st_ino
           && opened.st_dev == named.st_dev;
}

}  // namespace

std::unique_ptr<FileLock> FileLock::Acquire(const QString& databasePath, Mode mode, bool readOnly)
{
    const QString lockPath = LockPathOf(databasePath);
    const QByteArray encoded = QFile::encodeName(lockPath);
    for (int attempt = 0; attempt < 10; ++attempt) {
        int fd = open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // Locking needs no write access, so an existing lock file that cannot be opened for
        // writing still serves.
        if (fd < 0)
            fd = open(encoded.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (readOnly)
                return nullptr;
            throw DaoError(err::CannotOpen, databasePath);
        }
        if (flock(fd, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            close(fd);
            throw DaoError(mode == Mode::Exclusive ? err::FileInUse : err::CannotOpen, databasePath);
        }
        if (IsStillTheLockFile(fd, encoded))
            return std::unique_ptr<FileLock>(new FileLock(lockPath, fd));
        // The locked file is no longer the one at the path; the next attempt opens or creates the
        // current one.
        close(fd);
    }
    throw DaoError(err::CannotOpen, databasePath);
}

bool FileLock::IsFree(const QString& databasePath)
{
    try {
        // The returned lock is a discarded temporary, so it is released again before true is
        // returned.
        Acquire(databasePath, Mode::Exclusive, true);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

std::optional<FileLock::FileIdentity> FileLock::IdentityOf(const QString& path)
{
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
}

void FileLock::KeepIdentityOf(const QString& databasePath) { kept_ = IdentityOf(databasePath); }

// A kept identity never equals nullopt, so a database file that has vanished gives false.
bool FileLock::StillAt(const QString& databasePath) const { return !kept_ || IdentityOf(databasePath) == kept_; }

FileLock::~FileLock()
{
    // The last holder removes the file; while we hold it exclusively no one else can.
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
        unlink(QFile::encodeName(lockPath_).constData());
    // Closed only after the unlink: whoever then gets the lock on the old file fails
    // IsStillTheLockFile and tries again.
    close(fd_);
}

}  // namespace dao
