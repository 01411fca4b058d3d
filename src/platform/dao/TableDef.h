#pragma once
#include <memory>

#include "platform/dao/Field.h"
#include "platform/dao/Index.h"

namespace dao {

class Database;

// A table definition: a table of the database, or an attached table that stands for a table of
// another file (`Connect` ";DATABASE=path", `SourceTableName`).  A new definition takes effect
// when it is appended to the database's TableDefs.
class TableDef {
public:
    explicit TableDef(QString name = QString());

    QString Name;
    QString Connect;
    QString SourceTableName;
    qint32 Attributes = 0;

    FieldCollection& Fields();
    FieldPtr Fields(int index) { return Fields()(index); }
    FieldPtr Fields(const QString& name) { return Fields()(name); }
    IndexCollection& Indexes();
    IndexPtr Indexes(int index) { return Indexes()(index); }
    IndexPtr Indexes(const QString& name) { return Indexes()(name); }

    FieldPtr CreateField(const QString& name = QString(), int type = dbText, qint32 size = 0) const;
    IndexPtr CreateIndex(const QString& name = QString()) const;

    // Points an attached table at its (changed) `Connect` and `SourceTableName`.
    void RefreshLink();
    // The number of rows of the table.
    qint32 RecordCount();

    bool isLinked() const { return !Connect.isEmpty(); }
    bool isAppended() const { return !database_.expired(); }

private:
    friend class Database;
    friend class FieldCollection;
    friend class IndexCollection;
    std::shared_ptr<Database> database() const;
    void loadFromDatabase();

    std::weak_ptr<Database> database_;
    bool loaded_ = true;
    FieldCollection fields_{this};
    IndexCollection indexes_{this};
};
using TableDefPtr = std::shared_ptr<TableDef>;

class TableDefCollection : public Collection<TableDef> {
public:
    void Append(const TableDefPtr& table);
    void Delete(const QString& name);
    void Refresh();

private:
    friend class Database;
    std::weak_ptr<Database> database_;
    void reset(std::vector<TableDefPtr> tables) { items_ = std::move(tables); }
};

}  // namespace dao
