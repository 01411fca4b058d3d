// The collections of the schema objects: what they hold before they are appended, and the
// database calls that appending and deleting make once they are.
#include <QSet>

#include "platform/dao/Database.h"
#include "platform/dao/Connection.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/LinkRegistry.h"
#include "platform/dao/SchemaDdl.h"

namespace dao {

namespace {

// Returns an owning pointer, so that the database stays alive while the caller works with it. A
// database that is gone and one that is closed but still referenced fail alike with ObjectInvalid.
std::shared_ptr<Database> OpenDatabaseOf(const std::weak_ptr<Database>& weak)
{
    auto database = weak.lock();
    if (!database || !database->isOpen())
        throw DaoError(err::ObjectInvalid);
    return database;
}

}  // namespace

// --- Fields ------------------------------------------------------------------------------------

void FieldCollection::Append(const FieldPtr& field) { Append(std::vector<FieldPtr>{field}); }

void FieldCollection::Append(const std::vector<FieldPtr>& fields)
{
    // Names compared through a set, so that appending many fields at once takes time in
    // proportion to their number.
    QSet<QString> names;
    for (const FieldPtr& item : items_)
        names.insert(item->Name.toCaseFolded());
    // The whole batch is checked before a field of it is stored, so a bad one leaves the
    // collection as it was. The set also takes in the batch's own names: appending "Id" and "ID"
    // together fails with FieldDefinedTwice, as a clash with a field already held does.
    for (const FieldPtr& field : fields) {
        if (!field || field->Name.isEmpty())
            throw DaoError(err::InvalidArgument);
        const QString name = field->Name.toCaseFolded();
        if (names.contains(name))
            throw DaoError(err::FieldDefinedTwice, field->Name);
        names.insert(name);
    }
    // Once the table is in the database the fields are handed to that and items_ is not touched
    // here; the loop below serves a table still being built.
    if (table_ && table_->isAppended()) {
        table_->database()->appendFields(*table_, fields);
        return;
    }
    for (const FieldPtr& field : fields) {
        // The count before the push is the zero-based position: the first field gets 0, the fourth
        // gets 3.
        field->OrdinalPosition = qint16(items_.size());
        items_.push_back(field);
    }
}

void FieldCollection::Delete(const QString& name)
{
    const FieldPtr field = (*this)(name);
    if (table_ && table_->isAppended()) {
        table_->database()->deleteField(*table_, field->Name);
        return;
    }
    std::erase(items_, field);
}

QStringList FieldCollection::names() const
{
    QStringList names;
    for (const FieldPtr& field : items_)
        names << field->Name;
    return names;
}

// --- Indexes -----------------------------------------------------------------------------------

FieldPtr Index::CreateField(const QString& name) const
{
    auto field = std::make_shared<Field>();
    field->Name = name;
    return field;
}

void IndexCollection::Append(const IndexPtr& index)
{
    // An index needs its fields before it is appended: one without fields is refused like a null
    // or nameless one.
    if (!index || index->Name.isEmpty() || index->Fields().Count() == 0)
        throw DaoError(err::InvalidArgument);
    if (find(index->Name))
        throw DaoError(err::AlreadyInCollection, index->Name);
    if (table_ && table_->isAppended()) {
        table_->database()->appendIndex(*table_, index);
        return;
    }
    items_.push_back(index);
}

void IndexCollection::Delete(const QString& name)
{
    const IndexPtr index = (*this)(name);
    if (table_ && table_->isAppended()) {
        table_->database()->deleteIndex(*table_, index->Name);
        return;
    }
    std::erase(items_, index);
}

// --- Table definitions -------------------------------------------------------------------------

TableDef::TableDef(QString name) : Name(std::move(name)) {}

std::shared_ptr<Database> TableDef::database() const { return OpenDatabaseOf(database_); }

// Fills the collections on the first use of Fields() or Indexes(). A table not yet appended is
// left alone, as its collections hold what the caller put there. loaded_ is set after loadTable
// returns, so a load that throws is tried again at the next use.
void TableDef::loadFromDatabase()
{
    if (loaded_ || !isAppended())
        return;
    database()->loadTable(*this);
    loaded_ = true;
}

FieldCollection& TableDef::Fields()
{
    loadFromDatabase();
    return fields_;
}

IndexCollection& TableDef::Indexes()
{
    loadFromDatabase();
    return indexes_;
}

FieldPtr TableDef::CreateField(const QString& name, int type, qint32 size) const
{
    auto field = std::make_shared<Field>();
    field->Name = name;
    field->Type = type;
    // The size asked for counts for dbText alone: 50 stays 50, while 0 or a negative size becomes
    // 255. Other types take their fixed size whatever the caller passes.
    field->Size = type == dbText ? (size > 0 ? size : 255) : FixedSizeOf(type);
    field->Attributes = IsTextType(type) || type == dbLongBinary ? dbVariableField : dbFixedField;
    return field;
}

IndexPtr TableDef::CreateIndex(const QString& name) const
{
    auto index = std::make_shared<Index>();
    index->Name = name;
    return index;
}

void TableDef::RefreshLink() { database()->refreshLink(*this); }

qint32 TableDef::RecordCount()
{
    auto db = database();
    // The link registry's text goes into the statement as it stands, so it must already be valid
    // SQL for a table; a local name is quoted here. The rows are counted anew at each call.
    const QString from = isLinked() ? *db->links().linkedTable(Name) : QuoteName(Name);
    Statement count = db->connection().prepare(QStringLiteral("SELECT count(*) FROM ") + from);
    count.step();
    return qint32(count.int64(0));
}

void TableDefCollection::Append(const TableDefPtr& table)
{
    if (!table || table->Name.isEmpty())
        throw DaoError(err::InvalidArgument);
    OpenDatabaseOf(database_)->appendTable(*table);
}

void TableDefCollection::Delete(const QString& name) { OpenDatabaseOf(database_)->deleteTable(name); }

void TableDefCollection::Refresh()
{
    auto database = OpenDatabaseOf(database_);
    database->forgetSchema();
    database->TableDefs();
}

// --- Properties --------------------------------------------------------------------------------

void Property::setValue(const QVariant& value)
{
    if (builtIn_)
        throw DaoError(err::InvalidOperation);
    // The new value is set first because writeProperty is given the property itself. If the write
    // fails, or the database is closed, the old value comes back and the error goes on to the
    // caller.
    const QVariant previous = value_;
    value_ = value;
    // A property not yet appended has no database, so its value changes in memory alone;
    // PropertyCollection::Append writes it later.
    if (database_.expired())
        return;
    try {
        OpenDatabaseOf(database_)->writeProperty(*this, false);
    } catch (...) {
        value_ = previous;
        throw;
    }
}

void PropertyCollection::Append(const PropertyPtr& property)
{
    if (!property || property->Name.isEmpty())
        throw DaoError(err::InvalidArgument);
    auto database = OpenDatabaseOf(database_);
    // Written before the property is attached or listed, so a failed write changes neither.
    // Setting database_ is what makes later setValue calls write through.
    database->writeProperty(*property, true);
    property->database_ = database;
    items_.push_back(property);
}

void PropertyCollection::Delete(const QString& name)
{
    OpenDatabaseOf(database_)->deleteProperty(name);
    // Reached when the database call has not thrown, so a failed delete keeps the list as it was.
    // Names match without regard to case.
    std::erase_if(items_, [&](const PropertyPtr& p) { return p->Name.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace dao
