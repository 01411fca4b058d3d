#include "printing/Placeholders.h"

void CLTypesInit() {}
bool LPB_Init(const QString&) { return true; }
bool LPB_InitDe(bool& cancel)
{
    cancel = false;
    return true;
}
