/*
 * Builds the label grid's columns from one table and sizes them to their text. CLGridInit clears
 * the grid, adds all columns, then applies the table row by row, filling value lists on the way.
 * GridWidth and Grid1ColWidth share one measuring routine and depend on the rows now in view, so
 * the same column can get another width after scrolling. Setup reports failure through gErrRec,
 * while the sizing commands log theirs.
 */
#include "labels/grid/M_CLGridInit.h"

#include <QFontMetrics>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_CLFields.h"
#include "labels/grid/M_VsgLib.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

enum class ValueList { None, SigFlow, CIDMode, Digits, Check };

// The settings of one grid column. The index serves three times: as grid column number and as
// position in the caption and field name tables, so those tables and this one must stay in step.
struct ColumnSpec {
    int index;
    int dataWidth;  // the longest text typed; 0 for none
    bool button;
    // Independent of the button: columns 29, 31 and 32 are locked and still have one.
    bool locked;
    bool shown;
    ValueList list = ValueList::None;
    // Set for columns 0, 6 and 7, the ones whose cells CLGridStyler colours by equipment or
    // signal.
    bool styledPerRow = false;
};

// In the order the columns are set up.
const ColumnSpec kColumnSpecs[] = {
    {38, 0, false, true, true},
    {1, 30, true, false, true},
    {2, 30, true, false, true},
    {3, 30, true, false, true},
    {8, 30, true, false, true},
    {9, 30, true, false, true},
    {10, 30, true, false, true},
    {35, 30, false, true, false},
    {36, 30, false, true, false},
    {0, 30, true, false, true, ValueList::None, true},
    {7, 30, true, false, true, ValueList::None, true},
    {5, 0, true, false, true, ValueList::SigFlow},
    {6, 30, true, false, true, ValueList::None, true},
    {37, 0, false, true, false},
    {4, 255, true, false, true},
    {11, 255, true, false, true},
    {12, 0, false, true, true},
    {13, 0, true, false, true, ValueList::CIDMode},
    {14, 30, true, false, true},
    {15, 0, true, false, true},
    {16, 30, true, false, true},
    {17, 0, true, false, true, ValueList::Digits},
    {18, 30, true, false, true},
    {19, 30, true, false, true},
    {20, 30, true, false, true},
    {21, 30, true, false, true},
    {22, 30, true, false, true},
    {23, 30, true, false, true},
    {24, 30, true, false, true},
    {25, 10, true, false, true},
    {26, 10, true, false, true},
    {27, 0, true, false, true, ValueList::Check},
    {28, 0, true, false, true, ValueList::Check},
    {29, 0, true, true, true, ValueList::Check},
    {30, 0, true, false, true, ValueList::Check},
    {31, 30, true, true, true},
    {32, 30, true, true, true},
    {33, 0, false, true, false},
    {34, 0, false, true, false},
};

const QColor kAlternateRows(193, 255, 255);
const QColor kCableIDBack(0xE5, 0xE5, 0xE5);

// Fills the column's value items and returns whether the filling routine succeeded. A column
// without a list counts as success and its items are left untouched.
bool applyValueList(DBGridColumn& column, ValueList list)
{
    bool done = true;
    switch (list) {
    case ValueList::None:
        return true;
    case ValueList::SigFlow:
        done = VItemSigFlow(column.valueItems());
        break;
    case ValueList::CIDMode:
        done = VItemCID(column.valueItems());
        break;
    case ValueList::Digits:
        done = VItemYesNo(column.valueItems());
        break;
    case ValueList::Check:
        done = VItemYesNoCheck(column.valueItems());
        break;
    }
    // Runs after the items are written, and also when the filling routine returned false.
    column.ValueItemsChanged();
    return done;
}

int textTwips(const QFontMetrics& metrics, const QString& text)
{
    // Adding 0.5 before the cut to int rounds to the nearest twip: 590.6 becomes 591, not 590.
    return int(metrics.horizontalAdvance(text) * TwipsPerPixelX() + 0.5);
}

// Sizes one visible column to its widest text among the rows shown.
void sizeToContent(DBGrid& grid, int index)
{
    DBGridColumn& column = grid.Columns(index);
    const QFontMetrics metrics(grid.font());
    // Five wide letters set the minimum, so a column with empty or very short texts stays usable.
    // The caption is not measured.
    int widest = textTwips(metrics, "WWWWW");
    const int rows = grid.VisibleRows();
    for (int row = 0; row < rows; ++row) {
        const QByteArray bookmark = grid.RowBookmark(row);
        // The first row position without a bookmark ends the scan; positions after it are not
        // measured.
        if (bookmark.isEmpty())
            break;
        // The added "W1W" leaves room beside the text, so even the widest one does not fill its
        // cell to the edge.
        widest = std::max(widest, textTwips(metrics, column.CellText(bookmark) + "W1W"));
    }
    column.setWidth(widest);
}

}  // namespace

bool CLGridInit(DBGrid& grid, qint16 slot)
{
    try {
        // Checked before gDBSlots is indexed; the throw lands in the handler below, so an invalid
        // slot gives false and leaves the grid's columns as they were.
        if (!SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        const DBSlotInfo& info = gDBSlots[slot];
        grid.Columns().Clear();
        grid.setMarqueeStyle(dbgFloatingEditor);
        grid.setAlternatingRowStyle(info.DZZALT != 0);
        grid.OddRowStyle().BackColor = kAlternateRows;
        grid.setFitColumns(info.DZZFIT != 0);
        grid.setFetchRowStyle(true);
        // All columns must exist before the table is applied, because it addresses them by index
        // out of order, starting with 38.
        for (int i = 0; i < CLFieldCount; ++i)
            grid.Columns().Add(i);
        for (const ColumnSpec& spec : kColumnSpecs) {
            DBGridColumn& column = grid.Columns(spec.index);
            column.setCaption(gCLFieldCaption[spec.index]);
            column.setButton(spec.button);
            column.setDataField(gCLFieldName[spec.index]);
            column.setDataWidth(spec.dataWidth);
            column.setNumberFormat(QString());
            column.setLocked(spec.locked);
            column.setVisible(spec.shown);
            column.setFetchStyle(spec.styledPerRow);
            if (spec.index == CLCol::CableID)
                column.setBackColor(kCableIDBack);
            if (!applyValueList(column, spec.list))
                return false;
        }
        // Reached only when every column has been set up and every value list filled.
        grid.HoldFields();
        return true;
    } catch (const std::exception& error) {
        // Reported by the caller's "Form Load Error 1", not logged.
        const auto* vb = dynamic_cast<const VbError*>(&error);
        // An exception that is not a VbError is recorded under number 51 with its own message.
        gErrRec = {vb ? vb->Number : 51, vb ? vb->Description : QString::fromLocal8Bit(error.what()), "CLGridInit"};
        return false;
    }
}

bool GridFont(DBGrid& grid) { return GridFontChoose(grid, "GridFont"); }

bool GridWidth(DBGrid& grid)
{
    try {
        for (int i = 0; i < grid.Columns().Count(); ++i) {
            // Hidden columns keep their width.
            if (grid.Columns(i).Visible())
                sizeToContent(grid, i);
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "GridWidth");
        return false;
    }
}

bool Grid1ColWidth(DBGrid& grid)
{
    try {
        const int col = grid.Col();
        // With no valid current column, or a hidden one, nothing is resized and the result is
        // still true.
        if (col >= 0 && col < grid.Columns().Count() && grid.Columns(col).Visible())
            sizeToContent(grid, col);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "Grid1ColWidth");
        return false;
    }
}
