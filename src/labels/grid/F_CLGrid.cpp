/*
 * Shows the labels of one slot in an editable grid and keeps toolbar, marks, quick view and
 * floating editors in step with the current label. SlotWindowLoad prepares the states and the
 * columns, the first Form_Activate opens the label query, and Form_Unload writes the pending edit
 * and keeps the layout. An arrival at a label runs Dat_Labs_Reposition, which refills state_ and
 * the cached keys. Edits gather in rowEdit_, which the grid sees through RowCells: the grid's
 * signals recompute the cable ID, BeforeUpdate chooses the write rule, and the row writer stores
 * the label.
 */
#include "labels/grid/F_CLGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/data/M_SQL.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "core/MainServices.h"
#include "core/M_SyncMatch.h"
#include "labelrows/LabelEdit.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/M_LabelNav.h"
#include "labels/cid/FM_Unique.h"
#include "labels/grid/F_CLGridEnds.h"
#include "labels/grid/F_CLGridParts.h"
#include "labels/grid/F_CLGridQuickView.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/grid/M_GridSettings.h"
#include "notes/NoteItCommand.h"
#include "platform/ui/DBGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbConvert.h"
#include "recwin/FloatEditor.h"
#include "recwin/RecordEdit.h"
#include "recwin/WindowActivation.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr qint16 kHelpTopic = 20;
constexpr int kKeyF1 = Qt::Key_F1;
constexpr int kTopStripTwips = 450;
constexpr int kConnectionPanelTwips = 1155;
constexpr int kMinPaneTwips = 400;
// Digit count of kMaxCableNumber. The two limits and the range in kNumberMessage have to be
// changed together.
constexpr int kMaxCableNumberDigits = 9;
constexpr qint32 kMaxCableNumber = 999999999;
// Message numbers that arrive in TDbG_MLabs_PostEvent.
constexpr int kMsgColumnMoved = 1;
constexpr int kMsgFloaterFromGrid = 2;
const char* const kNumberMessage = "Cable ID Field Must Be Number (0 to 999999999)";

const QColor kPrintedColour = XColourToQColor(0x18000);
const QColor kDeletedColour = XColourToQColor(255);
const QColor kTaggedColour = XColourToQColor(0xC0FFFF);

// Cells of these columns are not edited in place: BeforeColEdit and BeforeColUpdate refuse it, and
// the floating editors open on them instead.
bool isJoinedNameColumn(int col) { return col == CLCol::EquipA || col == CLCol::Signal || col == CLCol::EquipB; }
bool isMarkColumn(int col) { return col == CLCol::Printed || col == CLCol::Reported; }
// A range test, so it holds as long as the cable ID part columns are numbered without a break from
// CIDMode to CIDZeros.
bool isCIDPartColumn(int col) { return col >= CLCol::CIDMode && col <= CLCol::CIDZeros; }

QLabel* statusLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    label->setToolTip(QObject::tr("If Vosta Label has been Deleted"));
    // Hidden until showCurrentMarks finds the mark set on a label.
    label->hide();
    return label;
}

QToolButton* stripButton(QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// An empty or null value converts to 0 and counts as false; 1 and -1 both count as true.
bool truth(const QVariant& value) { return value.toInt() != 0; }

}  // namespace

// The grid's pending edit held as the label's edit: each cell by the field of its column.
class F_CLGrid::RowCells : public DBGridRowEdit {
public:
    // Keeps references, so the label edit and the grid's column collection must outlive this
    // object.
    RowCells(LabelEdit& edit, const DBGridColumns& columns) : edit_(edit), columns_(columns) {}
    bool isEmpty() const override { return edit_.isEmpty(); }
    bool changes(int column) const override { return edit_.changes(field(column)); }
    QVariant value(int column) const override { return edit_.value(field(column)); }
    void set(int column, const QVariant& value) override { edit_.set(field(column), value); }
    void clear() override { edit_.clear(); }
    std::map<int, QVariant> cells() const override
    {
        // Walks the columns, not the edit, so a changed field that no column shows is missing from
        // the result although edit_ still holds it.
        std::map<int, QVariant> cells;
        for (int column = 0; column < columns_.Count(); ++column)
            if (edit_.changes(field(column)))
                cells[column] = edit_.value(field(column));
        return cells;
    }

private:
    QString field(int column) const { return columns_(column).DataField(); }

    LabelEdit& edit_;
    const DBGridColumns& columns_;
};

F_CLGrid::F_CLGrid()
{
    setObjectName("F_CLGrid");
    setWindowTitle("Grid");
    // Creates TDbG_MLabs, which the focus proxy below needs.
    buildWindow();
    setFocusProxy(TDbG_MLabs);  // the window that gets the keys gives them to its grid
    registerCommands();
}

F_CLGrid::~F_CLGrid()
{
    // The grid outlives the pending edit it shows.
    TDbG_MLabs->gridModel()->setRowEdit(nullptr);
}

// ---- the window's controls

