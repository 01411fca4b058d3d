/*
 * Connects the label grid window to its helper objects and offers plain functions to reach them.
 * CLGridPartsAttach creates the styler and the pointer handler with callbacks that read the window
 * when called, so a later change of slot or edit state is seen. The quick view functions tolerate
 * a missing panel, and the edit commands need only the grid.
 */
#include "labels/grid/F_CLGridParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridEnds.h"
#include "labels/grid/F_CLGridQuickView.h"
#include "labels/grid/F_CLGridStyles.h"
#include "labels/base/M_LabelSelect.h"
#include "platform/ui/DBGrid.h"

namespace {

// The editable and locked looks of the grid.
const QColor kEditableBack(255, 255, 255);
const QColor kLockedBack(0xE5, 0xE5, 0xE5);

constexpr int kColCableId = 12;
// The grid message that rebuilds the quick view once a column move is over.
constexpr int kMsgQuickViewRebuild = 1;

// Null when Pic_QView is unset or is another kind of widget, so each caller tests the result.
QuickViewPanel* quickViewOf(F_CLGrid& window) { return qobject_cast<QuickViewPanel*>(window.Pic_QView); }

}  // namespace

QString CLGridTitle(const QString& cableId, const QString& columnCaption)
{
    return "Cable ID: " + cableId.leftJustified(30, QLatin1Char(' ')) + "        Editing: " + columnCaption;
}

GridMouseHooks CLGridMouseHooksOf(DBGrid& grid)
{
    GridMouseHooks hooks;
    // The callbacks hold a plain pointer, so the grid has to outlive the hooks.
    DBGrid* target = &grid;
    hooks.title = [target](int col) {
        return CLGridTitle(target->Columns(kColCableId).Text(), target->Columns(col).Caption());
    };
    hooks.columnMoved = [target] { target->PostMsg(kMsgQuickViewRebuild); };
    hooks.recordsName = QStringLiteral("Vosta Labels");
    // The drop handler's source names the grid alone.
    hooks.logSource = [](const char* handler) {
        // HeadClick gives "f_clgrid - TDbG_MLabs_HeadClick", DragDrop just "TDbG_MLabs_DragDrop".
        const QString source = QString("TDbG_MLabs_") + handler;
        return qstrcmp(handler, "DragDrop") == 0 ? source : "f_clgrid - " + source;
    };
    return hooks;
}

void CLGridPartsAttach(F_CLGrid& window)
{
    F_CLGrid* target = &window;
    new CLGridStyler(window.TDbG_MLabs, [target] { return target->IMyIndex; });
    GridMouseHooks hooks = CLGridMouseHooksOf(*window.TDbG_MLabs);
    // FloatersLeave rather than FloatersHide: a name typed into the open editor is still applied
    // when the move stays on its label.
    hooks.hideFloaters = [target] { FloatersLeave(*target); };
    hooks.rememberColumn = [target](int col) { gSlotGridCfg[target->IMyIndex].CurrentCol = qint16(col); };
    hooks.selectionChanged = [target] { SetLabChanged(*target, target->editState().DataChanged); };
    hooks.columnEntered = [target](int lastCol, int col) {
        if (target->SSChk_QView && target->SSChk_QView->isChecked())
            if (QuickViewPanel* panel = quickViewOf(*target))
                panel->markCurrentColumn(lastCol, col);
    };
    new GridMouse(window.TDbG_MLabs, hooks);
}

bool QuickViewBuild(F_CLGrid& window, bool hideQView)
{
    QuickViewPanel* panel = quickViewOf(window);
    return panel != nullptr && panel->QuickViewBuild(hideQView);
}

void QViewRefresh(F_CLGrid& window, int colIndex)
{
    // The termination boxes are brought up to date even when there is no quick view panel.
    EndTermFieldsRefresh(window);
    if (QuickViewPanel* panel = quickViewOf(window))
        panel->QViewRefresh(colIndex);
}

void QuickViewShowRecord(F_CLGrid& window)
{
    if (QuickViewPanel* panel = quickViewOf(window))
        panel->showCurrentRecord();
}

void EnabDisabColours(F_CLGrid& window)
{
    try {
        const bool editable = window.editState().AllowUpdate;
        const QColor back = editable ? kEditableBack : kLockedBack;
        DBGrid& grid = *window.TDbG_MLabs;
        // With alternating rows only the even row style is coloured here; the odd rows' style is
        // not touched.
        if (grid.AlternatingRowStyle())
            grid.EvenRowStyle().BackColor = back;
        else
            grid.setBackColor(back);
        ConnectPanelEditable(window, editable);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - EnabDisabColours");
    }
}

void TDBGTxTBoxEdCmds(Command command, DBGrid& grid)
{
    try {
        if (grid.Row() < 0 || grid.Col() < 0)
            return;
        // On a cell not being edited, Copy takes the cell's text and Paste types into the cell.
        auto* editor = qobject_cast<QLineEdit*>(grid.editorWidget());
        // The order of the tests matters. Copy comes before the locked and enabled test because it
        // changes nothing in the grid, and Paste before the editor test because it also works on a
        // cell with no editor open. Undo, cut and clear need the open editor.
        if (command == Command::EditCopy) {
            if (editor)
                editor->copy();
            else
                QApplication::clipboard()->setText(grid.Columns(grid.Col()).Text());
            return;
        }
        if (grid.Columns(grid.Col()).Locked() || !grid.isEnabled())
            return;
        if (command == Command::EditPaste) {
            grid.PasteIntoCell();
            return;
        }
        if (editor == nullptr)
            return;
        switch (command) {
        case Command::EditUndo:
            editor->undo();
            break;
        case Command::EditCut:
            editor->cut();
            break;
        case Command::EditClear:
            // QLineEdit::del removes the selected text or, with none selected, the character right
            // of the cursor.
            editor->del();
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "TDBGTxTBoxEdCmds");
    }
}
