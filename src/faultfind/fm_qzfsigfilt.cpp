/*
 * Builds a modal dialog of four pages that collects the signals, equipment and path ends for a
 * fault-find run, and carries the run out. The constructor makes the controls, showing the dialog
 * loads them, and option clicks show or hide the lists. Ok takes a snapshot of the controls with
 * Choice, hands it to QzfRunAll and closes the dialog unless the run was stopped. The steps may
 * turn the message loop, so busy_ bars closing and a second run meanwhile. Accepting and rejecting
 * both end in done, which gives up the connection db_.
 */
#include "faultfind/fm_qzfsigfilt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/FM_Cancel.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr int kOk = 0;
constexpr int kCancel = 1;
constexpr int kHelp = 2;
constexpr int kClearAll = 5;
constexpr int kSelectAll = 6;
constexpr int kReverse = 7;
constexpr int kHelpTopic = 40;

// A rectangle of the design, in twips.
void Place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// The way back from Place: pixels to twips, cut to a whole number. The two axes have their own
// conversions, so heights and tops must pass vertical = true.
int Twips(int pixels, bool vertical = false) { return int(vertical ? PixelsToTwipsY(pixels) : PixelsToTwipsX(pixels)); }

QRadioButton* Option(QWidget* parent, const QString& name, int index, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString("%1(%2)").arg(name).arg(index));
    return option;
}

// A list grid with one header row and the given headers and widths; columns from `hiddenFrom`
// on are hidden.
FlexGrid* ListGrid(QWidget* parent, const QString& name, const QStringList& headers, const QList<int>& widths,
                   int hiddenFrom)
{
    auto* grid = new FlexGrid(parent);
    grid->setObjectName(name);
    grid->setCols(int(headers.size()));
    // The single row is the fixed header, so data rows count from 1 and a row of 0 or less means
    // that nothing is chosen. The other methods test for this.
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int col = 0; col < headers.size(); ++col) {
        grid->setTextMatrix(0, col, headers[col]);
        grid->setColWidth(col, widths[col]);
        grid->setColHidden(col, col >= hiddenFrom);
    }
    grid->setEditable(flexEDNone);
    grid->hide();
    return grid;
}

}  // namespace

fm_qzfsigfilt::fm_qzfsigfilt(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_qzfsigfilt");
    setWindowTitle("Fault Find Assistant");
    // With CustomizeWindowHint the title bar gets just the parts named here, so it has no close
    // button; the dialog is left by its own buttons or by Esc, which arrives in reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, XColourToQColor(0xC0C0C0));
    setPalette(grey);
    // The controls must exist before the first resize event, because resizeEvent positions the
    // buttons and the tab widget made here.
    buildWindow();
    resize(TwipsToPixelsX(11265), TwipsToPixelsY(7020));
}

fm_qzfsigfilt::~fm_qzfsigfilt() = default;

QPushButton* fm_qzfsigfilt::addButton(int index, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString("cmd_action(%1)").arg(index));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // the one with the focus. Ok is made the default button in buildWindow.
    button->setAutoDefault(false);
    ConnectAction(button, &QPushButton::clicked, this, [this, index] { cmd_action_Click(index); });
    // The other methods look buttons up by this index. The map's operator[] gives a null pointer
    // for an index that was not registered here, so a button must be added before it is used.
    cmd_action[index] = button;
    return button;
}

void fm_qzfsigfilt::buildWindow()
{
    C1Tab_Assist = new QTabWidget(this);
    C1Tab_Assist->setObjectName("C1Tab_Assist");
    for (int page = 0; page < 4; ++page) {
        C1El_Assist[size_t(page)] = new QWidget;
        C1El_Assist[size_t(page)]->setObjectName(QString("C1El_Assist(%1)").arg(page));
        // A page is sized by the tab widget, not by the dialog, so its resize events are watched
        // through eventFilter, which calls layoutPage.
        C1El_Assist[size_t(page)]->installEventFilter(this);
    }
    // Each builder adds its own tab, so this order makes the tab numbers equal the C1El_Assist
    // numbers. TabCaptionsSet relies on it when it sets tabs 1 to 3.
    buildModePage();
    buildSignalPage();
    buildEquipmentPage();
    buildPathPage();
    for (const auto& [index, caption] : {std::pair{kOk, "&Ok"}, {kCancel, "&Cancel"}, {kHelp, "&Help"}})
        addButton(index, caption, this)->resize(TwipsToPixelsX(975), TwipsToPixelsY(405));
    cmd_action[kOk]->setDefault(true);
}

