#pragma once
#include <QStringList>

#include "core/M_DBUpgradeTables.h"

// The sort and find settings of each label database, kept in the SZZGFS_ columns of its system
// record (the one row of table C).

namespace dao {
class Recordset;
}

// Reads the slot's sort and find settings from the current row of table C and builds its texts.
// A damaged setting (a Null number, a position outside its list, a number row without a whole
// number) goes back to its default with a log line, and the load goes on.  False after a logged
// failure (a missing column).
bool GetSortDB_StatLoad(dao::Recordset& rs, qint16 slot);
// Writes the slot's settings into the row being edited; the caller saves the row.
bool GetSortDB_StatSave(dao::Recordset& rs, qint16 slot);
// Adds the sort and find columns to table C of the database at `path` where they are missing.
bool GetSortDB_Upgrade(const QString& path);
// The sort and find columns of table C, in table order: the reserved set, the sort set and the
// find set.
DBUpgradeColumns GetSortDB_Columns();
// The names of the sort and find columns of table C.
QStringList GetSortDB_ColumnNames();
