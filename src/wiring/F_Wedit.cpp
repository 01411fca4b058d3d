/*
 * Shows the wiring of one label in a grid and stores the edits back into that label. The data
 * control drives it: its Reposition event reads the current label into the grid and works out what
 * may be edited, and its Validate event writes pending changes before the label is left or read
 * again. Saving and undoing both work by asking the recordset to move by zero records, which sets
 * off these two events. The state record's DataChanged flag says whether anything is pending, and
 * the menu and toolbar flags are computed afresh from that state and the grid's current cell.
 */
#include "wiring/F_Wedit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "core/M_XTextBox.h"
#include "core/MainServices.h"
#include "core/M_SyncMatch.h"
#include "labelrows/M_LabelWrite.h"
#include "labels/base/M_LabelNav.h"
#include "labels/grid/M_VsgLib.h"
#include "wiring/M_WiringMemo.h"
#include "notes/NoteItCommand.h"
#include "notes/m_noteit.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/prompts/UserAction.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedPaste.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "recwin/M_RSStatus.h"
#include "recwin/WindowActivation.h"

namespace {

constexpr qint32 kLockedColour = 0xE5E5E5;
constexpr qint32 kEditingColour = 0xFFFFFF;
constexpr int kHelpTopic = 23;
constexpr int kPanelHeightTwips = 495;
constexpr int kNavigatorWidthTwips = 1995;
constexpr int kNavigatorHeightTwips = 345;

// The label's fields the window reads, in the order of its Fixed values.
const char* const kFixedFields[F_Wedit::FixedCount] = {"LZZAD",  "LZZAC",   "LZZCT", "LZZBC",     "LZZBD",
                                                       "G_TZZV", "G_TZZPC", "LZZIC", "TEQ.TEQNA", "TEQ_A.TEQNA"};

const char* const kCaptions[kWiringCols] = {"ID",    "Description",     "End A Jumpering", "End A Connector",
                                            "Cable", "End B Connector", "End B Jumpering"};

// The toolbar and menu state hold a Visual Basic truth value, where true is -1.
constexpr qint16 On(bool value) { return value ? -1 : 0; }

// The label's fields row 1 writes back, by grid column from 3 on.
const char* const kEndFields[] = {"LZZAC", "LZZCT", "LZZBC"};
// One index serves three orders that must stay in step: kEndFields, the grid columns from here on,
// and the Fixed values from FixedEndAConn. Index 1 is LZZCT, column 4 and FixedCable.
constexpr int kFirstEndCol = 3;

// The index in kEndFields of the end field that row 1 shows in column `col`; -1 for another column.
int EndFieldAt(int col)
{
    // Column 5 gives 2. Columns 2 and 6 give -1 and 3, both outside the range, so the jumpering
    // shown in row 1 is never written back.
    const int end = col - kFirstEndCol;
    return end >= 0 && end < int(std::size(kEndFields)) ? end : -1;
}

}  // namespace

F_Wedit::F_Wedit()
{
    setObjectName("F_Wedit");
    // Must come first: the control pointers are null until it has run.
    buildWindow();
    connectGrid();
    registerCommands();
}

F_Wedit::~F_Wedit()
{
    // The child controls are destroyed by the base class, after this class's own members are gone.
    // Cutting the connections here keeps a late signal from reaching handlers that use those
    // members.
    Dat_Labs->disconnect(this);
    // Answers the MenuChildOpened call of SlotWindowLoad.
    if (MyFType == kKindWiring && SlotIsValid(IMyIndex))
        MenuChildClosed();
}

