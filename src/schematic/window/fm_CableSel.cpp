/*
 * Shows a slot's cables in a grid and lets the user find one and decide what to do with it:
 * connect it, connect it with its ends swapped, open it in a label view or recentre on its
 * equipment. The state lives in selection_, which holds the targets, the recordset, the box in use
 * and the choice; the dialog feeds it and redraws from its signals. Activation loads the
 * recordset, a row change reads the current cable and updates the preview, and the find boxes
 * search through CabFindDrv, whose result returns through showFound. The targets must be set
 * before the dialog is activated. However the dialog ends, done() stores its settings, and the
 * answer is left as the choice in selection_.
 */
#include "schematic/window/fm_CableSel.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labels/base/M_LabelCmds.h"
#include "labels/base/M_LabelRecs.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kHelpTopic = 12;
// These are positions in kColumns, whose first three entries are hidden, so the first visible
// column is 3. Column 6, the signal, has no find box. A change to the order of kColumns needs the
// same change here.
constexpr int kColEndAEquip = 3, kColATerm = 4, kColCableID = 5, kColBTerm = 7, kColEndBEquip = 8;
// The grid column under each find box.
constexpr std::array<int, kCableFindBoxes> kBoxColumns{kColEndAEquip, kColATerm, kColCableID, kColBTerm, kColEndBEquip};
const std::array<QString, kCableFindBoxes> kBoxTips{"Search End A Equipment", "Search End A Termination",
                                                    "Search Cable ID", "Search End B Termination",
                                                    "Search End B Equipment"};
// Indexed by find box. An empty caption hides the check box, as happens for the two equipment
// boxes.
const std::array<QString, kCableFindBoxes> kCheckCaptions{QString(), "Find Cables without Equipment connected to END A",
                                                          "Find Cables without Equipment connected to either End",
                                                          "Find Cables without Equipment connected to END B",
                                                          QString()};
const QColor kFound(128, 255, 128);
const QColor kNotFound(255, 128, 128);

struct GridColumn {
    const char* caption;
    const char* field;
    int width;  // twips; 0 hidden
};
constexpr GridColumn kColumns[] = {{"G_TZZPC", "G_TZZPC", 0},
                                   {"LZZAPPI", "LZZAPPI", 0},
                                   {"LZZBPPI", "LZZBPPI", 0},
                                   {"End A Equipment", "TEQ.TEQNA", 3334},
                                   {"A Termination", "LZZAD", 3334},
                                   {"Cable ID", "LZZIC", 3334},
                                   {"Signal", "LZZST", 2725},
                                   {"B Termination", "LZZBD", 3334},
                                   {"End B Equipment", "TEQ_A.TEQNA", 3334}};

// The new style sheet replaces the widget's earlier one, so both colours are given each time. An
// invalid colour has the name of black, so callers must substitute another, as showPreview does.
void Paint(QWidget* widget, const QColor& back, const QColor& fore = Qt::black)
{
    widget->setStyleSheet(QString("background-color: %1; color: %2;").arg(back.name(), fore.name()));
}

// A strip of the dialog, `heightTwips` high.
template <typename Strip>
Strip* NewStrip(QWidget* dialog, const char* name, int heightTwips)
{
    // The fixed height keeps the strip as it is when the dialog grows; the grid, added with a
    // stretch of 1, takes the extra room.
    auto* strip = new Strip(dialog);
    strip->setObjectName(name);
    strip->setFixedHeight(TwipsToPixelsY(heightTwips));
    return strip;
}

QLabel* BoxLabel(QWidget* parent, const QString& name, bool bordered)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont("Courier New", 8));
    if (bordered)
        label->setFrameShape(QFrame::Box);
    return label;
}

}  // namespace

