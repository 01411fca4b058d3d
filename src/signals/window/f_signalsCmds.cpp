// The Signals window's answers to the main window's File and Record commands and its member
// toolbar: add, copy, delete, sort and print on the page in front.
#include <QListWidget>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbString.h"
#include "reports/engine/GridListPrint.h"
#include "signals/M_Signal.h"
#include "signals/window/SignalRecords.h"
#include "signals/SignalSort.h"
#include "signals/window/f_signals.h"

namespace {

constexpr int kNameLength = 30;
const QString kCrLf = "\r\n";

const QStringList kPrintChoices = {"Print All Items", "Print Selected Items", "Print Current Item"};

// "rgb" gives "Rgb".
QString properCase(const QString& name) { return name.left(1).toUpper() + name.mid(1).toLower(); }

}  // namespace

void f_signals::registerCommands()
{
    RegisterCommand(*this, Command::PrintLabels, [this] {
        try {
            if (WhoHasFocus() == kFocusSignals)
                printSignals();
        } catch (const std::exception& error) {
            ELogTrapped(error, CommandSource("f_signals", Command::PrintLabels));
        }
    });
    RegisterCommand(*this, Command::AllowEdit,
                    [this] { onPage(Command::AllowEdit, [this](qint32) { toggleEditMode(); }); });
    RegisterCommand(*this, Command::RecordAddNew,
                    [this] { onPage(Command::RecordAddNew, [this](qint32 page) { MR_Cmd_Add_Copy(false, page); }); });
    RegisterCommand(*this, Command::RecordAddCopy,
                    [this] { onPage(Command::RecordAddCopy, [this](qint32 page) { MR_Cmd_Add_Copy(true, page); }); });
    RegisterCommand(*this, Command::RecordDelete,
                    [this] { onPage(Command::RecordDelete, [this](qint32 page) { MR_Cmd_DeleteCmd(page); }); });
    RegisterCommand(*this, Command::Sort,
                    [this] { onPage(Command::Sort, [this](qint32 page) { MR_Cmd_Sort(page); }); });
}

void f_signals::onPage(Command command, const std::function<void(qint32 page)>& run)
{
    try {
        run(WhoHasFocus());
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("f_signals", command));
    }
}

void f_signals::toggleEditMode()
{
    EditMode = !EditMode;
    SetEditFocus(FocusGrid, EditMode);
    bump(kSyncSignalsChanged);
}

// ---- delete

