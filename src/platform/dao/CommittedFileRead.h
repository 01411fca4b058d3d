#pragma once
#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_file;

namespace dao {

// The bytes of a database file as one commit left them, for a copy made byte by byte. From its
// opening to its end the read holds the file's shared lock as a reader of the database holds it:
// no writer, of this process or another, commits to the file in between, so that a copy never
// holds part of another program's transaction. A change that a stopped writer left unfinished
// is rolled back first, as any open does; a file the database engine cannot read as a database
// (a damaged one) is read under the same lock, as it is.
class CommittedFileRead {
public:
    // Raises a VbError whose description is the reason when the file cannot be opened or its lock
    // is not given within the time a statement waits for one.
    explicit CommittedFileRead(const QString& path);
    ~CommittedFileRead();
    CommittedFileRead(const CommittedFileRead&) = delete;
    CommittedFileRead& operator=(const CommittedFileRead&) = delete;

    qint64 size() const { return size_; }
    // Up to `length` bytes from `offset`; raises a VbError with the reason when the read fails.
    QByteArray read(qint64 offset, qint64 length) const;

private:
    void open(const QString& path);
    // Lets go of the lock and the file.
    void release();
    // Takes the shared lock without the engine, for a file it does not read as a database.
    void lockAsItIs();
    [[noreturn]] void fail() const;

    sqlite3* db_ = nullptr;
    sqlite3_file* file_ = nullptr;
    bool lockedAsItIs_ = false;
    qint64 size_ = 0;
};

}  // namespace dao