// Builds the window and ties it to selection_'s signals. No records are loaded here; that waits
// for Form_Activate, when the targets are known.
fm_CableSel::fm_CableSel(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_CableSel");
    setWindowTitle(" ");
    buildWindow();
    connect(&selection_, &CableSelection::findEnded, this, &fm_CableSel::showFound);
    // A swap shows the current cable's ends the other way round.
    connect(&selection_, &CableSelection::choiceChanged, this, [this](CableSelection::Choice choice) {
        // A choice may change while no recordset or no row is there, and then there is no cable to
        // show again.
        const dao::RecordsetPtr rs = selection_.labels();
        if ((choice == CableSelection::Connect || choice == CableSelection::ConnectSwapped) && rs
            && !(rs->EOF_() && rs->BOF()))
            tdbg_cables_RowColChange();
    });
    // The check box says what "without equipment" means for the box in use.
    connect(&selection_, &CableSelection::focusedBoxChanged, this, [this](int box) {
        // A negative box means that none is in use; the check box then keeps its last caption.
        if (box < 0)
            return;
        const QString caption = kCheckCaptions[size_t(box)];
        chk_findunusedequip->setText(caption);
        // The check box stands in no layout, so it has to be resized by hand to fit its new
        // caption.
        chk_findunusedequip->adjustSize();
        chk_findunusedequip->setVisible(!caption.isEmpty());
    });
    resize(TwipsToPixelsX(11820), TwipsToPixelsY(8910));
    XFormCentre(this);
}

// The controls outlive this destructor and still signal while they are taken down (the grid's
// scroll bar, its row change): none of their signals may reach the dialog any more.
fm_CableSel::~fm_CableSel()
{
    // The handlers use members such as selection_, which are destroyed after this body but before
    // QWidget deletes the child controls. findChildren searches all levels, so it also reaches the
    // scroll bar inside the grid.
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
}

// Stacks the toolbar, the preview, the grid, the find panel and the buttons from top to bottom.
// The grid must exist before any CabFindBoxLayout, which reads its columns.
void fm_CableSel::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbar_main = new QToolBar(this);
    tbar_main->setObjectName("tbar_main");
    // The letters are the keys of tbarButtons and the commands toolbarButton understands;
    // keyPressEvent maps its Alt keys to the same letters.
    const std::pair<const char*, const char*> buttons[] = {{"A", "Add New Cable to Database"},
                                                           {"J", "Go to Single Vosta Label View"},
                                                           {"K", "Go to Multiple Vosta Label View"},
                                                           {"H", "Goto Zepora"}};
    const QMap<QString, QString> texts{{"A", "Add"}, {"J", "1 View"}, {"K", "Multi View"}, {"H", "Zepora"}};
    for (const auto& [key, tip] : buttons) {
        QAction* action = tbar_main->addAction(texts[key]);
        action->setObjectName(QString("tbar_main(%1)").arg(key));
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, [this, k = QString(key)] { toolbarButton(k); });
        tbarButtons[key] = action;
    }
    layout->addWidget(tbar_main);
    sspan_options = buildPreview();
    layout->addWidget(sspan_options);

    dat_labs = new DataControl(this);
    dat_labs->setObjectName("dat_labs");
    dat_labs->hide();
    tdbg_cables = new DBGrid(this);
    tdbg_cables->setObjectName("tdbg_cables");
    // The grid is for choosing a cable, so editing, adding and deleting in it are turned off. New
    // cables come through the toolbar's Add.
    tdbg_cables->setAllowUpdate(false);
    tdbg_cables->setAllowAddNew(false);
    tdbg_cables->setAllowDelete(false);
    buildColumns();
    tdbg_cables->setDataSource(dat_labs);
    connect(tdbg_cables, &DBGrid::RowColChange, this, [this](const QByteArray&, int) { tdbg_cables_RowColChange(); });
    connect(tdbg_cables, &DBGrid::ColResize, this, [this](int, bool&) { CabFindBoxLayout(); });
    // The find boxes stand under their columns as the grid scrolls sideways.
    connect(tdbg_cables->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { CabFindBoxLayout(); });
    layout->addWidget(tdbg_cables, 1);
    layout->addWidget(buildFindPanel());
    layout->addWidget(buildButtons());
}

