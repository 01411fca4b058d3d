/*
 * Carries out the commands that the single-label window and the label grid share, working on
 * either through LabelWindow. Copying, deleting, sorting, printing and reporting first write the
 * window's pending edit, then hand over to the routine or dialog concerned. MatchView moves one
 * window to the label current in another, taking the key from the other window's data control and
 * the record source from the slot's sort and find. The slot number ties these together: it selects
 * the open windows in gSlotForms and the query text in gSortFind.
 */
#include "labels/base/M_LabelCmds.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/LabelsPrint.h"
#include "labels/base/M_LabelNav.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/cid/CidDialogs.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/Database.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "reports/m_reportsv2.h"

namespace {

// The data control of a label window: its own when it is one of ours, else the child named
// dat_labs in any letter case.
DataControl* LabelDataOf(SlotWindow& window)
{
    // A window that is not a LabelWindow is searched for the child by name, at any depth; nullptr
    // when it has none.
    if (auto* labels = qobject_cast<LabelWindow*>(&window))
        return labels->dat_labs();
    for (DataControl* data : window.findChildren<DataControl*>())
        if (data->objectName().compare("dat_labs", Qt::CaseInsensitive) == 0)
            return data;
    return nullptr;
}

}  // namespace

void LabelWindow::closeEvent(QCloseEvent* event)
{
    SlotWindow::closeEvent(event);
    // A refused close leaves the window in use, so its databases must stay open.
    if (!event->isAccepted())
        return;
    for (DataControl* data : findChildren<DataControl*>())
        if (const dao::DatabasePtr database = data->Database())
            database->Close();
}

QString LabelRecordSource(qint16 slot)
{
    const QString& source = gSortFind[slot].RecordSource;
    return source.isEmpty() ? SortSelectSQL() : source;
}

QString LiveLabelRecordSource(qint16 slot)
{
    const SortFindState& state = gSortFind[slot];
    // Nz counts a null mark as not deleted. The clause ends in a blank because OrderText is
    // appended straight after it.
    const QString live = QStringLiteral("WHERE Nz(A.LZZDE, 0) = 0 ");
    return state.RecordSource.isEmpty() ? SortSelectSQL() + live : state.SelectText + live + state.OrderText;
}

LabelSelectionView LabelSelectionOf(const LabelWindow& window)
{
    // The view holds raw pointers and keeps nothing alive, so it is built for each call rather
    // than stored.
    LabelSelectionView view;
    const DataControl* data = window.dat_labs();
    view.database = data ? data->Database().get() : nullptr;
    view.recordset = data ? data->Recordset().get() : nullptr;
    // Labels that could not be read again (a failed requery) leave no current label to mark.
    view.recsNone = window.editState().RecsNone || !view.recordset;
    view.selBookmarks = window.selBookmarks();
    return view;
}

qint32 LabelCurrentKey(const DataControl& data)
{
    const dao::RecordsetPtr rs = data.Recordset();
    // Without a current record there is no key to read, so an empty recordset or a position past
    // either end gives -1.
    if (!rs || rs->BOF() || rs->EOF_())
        return -1;
    return rs->Fields("G_TZZPC").Value().toInt();
}

qint32 OtherLabelWindowKey(const LabelWindow& view)
{
    const DBSlotForms& forms = gSlotForms[view.IMyIndex];
    const LabelWindowKind kind = view.labelWindowKind();
    SlotWindow* other = kind == LabelWindowKind::Single ? forms.LabelGrid.data()
                        : kind == LabelWindowKind::Grid ? forms.SingleLabel.data()
                                                        : nullptr;
    DataControl* otherData = other ? LabelDataOf(*other) : nullptr;
    return otherData ? LabelCurrentKey(*otherData) : -1;
}

bool MatchView(Command command, LabelWindow& view, MatchMove move)
{
    try {
        struct Target {
            Command command;
            qint16 kind;
            const char* prompt;
        };
        static const Target kTargets[] = {
            {Command::MatchSingleLabel, kKindSingleLabel, "Matching to 1 Vosta Label View"},
            {Command::MatchLabelGrid, kKindLabelGrid, "Matching to Multiple Vosta Label View"},
            {Command::MatchWiring, kKindWiring, "Matching to Wiring View"}};
        const auto target = std::ranges::find(kTargets, command, &Target::command);
        if (target == std::end(kTargets))
            return false;
        if (view.MyFType == target->kind) {
            Beep();
            return false;
        }
        // Said while the match runs, and no longer once it has ended.
        const StepPrompt step(true, QString::fromLatin1(target->prompt));
        const qint16 slot = view.IMyIndex;
        SlotWindow* other = gSlotForms[slot].entry(target->kind)->data();
        if (!other)
            return false;
        DataControl* otherData = LabelDataOf(*other);
        const qint32 key = otherData ? LabelCurrentKey(*otherData) : -1;
        // Beeps when the other window is open but stands on no label; a window that is not open
        // ends the match silently above.
        if (key < 0) {
            Beep();
            return false;
        }
        // The edit belongs to the label the view stands on now, so it is saved before the position
        // changes.
        if (view.editState().DataChanged)
            TriggerCommand(view, Command::RecordSave);
        DataControl* data = view.dat_labs();
        const QString source = LabelRecordSource(slot);
        const QString criterion = "G_TZZPC = " + QString::number(key);
        view.editState().RSFullCheck = true;
        // Records read from the same source since the file last changed are read again only
        // to be the same: the window is just placed on the label.  Read again, they are opened
        // on the label, so that the window shows no other label on the way.
        const dao::RecordsetPtr open = data->Recordset();
        // Reads again when the source differs, nothing is open or the records are out of date.
        // Otherwise, with key 42, Always runs FindFirst even if the view is on 42, while
        // UnlessThere runs it only from another label.
        if (data->RecordSource != source || !open || !open->RecordsCurrent()) {
            data->RecordSource = source;
            data->Refresh(criterion);
        } else if (move == MatchMove::Always || LabelCurrentKey(*data) != key) {
            open->FindFirst(criterion);
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "MatchView");
        return false;
    }
}

