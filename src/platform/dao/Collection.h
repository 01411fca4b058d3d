#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/dao/DaoErrors.h"

namespace dao {

// A collection of named objects (fields, indexes, table definitions, properties), reached by
// position from 0 or by name without regard to case; a missing item raises 3265.
template <class T>
class Collection {
public:
    using Ptr = std::shared_ptr<T>;

    int Count() const { return int(items_.size()); }
    Ptr operator()(int index) const
    {
        if (index < 0 || index >= Count())
            throw DaoError(err::ItemNotFound, QString::number(index));
        return items_[size_t(index)];
    }
    Ptr operator()(const QString& name) const
    {
        if (Ptr found = find(name))
            return found;
        throw DaoError(err::ItemNotFound, name);
    }
    // The item named `name`, or nullptr.
    Ptr find(const QString& name) const
    {
        for (const Ptr& item : items_)
            if (item->Name.compare(name, Qt::CaseInsensitive) == 0)
                return item;
        return nullptr;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    std::vector<Ptr> items_;
};

}  // namespace dao
