/*
 * Runs one open database file: its lock, connection and links, the statements and transactions on
 * it, and its table definitions and properties. Jet SQL given to Execute is translated for SQLite,
 * except that creating a table or adding columns goes through the table definitions, as it does
 * for callers who append them directly. Definitions and translated INSERTs are kept between calls;
 * forgetSchema drops them after a change that affects them. Keysets still waiting to be read are
 * filled before Execute writes or Rollback takes rows back. After Close, whatever asks for the
 * connection raises 3420.
 */
#include "platform/dao/Database.h"

#include "platform/dao/RecordSource.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/DatabaseFile.h"
#include "platform/dao/FileLock.h"
#include "platform/dao/InsertValues.h"
#include "platform/dao/JetDdl.h"
#include "platform/dao/JetRules.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/LinkRegistry.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/SchemaDdl.h"
#include "platform/dao/UnitOfWork.h"

namespace dao {

// Members are destroyed in reverse order: the links first, then the connection, and the lock last,
// so the file stays locked until SQLite has finished with it.
struct Database::OpenFile {
    std::unique_ptr<FileLock> lock;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<LinkRegistry> links;
};

namespace {

// Without dbFailOnError an action statement passes over the rows it cannot change.
QString PassingOverFailingRows(const QString& statement)
{
    // DELETE is left alone, and so is a statement that already names its conflict handling.
    // "UPDATE T SET A = 1" becomes "UPDATE OR IGNORE T SET A = 1", while "INSERT OR REPLACE INTO
    // T" stays as it is.
    static const QRegularExpression action(QStringLiteral("^(\\s*(?:INSERT|UPDATE))\\s+(?!OR\\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return QString(statement).replace(action, QStringLiteral("\\1 OR IGNORE "));
}

// Runs `action` and gives the rows it inserted, updated or deleted itself: the rows that
// triggers wrote for it (the layer's rules that rewrite a stored value, another program's
// triggers on the table) are not its own. A statement that writes no row counts none, although
// the engine's count of the last statement's rows stays as it was after it.
qint32 RunCountingOwnRows(Statement& action, sqlite3* db)
{
    const qint64 before = sqlite3_total_changes64(db);
    action.run();
    // The total includes rows written by triggers, the other count does not. If an UPDATE changes
    // 3 rows and a trigger rewrites each of them, the total grows by 6 and the result is 3.
    return sqlite3_total_changes64(db) == before ? 0 : qint32(sqlite3_changes64(db));
}

}  // namespace

// The connection is read from the member because the parameter has been moved from by then, so
// file_ must be declared before connection_. The pointer does not own the connection; null marks a
// closed database.
Database::Database(const QString& path, std::unique_ptr<OpenFile> file, bool exclusive)
    : name_(path), exclusive_(exclusive), file_(std::move(file)), connection_(file_->connection.get())
{
}

Database::~Database() { Close(); }

namespace {

// A file without its owner's write permission is read-only, also for a user the system would
// let write it anyway.
bool FileWritable(const QString& path)
{
    const QFileInfo file(path);
    return file.isWritable() && file.permissions().testFlag(QFile::WriteOwner);
}

}  // namespace

std::shared_ptr<Database> Database::Open(const QString& path, bool exclusive, bool readOnly)
{
    CheckDatabaseFile(path);
    // Checked before the lock is taken, so a refused file is left without one.
    if (!readOnly && !FileWritable(path))
        throw DaoError(err::CannotOpen, path);
    auto file = std::make_unique<OpenFile>();
    // From here on the file is touched under the lock. If a later step throws, destroying `file`
    // closes what was opened and releases the lock.
    file->lock = FileLock::Acquire(path, exclusive ? FileLock::Mode::Exclusive : FileLock::Mode::Shared, readOnly);
    // Comes before the connection is made, so that the rules and links are read from a file
    // without half a transaction in it.
    RollBackInterruptedTransaction(path);
    file->connection = std::make_unique<Connection>(path, readOnly, false);
    ApplyJetRules(*file->connection);
    file->links = std::make_unique<LinkRegistry>(*file->connection);
    file->links->load();
    return std::shared_ptr<Database>(new Database(path, std::move(file), exclusive));
}

std::shared_ptr<Database> Database::Create(const QString& path)
{
    CheckNewDatabasePath(path);
    auto file = std::make_unique<OpenFile>();
    file->lock = FileLock::Acquire(path, FileLock::Mode::Exclusive, false);
    try {
        file->connection = std::make_unique<Connection>(path, false, true);
        InitialiseDatabaseFile(*file->connection);
    } catch (...) {
        // The connection is closed before the file is removed, and the lock is still held while
        // that happens.
        file->connection.reset();
        QFile::remove(path);
        throw;
    }
    file->links = std::make_unique<LinkRegistry>(*file->connection);
    return std::shared_ptr<Database>(new Database(path, std::move(file), true));
}

Connection& Database::connection() const
{
    if (!connection_)
        throw DaoError(err::ObjectInvalid);
    return *connection_;
}

LinkRegistry& Database::links() const
{
    // Called for its check alone: after Close file_ is null, and this raises 3420 instead of
    // following it.
    connection();
    return *file_->links;
}

QString Database::translate(const QString& jetSql) const { return JetSqlToSqlite(jetSql, links()); }

QString Database::translateCriteria(const QString& criteria) const { return JetCriteriaToSqlite(criteria, links()); }

QString Database::Version() const
{
    Statement version = connection().prepare(QStringLiteral("PRAGMA user_version"));
    version.step();
    return QStringLiteral("%1.0").arg(version.int64(0));
}

bool Database::Updatable() const { return !connection().readOnly(); }

void Database::Execute(const QString& sql, int options)
{
    // The statement is turned into a table definition and appended, so SQL and code that builds
    // definitions meet the same checks, such as 3010 for a name in use.
    if (auto table = TableDefOfCreateTable(sql)) {
        TableDefs().Append(*table);
        recordsAffected_ = 0;
        return;
    }
    if (auto added = ColumnsOfAlterTableAdd(sql)) {
        const TableDefPtr target = TableDefs((*added)->Name);
        // Fields go in before indexes, since an index may be on one of the new columns.
        for (const FieldPtr& field : (*added)->Fields())
            target->Fields().Append(field);
        for (const IndexPtr& index : (*added)->Indexes())
            target->Indexes().Append(index);
        recordsAffected_ = 0;
        return;
    }
    Connection& db = connection();
    // Done before the write, so that waiting keysets hold the rows as they were before this
    // statement.
    readPendingKeys();
    // Taking the values out of an INSERT leaves a template that is the same for each row of a
    // series, so its translation can be used again. Other statements are translated afresh each
    // time.
    const auto insert = ParameteriseInsertValues(sql);
    const QString statement = insert ? insertStatement(insert->text(), options) : actionStatement(sql, options);
    Statement action = insert ? db.prepare(statement) : db.prepareOnce(statement);
    // Both tests are needed: a writing statement with RETURNING has columns too, but it is not
    // read-only.
    if (action.columnCount() > 0 && action.isReadOnly())
        throw DaoError(err::CannotExecuteSelect);
    if (insert)
        insert->bind(action.raw());
    recordsAffected_ = RunCountingOwnRows(action, db.handle());
}

void Database::Execute(const QString& sql, const QVariantList& values, int options)
{
    Connection& db = connection();
    readPendingKeys();
    // The text is the key under which the translation is kept, so values belong in the list and
    // not in the SQL.
    Statement action = db.prepare(insertStatement(sql, options));
    if (action.columnCount() > 0 && action.isReadOnly())
        throw DaoError(err::CannotExecuteSelect);
    action.bindParameters(values);
    recordsAffected_ = RunCountingOwnRows(action, db.handle());
}

qint64 Database::LastInsertedKey() const { return sqlite3_last_insert_rowid(connection().handle()); }

QString Database::actionStatement(const QString& jetSql, int options) const
{
    const QString statement = translate(jetSql);
    // The rewriting works on SQLite's wording, so it comes after the translation.
    return (options & dbFailOnError) ? statement : PassingOverFailingRows(statement);
}

// There is one map for statements with dbFailOnError and one for those without, because the
// translated texts differ by OR IGNORE.
QString Database::insertStatement(const QString& jetTemplate, int options)
{
    // An INSERT ... VALUES translates alike whatever the columns; only links change it.
    QHash<QString, QString>& kept = insertStatements_[(options & dbFailOnError) ? 1 : 0];
    // The whole map is emptied instead of single entries. As the size is tested before an
    // insertion, a map holds at most one entry more than the limit.
    if (kept.size() > MaxKeptInsertStatements)
        kept.clear();
    auto found = kept.find(jetTemplate);
    if (found == kept.end())
        found = kept.insert(jetTemplate, actionStatement(jetTemplate, options));
    return *found;
}

void Database::atomically(const std::function<void(Connection&)>& work)
{
    // An exception from `work` skips the commit and leaves the unit uncommitted; callers count on
    // this to change a table wholly or not at all.
    UnitOfWork unit(*this);
    work(connection());
    unit.commit();
}

void Database::BeginTrans()
{
    // Savepoints of the same name nest, and SQLite takes the latest one when it is named. Two
    // calls give two savepoints and a depth of 2, and it takes two commits or rollbacks to end
    // them. The depth grows after the statement has succeeded.
    connection().exec(QStringLiteral("SAVEPOINT dao_trans"));
    if (++transactionDepth_ == 1)
        connection().setInTransaction(true);
}

void Database::CommitTrans()
{
    if (transactionDepth_ == 0)
        throw DaoError(err::CommitWithoutBegin);
    // A transaction that SQLite took back after a failed statement is refused here with that
    // failure: the caller's rollback then ends it.
    connection().exec(QStringLiteral("RELEASE dao_trans"));
    endTransactionLevel();
}

void Database::Rollback()
{
    if (transactionDepth_ == 0)
        throw DaoError(err::CommitWithoutBegin);
    // A transaction SQLite took back already is gone with all it held, copies of rows included.
    if (connection().transactionLost())
        return endTransactionLevel();
    // Waiting keysets are filled while the rows of the transaction are still there.
    readPendingKeys();
    std::vector<std::pair<std::shared_ptr<RecordSource>, std::vector<QVariantList>>> copies;
    // The rows of the copies are fetched before the rollback, which would take them away. Copies
    // that nobody holds any more are left out.
    for (const auto& registered : copiesInTransaction_)
        if (auto copy = registered.lock())
            copies.emplace_back(copy, copy->copiedRows(*this));
    // ROLLBACK TO undoes the changes but leaves the savepoint standing; RELEASE then removes it.
    connection().exec(QStringLiteral("ROLLBACK TO dao_trans; RELEASE dao_trans"));
    // The level is ended before the copies are made again: outside every transaction they are
    // statements of their own.
    endTransactionLevel();
    for (const auto& [copy, rows] : copies)
        copy->restoreCopy(*this, rows);
}

void Database::endTransactionLevel()
{
    // An inner level just lowers the count. From 1 to 0 the transaction is over, so the registered
    // copies are forgotten and the connection is told.
    if (--transactionDepth_ > 0)
        return;
    copiesInTransaction_.clear();
    connection().setInTransaction(false);
}

void Database::registerCopyInTransaction(const std::weak_ptr<RecordSource>& copy)
{
    copiesInTransaction_.push_back(copy);
}

void Database::registerRecordset(const std::weak_ptr<Recordset>& recordset)
{
    // Entries of recordsets that are gone are dropped at each registration, which keeps the list
    // from growing without end.
    std::erase_if(recordsets_, [](const std::weak_ptr<Recordset>& known) { return known.expired(); });
    recordsets_.push_back(recordset);
}

std::vector<FieldPtr> Database::sourceFields(const QString& schema, const QString& table)
{
    // Fields of other schemas are read on each call; what is kept below is for main alone.
    if (schema.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0)
        return ReadFields(connection(), schema, table);
    const qint64 version = connection().schemaVersion();
    // A new schema version makes all kept fields stale at once, whichever table was changed.
    if (version != sourceFieldsVersion_) {
        sourceFields_.clear();
        sourceFieldsVersion_ = version;
    }
    // SQLite table names ignore case, so Orders and ORDERS share one entry. An empty entry means
    // not read yet. The vector is returned as a copy but its pointers lead to the kept Field
    // objects, so a change to one shows for later callers.
    std::vector<FieldPtr>& known = sourceFields_[table.toLower()];
    if (known.empty())
        known = ReadFields(connection(), schema, table);
    return known;
}

void Database::registerPendingKeys(const std::weak_ptr<Keyset>& keys)
{
    // Keysets already filled need no more attention and leave the list along with those that are
    // gone.
    std::erase_if(pendingKeys_, [](const std::weak_ptr<Keyset>& known) {
        const auto held = known.lock();
        return !held || held->filled();
    });
    pendingKeys_.push_back(keys);
}

void Database::readPendingKeys()
{
    if (pendingKeys_.empty())
        return;
    // The list is taken over and emptied first, so a keyset registered during fill() cannot
    // disturb the loop and waits for the next call.
    const auto pending = std::exchange(pendingKeys_, {});
    for (const auto& weak : pending)
        if (const auto keys = weak.lock())
            keys->fill();
}

void Database::SetPageCacheLimit(qint32 kib)
{
    // A negative cache_size counts KiB, a positive one pages: 2000 is sent as -2000. Widening to
    // 64 bits first keeps the negation from overflowing.
    connection().exec(QStringLiteral("PRAGMA cache_size = %1").arg(-qint64(kib)));
}

void Database::Close()
{
    if (!connection_)
        return;
    // Recordsets are closed while the connection still exists. A second Close, such as the
    // destructor's, returns above.
    for (const auto& weak : recordsets_)
        if (auto recordset = weak.lock())
            recordset->Close();
    recordsets_.clear();
    // Cleared before the file is released, so that nothing can reach a connection on its way out.
    connection_ = nullptr;
    transactionDepth_ = 0;
    file_.reset();  // rolls back what is pending, then releases the lock
}

// --- Table definitions -------------------------------------------------------------------------

TableDefCollection& Database::TableDefs()
{
    const qint64 version = connection().schemaVersion();
    // Changes made by other programs move the version too. The new one is noted after the reading,
    // so a failed refresh is tried again at the next call.
    if (version != tableDefsVersion_) {
        refreshTableDefs();
        tableDefsVersion_ = version;
    }
    return tableDefs_;
}

void Database::forgetSchema()
{
    // Forces the next TableDefs() to read again. Kept INSERT translations go as well, because they
    // depend on the links.
    tableDefsVersion_ = -1;
    for (auto& kept : insertStatements_)
        kept.clear();
}

void Database::refreshTableDefs()
{
    std::vector<TableDefPtr> tables;
    for (const QString& name : ReadTableNames(connection(), QStringLiteral("main"))) {
        auto table = std::make_shared<TableDef>(name);
        tables.push_back(table);
    }
    // Linked tables join the file's own in one list, marked by dbAttachedTable and sorted without
    // regard to case.
    for (const LinkRegistry::Link& link : links().all()) {
        auto table = std::make_shared<TableDef>(link.name);
        table->Connect = link.connect;
        table->SourceTableName = link.sourceTable;
        table->Attributes = dbAttachedTable;
        tables.push_back(table);
    }
    std::sort(tables.begin(), tables.end(), [](const TableDefPtr& a, const TableDefPtr& b) {
        return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
    });
    for (const TableDefPtr& table : tables) {
        table->database_ = weak_from_this();
        // Fields and indexes are not read yet; loadTable fetches them for a single table.
        table->loaded_ = false;
    }
    tableDefs_.database_ = weak_from_this();
    tableDefs_.reset(std::move(tables));
}

TableDefPtr Database::CreateTableDef(const QString& name, qint32 attributes, const QString& sourceTableName,
                                     const QString& connect) const
{
    // A definition in memory alone: nothing reaches the file until it is appended.
    auto table = std::make_shared<TableDef>(name);
    table->Attributes = attributes;
    table->SourceTableName = sourceTableName;
    table->Connect = connect;
    return table;
}

void Database::loadTable(TableDef& table)
{
    // For a linked table this leads to the schema and name of its source, so the fields come from
    // there.
    const auto [schema, name] = links().locate(table.Name);
    table.fields_.reset(ReadFields(connection(), schema, name));
    table.indexes_.reset(ReadIndexes(connection(), schema, name));
}

void Database::appendTable(TableDef& table)
{
    // Refuses a definition that already belongs to a database as well as a name in use, be it a
    // table's or a link's.
    if (table.isAppended() || TableDefs().find(table.Name))
        throw DaoError(err::TableExists, table.Name);
    if (table.isLinked()) {
        // A link without a source name points to a table of its own name.
        links().add({table.Name, table.Connect, table.SourceTableName.isEmpty() ? table.Name : table.SourceTableName});
        table.Attributes |= dbAttachedTable;
    } else {
        if (table.Fields().Count() == 0)
            throw DaoError(err::NoFieldDefined, table.Name);
        // The statements are made before the unit of work begins, and then run together in it.
        const QStringList statements = CreateTableStatements(table);
        atomically([&](Connection& db) {
            for (const QString& statement : statements)
                db.exec(statement);
        });
    }
    forgetSchema();
    table.database_ = weak_from_this();
    // What was set up in memory gives way to what the file now says.
    table.loaded_ = false;
}

void Database::deleteTable(const QString& name)
{
    const TableDefPtr table = TableDefs()(name);
    // For a linked table just the link goes; DROP TABLE is for the file's own tables.
    if (table->isLinked())
        links().remove(table->Name);
    else
        connection().exec(QStringLiteral("DROP TABLE ") + QuoteName(table->Name));
    forgetSchema();
}

void Database::refreshLink(TableDef& table)
{
    if (!table.isLinked())
        throw DaoError(err::InvalidOperation);
    links().update({table.Name, table.Connect, table.SourceTableName.isEmpty() ? table.Name : table.SourceTableName});
    // Kept INSERT translations may still name the old source.
    forgetSchema();
    table.loaded_ = false;
}

void Database::appendFields(TableDef& table, const std::vector<FieldPtr>& fields)
{
    if (table.isLinked())
        throw DaoError(err::InvalidOperation);
    // All fields are looked at before the first change, so one counter among them refuses the
    // whole call.
    for (const FieldPtr& field : fields)
        if (field->isCounter())
            throw DaoError(err::InvalidOperation);
    // The new columns are empty in every existing row, so there is nothing for their checks to
    // find; SQLite would otherwise test them row by row, which is slow on large tables.  The
    // checks hold again for every later write.  Every change of the schema makes SQLite read the
    // whole schema again, so the table's rules are dropped once and made once for all the fields.
    atomically([&](Connection& db) {
        db.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        try {
            DropRuleTriggers(db, table.Name);
            for (const FieldPtr& field : fields)
                db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(QuoteName(table.Name), ColumnDefinition(*field)));
        } catch (...) {
            // The setting belongs to the connection and a rollback does not restore it, so it is
            // switched off on the failing path too.
            db.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
            throw;
        }
        db.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        // Made after the columns exist, so that the rules can cover them.
        CreateRuleTriggers(db, table.Name);
    });
    // ALTER TABLE moves SQLite's schema version, so TableDefs() notices the change without
    // forgetSchema.
    table.loaded_ = false;
}

void Database::deleteField(TableDef& table, const QString& name)
{
    if (table.isLinked())
        throw DaoError(err::InvalidOperation);
    atomically([&](Connection& db) {
        // SQLite refuses to drop a column that a trigger mentions, so the rules go first and are
        // made again for the columns that remain.
        DropRuleTriggers(db, table.Name);
        db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QuoteName(table.Name), QuoteName(name)));
        CreateRuleTriggers(db, table.Name);
    });
    table.loaded_ = false;
}

