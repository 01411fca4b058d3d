#pragma once
#include <QString>

namespace dao {
class Database;
}

// Whole copies of label databases: the open-time backup and the copies of save-as.  Each is made
// from the database through SQLite's online backup, never from the raw bytes of a file that may
// hold an unfinished change, and is put in place only once it is complete and checked.

// Makes the open-time backup copy of `db`, the open database `databasePath` that has passed its
// open tests, and records that this open made it.  Raises error 75 when the copy fails, with
// the previous backup left as it was.
void DBBackupAtOpen(dao::Database& db, const QString& databasePath);
// Records that this open of the database made no backup copy.
void DBBackupNotMadeAtOpen(const QString& databasePath);
// True when the latest open of the database in this run made its backup copy.
bool DBBackupMadeAtOpen(const QString& databasePath);
