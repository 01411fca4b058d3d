// The single-label window's side of the main window's command protocol: what its menus and
// toolbar offer, and what each command does.
#include <QCheckBox>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "core/data/StatusLine.h"
#include "core/M_XTextBox.h"
#include "core/MainServices.h"
#include "labelrows/M_CLFields.h"
#include "labelrows/M_LabelMarks.h"
#include "labelrows/M_LabelWrite.h"
#include "labels/base/LabelsPrint.h"
#include "labels/base/M_LabelNav.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/cid/FM_IncDec.h"
#include "labels/cid/FM_Unique.h"
#include "labels/view/F_CLabel.h"
#include "notes/NoteItCommand.h"
#include "platform/ui/DataControl.h"
#include "recwin/M_FieldBrowse.h"

namespace {

// The Tag and UnTag groups: caption, field and the value that selects the labels.
struct TagGroup {
    // The text offered in the popup. The number in it is one more than the entry's index.
    const char* caption;
    const char* field;
    bool value;
};
// The order matters: tagGroup offers the captions in this order and uses the popup's answer as an
// index into this array, so a new group must be inserted with its caption number in step.
constexpr TagGroup kTagGroups[] = {{"&1. Printed Vosta Labels", "LZZPR", true},
                                   {"&2. Un-Printed Vosta Labels", "LZZPR", false},
                                   {"&3. Reported Vosta Labels", "LZZRE", true},
                                   {"&4. Un-Reported Vosta Labels", "LZZRE", false},
                                   {"&5. All Deleted Vosta Labels", "LZZDE", true}};

// True when the window's menus and toolbar are the ones the main window shows.
bool ShowsOnMain(const QWidget* window)
{
    // Without a main window the answer is true, so the callers go on to apply their state.
    MainServices* main = XMainWindow();
    return !main || main->activeChild() == window;
}

}  // namespace

// Recomputes which commands can run from the slot's flags and the window state. The result is
// stored in state_.Menu even while another window is active; only the last part, which draws it,
// depends on this window being the one shown.
void F_CLabel::SetMenuBar()
{
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    const LabelWindowState& s = state_;
    MenuState& menu = state_.Menu;
    const ToolbarState& bar = state_.Toolbar;
    // Copying, deleting and replacing are held back while the record set is in the middle of an
    // edit.
    const bool busy = s.RsIsEditing;
    menu.enable(Command::RecordCopyTo, s.CurrentVis && !busy);
    menu.enable(Command::RecordDelete, s.CurrentVis && !busy && slot.PUZZSE && slot.PUZZAD);
    menu.enable(Command::SearchReplace, menu.AllowEditChecked && !busy && !s.RecsNone && slot.PUZZAE);
    menu.enable({Command::TagAll, Command::ToggleTag, Command::Tag, Command::UnTag, Command::UnTagAll}, !s.RecsNone);
    menu.enable(Command::Sort, true);
    // Undelete asks for more than delete does: all three slot flags, a label that is marked
    // deleted, and a slot other than the temporary store.
    menu.enable(Command::UnDelete,
                IMyIndex != kTempStoreSlot && s.CurrentVis && s.IsDeleted && slot.PUZZSE && slot.PUZZAD && slot.PUZZAE);
    menu.enable(Command::JumpTo, quickJump_ && !s.RecsNone);
    menu.enable(Command::GotoTagged, !s.RecsNone);
    // Find follows the toolbar, so state_.Toolbar has to be up to date before this method runs.
    menu.enable(Command::Find, bar.shows(Command::Find));
    // Moves towards the start are off at the first label and moves towards the end at the last, so
    // with a single label that is both, all four groups are off.
    menu.enable({Command::FindFirst, Command::GotoFirstTagged, Command::GotoFirstUnprinted}, !s.RecBFirst);
    menu.enable({Command::FindPrevious, Command::GotoPreviousTagged, Command::GotoPreviousUnprinted}, !s.RecBFirst);
    menu.enable({Command::FindNext, Command::GotoNextTagged, Command::GotoNextUnprinted}, !s.RecALast);
    menu.enable({Command::FindLast, Command::GotoLastTagged, Command::GotoLastUnprinted}, !s.RecALast);
    // This reads back the EditCopy entry already held in the menu state. This method does not set
    // that entry, so the two option commands follow whatever was stored there earlier.
    menu.enable({Command::UniqueOptions, Command::IncDecOptions}, menu.enables(Command::EditCopy));
    // Without this return a window in the background would overwrite the menus that belong to the
    // active one.
    if (!ShowsOnMain(this))
        return;
    MenuStateApply(*this);
    MenuRecordCaptionSet(menu);
    MenuMatchViewsSet(IMyIndex, kKindSingleLabel);
}

