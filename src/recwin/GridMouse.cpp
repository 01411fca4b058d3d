/*
 * Connects a grid's signals to handlers that call the window's hooks. Selecting rows by dragging
 * runs through three of them: dragCell() notes the visible row it starts on, dragDrop() selects
 * the rows from there to the drop, and mouseMove() puts the normal cell marker back once no button
 * is held. Handlers catch their own exceptions and log them, so none passes back into the grid's
 * signal.
 */
#include "recwin/GridMouse.h"

#include <QTimer>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "platform/ui/DBGrid.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kCtrlKey = 2;

}  // namespace

GridMouse::GridMouse(DBGrid* grid, GridMouseHooks hooks) : QObject(grid), grid_(grid), hooks_(std::move(hooks))
{
    connect(grid, &DBGrid::RowColChange, this, &GridMouse::rowColChange);
    connect(grid, &DBGrid::HeadClick, this, &GridMouse::headClick);
    connect(grid, &DBGrid::ColMove, this, &GridMouse::colMove);
    connect(grid, &DBGrid::SelChange, this, &GridMouse::selChange);
    connect(grid, &DBGrid::MouseDown, this, &GridMouse::mouseDown);
    connect(grid, &DBGrid::MouseMove, this, &GridMouse::mouseMove);
    connect(grid, &DBGrid::DragCell, this, &GridMouse::dragCell);
    connect(grid, &DBGrid::DragDrop, this, &GridMouse::dragDrop);
}

void GridMouse::logTrapped(const std::exception& error, const char* handler) const
{
    // Without a logSource hook the bare handler name is logged.
    ELogTrapped(error, hooks_.logSource ? hooks_.logSource(handler) : QString(handler));
}

void GridMouse::rowColChange(const QByteArray&, int lastCol)
{
    try {
        if (hooks_.hideFloaters)
            hooks_.hideFloaters();
        const int col = grid_->Col();
        if (hooks_.rememberColumn)
            hooks_.rememberColumn(col);
        // The title hook describes a cell of the current record, so it is skipped when there is no
        // record or no column.
        if (col >= 0 && grid_->currentRecord() >= 0 && hooks_.title)
            grid_->setCaption(hooks_.title(col));
        if (col >= 0 && hooks_.columnEntered)
            hooks_.columnEntered(lastCol, col);
    } catch (const std::exception& error) {
        logTrapped(error, "RowColChange");
    }
}

void GridMouse::headClick(int colIndex)
{
    try {
        if (colIndex != grid_->Col())
            grid_->setCol(colIndex);
    } catch (const std::exception& error) {
        logTrapped(error, "HeadClick");
    }
}

void GridMouse::colMove(int, bool&)
{
    try {
        if (hooks_.columnMoved)
            hooks_.columnMoved();
    } catch (const std::exception& error) {
        logTrapped(error, "ColMove");
    }
}

void GridMouse::selChange(bool&)
{
    // The grid announces a change of its highlighted rows before making it: the window's count
    // and menus follow once the change is made.
    QTimer::singleShot(0, this, [this] {
        // This runs from the event loop after selChange() has returned, so it needs its own try;
        // one around the timer call would catch nothing thrown here.
        try {
            if (hooks_.selectionChanged)
                hooks_.selectionChanged();
        } catch (const std::exception& error) {
            logTrapped(error, "SelChange");
        }
    });
}

void GridMouse::mouseDown(int button, int shift, double x, double)
{
    try {
        // A floating editor is left before the click moves the grid, so that what was typed
        // into it goes to the row it was typed on.
        if (hooks_.hideFloaters)
            hooks_.hideFloaters();
        // From here on there is only a prompt to show; no row is deselected by this handler.
        if (button != kLeftButton || grid_->SelBookmarks().Count() == 0)
            return;
        if ((shift & kCtrlKey) != 0 && grid_->ColContaining(x) == -1)
            return;
        XPrompt(false, "Deselecting " + hooks_.recordsName);
    } catch (const std::exception& error) {
        logTrapped(error, "MouseDown");
    }
}

void GridMouse::mouseMove(int button, int, double, double)
{
    try {
        if (button == 0 && grid_->MarqueeStyle() != dbgFloatingEditor)
            grid_->setMarqueeStyle(dbgFloatingEditor);
    } catch (const std::exception& error) {
        logTrapped(error, "MouseMove");
    }
}

void GridMouse::dragCell(int, const QByteArray& rowBookmark, int)
{
    try {
        // Making the dragged row current first lets Row() give its place among the visible rows.
        grid_->setBookmark(rowBookmark);
        dragStartRow_ = grid_->Row();
        if (dragStartRow_ > grid_->VisibleRows() - 1 || dragStartRow_ < 0) {
            grid_->setMarqueeStyle(dbgFloatingEditor);
            return;
        }
        grid_->setMarqueeStyle(dbgHighlightCell);
        grid_->Drag(1);
    } catch (const std::exception& error) {
        logTrapped(error, "DragCell");
    }
}

void GridMouse::dragDrop(QObject*, double, double y)
{
    try {
        const int dropRow = grid_->RowContaining(y);
        // A drop off the visible rows, or one with no noted start, selects nothing.
        if (dropRow > grid_->VisibleRows() - 1 || dropRow < 0 || dragStartRow_ < 0)
            return;
        // Dragging up works like dragging down: from row 5 to row 2 gives rows 2 to 5, four in
        // all.
        const int first = std::min(dragStartRow_, dropRow), last = std::max(dragStartRow_, dropRow);
        DBGridSelBookmarks& rows = grid_->SelBookmarks();
        for (int row = first; row <= last; ++row) {
            // Each row is made current because Bookmark() gives the current row's mark; the last
            // row of the run ends up current.
            grid_->setRow(row);
            rows.Add(grid_->Bookmark());
        }
        // The count covers the grid's whole selection, including rows selected before this drag.
        XPrompt(false, QString::number(rows.Count()) + " " + hooks_.recordsName + " Selected");
        if (hooks_.selectionChanged)
            hooks_.selectionChanged();
    } catch (const std::exception& error) {
        logTrapped(error, "DragDrop");
    }
}
