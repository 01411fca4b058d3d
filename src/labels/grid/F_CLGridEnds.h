#pragma once
#include <QtGlobal>

class F_CLGrid;

// The multiple-label window's connection panel, type-ahead editors and cell button menus, on the
// window's current row.  The panel sits in the window's top bar and the editors over its grid;
// both are made when first needed.

// Refreshes the panel's flow picture, its ends and its signal from the current row.
void ConnectShow(F_CLGrid& grid, bool showFlow, bool showEquipment, bool showSignal);
// Copies the grid's termination cells into the panel's boxes.
void EndTermFieldsRefresh(F_CLGrid& grid);
// Opens the type-ahead editor for column 0, 6 or 7 (or the panel buttons 105, 106, 109) over the
// grid's current cell or under the panel's box; a second request for its field closes it.  A key
// typed into the cell or box (`typedKey`, a character code; 0 for none) starts the editor's text.
void FloatersShow(F_CLGrid& grid, qint16 index, bool fromGrid, int typedKey = 0);
void FloatersHide(F_CLGrid& grid);
// The current cell moved while the type-ahead editor was open: a name typed into it is applied
// when the move stayed on the label it was typed for, and dropped otherwise.
void FloatersLeave(F_CLGrid& grid);
// A cell button or a top-bar button of the connection panel.
void TDbG_MLabs_ButtonClick(F_CLGrid& grid, int colIndex);
// The panel's termination boxes follow the window's edit state.
void ConnectPanelEditable(F_CLGrid& grid, bool editable);