void F_CLGrid::buildWindow()
{
    // A child widget paints its palette's window colour only with this on.
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, XColourToQColor(0xC0C0C0));
    setPalette(back);
    resize(TwipsToPixelsX(11775), TwipsToPixelsY(7575));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(0);
    SSPan_TBar = buildToolbarStrip();
    layout->addWidget(SSPan_TBar);

    sspan_topbar = new QFrame(this);
    sspan_topbar->setObjectName("sspan_topbar");
    sspan_topbar->setFrameShape(QFrame::StyledPanel);
    sspan_topbar->setFixedHeight(TwipsToPixelsY(kConnectionPanelTwips));
    layout->addWidget(sspan_topbar);

    SSPan_Sizer = new QSplitter(Qt::Horizontal, this);
    SSPan_Sizer->setChildrenCollapsible(false);
    TDbG_MLabs = new DBGrid(SSPan_Sizer);
    TDbG_MLabs->setObjectName("TDbG_MLabs");
    TDbG_MLabs->setMinimumWidth(TwipsToPixelsX(kMinPaneTwips));
    Pic_QView = new QuickViewPanel(TDbG_MLabs, CLQuickViewRules(), SSPan_Sizer);
    Pic_QView->setObjectName("Pic_QView");
    Pic_QView->setMinimumWidth(TwipsToPixelsX(kMinPaneTwips));
    Pic_QView->hide();
    // Fixes the order, grid left and quick view right, so that index 0 of the stretch factor below
    // means the grid, which then takes the extra width.
    SSPan_Sizer->addWidget(TDbG_MLabs);
    SSPan_Sizer->addWidget(Pic_QView);
    SSPan_Sizer->setStretchFactor(0, 1);
    layout->addWidget(SSPan_Sizer, 1);

    // Never seen by the user: it supplies the record set that the grid and the marks follow.
    Dat_Labs = new DataControl(this);
    Dat_Labs->hide();
    connect(Dat_Labs, &DataControl::Error, this, &F_CLGrid::Dat_Labs_Error);
    // Comes last because the handlers connected there use the grid, the data control and the strip
    // made above.
    connectGrid();
}

QFrame* F_CLGrid::buildToolbarStrip()
{
    auto* strip = new QFrame(this);
    strip->setObjectName("SSPan_TBar");
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setFixedHeight(TwipsToPixelsY(kTopStripTwips));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 1, 4, 1);

    cmd_Goto[0] = stripButton(QStyle::SP_MediaSkipBackward, tr("Goto First Vosta Label"), strip);
    cmd_Goto[1] = stripButton(QStyle::SP_MediaSkipForward, tr("Goto Last Vosta Label"), strip);
    cmd_local[100] =
        stripButton(QStyle::SP_FileDialogDetailedView, tr("Open Single View and goto same Vosta Label"), strip);
    cmd_local[110] = stripButton(QStyle::SP_MessageBoxQuestion, tr("Help"), strip);
    for (int i = 0; i < 2; ++i)
        ConnectAction(cmd_Goto[i], &QToolButton::clicked, this, [this, i] { cmd_Goto_Click(i); });
    // Connects the buttons the map holds at this point; one added to it later would need its own
    // connection. The index is copied, since the iterator does not outlive the loop.
    for (auto entry = cmd_local.cbegin(); entry != cmd_local.cend(); ++entry) {
        const int index = entry->first;
        ConnectAction(entry->second, &QToolButton::clicked, this, [this, index] { cmd_local_Click(index); });
    }

    Lbl_SelCount = new QLabel(tr("Labels Selected:"), strip);
    Lbl_SelCount->setFrameShape(QFrame::Box);
    Lbl_SelCount->setToolTip(tr("How Many Records have been Highlighted/Selected"));
    cmd_unique = new QPushButton(tr("NOT &UNIQUE"), strip);
    QFont bold = cmd_unique->font();
    bold.setBold(true);
    cmd_unique->setFont(bold);
    cmd_unique->setStyleSheet("background-color: #FFFF00");
    cmd_unique->hide();
    ConnectAction(cmd_unique, &QPushButton::clicked, this, [this] { cmd_unique_Click(); });
    SSChk_Tagged = new QCheckBox(tr("Tagged"), strip);
    // The toggled signal also comes when code sets the box, not just on a click; settingTagged_
    // tells the two apart in the handler.
    ConnectAction(SSChk_Tagged, &QCheckBox::toggled, this, [this] { SSChk_Tagged_Click(SSChk_Tagged->isChecked()); });
    lbl_Printed = statusLabel(tr("Printed"), strip);
    lbl_Reported = statusLabel(tr("Reported"), strip);
    Lbl_Deleted = statusLabel(tr("Deleted"), strip);
    SSChk_QView = new QCheckBox(tr("Quick View"), strip);
    ConnectAction(SSChk_QView, &QCheckBox::toggled, this, [this] { SSChk_QView_Click(SSChk_QView->isChecked()); });

    row->addWidget(cmd_Goto[0]);
    row->addWidget(cmd_Goto[1]);
    row->addWidget(cmd_local[100]);
    row->addWidget(Lbl_SelCount);
    row->addWidget(cmd_unique);
    row->addWidget(SSChk_Tagged);
    row->addWidget(lbl_Printed);
    row->addWidget(lbl_Reported);
    row->addWidget(Lbl_Deleted);
    row->addWidget(SSChk_QView);
    row->addStretch();
    row->addWidget(cmd_local[110]);
    return strip;
}

