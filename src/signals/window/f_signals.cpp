/*
 * Runs the Signals window: it ties three bound grids and the presets grid to their data controls,
 * to the state in view_ and to the menus. A row change in a bound grid passes through
 * H_tdbg_sig_RowColChange into view_, whose signals then refresh what depends on the row; a new
 * current signal thus gets its members read. Loading for a slot only prepares the window, the
 * first activation opens the lists, and later activations catch up with other windows. Closing
 * writes pending edits back and keeps the orders and the current signal in the slot.
 */
#include "signals/window/f_signals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "core/M_ColourPick.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/data/M_SQL.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/data/M_XStrings.h"
#include "notes/NoteItCommand.h"
#include "notes/m_noteit.h"
#include "platform/dao/Connection.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "recwin/WindowActivation.h"
#include "signals/M_Signal.h"
#include "signals/SignalSort.h"
#include "signals/window/SignalsMenuState.h"
#include "core/M_XScreen.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr qint16 kHelpTopic = 29;
constexpr int kKeyTab = 9;
const QColor kBrowseColour(0xE5, 0xE5, 0xE5);
const QColor kEditColour(Qt::white);
// The columns of the grids that the window reads.
constexpr int kSignalNotesCol = 5;
constexpr int kMemberVirtualCol = 3;
constexpr int kMemberNotesCol = 4;
constexpr int kFirstAttributeCol = 5;
constexpr int kVirtualNotesCol = 2;

// A null cell counts as 0, which the rest of the window takes as "no row" when the cell is a key.
qint32 numberOf(const QVariant& value) { return value.isNull() ? 0 : value.toInt(); }

// The page of each tab, in the tabs' order.
constexpr qint32 kTabPages[] = {SignalsView::kSignals, SignalsView::kVirtuals, SignalsView::kPresets};

}  // namespace

// presets_ is built on the grid created here, so VSFG_SigPresets has to be declared before
// presets_ in the class; members are initialised in the order of declaration.
f_signals::f_signals() : VSFG_SigPresets(new FlexGrid), presets_(*VSFG_SigPresets)
{
    buildWindow();
    connectGrids();
    observeView();
    registerCommands();
}

f_signals::~f_signals() = default;

void f_signals::connectGrids()
{
    connect(cmd_local[0], &QToolButton::clicked, this, [] { HelpShowTopic(kHelpTopic); });
    // A row the grid could not write (another user deleted or changed it) is said on the status
    // line, beside the grid's own box.
    for (DBGrid* grid : {tdbg_signals, tdbg_virtuals, tdbg_VirtInSig})
        connect(grid, &DBGrid::Error, this, [this, grid](const VbError& error, int&) {
            ELogFailure(error.Number, error.Description, grid->objectName() + " - " + windowTitle());
        });
    // A click on the tab already in front changes no index, so currentChanged stays silent; this
    // handler closes the drop-down lists in that case too.
    connect(C1Tab1_Main, &QTabWidget::tabBarClicked, this, [this](int page) {
        if (page == 1 || page == 2)
            HideDropLists();
    });
    ConnectAction(C1Tab1_Main, &QTabWidget::currentChanged, this, [this] {
        const int tab = C1Tab1_Main->currentIndex();
        // Tab numbers and page codes differ, as the member grid has a code but no tab: tabs 0, 1
        // and 2 give pages 0, 2 and 3, and no tab gives -1. The page is set before
        // C1Tab1_Main_Click, whose SetMenuBar call reads it.
        view_.setPage(tab >= 0 && tab < int(std::size(kTabPages)) ? kTabPages[tab] : -1);
        if (tab == 1 || tab == 2)
            HideDropLists();
        C1Tab1_Main_Click();
    });
    const struct {
        DBGrid* grid;
        qint32 code;
    } grids[] = {{tdbg_signals, SignalsView::kSignals},
                 {tdbg_VirtInSig, SignalsView::kMembers},
                 {tdbg_virtuals, SignalsView::kVirtuals}};
    for (const auto& g : grids) {
        DBGrid* grid = g.grid;
        const qint32 code = g.code;
        grid->installEventFilter(this);
        connect(grid, &DBGrid::KeyPress, this, [this, grid](int& key) { H_tdbg_sig_KeyPress(*grid, key); });
        connect(grid, &DBGrid::RowColChange, this,
                [this, code](const QByteArray&, int lastCol) { H_tdbg_sig_RowColChange(code, lastCol); });
        connect(grid, &DBGrid::Scroll, this, [this](bool&) { HideDropLists(); });
        // Save is offered while the grid's row holds a change.
        connect(grid, &DBGrid::PendingEditChanged, this, &f_signals::SetMenuBar);
    }
    connect(tdbg_VirtInSig, &DBGrid::KeyDown, this, [this](int& key, int) { virtualListKey(key); });
    connect(tdbg_signals, &DBGrid::FetchCellStyle, this,
            [this](int, int, const QByteArray& bookmark, int col, DBGridStyle& style) {
                tdbg_signals_FetchCellStyle(bookmark, col, style);
            });
    connect(tdbg_signals, &DBGrid::ButtonClick, this, &f_signals::tdbg_signals_ButtonClick);
    connect(tdbg_VirtInSig, &DBGrid::ButtonClick, this, &f_signals::tdbg_VirtInSig_ButtonClick);
    VSFG_SigPresets->installEventFilter(this);
    connect(VSFG_SigPresets, &FlexGrid::KeyPressEdit, this, [this](int, int, int& key) { presets_.keyPressEdit(key); });
    // A committed text other than the cell's is a change, typed or not (a paste, say).
    connect(VSFG_SigPresets, &FlexGrid::ValidateEdit, this, [this](int row, int col, bool&) {
        if (VSFG_SigPresets->EditText() != VSFG_SigPresets->TextMatrix(row, col))
            presets_.PstChanged = true;
    });

    // The grids follow their data controls first, so that the window reads the row a grid already
    // stands on: the window's handlers are connected after the grids' own.
    tdbg_signals->setDataSource(dat_signal_only);
    tdbg_virtuals->setDataSource(dat_virtuals);
    tdbg_VirtInSig->setDataSource(dat_virtuals_in_signal);
    // A reposition has no previous column, so it passes -1; takeMemberRow then does not open a
    // drop-down list again.
    connect(dat_signal_only, &DataControl::Reposition, this,
            [this] { H_tdbg_sig_RowColChange(SignalsView::kSignals, -1); });
    connect(dat_virtuals, &DataControl::Reposition, this,
            [this] { H_tdbg_sig_RowColChange(SignalsView::kVirtuals, -1); });
    connect(dat_virtuals_in_signal, &DataControl::Reposition, this,
            [this] { H_tdbg_sig_RowColChange(SignalsView::kMembers, -1); });
    const struct {
        DataControl* control;
        const char* source;
    } controls[] = {{dat_signal_only, "f_signals dat_signal_only error"},
                    {dat_virtuals, "f_signals dat_virtuals_Error"},
                    {dat_presets, "f_signals dat_presets_Error"},
                    {dat_virtuals_in_signal, "f_signals dat_virtuals_in_signal_Error"}};
    for (const auto& c : controls) {
        DataControl* control = c.control;
        const QString source = c.source;
        connect(control, &DataControl::Error, this,
                [this, control, source](const VbError& error, int&) { dataError(source, control, error); });
    }
}

