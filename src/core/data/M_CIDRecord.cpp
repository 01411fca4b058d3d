/*
 * Holds the program-wide cable-ID defaults, starting at the struct's initial values.
 */
#include "core/data/M_CIDRecord.h"

CIDDefaults gCIDDefault;
