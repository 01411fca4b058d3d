#include "labels/grid/Placeholders.h"

#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridEnds.h"

void QuickViewBuild(F_CLGrid&, bool) {}
void QViewRefresh(F_CLGrid&, int) {}
// Until the grid's lock colours are built, only the connection panel follows the edit state.
void EnabDisabColours(F_CLGrid& grid) { ConnectPanelEditable(grid, grid.editState().AllowUpdate); }
void GridCommandNotBuilt(F_CLGrid&, const char*, qint16) {}