void F_CLGrid::connectGrid()
{
    DBGrid* g = TDbG_MLabs;
    connect(g, &DBGrid::BeforeColEdit, this, &F_CLGrid::TDbG_MLabs_BeforeColEdit);
    connect(g, &DBGrid::KeyPress, this, &F_CLGrid::TDbG_MLabs_KeyPress);
    connect(g, &DBGrid::Change, this, &F_CLGrid::TDbG_MLabs_Change);
    connect(g, &DBGrid::ComboSelect, this, &F_CLGrid::TDbG_MLabs_ComboSelect);
    connect(g, &DBGrid::AfterColEdit, this, &F_CLGrid::TDbG_MLabs_AfterColEdit);
    connect(g, &DBGrid::BeforeColUpdate, this, &F_CLGrid::TDbG_MLabs_BeforeColUpdate);
    connect(g, &DBGrid::BeforeUpdate, this, &F_CLGrid::TDbG_MLabs_BeforeUpdate);
    // A label written where it stands (Save) leaves nothing to save.
    connect(g, &DBGrid::AfterUpdate, this, [this] {
        // Still changed after the update means the edit is still pending, so the label keeps its
        // changed mark.
        if (TDbG_MLabs->DataChanged())
            return;
        SetLabChanged(*this, false);
        TBarStateApply(state_.Toolbar);
    });
    // The grid's pending edit is the label's edit, which the label row layer writes as one
    // unit: its changed values by field, the rule BeforeUpdate chose and its adjacency rows.
    rowCells_ = std::make_unique<RowCells>(rowEdit_, g->Columns());
    // The model gets a bare pointer while rowCells_ keeps the ownership, which is why the
    // destructor takes it back.
    g->gridModel()->setRowEdit(rowCells_.get());
    // The database is asked for at write time, because the data control gets its slot only later,
    // in firstActivation.
    g->setRowWriter([this](dao::Recordset& label) { LabelEditWrite(*Dat_Labs->Database(), label, rowEdit_); });
    connect(g, &DBGrid::PostEvent, this, &F_CLGrid::TDbG_MLabs_PostEvent);
    connect(g, &DBGrid::Error, this, &F_CLGrid::TDbG_MLabs_Error);
    // The double click goes through a message; TDbG_MLabs_PostEvent then tests the column and
    // opens the floating editor.
    connect(g, &DBGrid::DblClick, this, [g] { g->PostMsg(kMsgFloaterFromGrid); });
    // A floating editor left open would stand over a cell that has scrolled away.
    connect(g, &DBGrid::Scroll, this, [this](bool&) { FloatersHide(*this); });
    connect(g, &DBGrid::ButtonClick, this, [this](int col) { TDbG_MLabs_ButtonClick(*this, col); });
    // Both signals are needed: the first covers a move to another cell, the second an editor
    // opening on the cell already current.
    connect(g, &DBGrid::RowColChange, this, [this] { editItemsRefresh(); });
    connect(g, &DBGrid::EditorShown, this, [this] { editItemsRefresh(); });
    // The grid's own callback is moved into the new one and still runs first; without it the
    // highlight would lose its repaint. The changed flag is passed on as it stands, so
    // highlighting rows does not mark the label as edited.
    g->SelBookmarks().onChange = [this, repaint = std::move(g->SelBookmarks().onChange)] {
        if (repaint)
            repaint();
        SetLabChanged(*this, state_.DataChanged);
    };
    CLGridPartsAttach(*this);
}

// ---- load, activation, close

void F_CLGrid::SlotWindowLoad()
{
    try {
        // While this is false, activationHook and resizeEvent do nothing that needs the labels.
        initialised_ = false;
        // The window starts read-only; BeforeColEdit cancels cell editing until this is turned on.
        state_.AllowUpdate = false;
        SYNC_GetAll(IMyIndex, state_.Sync);
        states_ = new ChildMenuStates(this, IMyIndex);
        // The window changes its menu and toolbar flags in state_ alone; this callback copies them
        // into states_ when it asks for them.
        states_->refresh = [this] {
            states_->menu = state_.Menu;
            states_->toolbar = state_.Toolbar;
        };
        MenuStateInit(state_.Menu);
        TBarStateInit(state_.Toolbar, IMyIndex);
        state_.Toolbar.BtnPrintTip = tr("Print Vosta Labels");
        // A failed column set-up is told to the user, but the loading goes on.
        if (!CLGridInit(*TDbG_MLabs, IMyIndex))
            MsgBox("Form Load Error 1", vb::vbOKOnly);
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceLabelGrid], -1);
        // Connected after the states and columns are ready, because Form_Activate uses them. The
        // database is passed as a function, since the data control has no slot yet.
        ActivationWatch(*this, [this] { Form_Activate(); }, ActivationFrom::FrameOrStandalone,
                        {IMyIndex, [this] { return Dat_Labs->Database(); }});
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - Form_Load");
    }
}