void F_Wedit::buildWindow()
{
    sspan_TBar = new QFrame(this);
    sspan_TBar->setObjectName("sspan_TBar");
    sspan_TBar->setFrameShape(QFrame::StyledPanel);
    Dat_Labs = new DataControl(sspan_TBar);
    Dat_Labs->setObjectName("Dat_Labs");
    Lbl_CLData = new QLabel(sspan_TBar);
    Lbl_CLData->setObjectName("Lbl_CLData");
    Lbl_CLData->setToolTip("Information about this Vosta Label");
    cmd_local = new QPushButton("?", sspan_TBar);
    cmd_local->setObjectName("cmd_local(0)");
    cmd_local->setToolTip("Help on the Wiring View");
    connect(cmd_local, &QPushButton::clicked, this, [] { HelpShowTopic(kHelpTopic); });

    vsFArr_Wiring = new FlexGrid(this);
    vsFArr_Wiring->setObjectName("vsFArr_Wiring");
    vsFArr_Wiring->setCols(kWiringCols);
    vsFArr_Wiring->setFixedCols(0);
    vsFArr_Wiring->setFixedRows(1);
    vsFArr_Wiring->setRows(4);
    vsFArr_Wiring->setBackColor(XColourToQColor(kLockedColour));
    for (int col = 0; col < kWiringCols; ++col)
        vsFArr_Wiring->setColAlignment(col, 1);

    // The editor and the picker button are children of the grid, so their positions are in grid
    // coordinates and they disappear when the grid is hidden.
    Txt_UsrData = new QLineEdit(vsFArr_Wiring);
    Txt_UsrData->setObjectName("Txt_UsrData");
    Txt_UsrData->hide();
    // Lets eventFilter see the editor's keys before the line edit acts on them.
    Txt_UsrData->installEventFilter(this);
    // A paste takes its characters as typed: each passes the editor's key filter.
    SetTypingRule(*Txt_UsrData, [this](int& key) {
        if (editorKeyDropped(QChar(key)))
            key = 0;
    });
    connect(Txt_UsrData, &QLineEdit::textChanged, this, [this] { Txt_UsrData_Change(); });
    Cmd_Opts = new QPushButton("..", vsFArr_Wiring);
    Cmd_Opts->setObjectName("Cmd_Opts");
    Cmd_Opts->setToolTip("Local Options");
    // A click on the button must not take the keyboard focus away from the open cell editor.
    Cmd_Opts->setFocusPolicy(Qt::NoFocus);
    Cmd_Opts->hide();
    connect(Cmd_Opts, &QPushButton::clicked, this, [this] { Cmd_Opts_Click(); });
    const int side = TwipsToPixelsY(vsFArr_Wiring->RowHeight(0));
    Cmd_Opts->setFixedSize(side, side);

    // Validate hands over its arguments by reference; the handler's answer in them decides whether
    // the control may go on.
    connect(Dat_Labs, &DataControl::Validate, this, &F_Wedit::Dat_Labs_Validate);
    connect(Dat_Labs, &DataControl::Reposition, this, &F_Wedit::Dat_Labs_Reposition);
    connect(Dat_Labs, &DataControl::Error, this, &F_Wedit::Dat_Labs_Error);
}

QSize F_Wedit::sizeHint() const { return {760, 420}; }

// ---- lifecycle ----------------------------------------------------------------------------------

void F_Wedit::SlotWindowLoad()
{
    // Only state is prepared here. With loaded_ false, the first Form_Activate binds the data
    // control and reads the labels.
    loaded_ = false;
    skipSave_ = false;
    SYNC_GetAll(IMyIndex, state_.Sync);
    MenuStateInit(state_.Menu);
    // The menu code keeps the address of a member, so the record lives exactly as long as the
    // window.
    RegisterMenuRecord(*this, &state_.Menu);
    TBarStateInit(state_.Toolbar, IMyIndex);
    MenuChildOpened();
    state_.Menu.RecordCaption = "Wiring";
    // The database is passed as a function, because the data control is not bound to the slot
    // until the first activation.
    ActivationWatch(*this, [this] { Form_Activate(); }, ActivationFrom::Frame,
                    {IMyIndex, [this] { return Dat_Labs->Database(); }});
    WiringStateRefresh(false);
}

