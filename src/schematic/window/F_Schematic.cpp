/*
 * Builds the schematic window and drives it from load to close. SlotWindowLoad prepares the view
 * state and the sizes. The first activation then opens the slot's data and draws, and later
 * activations and resizes go through SyncFix, which compares the slot's change counters with the
 * copy kept in view_ and redraws only when a difference calls for it. The window's own state is
 * held in view_, while the view kind, centre and panel settings live in the slot's entry of
 * gDBSlots, so loading must come before activation and closing writes the settings back. Sizes are
 * worked out in twips and turned into pixels when a control is placed.
 */
#include "schematic/window/F_Schematic.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "core/data/M_ErrorLog.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "labels/base/M_LabelCmds.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "recwin/WindowActivation.h"
#include "schematic/window/SchemGridLayout.h"
#include "schematic/model/M_Schematic.h"
#include "platform/ui/ControlAction.h"

namespace {

// The order is fixed: ViewTypeComboFill and cmb_ViewType_Click take position 0 as the close up
// view, 1 as the medium and 2 as the wide one.
const QStringList kViewNames{"Close up View", "Medium View", "Wide View"};

// The toolbar's buttons: key, caption and tool tip.
struct ToolbarButton {
    // Serves three ends in buildToolbar: the action's object name, its key in tbarButtons and the
    // argument that tbar_main_ButtonClick receives.
    const char* key;
    const char* caption;
    const char* tip;
};
constexpr ToolbarButton kToolbarButtons[] = {
    {"SCHEM", "Centre", "Create Zepora"},
    {"JUMP", "Jump", "Jump to other instances of Equipment"},
    {"INFO", "Info", "Info/Summary"},
    {"EQUIP", "Equip", "Equipment Editor"},
    {"1LAB", "Label", "Single Vosta Label View"},
    {"MLAB", "Labels", "Multiple Vosta Label View"},
    {"LIST", "List", "Create Connection List(s)"},
    {"PLUS", "+", "Zoom In"},
    {"MINUS", "-", "Zoop Out"},
    {"VIEW", "View", "View Options"},
    {"INFO_I", "i", "Filter Info"},
    {"HELP", "?", "Help"},
};

// Takes a left press on the arrow of a tool button with a menu before the button sees it, and runs
// `dropDown` once the press has returned (within `context`'s life), so that the button's menu is
// never shown.
class ArrowPress : public QObject {
public:
    // The button is the parent, so the filter is deleted with it and whoever creates one need not
    // keep the pointer.
    ArrowPress(QToolButton* button, QObject* context, std::function<void()> dropDown)
        : QObject(button), button_(button), context_(context), dropDown_(std::move(dropDown))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The second press of a quick pair arrives as a double click instead of a press, so both
        // kinds are taken; otherwise the second one would reach the button and open its menu.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !arrow().contains(press->position().toPoint()))
            return false;
        // The press is swallowed on a disabled button too, but nothing is run for it.
        if (button_->isEnabled())
            QTimer::singleShot(0, context_, dropDown_);
        return true;
    }

private:
    // Asks the style for the arrow's rectangle at each press, so it follows the button's present
    // size and style. The MenuButtonPopup feature has to be set, since it is what tells the style
    // that the button has a separate arrow part.
    QRect arrow() const
    {
        QStyleOptionToolButton option;
        option.initFrom(button_);
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        return button_->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button_);
    }

    QToolButton* button_;
    QObject* context_;
    std::function<void()> dropDown_;
};

// The change counters the window follows: every one but the two layout counters.
constexpr qint32 kSchemSyncMask = 4092;
// Both distances are in twips, 15 of which make one pixel at 96 dpi: the margin at either side of
// the drawing, and the space between toolbar and drawing.
constexpr int kDrawingLeft = 15;
constexpr int kDrawingGap = 50;