void fm_qzfsigfilt::buildModePage()
{
    QWidget* page = C1El_Assist[0];
    C1Tab_Assist->addTab(page, "Mode / Status");
    frm_hide_dim = new QGroupBox("Filer Display Modes for Zepora", page);
    frm_hide_dim->setObjectName("frm_hide_dim");
    frm_hide_dim->setToolTip("Display Mode when Filters are Active");
    Place(frm_hide_dim, 120, 120, 9000, 1100);
    opt_hide_dim[0] =
        Option(frm_hide_dim, "opt_hide_dim", 0, "Highlight excluded Equipment and Cables in GREY (still visible)");
    opt_hide_dim[1] = Option(frm_hide_dim, "opt_hide_dim", 1, "Hide excluded Equipment and Cables (invisible)");
    Place(opt_hide_dim[0], 240, 300, 8600, 300);
    Place(opt_hide_dim[1], 240, 660, 8600, 300);
    opt_hide_dim[0]->setChecked(true);
    txt_AssistSum = new QPlainTextEdit(page);
    txt_AssistSum->setObjectName("txt_AssistSum");
    txt_AssistSum->setReadOnly(true);
    txt_AssistSum->setFrameShape(QFrame::NoFrame);
    QFont courier("Courier New", 9);
    // The hint asks for another fixed-width font where Courier New is missing, so that text lined
    // up with spaces stays lined up.
    courier.setStyleHint(QFont::Monospace);
    txt_AssistSum->setFont(courier);
    QPalette yellow = txt_AssistSum->palette();
    yellow.setColor(QPalette::Base, XColourToQColor(0xD0FFFF));
    txt_AssistSum->setPalette(yellow);
    Place(txt_AssistSum, 120, 1320, 9000, 4000);
}

// The two options of a filter page, its list and its three command buttons (hidden until the
// second option is chosen); `click` runs an option's click.
FlexGrid* fm_qzfsigfilt::buildFilterPage(const FilterPage& design, std::array<QRadioButton*, 2>& options,
                                         void (fm_qzfsigfilt::*click)(int))
{
    QWidget* page = C1El_Assist[size_t(design.page)];
    C1Tab_Assist->addTab(page, design.tab);
    for (int index : {0, 1}) {
        QRadioButton* option = Option(page, design.optionName, index, design.optionCaptions[index]);
        Place(option, 150, 100 + 300 * index, 5000, 300);
        // The signal is clicked and not toggled: a setChecked from code does not raise it, so
        // filterOptionSet can check the option without running the click again.
        connect(option, &QRadioButton::clicked, this, [this, click, index] { (this->*click)(index); });
        options[size_t(index)] = option;
    }
    // This does not run the click method either. The start state agrees without it: the mode
    // fields are 0, and the list and its buttons are hidden.
    options[0]->setChecked(true);
    FlexGrid* grid = ListGrid(page, design.listName, design.headers, design.widths, design.hiddenFrom);
    grid->setColTicks(0, true);
    Place(grid, 150, 750, 9225, 5025);
    connect(grid, &FlexGrid::Click, this, [this, grid] { TickClick(*grid); });
    for (const auto& [index, caption, left] : design.buttons) {
        QPushButton* button = addButton(index, caption, page);
        Place(button, left, design.buttonTop, 1800, 405);
        button->hide();
    }
    return grid;
}