void F_Wedit::Form_Activate()
{
    if (!loaded_) {
        SlotDataControlSet(*Dat_Labs, IMyIndex);
        Dat_Labs->RecordSource = LabelRecordSource(IMyIndex);
        state_.RSFullCheck = true;
        Dat_Labs->Refresh();
        VSGridWidthReset(*vsFArr_Wiring);
        NI_GotoRecord(*Dat_Labs, IMyIndex, "Wiring");
        // Set only once the binding is complete. Until then resizeEvent lays out the controls but
        // leaves menus, toolbar and synchronising alone.
        loaded_ = true;
    }
    // A minimised window has been bound by now if it was not before, but it does not go on to put
    // its menus on the main window.
    if (MenuResetIfMinimised(this))
        return;
    SyncFix(*this);
    MenuStateApply(*this);
    MenuRecordCaptionSet(state_.Menu);
    MenuMatchViewsSet(IMyIndex, kKindWiring);
    NI_GotoRecord(*Dat_Labs, IMyIndex, "Wiring");
    applyToolbar();
}

// Closing stores the pending changes without a question.
void F_Wedit::closeEvent(QCloseEvent* event)
{
    // Comes before the base class handles the closing, while the data control still stands on the
    // label to be written.
    commitPendingEdit();
    LabelWindow::closeEvent(event);
}

void F_Wedit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        HelpShowTopic(kHelpTopic);
        return;
    }
    LabelWindow::keyPressEvent(event);
}

void F_Wedit::resizeEvent(QResizeEvent* event)
{
    LabelWindow::resizeEvent(event);
    const int panel = TwipsToPixelsY(kPanelHeightTwips);
    sspan_TBar->setGeometry(0, 0, width(), panel);
    const int navigatorHeight = TwipsToPixelsY(kNavigatorHeightTwips);
    // Centres the navigator in the panel. At 15 twips a pixel the heights are 495 / 15 = 33 and
    // 345 / 15 = 23, which leaves 5 pixels above it.
    const int top = (panel - navigatorHeight) / 2;
    Dat_Labs->setGeometry(2, top, TwipsToPixelsX(kNavigatorWidthTwips), navigatorHeight);
    cmd_local->setGeometry(width() - navigatorHeight - 4, top, navigatorHeight, navigatorHeight);
    Lbl_CLData->move(Dat_Labs->geometry().right() + 8, (panel - Lbl_CLData->sizeHint().height()) / 2);
    Lbl_CLData->adjustSize();
    // A window lower than the panel would otherwise give the grid a negative height.
    vsFArr_Wiring->setGeometry(0, panel, width(), std::max(0, height() - panel));
    if (!loaded_ || isMinimised())
        return;
    MenuStateApply(*this);
    applyToolbar();
    SyncFix(*this);
}

bool F_Wedit::isMinimised() const
{
    // The window counts as minimised by the state of its frame, and a window without a frame does
    // not.
    const QWidget* frame = SlotWindowFrame(const_cast<F_Wedit*>(this));
    return frame && frame->isMinimized();
}

// ---- the label's data ---------------------------------------------------------------------------

namespace {

// The value of the current label's field `name`: empty when the data control stands on no record.
// Any other failure to read it is raised, a label another program deleted among them: the window
// shows none of it rather than an empty label numbered 0.
QVariant ShownValue(dao::Recordset& rs, const char* name)
{
    try {
        return rs.Fields(QLatin1String(name)).Value();
    } catch (const VbError& error) {
        if (error.Number != dao::err::NoCurrentRecord)
            throw;
        // An empty value reads as an empty text and as 0, so the callers need no test of their
        // own.
        return {};
    }
}

}  // namespace

void F_Wedit::readLabel()
{
    dao::Recordset& rs = *Dat_Labs->Recordset();
    for (int index = 0; index < FixedCount; ++index)
        fixed_[size_t(index)] = ShownValue(rs, kFixedFields[index]).toString();
    deleted_ = ShownValue(rs, "LZZDE").toInt() != 0;
}