// The window shows what its view tells: a failure in showing it is logged under the operation
// that made the change.
void f_signals::observeView()
{
    connect(&view_, &SignalsView::signalChanged, this, [this](qint32 previousPC) {
        try {
            showSignal(previousPC);
        } catch (const std::exception& error) {
            ELogTrapped(error, "fm_sigselect H_tdbg_sig_RowColChange row col change 0");
        }
    });
    connect(&view_, &SignalsView::virtualChanged, this, [this] { SetMenuBar(); });
    connect(&view_, &SignalsView::editModeChanged, this, [this](bool edit) {
        showEditMode(edit);
        SetMenuBar();
    });
    const struct {
        void (SignalsView::*chosen)();
        DataControl* control;
        QString (SignalsView::*source)() const;
        qint32 page;
        const char* failure;
    } orders[] = {
        {&SignalsView::signalOrderChosen, dat_signal_only, &SignalsView::signalSource, SignalsView::kSignals,
         "f_signals MR_Cmd_Sort"},
        {&SignalsView::virtualOrderChosen, dat_virtuals, &SignalsView::virtualSource, SignalsView::kVirtuals,
         "f_signals MR_Cmd_Sort"},
        {&SignalsView::memberOrderChosen, dat_virtuals_in_signal, &SignalsView::memberSource, SignalsView::kMembers,
         "f_signals tbar_inc_virtuals_ButtonClick"},
    };
    // A list whose order is chosen is read again in it, the current signal kept.
    for (const auto& o : orders) {
        DataControl* control = o.control;
        const auto source = o.source;
        const qint32 page = o.page;
        const QString failure = o.failure;
        connect(&view_, o.chosen, this, [this, control, source, page, failure] {
            try {
                // The source is asked for when the signal arrives, not when the connection is
                // made, so it contains the order just chosen.
                const QString sql = (view_.*source)();
                if (sql.trimmed().isEmpty())
                    return;  // no signal's members read yet
                control->RecordSource = sql;
                control->Refresh();
                // Has to follow Refresh, because it searches the new recordset. It looks for a
                // record on page 0 only; for the other lists it just brings the menus up to date.
                OpenSortSigs(page);
            } catch (const std::exception& error) {
                ELogTrapped(error, failure);
            }
        });
    }
}

void f_signals::dataError(const QString& source, DataControl* control, const VbError& error)
{
    ELogFailure(error.Number, error.Description + control->Caption(), source);
}

// ---- load, activation, close

