#pragma once
#include <QString>

namespace dao {
class Database;
}

// The adjacency table TEAL_: every cable of table A listed once from each of its ends (REPC the
// equipment at this end, OEPC the one at the other, CPC the cable), so that the cables at one
// equipment are found by REPC alone.

// Opens the label database `path` (shared), rebuilds its adjacency table and closes it.  False
// after a logged failure.
bool EAL_ReBuildAdjListDB(const QString& path);
// Rebuilds the adjacency table from the labels that are not marked deleted and have existing
// equipment at one end at least: two rows per such cable, (end A, end B) then (end B, end A), an
// end whose equipment is missing counting as 0.  All or nothing; false after a logged failure.
bool EAL_ReBuildAdjList(dao::Database* db);
