#include "core/M_SlotDatabase.h"

#include "core/M_FileConnections.h"
#include "core/M_SlotRecord.h"
#include "platform/ui/DataControl.h"
#include "platform/vb/VbError.h"

dao::DatabasePtr SlotDatabaseOpen(qint16 slot, bool readOnly)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return FileConnection(gDBSlots[slot].Path, FileUse::Shared, readOnly);
}

void FileDataControlSet(DataControl& data, const QString& path)
{
    data.DatabaseName = path;
    data.DatabaseOpener = [](const QString& name, bool exclusive, bool readOnly) {
        return FileConnection(name, exclusive ? FileUse::Alone : FileUse::Shared, readOnly);
    };
}

void SlotDataControlSet(DataControl& data, qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    FileDataControlSet(data, gDBSlots[slot].Path);
}