// Lays the current label into the grid: the captions, the label's own fields in row 1 and its
// wiring rows from the memo.
void F_Wedit::showLabel()
{
    FlexGrid& grid = *vsFArr_Wiring;
    // Read before the grid is touched: a field that cannot be read raises its error while
    // redrawing is still on.
    readLabel();
    // Edits of the label shown before must not be written into this one.
    edit_.clear();
    grid.setRedraw(false);
    grid.Clear();
    for (int col = 0; col < kWiringCols; ++col)
        grid.setTextMatrix(0, col, QLatin1String(kCaptions[col]));
    // The two leading empty strings stand for columns 0 and 1, so the label's values land in
    // columns 2 to 6 under their captions.
    VsgGridClipIntoGrid_1Row(grid,
                             QStringList{QString(), QString(), fixed_[FixedEndAJumper], fixed_[FixedEndAConn],
                                         fixed_[FixedCable], fixed_[FixedEndBConn], fixed_[FixedEndBJumper]}
                                     .join(QLatin1Char('\t'))
                                 + "\r\n",
                             1);
    // Kept exactly as stored: writeLabel compares it with the label's memo to notice another
    // writer's change.
    memoAtLoad_ = ShownValue(*Dat_Labs->Recordset(), "LZZWI").toString();
    // Must be known before WiringEditRights below. Saving rebuilds the memo from the grid, so a
    // table that was cut short would lose its remaining rows; such a label is therefore not
    // editable.
    cutShort_ = !WiringMemoIntoGrid(grid, memoAtLoad_);
    grid.Select(kWiringFirstRow, 0, grid.Rows() - 1, kWiringCols - 1);
    WiringEditRights(deleted_);
    // Brings the grid back after a showNoLabel that hid it.
    grid.show();
    versionAtLoad_ = qint32(Val(fixed_[FixedVersion]));
    labelKey_ = qint32(Val(fixed_[FixedKey]));
    Dat_Labs->setCaption(QString::number(labelKey_));
    QString info = "A: '" + fixed_[FixedEquipA] + "'    -    Cable ID: " + fixed_[FixedCableID] + "    -    B: '"
                   + fixed_[FixedEquipB] + "'";
    if (deleted_)
        info += "  - DELETED";
    Lbl_CLData->setText(info);
    QPalette colours = Lbl_CLData->palette();
    colours.setColor(QPalette::WindowText, deleted_ ? QColor(255, 0, 0) : QColor(0, 0, 0));
    Lbl_CLData->setPalette(colours);
    Lbl_CLData->adjustSize();
    grid.setRedraw(true);
}

// A label that cannot be read (a locked or damaged file) is shown as no label, nothing editable,
// and its failure said.
void F_Wedit::showLabelOrFailure()
{
    try {
        showLabel();
    } catch (const std::exception& error) {
        // showLabel may have stopped between switching redrawing off and on again.
        vsFArr_Wiring->setRedraw(true);
        showNoLabel();
        ELogTrapped(error, "Dat_Labs_Error - F_Wedit");
    }
}

void F_Wedit::showNoLabel()
{
    Dat_Labs->setCaption(QString());
    // Dat_Labs_Reposition copies this into OCurrentPC, so a label that failed to read counts there
    // as no label.
    labelKey_ = -1;
    setEditMode(false);
    // Passing true withdraws the right to edit just as for a deleted label, so AllowEdit cannot be
    // switched on.
    WiringEditRights(true);
    vsFArr_Wiring->hide();
    XPrompt(true, "Unable to Locate the Vosta Label");
    Lbl_CLData->setText("No Vosta Label Loaded");
    Lbl_CLData->setPalette(QPalette());
    Lbl_CLData->adjustSize();
}