void fm_qzfsigfilt::buildSignalPage()
{
    // Columns 3 to 6 are hidden. Choice reads the key, the kind and the select options from
    // columns 4, 5 and 6 by number, and layoutPage stretches column 2, so a change of the column
    // order must be carried into both.
    VSFG_Sigs = buildFilterPage(
        {1,
         "Signal Filter",
         "opt_sigFilt",
         {"INCLUDE ALL Signals in Zepora", "INCLUDE ONLY the Signals below in Zepora"},
         "VSFG_Sigs",
         {"Selected", "Name", "Select Options", "_Contains Virtual Signals_", "_PC_", "_type_", "_advSel_"},
         {720, 2445, 5565, 915, 915, 690, 690},
         3,
         {{9, "Select ...", 1890}, {8, "Clear ...", 4170}, {10, "Reverse ...", 6450}},
         5940},
        opt_sigFilt, &fm_qzfsigfilt::opt_sigFilt_Click);
    connect(VSFG_Sigs, &FlexGrid::RowColChange, this, [this] { VSFG_Sigs_RowColChange(); });
    connect(VSFG_Sigs, &FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool&) { VSFG_Sigs_BeforeEdit(row, col); });
    connect(VSFG_Sigs, &FlexGrid::AfterEdit, this, [this](int row, int col) { VSFG_Sigs_AfterEdit(row, col); });
    Chk_Advanced = new QCheckBox("Advanced", C1El_Assist[1]);
    Chk_Advanced->setObjectName("Chk_Advanced");
    Chk_Advanced->hide();
}

void fm_qzfsigfilt::buildEquipmentPage()
{
    // Column 4 is hidden and holds the equipment key that Choice reads; column 3 is the last
    // visible one and takes the spare width in layoutPage.
    VSFG_Equip = buildFilterPage(
        {2,
         "Equipment Filter",
         "opt_equipFilt",
         {"INCLUDE ALL Equipment in Zepora", "INCLUDE ONLY the equipment below in Zepora"},
         "VSFG_Equip",
         {"Selected", "Name", "Location", "Description", "_PC_"},
         {720, 1980, 2250, 3975, 525},
         4,
         {{kClearAll, "Clear All", 2100}, {kSelectAll, "Select All", 4250}, {kReverse, "Reverse", 6400}},
         5950},
        opt_equipFilt, &fm_qzfsigfilt::opt_equipFilt_Click);
}

void fm_qzfsigfilt::buildPathPage()
{
    QWidget* page = C1El_Assist[3];
    C1Tab_Assist->addTab(page, "Path Finder");
    Opt_equip[0] = Option(page, "Opt_equip", 0, "INCLUDE ALL Equipment");
    Opt_equip[1] = Option(page, "Opt_equip", 1, "FIND PATH Between");
    Place(Opt_equip[0], 250, 60, 4000, 300);
    Place(Opt_equip[1], 250, 400, 9000, 300);
    Opt_equip[0]->setChecked(true);
    cmb_bfs_depth = new QComboBox(page);
    cmb_bfs_depth->setObjectName("cmb_bfs_depth");
    Place(cmb_bfs_depth, 4600, 40, 1400, 315);
    cmb_BFS_Option = new QComboBox(page);
    cmb_BFS_Option->setObjectName("cmb_BFS_Option");
    Place(cmb_BFS_Option, 6120, 40, 3495, 315);
    cmb_bfs_depth->hide();
    cmb_BFS_Option->hide();
    for (int side : {0, 1}) {
        // Side 0 is the start list and side 1 the end list. Both keep the equipment key in the
        // hidden column 1, and a change of row in either renews the caption of the path option.
        FlexGrid* grid = ListGrid(page, QString("VSFG_EquPath(%1)").arg(side),
                                  {side == 0 ? "Starting Equipment" : "Ending Equipment", "_PC_"}, {3600, 510}, 1);
        Place(grid, side == 0 ? 250 : 4700, 810, 4005, 5445);
        connect(grid, &FlexGrid::RowColChange, this, [this] { PathCaptionSet(); });
        VSFG_EquPath[size_t(side)] = grid;
    }
    for (int index : {0, 1})
        connect(Opt_equip[size_t(index)], &QRadioButton::clicked, this, [this, index] { Opt_equip_Click(index); });
}

