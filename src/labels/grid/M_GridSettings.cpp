#include "labels/grid/M_GridSettings.h"

#include "platform/dao/Recordset.h"

GridSettings gSlotGridCfg[5];

bool TDBG_DBStatLoad(dao::Recordset&, qint16)
{
    return true;
}

bool TDBG_DBStatSave(dao::Recordset&, qint16)
{
    return true;
}