// Appends the columns in the order of kColumns, which makes a column's index equal to its place in
// that table. The kCol constants and the find boxes depend on this.
void fm_CableSel::buildColumns()
{
    tdbg_cables->HoldFields();
    for (const GridColumn& column : kColumns) {
        DBGridColumn& added = tdbg_cables->Columns().Add(tdbg_cables->Columns().Count(), column.field);
        added.setCaption(column.caption);
        added.setVisible(column.width > 0);
        if (column.width > 0)
            added.setWidth(column.width);
    }
}

// Builds the picture of the cable between its two targets: the target names outside, the
// terminations and cable ID between them, and the equipment now in the database below. The swap
// button is made here, while the other entries of cmd_action come from buildButtons.
QFrame* fm_CableSel::buildPreview()
{
    auto* panel = NewStrip<QFrame>(this, "sspan_options", 1170);
    auto* grid = new QHBoxLayout(panel);
    sspan_Eq1_Left = BoxLabel(panel, "sspan_Eq1_Left", true);
    sspan_Eq1_Right = BoxLabel(panel, "sspan_Eq1_Right", true);
    cmd_action[3] = new QPushButton("Swap Cable Ends A <-> B", panel);
    cmd_action[3]->setObjectName("cmd_action(3)");
    connect(cmd_action[3], &QPushButton::clicked, this, [this] { cmd_action_Click(3); });
    auto* cable = new QVBoxLayout;
    auto* cableRow = new QHBoxLayout;
    lbl_Cab1_LeftTerm = BoxLabel(panel, "lbl_Cab1_LeftTerm", false);
    lbl_Cab1_CID = BoxLabel(panel, "lbl_Cab1_CID", false);
    lbl_Cab1_CID->setFont(QFont("Courier New", 9, QFont::Bold));
    Paint(lbl_Cab1_CID, Qt::black, Qt::white);
    lbl_Cab1_RightTerm = BoxLabel(panel, "lbl_Cab1_RightTerm", false);
    for (QLabel* label : {lbl_Cab1_LeftTerm, lbl_Cab1_CID, lbl_Cab1_RightTerm})
        cableRow->addWidget(label);
    auto* equipRow = new QHBoxLayout;
    lbl_left_db_equ = BoxLabel(panel, "lbl_left_db_equ", true);
    lbl_right_db_equ = BoxLabel(panel, "lbl_right_db_equ", true);
    equipRow->addWidget(lbl_left_db_equ);
    equipRow->addWidget(lbl_right_db_equ);
    cable->addLayout(cableRow);
    cable->addLayout(equipRow);
    grid->addWidget(sspan_Eq1_Left, 1);
    grid->addLayout(cable, 3);
    grid->addWidget(sspan_Eq1_Right, 1);
    grid->addWidget(cmd_action[3]);
    // Stays hidden until showPreview has a cable to show.
    panel->hide();
    return panel;
}

