#include "labels/grid/F_CLGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/StatusLine.h"
#include "core/M_XScreen.h"
#include "core/M_XTextBox.h"
#include "labelrows/M_CLFields.h"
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
const QStringList kTagGroups = {"&1. Selected Vosta Labels", "&2. Un-Selected Vosta Labels",
                                "&3. Printed Vosta Labels",  "&4. Un-Printed Vosta Labels",
                                "&5. Reported Vosta Labels", "&6. Un-Reported Vosta Labels",
                                "&7. Deleted Vosta Labels"};
// The criteria of the Select groups, and the mark columns and values of Tag groups 3 to 7.
const char* const kSelectCriteria[] = {"LZZTA= -1", "LZZPR= 0", "LZZRE= 0"};
struct MarkGroup {
    const char* column;
    bool value;
};
constexpr MarkGroup kTagMarkGroups[] = {
    {"LZZPR", true}, {"LZZPR", false}, {"LZZRE", true}, {"LZZRE", false}, {"LZZDE", true}};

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

void F_CLGrid::registerCommands()
{
    using enum Command;
    for (const Command command : {PrintLabels, PrintReport})
        RegisterCommand(*this, command,
                        LoggedCommand("f_clgrid", command, [this, command] { LabelFileCmds(command, *this); }));
    for (const Command command : {EditUndo, EditCut, EditCopy, EditPaste, EditClear})
        RegisterCommand(*this, command, LoggedCommand("f_clgrid", command, [this, command] { editCommand(command); }));
    registerRecordCommands();
    for (const Command command : LabelGotoCommands())
        RegisterCommand(*this, command, LoggedCommand("f_clgrid", command, [this, command] {
            Commit();
            LabelGoto(command, *this);
        }));
    registerColumnCommands();
    for (const Command command : {UniqueOptions, IncDecOptions})
        RegisterCommand(*this, command,
                        LoggedCommand("f_clgrid", command, [this, command] { GenToolsCmds(command, *this); }));
}

void F_CLGrid::registerRecordCommands()
{
    using enum Command;
    const auto record = [this](Command command, std::function<void()> run) {
        RegisterCommand(*this, command, LoggedCommand("f_clgrid", command, std::move(run)));
    };
    record(RecordSave, [this] { TDbG_MLabs->Update(); });
    record(RecordUndo, [this] {
        TDbG_MLabs->setDataChanged(false);
        SetLabChanged(*this, false);
    });
    record(AllowEdit, [this] { toggleEditing(); });
    record(RecordAddNew, [this] { addLabel(false); });
    record(RecordAddCopy, [this] { addLabel(true); });
    RegisterLabelRecordCmds(*this, "f_clgrid");
    record(SearchReplace, [this] {
        Commit();
        searchAndReplace();
    });
    record(SelectAll, [this] { selectLabels(QString()); });
    record(Select, [this] {
        if (const qint16 choice = PopupMenuGroups(kSelectGroups); choice >= 0 && choice < 3)
            selectLabels(kSelectCriteria[choice]);
    });
    record(ClearSelection, [this] {
        LabelsDeSelectAll(LabelSelectionOf(*this));
        SetLabChanged(*this, state_.DataChanged);
    });
    record(TagAll, [this] { tagAll(true); });
    record(ToggleTag, [this] { SSChk_Tagged->click(); });
    for (const Command command : {Tag, UnTag})
        record(command, [this, tag = command == Tag] {
            if (const qint16 choice = PopupMenuGroups(kTagGroups); choice >= 0 && choice < kTagGroups.size())
                tagGroup(choice, tag);
        });
    record(UnTagAll, [this] { tagAll(false); });
    record(UnDelete, [this] { unDelete(); });
}

// The focused part of the window takes the Edit commands: the grid's cell, or one of the
// window's own text boxes.
void F_CLGrid::editCommand(Command command)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && (focus == TDbG_MLabs || TDbG_MLabs->isAncestorOf(focus)))
        TDBGTxTBoxEdCmds(command, *TDbG_MLabs);
    else if (auto* box = qobject_cast<QLineEdit*>(focus); box && isAncestorOf(box) && box->property("Tag").toInt() >= 0)
        TxTBoxEdCmds(command, *this);
}

void F_CLGrid::addLabel(bool copy)
{
    Commit();
    LabelAdd(*this, true, copy);
    if (!state_.AllowUpdate && state_.Toolbar.shows(Command::AllowEdit))
        toggleEditing();
}

void F_CLGrid::selectLabels(const QString& criterion)
{
    LabelsSelectAll(LabelSelectionOf(*this), criterion);
    SetLabChanged(*this, state_.DataChanged);
}

void F_CLGrid::toggleEditing()
{
    state_.AllowUpdate = !state_.AllowUpdate;
    EnabDisabColours(*this);
    SetLabChanged(*this, state_.DataChanged);
    TBarStateApply(state_.Toolbar);
}

// The current label's version raised in the table itself, in the unit that changed the tags of
// many labels, so that no stale row buffer writes its old tag back.
void F_CLGrid::raiseCurrentVersion(dao::Database& db)
{
    if (state_.OCurrentPC >= 0)
        LabelVersionRaise(db, state_.OCurrentPC);
}

