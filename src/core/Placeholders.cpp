#include "core/Placeholders.h"

DBSlotInfo gDBSlots[5];

bool DBCreateNew(const QString&) { return true; }
bool DBSysInfoLoad(const QString&, qint16, const QString&, bool, bool) { return true; }
bool DBClose(qint16 slot)
{
    gDBSlots[slot] = DBSlotInfo();
    return true;
}
bool DBAnyUserDBsOpen() { return false; }
void gSQL_Init() {}
