/*
 * Defines the two import window calls as functions that do nothing.
 */
#include "import/Placeholders.h"

void ImportDBasesShow() {}
void ImportCLDFShow() {}
