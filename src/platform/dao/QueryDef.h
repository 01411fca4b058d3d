#pragma once
#include <QString>
#include <memory>

#include "platform/dao/DaoConstants.h"

namespace dao {

class Database;
class Recordset;

// A query: a SQL text that can be opened as a recordset or run as an action.
class QueryDef {
public:
    QString Name;
    QString SQL;

    std::shared_ptr<Recordset> OpenRecordset(int type = dbOpenDynaset, int options = 0);
    void Execute(int options = 0);
    qint32 RecordsAffected() const { return recordsAffected_; }

private:
    friend class Database;
    std::shared_ptr<Database> database() const;
    std::weak_ptr<Database> database_;
    qint32 recordsAffected_ = 0;
};

}  // namespace dao
