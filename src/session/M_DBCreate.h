#pragma once
#include <QStringList>
#include <span>

#include "core/data/M_DBKit.h"

namespace dao {
class Database;
}

// Making a new, empty label database: the file with its system properties, the label table A,
// the layout table B with the built-in layout "CLASSIC", and the system record table C with its
// one row.  User databases, the Temp Store, the print queue and converted databases all start
// here.

// The longest cable-ID text 1 of the defaults that a new database can take with the number
// `number`: its system record keeps text 1, five zeros and the number as one cable ID.
int CIDDefaultText1Longest(qint32 number);
// Makes the label database `path`, showing each step in the status prompt; on failure, shows the
// logged error in a message box (the failing procedure as its text, the error as its title).
bool DBCreateNew(const QString& path);
// Makes the label databases `paths` as DBCreateNew makes one: the first is made, and the others
// are copies of it, made at the same moment.  A failure leaves none of them but those that took
// their names before it.
bool DBCreateNew(const QStringList& paths);
// The file beside the program holding a new database that the build made with
// DBMakePrepared, which DBMakeStruct copies instead of building a stamped database again.
inline constexpr char kPreparedDatabaseFile[] = "SorvatQZF2011_newdb._nd";

// Makes the label database `path`, which must not exist; no database stays open.  It is built
// under a temporary name and renamed into place complete; a failure is logged and leaves no file.
// `stamped`: it takes the stamp of a database this version has loaded, as one the user creates,
// and is made with the columns the upgrade adds to its tables A and C (filled as the upgrade
// fills them), so that its upgrade changes no schema; otherwise it is made as the first version
// made it.  A stamped database is a copy of the prepared file when there is one made from the
// program's present preset files, with the moments, the cable-ID defaults and the options of
// now written into it; otherwise it is built step by step.
bool DBMakeStruct(const QString& path, bool stamped = false);
// A database filled under its temporary name outside the folders the next start clears (a
// conversion's, in a folder of the user's choosing) is noted in the settings from before its
// temporary is made until it takes its name or is removed.
void DBBuildingNote(const QString& path);
void DBBuildingNoteClear();
// Removes what a stop left of the noted database's temporaries (those no live writer holds), and
// the note.
void DBBuildingRemoveAbandoned();
// Builds the stamped label database `path` step by step, as the prepared file of the program
// folder, recording the preset files it was given.  A failure is logged and leaves no file.
bool DBMakePrepared(const QString& path);
// Appends the definition of the system record table C (no rows) to the database, with the
// upgrade's `addedColumns` after its own.
bool CLabelInit(dao::Database& db, std::span<const DBFieldSpec> addedColumns = {});
// The names of the columns a new table C has after its key, in table order.
QStringList CLabelInitColumnNames();
