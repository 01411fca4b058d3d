#include "labels/view/Placeholders.h"

void ScreenTwipsInit() {}
void LabelsPrintStart(QWidget*, bool) {}