void f_signals::SlotWindowLoad()
{
    try {
        view_.setSlot(IMyIndex);
        // The data are opened at the first activation, not here; until then the flag keeps
        // resizing, syncing and closing away from lists that are not open.
        view_.setLoaded(false);
        // The counters are taken before any list is read, so a signal added elsewhere between now
        // and the first activation still shows as a difference.
        view_.catchUp();
        // states_ also marks the window as loaded for a slot: Form_Activate and SetMenuBar return
        // at once while it is null.
        states_ = new ChildMenuStates(this, IMyIndex);
        states_->toolbar.BtnPrintTip = "Print Signal";
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceSignals], -1);
        // The database is handed over as a function, because dat_signal_only opens it only during
        // the first activation.
        ActivationWatch(*this, [this] { Form_Activate(); }, ActivationFrom::FrameOrStandalone,
                        {IMyIndex, [this] { return dat_signal_only->Database(); }});
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals formload");
    }
}

void f_signals::Form_Activate()
{
    if (!states_)
        return;  // not loaded for a slot yet
    // If the first activation fails, loaded() stays false: activationCheck then does nothing, and
    // the next activation tries again from the start.
    if (!view_.loaded()) {
        // The window is painted once, on its lists as they open.
        setUpdatesEnabled(false);
        const auto paintable = qScopeGuard([this] { setUpdatesEnabled(true); });
        firstActivation();
    }
    activationCheck();
}

void f_signals::firstActivation()
{
    try {
        // The orders have to be in view_ before the record sources are built below. When edit mode
        // is already off, open() emits no editModeChanged, which is why the look of the grids is
        // also set by a direct call further down.
        view_.open(gDBSlots[IMyIndex].SRT, gDBSlots[IMyIndex].ST);
        states_->menu.RecordCaption = "Signals";

        // The four lists share one connection, opened by the signals' list.  The presets' list is
        // read when a member's drop-down first offers it; the presets page reads them itself.
        SlotDataControlsSet({dat_presets, dat_virtuals_in_signal, dat_signal_only, dat_virtuals}, IMyIndex);
        dat_presets->RecordSource = "SELECT * FROM SDP_";
        dat_signal_only->RecordSource = view_.signalSource();
        dat_virtuals->RecordSource = view_.virtualSource();
        // Taking the first signal row leads through takeSignalRow and showSignal to
        // requeryMembers, so the members are read from here too, without a Refresh of their own in
        // this method.
        dat_signal_only->Refresh();
        dat_virtuals->Refresh();
        const dao::DatabasePtr db = dat_signal_only->Database();
        if (!db)
            return;  // the list's Error event has said why the file did not open
        // LO is the mark a preset save puts on the rows it replaces; this puts all of them back to
        // unmarked.
        db->Execute(gSQL_UpdLongAll("LO", 0, "SDP_"), dao::dbFailOnError);
        presets_.Sig_PstData_LoadSave(true, *db);

        // The grids take the look of the mode the window opens in.
        showEditMode(view_.editMode());
        SetEditFocus(SignalsView::kSignals, false);
        C1Tab1_Main_Click();
        NI_GotoRecord(*dat_signal_only, IMyIndex, "Signal");
        // Set last, so an exception or a list that did not open leaves the window unloaded, and
        // Form_Unload then neither saves the presets nor overwrites the slot's stored orders.
        view_.setLoaded(true);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals Form_Activate");
    }
}

void f_signals::activationCheck()
{
    if (!view_.loaded())
        return;
    if (!MenuResetIfMinimised(this)) {
        SyncFix();
        NI_GotoRecord(*dat_signal_only, IMyIndex, "Signal");
    }
}

void f_signals::SyncFix()
{
    try {
        if (view_.loaded()) {
            if (view_.signalsAddedElsewhere()) {
                // The key is noted before Refresh, since the repositioning that follows can make
                // another row the current signal in view_.
                const qint32 current = view_.signal().pc;
                dat_signal_only->Refresh();
                findKey(*dat_signal_only, current);
            }
            // Another part of the program has asked for a signal by its key; C1Tab1_Main_Click
            // brings the signals page to the front, goes to that signal and clears the request.
            if (gSignalGotoPC > 0)
                C1Tab1_Main_Click();
        }
        SetMenuBar();
        const DBSlotInfo& slot = gDBSlots[IMyIndex];
        // SignalsMenuStateFill does not cover the toolbar above the member grid, so the slot's
        // rights are applied to its buttons here.
        memberButton("V_ADD")->setEnabled(slot.PUZZTA != 0);
        memberButton("V_ADDC")->setEnabled(slot.PUZZTA != 0);
        memberButton("V_DEL")->setEnabled(slot.PUZZTD != 0);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals SyncFix");
    }
}

// The key is the object name of the action, so it has to match the name given when the toolbar was
// built; a key that matches nothing gives null.
QAction* f_signals::memberButton(const QString& key) const { return tbar_inc_virtuals->findChild<QAction*>(key); }

void f_signals::resizeEvent(QResizeEvent* event)
{
    SlotWindow::resizeEvent(event);
    // Resizes arrive while the window is still being set up, and there is nothing to sync until
    // its lists are open.
    if (!view_.loaded() || MenuResetIfMinimised(this))
        return;
    SetMenuBar();
    SyncFix();
}

