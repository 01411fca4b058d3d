#pragma once
#include <functional>
#include <QString>
#include <QVariant>
#include <span>

#include "platform/dao/DBEngine.h"

namespace dao {
class Recordset;
}

// The schema kit: grows a database's schema in place (a table or column is added only when it is
// missing, so an upgrade built from it can run any number of times), attaches tables of other
// files, and reads and writes the database properties, among them the system properties that
// mark a file as a database of this system and carry its structure version.
//
// The operations that take a path open the file exclusively and close it again: the caller must
// not hold the file open itself.  Each returns false after a logged failure, except where said.

// A column to add: its name, DAO type, size (characters, for Text) and the value written into
// every row that exists when it is added.
struct DBFieldSpec {
    QString name;
    qint16 type;
    qint16 size;
    QVariant value;
};

// Adds the table `table` with its key column G_TZZPC (a counter, primary index G_TZZPK) unless a
// table of that name exists.
bool DBTableCreate(const QString& path, const QString& table);
// The same on a database the caller holds open exclusively (inside its transaction, if any).
bool DBTableCreate(dao::Database& db, const QString& table);
// The same with the columns `columns`: a missing table is made with them at once; a table that
// exists gains those it lacks, as DBFieldsCreate adds them.
bool DBTableCreate(dao::Database& db, const QString& table, std::span<const DBFieldSpec> columns);
// True when the database has a table of that name (letter case aside).  Never logs.
bool DBTableExists(dao::TableDefCollection& tables, const QString& table);

// Adds the column `column` of DAO type `type` (Yes/No, Integer, Long, Single, Double, Date/Time,
// Text of `size` characters, Long binary or Memo) to `table` unless it has one of that name, and
// fills it with `defaultValue` in every existing row, both in one transaction.  An existing
// column keeps its type and values.  Any other type is refused with the status line
// "Invalid Exit - DBFieldCreate".
bool DBFieldCreate(const QString& path, const QString& table, const QString& column, qint16 type, qint16 size,
                   const QVariant& defaultValue);
// The same on a database the caller holds open exclusively (inside its transaction, if any).
bool DBFieldCreate(dao::Database& db, const QString& table, const QString& column, qint16 type, qint16 size,
                   const QVariant& defaultValue);
// The same for several columns at once, all or none: the table's schema changes once for all of
// them, then each new column is filled in turn.
bool DBFieldsCreate(dao::Database& db, const QString& table, std::span<const DBFieldSpec> columns);
// True when the fields hold one named `column` (letter case aside).  Never logs.
bool DBFieldExists(dao::FieldCollection& fields, const QString& column);

// Makes `localName` stand for the table `sourceTable` of the file `otherPath`: an existing
// definition of that name (letter case aside) is pointed at the file, keeping its source table;
// otherwise a new attached table is appended.
bool DBAttachJet(dao::Database& db, const QString& otherPath, const QString& localName, const QString& sourceTable);

// Runs `work` on the label database file `path`, opened for it (exclusively when asked) and
// closed after it; what `work` answers.  A failure to open or close is logged with `source`.
bool DBWorkOnFile(const QString& path, bool exclusive, const QString& source,
                  const std::function<bool(dao::Database&)>& work);

// The property's value as text; false, leaving `value` alone, when the property or the file
// cannot be read.  Never logs.
bool DBPropertyGet(const QString& path, const QString& name, QString& value);
// Sets the property, creating it as a Text property when it is missing; on a file by its path or
// on a database already open.  A failure is logged (source "DBPropertyCreate").
bool DBPropertyCreate(const QString& path, const QString& name, const QString& value);
bool DBPropertyCreate(dao::Database& db, const QString& name, const QString& value);
// Copies the database file `from` to the new file `to`, writable by its owner whatever `from`
// allows, and with `synced` on the disk before this returns; a failure raises a disk error.
void DBCopyNewFile(const QString& from, const QString& to, bool synced);
// Lets the writes through `db` go to the disk unsynced, for a file that nobody takes as whole
// before a last synced write; gives the sync level to restore.
qint64 DBWriteUnsynced(dao::Database& db);
// The next write through `db` syncs the file with every write before it, at sync level `level`.
void DBSyncFromNow(dao::Database& db, qint64 level);
// Keeps the rollback journal of the writes through `db` in memory, for a file built under a
// temporary name that takes its own only whole: a failed step still rolls back, and a commit syncs
// the file alone instead of its journal, its folder and the file.
void DBJournalInMemory(dao::Database& db);
// Creates the system properties: the structure version `major`.`minor` (PSZZMAV, PSZZMIV) and
// the scrambled identity, creation and date stamps (PSZZID, PSZZDC, PUZZDO).
bool DBPropertyCreateSys(dao::Database& db, qint16 major, qint16 minor);
// Sets the creation and date stamps (PSZZDC, PUZZDO) of a database that has its system properties
// to the present moment, as DBPropertyCreateSys writes them.  A failure is logged.
bool DBPropertyStampCreated(dao::Database& db);
// Reads the system properties into `major` and `minor` and tests the identity stamp: false
// without a log line when it is not this system's; a missing property is a logged failure.
bool DBPropertyCheckSys(dao::Database& db, qint16& major, QVariant& minor);

// True, with the slot, when one of the user slots 0 to 3 holds the file `path`.  Never fails.
bool DBFindOpen(const QString& path, qint16& slot);
// True when the recordset is set and stands on a record.
bool DBOkToGetRecord(dao::Recordset* recordset);

// A field for a table being made: not required and updatable; Text and Memo fields are
// variable-length and take the empty text, the others fixed-length.
dao::FieldPtr DBTableField(const dao::TableDef& table, const QString& name, int type, qint32 size = 0);
// A column of a table being made: Text fields have their size in characters.
struct DBColumnSpec {
    const char* name;
    int type;
    qint32 size;
};
// Appends DBTableField of each column, in their order.
void DBAppendColumns(dao::TableDef& table, std::span<const DBColumnSpec> columns);
// Appends to a table being made the columns `columns` shaped as DBFieldsCreate adds them, so
// that a table made with them equals one that gained them later.  False, with the status line
// "Invalid Exit - DBFieldCreate", for a type DBFieldCreate refuses.
bool DBAppendAddedColumns(dao::TableDef& table, std::span<const DBFieldSpec> columns);
// Writes each column's value into every row of `table`, in one statement; raises on failure.
void DBFieldsFill(dao::Database& db, const QString& table, std::span<const DBFieldSpec> columns);
// The primary index G_TZZPK over the counter G_TZZPC, appended to `table` with the counter.
void DBAppendKeyColumn(dao::TableDef& table);

// The one workspace every database of the program is opened and created through.
dao::Workspace& DBWorkspace();
