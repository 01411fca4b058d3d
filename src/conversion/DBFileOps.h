#pragma once
#include <QString>
#include <QStringList>

#include "core/data/M_DBFileCopy.h"

// File operations of the database utilities that never leave a file half written. Each throws a
// VbError (file access error) when it fails, leaving the target as it was.

// Gives the file `from` the name `to` in one step, replacing a file of that name.
void DBFileReplace(const QString& from, const QString& to);
// True when the folder holds an entry named `name`, letter case aside.
bool DBFolderHoldsName(const QString& folder, const QString& name);
// The files the database layer keeps beside the database `path` (its lock file and the engine's
// journals) that exist now.
QStringList DBCompanionFiles(const QString& path);
