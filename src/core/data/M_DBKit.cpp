/*
 * Builds and alters tables, columns, links and properties of database files, and sets how safely a
 * file is written while it is being made. Creation by path opens the file for sole use and passes
 * the connection to the overload that takes an open database, where the work is done. Those calls
 * log a failure and return false, whereas the helpers that fill a table definition, copy a file or
 * set the sync level let exceptions reach the caller. Added columns share one routine for their
 * default text, which also decides whether their type is supported.
 */
#include "core/data/M_DBKit.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/data/M_XCrypt.h"
#include "core/data/M_XFilePrt.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbFormat.h"

namespace {

const QString kKeyColumn = QStringLiteral("G_TZZPC");
const QString kKeyIndex = QStringLiteral("G_TZZPK");
// What the identity stamp PSZZID holds, scrambled.
const QString kIdentityText = QStringLiteral("SorvatQZF2011 Label Data");
const QString kCrLf = QStringLiteral("\r\n");

dao::DatabasePtr OpenExclusive(const QString& path, bool readOnly = false)
{
    return FileConnection(path, FileUse::Alone, readOnly);
}

// How a new column's default is written into the statement that fills it; nullopt for a type
// the kit does not add.
std::optional<QString> DefaultText(qint16 type, const QVariant& value)
{
    switch (type) {
    case dao::dbBoolean:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbSingle:
    case dao::dbDouble:
    case dao::dbLongBinary:
        return gSQL_ValueText(value);
    // Dates are written as quoted text, like the text types.
    case dao::dbDate:
    case dao::dbText:
    case dao::dbMemo:
        return "'" + XStrSQLQuote(gSQL_ValueText(value)) + "'";
    default:
        return std::nullopt;
    }
}

// Expects a type that DefaultText accepts; both callers test that first. The column is not
// required, since rows already in the table have no value in it until the following UPDATE. `size`
// counts for text alone.
dao::FieldPtr NewColumn(dao::TableDef& table, const QString& column, qint16 type, qint16 size)
{
    auto field = table.CreateField(column, type);
    field->Required = false;
    field->Attributes = dao::dbUpdatableField;
    if (type == dao::dbText || type == dao::dbMemo)
        field->AllowZeroLength = true;
    if (type == dao::dbText)
        field->Size = size;
    return field;
}

}  // namespace

// Unlike NewColumn, this checks no type, passes `size` on for every type and marks the column as
// fixed or variable.
dao::FieldPtr DBTableField(const dao::TableDef& table, const QString& name, int type, qint32 size)
{
    auto field = table.CreateField(name, type, size);
    field->Required = false;
    const bool variable = type == dao::dbText || type == dao::dbMemo;
    field->Attributes = dao::dbUpdatableField | (variable ? dao::dbVariableField : dao::dbFixedField);
    field->AllowZeroLength = variable;
    return field;
}

void DBAppendColumns(dao::TableDef& table, std::span<const DBColumnSpec> columns)
{
    for (const DBColumnSpec& column : columns)
        table.Fields().Append(DBTableField(table, QString::fromLatin1(column.name), column.type, column.size));
}

// Stops at the first unsupported type with the earlier columns already in `table`, so after false
// the caller has to drop the definition, as DBTableCreate does.
bool DBAppendAddedColumns(dao::TableDef& table, std::span<const DBFieldSpec> columns)
{
    for (const DBFieldSpec& column : columns) {
        if (!DefaultText(column.type, column.value)) {
            ELogStatus(QStringLiteral("Invalid Exit - DBFieldCreate"));
            return false;
        }
        table.Fields().Append(NewColumn(table, column.name, column.type, column.size));
    }
    return true;
}

// Sets all the columns in one UPDATE over every row, overwriting what they hold. An unsupported
// type makes value() throw, so the types must have been checked before. An empty list runs no
// statement.
void DBFieldsFill(dao::Database& db, const QString& table, std::span<const DBFieldSpec> columns)
{
    QStringList assignments;
    for (const DBFieldSpec& column : columns)
        assignments << "[" + column.name + "] = " + DefaultText(column.type, column.value).value();
    if (!assignments.isEmpty())
        db.Execute("UPDATE [" + table + "] SET " + assignments.join(", "), dao::dbFailOnError);
}

