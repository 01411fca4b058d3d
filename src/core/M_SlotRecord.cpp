/*
 * Holds the slot table; Reset assigns a fresh DBSlot, returning every field to its initial value.
 */
#include "core/M_SlotRecord.h"

#include "platform/dao/Database.h"

DBSlot gSlots[kSlotCount];
QString gPrintQueuePath;

void DBSlot::Reset() { *this = DBSlot{}; }
