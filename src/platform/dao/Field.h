#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/dao/Collection.h"
#include "platform/dao/DaoConstants.h"

namespace dao {

class TableDef;

// A field of a table definition (or a field name of an index), as `CreateField` makes it and a
// table definition reports it.  Its settings take effect when it is appended.
struct Field {
    QString Name;
    int Type = dbText;
    qint32 Size = 0;
    qint32 Attributes = 0;
    bool Required = false;
    bool AllowZeroLength = false;
    QString DefaultValue;
    qint16 OrdinalPosition = 0;

    bool isCounter() const { return (Attributes & dbAutoIncrField) != 0; }
};
using FieldPtr = std::shared_ptr<Field>;

// The fields of a table definition or index.  Appending to the fields of a table that exists
// adds the column to it.
class FieldCollection : public Collection<Field> {
public:
    explicit FieldCollection(TableDef* table = nullptr) : table_(table) {}
    void Append(const FieldPtr& field);
    // Appends several fields at once: to a table that exists, in one change of its schema, all
    // or none of them.
    void Append(const std::vector<FieldPtr>& fields);
    void Delete(const QString& name);

    // For the table definition that reads its fields from the database.
    void reset(std::vector<FieldPtr> fields) { items_ = std::move(fields); }
    QStringList names() const;

private:
    TableDef* table_ = nullptr;
};

}  // namespace dao