// The four frames of the options button: a small arrow that turns a quarter each frame.
QPixmap OptionFrame(int frame)
{
    QPixmap picture(14, 14);
    picture.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the middle of the 14 by 14 picture makes the arrow turn about its
    // centre. Frame 0 points right, 1 down, 2 left and 3 up.
    painter.translate(7, 7);
    painter.rotate(90.0 * frame);
    painter.setBrush(QColor(0x20, 0x40, 0xC0));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(-4, -5), QPoint(5, 0), QPoint(-4, 5)}));
    return picture;
}

// Widths and x positions in this window are converted with the vertical scale too, here and in Tw.
int Px(int twips) { return TwipsToPixelsY(twips); }

// Rounds to whole twips, so a length taken to pixels and back can differ slightly from where it
// began.
int Tw(int pixels) { return qRound(PixelsToTwipsY(pixels)); }

// Runs the window's letter shortcut of a key pressed in `focus`, a control of the window; false
// when the key is no shortcut or the control takes typed text.
bool LetterShortcut(F_Schematic& window, const QKeyEvent& event, const QObject* focus)
{
    // A combo box is judged first and by itself: one that only offers a list leaves letters to the
    // shortcuts, an editable one keeps them as text.
    const auto takesText = [focus] {
        if (const auto* combo = qobject_cast<const QComboBox*>(focus))
            return combo->isEditable();
        return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
               || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus);
    };
    // F1 is left to the window's own key handling, which shows the help once.
    const bool chord = event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    // Shift is not among the modifiers tested, so a shifted letter still counts as a shortcut.
    if (event.key() == Qt::Key_F1 || chord || takesText())
        return false;
    // The result goes back through eventFilter, where true keeps the key from the control that has
    // the focus.
    return window.Form_KeyDown(event.key());
}

}  // namespace

// Only controls and commands are made here; the slot's database stays unopened until the first
// activation.
F_Schematic::F_Schematic()
{
    setObjectName("F_Schematic");
    setWindowTitle("Zepora");
    buildWindow();
    registerCommands();
    // The menus and the toolbar show whether connections may be edited.
    connect(&view_, &SchematicView::editModeChanged, this, [this] { SetMenuBar(); });
}

// The floater, a child of this window, clears the window's pointer to it as it goes: it goes here,
// while that pointer stands, and not among the children once the members are gone.
F_Schematic::~F_Schematic() { delete My_PropsViewer.data(); }

// Null until buildWindow has made the data control.
dao::RecordsetPtr F_Schematic::drawingRows() const { return dat_schematic ? dat_schematic->Recordset() : nullptr; }

// ---- the controls