// The column goes in before the index that names it. Together they match the COUNTER and PRIMARY
// KEY of the statement that DBTableCreate logs.
void DBAppendKeyColumn(dao::TableDef& table)
{
    auto key = table.CreateField(kKeyColumn, dao::dbLong);
    key->Attributes = dao::dbFixedField | dao::dbUpdatableField | dao::dbAutoIncrField;
    key->Required = true;
    table.Fields().Append(key);
    auto primary = table.CreateIndex(kKeyIndex);
    primary->Primary = true;
    primary->Unique = true;
    primary->Required = true;
    primary->Fields().Append(primary->CreateField(kKeyColumn));
    table.Indexes().Append(primary);
}

dao::Workspace& DBWorkspace() { return dao::DBEngine().Workspaces(0); }

bool DBTableCreate(const QString& path, const QString& table)
{
    try {
        dao::DatabasePtr db = OpenExclusive(path);
        return DBTableCreate(*db, table);
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBTableCreate" + kCrLf);
        return false;
    }
}

bool DBTableCreate(dao::Database& db, const QString& table) { return DBTableCreate(db, table, {}); }

// A table that already exists is no error: it gains the columns it lacks, through DBFieldsCreate,
// and keeps the rest.
bool DBTableCreate(dao::Database& db, const QString& table, std::span<const DBFieldSpec> columns)
{
    // This text is not executed; it goes into the log to show what was being made when a step
    // below fails.
    const QString statement =
        "CREATE TABLE [" + table + "] (" + kKeyColumn + " COUNTER CONSTRAINT " + kKeyIndex + " PRIMARY KEY)";
    try {
        if (DBTableExists(db.TableDefs(), table))
            return DBFieldsCreate(db, table, columns);
        // A new table has no rows to fill: it is made at once with its key and every column.
        dao::TableDefPtr definition = db.CreateTableDef(table);
        DBAppendKeyColumn(*definition);
        if (!DBAppendAddedColumns(*definition, columns))
            return false;
        // The table comes into being in the file here, so a return before this point leaves the
        // database unchanged.
        db.TableDefs().Append(definition);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBTableCreate" + kCrLf + statement);
        return false;
    }
}

bool DBTableExists(dao::TableDefCollection& tables, const QString& table) { return tables.find(table) != nullptr; }

bool DBFieldCreate(const QString& path, const QString& table, const QString& column, qint16 type, qint16 size,
                   const QVariant& defaultValue)
{
    try {
        dao::DatabasePtr db = OpenExclusive(path);
        return DBFieldCreate(*db, table, column, type, size, defaultValue);
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBFieldCreate" + kCrLf + kCrLf);
        return false;
    }
}

bool DBFieldCreate(dao::Database& db, const QString& table, const QString& column, qint16 type, qint16 size,
                   const QVariant& defaultValue)
{
    const DBFieldSpec spec{column, type, size, defaultValue};
    return DBFieldsCreate(db, table, {&spec, 1});
}

