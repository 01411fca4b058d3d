#include "printing/Placeholders.h"

bool LPB_Init(const QString&) { return true; }
bool LPB_InitDe(bool& cancel)
{
    cancel = false;
    return true;
}

LabPrinterSettings gLabPrtSaved;
