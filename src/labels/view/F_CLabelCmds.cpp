// The single-label window's side of the main window's command protocol: what its menus and
// toolbar offer, and what each command does.
#include <QCheckBox>

#include "core/ChildCommands.h"
#include "core/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotRecord.h"
#include "core/M_XTextBox.h"
#include "core/MainServices.h"
#include "labelrows/M_CLFields.h"
#include "labelrows/M_LabelMarks.h"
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

constexpr qint16 On(bool value)
{
    return value ? -1 : 0;
}

// The Tag and UnTag groups: caption, field and the value that selects the labels.
struct TagGroup {
    const char* caption;
    const char* field;
    bool value;
};
constexpr TagGroup kTagGroups[] = {{"&1. Printed Vosta Labels", "LZZPR", true},
                                   {"&2. Un-Printed Vosta Labels", "LZZPR", false},
                                   {"&3. Reported Vosta Labels", "LZZRE", true},
                                   {"&4. Un-Reported Vosta Labels", "LZZRE", false},
                                   {"&5. All Deleted Vosta Labels", "LZZDE", true}};

// True when the window's menus and toolbar are the ones the main window shows.
bool ShowsOnMain(const QWidget* window)
{
    MainServices* main = XMainWindow();
    return !main || main->activeChild() == window;
}

}  // namespace

void F_CLabel::SetMenuBar()
{
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    const LabelEditState& s = state_;
    MenuState& menu = state_.Menu;
    const ToolbarState& bar = state_.Toolbar;
    const bool busy = s.RsIsEditing;
    menu.RecCopyTo = On(s.CurrentVis && !busy);
    menu.RecDelete = On(s.CurrentVis && !busy && slot.PUZZSE && slot.PUZZAD);
    menu.RecSearchReplace = On(menu.RecAllowEditOn && !busy && !s.RecsNone && slot.PUZZAE);
    menu.RecTagAll = menu.RecToggleTag = menu.RecTag = menu.RecUnTag = menu.RecUnTagAll = On(!s.RecsNone);
    menu.RecSort = -1;
    menu.RecUnDelete = On(IMyIndex != kTempStoreSlot && s.CurrentVis && s.IsDeleted && slot.PUZZSE && slot.PUZZAD
                          && slot.PUZZAE);
    menu.FindJump = On(quickJump_ && !s.RecsNone);
    menu.GotoTagged = On(!s.RecsNone);
    menu.FindDialog = bar.BtnFind;
    menu.FindFirst = menu.GotoFirst = On(!s.RecBFirst);
    menu.FindPrevious = menu.GotoPrevious = On(!s.RecBFirst);
    menu.FindNext = menu.GotoNext = On(!s.RecALast);
    menu.FindLast = menu.GotoLast = On(!s.RecALast);
    menu.ToolsUnique = menu.ToolsIncDec = menu.EditCopy;
    if (!ShowsOnMain(this))
        return;
    MenuStateApply(menu);
    MenuRecordCaptionSet(menu);
    MenuMatchViewsSet(IMyIndex, kKindSingleLabel);
}

void F_CLabel::applyToolbar()
{
    if (ShowsOnMain(this))
        TBarStateApply(state_.Toolbar);
}

bool F_CLabel::NI_CMds(qint16 showMenu)
{
    try {
        return NI_MenuDriver(IMyIndex, showMenu != 0, Dat_Labs->Database(), currentPC_, NI_Cable);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clabel NI_Cmds");
        return false;
    }
}

void F_CLabel::FMR_Cmds(qint16& index)
{
    try {
        dao::Database* db = Dat_Labs->Database().get();
        // The other labels a tag statement changed are re-read by the slot's windows through the
        // change counter; the current one is written with one more version.
        const auto tagEpilogue = [this] {
            CountCodeChange();
            state_.DataChanged = true;
            WriteRecord();
        };
        switch (index) {
        case 0: WriteRecord(); break;
        case 1:
            loadCurrentLabel();
            CIDShow();
            PaintEnabled = true;
            SetLabChanged(*this, false);
            applyToolbar();
            redrawPreview();
            break;
        case 3: setAllowEditing(!state_.AllowUpdate); break;
        case 4:
        case 5:
            Commit();
            LabelAdd(*this, true, index == 5);
            if (!state_.Toolbar.EditModeOn && state_.Toolbar.BtnAllowChanges)
                TriggerCommand(*this, Command::AllowEdit);
            break;
        case 8:
            Commit();
            gGridSyncPending = true;
            if (MainServices* main = XMainServices())
                main->openSlotView(IMyIndex, kKindLabelGrid);
            break;
        case 14:
            LabelsTag(*db, true);
            tagEpilogue();
            break;
        case 15:
            SSChk_LabStat[StatTagged]->setChecked(!SSChk_LabStat[StatTagged]->isChecked());
            SSChk_LabStat_Click(StatTagged);
            break;
        case 16:
        case 17: {
            QStringList captions;
            for (const TagGroup& group : kTagGroups)
                captions << QString::fromLatin1(group.caption);
            const qint16 chosen = PopupMenuGroups(captions);
            if (chosen < 0 || chosen >= qint16(std::size(kTagGroups)))
                break;
            const TagGroup& group = kTagGroups[chosen];
            LabelsTag(*db, index == 16, QString::fromLatin1(group.field), group.value);
            tagEpilogue();
            break;
        }
        case 18:
            LabelsTag(*db, false);
            tagEpilogue();
            break;
        case 22:
            Commit();
            if (!SSChk_LabStat[StatDeleted]->isChecked())
                break;
            SSChk_LabStat[StatDeleted]->setChecked(false);
            statusDirty_.set(StatDeleted);
            SYNC_Bump(kSyncLabelsAdded, IMyIndex, state_.Sync);
            DeletedStatusShow();
            WriteRecord();  // with the cable's adjacency rows
            break;
        default:  // copy to, delete, sort and find
            LabelRecordCmds(index, *this);
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clabel FMR_Cmds");
    }
}

void F_CLabel::FMI_Cmds(qint16& index)
{
    Commit();
    LabelGoto(index, *this);
}

void F_CLabel::FMT_Cmds(qint16& index)
{
    GenToolsCmds(index, *this);
}

void F_CLabel::ME_Cmds(qint16& index)
{
    TxTBoxEdCmds(index, *this);
}

void F_CLabel::MF_Cmds(qint16& index)
{
    LabelFileCmds(index, *this);
}
