#pragma once
#include <QtGlobal>

// Placeholders for the label grid units that are not built yet: they do nothing.
void VSGridInit();

class F_CLGrid;

// The quick view panel of the label grid: building (or hiding) it and refreshing the values of
// a column's group.
void QuickViewBuild(F_CLGrid& grid, bool hideQView);
void QViewRefresh(F_CLGrid& grid, int colIndex);
// The connection panel: its flow picture, equipment and signal parts, and the end termination
// boxes.
void ConnectShow(F_CLGrid& grid, bool showFlow, bool showEquipment, bool showSignal);
void EndTermFieldsRefresh(F_CLGrid& grid);
// The type-ahead floating editors of columns 0, 6 and 7.
void FloatersShow(F_CLGrid& grid, qint16 index, bool fromGrid);
void FloatersHide(F_CLGrid& grid);
// The cell popup editors behind the cell buttons (and the connection panel's buttons).
void TDbG_MLabs_ButtonClick(F_CLGrid& grid, int colIndex);
// The locked or unlocked look of the grid and the connection panel.
void EnabDisabColours(F_CLGrid& grid);
// The label grid's commands that are not built yet: menu `menu` ("MF", "ME", "MR", "MI", "MC")
// item `index`.
void GridCommandNotBuilt(F_CLGrid& grid, const char* menu, qint16 index);
