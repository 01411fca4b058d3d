#pragma once
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <vector>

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

// Makes the rows of the cables `cables` (keys of A) anew by the rebuild's rule, within the caller's
// transaction: the pair of a live cable with existing equipment at one end at least, no rows for
// any other (marked deleted, both ends free or naming missing equipment, no longer in A).  Every
// writer of labels keeps the table through this; throws on failure.
void EAL_RewriteCables(dao::Database& db, const QVariantList& cables);
// Makes the rows of the cable `cable` anew by the rebuild's rule.  All or nothing; false after a
// logged failure.
bool EAL_UpdateCable(dao::Database* db, qint32 cable);
// Removes the rows of the cable `cable`.
bool EAL_DeleteCable(dao::Database* db, qint32 cable);
// Makes anew the rows of every cable at the equipment `equipment`, at either end, once the
// equipment or the label ends naming it are gone: a cable keeps its rows to the equipment at its
// other end.  All or nothing; false after a logged failure.
bool EAL_DeleteEquip(dao::Database* db, qint32 equipment);

// The path search's marks on the rows: LTT on a row the search may walk, TENDS its cable's flow,
// and LTMPP on the rows of a cable a found path was pruned at.
// Clears LTT and LTMPP on every row.
void EAL_ClearSearchMarks(dao::Database& db);
// Marks the rows `rows` (keys of TEAL_) walkable with the flow `flow`.
void EAL_MarkWalkable(dao::Database& db, const std::vector<qint32>& rows, qint32 flow);
// Marks the rows of the cables `cables` (keys of A) pruned.
void EAL_MarkPruned(dao::Database& db, const std::vector<qint32>& cables);

// Makes the index `name` over `table`.`column` unless the table has it; tables made before the
// schematic's look-up indexes get them on their first use.
void SchemEnsureIndex(dao::Database& db, const QString& table, const QString& name, const QString& column);
