#pragma once
#include <memory>

#include "platform/dao/Field.h"

namespace dao {

// An index of a table definition.
struct Index {
    QString Name;
    bool Primary = false;
    bool Unique = false;
    bool Required = false;
    bool IgnoreNulls = false;

    FieldCollection& Fields() { return fields_; }
    const FieldCollection& Fields() const { return fields_; }
    // A field entry naming a column of the table, for `Fields().Append`.
    FieldPtr CreateField(const QString& name) const;

private:
    FieldCollection fields_;
};
using IndexPtr = std::shared_ptr<Index>;

class IndexCollection : public Collection<Index> {
public:
    explicit IndexCollection(TableDef* table = nullptr) : table_(table) {}
    void Append(const IndexPtr& index);
    void Delete(const QString& name);
    void reset(std::vector<IndexPtr> indexes) { items_ = std::move(indexes); }

private:
    TableDef* table_ = nullptr;
};

}  // namespace dao
