/*
 * Answers the label grid's pointer and current-cell events and passes what concerns the window on
 * through hooks. The constructor wires the grid's signals to the handlers. dragCell and dragDrop
 * share the row where a drag began: the first records it, the second highlights the rows from
 * there to the drop. The handlers catch and log std::exception themselves, so that it does not
 * travel out into Qt's event delivery.
 */
#include "labels/grid/F_CLGridMouse.h"

#include <QTimer>
#include <algorithm>

#include "core/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "labels/grid/F_CLGridQuickView.h"
#include "platform/ui/DBGrid.h"

namespace {

constexpr int kColCableId = 12;
constexpr int kLeftButton = 1;
constexpr int kCtrlKey = 2;
// The grid message that rebuilds the quick view once a column move is over.
constexpr int kMsgQuickViewRebuild = 1;

}  // namespace

QString CLGridTitle(const QString& cableId, const QString& columnCaption)
{
    // leftJustified pads but does not cut: a 12-character ID gets 18 spaces, while one of 35 stays
    // whole and pushes the caption right.
    return "Cable ID: " + cableId.leftJustified(30, QLatin1Char(' ')) + "        Editing: " + columnCaption;
}

// The grid is the parent, so it deletes this object and the two end together.
CLGridMouse::CLGridMouse(DBGrid* grid, CLGridMouseHooks hooks) : QObject(grid), grid_(grid), hooks_(std::move(hooks))
{
    connect(grid, &DBGrid::RowColChange, this, &CLGridMouse::rowColChange);
    connect(grid, &DBGrid::HeadClick, this, &CLGridMouse::headClick);
    connect(grid, &DBGrid::ColMove, this, &CLGridMouse::colMove);
    connect(grid, &DBGrid::SelChange, this, &CLGridMouse::selChange);
    connect(grid, &DBGrid::MouseDown, this, &CLGridMouse::mouseDown);
    connect(grid, &DBGrid::MouseMove, this, &CLGridMouse::mouseMove);
    connect(grid, &DBGrid::DragCell, this, &CLGridMouse::dragCell);
    connect(grid, &DBGrid::DragDrop, this, &CLGridMouse::dragDrop);
}

void CLGridMouse::rowColChange(const QByteArray&, int lastCol)
{
    try {
        if (hooks_.hideFloaters)
            hooks_.hideFloaters();
        const int col = grid_->Col();
        if (hooks_.rememberColumn)
            hooks_.rememberColumn(col);
        // Without a current column or record there is nothing to name, and the old caption stays.
        if (col >= 0 && grid_->currentRecord() >= 0)
            grid_->setCaption(CLGridTitle(grid_->Columns(kColCableId).Text(), grid_->Columns(col).Caption()));
        QuickViewPanel* quickView = hooks_.shownQuickView ? hooks_.shownQuickView() : nullptr;
        if (quickView != nullptr && col >= 0)
            quickView->markCurrentColumn(lastCol, col);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_RowColChange");
    }
}

void CLGridMouse::headClick(int colIndex)
{
    try {
        if (colIndex != grid_->Col())
            grid_->setCol(colIndex);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_HeadClick");
    }
}

void CLGridMouse::colMove(int, bool&)
{
    try {
        grid_->PostMsg(kMsgQuickViewRebuild);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_ColMove");
    }
}

void CLGridMouse::selChange(bool&)
{
    // The grid announces a change of its highlighted rows before making it: the window's count
    // and menus follow once the change is made.
    QTimer::singleShot(0, this, [this] {
        // This runs later from the event loop, outside selChange, so it needs its own try. Passing
        // this as the timer's context drops the call if the object is gone by then.
        try {
            if (hooks_.selectionChanged)
                hooks_.selectionChanged();
        } catch (const std::exception& error) {
            ELogTrapped(error, "f_clgrid - TDbG_MLabs_SelChange");
        }
    });
}

void CLGridMouse::mouseDown(int button, int shift, double x, double)
{
    try {
        if (button != kLeftButton || grid_->SelBookmarks().Count() == 0)
            return;
        // The mask lets other modifiers be down too: a shift of 3 gives 3 & 2 = 2 and counts as
        // Ctrl. Such a press over no column is not announced as a deselection.
        if ((shift & kCtrlKey) != 0 && grid_->ColContaining(x) == -1)
            return;
        XPrompt(false, "Deselecting Vosta Labels");
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_MouseDown");
    }
}

void CLGridMouse::mouseMove(int button, int, double, double)
{
    try {
        // Undoes the highlight style set by dragCell once no button is down; the style test avoids
        // setting it again on each movement.
        if (button == 0 && grid_->MarqueeStyle() != dbgFloatingEditor)
            grid_->setMarqueeStyle(dbgFloatingEditor);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_MouseMove");
    }
}

void CLGridMouse::dragCell(int, const QByteArray& rowBookmark, int)
{
    try {
        // Row() is the current record's place among the visible rows, so the dragged row has to be
        // made current first.
        grid_->setBookmark(rowBookmark);
        dragStartRow_ = grid_->Row();
        if (dragStartRow_ > grid_->VisibleRows() - 1 || dragStartRow_ < 0) {
            grid_->setMarqueeStyle(dbgFloatingEditor);
            return;
        }
        grid_->setMarqueeStyle(dbgHighlightCell);
        grid_->Drag(1);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_DragCell");
    }
}

void CLGridMouse::dragDrop(QObject*, double, double y)
{
    try {
        const int dropRow = grid_->RowContaining(y);
        if (dropRow > grid_->VisibleRows() - 1 || dropRow < 0 || dragStartRow_ < 0)
            return;
        // Ordering the two ends lets a drag run upwards: from row 5 to row 2 gives 2 to 5, four
        // rows.
        const int first = std::min(dragStartRow_, dropRow), last = std::max(dragStartRow_, dropRow);
        DBGridSelBookmarks& rows = grid_->SelBookmarks();
        for (int row = first; row <= last; ++row) {
            grid_->setRow(row);
            // Bookmark() belongs to the current row, hence the setRow before it. Nothing is
            // cleared here first, so the count below is of the whole selection, not of this drag
            // alone.
            rows.Add(grid_->Bookmark());
        }
        XPrompt(false, QString::number(rows.Count()) + " Vosta Labels Selected");
        if (hooks_.selectionChanged)
            hooks_.selectionChanged();
    } catch (const std::exception& error) {
        ELogTrapped(error, "TDbG_MLabs_DragDrop");
    }
}