void F_CLGrid::Form_Activate()
{
    try {
        // If firstActivation throws before it sets the flag, the next activation runs it again.
        if (!initialised_) {
            // The window is painted once, standing on the label it opens on: the event turns of the
            // status prompts on the way paint the rest of the main window only.
            setUpdatesEnabled(false);
            // Turns painting back on even when firstActivation throws; otherwise the window would
            // stay unpainted.
            const auto paintable = qScopeGuard([this] { setUpdatesEnabled(true); });
            firstActivation();
        }
        if (gGridSyncPending) {
            // Cleared before the work, so that neither an error nor another activation during it
            // starts the sync a second time.
            gGridSyncPending = false;
            // The pending edit is written first, before the match moves the window to another
            // label.
            Commit();
            if (!state_.AllowUpdate)
                TriggerCommand(*this, Command::AllowEdit);
            MatchView(Command::MatchSingleLabel, *this);
            // The search and replace of the sync, logged as the command.
            try {
                searchAndReplace();
            } catch (const std::exception& error) {
                ELogTrapped(error, CommandSource("f_clgrid", Command::SearchReplace));
            }
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - Form_Activate");
    }
    // Stands outside the try, so it also runs after a logged failure; it returns at once if the
    // first activation has not got through.
    activationHook();
}

void F_CLGrid::firstActivation()
{
    const qint16 slot = IMyIndex;
    TDBG_ConfigLoad(*TDbG_MLabs, gSlotGridCfg[slot]);
    lbl_Printed->setStyleSheet("color: " + kPrintedColour.name());
    Lbl_Deleted->setStyleSheet("color: " + kDeletedColour.name());
    // The tag colour of the rows, behind the box: as the text colour it cannot be read on grey.
    SSChk_Tagged->setStyleSheet("background-color: " + kTaggedColour.name());
    EnabDisabColours(*this);

    // The order matters from here: the slot first, then the query text, then the grid's binding,
    // then this window's own handler, and the opening of the query last.
    SlotDataControlsSet({Dat_Labs}, slot);
    Dat_Labs->RecordSource = LabelRecordSource(slot);
    TDbG_MLabs->setDataSource(Dat_Labs);
    // After the grid's own handler, so that the grid already stands on the label arrived at.
    connect(Dat_Labs, &DataControl::Reposition, this, &F_CLGrid::Dat_Labs_Reposition);
    // The title first: the rows' area has its height when the grid scrolls to the label.
    const QString title = "Vosta Labels: " + gDBSlots[slot].Path;
    QFont captionFont = TDbG_MLabs->CaptionFont();
    captionFont.setBold(true);
    TDbG_MLabs->setCaptionFont(captionFont);
    TDbG_MLabs->setCaption(title);
    // The labels opened on the label the window is placed on, so that it shows no other label on
    // the way.
    syncRefreshLists();
    // Dat_Labs_Reposition is already connected, so the arrival at the opening label fills the
    // marks and keys.
    Dat_Labs->Refresh(LabelOpeningCriterion(*this));
    TDbG_MLabs->setCaption(title);  // over the row's title of the arrival
    state_.Menu.enable({Command::ColumnsUnhide, Command::ColumnsAutoSize, Command::ColumnsReset, Command::ColumnsFont,
                        Command::ColumnsOptions},
                       true);
    const GridSettings& layout = gSlotGridCfg[slot];
    // A saved column is used only if the grid still has it: with 30 columns, 0 to 29 pass and 30
    // is ignored.
    if (layout.Loaded && layout.LeftCol >= 0 && layout.LeftCol < TDbG_MLabs->Columns().Count())
        TDbG_MLabs->setLeftCol(layout.LeftCol);
    // Set before the calls below, so an error in them is logged but does not make the next
    // activation load everything again.
    initialised_ = true;

    LabelLocatePCQuiet(*this);
    LabelLocatePC(*this);
    NI_GotoRecord(*Dat_Labs, IMyIndex, "Vosta Label");
}

void F_CLGrid::activationHook()
{
    // Without an opened label query, or with the window minimised, there is nothing to bring up to
    // date.
    if (!initialised_ || MenuResetIfMinimised(this))
        return;
    SyncFix(*this);
    applyStates();
    MenuMatchViewsSet(IMyIndex, kKindLabelGrid);
    EnabDisabColours(*this);
    LabelLocatePC(*this);
    NI_GotoRecord(*Dat_Labs, IMyIndex, "Vosta Label");
}

void F_CLGrid::applyStates()
{
    // Null until SlotWindowLoad has run.
    if (states_)
        states_->applyAll();
}

void F_CLGrid::resizeEvent(QResizeEvent* event)
{
    LabelWindow::resizeEvent(event);
    try {
        // Resizes also come before the first activation, for instance from buildWindow, when there
        // is neither a label query nor menu states.
        if (!initialised_ || MenuResetIfMinimised(this))
            return;
        applyStates();
        SyncFix(*this);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - Form_Resize");
    }
}

void F_CLGrid::keyPressEvent(QKeyEvent* event)
{
    // F1 ends here; the other keys go on to the base window.
    if (event->key() == kKeyF1) {
        HelpShowTopic(kHelpTopic);
        return;
    }
    LabelWindow::keyPressEvent(event);
}

void F_CLGrid::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    LabelWindow::closeEvent(event);
}

// Keeps the layout and the current label for the next opening; a pending edit is written, not
// dropped.
void F_CLGrid::Form_Unload()
{
    // A second call must not save again, so the flag is set before the work starts.
    if (unloaded_)
        return;
    unloaded_ = true;
    try {
        Commit();
        // Before the first activation the grid does not carry the slot's layout yet, and saving it
        // would overwrite the stored one.
        if (initialised_)
            TDBG_ConfigSave(*TDbG_MLabs, gSlotGridCfg[IMyIndex]);
        // This is -1 when no label was current.
        gDBSlots[IMyIndex].LLABPC = state_.OCurrentPC;
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceLabelGrid], 0);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - Form_Unload");
    }
}

// ---- following the current label

