/*
 * Accepts the call and ignores its argument, changing no state.
 */
#include "shell/LibraryButtonPlaceholder.h"

void TBarLibButtonSet(bool) {}