void fm_qzfsigfilt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event; once activated_ is set, a later one does not
    // load the lists again.
    if (!activated_)
        Form_Activate();
}

void fm_qzfsigfilt::opt_sigFilt_Click(int index)
{
    // The option's index is itself the mode that the steps read: 0 takes every signal, 1 the
    // ticked ones.
    signalMode_ = index;
    filterOptionSet(opt_sigFilt, index, VSFG_Sigs, {8, 9, 10});
    Chk_Advanced->hide();
    TabCaptionsSet();
}

void fm_qzfsigfilt::opt_equipFilt_Click(int index)
{
    equipMode_ = index;
    filterOptionSet(opt_equipFilt, index, VSFG_Equip, {kClearAll, kSelectAll, kReverse});
    TabCaptionsSet();
}

void fm_qzfsigfilt::filterOptionSet(const std::array<QRadioButton*, 2>& options, int index, FlexGrid* list,
                                    std::initializer_list<int> buttons)
{
    // The two options share a parent, so checking one unchecks the other. That keeps the buttons
    // in step with the mode when the method is called from code and not by a click.
    options[size_t(index)]->setChecked(true);
    const bool only = index == 1;
    list->setVisible(only);
    for (int button : buttons)
        cmd_action[button]->setVisible(only);
}

void fm_qzfsigfilt::Opt_equip_Click(int index)
{
    Opt_equip[size_t(index)]->setChecked(true);
    const bool find = index == 1;
    for (QWidget* control : {static_cast<QWidget*>(VSFG_EquPath[0]), static_cast<QWidget*>(VSFG_EquPath[1]),
                             static_cast<QWidget*>(cmb_BFS_Option), static_cast<QWidget*>(cmb_bfs_depth)})
        control->setVisible(find);
    TabCaptionsSet();
}

void fm_qzfsigfilt::TabCaptionsSet()
{
    // The lambda is given the "include all" option, so a checked button means that the filter is
    // off. With opt_sigFilt[1] chosen, opt_sigFilt[0] is unchecked and tab 1 reads "Signal Filter
    // ON".
    const auto onOff = [](const QRadioButton* off) { return off->isChecked() ? QString("OFF") : QString("ON"); };
    C1Tab_Assist->setTabText(1, "Signal Filter " + onOff(opt_sigFilt[0]));
    C1Tab_Assist->setTabText(2, "Equipment Filter " + onOff(opt_equipFilt[0]));
    C1Tab_Assist->setTabText(3, "Fault Find Assistant " + onOff(Opt_equip[0]));
}

void fm_qzfsigfilt::PathCaptionSet()
{
    // The header row, no row and a row past the end give an empty name, which leaves that half out
    // of the caption. Start "K1" and end "K2" give "FIND PATH between: K1   and    K2".
    const auto chosen = [](const FlexGrid* list) {
        const int row = list->Row();
        return row > 0 && row < list->Rows() ? list->TextMatrix(row, 0).trimmed() : QString();
    };
    const QString start = chosen(VSFG_EquPath[0]);
    const QString end = chosen(VSFG_EquPath[1]);
    QString caption = "FIND PATH";
    if (!start.isEmpty())
        caption += " between: " + start;
    if (!end.isEmpty())
        caption += "   and    " + end;
    Opt_equip[1]->setText(caption);
}