void Database::appendIndex(TableDef& table, const IndexPtr& index)
{
    // SQLite cannot give an existing table a primary key, so such an index has to be part of the
    // definition when the table is created.
    if (table.isLinked() || index->Primary)
        throw DaoError(err::InvalidOperation);
    connection().exec(CreateIndexStatement(table.Name, *index));
    table.loaded_ = false;
}

void Database::deleteIndex(TableDef& table, const QString& name)
{
    if (table.isLinked())
        throw DaoError(err::InvalidOperation);
    // Index names are shared by all tables of a schema in SQLite, so the stored name is made from
    // the table's name and the index's.
    connection().exec(QStringLiteral("DROP INDEX ") + QuoteName(SqliteIndexName(table.Name, name)));
    table.loaded_ = false;
}

// --- Properties --------------------------------------------------------------------------------

std::vector<PropertyPtr> Database::builtInProperties() const
{
    // Truth values are given as -1 and 0. The list is made at each call, so RecordsAffected is
    // that of the latest Execute.
    const std::pair<QString, QVariant> values[] = {
        {QStringLiteral("Name"), name_},
        {QStringLiteral("Connect"), QString()},
        {QStringLiteral("Transactions"), -1},
        {QStringLiteral("Updatable"), Updatable() ? -1 : 0},
        {QStringLiteral("CollatingOrder"), 1033},
        {QStringLiteral("Version"), Version()},
        {QStringLiteral("RecordsAffected"), recordsAffected_},
    };
    std::vector<PropertyPtr> properties;
    for (const auto& [name, value] : values) {
        auto property = std::make_shared<Property>();
        property->Name = name;
        // Strings count as dbText, the numbers in the list as dbLong.
        property->Type = value.typeId() == QMetaType::QString ? dbText : dbLong;
        property->value_ = value;
        property->builtIn_ = true;
        properties.push_back(property);
    }
    return properties;
}

