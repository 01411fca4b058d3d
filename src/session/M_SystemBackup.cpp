/*
 * Remembers in a process-wide set, keyed by file identity, which databases had a backup made at
 * their latest open.
 */
#include "session/M_SystemBackup.h"

#include <QSet>

#include "core/data/M_XFilePrt.h"
#include "platform/dao/Database.h"
#include "platform/dao/OnlineBackup.h"
#include "session/M_Session.h"

namespace {

QSet<QString>& backupsMadeAtOpen()
{
    static QSet<QString> paths;
    return paths;
}

}  // namespace

void DBBackupAtOpen(dao::Database& db, const QString& databasePath)
{
    // Removed first, so that a copy that throws leaves no mark from an earlier open behind.
    backupsMadeAtOpen().remove(XFileIdentity(databasePath));
    dao::CopyDatabaseOnline(db.connection(), DBBackupName(databasePath));
    backupsMadeAtOpen().insert(XFileIdentity(databasePath));
}

void DBBackupNotMadeAtOpen(const QString& databasePath) { backupsMadeAtOpen().remove(XFileIdentity(databasePath)); }

bool DBBackupMadeAtOpen(const QString& databasePath)
{
    return backupsMadeAtOpen().contains(XFileIdentity(databasePath));
}