void F_Schematic::buildWindow()
{
    // The order matters where controls nest: the highlight frame and the path panels are children
    // of the drawing grid, and the info grid of the status panel, so each parent is made first.
    tbar_main = buildToolbar();
    VSFG_Schem = new FlexGrid(this);
    VSFG_Schem->setObjectName("VSFG_Schem");
    // Marks the grid as not yet set up; firstActivation clears the tag when it runs the set-up.
    VSFG_Schem->setProperty("Tag", "I");
    VSFG_Schem->setHighLight(false);
    VSFG_Schem->hide();
    connect(VSFG_Schem, &FlexGrid::RowColChange, this, &F_Schematic::VSFG_Schem_RowColChange);
    connect(VSFG_Schem, &FlexGrid::Click, this, &F_Schematic::VSFG_Schem_Click);
    connect(VSFG_Schem, &FlexGrid::DblClick, this, &F_Schematic::VSFG_Schem_DblClick);
    connect(VSFG_Schem, &FlexGrid::MouseMove, this, &F_Schematic::VSFG_Schem_MouseMove);
    connect(VSFG_Schem, &FlexGrid::BeforeScroll, this, &F_Schematic::VSFG_Schem_BeforeScroll);

    shp_highlight = new QFrame(VSFG_Schem);
    shp_highlight->setObjectName("shp_highlight");
    shp_highlight->setStyleSheet("QFrame { border: 2px solid black; background: transparent; }");
    // Clicks and moves pass through the frame to the grid beneath; otherwise the highlighted area
    // would stop answering the mouse.
    shp_highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    shp_highlight->hide();
    buildPathPanels();

    SSPan_Sizer = new QFrame(this);
    SSPan_Sizer->setObjectName("SSPan_Sizer");
    SSPan_Sizer->setFrameShape(QFrame::HLine);
    SSPan_Sizer->setCursor(Qt::SizeVerCursor);
    // eventFilter turns presses and moves on this bar into drags. The loop at the end of this
    // method installs the same filter again, which Qt treats as one filter, so no event is handled
    // twice.
    SSPan_Sizer->installEventFilter(this);
    SSPan_Sizer->hide();
    sspan_status = new QFrame(this);
    sspan_status->setObjectName("sspan_status");
    sspan_status->hide();
    VSFG_Info = new FlexGrid(sspan_status);
    VSFG_Info->setObjectName("VSFG_Info");
    VSFG_Info->move(Px(15), Px(15));
    connect(VSFG_Info, &FlexGrid::RowColChange, this, &F_Schematic::VSFG_Info_RowColChange);
    connect(VSFG_Info, &FlexGrid::CellButtonClick, this, &F_Schematic::VSFG_Info_CellButtonClick);
    // The panel's cells show facts: their buttons work, their texts take nothing typed.
    connect(VSFG_Info, &FlexGrid::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });

    cmd_opt = new QToolButton(this);
    cmd_opt->setObjectName("cmd_opt");
    cmd_opt->setToolTip("Equipement and Cable Options");
    cmd_opt->hide();
    connect(cmd_opt, &QToolButton::clicked, this, &F_Schematic::Cmd_Opt_Click);
    for (int frame = 0; frame < int(img_button.size()); ++frame)
        img_button[size_t(frame)] = OptionFrame(frame);
    cmd_opt->setIcon(img_button[0]);
    tim_button = new QTimer(this);
    // One frame every half second makes a full turn of the arrow take two seconds. The timer runs
    // from the start, but tim_button_Timer changes nothing while timerTag_ is empty.
    tim_button->setInterval(500);
    connect(tim_button, &QTimer::timeout, this, &F_Schematic::tim_button_Timer);
    tim_button->start();

    // The two data controls carry no database or record source yet; openData gives them both.
    dat_schematic = new DataControl(this);
    dat_schematic->setObjectName("dat_schematic");
    dat_schematic->setCaption("schem");
    dat_schematic->hide();
    dat_equip = new DataControl(this);
    dat_equip->setObjectName("dat_equip");
    dat_equip->setCaption("Equip");
    dat_equip->hide();
    connect(dat_equip, &DataControl::Error, this,
            [](const VbError& error, int&) { ELogTrapped(error, "Dat_Equip_Error - Equip"); });
    // The letter shortcuts are the window's wherever the focus is in it.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

QSize F_Schematic::sizeHint() const
{
    // At 96 dpi this is 800 by 533 pixels, wider if the toolbar needs more to show all its
    // buttons.
    return {std::max(TwipsToPixelsX(12000), tbar_main->sizeHint().width()), TwipsToPixelsY(8000)};
}

