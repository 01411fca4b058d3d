#include "platform/dao/OnlineBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>
#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/FileLock.h"
#include "platform/vb/VbError.h"

namespace dao {

namespace {

constexpr char kTemporaryEnding[] = ".tmp";

// The files a writer of `file` may leave beside it besides its open lock.
void RemoveWithCompanions(const QString& file)
{
    for (const char* ending : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(ending));
}

[[noreturn]] void RaiseCopyFailed(const QString& target, const QString& reason)
{
    throw VbError(vbErr::PathFileAccessError,
                  QStringLiteral("The Database could not be copied to '%1': %2").arg(target, reason));
}

// The first row of a check pragma: "ok" when the file passed.
QString CheckResult(sqlite3* db, const char* pragma)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    const int rc = sqlite3_step(stmt);
    QString result = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                                      : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return result;
}

// Copies every page of `source` into the new file `temporary` and checks the copy; the reason
// when it failed.
QString WriteCheckedCopy(sqlite3* source, const QString& temporary)
{
    try {
        Connection copy(temporary, false, true);
        // The copy is nobody's database until it is renamed into place: it needs no journal of
        // its own, and one sync at the end of the backup makes it durable.
        copy.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source, "main");
        if (!backup)
            return QString::fromUtf8(sqlite3_errmsg(copy.handle()));
        const int stepped = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE)
            return SqliteError(copy.handle(), stepped).Description;
        // A connection of its own reads the copy from the file, not from what the backup cached.
        Connection written(temporary, true, false);
        const QString check = CheckResult(written.handle(), "PRAGMA integrity_check");
        return check == QLatin1String("ok") ? QString()
                                            : QStringLiteral("the copy failed its integrity check (%1)").arg(check);
    } catch (const VbError& error) {
        return error.Description;
    }
}

void CopyOnline(sqlite3* source, const QString& target)
{
    if (QFileInfo(target).isDir())
        RaiseCopyFailed(target, QStringLiteral("a folder of that name is in the way"));
    const QString temporary = TemporaryBeside(target);
    if (!RemoveTemporaryBeside(target))
        RaiseCopyFailed(target, QStringLiteral("another copy to it is being written"));
    // Held while the copy is written, so that no one takes it for one left by a stopped writer.
    const auto building = FileLock::Acquire(temporary, FileLock::Mode::Exclusive, false);
    const QString reason = WriteCheckedCopy(source, temporary);
    if (!reason.isEmpty()) {
        RemoveWithCompanions(temporary);
        RaiseCopyFailed(target, reason);
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        RemoveWithCompanions(temporary);
        RaiseCopyFailed(target, QStringLiteral("it cannot be replaced"));
    }
}

}  // namespace

QString TemporaryBeside(const QString& target) { return target + QLatin1String(kTemporaryEnding); }

bool RemoveUnheldDatabase(const QString& path)
{
    try {
        const auto unheld = FileLock::Acquire(path, FileLock::Mode::Exclusive, true);
        RemoveWithCompanions(path);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

bool RemoveTemporaryBeside(const QString& target) { return RemoveUnheldDatabase(TemporaryBeside(target)); }

void RemoveTemporariesIn(const QString& folder, const std::function<bool(const QString&)>& wanted)
{
    const QString ending = QLatin1String(kTemporaryEnding);
    QSet<QString> targets;
    for (const QString& name :
         QDir(folder).entryList({"*" + ending, "*" + ending + "-*"}, QDir::Files | QDir::Hidden)) {
        const QString target = name.left(name.lastIndexOf(ending));
        if (wanted(target))
            targets.insert(target);
    }
    for (const QString& target : targets)
        RemoveTemporaryBeside(folder + QLatin1Char('/') + target);
}

void CopyDatabaseOnline(Connection& source, const QString& target) { CopyOnline(source.handle(), target); }

void CopyDatabaseFileOnline(const QString& source, const QString& target)
{
    // A writable connection rolls back what a stopped writer left unfinished on its first read.
    Connection connection(source, false, false);
    CopyOnline(connection.handle(), target);
}

QString QuickCheckProblem(Connection& connection)
{
    const QString result = CheckResult(connection.handle(), "PRAGMA quick_check(1)");
    return result == QLatin1String("ok") ? QString() : result;
}

}  // namespace dao
