/*
 * Works on the grid mostly through its current cell and selection. Block transfers first span a
 * block with Row, Col, RowSel and ColSel and then read or write Clip, so they move the user's
 * selection. Single-cell access goes past the selection, by TextArray index or TextMatrix. Widths
 * and heights are measured in pixels with the grid's font and converted to twips before the grid
 * gets them. An exception inside a routine that returns a flag is logged under that routine's name
 * and goes no further.
 */
#include "labels/grid/M_VsgLib.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "core/M_XCDialog.h"
#include "core/M_XScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace {

// The text's width on the screen in twips, in the grid's font.
double textWidthTwips(const FlexGrid& grid, const QString& text)
{
    // Qt measures in pixels while the column widths are kept in twips, so the conversion is done
    // here once for every caller.
    return QFontMetricsF(grid.font()).horizontalAdvance(text) * TwipsPerPixelX();
}

// The number of rows a stored text holds: one per CR, and one more for text after the last CR.
qint32 storedRowCount(const QString& text)
{
    // "a CR b" has one CR and text after it, so it counts 2 rows; "a CR b CR" also counts 2; a
    // lone CR counts 1 empty row and an empty text counts 0.
    const qint32 terminated = qint32(text.count(QLatin1Char('\r')));
    return text.isEmpty() || text.endsWith(QLatin1Char('\r')) ? terminated : terminated + 1;
}

void selectRows(FlexGrid& grid, qint32 row, qint32 rowSel)
{
    // The block runs from column 0 to the last column, so fixed columns are part of the clipboard
    // text, and a row read this way fits back cell for cell.
    grid.setRow(row);
    grid.setCol(0);
    grid.setRowSel(rowSel);
    grid.setColSel(grid.Cols() - 1);
}

void selectColumn(FlexGrid& grid, qint32 row, qint32 col)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setRowSel(grid.Rows() - 1);
    grid.setColSel(col);
}

}  // namespace

qint32 VSGridCellIndex(const FlexGrid& grid, qint32 row, qint32 col)
{
    // The product is formed in 64 bits so that it cannot wrap before the range check: 70000
    // columns at row 40000 give 2800000000, above 2147483647, and raise the overflow.
    const qint64 index = qint64(grid.Cols()) * row + col;
    if (index > std::numeric_limits<qint32>::max() || index < std::numeric_limits<qint32>::min())
        throw VbError(vbErr::Overflow);
    return qint32(index);
}

bool VSGridCellGetTxt(const FlexGrid& grid, qint32 row, qint32 col, QString& text)
{
    try {
        text = grid.TextArray(VSGridCellIndex(grid, row, col));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "VSGridCellGetTxt");
        return false;
    }
}

bool VSGridCellSetTxt(FlexGrid& grid, qint32 row, qint32 col, const QString& text)
{
    try {
        grid.setTextArray(VSGridCellIndex(grid, row, col), text);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "VSGridCellSetTxt");
        return false;
    }
}

bool VsgGridClipIntoGrid_1Row(FlexGrid& grid, const QString& text, qint32 row)
{
    try {
        selectRows(grid, row, row);
        grid.setClip(text);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " VsgGridClipIntoGrid_1Row");
        return false;
    }
}

bool VsgGridClipIntoGrid_AppendRows(FlexGrid& grid, const QString& text, qint32 startRow, qint32 maxRows)
{
    try {
        const qint32 rows = storedRowCount(text);
        if (rows == 0) {
            grid.setRows(grid.FixedRows() + 2);
            return true;
        }
        // This test stands before the first change to the grid; moved below setRows it could no
        // longer leave a refused grid untouched.
        if (rows > maxRows) {
            const QString message =
                QStringLiteral("%1 wiring rows are stored, more than the %2 the grid can show").arg(rows).arg(maxRows);
            XPrompt(true, message);
            ELogFailure(vbErr::Overflow, message, " VsgGridClipIntoGrid_AppendRows");
            return false;
        }
        grid.setCol(0);
        // The row count must be set before the selection, whose last row is read back from it:
        // startRow 2 with 5 stored rows gives 7 rows, and rows 2 to 6 are selected for the text.
        grid.setRows(startRow + rows);
        selectRows(grid, startRow, grid.Rows() - 1);
        grid.setClip(text);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, " VsgGridClipIntoGrid_AppendRows");
        return false;
    }
}