QToolBar* F_Schematic::buildToolbar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName("tbar_main");
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolbarButton& button : kToolbarButtons) {
        QAction* action = bar->addAction(button.caption);
        action->setObjectName(button.key);
        action->setToolTip(button.tip);
        // Each handler captures its own copy of the key, so it does not depend on the loop
        // variable.
        const QString key = button.key;
        ConnectAction(action, &QAction::triggered, this, [this, key] { tbar_main_ButtonClick(key); });
        tbarButtons.insert(key, action);
    }
    if (auto* schem = qobject_cast<QToolButton*>(bar->widgetForAction(tbarButtons.value("SCHEM")))) {
        // The empty menu only gives the button its arrow: a press on the arrow is taken before the
        // button opens it, and the pick of the centre runs once the press has returned, as the
        // button's click does, with no menu loop of its own.
        schem->setPopupMode(QToolButton::MenuButtonPopup);
        schem->setMenu(new QMenu(schem));
        new ArrowPress(schem, this, [this] { tbar_main_ButtonDropDown("SCHEM"); });
    }
    bar->addSeparator();
    cmb_ViewType = new QComboBox(bar);
    cmb_ViewType->setObjectName("cmb_ViewType");
    // The views are listed at the first activation; the list is as wide as their names from the
    // start, so that the window's designed size shows it whole.
    cmb_ViewType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmb_ViewType->addItems(kViewNames);
    cmb_ViewType->setMinimumWidth(cmb_ViewType->sizeHint().width());
    cmb_ViewType->clear();
    bar->addWidget(cmb_ViewType);
    // Connected only after the names were added and cleared again, so that filling the list for
    // its width does not run the view change.
    connect(cmb_ViewType, &QComboBox::currentIndexChanged, this, &F_Schematic::cmb_ViewType_Click);
    // The position of a caption is the number handed to cmd_tbar_filter_Click.
    static const char* const kFilterCaptions[] = {"MODE: HIDE", "SIGNAL OFF", "EQUIPMENT OFF", "PATH FINDER OFF",
                                                  "Shortest Path"};
    for (int i = 0; i < int(cmd_tbar_filter.size()); ++i) {
        auto* button = new QPushButton(kFilterCaptions[i], bar);
        button->setObjectName(QString("cmd_tbar_filter(%1)").arg(i));
        QAction* shown = bar->addWidget(button);
        if (i == 4) {
            // A widget in a toolbar is shown and hidden through the action that addWidget
            // returned, not through the widget itself, which is why that action is kept.
            shown->setVisible(false);
            shortestPathAction_ = shown;
        }
        ConnectAction(button, &QPushButton::clicked, this, [this, i] { cmd_tbar_filter_Click(i); });
        cmd_tbar_filter[size_t(i)] = button;
    }
    return bar;
}

void F_Schematic::buildPathPanels()
{
    // Both path panels are children of the drawing grid: they lie over the drawing, and their
    // positions count from its top left corner.
    SSPan_DFS_Path = new QFrame(VSFG_Schem);
    SSPan_DFS_Path->setObjectName("SSPan_DFS_Path");
    SSPan_DFS_Path->setFrameShape(QFrame::Panel);
    SSPan_DFS_Path->setAutoFillBackground(true);
    // The width given here lasts, as layoutControls reads it back; the height is replaced there by
    // that of the grid.
    SSPan_DFS_Path->resize(Px(3000), Px(4000));
    Cmb_BFS_Path_Select = new QComboBox(SSPan_DFS_Path);
    Cmb_BFS_Path_Select->setObjectName("Cmb_BFS_Path_Select");
    txt_BFS_msg = new QLabel("From:\nTo:", SSPan_DFS_Path);
    txt_BFS_msg->setObjectName("txt_BFS_msg");
    Lst_DFS_Path = new QListWidget(SSPan_DFS_Path);
    Lst_DFS_Path->setObjectName("Lst_DFS_Path");
    cmd_showBFSMulti = new QPushButton("All...", SSPan_DFS_Path);
    cmd_showBFSMulti->setObjectName("cmd_showBFSMulti");
    SSPan_DFS_Path->hide();
    SSPan_BFS_All = new QFrame(VSFG_Schem);
    SSPan_BFS_All->setObjectName("SSPan_BFS_All");
    SSPan_BFS_All->setAutoFillBackground(true);
    VSFG_BFS_all = new FlexGrid(SSPan_BFS_All);
    VSFG_BFS_all->setObjectName("VSFG_BFS_all");
    cmd_BFSMulti_Close = new QPushButton("Close", SSPan_BFS_All);
    cmd_BFSMulti_Close->setObjectName("cmd_BFSMulti_Close");
    SSPan_BFS_All->hide();
}

// ---- load, activation, catching up

