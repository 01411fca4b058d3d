/*
 * Converts wiring rows to and from a memo text split by TAB and CR. WiringMemoFromGrid writes
 * cells out as they are, so texts need WiringCellText before they enter the grid.
 */
#include "wiring/M_WiringMemo.h"

#include "labels/grid/M_VsgLib.h"
#include "platform/ui/FlexGrid.h"

WiringClip gWiringClip;

QString WiringMemoFromGrid(const FlexGrid& grid)
{
    QString memo;
    for (int row = kWiringFirstRow; row < grid.Rows(); ++row) {
        for (int col = 0; col < kWiringCols; ++col) {
            if (col > 0)
                memo += QLatin1Char('\t');
            memo += grid.TextMatrix(row, col);
        }
        memo += QLatin1Char('\r');
    }
    return memo;
}

bool WiringMemoIntoGrid(FlexGrid& grid, const QString& memo)
{
    if (VsgGridClipIntoGrid_AppendRows(grid, memo, kWiringFirstRow, kWiringMaxRows))
        return true;
    // Starting from -1, each pass finds the next CR, the last one ending row 200; left(end + 1)
    // keeps that CR with its row.
    qsizetype end = -1;
    for (int row = 0; row < kWiringMaxRows; ++row)
        end = memo.indexOf(QLatin1Char('\r'), end + 1);
    VsgGridClipIntoGrid_AppendRows(grid, memo.left(end + 1), kWiringFirstRow, kWiringMaxRows);
    return false;
}

QString WiringCellText(const QString& text)
{
    QString cell = text;
    for (QChar& ch : cell)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return cell;
}
