#include "core/M_SlotRecord.h"

DBSlotInfo gDBSlots[kSlotCount];
QString gPrintQueuePath;
