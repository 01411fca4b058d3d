/*
 * Does no work: the start-up hook simply returns true.
 */
#include "signals/Placeholders.h"

bool SD_InitSignal() { return true; }
