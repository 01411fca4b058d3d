#pragma once
#include <QString>
#include <QStringList>

// File operations of the database utilities that never leave a file half written: a copy is
// written beside its target under a temporary name and takes the target's name only when whole.
// Each throws a VbError (file access error) when it fails, leaving the target as it was.

// Throws the file access error, naming what failed.
[[noreturn]] void DBFileFail(const QString& what);
// Copies `from` to `to`, replacing a file of that name only once the copy is complete.
void DBFileCopy(const QString& from, const QString& to);
// Gives the file `from` the name `to` in one step, replacing a file of that name.
void DBFileReplace(const QString& from, const QString& to);
// True when the folder holds an entry named `name`, letter case aside.
bool DBFolderHoldsName(const QString& folder, const QString& name);
// The files the database layer keeps beside the database `path` (its lock file and the engine's
// journals) that exist now.
QStringList DBCompanionFiles(const QString& path);