void f_signals::MR_Cmd_DeleteCmd(qint32 page)
{
    try {
        if (page == kFocusSignals)
            deleteSignal();
        else if (page == kFocusVirtuals)
            deleteVirtual();
        else if (page == kFocusPresets) {
            bool cell = false;
            presets_.Pst_CellOK(cell);
            if (cell)
                presets_.Pst_ClearCell();
            SetEditFocus(kFocusPresets, EditMode);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals MR_Cmd_DeleteCmd");
    }
}

void f_signals::deleteSignal()
{
    if (SigPC < 1)
        return;
    dao::Database& db = *dat_signal_only->Database();
    if (SignalCarriedByCables(db, SigPC)
        && MsgBox(SigName + " is used by existing cables" + kCrLf + kCrLf + "Delete this signal" + kCrLf + kCrLf,
                  vb::vbYesNo, "Confirm Delete")
               != vb::vbYes)
        return;
    SignalDeleteRows(db, IMyIndex, MySync, SigPC);
    dat_signal_only->Refresh();
    bump(kSyncSignalsDeleted);
    SetEditFocus(kFocusSignals, EditMode);
}

void f_signals::deleteVirtual()
{
    if (VirtPC < 1)
        return;
    dao::Database& db = *dat_signal_only->Database();
    const bool used = VirtualUsedByMembers(db, VirtPC);
    if (used
        && MsgBox(VirtName + " is used by existing Signals" + kCrLf + kCrLf + "Delete this signal" + kCrLf + kCrLf,
                  vb::vbYesNo, "Confirm Delete")
               != vb::vbYes)
        return;
    VirtualDeleteRows(db, VirtPC, used);
    if (used)
        dat_signal_only->Refresh();
    dat_virtuals->Refresh();
    // The current signal's members, and the virtual signals they may pick, lose the deleted one.
    if (SigPC > 0)
        requeryMembers();
    bump(kSyncSignalsDeleted);
    SetEditFocus(kFocusVirtuals, EditMode);
}

// ---- add and copy

void f_signals::MR_Cmd_Add_Copy(bool copy, qint32 page)
{
    try {
        if (page < 0)
            return;
        SetEditFocus(page, true);
        if (page == kFocusSignals)
            addCopySignal(copy);
        else if (page == kFocusVirtuals)
            addCopyVirtual(copy);
        else if (page == kFocusPresets)
            addCopyPreset(copy);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals MR_Cmd_Add_Copy");
    }
}

void f_signals::writePendingRow(DBGrid& grid)
{
    if (grid.DataChanged())
        grid.Update();
}

void f_signals::addCopySignal(bool copy)
{
    writePendingRow(*tdbg_signals);
    QString name = XNameInputBox(copy ? "Add Copy of existing Signal" : "Add New Signal", "New Signal",
                                 copy && SigPC > 0 ? SigName : QString(), kNameLength)
                       .left(kNameLength);
    XStrFilterInvalid(name, true);
    name = Trim(name);
    if (name.isEmpty())
        return;
    const dao::RecordsetPtr signalTable = dat_signal_only->Recordset()->Clone();
    const qint32 key = SignalAddCopy(*dat_signal_only->Database(), *signalTable, name, copy ? SigPC : 0, SigNotes,
                                     SigFGColour, SigBGColour);
    if (key < 1)
        return;
    dat_signal_only->Refresh();
    findKey(*dat_signal_only, key);
    bump(kSyncSignalsAdded);
    SetEditFocus(kFocusSignals, EditMode);
}

void f_signals::addCopyVirtual(bool copy)
{
    QString name =
        Trim(XNameInputBox(copy ? "Add Copy of existing Virtual Signal" : "Add New Virtual Signal",
                           "New Virtual Signal", copy && VirtPC > 0 ? SI_RemoveVirtualDelim(VirtName) : QString()));
    if (name.isEmpty())
        return;
    name = SI_AddVirtualDelim(name).toUpper();
    XStrFilterInvalid(name, true);
    dao::Database& db = *dat_virtuals->Database();
    const dao::RecordsetPtr virtualTable = dat_virtuals->Recordset()->Clone();
    const qint32 key = VirtualAddCopy(db, *virtualTable, name, copy, VirtNotes);
    if (key < 1)
        return;
    if (MsgBox("Automaticlly create Signal also", vb::vbYesNo | vb::vbQuestion, "Auto Signal Creation") == vb::vbYes) {
        writePendingRow(*tdbg_signals);
        if (SI_AddDEFSigSQL(db, properCase(SI_RemoveVirtualDelim(name)), "Automaticaly created", key)) {
            dat_signal_only->Refresh();
            bump(kSyncSignalsAdded);
        }
    }
    dat_virtuals->Refresh();
    findKey(*dat_virtuals, key);
    refreshVirtualNames();
    bump(kSyncSignalsAdded);
    SetEditFocus(kFocusVirtuals, EditMode);
}

void f_signals::addCopyPreset(bool copy)
{
    qint32 row = 1;
    if (!presets_.Pst_NextFreeRow(row))
        return;
    QString text;
    bool cell = false;
    presets_.Pst_CellOK(cell);
    if (copy && cell)
        text = Trim(VSFG_SigPresets->Text());
    presets_.Pst_PutAndEdit(row, text);
    // A copied name is an edit of the presets even when nothing more is typed.
    if (!text.isEmpty())
        presets_.PstChanged = true;
    bump(kSyncSignalsAdded);
    SetEditFocus(kFocusPresets, EditMode);
}

// ---- sort

void f_signals::MR_Cmd_Sort(qint32 page)
{
    try {
        if (page == kFocusSignals || page == kFocusVirtuals) {
            const qint16 choice = PopupMenuGroups(kSignalSortCaptions);
            if (choice < 0 || choice >= kSignalSortTexts.size())
                return;
            if (page == kFocusSignals) {
                SigSortSQL = kSignalSortTexts[choice];
                dat_signal_only->RecordSource = "SELECT * FROM SD_ where CA = 0" + SigSortSQL;
                dat_signal_only->Refresh();
                OpenSortSigs(0);
            } else {
                VirtSortSQL = kSignalSortTexts[choice];
                dat_virtuals->RecordSource = "SELECT * FROM SDB_" + VirtSortSQL;
                dat_virtuals->Refresh();
                OpenSortSigs(2);
            }
        } else if (page == kFocusPresets) {
            const QList<PresetSortChoice> choices = PresetSortChoices();
            QStringList captions;
            for (const PresetSortChoice& choice : choices)
                captions << choice.Caption;
            const qint16 chosen = PopupMenuGroups(captions);
            if (chosen < 0 || chosen >= choices.size())
                return;
            for (const int col : choices[chosen].Columns)
                presets_.Pst_Sort(col, choices[chosen].Ascending);
            OpenSortSigs(3);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals MR_Cmd_Sort");
    }
}

// ---- the member toolbar

void f_signals::tbar_inc_virtuals_ButtonClick(const QString& key)
{
    try {
        if (key == "V_ADD" || key == "V_ADDC")
            addCopyMember(key);
        else if (key == "V_SORT")
            sortMembers();
        else if (key == "V_DEL")
            deleteMember();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals tbar_inc_virtuals_ButtonClick");
    }
}

void f_signals::addCopyMember(const QString& key)
{
    if (SigPC < 1)
        return;
    if (gDBSlots[IMyIndex].PUZZTA == 0) {
        Beep();
        return;
    }
    writePendingRow(*tdbg_VirtInSig);
    SignalMemberValues values{MemVirtName, MemNotes, MemBPC, MemAttr};
    const dao::RecordsetPtr memberTable = dat_virtuals_in_signal->Recordset()->Clone();
    const qint32 added =
        SignalMemberAdd(*dat_signal_only->Database(), *memberTable, SigPC, key == "V_ADDC" ? &values : nullptr);
    if (added < 1)
        return;
    requeryMembers();
    findKey(*dat_virtuals_in_signal, added);
    bump(kSyncSignalsAdded);
    SetEditFocus(kFocusMembers, EditMode);
}

void f_signals::sortMembers()
{
    const qint16 choice = PopupMenuGroups(kMemberSortCaptions);
    if (choice < 0 || choice >= kMemberSortTexts.size())
        return;
    MemSortSQL = kMemberSortTexts[choice];
    if (Trim(MemSQL).isEmpty())
        return;
    dat_virtuals_in_signal->RecordSource = MemSQL + MemSortSQL;
    dat_virtuals_in_signal->Refresh();
    OpenSortSigs(1);
}

void f_signals::deleteMember()
{
    if (MemPC < 1)
        return;
    if (gDBSlots[IMyIndex].PUZZTD == 0) {
        Beep();
        return;
    }
    dat_virtuals_in_signal->Database()->Execute(gSQL_DelByPC2("SD_", MemPC), dao::dbFailOnError);
    dat_virtuals_in_signal->Refresh();
    SetEditFocus(kFocusMembers, EditMode);
}

// ---- print

void f_signals::printSignals()
{
    const qint16 choice = PopupMenuGroups(kPrintChoices);
    if (choice < 0 || choice >= kPrintChoices.size())
        return;
    GridListPreview(SignalList(choice), this);
}

GridList f_signals::SignalList(qint16 choice)
{
    GridList list;
    list.Title = windowTitle();
    list.PageHeader = "Zepora - Signal List";
    list.FontName = tdbg_signals->Font().family();
    std::vector<DBGridColumn*> columns;
    for (int col = 0; col < tdbg_signals->Columns().Count(); ++col) {
        DBGridColumn& column = tdbg_signals->Columns(col);
        if (column.Visible() && !column.DataField().isEmpty()) {
            columns.push_back(&column);
            list.Columns.push_back({column.Caption(), double(column.Width()), 0});
        }
    }
    std::vector<QByteArray> bookmarks;
    if (choice == 1)
        for (int i = 0; i < tdbg_signals->SelBookmarks().Count(); ++i)
            bookmarks.push_back(tdbg_signals->SelBookmarks().Item(i));
    const dao::RecordsetPtr source = dat_signal_only->Recordset();
    if (!XRSHasRecords(source.get()))
        return list;
    if ((choice == 1 && bookmarks.empty()) || choice == 2)
        bookmarks = {tdbg_signals->Bookmark()};
    const dao::RecordsetPtr rs = source->Clone();
    const auto addRow = [&] {
        QStringList row;
        for (DBGridColumn* column : columns)
            row << column->displayText(rs->Fields(column->DataField()).Value());
        list.Rows.push_back(row);
    };
    if (choice == 0)
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            addRow();
    else
        for (const QByteArray& bookmark : bookmarks) {
            rs->setBookmark(bookmark);
            addRow();
        }
    return list;
}
