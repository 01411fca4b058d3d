#include "labels/base/LabelWindowState.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"

namespace {

constexpr qint16 flag(bool on) { return on ? -1 : 0; }

bool isGrid(const LabelStateWindow& window) { return window.labelWindowKind() == LabelWindowKind::Grid; }

const char* const kSyncPrompt = "Upating Database to Include Changes";

void setLabChangedUntrapped(LabelStateWindow& window, bool changed)
{
    LabelWindowState& state = window.editState();
    state.DataChanged = changed;
    if (isGrid(window))
        state.RsHasSelected = window.highlightedLabels() > 0;
    LabelWindowFlagsCompute(window.labelWindowKind(), state, RecordEditRightsOf(window.labelSlot()), state.Menu,
                            state.Toolbar);
    window.SetMenuBar();
    if (state.DataChanged)
        window.clearPrintedReported();
}

// Writes (when its label is still there) or drops the pending edit, runs the label query again
// and takes the slot's data counters; a write is counted as a label-field change.  A write the
// label refused (the user has been told) keeps the edit shown, to be saved again or undone; the
// counters are taken all the same, so that the refusal is not repeated at every activation.
void catchUpWithData(LabelStateWindow& window)
{
    LabelWindowState& state = window.editState();
    const qint16 slot = window.labelSlot();
    bool saved = false;
    if (state.DataChanged) {
        dao::Database* db = window.labelDatabase();
        if (db && gSQL_PCExists(*db, "A", state.OCurrentPC)) {
            // Taken first: an activation while the save's message is up does not save again.
            SYNC_Get(kSyncData, slot, state.Sync);
            saved = window.saveCurrentLabel();
            if (!saved)
                return;
        } else {
            window.dropPendingEdit();
        }
    }
    state.DataChanged = false;
    window.requeryAt(state.OCurrentPC);
    SYNC_Get(kSyncData, slot, state.Sync);
    if (saved)
        SYNC_Bump(kSyncLabelFields, slot, state.Sync);
}

// Labels the window could not read again (a requery that failed, as on a full disk) are read at
// its next catch-up whatever the counters say, so that it shows again what the file holds.
bool labelsUnread(const LabelStateWindow& window)
{
    const LabelWindowState& state = window.editState();
    return state.DBLoaded && !state.RsLoaded;
}

void syncFixGrid(LabelStateWindow& window)
{
    window.syncRefreshLists();
    const int column = window.currentColumn();
    if (SYNC_SameData(window.labelSlot(), window.editState().Sync) && !labelsUnread(window))
        return;
    const StepPrompt prompt(false, kSyncPrompt);
    catchUpWithData(window);
    if (column >= 0)
        window.restoreColumn(column);
}

void syncFixSingle(LabelStateWindow& window)
{
    LabelWindowState& state = window.editState();
    const qint16 slot = window.labelSlot();
    const bool unread = labelsUnread(window);
    if (SYNC_SameAllButFirst(slot, state.Sync) && !unread)
        return;
    StepPrompt prompt(true, kSyncPrompt);
    if (!SYNC_Same(kSyncData, slot, state.Sync) || unread)
        catchUpWithData(window);
    if (SYNC_Same(kSyncLayoutChanged, slot, state.Sync))
        return;
    prompt.step(false, kSyncPrompt);
    window.redrawCurrentLabel();
    SYNC_Get(kSyncLayoutChanged, slot, state.Sync);
}

}  // namespace

void LabelWindowFlagsCompute(LabelWindowKind kind, const LabelWindowState& s, const RecordEditRights& rights,
                             MenuState& menu, ToolbarState& toolbar)
{
    const bool grid = kind == LabelWindowKind::Grid;
    const bool editing = s.AllowUpdate;
    const bool report =
        grid ? (s.CurrentVis || s.RsHasSelected) && !s.RsIsEditing : s.CurrentVis && !s.RsIsEditing && !s.RecsNone;
    const bool shownLabel = grid || !s.RecsNone;
    const bool add = rights.Session && rights.Add;
    const bool cut = grid ? s.CurrentVis && rights.Edit && !s.IsDeleted
                          : s.CurrentVis && rights.Edit && editing && !s.IsDeleted && !s.RecsNone;

    toolbar.show(Command::PrintLabels, report && !s.IsDeleted);
    toolbar.show(Command::RecordSave, s.CurrentVis && s.DataChanged && shownLabel);
    toolbar.show(Command::AllowEdit, rights.Session && rights.Edit && s.CurrentVis && !s.IsDeleted && shownLabel);
    toolbar.EditModeOn = flag(editing);
    toolbar.show(Command::RecordAddNew, add);
    toolbar.show(Command::RecordAddCopy, add && s.RecCurrent);
    toolbar.show(Command::SearchReplace, editing);

    menu.enable(Command::PrintReport, report);
    for (Command command :
         {Command::PrintLabels, Command::RecordSave, Command::AllowEdit, Command::RecordAddNew, Command::RecordAddCopy})
        menu.enable(command, toolbar.shows(command));
    menu.enable(Command::RecordUndo, toolbar.shows(Command::RecordSave));
    menu.AllowEditChecked = toolbar.EditModeOn;
    // In the grid, Undo, Cut and Clear act on an open cell editor only; Paste types into the
    // current cell, which must take text.
    menu.enable(Command::EditCopy, s.CurrentVis);
    menu.enable(Command::EditCut, cut && (!grid || s.CellEditing));
    menu.enable(Command::EditPaste, cut && (!grid || s.CellTakesText));
    menu.enable(Command::EditClear, menu.enables(Command::EditCut));
    menu.enable(Command::EditUndo, menu.enables(Command::EditCut));
}

void SetLabChanged(LabelStateWindow& window, bool changed)
{
    if (!isGrid(window)) {
        setLabChangedUntrapped(window, changed);
        return;
    }
    try {
        setLabChangedUntrapped(window, changed);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - SetLabChanged");
    }
}

void SyncFix(LabelStateWindow& window)
{
    try {
        if (isGrid(window))
            syncFixGrid(window);
        else
            syncFixSingle(window);
    } catch (const std::exception& error) {
        ELogTrapped(error, isGrid(window) ? " Grid - SyncFix" : " Label - SyncFix");
    }
}

bool ChangeStatus(const LabelStateWindow& window)
{
    const LabelWindowState& state = window.editState();
    return state.DBLoaded && state.RsLoaded && !state.RecsNone && state.DataChanged;
}