void f_signals::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        HelpShowTopic(kHelpTopic);
        return;
    }
    SlotWindow::keyPressEvent(event);
}

bool f_signals::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        for (QWidget* page : C1El_Sigs)
            if (watched == page)
                layoutPage(page);
    // Only the grid itself is compared. A focus that goes to a grid's cell editor is not noted
    // here, and the grid recorded last stays in place. The event is passed on in either case.
    if (event->type() == QEvent::FocusIn) {
        if (watched == tdbg_signals)
            view_.setFocusGrid(SignalsView::kSignals);
        else if (watched == tdbg_VirtInSig)
            view_.setFocusGrid(SignalsView::kMembers);
        else if (watched == tdbg_virtuals)
            view_.setFocusGrid(SignalsView::kVirtuals);
        else if (watched == VSFG_SigPresets)
            view_.setFocusGrid(SignalsView::kPresets);
    }
    return SlotWindow::eventFilter(watched, event);
}

void f_signals::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    SlotWindow::closeEvent(event);
}

// Writes an unwritten change of the grids' current rows and the presets back when they were
// edited, and keeps the orders, the current signal and the window's place in the slot for the
// next opening.
void f_signals::Form_Unload()
{
    if (unloaded_)
        return;
    // Set before the work, so a second close or a failure halfway does not write everything again.
    unloaded_ = true;
    try {
        for (DBGrid* grid : grids_)
            writePendingRow(*grid);
        // Editing ends before PstChanged is tested, because a text committed on the way out raises
        // that flag through the ValidateEdit handler.
        VSFG_SigPresets->setEditActive(false);
        if (view_.loaded() && presets_.PstChanged)
            presets_.Sig_PstData_LoadSave(false, *dat_signal_only->Database());
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        // A window that never opened its lists has no orders or current signal worth keeping;
        // storing them would replace the slot's values with blanks.
        if (view_.loaded()) {
            slot.SRT = view_.signalOrder();
            slot.ST = view_.virtualOrder();
            slot.CSIG = view_.signal().pc;
        }
        XFormPlacement(this, slot.Placement[kPlaceSignals], 0);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals Form_Unload");
    }
}

// ---- the window's operations

qint32 f_signals::WhoHasFocus() { return view_.page(); }

void f_signals::SetEditFocus(qint32 focusCode, bool edit)
{
    view_.setEditMode(edit);
    // The order has to follow the Page codes 0 to 3, since focusCode is used as the index. A code
    // outside them changes the mode but moves no focus.
    const std::array<QWidget*, 4> grids = {tdbg_signals, tdbg_VirtInSig, tdbg_virtuals, VSFG_SigPresets};
    if (focusCode >= 0 && focusCode < qint32(grids.size()))
        focusInto(grids[size_t(focusCode)]);
    SetMenuBar();
}

// Browsing shows the grids grey and read-only; editing white, with the cells editable in place.
void f_signals::showEditMode(bool edit)
{
    for (DBGrid* grid : {tdbg_signals, tdbg_VirtInSig, tdbg_virtuals}) {
        grid->setAllowUpdate(edit);
        if (edit)
            grid->setMarqueeStyle(dbgFloatingEditor);
    }
    VSFG_SigPresets->setEditable(edit ? flexEDKbdMouse : flexEDNone);
    // The colour is more than looks: H_tdbg_sig_KeyPress compares a column's back colour with
    // kBrowseColour to decide whether typing is allowed. A change of this colour or of the columns
    // it is given to changes that test as well.
    const QColor colour = edit ? kEditColour : kBrowseColour;
    VSFG_SigPresets->setBackColor(colour);
    if (!edit)
        HideDropLists();
    for (DBGrid* grid : {tdbg_signals, tdbg_VirtInSig, tdbg_virtuals})
        for (int col = 0; col < grid->Columns().Count(); ++col)
            grid->Columns(col).setBackColor(colour);
}

// Gives the grid the focus unless it, or its open cell editor, has it already.
void f_signals::focusInto(QWidget* grid)
{
    // An open cell editor is a child of its grid, so the ancestor test leaves the focus with it
    // and the edit goes on undisturbed. When nothing has the focus, the grid takes it.
    QWidget* focused = QApplication::focusWidget();
    if (focused != grid && !grid->isAncestorOf(focused))
        grid->setFocus();
}

void f_signals::findKey(DataControl& data, qint32 key)
{
    dao::RecordsetPtr rs = data.Recordset();
    if (!XRSHasRecords(rs.get()) || key < 1)
        return;
    rs->FindFirst("G_TZZPC = " + QString::number(key));
}

void f_signals::OpenSortSigs(qint32 mode)
{
    try {
        if (mode == 0) {
            // A key waiting in the slot goes before the signal kept from last time: with CSIG 12
            // and a pending 40 the search is for 40. With neither, -1 leaves the list on the row
            // where it stands.
            qint32 candidate = gDBSlots[IMyIndex].CSIG >= 1 ? gDBSlots[IMyIndex].CSIG : -1;
            const qint32 pending = NI_GotoKeyTake(IMyIndex);
            if (pending > 0)
                candidate = pending;
            dao::RecordsetPtr rs = dat_signal_only->Recordset();
            if (candidate > 0 && XRSHasRecords(rs.get())) {
                // The wanted signal may have been deleted since its key was stored; the list then
                // starts on its first row.
                rs->FindFirst("G_TZZPC = " + QString::number(candidate));
                if (rs->NoMatch())
                    rs->MoveFirst();
            }
        }
        SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_sigselect OpenSortSigs");
    }
}