// The panel has no layout manager. The find boxes get their places from CabFindBoxLayout, which
// keeps them under the grid's columns, and the rest is placed once here.
QWidget* fm_CableSel::buildFindPanel()
{
    auto* panel = NewStrip<QWidget>(this, "sspan_find", 720);
    for (int box = 0; box < kCableFindBoxes; ++box) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString("txt_find(%1)").arg(box));
        edit->setToolTip(kBoxTips[size_t(box)]);
        edit->setMaxLength(30);
        edit->setFont(QFont("Courier New", 8));
        // eventFilter learns of the focus and the step keys through this.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, box] {
            // Text set by CabFindBoxSync must not start a search, so changeEnabled_ is down
            // meanwhile. The key 0 stands for typed text rather than one of the four steps.
            if (changeEnabled_)
                CabFindDrv(box, 0);
        });
        txt_find[size_t(box)] = edit;
    }
    const char* tips[] = {"Goto First Matching Entry", "Goto Previous Matching Entry", "Goto Next Matching Entry",
                          "Goto Last Matching Entry"};
    const char* glyphs[] = {"|<", "<", ">", ">|"};
    const int keys[] = {CableFinder::kFirst, CableFinder::kPrevious, CableFinder::kNext, CableFinder::kLast};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(glyphs[i], panel);
        button->setObjectName(QString("cmd_arrows(%1)").arg(i));
        button->setToolTip(tips[i]);
        // Keeps the focus in the find box, so the user can step and go on typing.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, key = keys[i]] {
            // The arrows step within the box last in use and do nothing until one has had the
            // focus since the last activation.
            if (selection_.focusedBox() >= 0)
                CabFindDrv(selection_.focusedBox(), key);
        });
        // The buttons are 400 twips apart and 380 wide, so the fourth runs from 1230 to 1610 and
        // ends before the check box at 1800.
        button->setGeometry(TwipsToPixelsX(30) + i * TwipsToPixelsX(400), TwipsToPixelsY(360), TwipsToPixelsX(380),
                            TwipsToPixelsY(300));
        cmd_arrows[size_t(i)] = button;
    }
    chk_findunusedequip = new QCheckBox("Find Cables without Equipment connected", panel);
    chk_findunusedequip->setObjectName("chk_findunusedequip");
    chk_findunusedequip->setToolTip("Cable must not be connected to Equipment");
    chk_findunusedequip->move(TwipsToPixelsX(1800), TwipsToPixelsY(380));
    chk_findunusedequip->adjustSize();
    // Goes straight to selection_, which applies the restriction when it searches; Form_Activate
    // passes the starting state.
    connect(chk_findunusedequip, &QCheckBox::toggled, &selection_, &CableSelection::setWithoutEquipment);
    return panel;
}

QWidget* fm_CableSel::buildButtons()
{
    auto* panel = NewStrip<QWidget>(this, "sspan_buttons", 675);
    auto* row = new QHBoxLayout(panel);
    row->addStretch();
    // The numbers are the cases of cmd_action_Click; the order here is merely the order on screen.
    const std::pair<int, const char*> buttons[] = {{2, "&Ok"}, {1, "&Help"}, {0, "&Cancel"}};
    for (const auto& [index, caption] : buttons) {
        auto* button = new QPushButton(caption, panel);
        button->setObjectName(QString("cmd_action(%1)").arg(index));
        // QDialog could otherwise make one of these its default button and press it on Enter, for
        // instance while the user types in a find box.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmd_action_Click(i); });
        row->addWidget(button);
        cmd_action[size_t(index)] = button;
    }
    return panel;
}

// Activation comes again whenever the user returns from another window, so the records are read
// afresh and Form_Activate must be repeatable.
bool fm_CableSel::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

