#include "core/M_SlotRecord.h"

DBSlotInfo gDBSlots[kSlotCount];
QString gPrintQueuePath;

void SlotRecordRead(dao::Recordset&, qint16) {}
bool DBSysInfoSave(DBSlotInfo&, qint16) { return true; }
