/*
 * Sets SQLite's temp_store to memory while a DBTempInMemory lives and puts the former value back
 * at its end.
 */
#include "core/M_DBTempStore.h"

#include <QString>
#include <exception>

#include "platform/dao/Connection.h"

namespace {

bool HoldsTemporaryTables(dao::Database& db)
{
    dao::Statement temporary = db.connection().prepare(QStringLiteral("SELECT count(*) FROM temp.sqlite_master"));
    return temporary.step() && temporary.int64(0) > 0;
}

}  // namespace

DBTempInMemory::DBTempInMemory(dao::Database& db) : db_(db)
{
    if (HoldsTemporaryTables(db))
        return;
    dao::Statement setting = db.connection().prepare(QStringLiteral("PRAGMA temp_store"));
    restore_ = setting.step() ? setting.int64(0) : 0;
    db.connection().exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
}

DBTempInMemory::~DBTempInMemory()
{
    try {
        // Asked again here, since temporary tables made after the constructor ran would be lost by
        // the change; the setting then stays as it is.
        if (restore_ && !HoldsTemporaryTables(db_))
            db_.connection().exec(QStringLiteral("PRAGMA temp_store = %1").arg(*restore_));
    } catch (const std::exception&) {
        // A connection that fails here keeps its temporary files in memory.
    }
}