PropertyCollection& Database::Properties()
{
    // The collection is read anew at each call: built-in properties first, then the stored ones in
    // the order of their rowid.
    std::vector<PropertyPtr> properties = builtInProperties();
    Statement rows = connection().prepare(
        QStringLiteral("SELECT Name, Type, Value, DDL FROM %1 ORDER BY rowid").arg(QLatin1String(PropertiesTable)));
    while (rows.step()) {
        auto property = std::make_shared<Property>();
        property->Name = rows.value(0).toString();
        property->Type = int(rows.int64(1));
        // The stored value is converted by the property's type, the counterpart of StorageValue in
        // writeProperty.
        property->value_ = JetValue(rows.value(2), property->Type);
        property->DDL = rows.int64(3) != 0;
        property->database_ = weak_from_this();
        properties.push_back(property);
    }
    properties_.database_ = weak_from_this();
    properties_.reset(std::move(properties));
    return properties_;
}

PropertyPtr Database::Properties(const QString& name)
{
    if (PropertyPtr found = Properties().find(name))
        return found;
    throw DaoError(err::PropertyNotFound, name);
}

PropertyPtr Database::CreateProperty(const QString& name, int type, const QVariant& value, bool ddl) const
{
    // Stays in memory with no database set; the value is converted when it is written.
    auto property = std::make_shared<Property>();
    property->Name = name;
    property->Type = type;
    property->DDL = ddl;
    property->value_ = value;
    return property;
}

