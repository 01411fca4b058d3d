#include "labels/grid/F_CLGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "core/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "core/M_XTextBox.h"
#include "labelrows/M_LabelMarks.h"
#include "labelrows/M_LabelWrite.h"
#include "labels/base/M_LabelNav.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/base/M_LabelSelect.h"
#include "labels/grid/FM_ColEdit.h"
#include "labels/grid/FM_SetColumn.h"
#include "labels/grid/F_CLGridParts.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/grid/M_CLGridMenus.h"
#include "notes/NoteItCommand.h"
#include "platform/dao/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"

// The multiple-label window's side of the main window's command protocol: what its menus and
// toolbar offer and what their items do on its labels.

namespace {

// The Record menu's popup groups.
const QStringList kSelectGroups = {"&1. Tagged Vosta Labels", "&2. Un-Printed Vosta Labels",
                                   "&3. Un-Reported Vosta Labels"};
const QStringList kTagGroups = {"&1. Selected Vosta Labels",  "&2. Un-Selected Vosta Labels",
                                "&3. Printed Vosta Labels",   "&4. Un-Printed Vosta Labels",
                                "&5. Reported Vosta Labels",  "&6. Un-Reported Vosta Labels",
                                "&7. Deleted Vosta Labels"};
// The criteria of the Select groups, and the mark columns and values of Tag groups 3 to 7.
const char* const kSelectCriteria[] = {"LZZTA= -1", "LZZPR= 0", "LZZRE= 0"};
struct MarkGroup {
    const char* column;
    bool value;
};
constexpr MarkGroup kTagMarkGroups[] = {
    {"LZZPR", true}, {"LZZPR", false}, {"LZZRE", true}, {"LZZRE", false}, {"LZZDE", true}};

// Edit menu items, Find/Goto items that match another view.
constexpr qint16 kMatchSingle = 19;
constexpr qint16 kMatchWiring = 21;

}  // namespace

void F_CLGrid::SetMenuBar()
{
    try {
        CLGridMenuStateSet(state_, state_.Toolbar, {ColVisible, initialised_}, CLGridRightsOf(IMyIndex), IMyIndex,
                           state_.Menu);
        if (states_)
            states_->applyMenu();
        MenuMatchViewsSet(IMyIndex, kKindLabelGrid);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - setmenubar");
    }
}

bool F_CLGrid::NI_CMds(qint16 showMenu)
{
    try {
        return NI_MenuDriver(IMyIndex, showMenu != 0, Dat_Labs->Database(), state_.OCurrentPC, NI_Cable);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid NI_Cmds");
        return false;
    }
}

void F_CLGrid::MF_Cmds(qint16& index)
{
    try {
        LabelFileCmds(index, *this);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - MF_Cmds");
    }
}

void F_CLGrid::ME_Cmds(qint16& index)
{
    try {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && (focus == TDbG_MLabs || TDbG_MLabs->isAncestorOf(focus)))
            TDBGTxTBoxEdCmds(index, *TDbG_MLabs);
        else if (auto* box = qobject_cast<QLineEdit*>(focus); box && isAncestorOf(box) && box->property("Tag").toInt() >= 0)
            TxTBoxEdCmds(index, *this);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - ME_Cmds");
    }
}