// After a unit that changed tags was committed: the slot's windows are told, and the grid reads
// the rows again.
void F_CLGrid::tagsWritten(bool refreshRows)
{
    SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
    if (refreshRows)
        TDbG_MLabs->Refresh();
    else
        TDbG_MLabs->RefreshCol();
}

// The tags of every label and the current label's raised version are written as one unit: the
// file holds all of it or none, the window and the slot's other windows are told only of a change
// the file holds, and the status line says how many labels the file holds tagged or untagged.
void F_CLGrid::tagAll(bool tag)
{
    Commit();
    const FailureBoxAwaitsOutcome box;
    const QString done = tag ? QStringLiteral("Vosta Labels Tagged: ") : QStringLiteral("Vosta Labels UnTagged: ");
    dao::Database& db = *Dat_Labs->Database();
    qint32 tagged = 0;
    try {
        db.atomically([&](dao::Connection&) {
            tagged = LabelsMark(db, LabelMark::Tagged, tag, {}, {}, FailingLabels::PassOver);
            raiseCurrentVersion(db);
        });
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - tagAll");
        XPromptStoppedOutcome(done + "0");
        return;
    }
    tagsWritten(!tag);
    XPrompt(false, done + QString::number(tagged));
}

// The tags of a group of labels and the current label's raised version, as one unit, as Tag All.
void F_CLGrid::tagGroup(qint16 choice, bool tag)
{
    Commit();
    const FailureBoxAwaitsOutcome box;
    dao::Database& db = *Dat_Labs->Database();
    const auto raise = [this](dao::Database& unitDb) { raiseCurrentVersion(unitDb); };
    bool written = true;
    if (choice == 0 || choice == 1) {
        const qint16 mark = choice == 0 ? kSelMarkHighlighted : kSelMarkNone;
        const qint16 other = choice == 0 ? kSelMarkCurrent : kSelMarkNone;
        written = LabelsTagSelected(LabelSelectionOf(*this), mark, other, tag, raise);
    } else {
        const MarkGroup& group = kTagMarkGroups[choice - 2];
        try {
            db.atomically([&](dao::Connection&) {
                LabelsTag(db, tag, group.column, group.value);
                raise(db);
            });
        } catch (const std::exception& error) {
            ELogTrapped(error, "f_clgrid - tagGroup");
            written = false;
        }
    }
    if (!written) {
        XPromptStoppedOutcome(tag ? QStringLiteral("Vosta Labels Tagged: 0")
                                  : QStringLiteral("Vosta Labels UnTagged: 0"));
        return;
    }
    tagsWritten(true);
}

void F_CLGrid::unDelete()
{
    if (fieldValue(CLField::Deleted).toInt() != -1 || !Commit())
        return;
    const FailureBoxAwaitsOutcome box;
    setFieldValue(CLField::Deleted, false);
    if (TDbG_MLabs->Update()) {  // with the cable's adjacency rows
        // A label that comes back counts as added and as deleted, so that every view (the
        // schematic redraws on deletions) shows it again.
        SYNC_Bump(kSyncLabelsAdded | kSyncLabelsDeleted, IMyIndex, state_.Sync);
        XPrompt(false, kLabelUnDeletedPrompt);
    } else {
        // The file keeps the label deleted: so does the window, instead of an edit it could not
        // write.
        TDbG_MLabs->setDataChanged(false);
        XPromptStoppedOutcome(QStringLiteral("Vosta Labels UnDeleted: 0"));
    }
    // The window shows the label as it now is: its Deleted mark and the commands that go with it.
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

void F_CLGrid::registerColumnCommands()
{
    using enum Command;
    const auto column = [this](Command command, std::function<void()> run) {
        RegisterCommand(*this, command, LoggedCommand("f_clgrid", command, std::move(run)));
    };
    column(ColumnHide, [this] {
        if (TDbG_MLabs->Col() >= 0)
            TDbG_MLabs->Columns(TDbG_MLabs->Col()).setVisible(false);
    });
    column(ColumnsUnhide, [this] {
        qint16 savedPointer = 0;
        XHourglass(true, savedPointer);
        for (int i = 0; i < TDbG_MLabs->Columns().Count(); ++i)
            TDbG_MLabs->Columns(i).setVisible(true);
        XHourglass(false, savedPointer);
    });
    column(ColumnAutoSize, [this] { Grid1ColWidth(*TDbG_MLabs); });
    column(ColumnsAutoSize, [this] {
        qint16 savedPointer = 0;
        XHourglass(true, savedPointer);
        GridWidth(*TDbG_MLabs);
        XHourglass(false, savedPointer);
    });
    column(ColumnsReset, [this] { resetColumns(); });
    column(ColumnsFont, [this] {
        const bool shown = Pic_QView->isVisible();
        if (GridFont(*TDbG_MLabs)) {
            QuickViewBuild(*this, true);
            QuickViewBuild(*this, !shown);
        }
    });
    column(ColumnsOptions, [this] {
        const bool shown = Pic_QView->isVisible();
        QuickViewBuild(*this, true);
        FM_SetColumn dialog(TDbG_MLabs, this);
        ExecModal(dialog);
        QuickViewBuild(*this, !shown);
    });
}
