#include "core/M_SlotDatabase.h"

#include "core/data/M_FileConnections.h"
#include "core/data/M_SlotRecord.h"
#include "platform/ui/DataControl.h"
#include "platform/vb/VbError.h"

#include <memory>

dao::DatabasePtr SlotDatabaseOpen(qint16 slot, bool readOnly)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return FileConnection(gDBSlots[slot].Path, FileUse::Shared, readOnly);
}

namespace {

// Points `controls` at the file `path` through one connection, kept while any of them holds it and
// opened again when it was let go or one asks it in another mode.
void FileDataControlsSet(std::initializer_list<DataControl*> controls, const QString& path)
{
    auto kept = std::make_shared<std::weak_ptr<dao::Database>>();
    for (DataControl* data : controls) {
        data->DatabaseName = path;
        data->DatabaseOpener = [kept](const QString& name, bool exclusive, bool readOnly) {
            dao::DatabasePtr connection = kept->lock();
            if (!connection || !connection->isOpenAs(name, exclusive, readOnly)) {
                connection = FileConnection(name, exclusive ? FileUse::Alone : FileUse::Shared, readOnly);
                *kept = connection;
            }
            return connection;
        };
    }
}

}  // namespace

void FileDataControlSet(DataControl& data, const QString& path) { FileDataControlsSet({&data}, path); }

void SlotDataControlsSet(std::initializer_list<DataControl*> controls, qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    FileDataControlsSet(controls, gDBSlots[slot].Path);
}

void SlotDataControlSet(DataControl& data, qint16 slot) { SlotDataControlsSet({&data}, slot); }
