/*
 * Decides which menu commands of the label grid are enabled. CLGridRightsOf reads the slot's
 * rights, and CLGridMenuStateSet combines them with the window state, the toolbar and the grid
 * position. Commands that share a condition are set together, and nothing but the menu is changed.
 */
#include "labels/grid/M_CLGridMenus.h"

#include "core/data/M_SlotRecord.h"
#include "labels/base/LabelWindowState.h"

CLGridRights CLGridRightsOf(qint16 slot)
{
    // The slot is tested before its record is read; one that is not open yields default rights.
    if (!SlotIsOpen(slot))
        return {};
    const DBSlotInfo& info = gDBSlots[slot];
    // Filled by position, so the order here must match the order of the fields in CLGridRights.
    return {info.PUZZAA != 0, info.PUZZAE != 0, info.PUZZAD != 0, info.PUZZSE != 0};
}

void CLGridMenuStateSet(const LabelWindowState& s, const ToolbarState& toolbar, const CLGridPosition& position,
                        const CLGridRights& rights, qint16 slot, MenuState& menu)
{
    // A selection is enough here, even when the current label is not visible.
    const bool shown = s.CurrentVis || s.RsHasSelected;
    const bool busy = s.RsIsEditing;
    const bool labels = !s.RecsNone;

    // Taken from the toolbar's own answer, as are save, allow edit, add new and add copy further
    // down, so menu and toolbar cannot disagree on them.
    menu.enable(Command::PrintLabels, toolbar.shows(Command::PrintLabels));
    menu.enable(Command::PrintReport, shown && !busy);
    menu.enable(Command::ColumnHide, position.ColVisible);
    menu.enable(Command::ColumnAutoSize, position.ColVisible);
    menu.enable({Command::ColumnsUnhide, Command::ColumnsAutoSize, Command::ColumnsReset, Command::ColumnsFont,
                 Command::ColumnsOptions},
                position.ColumnsReady);
    // From here to the row moves, the commands are switched off whatever the state.
    menu.enable({Command::ColumnClear, Command::CopyAllWiring, Command::PasteAllWiring}, false);
    menu.enable({Command::InsertAConnectorData, Command::CopyAConnectorToB, Command::InsertCableData,
                 Command::InsertBConnectorData},
                false);
    menu.enable({Command::CopyBConnectorToA, Command::SwapConnectors, Command::InsertDefaultWiringId}, false);
    menu.enable({Command::CopyAJumperingToB, Command::CopyBJumperingToA, Command::SwapJumpering}, false);
    menu.enable({Command::CellInsert, Command::CellClear, Command::CellCopy, Command::CellPaste, Command::CellDelete},
                false);
    menu.enable({Command::CellMoveUp, Command::CellMoveDown}, false);
    menu.enable({Command::RowInsert, Command::RowClear, Command::RowCopy, Command::RowPaste, Command::RowDelete},
                false);
    menu.enable({Command::RowMoveUp, Command::RowMoveDown}, false);

    // Undo has no test of its own and follows save.
    menu.enable({Command::RecordSave, Command::RecordUndo}, toolbar.shows(Command::RecordSave));
    menu.enable(Command::AllowEdit, toolbar.shows(Command::AllowEdit));
    menu.AllowEditChecked = s.AllowUpdate;
    menu.enable(Command::RecordAddNew, toolbar.shows(Command::RecordAddNew));
    menu.enable(Command::RecordAddCopy, toolbar.shows(Command::RecordAddCopy));
    menu.enable(Command::RecordCopyTo, shown && !busy);
    // Delete and undelete exclude each other through IsDeleted: with a deleted label shown and all
    // rights given, this one is off and UnDelete is on, unless the slot is kTempStoreSlot.
    menu.enable(Command::RecordDelete, shown && !busy && !s.IsDeleted && rights.Session && rights.Delete);
    menu.enable(Command::SearchReplace, !busy && s.AllowUpdate && labels && rights.Edit);
    menu.enable({Command::SelectAll, Command::Select, Command::TagAll, Command::ToggleTag}, labels);
    menu.enable({Command::Tag, Command::UnTag, Command::UnTagAll}, labels);
    menu.enable(Command::ClearSelection, s.RsHasSelected);
    menu.enable(Command::Sort, true);
    // Undelete needs the edit right besides the delete right, which alone suffices for deleting.
    menu.enable(Command::UnDelete,
                slot != kTempStoreSlot && shown && s.IsDeleted && rights.Session && rights.Delete && rights.Edit);

    menu.enable({Command::JumpTo, Command::GotoTagged}, labels);
    menu.enable(Command::Find, s.RecCurrent);
    // One flag governs all backward moves, and RecALast does the same for the forward ones,
    // including the jumps to tagged and unprinted labels.
    menu.enable({Command::FindFirst, Command::FindPrevious, Command::GotoFirstTagged, Command::GotoFirstUnprinted,
                 Command::GotoPreviousTagged, Command::GotoPreviousUnprinted},
                !s.RecBFirst);
    menu.enable({Command::FindNext, Command::FindLast, Command::GotoNextTagged, Command::GotoNextUnprinted,
                 Command::GotoLastTagged, Command::GotoLastUnprinted},
                !s.RecALast);

    // Needs the current label itself to be visible; a selection does not suffice.
    menu.enable({Command::UniqueOptions, Command::IncDecOptions}, s.CurrentVis);
}
