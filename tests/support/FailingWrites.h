#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

// Makes the Nth write of SQLite's files (write, pwrite, pwrite64 or ftruncate through its unix
// file layer) fail with an errno, counting from when it is armed; or, as a disk that has filled
// up or failed for good, that write and every one after it.
class FailingWrites {
public:
    FailingWrites()
    {
        vfs_ = sqlite3_vfs_find(nullptr);
        for (Call& call : calls_) {
            call.original = vfs_->xGetSystemCall(vfs_, call.name);
            vfs_->xSetSystemCall(vfs_, call.name, call.replacement);
        }
    }
    ~FailingWrites()
    {
        for (Call& call : calls_)
            vfs_->xSetSystemCall(vfs_, call.name, call.original);
    }
    // Fails write `failAt` (from 1) with `error`, and with `onward` every later one too; 0
    // counts without failing.
    void arm(qint64 failAt, int error, bool onward = false)
    {
        count_ = 0;
        failAt_ = failAt;
        error_ = error;
        onward_ = onward;
    }
    static qint64 count() { return count_; }
    // Arms write `failAt` as a disk full from it on (`onward`), or as that write alone refused.
    void armFailure(qint64 failAt, bool onward) { arm(failAt, onward ? ENOSPC : EIO, onward); }
    // Runs `run` for each of the `total` writes of a command, first as a disk full from that write
    // on, then as that write alone refused, each named in the test's trace.
    static void forEachFailure(qint64 total, const std::function<void(qint64 failAt, bool onward)>& run)
    {
        for (const bool onward : {true, false}) {
            for (qint64 failAt = 1; failAt <= total; ++failAt) {
                SCOPED_TRACE(QString("%1 at write %2 of %3")
                                 .arg(onward ? "full disk" : "one refused write")
                                 .arg(failAt)
                                 .arg(total)
                                 .toStdString());
                run(failAt, onward);
            }
        }
    }

private:
    // True when this write is the one to fail; errno is set then.
    static bool failNow()
    {
        ++count_;
        if (failAt_ == 0 || (onward_ ? count_ < failAt_ : count_ != failAt_))
            return false;
        errno = error_;
        return true;
    }
    static ssize_t Write(int fd, const void* data, size_t size)
    {
        using Fn = ssize_t (*)(int, const void*, size_t);
        return failNow() ? -1 : reinterpret_cast<Fn>(calls_[0].original)(fd, data, size);
    }
    static ssize_t PWrite(int fd, const void* data, size_t size, off_t offset)
    {
        using Fn = ssize_t (*)(int, const void*, size_t, off_t);
        return failNow() ? -1 : reinterpret_cast<Fn>(calls_[1].original)(fd, data, size, offset);
    }
    static ssize_t PWrite64(int fd, const void* data, size_t size, off64_t offset)
    {
        using Fn = ssize_t (*)(int, const void*, size_t, off64_t);
        return failNow() ? -1 : reinterpret_cast<Fn>(calls_[2].original)(fd, data, size, offset);
    }
    static int Truncate(int fd, off_t size)
    {
        using Fn = int (*)(int, off_t);
        return failNow() ? -1 : reinterpret_cast<Fn>(calls_[3].original)(fd, size);
    }

    struct Call {
        const char* name;
        sqlite3_syscall_ptr replacement;
        sqlite3_syscall_ptr original;
    };
    static inline Call calls_[] = {{"write", reinterpret_cast<sqlite3_syscall_ptr>(&Write), nullptr},
                                   {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&PWrite), nullptr},
                                   {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&PWrite64), nullptr},
                                   {"ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&Truncate), nullptr}};
    static inline qint64 count_ = 0;
    static inline qint64 failAt_ = 0;
    static inline int error_ = 0;
    static inline bool onward_ = false;
    sqlite3_vfs* vfs_ = nullptr;
};

// Runs `operation` (true when it says it is done) on a disk that fails at each write of `points`:
// first full from that write on (ENOSPC), then with that write alone failing (EIO).  A raised
// error counts as not done; `check` is told whether it was done, with the disk sound again.
template <typename Operation, typename Check>
void RunOnFailingDisks(const QList<qint64>& points, Operation operation, Check check)
{
    FailingWrites writes;
    for (const bool onward : {true, false}) {
        for (qint64 failAt : points) {
            SCOPED_TRACE(
                QString("%1 at write %2").arg(onward ? "full disk" : "one failing write").arg(failAt).toStdString());
            writes.arm(failAt, onward ? ENOSPC : EIO, onward);
            bool done = false;
            try {
                done = operation();
            } catch (const std::exception&) {
            }
            writes.arm(0, 0);
            check(done);
        }
    }
}
