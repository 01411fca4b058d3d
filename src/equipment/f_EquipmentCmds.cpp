#include "core/ChildCommands.h"
#include "equipment/EquipmentChecks.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/EquipmentSchedule.h"
#include "equipment/f_Equipment.h"
#include "platform/ui/DBGrid.h"

// The commands the window carries out for the main window: the Record menu's, the find and check
// popup and the print and export of the equipment schedule.

void f_Equipment::registerCommands()
{
    RegisterCommand(*this, Command::AllowEdit, [this] { EQCmd_EditMode(*this); });
    RegisterCommand(*this, Command::RecordSave, [this] { tdbg_Equip->Update(); });
    RegisterCommand(*this, Command::RecordAddNew, [this] { EQCmd_Add(*this, false); });
    RegisterCommand(*this, Command::RecordAddCopy, [this] { EQCmd_Add(*this, true); });
    RegisterCommand(*this, Command::RecordDelete, [this] { EQCmd_Delete(*this); });
    RegisterCommand(*this, Command::SearchReplace, [this] { EQCmd_GlobalChanges(*this); });
    RegisterCommand(*this, Command::Sort, [this] { SortAndReload(); });
    RegisterCommand(*this, Command::Find, [this] { EQCmd_FindCheck(*this); });
    RegisterCommand(*this, Command::PrintLabels, [this] { EQCmd_PrintExport(*this); });
    // The report item has no schedule of its own: it only puts the window's menus back.
    RegisterCommand(*this, Command::PrintReport, [this] { SetMenuBar(); });
}
