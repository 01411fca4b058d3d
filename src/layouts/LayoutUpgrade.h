#pragma once
#include <QString>

#include "core/M_DBUpgradeTables.h"

// Brings the layouts of table B written by older versions to the current structure: renumbers
// the toggle partners in the flag words and adds the element groups AE, BE, FL and SD.

// `level` is the database's upgrade level (0 for a database without one).  False after a logged
// failure.  The same on a database already open exclusively.
bool LayoutUpgrade(const QString& path, qint32 level);
bool LayoutUpgrade(dao::Database& db, qint32 level);
// The columns of the element groups the upgrade adds to table B, in table order, each filled as
// a hidden element above the label.
DBUpgradeColumns LayoutUpgradeColumns();

// A flag word with its toggle partner renumbered from the sixteen-element numbering.
qint32 LayToggleFrom16(qint32 word);
// A flag word with its toggle partner renumbered from the nineteen-element numbering.
qint32 LayToggleFrom19(qint32 word);