void F_Wedit::Dat_Labs_Reposition()
{
    // An open editor or picker belongs to a cell of the label that was shown before.
    floatersHide();
    state_.RSFullCheck = true;
    RSUpdateStatus(Dat_Labs, state_, state_.Toolbar);
    state_.CurrentVis = state_.RecCurrent;
    state_.OCurrentPC = -1;
    if (state_.RecCurrent) {
        showLabelOrFailure();
        state_.OCurrentPC = labelKey_;
    } else {
        showNoLabel();
    }
    // Runs after the grid is filled, so the flags match the new contents. It also clears
    // DataChanged, which is how a save or an undo ends and what saveCurrentLabel looks at.
    WiringStateRefresh(false);
    // The notes button tells whether the wiring of the label shown has notes.
    NI_NotesBlinkerSet(IMyIndex, NI_CMds(0));
}

// A change of row 1's end field in column `col` is the label's pending edit; one back to the
// label's own value is none.
void F_Wedit::setCell(int row, int col, const QString& text)
{
    const QString shown = WiringCellText(text);
    vsFArr_Wiring->setTextMatrix(row, col, shown);
    const int end = EndFieldAt(col);
    // Changes in the wiring rows need no record of their own, since writeLabel takes the whole
    // table from the grid.
    if (row != 1 || end < 0)
        return;
    const QLatin1String field(kEndFields[end]);
    // Compares the text as the grid shows it. In column 4 the index is 1, so the comparison is
    // with fixed_[2], the cable; typing the old cable again leaves nothing to write for that
    // field.
    if (shown == fixed_[size_t(FixedEndAConn + end)])
        edit_.forget(field);
    else
        edit_.set(field, shown);
}

QString F_Wedit::endValue(int col) const
{
    // The column must be 3, 4 or 5: for others the index is -1, which neither array has.
    const int end = EndFieldAt(col);
    return edit_.value(QLatin1String(kEndFields[end]), fixed_[size_t(FixedEndAConn + end)]).toString();
}

// Stores the wiring into the label through the label-row layer, as one unit: the memo, the end
// fields edited in row 1, one more version and one label-field change of the slot.  A field that
// another writer changed since the label was shown is not written over: the save fails as an edit
// of a record changed under it does.  False (logged and told, the label as it was) when the label
// refused them.
bool F_Wedit::writeLabel()
{
    try {
        // The memo joins the end fields that setCell has gathered. After a refused save edit_
        // still holds an older memo, which this replaces.
        edit_.set(QStringLiteral("LZZWI"), WiringMemoFromGrid(*vsFArr_Wiring));
        edit_.expect(QStringLiteral("LZZWI"), memoAtLoad_);
        for (int end = 0; end < int(std::size(kEndFields)); ++end)
            if (edit_.changes(QLatin1String(kEndFields[end])))
                edit_.expect(QLatin1String(kEndFields[end]), fixed_[size_t(FixedEndAConn + end)]);
        edit_.applyRule(IMyIndex, LabelUniqueRule::Test, QStringLiteral("Dat_Labs_Error - F_Wedit"));
        const LabelRowValues row = LabelEditWrite(*labelDatabase(), *Dat_Labs->Recordset(), edit_);
        // Bumped only after the write has succeeded, so the other views are not told of a change
        // that was refused.
        SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
        // Puts the version really stored in place of the one WiringStateRefresh had worked out in
        // advance.
        fixed_[FixedVersion] = QString::number(row.Version);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "Dat_Labs_Error - F_Wedit");
        MsgBox(UserActionSays(gErrRec.Description), vb::vbExclamation, "Cable Wiring");
        return false;
    }
}

// The data control is about to leave or read again the current label: the changes go into the
// label, or are dropped after "Undo Changes".  A label that refuses them stays shown with them.
void F_Wedit::Dat_Labs_Validate(int& action, int& save)
{
    // Tells the control not to store anything by itself; writeLabel does all the writing.
    save = 0;
    // Set by the undo command and good for one pass. Nothing is written, the move goes on, and
    // Dat_Labs_Reposition shows the label as stored.
    if (skipSave_) {
        skipSave_ = false;
        return;
    }
    const dao::RecordsetPtr rs = Dat_Labs->Recordset();
    if (!state_.DataChanged || !rs || rs->BOF() || rs->EOF_())
        return;
    // The editor is closed before writeLabel reads the grid, so the memo is not built while a cell
    // is still being edited.
    editorClose();
    // Cancelling keeps the control on this label and leaves DataChanged set, so the user's changes
    // stay on the screen and can be saved again.
    if (!writeLabel())
        action = vb::vbDataActionCancel;
}