void fm_qzfsigfilt::cmd_action_Click(int index)
{
    // Qt does not support exceptions passing through its event handling, so they end here.
    // QzfStopped is not a std::exception and would not be caught; QzfRunAll turns it into kQzfStay
    // before it gets this far.
    try {
        switch (index) {
        case kOk:
            OkClick();
            break;
        case kCancel:
            OCreateQZF = false;
            // The base method is named outright because the override of reject calls this command,
            // and the two would call each other without end. The base still reaches the override
            // of done.
            QDialog::reject();
            break;
        case kHelp:
            HelpShowTopic(kHelpTopic);
            break;
        case kClearAll:
        case kSelectAll:
        case kReverse:
            EquipmentCommand(index);
            break;
        default:
            SignalButtonClick(index);
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt cmd_action click");
        // An exception out of OkClick skips its own SetBusy(false). Without this call the pages
        // and buttons would stay disabled and done would refuse to close the dialog.
        SetBusy(false);
    }
}

// A run of the steps disables the dialog's buttons until it is through.
void fm_qzfsigfilt::SetBusy(bool busy)
{
    // Set before OkEnable, which reads it. Disabling the tab widget also disables the controls on
    // its pages, so the lists cannot be changed by the user during a run.
    busy_ = busy;
    C1Tab_Assist->setEnabled(!busy);
    OkEnable();
    for (int index : {kCancel, kHelp})
        cmd_action[index]->setEnabled(!busy);
    if (busy) {
        qint16 saved = 0;
        XHourglass(true, saved);
    } else {
        XPointerDefault();
    }
}

// Ok runs the steps over the dialog's connection: it is enabled only while the dialog has one and
// no run is under way.
void fm_qzfsigfilt::OkEnable() { cmd_action[kOk]->setEnabled(!busy_ && db_); }

QzfChoice fm_qzfsigfilt::Choice() const
{
    QzfChoice choice;
    choice.SignalMode = signalMode_;
    choice.EquipMode = equipMode_;
    choice.Advanced = advanced_;
    choice.PathMode = Opt_equip[1]->isChecked();
    choice.Grey = opt_hide_dim[0]->isChecked();
    // A combo box without a current entry gives an invalid value, which reads as 0.
    choice.ViewOption = cmb_BFS_Option->currentData().toInt();
    // The index stands for the number of paths less one, so the third entry gives 2, meaning three
    // paths. An empty box has index -1, which is raised to 0.
    choice.Depth = std::max(cmb_bfs_depth->currentIndex(), 0);
    // Key -1 marks an end without a current data row, and its name is emptied with it, so a name
    // never goes without a key.
    const auto ends = [](const FlexGrid* list, qint32& key, QString& name) {
        const int row = list->Row();
        key = row >= 1 && row < list->Rows() ? qint32(list->ValueMatrix(row, 1)) : -1;
        name = key == -1 ? QString() : list->TextMatrix(row, 0);
    };
    ends(VSFG_EquPath[0], choice.StartPC, choice.StartName);
    ends(VSFG_EquPath[1], choice.EndPC, choice.EndName);
    // Row 0 is the header. A tick is held as the text "True" in column 0; any other text counts as
    // not ticked.
    for (int row = 1; row < VSFG_Sigs->Rows(); ++row)
        choice.Signals.push_back({qint32(VSFG_Sigs->ValueMatrix(row, 4)), qint32(VSFG_Sigs->ValueMatrix(row, 5)),
                                  VSFG_Sigs->TextMatrix(row, 0) == "True", qint32(VSFG_Sigs->ValueMatrix(row, 6))});
    for (int row = 1; row < VSFG_Equip->Rows(); ++row)
        choice.Equipment.push_back({qint32(VSFG_Equip->ValueMatrix(row, 4)), VSFG_Equip->TextMatrix(row, 0) == "True"});
    return choice;
}

QzfCancelBox::QzfCancelBox(QzfRun& run) : run_(run)
{
    XCancelBoxShow(QStringLiteral("Fault Find"), box_);
    sinceYield_.start();
    // The function keeps a pointer to this object, so it must not outlive it; that is why the
    // class cannot be copied and why the destructor takes the function back.
    run_.Between = [this] {
        constexpr qint64 kYieldMs = 100;
        // Steps may call this very often, so messages are handled only after 100 ms: a call at 40
        // ms skips them, one at 120 ms runs DoEvents. The clock restarts afterwards, so the time
        // spent there does not count towards the next wait.
        if (sinceYield_.elapsed() >= kYieldMs) {
            DoEvents();
            sinceYield_.restart();
        }
        // Tested on each call, also when no messages were handled. The exception unwinds the step
        // that is writing, which is how its unit comes to be rolled back.
        if (XCancelBoxCancelled(box_))
            throw QzfStopped{};
    };
}

QzfCancelBox::~QzfCancelBox()
{
    // The function goes first, so that nothing can call it once the box is unloaded.
    run_.Between = {};
    XCancelBoxUnload(box_);
}

// One run at a time, holding the dialog's connection for as long as it lasts: the dialog may let
// it go meanwhile only once the run is through.
void fm_qzfsigfilt::OkClick()
{
    if (busy_ || !db_)
        return;
    const dao::DatabasePtr db = db_;
    // The message loop turns during the run, so the dialog may be destroyed before QzfRunAll
    // returns. The pointer then becomes null by itself.
    const QPointer<fm_qzfsigfilt> alive(this);
    SetBusy(true);
    // Choice is read once, so the steps work on a copy of the settings and not on the controls.
    // Without a schematic window, or when it brings no path table, the dialog's own ownPaths_
    // takes the results.
    QzfRun run{.Db = *db,
               .Slot = IMyIndex,
               .Choice = Choice(),
               .Paths = IRefSchematic && IRefSchematic->Paths ? IRefSchematic->Paths : &ownPaths_};
    QzfStepResult result = kQzfGoOn;
    {
        // The inner block ends the Cancel box before the result is looked at, also when an
        // exception leaves the run.
        QzfCancelBox cancel(run);
        result = QzfRunAll(run);
    }
    // Nothing of the object may be touched after its destruction, so this test stands before the
    // first use of a member.
    if (!alive)
        return;
    ONewQzfPC = run.NewQzfPC;
    // Must come before accept, since done returns without closing while busy_ is set.
    SetBusy(false);
    if (result == kQzfStay)
        return;
    // A failed run closes the dialog through accept as well, so the caller must go by OCreateQZF
    // and not by the dialog's result code.
    OCreateQZF = result == kQzfGoOn;
    QDialog::accept();
}

void fm_qzfsigfilt::reject()
{
    // Esc arrives here and is treated like the Cancel button, but is ignored during a run.
    if (!busy_)
        cmd_action_Click(kCancel);
}

void fm_qzfsigfilt::done(int result)
{
    // The steps of a run yield to the message loop and work on the dialog's connection: nothing
    // ends the dialog before they are through.
    if (busy_)
        return;
    // An error while placing or closing is logged and does not keep the dialog open; the
    // connection is dropped afterwards in either case.
    try {
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceFaultFind], 0);
        if (db_)
            db_->Close();
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_qzfsigfilt Form_Unload");
    }
    // A click still on its way to Ok (a double-click's second) finds it disabled.
    db_.reset();
    OkEnable();
    QDialog::done(result);
}