void f_signals::C1Tab1_Main_Click()
{
    try {
        qint32 wanted = 0;
        if (gSignalGotoPC > 0) {
            wanted = gSignalGotoPC;
            // The request is cleared as soon as it is taken, so later activations do not jump to
            // the same signal again.
            gSignalGotoPC = 0;
            // Without the blocker the change of tab would call this method again through
            // currentChanged. That handler also sets the page, so with it silenced the page has to
            // be set by hand.
            const QSignalBlocker quiet(C1Tab1_Main);
            C1Tab1_Main->setCurrentIndex(0);
            view_.setPage(SignalsView::kSignals);
        }
        switch (C1Tab1_Main->currentIndex()) {
        case 0:
            // The member grid names the virtual signals, those added on the other page included
            // (the first activation has just read them with the members).
            if (view_.loaded())
                refreshVirtualNames();
            if (wanted > 0)
                findKey(*dat_signal_only, wanted);
            focusInto(tdbg_signals);
            break;
        case 1:
            focusInto(tdbg_virtuals);
            break;
        case 2:
            focusInto(VSFG_SigPresets);
            break;
        default:
            break;
        }
        SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals C1Tab1_Main_Click");
    }
}

void f_signals::HideDropLists()
{
    for (QListWidget* list : lst_data)
        list->hide();
}

void f_signals::SetMenuBar()
{
    if (!states_)
        return;
    try {
        const qint32 page = WhoHasFocus();
        SignalsMenuSituation situation;
        situation.Page = page;
        // What counts as the current item depends on the page: a virtual signal's key, a grid cell
        // inside the data area, or, for any other page, the key of the current signal.
        if (page == SignalsView::kVirtuals)
            situation.CurrentItem = view_.virtualSignal().pc > 0;
        else if (page == SignalsView::kPresets)
            presets_.Pst_CellOK(situation.CurrentItem);
        else
            situation.CurrentItem = view_.signal().pc > 0;
        const DBSlotInfo& slot = gDBSlots[IMyIndex];
        situation.EditMode = view_.editMode();
        situation.CanAdd = slot.PUZZTA != 0;
        situation.CanEdit = slot.PUZZTE != 0;
        situation.CanDelete = slot.PUZZTD != 0;
        // Asks all the bound grids, not just the one in front, so Save stays on offer when a
        // changed row waits on another page.
        situation.PendingEdit =
            std::any_of(grids_.begin(), grids_.end(), [](const DBGrid* grid) { return grid->DataChanged(); });
        SignalsMenuStateFill(situation, states_->menu, states_->toolbar);
        // The states are filled in any case but applied only when this window is the active one,
        // so a background window does not overwrite the menus of the window in front.
        if (XMainWindow() && MainActiveChild() == this)
            states_->applyAll();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals SetMenuBar");
    }
}

bool f_signals::NI_CMds(qint16 showMenu)
{
    try {
        // The result tells H_tdbg_sig_RowColChange, which calls with showMenu 0, how to set the
        // notes blinker for the current signal.
        return NI_MenuDriver(IMyIndex, showMenu != 0, dat_signal_only->Database(), view_.signal().pc, NI_Signal);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals NI_CMds");
        return false;
    }
}

// ---- the grids

