#include "labels/grid/M_CLGridMenus.h"

#include "core/data/M_SlotRecord.h"
#include "labels/base/M_LabEdit.h"

namespace {

qint16 flag(bool value) { return value ? -1 : 0; }

}  // namespace

CLGridRights CLGridRightsOf(qint16 slot)
{
    if (!SlotIsOpen(slot))
        return {};
    const DBSlotInfo& info = gDBSlots[slot];
    return {info.PUZZAA != 0, info.PUZZAE != 0, info.PUZZAD != 0, info.PUZZSE != 0};
}

void CLGridMenuStateSet(const LabelEditState& s, const ToolbarState& toolbar, const CLGridPosition& position,
                        const CLGridRights& rights, qint16 slot, MenuState& menu)
{
    const bool shown = s.CurrentVis || s.RsHasSelected;
    const bool busy = s.RsIsEditing;
    const bool labels = !s.RecsNone;

    menu.FilePrint = toolbar.BtnPrint;
    menu.FileReport = flag(shown && !busy);
    menu.ColHideCurrent = flag(position.ColVisible);
    menu.ColAutoSizeCurrent = flag(position.ColVisible);
    menu.ColUnhideAll = menu.ColAutoSizeAll = menu.ColReset = menu.ColFont = menu.ColOptions =
        flag(position.ColumnsReady);
    menu.ColClear = menu.WirCopyAll = menu.WirPasteAll = 0;
    menu.WirInsertAConn = menu.WirCopyAConnToB = menu.WirInsertCable = menu.WirInsertBConn = 0;
    menu.WirCopyBConnToA = menu.WirSwapConn = menu.WirInsertDefaultID = 0;
    menu.WirCopyAJumpToB = menu.WirCopyBJumpToA = menu.WirSwapJump = 0;
    menu.CellInsert = menu.CellClear = menu.CellCopy = menu.CellPaste = menu.CellDelete = 0;
    menu.CellMoveUp = menu.CellMoveDown = 0;
    menu.RowInsert = menu.RowClear = menu.RowCopy = menu.RowPaste = menu.RowDelete = 0;
    menu.RowMoveUp = menu.RowMoveDown = 0;

    menu.RecSave = menu.RecUndo = toolbar.BtnSave;
    menu.RecAllowEdit = toolbar.BtnAllowChanges;
    menu.RecAllowEditOn = flag(s.AllowUpdate);
    menu.RecAddNew = toolbar.BtnAdd;
    menu.RecAddCopy = toolbar.BtnAddCopy;
    menu.RecCopyTo = flag(shown && !busy);
    menu.RecDelete = flag(shown && !busy && !s.IsDeleted && rights.Session && rights.Delete);
    menu.RecSearchReplace = flag(!busy && s.AllowUpdate && labels && rights.Edit);
    menu.RecSelectAll = menu.RecSelect = menu.RecTagAll = menu.RecToggleTag = flag(labels);
    menu.RecTag = menu.RecUnTag = menu.RecUnTagAll = flag(labels);
    menu.RecClearSelection = flag(s.RsHasSelected);
    menu.RecSort = -1;
    menu.RecUnDelete =
        flag(slot != kTempStoreSlot && shown && s.IsDeleted && rights.Session && rights.Delete && rights.Edit);

    menu.FindJump = menu.GotoTagged = flag(labels);
    menu.FindDialog = flag(s.RecCurrent);
    menu.FindFirst = menu.FindPrevious = menu.GotoFirst = menu.GotoPrevious = flag(!s.RecBFirst);
    menu.FindNext = menu.FindLast = menu.GotoNext = menu.GotoLast = flag(!s.RecALast);

    menu.ToolsUnique = menu.ToolsIncDec = flag(s.CurrentVis);
}
