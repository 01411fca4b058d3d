/*
 * Defines an empty function, so calling it has no effect.
 */
#include "layouts/Placeholders.h"

void LayoutInit() {}