void F_Schematic::SlotWindowLoad()
{
    try {
        // Makes the next activation count as the first, which opens the data and draws.
        view_.setActivated(false);
        view_.drawing().IMyIndex = IMyIndex;
        // The copy is taken before any data is read, so a change made between loading and drawing
        // still shows as a difference.
        SYNC_GetAll(IMyIndex, view_.syncCopy());
        States = new ChildMenuStates(this, IMyIndex);
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        view_.setPanelMode(slot.DSIPSM);
        view_.clearDeletions();
        // Comes before the heights are read, because the status panel's share is worked out from
        // the placed window.
        XFormPlacement(this, slot.Placement[kPlaceSchematic], -1);
        const int inner = Tw(height());
        const int toolbar = Tw(tbar_main->sizeHint().height());
        // With no stored height the panel gets an eighth of the window, so 8000 twips give 1000. A
        // stored height is kept unless it leaves the drawing less than one and a half toolbars: in
        // 8000 twips with a toolbar of 400, a stored 7000 would leave under 600, and the panel
        // gets 600 instead.
        if (slot.DSIPS < 1)
            statusPanelHeight_ = qRound(inner / 8.0);
        else if (inner - slot.DSIPS - toolbar - kSizerHeight < 1.5 * toolbar)
            statusPanelHeight_ = qRound(1.5 * toolbar);
        else
            statusPanelHeight_ = slot.DSIPS;
        const int cellHeight = VSFG_Schem->verticalHeader()->defaultSectionSize();
        cmd_opt->resize(cellHeight, cellHeight);
        FloaterDisplayControl(0);
        // The database is passed as a function to ask, not as a value, since none is open until
        // the first activation.
        ActivationWatch(*this, [this] { Form_Activate(); }, ActivationFrom::FrameOrStandalone,
                        {IMyIndex, [this] { return view_.db(); }});
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic - Form_Load");
    }
}

// A first activation that fails before view_ is marked activated is tried again the next time the
// window is activated.
void F_Schematic::Form_Activate()
{
    try {
        if (!view_.activated())
            firstActivation();
        else
            activationHook();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic - Form_Activate");
    }
}

void F_Schematic::firstActivation()
{
    view_.setEditMode(0);
    States->menu.RecordCaption = "Zepora";
    ViewTypeComboFill();
    // Keeps the grid's set-up to one run, even when opening the data fails and the first
    // activation has to be repeated.
    if (!VSFG_Schem->property("Tag").toString().isEmpty()) {
        VSFG_Schem->setProperty("Tag", "");
        if (!SchemGridInitDataVSG(*VSFG_Schem))
            return;
    }
    if (!openData())
        return;
    view_.editDrawn()->viewType = -1;
    view_.setToolbarOrigin(-1);
    // Set before the build, which yields to the message loop: an activation arriving meanwhile
    // then goes to activationHook instead of opening the data a second time.
    view_.setActivated(true);
    CreateSchematic();
    FindEquipInSchem(view_.drawn().centrePC, *VSFG_Schem);
    FilterButtonsRefresh();
    SetMenuBar();
}

bool F_Schematic::openData()
{
    const qint16 slot = IMyIndex;
    const dao::DatabasePtr db = SlotDatabaseOpen(slot);
    SchemEnsureLabelIndexes(*db);
    // The function holds its own reference to the database and the record source worked out now,
    // so the labels can be opened later without coming back to the window.
    view_.setData(
        db, [db, source = LabelRecordSource(slot)] { return db->OpenRecordset(source, dao::dbOpenDynaset); },
        db->OpenRecordset("SD_", dao::dbOpenDynaset));
    SlotDataControlsSet({dat_schematic, dat_equip}, slot);
    for (DataControl* data : {dat_schematic, dat_equip}) {
        data->RecordSource = data == dat_schematic ? "S_C_H_" : "TEQ";
        data->Refresh();
    }
    // Failures leave by exception instead and are logged in Form_Activate.
    return true;
}

void F_Schematic::activationHook()
{
    if (!MenuResetIfMinimised(this)) {
        SyncFix();
        SetMenuBar();
        MenuMatchViewsSet(IMyIndex, kKindSchematic);
    }
}

