#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>
#include <vector>

#include "core/data/M_DBKit.h"

// What the schema upgrade adds to a label database: the columns of the label table A and of the
// system record table C, and the eleven tables of the signals, notes, schematic, equipment and
// wiring data.  Each addition skips what the file already has, so it can run again after an
// interrupted upgrade.

// A column the upgrade adds, with the value written into every row that exists when it is added.
using DBUpgradeColumn = DBFieldSpec;
using DBUpgradeColumns = std::vector<DBUpgradeColumn>;

// The eleven tables, in the order the upgrade makes them.
const QStringList& DBUpgradeTableNames();
// The columns of one of the eleven tables after its key G_TZZPC, in table order; empty for any
// other name.  Dates default to the moment of the call.
DBUpgradeColumns DBUpgradeTableColumns(const QString& table);
// The nine columns added to the label table A, in order.
DBUpgradeColumns DBUpgradeLabelColumns();
// The sixty-four columns added to the system record table C, in order; the defaults taken from
// program-wide settings are read at the call.
DBUpgradeColumns DBUpgradeSystemColumns();

// Adds one of the eleven tables to the file `path` (when missing) with the columns it lacks, in
// one transaction.  False after a logged failure, with the file as it was.
bool DBUpgradeTableCreate(const QString& path, const QString& table);
// Adds to `table` the columns it lacks, in one transaction, on the file `path` or on a database
// already open exclusively.  False after a logged failure, with the file as it was.
bool DBUpgradeColumnsAdd(const QString& path, const QString& table, std::span<const DBUpgradeColumn> columns);
bool DBUpgradeColumnsAdd(dao::Database& db, const QString& table, std::span<const DBUpgradeColumn> columns);
