#pragma once
#include <QString>
#include <functional>

// A copy of a database file that never holds part of a transaction nor stands half written: the
// bytes are read as one commit of the file left them, written beside the target under a
// temporary name, and take the target's name only when whole. Each throws a VbError (file access
// error) when it fails, leaving the target as it was.

// Throws the file access error, naming what failed.
[[noreturn]] void DBFileFail(const QString& what);
// Copies the database `from` to `to`, replacing a file of that name only once the copy is complete.
// A given `between` runs after each megabyte copied (to turn the caller's message loop).
void DBFileCopy(const QString& from, const QString& to, const std::function<void()>& between = {});
