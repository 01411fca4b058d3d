#include "session/M_SlotHold.h"

#include "core/M_SlotRecord.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/FileLock.h"

namespace {

DBHold& SlotHold(qint16 slot)
{
    static DBHold holds[kSlotCount];
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return holds[slot];
}

}  // namespace

DBHold DBHoldTake(const QString& path)
{
    try {
        return dao::FileLock::Acquire(path + QStringLiteral("-open"), dao::FileLock::Mode::Exclusive, false);
    } catch (const VbError& error) {
        throw dao::DaoError(error.Number, path);
    }
}

void DBHoldKeep(qint16 slot, DBHold hold)
{
    SlotHold(slot) = std::move(hold);
}

void DBHoldRelease(qint16 slot)
{
    SlotHold(slot).reset();
}
