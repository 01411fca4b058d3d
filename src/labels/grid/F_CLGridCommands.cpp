#include "labels/grid/F_CLGrid.h"

#include "core/M_ErrorLog.h"
#include "core/M_SlotRecord.h"
#include "labels/grid/FM_SetColumn.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/grid/Placeholders.h"
#include "platform/ui/DBGrid.h"

// The multiple-label window's side of the main window's command protocol: what its menus and
// toolbar offer and what their items do on its labels.

namespace {

constexpr qint16 flag(bool on) { return on ? -1 : 0; }

}  // namespace

void F_CLGrid::SetMenuBar()
{
    try {
        const LabelEditState& s = state_;
        const DBSlotInfo& rights = gDBSlots[IMyIndex];
        const bool shown = s.CurrentVis || s.RsHasSelected;
        const bool busy = s.RsIsEditing;
        MenuState& m = state_.Menu;
        m.ColHideCurrent = m.ColAutoSizeCurrent = flag(ColVisible);
        m.FilePrint = s.Toolbar.BtnPrint;
        m.FileReport = flag(shown && !busy);
        m.RecSave = m.RecUndo = s.Toolbar.BtnSave;
        m.RecAllowEdit = s.Toolbar.BtnAllowChanges;
        m.RecAllowEditOn = flag(s.AllowUpdate);
        m.RecAddNew = s.Toolbar.BtnAdd;
        m.RecAddCopy = s.Toolbar.BtnAddCopy;
        m.RecCopyTo = flag(shown && !busy);
        m.RecDelete = flag(shown && !busy && !s.IsDeleted && rights.PUZZSE && rights.PUZZAD);
        m.RecSearchReplace = flag(!busy && s.AllowUpdate && !s.RecsNone && rights.PUZZAE);
        m.RecSelectAll = m.RecSelect = m.RecTagAll = m.RecToggleTag = m.RecTag = m.RecUnTag = m.RecUnTagAll =
            flag(!s.RecsNone);
        m.RecClearSelection = flag(s.RsHasSelected);
        m.RecSort = -1;
        m.RecUnDelete = flag(IMyIndex != kTempStoreSlot && shown && s.IsDeleted && rights.PUZZSE && rights.PUZZAD
                             && rights.PUZZAE);
        m.FindJump = m.GotoTagged = flag(!s.RecsNone);
        m.FindDialog = s.Toolbar.BtnFind;
        m.FindFirst = m.FindPrevious = m.GotoFirst = m.GotoPrevious = flag(!s.RecBFirst);
        m.FindNext = m.FindLast = m.GotoNext = m.GotoLast = flag(!s.RecALast);
        m.ToolsUnique = m.ToolsIncDec = flag(s.CurrentVis);
        if (states_)
            states_->applyMenu();
        MenuMatchViewsSet(IMyIndex, kKindLabelGrid);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - setmenubar");
    }
}

bool F_CLGrid::NI_CMds(qint16 showMenu)
{
    GridCommandNotBuilt(*this, "NI", showMenu);
    return false;
}

void F_CLGrid::MF_Cmds(qint16& index)
{
    try {
        Commit();
        GridCommandNotBuilt(*this, "MF", index);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - MF_Cmds");
    }
}

void F_CLGrid::ME_Cmds(qint16& index) { GridCommandNotBuilt(*this, "ME", index); }

void F_CLGrid::FMR_Cmds(qint16& index)
{
    try {
        switch (index) {
        case 0:
            TDbG_MLabs->Update();
            break;
        case 1:
            TDbG_MLabs->setDataChanged(false);
            SetLabChanged(*this, false);
            break;
        case 3:
            state_.AllowUpdate = !state_.AllowUpdate;
            EnabDisabColours(*this);
            SetLabChanged(*this, state_.DataChanged);
            TBarStateApply(state_.Toolbar);
            break;
        default:
            Commit();
            GridCommandNotBuilt(*this, "MR", index);
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - FMR_Cmds");
    }
}

void F_CLGrid::FMI_Cmds(qint16& index)
{
    try {
        Commit();
        GridCommandNotBuilt(*this, "MI", index);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - FMI_Cmds");
    }
}

void F_CLGrid::FMC_Cmds(qint16& index)
{
    try {
        DBGrid& grid = *TDbG_MLabs;
        switch (index) {
        case 3:
            if (grid.Col() >= 0)
                grid.Columns(grid.Col()).setVisible(false);
            break;
        case 4:
            for (int i = 0; i < grid.Columns().Count(); ++i)
                grid.Columns(i).setVisible(true);
            break;
        case 5: Grid1ColWidth(grid); break;
        case 6: GridWidth(grid); break;
        case 8: GridFont(grid); break;
        case 9: {
            FM_SetColumn dialog(&grid, this);
            dialog.exec();
            break;
        }
        default: GridCommandNotBuilt(*this, "MC", index); break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - FMC_Cmds");
    }
}

// The Rows/Cells menu is never enabled in this window.
void F_CLGrid::MDE_Cmds(qint16& index) { (void)index; }

void F_CLGrid::FMT_Cmds(qint16& index)
{
    try {
        GenToolsCmds(index, *this);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - FMT_Cmds");
    }
}
