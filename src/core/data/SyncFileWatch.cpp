#include "core/data/SyncFileWatch.h"

#include <QFile>
#include <QtEndian>

#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"

namespace {

// The file's change counter (bytes 24 to 27 of its header), which every commit that changes the
// file moves by one, whichever program makes it; -1 when it cannot be read.
qint64 FileChangeCounter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return -1;
    const QByteArray counter = file.read(4);
    return counter.size() == 4 ? qint64(qFromBigEndian<quint32>(counter.constData())) : -1;
}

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
    const QString& path = db->connection().filePath();
    SyncCounters counters;
    SYNC_GetAll(slot, counters);
    FileSeen seen{FileChangeCounter(path), dao::Connection::ownCommitsTo(path), DataVersion(db->connection()),
                  counters};
    // The first look through a connection sees the file as the window has just read it.
    const bool sameConnection = database_.lock() == db;
    // Commits beyond this program's own, or a commit of another connection that no counter told.
    const bool fromOutside = (seen.fileCommits >= 0 && seen_.fileCommits >= 0
                              && quint32(seen.fileCommits - seen_.fileCommits) > seen.ownCommits - seen_.ownCommits)
                             || (seen.dataVersion != seen_.dataVersion && seen.counters == seen_.counters);
    if (sameConnection && fromOutside) {
        SyncCounters told = counters;
        SYNC_Bump(kSyncData, slot, told);
        seen.counters = told;
    }
    database_ = db;
    seen_ = seen;
}
