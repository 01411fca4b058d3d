/*
 * Opens a database file through SQLite to hold its shared lock, then reads the raw bytes through
 * SQLite's own file object instead of by queries. The lock comes from a read transaction, or
 * straight from the file object when the content is not a readable database. The size is taken
 * once under that lock, and each read is clipped to it. Closing ends whichever kind of lock was
 * taken before it closes the connection.
 */
#include "platform/dao/CommittedFileRead.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstring>
#include <sqlite3.h>

#include "platform/dao/DaoErrors.h"
#include "platform/vb/VbError.h"

namespace dao {

namespace {

// As long as a statement of the layer waits for another connection's lock.
constexpr int kLockWaitMs = 3000;

}  // namespace

CommittedFileRead::CommittedFileRead(const QString& path)
{
    try {
        open(path);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the half-opened connection is
        // closed here.
        release();
        throw;
    }
}

void CommittedFileRead::open(const QString& path)
{
    // Writable where the file may be written, so that the first read rolls back what a stopped
    // writer left unfinished; a read-only file opens read-only.
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const VbError failure = SqliteError(db_, opened);
        // The system's reason says more than the engine's general message, so it replaces the
        // description when there is one; the error number stays.
        const int system = sqlite3_system_errno(db_);
        throw VbError(failure.Number,
                      system != 0 ? QString::fromLocal8Bit(std::strerror(system)) : failure.Description);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kLockWaitMs);
    // The file object belongs to the connection and is valid only until that is closed.
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file_);
    // A read transaction holds the shared lock until it ends: the header's read takes it.
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* begun = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &begun, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(begun);
    // Inside the explicit transaction the shared lock outlives the statement that took it.
    sqlite3_finalize(begun);
    // Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        lockAsItIs();
    } else if (rc != SQLITE_ROW) {
        fail();
    }
    sqlite3_int64 size = 0;
    if (!file_ || file_->pMethods->xFileSize(file_, &size) != SQLITE_OK)
        fail();
    size_ = size;
}

CommittedFileRead::~CommittedFileRead() { release(); }

void CommittedFileRead::release()
{
    // Unlocking must come before the close, which ends the file object. After a partly failed
    // opening the members still hold null or false, and closing a null connection does nothing.
    if (lockedAsItIs_)
        file_->pMethods->xUnlock(file_, SQLITE_LOCK_NONE);
    else if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    lockedAsItIs_ = false;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    file_ = nullptr;
}

void CommittedFileRead::lockAsItIs()
{
    if (!file_)
        fail();
    QElapsedTimer waited;
    waited.start();
    for (int tries = 0;; ++tries) {
        // The busy time-out serves only the engine's own calls, so this direct lock needs its own
        // waiting loop. Any failure other than busy is raised at once.
        const int rc = file_->pMethods->xLock(file_, SQLITE_LOCK_SHARED);
        if (rc == SQLITE_OK)
            break;
        if ((rc & 0xff) != SQLITE_BUSY || waited.elapsed() >= kLockWaitMs)
            throw SqliteError(nullptr, rc);
        sqlite3_sleep(tries < 10 ? 1 : 10);
    }
    lockedAsItIs_ = true;
}

QByteArray CommittedFileRead::read(qint64 offset, qint64 length) const
{
    // With a size of 1000, asking for 200 bytes from 900 gives 100, and an offset past the end
    // gives none. Without the clipping xRead would report a short read as an error.
    QByteArray bytes(int(std::max<qint64>(0, std::min(length, size_ - offset))), Qt::Uninitialized);
    if (bytes.isEmpty())
        return bytes;
    const int rc = file_->pMethods->xRead(file_, bytes.data(), int(bytes.size()), offset);
    if (rc != SQLITE_OK) {
        const int system = sqlite3_system_errno(db_);
        throw VbError(vbErr::PathFileAccessError, system != 0 ? QString::fromLocal8Bit(std::strerror(system))
                                                              : QStringLiteral("the file could not be read"));
    }
    return bytes;
}

void CommittedFileRead::fail() const { throw SqliteError(db_, sqlite3_extended_errcode(db_)); }

}  // namespace dao
