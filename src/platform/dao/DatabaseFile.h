#pragma once
#include <QString>

namespace dao {

class Connection;

// Raises 3044 (no such folder), 3024 (no such file) or 3343 (not a database of this layer: a
// text file, an empty file, a Jet file, another program's SQLite file) for `path`.  Reads the
// file's header only; the file is not changed.
void CheckDatabaseFile(const QString& path);
// Raises 3044 when the folder of `path` does not exist and 3204 when `path` does.
void CheckNewDatabasePath(const QString& path);
// A file whose last writer stopped in the middle of a transaction (its journal is left beside
// it) is rolled back to where that transaction began, so that every open, read-only included,
// reads it as it was.  Raises 3051 saying so when the file or its folder may not be written,
// since the rollback needs both.
void RollBackInterruptedTransaction(const QString& path);
// Gives the file `from` the name `to` in the same folder by the system's rename alone, never by a
// copy, and never over a file that has the name: raises 3204 when `to` exists and 3043 with the
// system's reason when the rename fails otherwise; nothing is left under `to` then.
void RenameDatabaseFile(const QString& from, const QString& to);
// Marks a new, empty file as a database of this layer and creates its hidden tables.
void InitialiseDatabaseFile(Connection& connection);

// The hidden tables of the layer.
inline constexpr char PropertiesTable[] = "_dao_properties";
inline constexpr char LinksTable[] = "_dao_links";

}  // namespace dao