// Loads the slot's labels and sets every control from selection_ and the slot. The order matters:
// the recordset goes to selection_ before its remembered cable is looked for, and the row is read
// last, when targets, restriction and boxes are in place.
void fm_CableSel::Form_Activate()
{
    try {
        const CableSelTargets& targets = selection_.targets();
        DBSlotInfo& slot = gDBSlots[targets.slot];
        XFormPlacement(this, slot.Placement[kPlaceCableSel], -1);
        SlotDataControlSet(*dat_labs, targets.slot);
        dat_labs->RecordSource = LiveLabelRecordSource(targets.slot);
        dat_labs->Refresh();
        // Handed over after Refresh, so that selection_ works on the recordset the grid is
        // showing.
        selection_.setLabels(dat_labs->Recordset());
        if (selection_.returnToRemembered()) {
            // Brings the remembered cable to the middle of the grid. With 20 visible rows this
            // asks for the bookmark 10 rows above the current one and makes that the first row.
            // Near the start of the list there may be no such row; the bookmark is then empty and
            // the grid stays as it is.
            const QByteArray top = tdbg_cables->GetBookmark(-tdbg_cables->VisibleRows() / 2);
            if (!top.isEmpty())
                tdbg_cables->setFirstRow(top);
        }
        tbarButtons["A"]->setEnabled(slot.PUZZAA != 0 && slot.PUZZSE != 0);
        // Taken afresh here; toolbarButton passes this copy to LabelAdd.
        SYNC_GetAll(targets.slot, syncCopy_);
        for (QLabel* label : {lbl_Cab1_LeftTerm, lbl_Cab1_CID, lbl_Cab1_RightTerm, lbl_left_db_equ, lbl_right_db_equ})
            label->show();
        sspan_Eq1_Left->setText(targets.leftName);
        sspan_Eq1_Right->setText(targets.rightName);
        // Left fore, left back, right fore, right back.
        const std::array<qint32, 4> colours = selection_.targetColours();
        // Paint takes the back colour before the fore colour, the reverse of their order in the
        // array, hence 1 before 0 and 3 before 2.
        Paint(sspan_Eq1_Left, XColourToQColor(colours[1]), XColourToQColor(colours[0]));
        Paint(sspan_Eq1_Right, XColourToQColor(colours[3]), XColourToQColor(colours[2]));
        // Mode 0 shows both targets, 1 the left one and 2 the right one.
        sspan_Eq1_Left->setVisible(targets.mode == 0 || targets.mode == 1);
        sspan_Eq1_Right->setVisible(targets.mode == 0 || targets.mode == 2);
        CabFindBoxLayout();
        chk_findunusedequip->setChecked(slot.CableSelUnusedEquip != 0);
        // setChecked signals only when the state changes, so the state is passed on explicitly for
        // the case where it stayed the same.
        selection_.setWithoutEquipment(chk_findunusedequip->isChecked());
        selection_.setFocusedBox(-1);
        // From here on, typing in the find boxes starts searches.
        changeEnabled_ = true;
        tdbg_cables_RowColChange();
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_CableSel Form_Activate");
    }
}

// Puts each find box under its grid column. A column's Left moves with scrolling and its Width
// with resizing, so this runs after either, and after a resize of the dialog. The width never
// falls below 20 twips, so a column drawn very narrow still has a box.
void fm_CableSel::CabFindBoxLayout()
{
    const int top = TwipsToPixelsY(40);
    for (int box = 0; box < kCableFindBoxes; ++box) {
        const DBGridColumn& column = tdbg_cables->Columns(kBoxColumns[size_t(box)]);
        const int left = TwipsToPixelsX(column.Left());
        txt_find[size_t(box)]->setGeometry(left, top, std::max(TwipsToPixelsX(20), TwipsToPixelsX(column.Width())),
                                           TwipsToPixelsY(285));
    }
}

// Reads the current cable into selection_ and sets the toolbar and preview to match. The column
// tells which end the user points at: 3 and 4 mean end A, 7 and 8 end B, and the cable ID or
// signal neither end. It also runs without a grid event, after an activation or a swap.
void fm_CableSel::tdbg_cables_RowColChange()
{
    const int col = tdbg_cables->Col();
    selection_.readCurrent(col == kColEndAEquip || col == kColATerm   ? CableSelection::End::A
                           : col == kColBTerm || col == kColEndBEquip ? CableSelection::End::B
                                                                      : CableSelection::End::None);
    // A key of 0 or less means no cable on the current row, so the label views have nothing to
    // open and the preview is hidden.
    const bool hasRow = selection_.cablePC() > 0;
    tbarButtons["H"]->setEnabled(selection_.atEquipment());
    tbarButtons["J"]->setEnabled(hasRow);
    tbarButtons["K"]->setEnabled(hasRow);
    if (!hasRow) {
        sspan_options->hide();
        return;
    }
    showPreview();
}

