#pragma once
#include <QVariant>
#include <memory>

#include "platform/dao/Collection.h"
#include "platform/dao/DaoConstants.h"

namespace dao {

class Database;

// A property of a database: the engine's own (Name, Version ...) or one the system created and
// appended, which is kept in the file.
class Property {
public:
    QString Name;
    int Type = dbText;
    bool DDL = false;
    bool Inherited = false;

    QVariant Value() const { return value_; }
    // Sets the value; an appended property writes it to the database at once.
    void setValue(const QVariant& value);

private:
    friend class Database;
    friend class PropertyCollection;
    QVariant value_;
    std::weak_ptr<Database> database_;  // set once appended
    bool builtIn_ = false;
};
using PropertyPtr = std::shared_ptr<Property>;

class PropertyCollection : public Collection<Property> {
public:
    void Append(const PropertyPtr& property);
    void Delete(const QString& name);

private:
    friend class Database;
    std::weak_ptr<Database> database_;
    void reset(std::vector<PropertyPtr> properties) { items_ = std::move(properties); }
};

}  // namespace dao
