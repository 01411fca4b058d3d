/*
 * Judges a taken lock by the holder its file names, then tries a removal and one immediate retry.
 */
#include "platform/vb/LockFiles.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QSysInfo>

bool TakeLeftLock(QLockFile& lock, bool ownIsLeft)
{
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    qint64 holder = 0;
    QString host;
    QString application;
    const bool named = lock.getLockInfo(&holder, &host, &application);
    // Process ids repeat between machines, so the host name must match too.
    const bool own = named && holder == QCoreApplication::applicationPid() && host == QSysInfo::machineHostName();
    if (named && !(ownIsLeft && own))
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}
