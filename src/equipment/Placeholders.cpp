#include "equipment/Placeholders.h"

void EQ_InitColumnTables() {}
