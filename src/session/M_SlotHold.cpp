/*
 * Locks a companion file named after the database, and rethrows a refused lock as an error about
 * the database itself.
 */
#include "session/M_SlotHold.h"

#include "platform/dao/DaoErrors.h"
#include "platform/dao/FileLock.h"

DBHold DBHoldTake(const QString& path)
{
    try {
        DBHold hold = dao::FileLock::Acquire(path + QStringLiteral("-open"), dao::FileLock::Mode::Exclusive, false);
        hold->KeepIdentityOf(path);
        return hold;
    } catch (const VbError& error) {
        throw dao::DaoError(error.Number, path);
    }
}
