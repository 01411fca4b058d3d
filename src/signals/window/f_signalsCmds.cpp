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
#include "platform/dao/DaoErrors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "reports/engine/GridListPrint.h"
#include "signals/M_Signal.h"
#include "signals/window/SignalRecords.h"
#include "signals/SignalSort.h"
#include "signals/window/f_signals.h"

namespace {

// Limits a signal's name both in the input box and in the cut after it; virtual signals use
// kVirtualNameLength instead.
constexpr int kNameLength = 30;
const QString kCrLf = "\r\n";

// The position of a text here is the choice number that SignalList tests: 0 prints all, 1 the
// selected rows, 2 the current one.
const QStringList kPrintChoices = {"Print All Items", "Print Selected Items", "Print Current Item"};

// "rgb" gives "Rgb".
QString properCase(const QString& name) { return name.left(1).toUpper() + name.mid(1).toLower(); }

}  // namespace

// Ties each command to a lambda that finds the page in front when the command runs, not when it is
// registered. Errors are logged inside the handlers, so a failed command does not throw into its
// caller. Printing has its own try block because it needs no page number beyond the test for the
// signals page.
void f_signals::registerCommands()
{
    RegisterCommand(*this, Command::PrintLabels, [this] {
        try {
            if (WhoHasFocus() == SignalsView::kSignals)
                printSignals();
        } catch (const std::exception& error) {
            ELogTrapped(error, CommandSource("f_signals", Command::PrintLabels));
        }
    });
    RegisterCommand(*this, Command::RecordSave, [this] {
        onPage(Command::RecordSave, [this](qint32) {
            // Saving ignores the page number and goes through the three grids in turn. An error
            // while writing one row skips the grids after it and is logged by onPage.
            for (DBGrid* grid : grids_)
                writePendingRow(*grid);
        });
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

// The page is looked up inside the try block, so a failure there is logged under the command's
// name as well.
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
    // Asks for the opposite of the present edit mode on the grid that has the focus.
    SetEditFocus(view_.focusGrid(), !view_.editMode());
    view_.bump(kSyncSignalsChanged);
}

// ---- delete

void f_signals::MR_Cmd_DeleteCmd(qint32 page)
{
    // A page number that matches none of the three branches does nothing. Members are deleted
    // through the toolbar, in deleteMember.
    try {
        if (page == SignalsView::kSignals)
            deleteSignal();
        else if (page == SignalsView::kVirtuals)
            deleteVirtual();
        else if (page == SignalsView::kPresets) {
            // Presets are cleared cell by cell and no row is removed. Pst_CellOK reports through
            // its argument whether the current cell may be cleared.
            bool cell = false;
            presets_.Pst_CellOK(cell);
            if (cell)
                presets_.Pst_ClearCell();
            SetEditFocus(SignalsView::kPresets, view_.editMode());
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals MR_Cmd_DeleteCmd");
    }
}

void f_signals::deleteSignal()
{
    // A copy of the row, so its key and name stay the same while the message box is open and the
    // lists are read again. A key below 1 means there is no signal to delete.
    const SignalRow signal = view_.signal();
    if (signal.pc < 1)
        return;
    dao::Database& db = *dat_signal_only->Database();
    // The question comes up only when cables use the signal; an unused one is deleted without
    // asking. Any answer other than Yes leaves everything as it was.
    if (SignalCarriedByCables(db, signal.pc)
        && MsgBox(signal.name + " is used by existing cables" + kCrLf + kCrLf + "Delete this signal" + kCrLf + kCrLf,
                  vb::vbYesNo, "Confirm Delete")
               != vb::vbYes)
        return;
    // The rows go first, then the list is read again, and the change is signalled through bump
    // after both, when the deleted signal is already out of the list.
    SignalDeleteRows(db, IMyIndex, view_.sync(), signal.pc);
    dat_signal_only->Refresh();
    view_.bump(kSyncSignalsDeleted);
    SetEditFocus(SignalsView::kSignals, view_.editMode());
}

void f_signals::deleteVirtual()
{
    const VirtualSignalRow virtualSignal = view_.virtualSignal();
    if (virtualSignal.pc < 1)
        return;
    dao::Database& db = *dat_signal_only->Database();
    // Kept in a variable because it decides three things: whether to ask, what VirtualDeleteRows
    // is told, and whether the signal list must be read again.
    const bool used = VirtualUsedByMembers(db, virtualSignal.pc);
    if (used
        && MsgBox(virtualSignal.name + " is used by existing Signals" + kCrLf + kCrLf + "Delete this signal" + kCrLf
                      + kCrLf,
                  vb::vbYesNo, "Confirm Delete")
               != vb::vbYes)
        return;
    VirtualDeleteRows(db, virtualSignal.pc, used);
    if (used)
        dat_signal_only->Refresh();
    dat_virtuals->Refresh();
    // The current signal's members, and the virtual signals they may pick, lose the deleted one.
    if (view_.signal().pc > 0)
        requeryMembers();
    view_.bump(kSyncSignalsDeleted);
    SetEditFocus(SignalsView::kVirtuals, view_.editMode());
}

// ---- add and copy

void f_signals::MR_Cmd_Add_Copy(bool copy, qint32 page)
{
    try {
        // A negative page number means there is nothing to add to, so edit mode is left alone too.
        if (page < 0)
            return;
        SetEditFocus(page, true);
        if (page == SignalsView::kSignals)
            addCopySignal(copy);
        else if (page == SignalsView::kVirtuals)
            addCopyVirtual(copy);
        else if (page == SignalsView::kPresets)
            addCopyPreset(copy);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals MR_Cmd_Add_Copy");
    }
}

// Stores a row that is still being edited, and does nothing when the grid holds no change. The add
// commands call it before they put a new record into the same list.
void f_signals::writePendingRow(DBGrid& grid)
{
    if (grid.DataChanged())
        grid.Update();
}

void f_signals::addCopySignal(bool copy)
{
    // Written before the source is read, so that a copy is not taken while edits to the row still
    // wait in the grid.
    writePendingRow(*tdbg_signals);
    const SignalRow source = view_.signal();
    // Asking for a copy without a current signal opens the box empty. The result is cut to 30
    // characters again, whatever the box returns.
    QString name = XNameInputBox(copy ? "Add Copy of existing Signal" : "Add New Signal", "New Signal",
                                 copy && source.pc > 0 ? source.name : QString(), kNameLength)
                       .left(kNameLength);
    // Filtering and trimming come before the test for an empty name, so a name made up only of
    // blanks or of characters the filter removes also ends the add.
    XStrFilterInvalid(name, true);
    name = Trim(name);
    if (name.isEmpty())
        return;
    // A DAO clone has a current record of its own, so adding through it does not move the list's
    // position.
    const dao::RecordsetPtr signalTable = dat_signal_only->Recordset()->Clone();
    // A plain add passes 0 as the source key, while the notes and colours of the current signal
    // are handed over in both cases.
    const qint32 key = SignalAddCopy(*dat_signal_only->Database(), *signalTable, name, copy ? source.pc : 0,
                                     source.notes, source.foreColour, source.backColour);
    if (key < 1)
        return;
    dat_signal_only->Refresh();
    // Must follow the Refresh, since the new row can be found by its key only once the list has
    // been read again.
    findKey(*dat_signal_only, key);
    view_.bump(kSyncSignalsAdded);
    SetEditFocus(SignalsView::kSignals, view_.editMode());
}

void f_signals::addCopyVirtual(bool copy)
{
    const VirtualSignalRow source = view_.virtualSignal();
    // The box takes what the name holds between the brackets it is stored in.
    QString name = Trim(
        XNameInputBox(copy ? "Add Copy of existing Virtual Signal" : "Add New Virtual Signal", "New Virtual Signal",
                      copy && source.pc > 0 ? SI_RemoveVirtualDelim(source.name) : QString(), kVirtualNameLength - 2));
    if (name.isEmpty())
        return;
    // The input length was set 2 below kVirtualNameLength to leave room for the two delimiters
    // added here. The name is put in upper case, so "rgb" becomes "RGB" between its delimiters.
    name = SI_AddVirtualDelim(name).toUpper();
    XStrFilterInvalid(name, true);
    dao::Database& db = *dat_virtuals->Database();
    const dao::RecordsetPtr virtualTable = dat_virtuals->Recordset()->Clone();
    // Unlike SignalAddCopy, this gets a flag and the notes but no source key, so the notes are all
    // that is passed on from the source.
    const qint32 key = VirtualAddCopy(db, *virtualTable, name, copy, source.notes);
    if (key < 1)
        return;
    // Asked when the virtual signal is already stored; answering No keeps it without a signal of
    // its own.
    if (MsgBox("Automaticlly create Signal also", vb::vbYesNo | vb::vbQuestion, "Auto Signal Creation") == vb::vbYes) {
        writePendingRow(*tdbg_signals);
        // The signal's name is the virtual one without delimiters and in proper case, so "RGB"
        // gives "Rgb". The new virtual signal's key goes along with it.
        if (SI_AddDEFSigSQL(db, properCase(SI_RemoveVirtualDelim(name)), "Automaticaly created", key)) {
            dat_signal_only->Refresh();
            view_.bump(kSyncSignalsAdded);
        }
    }
    dat_virtuals->Refresh();
    findKey(*dat_virtuals, key);
    refreshVirtualNames();
    view_.bump(kSyncSignalsAdded);
    SetEditFocus(SignalsView::kVirtuals, view_.editMode());
}

void f_signals::addCopyPreset(bool copy)
{
    qint32 row = 1;
    // The row comes back through the argument; when no row is free, nothing is added.
    if (!presets_.Pst_NextFreeRow(row))
        return;
    QString text;
    bool cell = false;
    // The text is taken from the current cell before Pst_PutAndEdit turns to the new row. When
    // there is no usable cell, a copy becomes a plain add with empty text.
    presets_.Pst_CellOK(cell);
    if (copy && cell)
        text = Trim(VSFG_SigPresets->Text());
    presets_.Pst_PutAndEdit(row, text);
    // A copied name is an edit of the presets even when nothing more is typed.
    if (!text.isEmpty())
        presets_.PstChanged = true;
    view_.bump(kSyncSignalsAdded);
    SetEditFocus(SignalsView::kPresets, view_.editMode());
}

// ---- sort

void f_signals::MR_Cmd_Sort(qint32 page)
{
    try {
        // The view tells the order chosen; the list is read again in it.
        if (page == SignalsView::kSignals) {
            // A negative answer from the menu means nothing was chosen, and the present order
            // stays.
            if (const qint16 chosen = PopupMenuGroups(kSignalSortCaptions); chosen >= 0)
                view_.chooseSignalOrder(chosen);
        } else if (page == SignalsView::kVirtuals) {
            if (const qint16 chosen = PopupMenuGroups(kSignalSortCaptions); chosen >= 0)
                view_.chooseVirtualOrder(chosen);
        } else if (page == SignalsView::kPresets) {
            const QList<PresetSortChoice> choices = PresetSortChoices();
            QStringList captions;
            for (const PresetSortChoice& choice : choices)
                captions << choice.Caption;
            const qint16 chosen = PopupMenuGroups(captions);
            // The upper bound is tested too, because the answer is used as an index into choices.
            if (chosen < 0 || chosen >= choices.size())
                return;
            // Each column is a sort run of its own on what the one before left, so the order of
            // Columns in a choice matters.
            for (const int col : choices[chosen].Columns)
                presets_.Pst_Sort(col, choices[chosen].Ascending);
            OpenSortSigs(SignalsView::kPresets);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals MR_Cmd_Sort");
    }
}

// ---- the member toolbar

void f_signals::tbar_inc_virtuals_ButtonClick(const QString& key)
{
    try {
        // The keys are those given to the actions in buildSignalsPage; a key not listed here is
        // ignored.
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
    // A member is added to the current signal, so without one there is nothing to do.
    const qint32 signal = view_.signal().pc;
    if (signal < 1)
        return;
    // Refused with a beep while PUZZTA is 0 in this slot; deleteMember tests PUZZTD in the same
    // way.
    if (gDBSlots[IMyIndex].PUZZTA == 0) {
        Beep();
        return;
    }
    writePendingRow(*tdbg_VirtInSig);
    const SignalMemberRow& member = view_.member();
    // Filled for both keys but handed on only for V_ADDC. V_ADD passes a null pointer, so the new
    // member does not take over the current one's values.
    SignalMemberValues values{member.virtualName, member.notes, member.virtualPC, member.attributes};
    const dao::RecordsetPtr memberTable = dat_virtuals_in_signal->Recordset()->Clone();
    const qint32 added =
        SignalMemberAdd(*dat_signal_only->Database(), *memberTable, signal, key == "V_ADDC" ? &values : nullptr);
    if (added < 1)
        return;
    requeryMembers();
    findKey(*dat_virtuals_in_signal, added);
    view_.bump(kSyncSignalsAdded);
    SetEditFocus(SignalsView::kMembers, view_.editMode());
}

void f_signals::sortMembers()
{
    // The view tells the order chosen; the members are read again in it.
    if (const qint16 chosen = PopupMenuGroups(kMemberSortCaptions); chosen >= 0)
        view_.chooseMemberOrder(chosen);
}

void f_signals::deleteMember()
{
    const qint32 member = view_.member().pc;
    if (member < 1)
        return;
    if (gDBSlots[IMyIndex].PUZZTD == 0) {
        Beep();
        return;
    }
    // There is no question before this delete. With dbFailOnError a failed statement raises an
    // error, which skips the Refresh and is logged in tbar_inc_virtuals_ButtonClick.
    dat_virtuals_in_signal->Database()->Execute(gSQL_DelByPC2("SD_", member), dao::dbFailOnError);
    dat_virtuals_in_signal->Refresh();
    SetEditFocus(SignalsView::kMembers, view_.editMode());
}

// ---- print

void f_signals::printSignals()
{
    const qint16 choice = PopupMenuGroups(kPrintChoices);
    if (choice < 0 || choice >= kPrintChoices.size())
        return;
    GridListPreview(SignalList(choice), this);
}

// Collects headings from the grid's columns and rows from a clone of its recordset, so printing
// shows the texts of the grid without moving its current record.
GridList f_signals::SignalList(qint16 choice)
{
    GridList list;
    list.Title = windowTitle();
    list.PageHeader = "Zepora - Signal List";
    list.FontName = tdbg_signals->Font().family();
    std::vector<DBGridColumn*> columns;
    for (int col = 0; col < tdbg_signals->Columns().Count(); ++col) {
        DBGridColumn& column = tdbg_signals->Columns(col);
        // Hidden columns and the one without a field are left out. With the columns as
        // buildSignalsPage sets them up, Signal and Notes remain.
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
    // An empty list still returns its title and headings, with no rows.
    if (!XRSHasRecords(source.get()))
        return list;
    // Printing selected items with nothing selected falls back to the current row, as choice 2
    // does.
    if ((choice == 1 && bookmarks.empty()) || choice == 2)
        bookmarks = {tdbg_signals->Bookmark()};
    // DAO bookmarks are valid in a clone as well as in its source, so those taken from the grid
    // can be used here.
    const dao::RecordsetPtr rs = source->Clone();
    // A row is built completely before it goes into the list, so one that fails halfway leaves no
    // partial line. Errors other than a deleted record end the whole print.
    const auto addRow = [&] {
        QStringList row;
        try {
            for (DBGridColumn* column : columns)
                row << column->displayText(rs->Fields(column->DataField()).Value());
        } catch (const VbError& error) {
            // A signal another program deleted since the list was read is not printed.
            if (error.Number != dao::err::RecordDeleted)
                throw;
            return;
        }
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