void Database::writeProperty(const Property& property, bool isNew)
{
    // Converted first, so a value that does not fit its type fails before anything is written.
    const QVariant stored = StorageValue(property.value_, property.Type, property.Name);
    if (isNew) {
        // The search covers the built-in properties too, so a new property cannot take a name such
        // as Version.
        if (Properties().find(property.Name))
            throw DaoError(err::AlreadyInCollection, property.Name);
        connection()
            .prepare(QStringLiteral("INSERT INTO %1 (Name, Type, Value, DDL) VALUES (?1, ?2, ?3, ?4)")
                         .arg(QLatin1String(PropertiesTable)))
            .bindAll({property.Name, property.Type, stored, property.DDL ? 1 : 0})
            .run();
        return;
    }
    // Just the value changes; type and DDL mark stay as they were first stored. The name is ?1 and
    // the value ?2, in the order of the list below.
    connection()
        .prepare(QStringLiteral("UPDATE %1 SET Value = ?2 WHERE Name = ?1").arg(QLatin1String(PropertiesTable)))
        .bindAll({property.Name, stored})
        .run();
}

void Database::deleteProperty(const QString& name)
{
    Statement remove =
        connection().prepare(QStringLiteral("DELETE FROM %1 WHERE Name = ?1").arg(QLatin1String(PropertiesTable)));
    // No row removed means no such stored property. Built-in ones are not in the table, so
    // deleting Version raises 3265.
    if (remove.bind(1, name).run() == 0)
        throw DaoError(err::ItemNotFound, name);
}

}  // namespace dao
