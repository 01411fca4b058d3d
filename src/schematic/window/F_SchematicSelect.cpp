// The drawing's current cell as the window's selection: which equipment or cable the cell stands
// for, its selection code on the options button, and the other mouse events of the drawing.
#include <QAction>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "platform/ui/FlexGrid.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/SchemSelect.h"

void F_Schematic::VSFG_Schem_RowColChange()
{
    // Filling the grid can move its current cell, and such moves must not be taken for a choice by
    // the user.
    if (!view_.activated() || view_.drawing().ILoading)
        return;
    try {
        selectCurrentCell();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic vsfg_schem rowcolchange");
    }
}

void F_Schematic::selectCurrentCell()
{
    // Everything tied to the old cell is cleared before the new one is decoded. A header cell, a
    // cell that stands for nothing or a failed lookup thus leaves no stale selection behind.
    cmd_opt->hide();
    for (const char* key : {"1LAB", "MLAB", "INFO", "JUMP"})
        tbarButtons.value(key)->setEnabled(false);
    VSFG_Info->setRows(0);
    VSFG_Info->setCols(0);
    shp_highlight->hide();
    {
        // The inner block ends this handle's life before SetSelection asks for one of its own.
        auto selection = view_.editSelection();
        selection->isCable = 0;
        selection->equipPC = 0;
        selection->equipName.clear();
    }
    SetSelection({}, 0, true);
    const int row = VSFG_Schem->Row(), col = VSFG_Schem->Col();
    if (row <= 0 || col <= 0)
        return;
    const QString key = VSFG_Schem->ColKey(col);
    SchemRSValuesX();
    const SchemDrawn& drawn = view_.drawn();
    // The last argument is true for an even viewType: 2 gives true, 3 gives false.
    const SchemCellSelection selection = SchemDecodeCell(key, drawn.rowValues, !(drawn.viewType & 1));
    if (selection.code.isEmpty())
        return;
    // A slot that does not apply reads as 0, which InfoCableSelect takes as no equipment on that
    // side.
    const auto value = [&drawn](int slot) { return slot == kNoSlot ? 0 : drawn.rowValues[size_t(slot)]; };
    // Starts true so that a cell whose step is neither Equip nor Cable still gets its code
    // recorded.
    bool recorded = true;
    if (selection.step == SchemSelectStep::Equip)
        recorded = InfoEquipSelect(value(selection.equip), drawn.rowTexts[size_t(selection.equip)]);
    else if (selection.step == SchemSelectStep::Cable)
        recorded =
            InfoCableSelect(value(selection.left), value(selection.cable), value(selection.right), selection.show);
    // After a failed step the empty code set above stays, and with it the options button stays
    // hidden.
    if (recorded)
        SetSelection(selection.code, value(selection.object), selection.isEquip);
}

// Keeps the code in optTag_, which VSFG_Schem_Click later tests to decide whether the button may
// return. An empty code means no selection.
void F_Schematic::SetSelection(const QString& code, qint32 objectPC, bool isEquip)
{
    optTag_ = code;
    auto selection = view_.editSelection();
    selection->objectPC = objectPC;
    selection->objectIsEquip = isEquip ? -1 : 0;
    if (code.isEmpty())
        cmd_opt->hide();
    else
        OptButtonPlace();
}

void F_Schematic::VSFG_Schem_Click()
{
    FloaterHide();
    // Scrolling hides the button but keeps the code, so a click on the unchanged cell brings it
    // back.
    if (!optTag_.isEmpty() && cmd_opt->isHidden())
        OptButtonPlace();
}

void F_Schematic::VSFG_Schem_DblClick()
{
    // The INFO button's state stands for "something with information is selected", so a double
    // click elsewhere does nothing.
    if (tbarButtons.value("INFO")->isEnabled())
        tbar_main_ButtonClick("INFO");
}

void F_Schematic::VSFG_Schem_MouseMove()
{
    const int row = VSFG_Schem->MouseRow(), col = VSFG_Schem->MouseCol();
    // A negative row or column means the mouse is over no cell; the last tip is then kept.
    if (row >= 0 && col >= 0)
        VSFG_Schem->setToolTip(VSFG_Schem->TextMatrix(row, col));
}

void F_Schematic::VSFG_Schem_BeforeScroll()
{
    // Both are placed at fixed pixel positions and would otherwise stay put while their cells move
    // away.
    cmd_opt->hide();
    shp_highlight->hide();
}

void F_Schematic::OptButtonPlace()
{
    // No options over a drawing that is not shown (no centre, or none yet).
    if (VSFG_Schem->isHidden())
        return;
    // As tall as the drawing's rows, so that the button leaves the rows round the cell uncovered.
    const int side = VSFG_Schem->rowHeight(VSFG_Schem->Row());
    cmd_opt->resize(side, side);
    const QPoint grid = VSFG_Schem->pos();
    const int top = grid.y() + TwipsToPixelsY(VSFG_Schem->CellTop());
    // Sets the button flush with the cell's right edge. With the grid at x 10, a cell from 100 to
    // 180 pixels and a button 20 wide, left is 10 + 180 - 20 = 170.
    const int left = grid.x() + TwipsToPixelsX(VSFG_Schem->CellLeft() + VSFG_Schem->CellWidth()) - cmd_opt->width();
    cmd_opt->move(left, top);
    cmd_opt->show();
    cmd_opt->raise();
}