void F_Wedit::Dat_Labs_Error(const VbError& error, int& response)
{
    (void)response;
    ELogTrapped(error, "Dat_Labs_Error - F_Wedit");
}

// Moving by zero records stays on the same label but makes the data control validate and then
// reposition: Dat_Labs_Validate writes the changes and Dat_Labs_Reposition reads the label back. A
// failure is logged and not passed on, so a caller that needs the outcome must look at
// DataChanged.
void F_Wedit::WriteRecord()
{
    if (const dao::RecordsetPtr rs = Dat_Labs->Recordset()) {
        try {
            rs->Move(0);
        } catch (const std::exception& error) {
            ELogTrapped(error, "Dat_Labs_Error - F_Wedit");
        }
    }
}

dao::Database* F_Wedit::labelDatabase() { return Dat_Labs->Database().get(); }

bool F_Wedit::saveCurrentLabel()
{
    WriteRecord();
    return !state_.DataChanged;
}

void F_Wedit::dropPendingEdit()
{
    // With the flag off Dat_Labs_Validate writes nothing. The grid keeps the edited text until the
    // label is read again.
    state_.DataChanged = false;
    edit_.clear();
}

void F_Wedit::requeryAt(qint32 key)
{
    state_.RSFullCheck = true;
    SYNC_MatchPC(*Dat_Labs, key, LabelRecordSource(IMyIndex));
}

void F_Wedit::commitPendingEdit()
{
    // Without the test an unchanged label would be read and laid out again for nothing.
    if (state_.DataChanged)
        WriteRecord();
}

// ---- rights, edit mode and enabling -------------------------------------------------------------

void F_Wedit::WiringEditRights(bool deleted)
{
    deleted_ = deleted;
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    // All four must hold: both slot flags, a label that is not deleted, and a table shown in full.
    editAllowed_ = slot.PUZZAE && slot.PUZZSE && !deleted && !cutShort_;
    // Edit mode is only taken away here, never given, so it lasts while the user moves through
    // labels that may be edited.
    if (state_.AllowUpdate && !editAllowed_)
        setEditMode(false);
}

void F_Wedit::setEditMode(bool on)
{
    floatersHide();
    // Set before the current cell's rules are applied, so that they are worked out for the new
    // mode.
    state_.AllowUpdate = on;
    vsFArr_Wiring->setBackColor(XColourToQColor(on ? kEditingColour : kLockedColour));
    currentCellRulesApply();
}

void F_Wedit::WiringStateRefresh(bool changed)
{
    // Must be set before menuFlagsCompute, which reads it for the save, undo and print items.
    state_.DataChanged = changed;
    // Worked out from the version at loading and not from the last value shown, so many edits
    // before one save still count as a single step: loaded at 4, the tenth change gives
    // versionAfter(4) just as the first did.
    if (changed)
        fixed_[FixedVersion] = QString::number(LabelRowRule::versionAfter(versionAtLoad_));
    menuFlagsCompute();
    applyToolbar();
    SetMenuBar();
}

