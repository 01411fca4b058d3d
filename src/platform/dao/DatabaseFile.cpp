#include "platform/dao/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"

namespace dao {

namespace {

// The SQLite header's application id of a database of this layer ("CLD1").
constexpr quint32 LayerApplicationId = 0x434C4431;
constexpr int FormatVersion = 1;
constexpr int SqliteHeaderSize = 100;
constexpr int ApplicationIdOffset = 68;

quint32 BigEndian32(const QByteArray& bytes, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

}  // namespace

void CheckDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        throw DaoError(err::InvalidPath, info.absolutePath());
    if (!info.exists() || info.isDir())
        throw DaoError(err::FileNotFound, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DaoError(err::CannotOpen, path);
    const QByteArray header = file.read(SqliteHeaderSize);
    if (header.size() < SqliteHeaderSize || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))
        || BigEndian32(header, ApplicationIdOffset) != LayerApplicationId)
        throw DaoError(err::UnrecognizedFormat, path);
}

namespace {

// Write permission as the owner's permission bits grant it, whoever the user is.
bool OwnerMayWrite(const QFileInfo& info) { return info.permissions().testFlag(QFile::WriteOwner); }

}  // namespace

namespace {

// A journal that holds the pages a writer changed (its header written, so its first byte is not
// zero) while no writer is at work: the file may hold part of an unfinished transaction.  A
// journal of a transaction that had changed nothing in the file yet starts with zeros.
bool MayHoldAnInterruptedTransaction(const QString& journalPath)
{
    QFile journal(journalPath);
    char first = 0;
    return journal.open(QIODevice::ReadOnly) && journal.getChar(&first) && first != 0;
}

}  // namespace

void RollBackInterruptedTransaction(const QString& path)
{
    if (!MayHoldAnInterruptedTransaction(path + QStringLiteral("-journal")))
        return;
    const QFileInfo file(path);
    if (!OwnerMayWrite(file) || !OwnerMayWrite(QFileInfo(file.absolutePath())))
        throw VbError(err::CannotOpen,
                      QStringLiteral("The database '%1' was left in the middle of a change by a program that stopped. "
                                     "The change must be undone before the file can be read, and that needs "
                                     "permission to write the file and its folder.")
                          .arg(path));
    // The first read through a writable connection rolls the interrupted transaction back (a
    // writer that is still at work keeps its journal, and the read sees what it committed).
    Connection connection(path, false, false);
    connection.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

void CheckNewDatabasePath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        throw DaoError(err::InvalidPath, info.absolutePath());
    if (info.exists())
        throw DaoError(err::DatabaseExists, path);
}

void RenameDatabaseFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int rc = renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse an existing target in the rename itself: a second
        // name made (refused when taken) and the first one dropped, still without a copy.
        rc = link(source.constData(), target.constData());
        if (rc == 0 && unlink(source.constData()) != 0) {
            const int error = errno;
            unlink(target.constData());
            errno = error;
            rc = -1;
        }
    }
    if (rc == 0)
        return;
    if (errno == EEXIST)
        throw DaoError(err::DatabaseExists, to);
    throw DaoError(err::DiskError,
                   QStringLiteral("%1 -> %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

void InitialiseDatabaseFile(Connection& connection)
{
    connection.exec(
        QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2; BEGIN;"
                       "CREATE TABLE %3 (Name TEXT PRIMARY KEY COLLATE NOCASE, Type INTEGER NOT NULL, Value, "
                       "DDL INTEGER NOT NULL DEFAULT 0);"
                       "CREATE TABLE %4 (Name TEXT PRIMARY KEY COLLATE NOCASE, Connect TEXT NOT NULL, "
                       "SourceTableName TEXT NOT NULL); COMMIT;")
            .arg(LayerApplicationId)
            .arg(FormatVersion)
            .arg(QLatin1String(PropertiesTable), QLatin1String(LinksTable)));
}

}  // namespace dao
