#include "labels/grid/Placeholders.h"

void QuickViewBuild(F_CLGrid&, bool) {}
void QViewRefresh(F_CLGrid&, int) {}
void EnabDisabColours(F_CLGrid&) {}
void GridCommandNotBuilt(F_CLGrid&, const char*, qint16) {}
