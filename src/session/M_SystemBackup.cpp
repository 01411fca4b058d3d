#include "session/M_SystemBackup.h"

#include <QFile>
#include <QSet>
#include <filesystem>

#include "core/M_System.h"
#include "session/M_Session.h"
#include "core/M_XFilePrt.h"
#include "platform/vb/VbError.h"

namespace {

QSet<QString>& backupsMadeAtOpen()
{
    static QSet<QString> paths;
    return paths;
}

QString temporaryBeside(const QString& target) { return target + ".tmp"; }

// Copies to `temporary`, replacing a stale one; raises 75 on failure.
void copyToTemporary(const QString& source, const QString& temporary)
{
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        throw VbError(vbErr::PathFileAccessError);
    }
}

void moveOver(const QString& temporary, const QString& target)
{
    std::error_code failure;
    std::filesystem::rename(temporary.toStdString(), target.toStdString(), failure);
    if (failure) {
        QFile::remove(temporary);
        throw VbError(vbErr::PathFileAccessError);
    }
}

}  // namespace

void CopyFileReplacing(const QString& source, const QString& target)
{
    const QString temporary = temporaryBeside(target);
    copyToTemporary(source, temporary);
    moveOver(temporary, target);
}

PendingBackup::PendingBackup(const QString& databasePath)
    : databasePath_(databasePath), temporary_(temporaryBeside(DBBackupName(databasePath)))
{
}

PendingBackup::~PendingBackup()
{
    if (written_)
        QFile::remove(temporary_);
}

void PendingBackup::write()
{
    copyToTemporary(databasePath_, temporary_);
    written_ = true;
}

void PendingBackup::commit()
{
    if (written_) {
        moveOver(temporary_, DBBackupName(databasePath_));
        written_ = false;
        backupsMadeAtOpen().insert(XFileIdentity(databasePath_));
    } else {
        backupsMadeAtOpen().remove(XFileIdentity(databasePath_));
    }
}

bool DBBackupMadeAtOpen(const QString& databasePath)
{
    return backupsMadeAtOpen().contains(XFileIdentity(databasePath));
}
