#include "signals/M_Signal.h"

#include "core/M_ErrorLog.h"

qint32 gSignalGotoPC = 0;

bool SD_InitSignal()
{
    return true;
}

bool SD_LoadCreateDefSigs(const QString&)
{
    return true;
}
