#include "labels/grid/Placeholders.h"

void CLFieldTabInit() {}
void VSGridInit() {}
