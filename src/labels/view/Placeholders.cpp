#include "labels/view/Placeholders.h"

void ScreenTwipsInit() {}