namespace {

// A label window as the report generator reads it.
class LabelReportRef : public ReportRefForm {
public:
    explicit LabelReportRef(const LabelWindow& view) : view_(view) {}
    QString RefDatabaseName() const override { return view_.dat_labs()->DatabaseName; }
    bool RsHasSelected() const override { return LabelSelectionOf(view_).RsHasSelected(); }
    bool RecsNone() const override { return view_.editState().RecsNone; }
    QStringList FieldCaptions() const override { return {std::begin(gCLFieldCaption), std::end(gCLFieldCaption)}; }
    QStringList FieldNames() const override { return {std::begin(gCLFieldName), std::end(gCLFieldName)}; }

private:
    const LabelWindow& view_;
};

}  // namespace

bool LabelsReportStart(LabelWindow& view)
{
    try {
        // The marks are written first, and when that fails the report generator is not started.
        if (!RecordSelStatusSet(LabelSelectionOf(view), true))
            return false;
        // This is a local object, so the pointer passed to Rept_Show is valid only until this
        // function returns.
        LabelReportRef reference(view);
        Rept_Show(view.dat_labs()->DatabaseName, 0, "Report Title", "Top Text", "Middle Txt", "Page Header Text",
                  QString(), &reference);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelsReportStart");
        return false;
    }
}

bool LabelRecordCmds(Command command, LabelWindow& view)
{
    // Tested before the pending edit is written, so that an unrelated command leaves the edit
    // alone. It also makes Sort the one command left for the last branch below.
    if (command != Command::RecordCopyTo && command != Command::RecordDelete && command != Command::Sort)
        return false;
    view.commitPendingEdit();
    if (command == Command::RecordCopyTo)
        LabelCopyTo(view);
    else if (command == Command::RecordDelete)
        LabelDelete(view);
    else
        SearchSortDriver(view);
    // True says the command was one of the three, not that it succeeded.
    return true;
}

void RegisterLabelRecordCmds(LabelWindow& view, const char* unit)
{
    // Each handler copies its command, since the loop variable is gone by the time it runs, but
    // refers to the view, which must therefore outlive the registration.
    for (const Command command : {Command::RecordCopyTo, Command::RecordDelete, Command::Sort})
        RegisterCommand(view, command,
                        LoggedCommand(unit, command, [&view, command] { LabelRecordCmds(command, view); }));
}

void LabelFileCmds(Command command, LabelWindow& view)
{
    if (command == Command::PrintLabels) {
        view.commitPendingEdit();
        LabelsPrintStart(&view, false);
    } else if (command == Command::PrintReport) {
        view.commitPendingEdit();
        LabelsReportStart(view);
    }
}

void GenToolsCmds(Command command, LabelWindow& view)
{
    if (command == Command::UniqueOptions)
        UniqueOptionsShow(view.IMyIndex, &view);
    else if (command == Command::IncDecOptions)
        IncDecOptionsShow(view.dat_labs()->Recordset(), view.IMyIndex, &view);
}

bool EnterEditMode(LabelWindow& view, bool editingOn, bool editingPermitted, int& keyAscii)
{
    try {
        if (editingOn)
            return true;
        // Nothing is asked when editing is not permitted, and the key is left as it was for the
        // caller.
        if (!editingPermitted)
            return false;
        // 9 is the Tab character; in the grid it raises no question and keeps its value.
        if (view.MyFType == kKindLabelGrid && keyAscii == 9)
            return false;
        if (MsgBox("Allow Changes to Data", vb::vbYesNo | vb::vbQuestion, "Changing Data is disabled") == vb::vbYes)
            TriggerCommand(view, Command::AllowEdit);
        // Dropped even after Yes: the answer only triggers AllowEdit, and the key has to be typed
        // again.
        keyAscii = 0;
        return false;
    } catch (const std::exception& error) {
        ELogTrapped(error, "EnterEditMode");
        return false;
    }
}