// Columns the table already has are skipped with their values untouched, so a repeated call adds
// nothing and returns true. All types are checked before the transaction begins, so an unsupported
// one returns false with the file unchanged.
bool DBFieldsCreate(dao::Database& db, const QString& table, std::span<const DBFieldSpec> columns)
{
    // Both stand outside the try so that the handler can log the UPDATE that failed; they are
    // empty when the failure came earlier.
    QString update;
    QString defaultText;
    try {
        dao::TableDefPtr definition = db.TableDefs(table);
        std::vector<dao::FieldPtr> added;
        QStringList updates;
        QStringList defaults;
        for (const DBFieldSpec& column : columns) {
            // This looks at the table's present fields, not at those gathered in `added`, so the
            // names within `columns` must differ from one another.
            if (DBFieldExists(definition->Fields(), column.name))
                continue;
            const std::optional<QString> text = DefaultText(column.type, column.value);
            if (!text) {
                ELogStatus(QStringLiteral("Invalid Exit - DBFieldCreate"));
                return false;
            }
            added.push_back(NewColumn(*definition, column.name, column.type, column.size));
            updates << "UPDATE [" + table + "] SET [" + column.name + "] = " + *text;
            defaults << *text;
        }
        if (added.empty())
            return true;

        // The columns and their defaults arrive together or not at all.
        DBTransaction transaction(db);
        // The columns have to exist before the updates below can name them.
        definition->Fields().Append(added);
        for (qsizetype i = 0; i < updates.size(); ++i) {
            update = updates[i];
            defaultText = defaults[i];
            db.Execute(update, dao::dbFailOnError);
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBFieldCreate" + kCrLf + update + kCrLf + defaultText);
        return false;
    }
}

bool DBFieldExists(dao::FieldCollection& fields, const QString& column) { return fields.find(column) != nullptr; }

// Points `localName` at `sourceTable` in the other file. A link already there is redirected to the
// new path and keeps its own source table; `sourceTable` serves new links alone.
bool DBAttachJet(dao::Database& db, const QString& otherPath, const QString& localName, const QString& sourceTable)
{
    try {
        const QString connect = ";DATABASE=" + otherPath;
        if (dao::TableDefPtr existing = db.TableDefs().find(localName)) {
            existing->Connect = connect;
            // A changed Connect takes effect on the link once it is refreshed.
            existing->RefreshLink();
            return true;
        }
        db.TableDefs().Append(db.CreateTableDef(localName, 0, sourceTable, connect));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBAttachJet"));
        return false;
    }
}

// A false from `work` is passed back without a log entry; an exception, from opening the file or
// from `work`, is logged under `source` and also gives false.
bool DBWorkOnFile(const QString& path, bool exclusive, const QString& source,
                  const std::function<bool(dao::Database&)>& work)
{
    try {
        dao::DatabasePtr db = FileConnection(path, exclusive ? FileUse::Alone : FileUse::Shared);
        const bool done = work(*db);
        db.reset();  // closes a connection of its own; one the program holds stays with its holder
        return done;
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

// Failure is silent here, so a caller can probe for a property that may be missing. `value` is
// assigned last and keeps its old content when false is returned.
bool DBPropertyGet(const QString& path, const QString& name, QString& value)
{
    try {
        dao::DatabasePtr db = OpenExclusive(path, true);
        value = db->Properties(name)->Value().toString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool DBPropertyCreate(const QString& path, const QString& name, const QString& value)
{
    try {
        // The temporary connection lasts until the whole expression is done, so it stays open
        // during the call. Errors inside the call are logged there; the handler below deals with a
        // failed opening.
        return DBPropertyCreate(*OpenExclusive(path), name, value);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBPropertyCreate"));
        return false;
    }
}

bool DBPropertyCreate(dao::Database& db, const QString& name, const QString& value)
{
    try {
        if (const dao::PropertyPtr present = db.Properties().find(name))
            present->setValue(value);
        else
            db.Properties().Append(db.CreateProperty(name, dao::dbText, value, true));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBPropertyCreate"));
        return false;
    }
}

namespace {

// The creation and date stamps of the system properties for the moment `now`, by name.
std::pair<QString, QString> CreationStamps(const QDateTime& now)
{
    // In this format nn is the minutes and mm the month: 5 March 2024, 14:07:09 becomes
    // 050324140709 before encoding.
    return {XCryptEncode(Format(now, QStringLiteral("ddmmyyhhnnss"))), XCryptEncode(VbGeneralDate(now))};
}

}  // namespace

// Reads the whole source into memory and writes it in one go. With `synced` the bytes are also
// forced to the disk before the return.
void DBCopyNewFile(const QString& from, const QString& to, bool synced)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly))
        throw dao::DaoError(dao::err::DiskError, from + ": " + source.errorString());
    const QByteArray bytes = source.readAll();
    // NewOnly makes the open fail when `to` exists, so no file is overwritten. The flush moves
    // QFile's buffer to the system, without which fdatasync would miss those bytes.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly) || target.write(bytes) != bytes.size()
        || !target.flush())
        throw dao::DaoError(dao::err::DiskError, to + ": " + target.errorString());
    if (synced && ::fdatasync(target.handle()) != 0)
        throw dao::DaoError(dao::err::DiskError, to + ": " + QString::fromLocal8Bit(std::strerror(errno)));
}

// Returns the level in force before, to be handed to DBSyncFromNow later. Call it outside a
// transaction, where SQLite refuses the change. While syncing is off, a power failure can ruin the
// file, so this suits a file that can be made again.
qint64 DBWriteUnsynced(dao::Database& db)
{
    dao::Statement level = db.connection().prepare(QStringLiteral("PRAGMA synchronous"));
    // 2 is SQLite's FULL, assumed if the query yields no row.
    const qint64 synced = level.step() ? level.int64(0) : 2;
    db.connection().exec(QStringLiteral("PRAGMA synchronous = OFF"));
    return synced;
}

// Affects later writes; the call itself forces nothing to the disk.
void DBSyncFromNow(dao::Database& db, qint64 level)
{
    db.connection().exec(QStringLiteral("PRAGMA synchronous = %1").arg(level));
}

// Rollback still works with the journal in memory, but a process that dies in the middle of a
// transaction leaves nothing to repair the file from.
void DBJournalInMemory(dao::Database& db) { db.connection().exec(QStringLiteral("PRAGMA journal_mode = MEMORY")); }

// Appends each property without looking for an earlier one, so it is for a database that has none
// of them yet. DBPropertyStampCreated renews the two stamps where they exist.
bool DBPropertyCreateSys(dao::Database& db, qint16 major, qint16 minor)
{
    try {
        const auto [created, dated] = CreationStamps(QDateTime::currentDateTime());
        auto append = [&db](const char* name, int type, const QVariant& value) {
            db.Properties().Append(db.CreateProperty(QString::fromLatin1(name), type, value, true));
        };
        append("PSZZMAV", dao::dbInteger, major);
        append("PSZZMIV", dao::dbInteger, minor);
        append("PSZZID", dao::dbText, XCryptEncode(kIdentityText));
        append("PSZZDC", dao::dbText, created);
        append("PUZZDO", dao::dbText, dated);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBPropertyCreateSys"));
        return false;
    }
}

// Both stamps must already be present; a missing one is logged and gives false. Version and
// identity stay as they are.
bool DBPropertyStampCreated(dao::Database& db)
{
    try {
        const auto [created, dated] = CreationStamps(QDateTime::currentDateTime());
        db.Properties(QStringLiteral("PSZZDC"))->setValue(created);
        db.Properties(QStringLiteral("PUZZDO"))->setValue(dated);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBPropertyStampCreated"));
        return false;
    }
}

// `major` and `minor` are filled before the identity is compared, so they can hold the file's
// version even when the result is false. A wrong identity is not logged, whereas a missing
// property is.
bool DBPropertyCheckSys(dao::Database& db, qint16& major, QVariant& minor)
{
    try {
        major = CInt(db.Properties(QStringLiteral("PSZZMAV"))->Value().toString());
        minor = db.Properties(QStringLiteral("PSZZMIV"))->Value();
        // The encoded texts are compared, which relies on XCryptEncode giving the same result for
        // the same text each time.
        if (db.Properties(QStringLiteral("PSZZID"))->Value().toString() != XCryptEncode(kIdentityText))
            return false;
        // The values are not read: the lookups are there because a missing stamp throws and so
        // fails the check.
        db.Properties(QStringLiteral("PSZZDC"));
        db.Properties(QStringLiteral("PUZZDO"));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBPropertyCheckSys"));
        return false;
    }
}

// Looks through slots 0 to 3 and takes the first match; `slot` is left alone when there is none.
// An empty Path marks a slot to pass over.
bool DBFindOpen(const QString& path, qint16& slot)
{
    for (qint16 user = 0; user <= 3; ++user) {
        if (!gDBSlots[user].Path.isEmpty() && XFileIdentity(path) == XFileIdentity(gDBSlots[user].Path)) {
            slot = user;
            return true;
        }
    }
    return false;
}

// True when the recordset stands on a record. A null pointer gives false, as does an empty
// recordset, where BOF and EOF both hold.
bool DBOkToGetRecord(dao::Recordset* recordset)
{
    try {
        return recordset && !recordset->BOF() && !recordset->EOF_();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DBOkToGetRecord"));
        return false;
    }
}