void F_CLGrid::Dat_Labs_Reposition()
{
    // Everything is first reset to the state of no label, then filled by showCurrentMarks if there
    // is a current record. A failure on the way therefore leaves no marks of the label shown
    // before.
    try {
        state_.RSFullCheck = true;
        RSUpdateStatus(Dat_Labs, state_, state_.Toolbar);
        state_.CurrentVis = TDbG_MLabs->currentRecord() >= 0;
        state_.IsDeleted = false;
        state_.RsIsEditing = false;
        ColVisible = false;
        state_.OCurrentPC = -1;
        if (!state_.RecCurrent)
            Pic_QView->hide();
        showNoMarks();
        if (state_.RecCurrent) {
            try {
                showCurrentMarks();
            } catch (const std::exception&) {
                // A row another program deleted: the panels show no label rather than the one
                // shown before, and the failure is told as before.
                showNoLabel();
                // Passed on to the outer catch, which logs it; the buttons and the toolbar below
                // are then left as they were.
                throw;
            }
        }
        // Each button is hidden where it would lead nowhere: on the first of ten labels only Goto
        // Last shows, and with no labels neither does.
        cmd_Goto[0]->setVisible(!state_.RecBFirst && !state_.RecsNone);
        cmd_Goto[1]->setVisible(!state_.RecALast && !state_.RecsNone);
        // A label just arrived at starts out as unchanged.
        SetLabChanged(*this, false);
        EnabDisabColours(*this);
        TBarStateApply(state_.Toolbar);
        NI_NotesBlinkerSet(IMyIndex, NI_CMds(0));
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - Dat_Labs_Reposition");
    }
}

// No label's marks: none shown, and no Tagged box to click.  A label that cannot be read (one
// another program deleted) stays so.
void F_CLGrid::showNoMarks()
{
    // Clearing the box fires its toggled signal. Without this flag SSChk_Tagged_Click would take
    // that for a click and write the Tagged field.
    settingTagged_ = true;
    SSChk_Tagged->setChecked(false);
    settingTagged_ = false;
    SSChk_Tagged->setEnabled(false);
    // The casts give the list one element type, as the button and the labels are of different
    // classes.
    for (QWidget* mark : {static_cast<QWidget*>(cmd_unique), static_cast<QWidget*>(lbl_Printed),
                          static_cast<QWidget*>(lbl_Reported), static_cast<QWidget*>(Lbl_Deleted)})
        mark->hide();
}

// The marks, buttons and keys of the label just arrived at.
void F_CLGrid::showNoLabel()
{
    // The keys are cleared before the panels are refreshed, so that no panel can pick up those of
    // the label shown before.
    state_.OCurrentPC = -1;
    EquipAPC = EquipBPC = SignalPC = 0;
    QuickViewShowRecord(*this);
    ConnectShow(*this, true, true, true);
    EndTermFieldsRefresh(*this);
}

void F_CLGrid::showCurrentMarks()
{
    // This reference is good only until the label query runs again, so the field reads come before
    // anything that could cause that.
    dao::Recordset& rs = *Dat_Labs->Recordset();
    const auto field = [&rs](const QString& name) { return rs.Fields(name).Value(); };
    settingTagged_ = true;
    SSChk_Tagged->setChecked(truth(field(CLField::Tagged)));
    settingTagged_ = false;
    state_.IsDeleted = truth(field(CLField::Deleted));
    Lbl_Deleted->setVisible(state_.IsDeleted);
    // Arriving at a deleted label turns editing off. Moving on to a label that is not deleted does
    // not turn it back on here.
    if (state_.IsDeleted && state_.AllowUpdate)
        state_.AllowUpdate = false;
    lbl_Printed->setVisible(truth(field(CLField::Printed)));
    lbl_Reported->setVisible(truth(field(CLField::Reported)));
    SSChk_Tagged->setEnabled(true);
    state_.RsIsEditing = rs.EditMode() != 0;
    const int col = TDbG_MLabs->Col();
    // The column number is checked against the count before it is used to look up the column.
    ColVisible = col >= 0 && col < TDbG_MLabs->Columns().Count() && TDbG_MLabs->Columns(col).Visible();
    // Any value other than 0 marks the label as not unique; cmd_unique_Click passes the same value
    // to UniqueFailShow.
    const bool notUnique = XNullToLong(field(CLField::Unique)) != 0;
    // The keys are cached before the panels are refreshed, so that the panels find those of the
    // new label.
    state_.OCurrentPC = XNullToLong(field(CLField::RecID));
    EquipAPC = XNullToLong(field(CLField::EquipAPC));
    EquipBPC = XNullToLong(field(CLField::EquipBPC));
    SignalPC = XNullToLong(field(CLField::SignalPC));
    QuickViewShowRecord(*this);
    ConnectShow(*this, true, true, true);
    EndTermFieldsRefresh(*this);
    cmd_unique->setVisible(notUnique);
    if (notUnique) {
        // Last: the focus can activate the window, whose catching up with other windows' changes
        // runs the label query again and lets go of the record set read above.
        if (isActiveWindow())
            TDbG_MLabs->setFocus();
        ELogBeep(1);
    }
}

void F_CLGrid::Dat_Labs_Error(const VbError& error, int& response)
{
    (void)response;
    ELogTrapped(error, "Dat_Labs - Grid");
}

// True when nothing was pending or the write succeeded; false means the edit could not be written.
bool F_CLGrid::Commit() { return !TDbG_MLabs->DataChanged() || TDbG_MLabs->Update(); }

// ---- the edit bookkeeping's view of the window

DBGridSelBookmarks* F_CLGrid::selBookmarks() const { return &TDbG_MLabs->SelBookmarks(); }

int F_CLGrid::highlightedLabels()
{
    // Asking for the count also updates the strip's text, so the two agree after each call.
    const int count = TDbG_MLabs->SelBookmarks().Count();
    Lbl_SelCount->setText(tr("Labels Selected: ") + QString::number(count));
    return count;
}