void F_Schematic::SyncFix()
{
    // Resizes reach this method before the first activation, when there is no data to compare or
    // draw.
    if (!view_.activated())
        return;
    // A build yields to the message loop: a catch-up asked for meanwhile waits for its end.
    if (building_) {
        syncPending_ = true;
        return;
    }
    try {
        const DBSlotInfo& slot = gDBSlots[IMyIndex];
        // True when at least one of the counters named by `bits` has moved since the drawing last
        // caught up.
        const auto differs = [&](qint32 bits) { return !SYNC_Same(bits, IMyIndex, view_.syncCopy()); };
        // The usual way out: activations and resizes both come here, and mostly nothing has
        // changed.
        if (view_.drawn().centrePC == slot.DZZCEPC && !differs(kSchemSyncMask))
            return;
        // Two degrees of work are collected before anything is drawn: `rebuild` paints in any
        // case, `relayOut` only if the rows come out different.
        bool rebuild = view_.drawn().centrePC != slot.DZZCEPC;
        bool relayOut = false;
        const StepPrompt prompt(false, "Upating Database to Include Changes");
        if (differs(kSyncLabelsAdded | kSyncLabelsDeleted | kSyncLabelFields)) {
            view_.requeryLabels();
            // A changed label field always rebuilds, a deletion only if a label shown in the
            // drawing was marked as deleted.
            rebuild = rebuild || differs(kSyncLabelFields) || (differs(kSyncLabelsDeleted) && view_.labelDeleted());
            // A label added or undeleted may end at a drawn equipment: the rows are laid out again
            // and painted when they differ from those shown.
            relayOut = differs(kSyncLabelsAdded | kSyncLabelsDeleted);
        }
        if (differs(kSyncEquipAdded | kSyncEquipDeleted | kSyncEquipChanged)) {
            // Read again before the drawing is made. Equipment that was merely added needs no more
            // than this: neither flag is set, and the counters are simply caught up.
            dat_equip->Refresh();
            rebuild = rebuild || differs(kSyncEquipChanged) || (differs(kSyncEquipDeleted) && view_.equipmentDeleted());
        }
        if (differs(kSyncSignalsAdded | kSyncSignalsDeleted | kSyncSignalsChanged))
            rebuild = true;
        // The selected object is noted before CreateSchematic, which may change the selection, so
        // that the same equipment or cable can be found again afterwards.
        const qint32 objectPC = view_.selection().objectPC;
        const bool objectIsEquip = view_.selection().objectIsEquip != 0;
        // When both flags are set the full rebuild wins. An added label alone leaves `rebuild`
        // false and so paints only on changed rows.
        if (rebuild || relayOut)
            CreateSchematic(rebuild ? Paint::Always : Paint::WhenRowsChanged);
        if (XRSHasRecords(drawingRows().get())) {
            if (objectIsEquip) {
                FindEquipInSchem(objectPC, *VSFG_Schem);
            } else {
                QString reference;
                GotoCableInSchem(objectPC, *VSFG_Schem, -1, reference);
            }
        }
        // The counters are caught up only when all the work has succeeded. After an exception the
        // old copy stands, and the next call sees the same differences and tries again.
        SYNC_Get(kSchemSyncMask, IMyIndex, view_.syncCopy());
        // The deletion marks belong to the counters just copied and would otherwise force a
        // rebuild at the next unrelated deletion.
        view_.clearDeletions();
    } catch (const std::exception& error) {
        ELogTrapped(error, " Equipment - SyncFix");
    }
}

// ---- the view combo

void F_Schematic::ViewTypeComboFill()
{
    if (cmb_ViewType->count() == 0) {
        // Adding names to an empty combo box selects the first one and signals it; the flag makes
        // cmb_ViewType_Click ignore that.
        comboFilling_ = true;
        cmb_ViewType->addItems(kViewNames);
    }
    comboFilling_ = true;
    const DBSlotInfo& slot = gDBSlots[IMyIndex];
    // DZZSNVW is tested first, so when both flags are set the close up view is the one chosen.
    const int index = slot.DZZSNVW ? 0 : slot.DZZABVW ? 1 : 2;
    cmb_ViewType->setProperty("Tag", QString::number(index));
    cmb_ViewType->setCurrentIndex(index);
    comboFilling_ = false;
}

