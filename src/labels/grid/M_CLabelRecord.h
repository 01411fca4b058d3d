#pragma once
#include <QStringList>

namespace dao {
class Database;
}

// The cable-label record: table A of every label database, the Temp Store and the print queue.

// Appends table A with the columns a new database starts with (G_TZZPC to LZZMT; the upgrade adds
// the rest) and its indexes G_TZZPK, LIZZT1I, LIZZT2I, LIZZINI and LIZZIMI.  False after a logged
// failure, with no table appended.
bool CreateNewATable(dao::Database& db);
// The names of the columns a new table A has after its key, in table order.
QStringList CLabelColumnNames();
