#include "core/data/M_SlotRecord.h"

DBSlot gSlots[kSlotCount];
QString gPrintQueuePath;

void DBSlot::Reset()
{
    *this = DBSlot{};
}