void f_signals::H_tdbg_sig_KeyPress(DBGrid& grid, int& keyAscii)
{
    try {
        // The notes column stands for its whole grid: showEditMode gives the columns of a grid one
        // colour, so any of them would show whether the grid is open for editing.
        const int notesCol = &grid == tdbg_signals     ? kSignalNotesCol
                             : &grid == tdbg_VirtInSig ? kMemberNotesCol
                                                       : kVirtualNotesCol;
        if (grid.Columns(notesCol).BackColor() != kBrowseColour) {
            // A name takes what every name box takes; the other texts what any text box takes.
            if (grid.Columns(grid.Col()).DataField() == QLatin1String("NA"))
                XKeyFilterName(keyAscii);
            else
                XKeyFilterInvalid(keyAscii);
            // Runs after the general key filter and sets the key to 0 when it uses it, so the cell
            // itself does not receive the letter.
            if (&grid == tdbg_VirtInSig && grid.Col() == kMemberVirtualCol)
                virtualCellKey(keyAscii);
        } else if (keyAscii != kKeyTab) {
            // Setting the key to 0 drops it. Tab is let through above, so the user can still move
            // on while browsing.
            keyAscii = 0;
            Beep();
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals H_tdbg_sig_KeyPress");
    }
}

void f_signals::H_tdbg_sig_RowColChange(qint32 gridCode, int lastCol)
{
    try {
        // The visibility is noted before the lists are hidden, because takeMemberRow may show them
        // again when the user merely moved to another row of the same column.
        for (size_t i = 0; i < lst_data.size(); ++i) {
            listWasShown_[i] = lst_data[i]->isVisible();
            lst_data[i]->hide();
        }
        if (gridCode == SignalsView::kSignals)
            takeSignalRow();
        else if (gridCode == SignalsView::kVirtuals)
            takeVirtualRow();
        else
            takeMemberRow(lastCol);
        NI_NotesBlinkerSet(IMyIndex, NI_CMds(0));
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_sigselect H_tdbg_sig_RowColChange row col change " + QString::number(gridCode));
    }
}

void f_signals::takeSignalRow()
{
    DBGrid& g = *tdbg_signals;
    // The values follow the fields of SignalRow, not the column order: key from column 0, name
    // from 3, line colour from 1, back colour from 2, then the notes. Nothing further happens in
    // view_ if the row equals the one it has.
    view_.setSignal({numberOf(g.Columns(0).Value()), g.Columns(3).Text(), numberOf(g.Columns(1).Value()),
                     numberOf(g.Columns(2).Value()), g.Columns(kSignalNotesCol).Text()});
}

// The members of a new current signal are read; the member grid is shown under a signal only.
void f_signals::showSignal(qint32 previousPC)
{
    const SignalRow& signal = view_.signal();
    if (signal.pc < 1) {
        showMemberGrid(false);
    } else {
        // A changed name, colour or note arrives here with the same key and needs no new query.
        // The second test covers the case where the members have not been read at all yet.
        if (signal.pc != previousPC || !dat_virtuals_in_signal->Recordset())
            requeryMembers();
        tdbg_VirtInSig->setCaption("Virtual Signals included in " + signal.name);
        showMemberGrid(true);
    }
    SetMenuBar();
}

void f_signals::requeryMembers()
{
    // This has to come first, because memberSource names the signal recorded here; without it the
    // query would still return the members of the signal before. The names are renewed before the
    // rows, so each key has its entry when the rows appear.
    view_.readMembersOfSignal();
    refreshVirtualNames();
    dat_virtuals_in_signal->RecordSource = view_.memberSource();
    dat_virtuals_in_signal->Refresh();
    // With no rows the grid has no row to report, so view_ would keep the member of the previous
    // signal; the direct call replaces it with a blank one.
    if (!XRSHasRecords(dat_virtuals_in_signal->Recordset().get()))
        takeMemberRow(-1);
}

void f_signals::refreshVirtualNames()
{
    ValueItems& names = tdbg_VirtInSig->Columns(kMemberVirtualCol).valueItems();
    // The pairs are rebuilt from nothing, so deleted and renamed virtual signals do not linger;
    // ValueItemsChanged tells the column once, after the last pair.
    names.Clear();
    for (const VirtualSignalName& name : view_.memberVirtualNames(*dat_signal_only->Database()))
        names.Add(name.key, name.name);
    tdbg_VirtInSig->Columns(kMemberVirtualCol).ValueItemsChanged();
}

void f_signals::showMemberGrid(bool shown)
{
    tdbg_VirtInSig->setVisible(shown);
    tbar_inc_virtuals->setVisible(shown);
}

void f_signals::takeVirtualRow()
{
    DBGrid& g = *tdbg_virtuals;
    view_.setVirtualSignal({numberOf(g.Columns(0).Value()), g.Columns(1).Text(), g.Columns(kVirtualNotesCol).Text()});
}

void f_signals::takeMemberRow(int lastCol)
{
    DBGrid& g = *tdbg_VirtInSig;
    // Without records the cells are not read and the blank member, with key 0, goes to view_.
    const bool rows = XRSHasRecords(dat_virtuals_in_signal->Recordset().get());
    SignalMemberRow member;
    if (rows) {
        member.pc = numberOf(g.Columns(0).Value());
        member.virtualPC = numberOf(g.Columns(1).Value());
        member.signalPC = numberOf(g.Columns(2).Value());
        member.virtualName = g.Columns(kMemberVirtualCol).Text();
        member.notes = g.Columns(kMemberNotesCol).Text();
        for (size_t i = 0; i < member.attributes.size(); ++i)
            member.attributes[i] = g.Columns(kFirstAttributeCol + int(i)).Text();
    }
    view_.setMember(member);
    // Equal columns mean the move was from row to row: going from row 2 to row 3 within column 5
    // opens its list again, while a step to column 6 leaves it closed. The -1 of a reposition is
    // ruled out by the first test.
    if (lastCol >= 0 && lastCol == g.Col())
        for (size_t i = 0; i < lst_data.size(); ++i)
            if (listWasShown_[i])
                lst_data[i]->show();
}

void f_signals::tdbg_signals_FetchCellStyle(const QByteArray& bookmark, int col, DBGridStyle& style)
{
    if (col != 4)
        return;
    // The colours are read by bookmark because the row being painted is usually not the current
    // row, whose values Value() would give.
    const QVariant back = tdbg_signals->Columns(2).CellValue(bookmark);
    const QVariant line = tdbg_signals->Columns(1).CellValue(bookmark);
    QPixmap arrow(51, 13);
    arrow.fill(VbColorToQColor(back.isNull() ? kSignalDefaultBackColour : back.toInt()));
    QPainter painter(&arrow);
    // The line is 3 pixels high from y = 5 and so lies in the middle of the 13, with 5 pixels of
    // back colour above and below. A signal without a stored line colour gets 0.
    painter.fillRect(0, 5, 51, 3, VbColorToQColor(line.isNull() ? 0 : line.toInt()));
    // Painting has to be finished before the pixmap is copied into the style.
    painter.end();
    style.ForegroundPicture = arrow;
}

void f_signals::tdbg_signals_ButtonClick(int colIndex)
{
    // Columns 3 to 5 all open the colour picker, and only while the grid accepts edits.
    if (colIndex < 3 || colIndex > 5 || !tdbg_signals->AllowUpdate())
        return;
    try {
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        ColourPickRequest picker;
        const SignalRow& signal = view_.signal();
        picker.ICaption = "Set Colours for " + signal.name;
        picker.IEquipSigName = signal.name;
        picker.IMode = 1;
        picker.IOFGColour = signal.foreColour;
        picker.IOBGColour = signal.backColour;
        picker.IMatchWithStr = "Match with Existing Signal";
        picker.IMatchWithVis = true;
        // The picker browses a clone, which has a position of its own, so looking through the
        // signals there does not move the grid's row.
        picker.IRsBrowse = dat_signal_only->Recordset()->Clone();
        picker.IRsNameFldName = "NA";
        picker.IRsBGCFldName = "BC";
        picker.IRsFGCFldName = "AC";
        picker.IOMatchWithPC = slot.SignalColourMatchPC;
        ColourPickShow(picker);
        if (picker.OCancel)
            return;
        // The write also goes through a clone and finds its row by key, so it does not depend on
        // where the grid's recordset stands after the dialog. A signal that is no longer found is
        // left unwritten.
        dao::RecordsetPtr rs = dat_signal_only->Recordset()->Clone();
        rs->FindFirst("G_TZZPC = " + QString::number(view_.signal().pc));
        if (!rs->NoMatch()) {
            rs->Edit();
            rs->Fields("AC").setValue(picker.IOFGColour);
            rs->Fields("BC").setValue(picker.IOBGColour);
            rs->Update();
            // view_ takes the colours with the key unchanged, so showSignal does not query the
            // members again for them.
            view_.setSignalColours(picker.IOFGColour, picker.IOBGColour);
        }
        slot.SignalColourMatchPC = picker.IOMatchWithPC;
        // Refresh loses the position, and OpenSortSigs(0) finds the row again through CSIG, so the
        // key has to be stored before both calls.
        slot.CSIG = view_.signal().pc;
        dat_signal_only->Refresh();
        OpenSortSigs(0);
        view_.bump(kSyncSignalsChanged);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_signals tdbg_signals_ButtonClick");
    }
}

void f_signals::tdbg_VirtInSig_ButtonClick(int colIndex)
{
    try {
        if (!tdbg_VirtInSig->AllowUpdate())
            return;
        if (colIndex == kMemberVirtualCol) {
            // The list is filled only when it is about to open; a click that closes it needs no
            // reading.
            if (!lst_data[1]->isVisible())
                fillVirtualList();
            toggleDropList(lst_data[1], colIndex);
            return;
        }
        if (colIndex < kFirstAttributeCol || colIndex >= kFirstAttributeCol + int(kSignalAttributeFields.size()))
            return;
        QListWidget* list = lst_data[0];
        list->clear();
        // The first use of an attribute list reads the presets; later ones work on the recordset
        // already there.
        if (!dat_presets->Recordset())
            dat_presets->Refresh();
        dao::RecordsetPtr presets = dat_presets->Recordset();
        if (!XRSHasRecords(presets.get()))
            return;
        // Column 5 is the first attribute, so column 7 gives index 2, the field EN, and the list
        // offers the presets with that flag set.
        const QString flag = kSignalAttributeFields[size_t(colIndex - kFirstAttributeCol)];
        dao::RecordsetPtr rs = presets->Clone();
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            if (rs->Fields(flag).Value().toInt() != 0) {
                auto* item = new QListWidgetItem(rs->Fields("NA").Value().toString());
                item->setData(Qt::UserRole, rs->Fields("G_TZZPC").Value());
                list->addItem(item);
            }
        toggleDropList(list, colIndex);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_sigselect tdbg_VirtInSig_ButtonClick ");
    }
}

// The list opens at the right edge of the cell, centred on its row; a second click closes it.
void f_signals::toggleDropList(QListWidget* list, int colIndex)
{
    if (list->isVisible()) {
        list->hide();
        return;
    }
    const DBGrid& g = *tdbg_VirtInSig;
    // The grid gives row and column positions in twips, the list is placed in pixels, hence the
    // conversions. Half the list's height is taken off to centre it on the row.
    const int top = g.y() + TwipsToPixelsY(g.RowTop(g.Row())) - list->height() / 2;
    const DBGridColumn& column = tdbg_VirtInSig->Columns(colIndex);
    const int left = g.x() + TwipsToPixelsX(column.Left() + column.Width());
    list->move(left, top);
    list->show();
    list->raise();
}

void f_signals::lst_data_Click(int index, QListWidgetItem* item)
{
    if (!item)
        return;
    DBGrid& g = *tdbg_VirtInSig;
    if (index == 0) {
        // The list does not carry its column along, so the text goes to the current cell, and only
        // if that is one of the five attribute columns.
        if (g.Col() >= kFirstAttributeCol && g.Col() < kFirstAttributeCol + int(kSignalAttributeFields.size()))
            g.Columns(g.Col()).setValue(item->text());
    } else {
        const QVariant key = item->data(Qt::UserRole);
        g.Columns(1).setValue(key);
        // This column gets the key too, not the name: its value items, filled by
        // refreshVirtualNames, translate the key into the name shown.
        g.Columns(kMemberVirtualCol).setValue(key);
    }
    lst_data[size_t(index)]->hide();
}

// The virtual signal cell takes no text: a typed letter opens its list and finds the first
// virtual signal whose name, with or without its brackets, begins with the letters typed since;
// Enter or Tab picks it and Esc closes the list.  Letters that begin no name are said and dropped.
void f_signals::virtualCellKey(int& keyAscii)
{
    QListWidget* list = lst_data[1];
    // 27 is Esc. With the list closed it is not used up here but falls through to the tests below.
    if (keyAscii == 27 && list->isVisible()) {
        list->hide();
        keyAscii = 0;
        return;
    }
    if (keyAscii == 13 || keyAscii == kKeyTab) {
        // Enter (13) is used up by the pick, whereas Tab stays in force so that it also moves to
        // the next cell. With no open list or no chosen item both keys pass unchanged.
        if (list->isVisible() && list->currentItem()) {
            lst_data_Click(1, list->currentItem());
            if (keyAscii == 13)
                keyAscii = 0;
        }
        return;
    }
    if (keyAscii != 8 && !DBGrid::typesCharacter(keyAscii))
        return;
    if (!list->isVisible()) {
        fillVirtualList();
        toggleDropList(list, kMemberVirtualCol);
        // Letters typed for an earlier opening must not count towards this search.
        virtualTyped_.clear();
    }
    // 8 is Backspace and takes one letter off: "ab" becomes "a", and an empty text stays empty
    // because min gives 0. Any other key is added, so "ab" and "c" give "abc".
    const QString typed = keyAscii == 8 ? virtualTyped_.chopped(std::min<qsizetype>(1, virtualTyped_.size()))
                                        : virtualTyped_ + QChar(keyAscii);
    keyAscii = 0;
    const auto begins = [&typed](const QString& name) {
        return name.startsWith(typed, Qt::CaseInsensitive)
               || SI_RemoveVirtualDelim(name).startsWith(typed, Qt::CaseInsensitive);
    };
    // virtualTyped_ takes the new text only on a match. If "ab" finds a name and "abx" none, the
    // next letter is added to "ab" again. An empty text fits every name and so selects the first
    // item.
    for (int i = 0; i < list->count(); ++i)
        if (begins(list->item(i)->text())) {
            virtualTyped_ = typed;
            list->setCurrentRow(i);
            list->scrollToItem(list->item(i));
            return;
        }
    XPrompt(true, "No Virtual Signal begins with \"" + typed + "\"");
}

// Up and Down move through the open list of virtual signals instead of the rows.
void f_signals::virtualListKey(int& key)
{
    QListWidget* list = lst_data[1];
    if (!list->isVisible() || (key != Qt::Key_Up && key != Qt::Key_Down) || list->count() == 0)
        return;
    // With nothing selected the current row is -1, so Down gives 0 and Up gives -2, which the
    // clamp turns into 0. In a list of 10, Down on row 9 stays on 9.
    const int row = list->currentRow() + (key == Qt::Key_Down ? 1 : -1);
    list->setCurrentRow(std::clamp(row, 0, list->count() - 1));
    // Used up, so that the grid does not move to another member row as well.
    key = 0;
}

void f_signals::fillVirtualList()
{
    QListWidget* list = lst_data[1];
    list->clear();
    dao::RecordsetPtr virtuals = dat_virtuals->Recordset();
    // The list was cleared before this test, so without any virtual signals it stays empty and
    // shows no old names.
    if (!XRSHasRecords(virtuals.get()))
        return;
    // Walking through a clone leaves the current row of dat_virtuals, and with it the grid on the
    // virtual signals page, where it is.
    dao::RecordsetPtr rs = virtuals->Clone();
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        auto* item = new QListWidgetItem(rs->Fields("NA").Value().toString());
        // The item carries the key beside its name; lst_data_Click reads it from here, so names
        // that occur twice still lead to the right virtual signal.
        item->setData(Qt::UserRole, rs->Fields("G_TZZPC").Value());
        list->addItem(item);
    }
}
