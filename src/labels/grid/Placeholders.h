#pragma once
#include <QtGlobal>

// Placeholders for the label grid units that are not built yet: they do nothing.
void VSGridInit();

class F_CLGrid;

// The quick view panel of the label grid: building (or hiding) it and refreshing the values of
// a column's group.
void QuickViewBuild(F_CLGrid& grid, bool hideQView);
void QViewRefresh(F_CLGrid& grid, int colIndex);
// The locked or unlocked look of the grid and the connection panel (the panel's part is built).
void EnabDisabColours(F_CLGrid& grid);
// The label grid's commands that are not built yet: menu `menu` ("MF", "ME", "MR", "MI", "MC")
// item `index`.
void GridCommandNotBuilt(F_CLGrid& grid, const char* menu, qint16 index);
