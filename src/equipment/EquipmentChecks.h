#pragma once
#include <QHash>
#include <QString>
#include <vector>

#include "equipment/m_equipment.h"

class f_Equipment;
namespace dao {
class Database;
}

// The Equipment window's checks over every item of equipment (the find and check popup of its
// Find command) and its global changes (its Search & Replace command), each going through the
// window's list in its order with the cancel box up and the item's name in the status line.

// The Find command: finds the first, previous, next or last item without connections, or
// highlights and counts every item without connections or with inconsistent input/output numbers.
void EQCmd_FindCheck(f_Equipment& window);
// The Search & Replace command: sets the I/O connect mode of every item, resets the defined
// numbers or their abbreviations, or takes the defined numbers from the connected cables.
void EQCmd_GlobalChanges(f_Equipment& window);

// The connections of every item of equipment that a cable end points at, from one pass over the
// labels, counted as EQ_CountEquipConnects counts them for one.  False after a logged failure.
bool EQ_CountAllConnects(dao::Database& db, QHash<qint32, EquipConnects>& counts);

// What the highlight checks look for.
enum class EquipCheck { NoConnections, InconsistentIO };
// Whether an item with the defined numbers (null: no value, which does not count) and the
// connections counted is what the check looks for: no connection at all, or more ports of a kind
// defined than connected.
bool EQ_CheckMatches(EquipCheck check, const QVariant& definedIn, const QVariant& definedOut, const QVariant& definedBi,
                     const EquipConnects& used);

// The working marks: TEQGPL 0 on every item, then 1 on `marked`, in one transaction.  False
// after a logged failure, with the marks as they were.
bool EQ_WriteCheckMarks(dao::Database& db, const std::vector<qint32>& marked);