// Like SetMenuBar, this draws only for the window shown; state_.Toolbar keeps its values for when
// this window is in front.
void F_CLabel::applyToolbar()
{
    if (ShowsOnMain(this))
        TBarStateApply(state_.Toolbar);
}

// Any nonzero showMenu counts as true. A standard exception from the driver is logged and reported
// as false, so a caller cannot tell it apart from a driver that itself answered false.
bool F_CLabel::NI_CMds(qint16 showMenu)
{
    try {
        return NI_MenuDriver(IMyIndex, showMenu != 0, Dat_Labs->Database(), currentPC_, NI_Cable);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clabel NI_Cmds");
        return false;
    }
}

// Binds each command to this window. The lambdas copy the command, because the loop variable is
// gone by the time a command runs, and they capture this, so they may only run while the window
// exists.
void F_CLabel::registerCommands()
{
    using enum Command;
    registerRecordCommands();
    for (const Command command : LabelGotoCommands())
        RegisterCommand(*this, command, [this, command] {
            // The edits in the boxes are committed before the move, since LabelGoto can make
            // another label current.
            Commit();
            LabelGoto(command, *this);
        });
    for (const Command command : {UniqueOptions, IncDecOptions})
        RegisterCommand(*this, command, [this, command] { GenToolsCmds(command, *this); });
    for (const Command command : {EditUndo, EditCut, EditCopy, EditPaste, EditClear})
        RegisterCommand(*this, command, [this, command] { TxTBoxEdCmds(command, *this); });
    for (const Command command : {PrintLabels, PrintReport})
        RegisterCommand(*this, command, [this, command] { LabelFileCmds(command, *this); });
}

// Registers the commands that act on the label itself. Those registered through the local helper
// run inside LoggedCommand under the name f_clabel, unlike the plain registrations in
// registerCommands.
void F_CLabel::registerRecordCommands()
{
    using enum Command;
    const auto record = [this](Command command, std::function<void()> run) {
        RegisterCommand(*this, command, LoggedCommand("f_clabel", command, std::move(run)));
    };
    RegisterLabelRecordCmds(*this, "f_clabel");
    record(RecordSave, [this] { WriteRecord(); });
    record(RecordUndo, [this] { undoChanges(); });
    // One command serves both directions: it passes the opposite of the present AllowUpdate. Code
    // that wants editing on must therefore check the state before triggering it, as addLabel does.
    record(AllowEdit, [this] { setAllowEditing(!state_.AllowUpdate); });
    record(RecordAddNew, [this] { addLabel(false); });
    record(RecordAddCopy, [this] { addLabel(true); });
    record(SearchReplace, [this] {
        Commit();
        // Raised before the grid is opened, so the flag is already set when the grid's own code
        // starts. It is raised even when there is no main window to open the grid.
        gGridSyncPending = true;
        if (MainServices* main = XMainServices())
            main->openSlotView(IMyIndex, kKindLabelGrid);
    });
    record(TagAll, [this] { tagLabels(true); });
    record(ToggleTag, [this] {
        // setChecked does not emit clicked, so the click handler has to be called by hand after
        // the box is flipped.
        SSChk_LabStat[StatTagged]->setChecked(!SSChk_LabStat[StatTagged]->isChecked());
        SSChk_LabStat_Click(StatTagged);
    });
    // Each registration keeps its own flag: true for Tag, false for UnTag.
    for (const Command command : {Tag, UnTag})
        record(command, [this, tag = command == Tag] { tagGroup(tag); });
    record(UnTagAll, [this] { tagLabels(false); });
    record(UnDelete, [this] { unDelete(); });
}

