/*
 * Gives fixed answers: no argument is changed, and DBBackupName hands back the path it got.
 */
#include "core/M_System.h"

bool NewDBOpen(const QString&) { return false; }
bool DBSysInfoLoad(const QString&, const QString&, qint16, bool, bool) { return true; }
bool DBCheckStruct(dao::Database&) { return true; }
QString DBBackupName(const QString& path) { return path; }
bool DBLock(const QString&, bool&, bool) { return true; }