void F_CLGrid::FMR_Cmds(qint16& index)
{
    try {
        switch (index) {
        case 0:  // Save
            TDbG_MLabs->Update();
            break;
        case 1:  // Undo Changes
            TDbG_MLabs->setDataChanged(false);
            SetLabChanged(*this, false);
            break;
        case 3:
            toggleEditing();
            break;
        case 4:
        case 5:
            Commit();
            LabelAdd(*this, true, index == 5);
            if (!state_.AllowUpdate && state_.Toolbar.BtnAllowChanges)
                toggleEditing();
            break;
        case 8:
            Commit();
            searchAndReplace();
            break;
        case 10:
            LabelsSelectAll(LabelSelectionOf(*this), QString());
            SetLabChanged(*this, state_.DataChanged);
            break;
        case 11:
            if (const qint16 choice = PopupMenuGroups(kSelectGroups); choice >= 0 && choice < 3) {
                LabelsSelectAll(LabelSelectionOf(*this), kSelectCriteria[choice]);
                SetLabChanged(*this, state_.DataChanged);
            }
            break;
        case 12:
            LabelsDeSelectAll(LabelSelectionOf(*this));
            SetLabChanged(*this, state_.DataChanged);
            break;
        case 14:
            tagAll(true);
            break;
        case 15:
            SSChk_Tagged->click();
            break;
        case 16:
        case 17:
            if (const qint16 choice = PopupMenuGroups(kTagGroups); choice >= 0 && choice < kTagGroups.size())
                tagGroup(choice, index == 16);
            break;
        case 18:
            tagAll(false);
            break;
        case 22:
            unDelete();
            break;
        default:  // copy to, delete, sort and find
            LabelRecordCmds(index, *this);
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - FMR_Cmds");
    }
}

void F_CLGrid::toggleEditing()
{
    state_.AllowUpdate = !state_.AllowUpdate;
    EnabDisabColours(*this);
    SetLabChanged(*this, state_.DataChanged);
    TBarStateApply(state_.Toolbar);
}

// After a statement changed the tags of many labels: the current label is read again and its
// version raised in the table itself, so that no stale row buffer writes its old tag back.
void F_CLGrid::afterTagStatement(bool refreshRows)
{
    dao::Database& db = *Dat_Labs->Database();
    if (state_.OCurrentPC >= 0)
        LabelVersionRaise(db, state_.OCurrentPC);
    SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
    if (refreshRows)
        TDbG_MLabs->Refresh();
    else
        TDbG_MLabs->RefreshCol();
}

void F_CLGrid::tagAll(bool tag)
{
    Commit();
    LabelsTag(*Dat_Labs->Database(), tag);
    afterTagStatement(!tag);
}

void F_CLGrid::tagGroup(qint16 choice, bool tag)
{
    Commit();
    if (choice == 0 || choice == 1) {
        const qint16 mark = choice == 0 ? kSelMarkHighlighted : kSelMarkNone;
        const qint16 other = choice == 0 ? kSelMarkCurrent : kSelMarkNone;
        LabelsTagSelected(LabelSelectionOf(*this), mark, other, tag);
    } else {
        const MarkGroup& group = kTagMarkGroups[choice - 2];
        LabelsTag(*Dat_Labs->Database(), tag, group.column, group.value);
    }
    afterTagStatement(true);
}

void F_CLGrid::unDelete()
{
    DBGridColumn& deleted = TDbG_MLabs->Columns(CLCol::Deleted);
    if (deleted.Value().toInt() != -1)
        return;
    deleted.setValue(false);
    // A label that comes back counts as added and as deleted, so that every view (the schematic
    // redraws on deletions) shows it again.
    SYNC_Bump(kSyncLabelsAdded | kSyncLabelsDeleted, IMyIndex, state_.Sync);
    TDbG_MLabs->Update();  // with the cable's adjacency rows
    // The window shows the label as it now is: no Deleted mark, the commands of a live label.
    Dat_Labs_Reposition();
}

void F_CLGrid::searchAndReplace()
{
    FM_ColEdit dialog(this);
    dialog.IMyIndex = IMyIndex;
    dialog.IHasCurrent = state_.RecCurrent;
    dialog.IHasHLighted = state_.RsHasSelected;
    dialog.Form_Load();
    ExecModal(dialog);
}

// Every column back in its own place, shown, sized to its texts, rows as high as the font needs.
void F_CLGrid::resetColumns()
{
    qint16 savedPointer = 0;
    XHourglass(true, savedPointer);
    DBGrid& grid = *TDbG_MLabs;
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        grid.Columns(i).setOrder(i);
        grid.Columns(i).setVisible(true);
    }
    GridWidth(grid);
    grid.setRowHeight(int(PixelsToTwipsY(grid.fontMetrics().height() + 4)));
    XHourglass(false, savedPointer);
}

void F_CLGrid::FMI_Cmds(qint16& index)
{
    try {
        Commit();
        if (index >= kMatchSingle && index <= kMatchWiring)
            MatchView(index, *this);
        else
            LabelGoto(index, *this);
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
        case 4: {
            qint16 savedPointer = 0;
            XHourglass(true, savedPointer);
            for (int i = 0; i < grid.Columns().Count(); ++i)
                grid.Columns(i).setVisible(true);
            XHourglass(false, savedPointer);
            break;
        }
        case 5: Grid1ColWidth(grid); break;
        case 6: {
            qint16 savedPointer = 0;
            XHourglass(true, savedPointer);
            GridWidth(grid);
            XHourglass(false, savedPointer);
            break;
        }
        case 8: {
            const bool shown = Pic_QView->isVisible();
            if (GridFont(grid)) {
                QuickViewBuild(*this, true);
                QuickViewBuild(*this, !shown);
            }
            break;
        }
        case 9: {
            const bool shown = Pic_QView->isVisible();
            QuickViewBuild(*this, true);
            FM_SetColumn dialog(&grid, this);
            ExecModal(dialog);
            QuickViewBuild(*this, !shown);
            break;
        }
        case 7:
            resetColumns();
            break;
        default: break;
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