void fm_CableSel::showPreview()
{
    const CableSelPreview preview = selection_.preview();
    lbl_Cab1_CID->setText(preview.cableId);
    lbl_Cab1_LeftTerm->setText(preview.leftTerm);
    lbl_Cab1_RightTerm->setText(preview.rightTerm);
    lbl_left_db_equ->setText(preview.leftEquip);
    lbl_right_db_equ->setText(preview.rightEquip);
    const QColor endA = tdbg_cables->Columns(kColEndAEquip).BackColor();
    const QColor endB = tdbg_cables->Columns(kColEndBEquip).BackColor();
    // The preview's texts already come as left and right, but the colours are read from the grid
    // by end, so the swap is applied to them here. With swapped ends the left label takes the
    // colour of the End B column.
    const QColor left = preview.swapped ? endB : endA, right = preview.swapped ? endA : endB;
    const QColor grey(224, 224, 224);
    // A column without a colour of its own gives an invalid one; grey stands in for it.
    Paint(lbl_left_db_equ, left.isValid() ? left : grey);
    Paint(lbl_right_db_equ, right.isValid() ? right : grey);
    for (QLabel* label : {lbl_Cab1_LeftTerm, lbl_Cab1_RightTerm})
        Paint(label, Qt::white);
    sspan_options->show();
}

// Takes the four step values as moves to a matching entry and any other key as a search for the
// box's text. The result is not returned: selection_ reports it through findEnded, which leads to
// showFound.
void fm_CableSel::CabFindDrv(int box, int key)
{
    const bool stepKey = key == CableFinder::kFirst || key == CableFinder::kLast || key == CableFinder::kPrevious
                         || key == CableFinder::kNext;
    if (stepKey)
        selection_.findStep(box, key);
    else
        selection_.findTyped(box, txt_find[size_t(box)]->text());
}

void fm_CableSel::showFound(int box, CableSelection::Found found)
{
    // The recordset stands on the hit, so its bookmark is the row to mark. Clearing first leaves
    // one marked row; after a failed search the earlier mark stays.
    if (found == CableSelection::Found::Yes) {
        tdbg_cables->SelBookmarks().Clear();
        tdbg_cables->SelBookmarks().Add(selection_.labels()->Bookmark());
    }
    // Green tells of a hit; any other result colours the box red.
    Paint(txt_find[size_t(box)], found == CableSelection::Found::Yes ? kFound : kNotFound);
}

// Makes a box the one in use. The boxes are first painted white to remove the colours of earlier
// searches. Setting the focused box also updates the check box's caption through
// focusedBoxChanged, and the box's text is then matched to the current cable.
void fm_CableSel::findBoxFocused(int box)
{
    showBoxColumn(box);
    for (QLineEdit* edit : txt_find)
        Paint(edit, Qt::white);
    selection_.setFocusedBox(box);
    CabFindBoxSync(box);
}

// Scrolls the grid sideways until the box's column shows: its box comes into view under it.
void fm_CableSel::showBoxColumn(int box)
{
    // Aims at the topmost row in view, so scrolling to the cell moves the grid sideways and not up
    // or down. An empty grid gives -1 and is left alone.
    const int row = tdbg_cables->rowAt(0);
    if (row >= 0)
        tdbg_cables->scrollTo(tdbg_cables->model()->index(row, kBoxColumns[size_t(box)]));
}

// Shows the current cable's text in the box if selection_ offers one; without an offer the user's
// text stays.
void fm_CableSel::CabFindBoxSync(int box)
{
    QLineEdit* edit = txt_find[size_t(box)];
    const std::optional<QString> current = selection_.boxTextToShow(box, edit->text());
    if (!current)
        return;
    // Without this, setText would signal a change and start a typed search.
    changeEnabled_ = false;
    edit->setText(*current);
    changeEnabled_ = true;
}