void F_Schematic::cmb_ViewType_Click()
{
    const int index = cmb_ViewType->currentIndex();
    // The tag holds the position last dealt with, so a signal that brings no new choice redraws
    // nothing.
    if (comboFilling_ || QString::number(index) == cmb_ViewType->property("Tag").toString())
        return;
    cmb_ViewType->setProperty("Tag", QString::number(index));
    DBSlotInfo& slot = gDBSlots[IMyIndex];
    switch (index) {
    case 0:
        if (slot.DZZSNVW)
            return;
        // DZZABVW is left as it stands, because it has no say while DZZSNVW is set.
        slot.DZZSNVW = -1;
        break;
    case 1:
        // The slot's flags already describe this view, so there is nothing to redraw.
        if (!slot.DZZSNVW && slot.DZZABVW)
            return;
        slot.DZZSNVW = 0;
        slot.DZZABVW = -1;
        break;
    default:
        if (!slot.DZZSNVW && !slot.DZZABVW)
            return;
        slot.DZZSNVW = 0;
        slot.DZZABVW = 0;
        break;
    }
    // Reached only when the slot's flags have changed; the centre equipment is then looked up
    // again in the new drawing.
    CreateSchematic();
    FindEquipInSchem(view_.drawn().centrePC, *VSFG_Schem);
}

// ---- layout, sizer bar, options button animation

void F_Schematic::resizeEvent(QResizeEvent* event)
{
    SlotWindow::resizeEvent(event);
    try {
        if (MenuResetIfMinimised(this))
            return;
        SetMenuBar();
        layoutControls();
        // A resize can come before SlotWindowLoad has made the menu states.
        if (States)
            States->applyAll();
        SyncFix();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic - Form_Resize");
    }
}

void F_Schematic::layoutControls()
{
    const int innerWidth = Tw(width()), innerHeight = Tw(height());
    tbar_main->setGeometry(0, 0, width(), tbar_main->sizeHint().height());
    const int drawingTop = Tw(tbar_main->height()) + kDrawingGap;
    const int drawingWidth = qMax(100, innerWidth - 2 * kDrawingLeft);
    int drawingHeight = 0;
    // Sets the bar's width and height but keeps its position, which is replaced only when the
    // status panel is on.
    SSPan_Sizer->setGeometry(0, SSPan_Sizer->y(), width(), Px(kSizerHeight));
    if (gDBSlots[IMyIndex].DZZSINF) {
        // Works upwards from the bottom edge: the panel takes its height, the bar sits on top of
        // it and the drawing gets what remains, with 100 twips as its least height.
        const int sizerTop = qMax(kSizerHeight, innerHeight - statusPanelHeight_ - kSizerHeight);
        SSPan_Sizer->move(0, Px(sizerTop));
        drawingHeight = qMax(100, sizerTop - drawingTop);
        const int statusTop = sizerTop + kSizerHeight;
        sspan_status->setGeometry(0, Px(statusTop), width(), Px(qMax(100, innerHeight - statusTop)));
        VSFG_Info->resize(Px(drawingWidth - 15), sspan_status->height() - Px(30));
    } else {
        drawingHeight = qMax(50, innerHeight - drawingTop);
    }
    VSFG_Schem->setGeometry(Px(kDrawingLeft), Px(drawingTop), Px(drawingWidth), Px(drawingHeight));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Keeps the panel at the grid's right edge, clear of the scroll bar, and at least 100 twips
    // from the left in a narrow window.
    SSPan_DFS_Path->move(qMax(Px(100), VSFG_Schem->width() - SSPan_DFS_Path->width() - scrollBar), 0);
    SSPan_DFS_Path->resize(SSPan_DFS_Path->width(), qMax(Px(400), VSFG_Schem->height()));
    const int listTop = Px(1200);
    Cmb_BFS_Path_Select->setGeometry(Px(60), Px(60), SSPan_DFS_Path->width() - Px(120), Px(315));
    txt_BFS_msg->setGeometry(Px(60), Px(420), SSPan_DFS_Path->width() - Px(120), Px(700));
    // In a panel 4000 twips high the list gets 4000 - 1200 - 60 - 400 = 2340. It ends at 3540, 60
    // above the button that starts at 3600.
    Lst_DFS_Path->setGeometry(Px(60), listTop, SSPan_DFS_Path->width() - Px(120),
                              qMax(Px(100), SSPan_DFS_Path->height() - listTop - Px(60) - Px(400)));
    cmd_showBFSMulti->setGeometry(Px(60), SSPan_DFS_Path->height() - Px(400), Px(900), Px(330));
}

