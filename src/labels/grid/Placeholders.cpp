#include "labels/grid/Placeholders.h"

void QuickViewBuild(F_CLGrid&, bool) {}
void QViewRefresh(F_CLGrid&, int) {}
void ConnectShow(F_CLGrid&, bool, bool, bool) {}
void EndTermFieldsRefresh(F_CLGrid&) {}
void FloatersShow(F_CLGrid&, qint16, bool) {}
void FloatersHide(F_CLGrid&) {}
void TDbG_MLabs_ButtonClick(F_CLGrid&, int) {}
void EnabDisabColours(F_CLGrid&) {}
void GridCommandNotBuilt(F_CLGrid&, const char*, qint16) {}
