/*
 * Makes query objects that hold a SQL text and a weak link to their database, and runs that text
 * through the database each time one is opened or executed.
 */
#include "platform/dao/QueryDef.h"

#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace dao {

QueryDefPtr Database::CreateQueryDef(const QString& name, const QString& sql)
{
    connection();
    auto query = std::make_shared<QueryDef>();
    query->Name = name;
    query->SQL = sql;
    query->database_ = weak_from_this();
    return query;
}

std::shared_ptr<Database> QueryDef::database() const
{
    auto database = database_.lock();
    if (!database || !database->isOpen())
        throw DaoError(err::ObjectInvalid);
    return database;
}

std::shared_ptr<Recordset> QueryDef::OpenRecordset(int type, int options)
{
    return database()->OpenRecordset(SQL, type, options);
}

void QueryDef::Execute(int options)
{
    // Held in a local so the database stays alive until its affected count is copied.
    auto db = database();
    db->Execute(SQL, options);
    recordsAffected_ = db->RecordsAffected();
}

}  // namespace dao
