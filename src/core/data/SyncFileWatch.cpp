#include "core/data/SyncFileWatch.h"

#include "platform/dao/Connection.h"

namespace {

// Changes when another connection, of this program or another, has committed a change to the
// file; never for the connection's own.
qint64 DataVersion(dao::Connection& connection)
{
    dao::Statement version = connection.prepareOnce(QStringLiteral("PRAGMA data_version"));
    return version.step() ? version.value(0).toLongLong() : 0;
}

}  // namespace

void SyncFileWatch::seen(dao::Connection& connection) { version_ = DataVersion(connection); }

bool SyncFileWatch::changedOutside(dao::Connection& connection, qint16 slot, qint32 flags, const SyncCounters& copy)
{
    const qint64 version = DataVersion(connection);
    const bool moved = version != version_;
    version_ = version;
    return moved && SYNC_Same(flags, slot, copy);
}