// Handles the find boxes' focus and step keys. A focus event goes on to the box, which still needs
// it, while a step key is used up here: Up and Down go to the previous and next match, Page Up and
// Page Down to the first and last.
bool fm_CableSel::eventFilter(QObject* watched, QEvent* event)
{
    for (int box = 0; box < kCableFindBoxes; ++box) {
        if (watched != txt_find[size_t(box)])
            continue;
        if (event->type() == QEvent::FocusIn)
            findBoxFocused(box);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const std::pair<int, int> steps[] = {{Qt::Key_Up, CableFinder::kPrevious},
                                                 {Qt::Key_Down, CableFinder::kNext},
                                                 {Qt::Key_PageUp, CableFinder::kFirst},
                                                 {Qt::Key_PageDown, CableFinder::kLast}};
            for (const auto& [qtKey, step] : steps) {
                if (key == qtKey) {
                    CabFindDrv(box, step);
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void fm_CableSel::keyPressEvent(QKeyEvent* event)
{
    // Needs Alt alone, so Ctrl+Alt combinations pass to the base class.
    if (event->modifiers() == Qt::AltModifier) {
        const QMap<int, QString> keys{{Qt::Key_A, "A"}, {Qt::Key_1, "J"}, {Qt::Key_L, "K"}, {Qt::Key_S, "H"}};
        const auto found = keys.find(event->key());
        if (found != keys.end()) {
            // The key of a disabled button does nothing but is still used up, so keyboard and
            // toolbar allow the same commands.
            if (tbarButtons[*found]->isEnabled())
                toolbarButton(*found);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Add works with the dialog open; the other three end it and leave their command as the choice for
// the caller to carry out.
void fm_CableSel::toolbarButton(const QString& key)
{
    if (key == "A") {
        LabelCommandView view;
        view.slot = selection_.targets().slot;
        // The view borrows plain pointers, so it is good only for this call, while dat_labs keeps
        // the database and recordset.
        view.database = dat_labs->Database().get();
        view.recordset = dat_labs->Recordset().get();
        view.sync = &syncCopy_;
        // LabelAdd calls this to see its changes. The refreshed recordset must go to selection_ as
        // well, or it would go on working with the earlier one.
        view.refresh = [this] {
            dat_labs->Refresh();
            selection_.setLabels(dat_labs->Recordset());
            return dat_labs->Recordset().get();
        };
        LabelAdd(view, false, false);
    } else if (key == "J" || key == "K" || key == "H") {
        closeWith(key == "J"   ? CableSelection::SingleView
                  : key == "K" ? CableSelection::MultipleView
                               : CableSelection::Recentre);
    }
}

void fm_CableSel::cmd_action_Click(int index)
{
    switch (index) {
    case 0:
        closeWith(CableSelection::Nothing);
        break;
    case 1:
        HelpShowTopic(kHelpTopic);
        break;
    case 2:
        // Ok confirms the choice as it stands, including a swap made with button 3, which changes
        // the choice without closing the dialog.
        closeWith(selection_.choice());
        break;
    case 3:
        selection_.swapEnds();
        break;
    default:
        break;
    }
}

// Ends the dialog with the given choice. closingOwn_ has to be raised before accept(), which calls
// done(): with the flag down, done() would replace the choice with Nothing.
void fm_CableSel::closeWith(CableSelection::Choice choice)
{
    closingOwn_ = true;
    selection_.setChoice(choice);
    accept();
}

void fm_CableSel::closeEvent(QCloseEvent* event)
{
    // Closing the window itself is not an answer, so a choice made so far, such as a swap, is
    // dropped.
    if (!closingOwn_)
        selection_.setChoice(CableSelection::Nothing);
    QDialog::closeEvent(event);
}

// Both accept() and reject() end up here, so this is the one place where the settings are stored,
// cancelled or not. The placement is taken before the base class hides the window.
void fm_CableSel::done(int result)
{
    // Esc and the window's close command end the dialog from outside its own buttons.
    if (!closingOwn_)
        selection_.setChoice(CableSelection::Nothing);
    DBSlotInfo& slot = gDBSlots[selection_.targets().slot];
    // Form_Activate reads this back to set the check box the next time.
    slot.CableSelUnusedEquip = selection_.withoutEquipment() ? 1 : 0;
    XFormPlacement(this, slot.Placement[kPlaceCableSel], 0);
    QDialog::done(result);
}

// The base class goes first, so the boxes are placed after it has handled the new size.
void fm_CableSel::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    CabFindBoxLayout();
}
