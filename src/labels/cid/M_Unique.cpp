#include "labels/cid/M_Unique.h"

UniqueSettings gSlotUnique[5];
