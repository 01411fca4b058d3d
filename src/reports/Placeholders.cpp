#include "reports/Placeholders.h"

bool RPT_Generator_Init() { return true; }
