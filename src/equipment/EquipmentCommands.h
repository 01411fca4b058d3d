#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "core/data/M_Sync.h"

class f_Equipment;
namespace dao {
class Database;
}

// The Equipment window's record commands: switching edit mode, adding a new or a copied item of
// equipment, and deleting equipment together with every cable end and adjacency row that points
// at it.  The window registers them as its Allow Editing, Add New, Add Copy and Delete commands;
// those that take the window are carried out in its own files, the data functions here.

// Allow Editing: the window model's edit mode inverted, the grid's colours and the menu state
// with it.
void EQCmd_EditMode(f_Equipment& window);
// Add New and Add Copy (a copy of the current item): asks for the name, adds the item and stands
// the grid on it.  The window is left in edit mode whatever the user answers.
void EQCmd_Add(f_Equipment& window, bool copy);
// Delete: deletes the current or the highlighted items, each connected one after its own
// question, all that the user agreed to in one transaction.
void EQCmd_Delete(f_Equipment& window);

// The window's database; raises when it has none.
dao::Database& EQ_WindowDatabase(f_Equipment& window);
// After a command that changed the list as a whole: the list re-read (the grid on its first row),
// no equipment remembered for the slot, the edit colours and the menu state applied.
void EQ_ListChanged(f_Equipment& window);

// The name a new item of equipment takes from the typed text: its first 30 characters without
// the characters names may not hold, blanks around it removed.
QString EQ_NewEquipmentName(const QString& typed);
// The most characters an equipment name holds.
inline constexpr int kEquipmentNameLength = 30;

// An item of equipment to delete and how many connections its cables make.
struct EquipmentDeletion {
    qint32 PC = 0;
    QString Name;
    qint32 Connections = 0;
};
// Deletes the items, every label end that points at one of them (its equipment 0, its end note
// empty) and their adjacency rows, all in one transaction: either all of it is done or nothing
// is.  Each deleted item counts an equipment deletion for the slot (with a label-field change
// when it had connections).  False after a logged failure, with the database as it was.
bool EQ_DeleteEquipment(dao::Database& db, qint16 slot, const std::vector<EquipmentDeletion>& items,
                        SyncCounters& sync);
