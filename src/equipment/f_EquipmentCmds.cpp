#include "equipment/EquipmentChecks.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/EquipmentSchedule.h"
#include "equipment/f_Equipment.h"

// The window's part of the main window's command protocol: the Record menu's commands, the
// find and check popup and the print and export of the equipment schedule.

void f_Equipment::FMR_Cmds(qint16& index)
{
    switch (index) {
    case 3:
        EQCmd_EditMode(*this);
        break;
    case 4:
        EQCmd_Add(*this, false);
        break;
    case 5:
        EQCmd_Add(*this, true);
        break;
    case 7:
        EQCmd_Delete(*this);
        break;
    case 8:
        EQCmd_GlobalChanges(*this);
        break;
    case 20:
        SortAndReload();
        break;
    default:
        break;
    }
}

void f_Equipment::FMI_Cmds(qint16& index)
{
    if (index == 2)
        EQCmd_FindCheck(*this);
}

void f_Equipment::MF_Cmds(qint16& index) { EQCmd_PrintExport(*this, index); }
