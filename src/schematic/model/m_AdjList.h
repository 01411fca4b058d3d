#pragma once
#include <QString>
#include <QtGlobal>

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

// Rewrites the two rows of the cable `cable` from its label's ends as stored (no equipment look-up,
// both ends 0 written too): a pair is rewritten in place, any other number of rows is replaced by
// a fresh pair.  A label that is missing or marked deleted changes nothing.  All or nothing; false
// after a logged failure.
bool EAL_UpdateCable(dao::Database* db, qint32 cable);
// Removes the rows of the cable `cable`.
bool EAL_DeleteCable(dao::Database* db, qint32 cable);
// Removes the rows of every cable at the equipment `equipment`, at either end.
bool EAL_DeleteEquip(dao::Database* db, qint32 equipment);

// Makes the index `name` over `table`.`column` unless the table has it; tables made before the
// schematic's look-up indexes get them on their first use.
void SchemEnsureIndex(dao::Database& db, const QString& table, const QString& name, const QString& column);
