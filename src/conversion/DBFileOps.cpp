/*
 * Renames, looks up and lists files for the database utilities, changing the disk only in the
 * rename.
 */
#include "conversion/DBFileOps.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "platform/dao/DatabaseFile.h"
#include "platform/vb/VbError.h"

void DBFileReplace(const QString& from, const QString& to)
{
    // A rename does not copy, so on POSIX systems both names must lie on one file system.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        DBFileFail(from + " -> " + to);
}

bool DBFolderHoldsName(const QString& folder, const QString& name)
{
    // Hidden and system entries are asked for as well, since they occupy a name too.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList DBCompanionFiles(const QString& path)
{
    QStringList existing;
    for (const char* suffix : {"-lock", "-journal", "-wal", "-shm"}) {
        // The suffix follows the whole name, extension included: "a.CLD" gives "a.CLD-lock".
        const QString companion = path + suffix;
        if (QFile::exists(companion))
            existing << companion;
    }
    return existing;
}