void fm_qzfsigfilt::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int innerWidth = Twips(width());
    const int innerHeight = Twips(height(), true);
    // The buttons stand in a column at the right edge. For a width of 11265 twips and a button of
    // 975, the column starts at 11265 - 975 - 80 = 10210 and the tab widget gets 10110, before
    // rounding to pixels.
    const int okLeft = innerWidth - Twips(cmd_action[kOk]->width()) - 80;
    for (int index : {kOk, kCancel, kHelp}) {
        QPushButton* button = cmd_action[index];
        // The button numbers 0, 1 and 2 double as places in the column, giving tops of 120, 620
        // and 1120 twips.
        button->move(TwipsToPixelsX(okLeft), TwipsToPixelsY(120 + index * 500));
    }
    Place(C1Tab_Assist, 0, 0, std::max(okLeft - 100, 300), std::max(innerHeight, 300));
}

bool fm_qzfsigfilt::eventFilter(QObject* watched, QEvent* event)
{
    // A widget already has its new size when its resize event is delivered, so layoutPage can read
    // it here. The event is then passed on as usual.
    if (event->type() == QEvent::Resize)
        for (int page = 0; page < 4; ++page)
            if (watched == C1El_Assist[size_t(page)])
                layoutPage(page);
    return QDialog::eventFilter(watched, event);
}

