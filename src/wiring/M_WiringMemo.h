#pragma once
#include <QString>

class FlexGrid;

// The wiring table of a label as the grid of the wiring window holds it and as the label's memo
// LZZWI stores it.  Grid row 0 holds the captions, row 1 the label's own end and cable fields,
// rows 2 and below the wiring rows (one conductor or pin each), seven cells a row.  The memo holds
// the wiring rows in grid order, each row its seven cell texts joined by TAB and ended by CR.

inline constexpr int kWiringCols = 7;
inline constexpr int kWiringFirstRow = 2;
inline constexpr int kWiringMaxRows = 200;
inline constexpr int kWiringMaxGridRows = kWiringFirstRow + kWiringMaxRows;

// The memo of the grid's wiring rows; "" when the grid has none.
QString WiringMemoFromGrid(const FlexGrid& grid);
// Lays the memo's rows into the grid from row 2 on, the grid ending after the last of them (one
// empty wiring row for a memo without rows).  A memo of more than 200 rows shows its first 200
// and gives false, so that the caller can keep it from being stored cut short.
bool WiringMemoIntoGrid(FlexGrid& grid, const QString& memo);

// A cell text as the memo can hold it: TAB, CR and LF, which would split the cell on reading
// back, become blanks.
QString WiringCellText(const QString& text);

// The whole-table clipboard shared by the wiring windows of every slot: the source label's
// end A connector, cable and end B connector, and its wiring rows as a memo.
struct WiringClip {
    QString EndAConnector;
    QString Cable;
    QString EndBConnector;
    QString Rows;
};
extern WiringClip gWiringClip;