// The menu and toolbar flags of the window's situation at the grid's current cell; the commands
// test them too, so that a command runs only where its menu item is offered.
void F_Wedit::menuFlagsCompute()
{
    currentRow_ = vsFArr_Wiring->Row();
    currentCol_ = vsFArr_Wiring->Col();
    // Without a current record both stay false, whatever cell the hidden grid still stands on.
    dataCell_ = columnFlag_ = false;
    if (state_.RecCurrent) {
        dataCell_ = currentRow_ >= kWiringFirstRow || (currentRow_ == 1 && (currentCol_ == 4 || currentCol_ == 5));
        columnFlag_ = currentCol_ >= 0;
    }
    const int row = currentRow_;
    const int last = vsFArr_Wiring->Rows() - 1;
    const bool editing = state_.AllowUpdate;
    const bool cellShown = row >= 0 && currentCol_ >= 0;
    const bool records = !state_.RecsNone;
    const bool wiringRow = row >= kWiringFirstRow;
    ToolbarState& bar = state_.Toolbar;
    MenuState& menu = state_.Menu;

    bar.show(Command::RecordSave, editing && cellShown && state_.DataChanged);
    bar.show(Command::AllowEdit, editAllowed_ && cellShown);
    bar.EditModeOn = On(editing);
    bar.show(Command::RowInsert, dataCell_ && wiringRow && row <= kWiringMaxRows && editing);
    bar.show({Command::RowDelete, Command::RowPaste}, dataCell_ && wiringRow && editing);
    bar.show(Command::RowCopy, dataCell_ && wiringRow);
    // The first wiring row cannot move up, because the row above it is not part of the table.
    // Likewise the last row cannot move down: with last at 9, row 8 still can and row 9 cannot.
    bar.show(Command::RowMoveUp, dataCell_ && row > kWiringFirstRow && editing);
    bar.show(Command::RowMoveDown, dataCell_ && wiringRow && row <= kWiringMaxRows && row < last && editing);
    bar.show({Command::PrintLabels, Command::RecordAddNew, Command::RecordAddCopy, Command::SearchReplace}, false);

    menu.enable(Command::EditCopy, state_.RecCurrent);
    menu.enable({Command::EditUndo, Command::EditCut, Command::EditPaste, Command::EditClear},
                state_.RecCurrent && !deleted_ && editing);
    menu.enable(Command::PrintReport, state_.RecCurrent && !state_.DataChanged);
    menu.enable(Command::PrintLabels, false);
    // Taken from the toolbar flags set above, so menu and toolbar agree; the toolbar part has to
    // come first.
    menu.enable(Command::RecordSave, bar.shows(Command::RecordSave));
    menu.enable(Command::RecordUndo, cellShown && state_.DataChanged && editing);
    menu.enable(Command::AllowEdit, bar.shows(Command::AllowEdit));
    menu.AllowEditChecked = bar.EditModeOn;
    menu.enable(Command::Sort, true);
    menu.enable({Command::UniqueOptions, Command::IncDecOptions}, false);

    // Changing a cell needs edit mode and a wiring row. Copying one goes by dataCell_ instead, so
    // it also works outside edit mode and in columns 4 and 5 of row 1.
    const bool cellCmd = wiringRow && editing && columnFlag_;
    menu.enable({Command::CellInsert, Command::CellClear, Command::CellPaste, Command::CellDelete}, cellCmd);
    menu.enable(Command::CellCopy, dataCell_ && columnFlag_);
    menu.enable(Command::CellMoveUp, cellCmd && row > kWiringFirstRow);
    menu.enable(Command::CellMoveDown, cellCmd && row < last);
    for (Command command : {Command::RowInsert, Command::RowCopy, Command::RowMoveUp, Command::RowMoveDown})
        menu.enable(command, bar.shows(command));
    // The toolbar has no flag of its own for RowClear here, so it follows RowDelete, which has the
    // same conditions.
    menu.enable({Command::RowClear, Command::RowPaste, Command::RowDelete}, bar.shows(Command::RowDelete));

    // These commands work on whole columns or the whole table, so they do not depend on the
    // current cell.
    const bool tableCmd = editing && records;
    menu.enable(Command::CopyAllWiring, records);
    menu.enable(Command::PasteAllWiring, tableCmd && state_.RecCurrent);
    menu.enable(Command::ColumnClear, tableCmd && dataCell_ && columnFlag_);
    menu.enable({Command::ColumnHide, Command::ColumnsUnhide, Command::ColumnsOptions}, false);
    menu.enable(Command::ColumnAutoSize, columnFlag_);
    menu.enable({Command::ColumnsAutoSize, Command::ColumnsReset, Command::ColumnsFont}, records);
    menu.enable(
        {Command::InsertCableData, Command::InsertAConnectorData, Command::InsertBConnectorData,
         Command::CopyAConnectorToB, Command::CopyBConnectorToA, Command::SwapConnectors, Command::CopyAJumperingToB,
         Command::CopyBJumperingToA, Command::SwapJumpering, Command::InsertDefaultWiringId},
        tableCmd);
}

