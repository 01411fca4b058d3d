#include "labels/grid/Placeholders.h"

void VSGridInit() {}