int F_CLGrid::editedRow() const
{
    // A pending edit belongs to the row it began on, which need not be the current one. The value
    // readers and writers below all work on the row found here.
    const DBGridModel* model = TDbG_MLabs->gridModel();
    return model->hasPendingEdit() ? model->pendingRow() : TDbG_MLabs->currentRecord();
}

int F_CLGrid::columnOf(const QString& field) const
{
    const DBGridColumns& columns = TDbG_MLabs->Columns();
    for (int column = 0; column < columns.Count(); ++column)
        if (columns(column).DataField() == field)
            return column;
    // Throws instead of returning -1, so a field passed to fieldValue, fieldText or setFieldValue
    // must have a grid column; otherwise the caller ends in its error handling.
    throw VbError(vbErr::SubscriptOutOfRange);
}

QVariant F_CLGrid::fieldValue(const QString& field) const { return cellValue(columnOf(field)); }

QString F_CLGrid::fieldText(const QString& field) const { return cellText(columnOf(field)); }

void F_CLGrid::setFieldValue(const QString& field, const QVariant& value) { setCellValue(columnOf(field), value); }

QVariant F_CLGrid::cellValue(int column) const
{
    // The column objects stand for the current row. With an edit pending on row 4 and row 7
    // current, the value comes from the model's row 4 instead.
    const int row = editedRow();
    if (row == TDbG_MLabs->currentRecord())
        return TDbG_MLabs->Columns(column).Value();
    return TDbG_MLabs->gridModel()->value(row, column);
}

QString F_CLGrid::cellText(int column) const
{
    const int row = editedRow();
    if (row == TDbG_MLabs->currentRecord())
        return TDbG_MLabs->Columns(column).Text();
    return TDbG_MLabs->gridModel()->text(row, column);
}

void F_CLGrid::setCellValue(int column, const QVariant& value)
{
    const int row = editedRow();
    // With neither a pending edit nor a current row there is nowhere to write, and the value is
    // dropped silently.
    if (row < 0)
        return;
    if (row == TDbG_MLabs->currentRecord())
        TDbG_MLabs->Columns(column).setValue(value);
    else
        TDbG_MLabs->gridModel()->setPendingValue(row, column, value);
}

void F_CLGrid::clearPrintedReported()
{
    // An edit of a mark itself must keep its value: without this test, setting Printed to yes
    // would be undone at once.
    if (isMarkColumn(TDbG_MLabs->Col()))
        return;
    setFieldValue(CLField::Printed, false);
    setFieldValue(CLField::Reported, false);
}

dao::Database* F_CLGrid::labelDatabase() { return Dat_Labs->Database().get(); }

bool F_CLGrid::saveCurrentLabel() { return Commit(); }

void F_CLGrid::dropPendingEdit() { TDbG_MLabs->setDataChanged(false); }

void F_CLGrid::requeryAt(qint32 key) { SYNC_MatchPC(*Dat_Labs, key, LabelRecordSource(IMyIndex)); }

void F_CLGrid::syncRefreshLists()
{
    const qint16 slot = IMyIndex;
    TDbG_MLabs->setFitColumns(gDBSlots[slot].DZZFIT != 0);
    TDbG_MLabs->setAlternatingRowStyle(gDBSlots[slot].DZZALT != 0);
}

std::pair<dao::RecordsetPtr, dao::RecordsetPtr> F_CLGrid::connectionRecords(qint32 endA, qint32 endB, qint32 signal)
{
    const dao::DatabasePtr labels = Dat_Labs->Database();
    // No database gives a pair of null pointers, and so does a failed read below; callers have to
    // test for that.
    if (!labels)
        return {};
    try {
        const auto read = [&](const QString& select) {
            return labels->OpenRecordset(select, dao::dbOpenDynaset, dao::dbReadOnly);
        };
        // Both ends come from one query without an order, so the caller has to tell them apart by
        // G_TZZPC. If endA and endB are equal, the same key is listed twice but its row comes back
        // once.
        return {read(QStringLiteral("SELECT * FROM TEQ WHERE G_TZZPC IN (%1, %2)").arg(endA).arg(endB)),
                read(QStringLiteral("SELECT * FROM SD_ WHERE G_TZZPC = %1").arg(signal))};
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - connectionRecords");
        return {};
    }
}

int F_CLGrid::currentColumn() const { return TDbG_MLabs->Col(); }

void F_CLGrid::restoreColumn(int column)
{
    if (column < TDbG_MLabs->Columns().Count())
        TDbG_MLabs->setCol(column);
}

void F_CLGrid::X_CIDUpdate()
{
    try {
        // Collects the five parts from the edited row, typed but unsaved values included. The
        // cable ID is written into the same pending edit, and only when CID_Make reports success;
        // otherwise the old one stays.
        cid_.Mode = qint16(fieldValue(CLField::CIDMode).toInt());
        cid_.LeadZeros = qint16(fieldValue(CLField::CIDZeros).toInt());
        cid_.Text1 = fieldText(CLField::CIDText1);
        cid_.Text2 = fieldText(CLField::CIDText2);
        // Val reads the leading number, so an empty cell counts as 0.
        cid_.Number = qint32(Val(fieldText(CLField::CIDNumber)));
        if (CID_Make(cid_))
            setFieldValue(CLField::CableID, cid_.CableID);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - X_CIDUpdate");
    }
}

// ---- the grid's editing rules

