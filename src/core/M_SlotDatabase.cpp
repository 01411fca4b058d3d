#include "core/M_SlotDatabase.h"

#include <QFileInfo>

#include "core/M_SlotRecord.h"
#include "platform/dao/DBEngine.h"
#include "platform/ui/DataControl.h"
#include "platform/vb/VbError.h"

namespace {

std::weak_ptr<dao::Database> gHeldDatabase;

}  // namespace

void DatabaseHeldSet(const dao::DatabasePtr& database)
{
    gHeldDatabase = database;
}

dao::DatabasePtr DatabaseHeld(const QString& path)
{
    const dao::DatabasePtr held = gHeldDatabase.lock();
    if (!held || !held->isOpen() || QFileInfo(held->Name()).canonicalFilePath() != QFileInfo(path).canonicalFilePath())
        return nullptr;
    return held;
}

dao::DatabasePtr LabelDatabaseOpen(const QString& path, bool exclusive, bool readOnly)
{
    return dao::DBEngine().Workspaces(0).OpenDatabase(path, exclusive, readOnly);
}

dao::DatabasePtr SlotDatabaseOpen(qint16 slot, bool readOnly)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return LabelDatabaseOpen(gDBSlots[slot].Path, false, readOnly);
}

void LabelDataControlSet(DataControl& data, const QString& path)
{
    data.DatabaseName = path;
    data.DatabaseOpener = [](const QString& name, bool exclusive, bool readOnly) {
        return LabelDatabaseOpen(name, exclusive, readOnly);
    };
}

void SlotDataControlSet(DataControl& data, qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    LabelDataControlSet(data, gDBSlots[slot].Path);
}
