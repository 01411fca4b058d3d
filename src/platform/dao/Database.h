#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"

namespace dao {

class Connection;
class Keyset;
class LinkRegistry;
class Recordset;
class RecordSource;
class QueryDef;
using RecordsetPtr = std::shared_ptr<Recordset>;
using QueryDefPtr = std::shared_ptr<QueryDef>;

// An open database.  Every SQL text and criteria given to it is Jet SQL; the layer translates
// it.  Closing it (or dropping the last reference) closes its recordsets and releases its lock.
class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file's path.
    const QString& Name() const { return name_; }
    // The version of the file format.
    QString Version() const;
    bool Updatable() const;
    bool Exclusive() const { return exclusive_; }

    // Runs an action statement.  With dbFailOnError a failure changes nothing and raises the
    // error; without it, rows that cannot be changed are passed over.
    void Execute(const QString& sql, int options = 0);
    // The same for a statement whose `?` placeholders (outside quoted texts) stand for `values`,
    // in their order.  The values are bound, never written into the text, as their Jet types:
    // numbers, texts, dates (QDateTime or QDate), Yes/No (bool), Null (a null QVariant).  A
    // count of values other than the placeholders' raises 3061.  (One value is passed as
    // QVariantList{value}: a bare {number} would be taken for the options.)
    void Execute(const QString& sql, const QVariantList& values, int options = 0);
    qint32 RecordsAffected() const { return recordsAffected_; }
    // The key of the row the last INSERT added, in whichever table (a linked one too); read at
    // once, instead of asking the table for its greatest key.
    qint64 LastInsertedKey() const;

    // A recordset over a table name, a SQL text or a stored query.  `type` -1 is a table
    // recordset for a local table and a dynaset otherwise.  The `?` placeholders of a SQL text
    // stand for `values`, as for Execute.
    RecordsetPtr OpenRecordset(const QString& source, int type = -1, int options = 0, const QVariantList& values = {});
    // A query definition; an empty name makes one that is not stored.
    QueryDefPtr CreateQueryDef(const QString& name = QString(), const QString& sql = QString());

    TableDefCollection& TableDefs();
    TableDefPtr TableDefs(int index) { return TableDefs()(index); }
    TableDefPtr TableDefs(const QString& name) { return TableDefs()(name); }
    TableDefPtr CreateTableDef(const QString& name = QString(), qint32 attributes = 0,
                               const QString& sourceTableName = QString(), const QString& connect = QString()) const;

    PropertyCollection& Properties();
    PropertyPtr Properties(const QString& name);
    PropertyPtr CreateProperty(const QString& name = QString(), int type = dbText, const QVariant& value = QVariant(),
                               bool ddl = false) const;

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }

    // Keeps at most `kib` KiB of the file's pages in memory (16 MB unless set): a file read
    // once from end to end needs few, and more only make the memory grow with the file.
    void SetPageCacheLimit(qint32 kib);

    void Close();
    bool isOpen() const { return connection_ != nullptr; }
    // Whether this is an open connection to `path` in the modes asked: what opening it so would
    // give.
    bool isOpenAs(const QString& path, bool exclusive, bool readOnly) const
    {
        return isOpen() && name_ == path && exclusive_ == exclusive && Updatable() != readOnly;
    }

    // For the layer's own objects.
    Connection& connection() const;
    LinkRegistry& links() const;
    // `jetSql` as SQLite runs it.
    QString translate(const QString& jetSql) const;
    QString translateCriteria(const QString& criteria) const;
    // Runs `work` as one unit: all of it or nothing.
    void atomically(const std::function<void(Connection&)>& work);
    // The fields of `table` in `schema`.  Those of the file's own tables are read once while its
    // schema stays as it is, as recordsets opened again and again over a table describe it alike;
    // those of an attached file, which may be attached again in its place, each time.
    std::vector<FieldPtr> sourceFields(const QString& schema, const QString& table);
    // A recordset of this database registers so that Close can close it.
    void registerRecordset(const std::weak_ptr<Recordset>& recordset);
    // Records whose keys are still to be read register them, so that they are read before the
    // next write through this database changes which records there are.
    void registerPendingKeys(const std::weak_ptr<Keyset>& keys);
    void readPendingKeys();
    // A snapshot's copy of rows made inside a transaction registers so that a rollback, which
    // would take its table with it, leaves it as it was.
    void registerCopyInTransaction(const std::weak_ptr<RecordSource>& copy);

private:
    friend class Workspace;
    friend class TableDefCollection;
    friend class FieldCollection;
    friend class IndexCollection;
    friend class TableDef;
    friend class Property;
    friend class PropertyCollection;

    struct OpenFile;
    Database(const QString& path, std::unique_ptr<OpenFile> file, bool exclusive);
    static std::shared_ptr<Database> Open(const QString& path, bool exclusive, bool readOnly);
    static std::shared_ptr<Database> Create(const QString& path);

    void appendTable(TableDef& table);
    void deleteTable(const QString& name);
    void appendFields(TableDef& table, const std::vector<FieldPtr>& fields);
    void deleteField(TableDef& table, const QString& name);
    void appendIndex(TableDef& table, const IndexPtr& index);
    void deleteIndex(TableDef& table, const QString& name);
    void refreshLink(TableDef& table);
    void loadTable(TableDef& table);
    void refreshTableDefs();
    // What was read of the schema is read again when next needed.
    void forgetSchema();
    // The SQLite text of an action statement; without dbFailOnError it passes over failing rows.
    QString actionStatement(const QString& jetSql, int options) const;
    // The same kept for the next uses of the text: an INSERT whose literal values became
    // parameters, or a statement given with values.
    QString insertStatement(const QString& jetTemplate, int options);
    // One level of transactions ends; the last ends the connection's transaction.
    void endTransactionLevel();
    void writeProperty(const Property& property, bool isNew);
    void deleteProperty(const QString& name);
    std::vector<PropertyPtr> builtInProperties() const;

    QString name_;
    bool exclusive_ = false;
    std::unique_ptr<OpenFile> file_;
    Connection* connection_ = nullptr;
    qint32 recordsAffected_ = 0;
    int transactionDepth_ = 0;
    std::vector<std::weak_ptr<RecordSource>> copiesInTransaction_;
    qint64 tableDefsVersion_ = -1;
    static constexpr int MaxKeptInsertStatements = 256;
    QHash<QString, QString> insertStatements_[2];  // without and with dbFailOnError
    TableDefCollection tableDefs_;
    PropertyCollection properties_;
    std::vector<std::weak_ptr<Recordset>> recordsets_;
    std::vector<std::weak_ptr<Keyset>> pendingKeys_;
    qint64 sourceFieldsVersion_ = -1;
    QHash<QString, std::vector<FieldPtr>> sourceFields_;  // of the file's own tables, by lower-case name
};
using DatabasePtr = std::shared_ptr<Database>;

}  // namespace dao