void fm_qzfsigfilt::layoutPage(int page)
{
    QWidget* panel = C1El_Assist[size_t(page)];
    const int pageWidth = Twips(panel->width());
    const int pageHeight = Twips(panel->height(), true);
    // Replaces negative values only: -20 becomes 100, while 40 stays 40.
    const auto atLeast100 = [](int value) { return value < 0 ? 100 : value; };
    const auto top = [](const QWidget* w) { return Twips(w->y(), true); };
    const auto left = [](const QWidget* w) { return Twips(w->x()); };
    const auto setHeight = [](QWidget* w, int twips) { w->resize(w->width(), TwipsToPixelsY(twips)); };
    const auto fitList = [&](FlexGrid* list, const std::array<int, 3>& buttons, int lastCol) {
        // Works upwards from the page's lower edge. On a page 6000 high with buttons of 405, the
        // buttons go to 5555, and a list starting at 750 gets a height of 5555 - 750 - 300 = 4505.
        const int buttonTop = atLeast100(pageHeight - Twips(cmd_action[buttons[0]]->height(), true) - 40);
        for (int button : buttons)
            cmd_action[button]->move(cmd_action[button]->x(), TwipsToPixelsY(buttonTop));
        Place(list, left(list), top(list), atLeast100(pageWidth - left(list)), atLeast100(buttonTop - top(list) - 300));
        int others = 0;
        for (int col = 0; col < lastCol; ++col)
            others += list->ColWidth(col);
        // The last visible column takes what the columns before it leave, less gSysMetrics[3] and
        // 50. Hidden columns come after it and are not counted. Where nothing is left, it keeps
        // its width.
        const int rest = Twips(list->width()) - others - gSysMetrics[3] - 50;
        if (rest >= 1)
            list->setColWidth(lastCol, rest);
    };
    switch (page) {
    case 0:
        setHeight(txt_AssistSum, atLeast100(pageHeight - top(txt_AssistSum) - 40));
        break;
    case 1:
        fitList(VSFG_Sigs, {8, 9, 10}, 2);
        break;
    case 2:
        fitList(VSFG_Equip, {kClearAll, kSelectAll, kReverse}, 3);
        break;
    default: {
        const int listHeight = atLeast100(pageHeight - top(VSFG_EquPath[0]) - 100);
        setHeight(VSFG_EquPath[0], listHeight);
        setHeight(VSFG_EquPath[1], listHeight);
        // The option box is set against the right edge and the depth box to its left. A page of
        // 10000 with boxes of 3495 and 1400 gives 6405 and 4805; on a narrow page they stop at 60
        // and 10.
        int optionLeft = pageWidth - Twips(cmb_BFS_Option->width()) - 100;
        if (optionLeft < 100)
            optionLeft = 60;
        cmb_BFS_Option->move(TwipsToPixelsX(optionLeft), cmb_BFS_Option->y());
        cmb_bfs_depth->move(TwipsToPixelsX(std::max(optionLeft - 200 - Twips(cmb_bfs_depth->width()), 10)),
                            cmb_bfs_depth->y());
        break;
    }
    }
}

bool QzfAssistantShow(qint16 slot, QzfSchematicLink* schematic, qint16 tabIndex, QWidget* parent, qint32& newCentre)
{
    fm_qzfsigfilt dialog(parent);
    // The inputs must be set before ExecModal, because loading starts from the dialog's show
    // event.
    dialog.IMyIndex = slot;
    dialog.IRefSchematic = schematic;
    dialog.ITabIndex = tabIndex;
    ExecModal(dialog);
    // The outputs are members, so they are read while the dialog still exists. After Cancel,
    // OCreateQZF is false.
    newCentre = dialog.ONewQzfPC;
    dialog.IRefSchematic = nullptr;
    return dialog.OCreateQZF;
}