// Drops unsaved edits by loading the label again. The changed mark is cleared after the reload, so
// nothing the reload does to it remains, and the preview is redrawn last, from the restored values
// with painting enabled.
void F_CLabel::undoChanges()
{
    loadCurrentLabel();
    CIDShow();
    PaintEnabled = true;
    SetLabChanged(*this, false);
    applyToolbar();
    redrawPreview();
}

void F_CLabel::addLabel(bool copy)
{
    Commit();
    LabelAdd(*this, true, copy);
    // AllowEdit is a toggle, so it is triggered only when edit mode is off, and only when the
    // toolbar offers it.
    if (!state_.Toolbar.EditModeOn && state_.Toolbar.shows(Command::AllowEdit))
        TriggerCommand(*this, Command::AllowEdit);
}

// The tags and the current label's raised version are written as one unit: the file holds all of
// it or none.  The slot's windows are told only of a change the file holds and this window reads
// its label again; a failure says that the file holds none of the labels tagged or untagged.
void F_CLabel::tagWhere(bool tag, const QString& column, const QVariant& value)
{
    // Pending edits go first, outside the transaction below, so a failed tagging does not take
    // them back.
    Commit();
    // Lives until the method returns and so spans the failure prompt as well as the sync and the
    // requery.
    const FailureBoxAwaitsOutcome box;
    dao::Database& db = *Dat_Labs->Database();
    // Taken once after the commit, so the version raise and the requery concern the same label. A
    // negative key means that no label is current, and both are then skipped.
    const qint32 current = currentPC_;
    try {
        db.atomically([&](dao::Connection&) {
            LabelsTag(db, tag, column, value);
            if (current >= 0)
                LabelVersionRaise(db, current);
        });
    } catch (const std::exception& error) {
        ELogTrapped(error, "CLabel - tagLabels");
        XPromptStoppedOutcome(tag ? QStringLiteral("Vosta Labels Tagged: 0")
                                  : QStringLiteral("Vosta Labels UnTagged: 0"));
        return;
    }
    // Reached only when the transaction went through, as the catch block returns.
    SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
    if (current >= 0)
        requeryAt(current);
}

// Passes no column and no value, where tagGroup names both.
void F_CLabel::tagLabels(bool tag) { tagWhere(tag, {}, {}); }

// Lets the user pick a group and tags or untags its labels. Picking the fourth caption, for
// instance, gives index 3 and so LZZRE with false: the labels not yet reported.
void F_CLabel::tagGroup(bool tag)
{
    QStringList captions;
    for (const TagGroup& group : kTagGroups)
        captions << QString::fromLatin1(group.caption);
    const qint16 chosen = PopupMenuGroups(captions);
    // A negative or too large answer means no group was chosen, and nothing is committed or
    // changed.
    if (chosen < 0 || chosen >= qint16(std::size(kTagGroups)))
        return;
    const TagGroup& group = kTagGroups[chosen];
    tagWhere(tag, QString::fromLatin1(group.field), group.value);
}

// Takes the deleted mark off the current label and writes it at once. It does nothing beyond the
// commit when the label is not marked deleted.
void F_CLabel::unDelete()
{
    Commit();
    if (!SSChk_LabStat[StatDeleted]->isChecked())
        return;
    // The box is cleared first and statusChanged called by hand, because setChecked does not raise
    // the clicked signal that a user's click would.
    SSChk_LabStat[StatDeleted]->setChecked(false);
    statusChanged(StatDeleted);
    state_.DataChanged = true;  // written under the label-row rule, as every edit is
    SYNC_Bump(kSyncLabelsAdded, IMyIndex, state_.Sync);
    DeletedStatusShow();
    WriteRecord();  // with the cable's adjacency rows
    // DataChanged was set above, so finding it cleared here shows that WriteRecord went through.
    // If it is still set, the success prompt is left out.
    if (!state_.DataChanged)
        XPrompt(false, kLabelUnDeletedPrompt);
}
