/*
 * Defines the one gCIDDefault object, which starts with the type's own defaults.
 */
#include "core/M_CIDRecord.h"

CIDDefaults gCIDDefault;