bool F_Wedit::commandEnabled(Command command)
{
    // Computed again at each question, because the current cell may have moved since the flags
    // were last set.
    menuFlagsCompute();
    return state_.Menu.enables(command);
}

// True when the window's menus and toolbar are the ones the main window shows.
void F_Wedit::applyToolbar()
{
    MainServices* main = XMainWindow();
    // A window in the background can be repositioned too; its toolbar state must not replace that
    // of the active window. Without a main window the state is applied regardless.
    if (!main || main->activeChild() == this)
        TBarStateApply(state_.Toolbar);
}

void F_Wedit::SetMenuBar()
{
    MainServices* main = XMainWindow();
    if (main && main->activeChild() != this)
        return;
    MenuStateApply(*this);
    MenuRecordCaptionSet(state_.Menu);
    MenuMatchViewsSet(IMyIndex, kKindWiring);
}

// ---- the command protocol -----------------------------------------------------------------------

bool F_Wedit::NI_CMds(qint16 showMenu)
{
    try {
        // labelKey_ is -1 while no label is shown. Dat_Labs_Reposition calls this with 0 to ask
        // about notes without the menu.
        return NI_MenuDriver(IMyIndex, showMenu != 0, Dat_Labs->Database(), labelKey_, NI_Wiring);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_Wedit NI_Cmds");
        return false;
    }
}

void F_Wedit::registerCommands()
{
    RegisterCommand(*this, Command::PrintReport, [this] { PrintWiring(); });
    RegisterTextBoxEditCommands(*this);
    for (const Command command :
         {Command::JumpTo, Command::Find, Command::FindFirst, Command::FindPrevious, Command::FindNext,
          Command::FindLast, Command::GotoTagged, Command::GotoFirstTagged, Command::GotoPreviousTagged,
          Command::GotoNextTagged, Command::GotoLastTagged, Command::GotoFirstUnprinted, Command::GotoPreviousUnprinted,
          Command::GotoNextUnprinted, Command::GotoLastUnprinted, Command::MatchSingleLabel, Command::MatchLabelGrid,
          Command::MatchWiring})
        RegisterCommand(*this, command, [this, command] { gotoCommand(command); });
    RegisterCommand(*this, Command::RecordSave, [this] { WriteRecord(); });
    RegisterCommand(*this, Command::RecordUndo, [this] {
        // The flag makes the coming Validate skip the write, so the reposition after it brings
        // back the stored label and clears DataChanged.
        skipSave_ = true;
        WriteRecord();
        // Validate clears the flag itself, but it may not have run, for example without a
        // recordset. A flag left set would make the next real save write nothing.
        skipSave_ = false;
    });
    RegisterCommand(*this, Command::AllowEdit, [this] {
        // Edit mode can always be switched off, but on only where editAllowed_ permits it.
        setEditMode(editAllowed_ && !state_.AllowUpdate);
        // Passes the present flag on, so leaving edit mode does not forget changes still waiting
        // to be saved.
        WiringStateRefresh(state_.DataChanged);
    });
    RegisterCommand(*this, Command::Sort, [this] { SearchSortDriver(*this); });
    registerGridCommands();
}

// The Find/Goto menu moves the window as it moves the other label views.
void F_Wedit::gotoCommand(Command command) { LabelGoto(command, *this); }
