#include "core/Placeholders.h"

DBSlotInfo gDBSlots[5];

bool DBSysInfoLoad(const QString&, qint16, const QString&, bool, bool) { return true; }
bool DBClose(qint16 slot)
{
    gDBSlots[slot] = DBSlotInfo();
    return true;
}
bool DBAnyUserDBsOpen() { return false; }