bool F_Schematic::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && LetterShortcut(*this, *static_cast<QKeyEvent*>(event), watched))
        return true;
    if (watched == SSPan_Sizer) {
        // The position is relative to the bar, which itself moves during the drag. The distance
        // from the press is therefore what is left to move at this step, not the whole way since
        // the button went down.
        const auto mouseY = [event] { return int(static_cast<QMouseEvent*>(event)->position().y()); };
        if (event->type() == QEvent::MouseButtonPress)
            sizerPressY_ = mouseY();
        else if (event->type() == QEvent::MouseButtonRelease)
            sizerPressY_ = -1;
        else if (event->type() == QEvent::MouseMove && sizerPressY_ >= 0)
            sizerDrag(Tw(mouseY() - sizerPressY_));
    }
    return SlotWindow::eventFilter(watched, event);
}

// Moves the sizer bar by `dy` twips: the drawing above takes or gives the height of the status
// panel below, neither less than 100 twips, and the bar stays below the toolbar and above the
// window's bottom edge.
void F_Schematic::sizerDrag(int dy)
{
    const int toolbar = Tw(tbar_main->height());
    const int lowest = Tw(height()) - kSizerHeight - 100;
    // The upper limit is applied last, so in a window too low for both limits the bar stays clear
    // of the toolbar.
    const int top = qMax(qMin(Tw(SSPan_Sizer->y()) + dy, lowest), toolbar + 2 * kSizerHeight);
    const int drawingTop = Tw(VSFG_Schem->y());
    VSFG_Schem->resize(VSFG_Schem->width(), Px(qMax(100, top - drawingTop)));
    SSPan_Sizer->move(0, Px(top));
    const int statusTop = top + kSizerHeight;
    statusPanelHeight_ = qMax(100, Tw(height()) - statusTop);
    sspan_status->setGeometry(0, Px(statusTop), width(), Px(statusPanelHeight_));
    VSFG_Info->resize(VSFG_Info->width(), sspan_status->height() - Px(30));
    // Stored at each step of the drag, so SlotWindowLoad finds the height the next time the window
    // is loaded.
    gDBSlots[IMyIndex].DSIPS = statusPanelHeight_;
}

void F_Schematic::tim_button_Timer()
{
    static const QString kNext[] = {"B", "C", "D", "A"};
    // The letter names the frame to show now: "A" shows frame 0 and moves on to "B", and "D" shows
    // frame 3 and returns to "A". An empty tag gives -1 and leaves the icon alone.
    const int frame = timerTag_.isEmpty() ? -1 : timerTag_.at(0).unicode() - 'A';
    if (frame < 0 || frame > 3)
        return;
    cmd_opt->setIcon(img_button[size_t(frame)]);
    timerTag_ = kNext[frame];
}

// ---- unload

void F_Schematic::closeEvent(QCloseEvent* event)
{
    // Runs before the base class handles the close, while the window still has its placement and
    // its panel mode to store.
    Form_Unload();
    SlotWindow::closeEvent(event);
}

void F_Schematic::Form_Unload()
{
    try {
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        XFormPlacement(this, slot.Placement[kPlaceSchematic], 0);
        slot.DSIPSM = view_.panelMode();
        FloaterDisplayControl(3);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_schematic - Form_Unload");
    }
}
