#pragma once
#include <QString>

namespace dao {
class Database;
}

// Bringing a label database of any older structure to the current one: the columns and tables
// it lacks, the signal and note presets, the layout and sort-and-find upgrades and the schematic
// adjacency table, then the marker that ends the upgrade.  A file with the marker is left alone.

// The marker value of an upgraded file, in its database property upg4_0.
inline constexpr char kDBUpgradeMarker[] = "CLDB111";
// The database property holding when this version last loaded the file (or made it); a file
// without it is asked about before its first upgrade.
inline constexpr char kUpgradeStampProperty[] = "W4_0UPGRADEPROP";

// Upgrades the label database `path`, which must not be open anywhere (each step opens it
// exclusively), showing each step in the status prompt.  True when the file carries the marker,
// already or after this run; false after a logged failure, leaving what the steps before it added.
bool DBUpgrade(const QString& path);
// Upgrades a database being made, open exclusively, as its first load would, and marks it, so
// that it takes its name at the current structure.  False after a logged failure.
bool DBUpgradeNew(dao::Database& db);
// The upgrade level of a file whose old marker is `marker`: the number that its last three
// characters begin with, 0 when they begin with none.
qint32 DBUpgradeLevel(const QString& marker);
// True when the open database carries the marker of this version's upgrade, so that DBUpgrade
// will add nothing to it.
bool DBUpgradeDone(dao::Database& db);
