#include "core/data/SyncFileWatch.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"

namespace {

// Changes when another connection, of this program or another, has committed a change to the
// file; never for the connection's own.
qint64 DataVersion(dao::Connection& connection)
{
    dao::Statement version = connection.prepareOnce(QStringLiteral("PRAGMA data_version"));
    return version.step() ? version.value(0).toLongLong() : 0;
}

}  // namespace

void SyncFileWatch::look(const std::shared_ptr<dao::Database>& db, qint16 slot)
{
    if (!db || !db->isOpen()) {
        database_.reset();
        return;
    }
    const qint64 version = DataVersion(db->connection());
    SyncCounters counters;
    SYNC_GetAll(slot, counters);
    // The first look through a connection sees the file as the window has just read it.
    const bool sameConnection = database_.lock() == db;
    if (sameConnection && version != version_ && counters == counters_) {
        SyncCounters outside = counters;
        SYNC_Bump(kSyncData, slot, outside);
        counters = outside;
    }
    database_ = db;
    version_ = version;
    counters_ = counters;
}
