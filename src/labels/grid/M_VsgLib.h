#pragma once
#include <QString>
#include <QtGlobal>

class FlexGrid;
class QWidget;

// Small routines over a flex grid of text cells, used by the wiring-data window: single cells,
// whole rows and columns through the grid's clipboard text (TAB between cells, CR between rows),
// moving, inserting and deleting rows, fitting column widths and row heights to the text, and
// the grid's font.  The routines that return a flag log a failure and return false; the others
// leave an error to their caller.

// The index of a cell in the grid's TextArray: Cols * row + col.  Raises overflow (6) beyond the
// 32-bit range.
qint32 VSGridCellIndex(const FlexGrid& grid, qint32 row, qint32 col);
bool VSGridCellGetTxt(const FlexGrid& grid, qint32 row, qint32 col, QString& text);
bool VSGridCellSetTxt(FlexGrid& grid, qint32 row, qint32 col, const QString& text);

// Lays `text` over the whole of row `row`.
bool VsgGridClipIntoGrid_1Row(FlexGrid& grid, const QString& text, qint32 row);
// Fills the data rows from `startRow` on with the rows of a stored text (each ending in CR, the
// last one may lack it); the grid ends with exactly startRow + the number of rows.  A text
// without rows leaves FixedRows + 2 rows.  A text of more than `maxRows` rows is refused with a
// message and the grid is left as it was, so that no row is lost by being cut off.
bool VsgGridClipIntoGrid_AppendRows(FlexGrid& grid, const QString& text, qint32 startRow, qint32 maxRows);

// Column widths from the texts of the rows from `fromRow` on (each text and three blanks).
bool VSGridWidthColumn(FlexGrid& grid, qint32 fromRow, qint32 col);
bool VSGridWidthColsAll(FlexGrid& grid, qint32 fromRow);
// Every column the same width, filling the grid.
bool VSGridWidthReset(FlexGrid& grid);
// The font dialog over the grid's font; false when it was cancelled (nothing is logged then).
bool VSGridFont(FlexGrid& grid);
// Asks the user for a grid's font, starting from its own, and gives it the chosen one; false when
// cancelled or after an error logged under `procedure`.  Both kinds of grid use it.
bool GridFontChoose(QWidget& grid, const char* procedure);
// Every row as high as the grid's font needs.
bool VSGridRowHeightSet(FlexGrid& grid);

// Column `col` from row `row` down, and row `row`, as clipboard text; the selection stays set.
void VSGridColClipGet(FlexGrid& grid, qint32 row, qint32 col, QString& text);
void VSGridColClipSet(FlexGrid& grid, qint32 row, qint32 col, const QString& text);
void VSGridRowClipGet(FlexGrid& grid, qint32 row, QString& text);
void VSGridRowClipSet(FlexGrid& grid, qint32 row, const QString& text);

// The current row one place up or down; the caller keeps it where that neighbour is a data row.
void VSGridRowMove(FlexGrid& grid, bool up);
// An empty row before the current row.
void VSGridRowInsert(FlexGrid& grid);
// Removes the current row, or empties it when the grid holds only FixedRows + 2 rows.
void VSGridRowDelete(FlexGrid& grid);
// Exchanges the current cell's text with the cell above (up) or below it; the current cell stays.
void VSGridCellMove(FlexGrid& grid, bool up);