void F_CLGrid::TDbG_MLabs_BeforeColEdit(int colIndex, int keyAscii, bool& cancel)
{
    (void)keyAscii;
    // Refused while editing is off, and in the joined name columns even while it is on.
    cancel = !state_.AllowUpdate || isJoinedNameColumn(colIndex);
}

void F_CLGrid::TDbG_MLabs_KeyPress(int& keyAscii)
{
    constexpr int kTab = 9, kEscape = 27;
    try {
        const bool editingOn = state_.Toolbar.EditModeOn != 0;
        const bool permitted = state_.Toolbar.shows(Command::AllowEdit);
        // A false result ends the handling here, before any column rule is applied to the key.
        if (!EnterEditMode(*this, editingOn, permitted, keyAscii))
            return;
        // Tab moves on to the next cell in every column, whatever keys the column takes.
        if (keyAscii == kTab)
            return;
        const int col = TDbG_MLabs->Col();
        if (isJoinedNameColumn(col)) {
            if (keyAscii == kEscape)
                FloatersHide(*this);
            else if (FloatEditor::OpensOnKey(keyAscii))
                FloatersShow(*this, qint16(col), true, keyAscii);
            // The key is used up whether or not an editor opened, so nothing is typed into the
            // joined cell itself.
            keyAscii = 0;
        } else if (col == CLCol::CIDNumber) {
            numberKeyPress(keyAscii);
        } else if (keyAscii != 13) {
            // Enter, code 13, bypasses this filter.
            XKeyFilterInvalid(keyAscii);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_KeyPress");
    }
}

// Digits and the edit keys only; a full number takes a digit only over a selection, which the
// digit replaces.
void F_CLGrid::numberKeyPress(int& keyAscii)
{
    XKeyDigitsOnly(keyAscii);
    if (keyAscii == 0)
        return;
    const QString text = fieldText(CLField::CIDNumber);
    // With 123456789 in the cell and nothing selected, a further 5 is refused below; with part of
    // it selected, the 5 passes. Backspace passes in both cases, since only digits are stopped.
    if (text.size() < kMaxCableNumberDigits || TDbG_MLabs->SelLength() > 0)
        return;
    if (keyAscii >= '0' && keyAscii <= '9') {
        Beep();
        ShowPromptText(kNumberMessage);
        keyAscii = 0;
    }
}

void F_CLGrid::TDbG_MLabs_Change()
{
    try {
        const int col = TDbG_MLabs->Col();
        // Recomputed at each change of these three, so the cable ID follows the typing. CIDMode
        // and CIDZeros are picked from lists and handled in TDbG_MLabs_ComboSelect.
        if (col == CLCol::CIDText1 || col == CLCol::CIDNumber || col == CLCol::CIDText2)
            X_CIDUpdate();
        rowEdited(col);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_Change");
    }
}

// The Edit items follow the current cell: whether a text editor is open on it and whether it
// takes text at all.
void F_CLGrid::editItemsRefresh()
{
    const int col = TDbG_MLabs->Col();
    // The cast gives null for a list editor as well as for no editor, so only an open text editor
    // counts.
    const bool editing = qobject_cast<QLineEdit*>(TDbG_MLabs->editorWidget()) != nullptr;
    const bool takesText = !isJoinedNameColumn(col) && TDbG_MLabs->ColumnTakesText(col);
    // Runs at every cell move, so it stops here unless one of the two answers has changed.
    if (editing == state_.CellEditing && takesText == state_.CellTakesText)
        return;
    state_.CellEditing = editing;
    state_.CellTakesText = takesText;
    LabelWindowFlagsCompute(LabelWindowKind::Grid, state_, RecordEditRightsOf(IMyIndex), state_.Menu, state_.Toolbar);
    if (states_)
        states_->applyEditItems();
}

void F_CLGrid::rowEdited(int colIndex)
{
    // The common end of a typed change and a list pick: quick view, changed mark and toolbar, in
    // that order, so that the toolbar is applied with the label already marked as changed.
    QViewRefresh(*this, colIndex);
    SetLabChanged(*this, true);
    TBarStateApply(state_.Toolbar);
}

void F_CLGrid::TDbG_MLabs_ComboSelect(int colIndex)
{
    try {
        if (colIndex == CLCol::SignalFlow)
            ConnectShow(*this, true, false, false);
        if (colIndex == CLCol::CIDMode || colIndex == CLCol::CIDZeros)
            X_CIDUpdate();
        // The list columns whose pick changes the row.
        static constexpr int kRowColumns[] = {CLCol::SignalFlow, CLCol::CIDMode,  CLCol::CIDZeros,
                                              CLCol::Printed,    CLCol::Reported, CLCol::Tagged};
        if (std::ranges::find(kRowColumns, colIndex) != std::end(kRowColumns))
            rowEdited(colIndex);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_ComboSelect");
    }
}

void F_CLGrid::TDbG_MLabs_AfterColEdit(int colIndex)
{
    try {
        if (colIndex != CLCol::CIDNumber)
            return;
        // An empty cell or one holding 12x is set to 0 after the prompt. The range is checked
        // separately, in TDbG_MLabs_BeforeColUpdate.
        if (!IsNumeric(fieldText(CLField::CIDNumber))) {
            XPrompt(true, kNumberMessage);
            setFieldValue(CLField::CIDNumber, 0);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_AfterColEdit");
    }
}

void F_CLGrid::TDbG_MLabs_BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel)
{
    try {
        if (!state_.AllowUpdate)
            return;
        // Puts the old value back besides cancelling, so the joined name stays as it was shown.
        if (isJoinedNameColumn(colIndex)) {
            cancel = true;
            TDbG_MLabs->Columns(colIndex).setValue(oldValue);
            return;
        }
        if (colIndex == CLCol::CIDNumber) {
            const QString text = fieldText(CLField::CIDNumber).trimmed();
            // Refuses numbers out of range, such as -5 or 1000000000. Text that is no number
            // passes here and becomes 0 in TDbG_MLabs_AfterColEdit.
            if (IsNumeric(text) && (Val(text) > kMaxCableNumber || Val(text) < 0)) {
                XPrompt(true, kNumberMessage);
                cancel = true;
                return;
            }
        }
        // Reached only by accepted values, so the cable ID is built from the final content of the
        // cell.
        if (isCIDPartColumn(colIndex))
            X_CIDUpdate();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_BeforeColUpdate");
    }
}

// Every row write with editing on applies the label row rule (the uniqueness mask unless global
// replace is writing it, one more version) and counts a label-field change.  The write itself is
// never refused here.
void F_CLGrid::TDbG_MLabs_BeforeUpdate(bool& cancel)
{
    (void)cancel;
    // Clears the rule of the write before. A write with editing off, or one whose rule fails to
    // apply, then stores the changed values as they are.
    rowEdit_.writeAsIs();
    try {
        if (!state_.AllowUpdate)
            return;
        rowEdit_.applyRule(IMyIndex, gReplaceOnUnique ? LabelUniqueRule::Keep : LabelUniqueRule::Test,
                           QStringLiteral("CLabelUniqueFld - Grid"));
        SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_BeforeUpdate");
    }
}

void F_CLGrid::TDbG_MLabs_PostEvent(int msgId)
{
    try {
        if (msgId == kMsgColumnMoved) {
            // Read first, since the rebuild may change it. The first build, passed true as when
            // the box is cleared, takes the panel's fields down; the second sets them up in the
            // new column order if the panel was showing.
            const bool shown = Pic_QView->isVisible();
            QuickViewBuild(*this, true);
            QuickViewBuild(*this, !shown);
        } else if (msgId == kMsgFloaterFromGrid && isJoinedNameColumn(TDbG_MLabs->Col())) {
            FloatersShow(*this, qint16(TDbG_MLabs->Col()), true);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_PostEvent");
    }
}

void F_CLGrid::TDbG_MLabs_Error(const VbError& error, int& response)
{
    (void)response;
    ELogWriteError(error.Number, error.Description, "Tdbg_mlabs - " + windowTitle());
}

// ---- clicks

void F_CLGrid::cmd_Goto_Click(int index)
{
    try {
        // The edit is written while its label is still the current one.
        Commit();
        const dao::RecordsetPtr rs = Dat_Labs->Recordset();
        if (!rs)
            return;
        // An empty record set is at BOF and EOF at once, so neither move is tried on it.
        if (index == 0 && !rs->BOF())
            rs->MoveFirst();
        else if (index == 1 && !rs->EOF_())
            rs->MoveLast();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - cmd_Goto_Click");
    }
}

void F_CLGrid::cmd_local_Click(int index)
{
    if (index == 110) {
        HelpShowTopic(kHelpTopic);
    } else if (index == 100) {
        // The edit is written and the label's key left in the slot before the single view opens,
        // so that the view can find the label with its latest values.
        Commit();
        gDBSlots[IMyIndex].LabelLocatePending = state_.OCurrentPC;
        if (MainServices* main = XMainServices())
            main->openSlotView(IMyIndex, kKindSingleLabel);
    } else if (index >= 102 && index <= 109) {
        // The numbers 107 and 108 stand for the two terminal columns; the others from 102 to 109
        // are column numbers already, so 105 is passed on as 105.
        const int col = index == 107 ? CLCol::TermA : index == 108 ? CLCol::TermB : index;
        TDbG_MLabs_ButtonClick(*this, col);
    }
}

void F_CLGrid::cmd_unique_Click()
{
    try {
        UniqueFailShow(XNullToLong(fieldValue(CLField::Unique)), this);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - SSCmd_Unique_Click");
    }
}

void F_CLGrid::SSChk_Tagged_Click(bool tagged)
{
    // Returns when the box was set by showNoMarks or showCurrentMarks, and when there is no label
    // to tag.
    if (settingTagged_ || !state_.RecCurrent)
        return;
    try {
        setFieldValue(CLField::Tagged, tagged);
        // AllowUpdate is not asked for here, and BeforeUpdate applies no rule while editing is
        // off, so the version and the sync count are raised on the spot.
        setFieldValue(CLField::Version, LabelRowRule::versionAfter(fieldValue(CLField::Version)));
        SYNC_Bump(kSyncLabelFields, IMyIndex, state_.Sync);
        state_.DataChanged = true;
        TDbG_MLabs->setFocus();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - SSChk_Tagged_Click");
    }
}

void F_CLGrid::SSChk_QView_Click(bool shown)
{
    try {
        if (!state_.RecCurrent) {
            // Keeps clearing the box from calling this handler again. Without a current label the
            // quick view cannot be opened, and the box falls back to off.
            const QSignalBlocker quiet(SSChk_QView);
            SSChk_QView->setChecked(false);
            Pic_QView->hide();
            return;
        }
        // Built before it is made visible, so the panel does not appear with outdated fields.
        QuickViewBuild(*this, !shown);
        Pic_QView->setVisible(shown);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - SSChk_QView_Click");
    }
}