bool VSGridWidthColumn(FlexGrid& grid, qint32 fromRow, qint32 col)
{
    try {
        // With no row at or below fromRow there is nothing to measure; the column keeps its width
        // and that counts as success.
        if (grid.Rows() - 1 < fromRow)
            return true;
        double widest = 0;
        for (qint32 row = fromRow; row < grid.Rows(); ++row) {
            QString text;
            // The cell routine has already logged the failure, so it is passed on without a second
            // entry, and the column keeps its old width.
            if (!VSGridCellGetTxt(grid, row, col, text))
                return false;
            widest = std::max(widest, textWidthTwips(grid, text + QStringLiteral("   ")));
        }
        grid.setColWidth(col, qint32(std::lround(widest)));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "VSGridWidthColumn");
        return false;
    }
}

bool VSGridWidthColsAll(FlexGrid& grid, qint32 fromRow)
{
    try {
        // Stops at the first column that fails; the columns before it keep their new widths.
        for (qint32 col = 0; col < grid.Cols(); ++col)
            if (!VSGridWidthColumn(grid, fromRow, col))
                return false;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "VSGridWidthColsAll");
        return false;
    }
}

bool VSGridWidthReset(FlexGrid& grid)
{
    try {
        // A grid without columns takes the ordinary logged error path instead of reaching the
        // division below.
        if (grid.Cols() == 0)
            throw VbError(vbErr::DivisionByZero);
        // One pixel and one twip per column are held back from the total: 6000 twips wide, 15
        // twips per pixel and 5 columns give (6000 - 20) / 5 = 1196 twips each.
        const double width = (grid.Width() - (TwipsPerPixelX() + grid.Cols())) / grid.Cols();
        grid.setColWidth(-1, qint32(std::lround(width)));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "VSGridWidthReset");
        return false;
    }
}

bool GridFontChoose(QWidget& grid, const char* procedure)
{
    try {
        QFont chosen;
        if (!CDLG_Font(grid.font(), chosen))
            return false;
        grid.setFont(chosen);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, procedure);
        return false;
    }
}

bool VSGridFont(FlexGrid& grid) { return GridFontChoose(grid, "VSGridFont"); }

bool VSGridRowHeightSet(FlexGrid& grid)
{
    try {
        const double textHeight = QFontMetricsF(grid.font()).height() * TwipsPerPixelY();
        grid.setRowHeight(-1, qint32(std::lround(textHeight + 4 * TwipsPerPixelX())));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "VSGridRowHeightSet");
        return false;
    }
}

void VSGridColClipGet(FlexGrid& grid, qint32 row, qint32 col, QString& text)
{
    grid.setRedraw(false);
    selectColumn(grid, row, col);
    text = grid.Clip();
    grid.setRedraw(true);
}

void VSGridColClipSet(FlexGrid& grid, qint32 row, qint32 col, const QString& text)
{
    selectColumn(grid, row, col);
    grid.setClip(text);
}

void VSGridRowClipGet(FlexGrid& grid, qint32 row, QString& text)
{
    grid.setRedraw(false);
    selectRows(grid, row, row);
    text = grid.Clip();
    grid.setRedraw(true);
}

void VSGridRowClipSet(FlexGrid& grid, qint32 row, const QString& text)
{
    selectRows(grid, row, row);
    grid.setClip(text);
}

void VSGridRowMove(FlexGrid& grid, bool up)
{
    grid.setRedraw(false);
    grid.setRowPosition(grid.Row(), up ? grid.Row() - 1 : grid.Row() + 1);
    grid.setRedraw(true);
}

void VSGridRowInsert(FlexGrid& grid) { grid.AddItem(QString(), grid.Row()); }

void VSGridRowDelete(FlexGrid& grid)
{
    // The limit matches the FixedRows + 2 rows that an empty stored text leaves: with one fixed
    // row, a grid of 4 rows loses the current one, while a grid of 3 only has it emptied.
    if (grid.Rows() > grid.FixedRows() + 2) {
        grid.RemoveItem(grid.Row());
        return;
    }
    for (qint32 col = 0; col < grid.Cols(); ++col)
        grid.setTextMatrix(grid.Row(), col, QString());
}

void VSGridCellMove(FlexGrid& grid, bool up)
{
    grid.setRedraw(false);
    // The position is read once and both cells are addressed directly, so the selection is not
    // touched; the text held in `here` keeps the first write from losing it.
    const qint32 row = grid.Row(), col = grid.Col();
    const qint32 other = up ? row - 1 : row + 1;
    const QString here = grid.TextMatrix(row, col);
    grid.setTextMatrix(row, col, grid.TextMatrix(other, col));
    grid.setTextMatrix(other, col, here);
    grid.setRedraw(true);
}
