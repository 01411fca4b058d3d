#pragma once
#include <QString>
#include <functional>

namespace dao {

class Connection;

// Copies the database open on `source` into the file `target` through SQLite's online backup, so
// the copy holds the database as its last commit left it, never the half-written pages of a
// change in progress.  The copy is written under a temporary name beside `target`, passes
// SQLite's integrity check, and only then is renamed into place: `target` is either left as it
// was or replaced whole.  Raises 75 (path/file access error) about `target` when the copy cannot
// be made or fails its check; nothing of it is left behind.
void CopyDatabaseOnline(Connection& source, const QString& target);
// The same from the database file `source`.  A change its last writer left unfinished is rolled
// back first, as any open does.
void CopyDatabaseFileOnline(const QString& source, const QString& target);

// SQLite's quick check of the whole file: empty when the file is sound, otherwise its first
// complaint.  A file too damaged to be checked at all gives the reason it could not be read.
QString QuickCheckProblem(Connection& connection);

// Removes the database file `path` with what SQLite and its open lock left beside it, unless a
// live writer holds it; false then.
bool RemoveUnheldDatabase(const QString& path);
// The temporary name under which a copy or a new database is built beside `target`.
QString TemporaryBeside(const QString& target);
// Removes the temporary of `target` with what SQLite and its open lock left beside it, unless a
// live writer holds it; false then.
bool RemoveTemporaryBeside(const QString& target);
// Removes in `folder` the temporaries that writers stopped before their rename left, of the
// targets (file names) that `wanted` accepts; those of live writers stay.
void RemoveTemporariesIn(const QString& folder, const std::function<bool(const QString&)>& wanted);

}  // namespace dao
