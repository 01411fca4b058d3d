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
constexpr int kColEndAEquip = 3, kColATerm = 4, kColCableID = 5, kColBTerm = 7, kColEndBEquip = 8;
// The grid column under each find box.
constexpr std::array<int, kCableFindBoxes> kBoxColumns{kColEndAEquip, kColATerm, kColCableID, kColBTerm, kColEndBEquip};
const std::array<QString, kCableFindBoxes> kBoxTips{"Search End A Equipment", "Search End A Termination",
                                                    "Search Cable ID", "Search End B Termination",
                                                    "Search End B Equipment"};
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

qint32 LongOr(const QVariant& value, qint32 nullValue) { return value.isNull() ? nullValue : value.toInt(); }

void Paint(QWidget* widget, const QColor& back, const QColor& fore = Qt::black)
{
    widget->setStyleSheet(QString("background-color: %1; color: %2;").arg(back.name(), fore.name()));
}

// A strip of the dialog, `heightTwips` high.
template <typename Strip>
Strip* NewStrip(QWidget* dialog, const char* name, int heightTwips)
{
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

fm_CableSel::fm_CableSel(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_CableSel");
    setWindowTitle(" ");
    buildWindow();
    resize(TwipsToPixelsX(11820), TwipsToPixelsY(8910));
    XFormCentre(this);
}

// The controls outlive this destructor and still signal while they are taken down (the grid's
// scroll bar, its row change): none of their signals may reach the dialog any more.
fm_CableSel::~fm_CableSel()
{
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
}

void fm_CableSel::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbar_main = new QToolBar(this);
    tbar_main->setObjectName("tbar_main");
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
    panel->hide();
    return panel;
}

QWidget* fm_CableSel::buildFindPanel()
{
    auto* panel = NewStrip<QWidget>(this, "sspan_find", 720);
    for (int box = 0; box < kCableFindBoxes; ++box) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QString("txt_find(%1)").arg(box));
        edit->setToolTip(kBoxTips[size_t(box)]);
        edit->setMaxLength(30);
        edit->setFont(QFont("Courier New", 8));
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, box] {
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
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, key = keys[i]] {
            if (focusedBox_ >= 0)
                CabFindDrv(focusedBox_, key);
        });
        button->setGeometry(TwipsToPixelsX(30) + i * TwipsToPixelsX(400), TwipsToPixelsY(360), TwipsToPixelsX(380),
                            TwipsToPixelsY(300));
        cmd_arrows[size_t(i)] = button;
    }
    chk_findunusedequip = new QCheckBox("Find Cables without Equipment connected", panel);
    chk_findunusedequip->setObjectName("chk_findunusedequip");
    chk_findunusedequip->setToolTip("Cable must not be connected to Equipment");
    chk_findunusedequip->move(TwipsToPixelsX(1800), TwipsToPixelsY(380));
    chk_findunusedequip->adjustSize();
    return panel;
}

QWidget* fm_CableSel::buildButtons()
{
    auto* panel = NewStrip<QWidget>(this, "sspan_buttons", 675);
    auto* row = new QHBoxLayout(panel);
    row->addStretch();
    const std::pair<int, const char*> buttons[] = {{2, "&Ok"}, {1, "&Help"}, {0, "&Cancel"}};
    for (const auto& [index, caption] : buttons) {
        auto* button = new QPushButton(caption, panel);
        button->setObjectName(QString("cmd_action(%1)").arg(index));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i = index] { cmd_action_Click(i); });
        row->addWidget(button);
        cmd_action[size_t(index)] = button;
    }
    return panel;
}

bool fm_CableSel::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void fm_CableSel::Form_Activate()
{
    try {
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        XFormPlacement(this, slot.Placement[kPlaceCableSel], -1);
        SlotDataControlSet(*dat_labs, IMyIndex);
        dat_labs->RecordSource = LabelRecordSource(IMyIndex);
        dat_labs->Refresh();
        finder_ = dat_labs->Recordset()->Clone();
        if (slot.CableSelPC > 0) {
            const QString criteria = "G_TZZPC = " + QString::number(slot.CableSelPC);
            finder_->FindFirst(criteria);
            if (!finder_->NoMatch()) {
                dat_labs->Recordset()->FindFirst(criteria);
                const QByteArray top = tdbg_cables->GetBookmark(-tdbg_cables->VisibleRows() / 2);
                if (!top.isEmpty())
                    tdbg_cables->setFirstRow(top);
            }
        }
        tbarButtons["A"]->setEnabled(slot.PUZZAA != 0 && slot.PUZZSE != 0);
        SYNC_GetAll(IMyIndex, syncCopy_);
        targetColours();
        for (QLabel* label : {lbl_Cab1_LeftTerm, lbl_Cab1_CID, lbl_Cab1_RightTerm, lbl_left_db_equ, lbl_right_db_equ})
            label->show();
        sspan_Eq1_Left->setText(ILeftEquip);
        sspan_Eq1_Right->setText(IRightEquip);
        Paint(sspan_Eq1_Left, XColourToQColor(targetColours_[1]), XColourToQColor(targetColours_[0]));
        Paint(sspan_Eq1_Right, XColourToQColor(targetColours_[3]), XColourToQColor(targetColours_[2]));
        sspan_Eq1_Left->setVisible(ISelMode == 0 || ISelMode == 1);
        sspan_Eq1_Right->setVisible(ISelMode == 0 || ISelMode == 2);
        CabFindBoxLayout();
        chk_findunusedequip->setChecked(slot.CableSelUnusedEquip != 0);
        focusedBox_ = -1;
        changeEnabled_ = true;
        tdbg_cables_RowColChange();
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_CableSel Form_Activate");
    }
}

void fm_CableSel::targetColours()
{
    targetColours_ = {0, 0xFFFFFF, 0, 0xFFFFFF};
    if (!IEqRs || (IEqRs->EOF_() && IEqRs->BOF()))
        return;
    const dao::RecordsetPtr equipment = IEqRs->Clone();
    for (const auto& [key, first] : {std::pair{ILeftEqPC, 0}, std::pair{IRightEqPC, 2}}) {
        if (key <= 0)
            continue;
        equipment->FindFirst("G_TZZPC = " + QString::number(key));
        if (equipment->NoMatch())
            continue;
        targetColours_[size_t(first)] = LongOr(equipment->Fields("TEQEQFC").Value(), targetColours_[size_t(first)]);
        targetColours_[size_t(first) + 1] =
            LongOr(equipment->Fields("TEQEQBC").Value(), targetColours_[size_t(first) + 1]);
    }
}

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

qint32 fm_CableSel::currentKey() const
{
    const dao::RecordsetPtr rs = dat_labs->Recordset();
    if (!rs || rs->EOF_() || rs->BOF())
        return -1;
    return LongOr(rs->Fields("G_TZZPC").Value(), -1);
}

void fm_CableSel::tdbg_cables_RowColChange()
{
    OSelCablePC = currentKey();
    gDBSlots[IMyIndex].CableSelPC = OSelCablePC;
    const int col = tdbg_cables->Col();
    const dao::RecordsetPtr rs = dat_labs->Recordset();
    const bool hasRow = OSelCablePC > 0;
    if (hasRow && (col == kColEndAEquip || col == kColATerm))
        OSelEquip = LongOr(rs->Fields("LZZAPPI").Value(), -1);
    else if (hasRow && (col == kColBTerm || col == kColEndBEquip))
        OSelEquip = LongOr(rs->Fields("LZZBPPI").Value(), -1);
    else
        OSelEquip = 0;
    const bool endColumn = col == kColEndAEquip || col == kColATerm || col == kColBTerm || col == kColEndBEquip;
    tbarButtons["H"]->setEnabled(endColumn && OSelEquip > 0);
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
    const dao::RecordsetPtr rs = dat_labs->Recordset();
    const auto text = [&](const char* field) { return Trim(rs->Fields(field).Value().toString()); };
    const QString termA = text("LZZAD"), termB = text("LZZBD");
    const QString equipA = rs->Fields("LZZAPPI").Value().isNull() ? QString() : text("TEQ.TEQNA");
    const QString equipB = rs->Fields("LZZBPPI").Value().isNull() ? QString() : text("TEQ_A.TEQNA");
    lbl_Cab1_CID->setText(text("LZZIC"));
    const bool asShown = OSch_CabSel == 1;
    lbl_Cab1_LeftTerm->setText(asShown ? termA : termB);
    lbl_Cab1_RightTerm->setText(asShown ? termB : termA);
    lbl_left_db_equ->setText(asShown ? equipA : equipB);
    lbl_right_db_equ->setText(asShown ? equipB : equipA);
    const QColor endA = tdbg_cables->Columns(kColEndAEquip).BackColor();
    const QColor endB = tdbg_cables->Columns(kColEndBEquip).BackColor();
    const QColor grey(224, 224, 224);
    Paint(lbl_left_db_equ, (asShown ? endA : endB).isValid() ? (asShown ? endA : endB) : grey);
    Paint(lbl_right_db_equ, (asShown ? endB : endA).isValid() ? (asShown ? endB : endA) : grey);
    for (QLabel* label : {lbl_Cab1_LeftTerm, lbl_Cab1_RightTerm})
        Paint(label, Qt::white);
    sspan_options->show();
}

bool fm_CableSel::withoutEquipment() const { return chk_findunusedequip->isChecked(); }

void fm_CableSel::CabFindDrv(int box, int key)
{
    try {
        const bool stepKey = key == CableFinder::kFirst || key == CableFinder::kLast || key == CableFinder::kPrevious
                             || key == CableFinder::kNext;
        if (!stepKey) {
            finds_.clear(box);
            const QString text = txt_find[size_t(box)]->text();
            if (!CabFindTextValid(text))
                return;
            finds_.setCriteria(box, text);
            key = CableFinder::kFirst;
        }
        if (finds_.criteriaInUse(box, withoutEquipment()).isEmpty() || !finder_)
            return;
        const dao::RecordsetPtr rs = dat_labs->Recordset();
        const bool onRecord = rs && !rs->EOF_() && !rs->BOF();
        const qint32 found =
            finds_.find(*finder_, onRecord ? rs->Bookmark() : QByteArray(), box, key, withoutEquipment());
        if (found < 1) {
            if (finder_->NoMatch())
                Paint(txt_find[size_t(box)], kNotFound);
            return;
        }
        rs->FindFirst("G_TZZPC = " + QString::number(found));
        tdbg_cables->SelBookmarks().Clear();
        tdbg_cables->SelBookmarks().Add(rs->Bookmark());
        Paint(txt_find[size_t(box)], kFound);
    } catch (const std::exception& error) {
        // A text the database cannot search for leaves the dialog as it was.
        ELogTrapped(error, "fm_CableSel CabFindDrv");
    }
}

void fm_CableSel::findBoxFocused(int box)
{
    showBoxColumn(box);
    for (QLineEdit* edit : txt_find)
        Paint(edit, Qt::white);
    focusedBox_ = box;
    const QString caption = kCheckCaptions[size_t(box)];
    chk_findunusedequip->setText(caption);
    chk_findunusedequip->adjustSize();
    chk_findunusedequip->setVisible(!caption.isEmpty());
    CabFindBoxSync(box);
}

// Scrolls the grid sideways until the box's column shows: its box comes into view under it.
void fm_CableSel::showBoxColumn(int box)
{
    const int row = tdbg_cables->rowAt(0);
    if (row >= 0)
        tdbg_cables->scrollTo(tdbg_cables->model()->index(row, kBoxColumns[size_t(box)]));
}

void fm_CableSel::CabFindBoxSync(int box)
{
    const dao::RecordsetPtr rs = dat_labs->Recordset();
    if (!rs || rs->EOF_() || rs->BOF() || !finder_)
        return;
    const QString current = rs->Fields(kCableFindFields[size_t(box)]).Value().toString();
    QLineEdit* edit = txt_find[size_t(box)];
    if (edit->text().compare(current, Qt::CaseInsensitive) == 0)
        return;
    const qint32 key = currentKey();
    if (key < 1)
        return;
    finder_->FindFirst("G_TZZPC = " + QString::number(key));
    if (finder_->NoMatch())
        return;
    finds_.setCriteria(box, current);
    changeEnabled_ = false;
    edit->setText(current);
    changeEnabled_ = true;
}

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
    if (event->modifiers() == Qt::AltModifier) {
        const QMap<int, QString> keys{{Qt::Key_A, "A"}, {Qt::Key_1, "J"}, {Qt::Key_L, "K"}, {Qt::Key_S, "H"}};
        const auto found = keys.find(event->key());
        if (found != keys.end()) {
            if (tbarButtons[*found]->isEnabled())
                toolbarButton(*found);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void fm_CableSel::toolbarButton(const QString& key)
{
    if (key == "A") {
        RecCurrent = 0;
        RsHasSelected = 0;
        LabelCommandView view;
        view.slot = IMyIndex;
        view.database = dat_labs->Database().get();
        view.recordset = dat_labs->Recordset().get();
        view.sync = &syncCopy_;
        view.refresh = [this] {
            dat_labs->Refresh();
            finder_ = dat_labs->Recordset()->Clone();
            return dat_labs->Recordset().get();
        };
        LabelAdd(view, false, false);
    } else if (key == "J" || key == "K" || key == "H") {
        closeWith(key == "J" ? 3 : key == "K" ? 4 : 5);
    }
}

void fm_CableSel::cmd_action_Click(int index)
{
    switch (index) {
    case 0:
        closeWith(0);
        break;
    case 1:
        HelpShowTopic(kHelpTopic);
        break;
    case 2:
        closeWith(OSch_CabSel);
        break;
    case 3: {
        OSch_CabSel = OSch_CabSel == 1 ? 2 : 1;
        const dao::RecordsetPtr rs = dat_labs->Recordset();
        if (rs && !(rs->EOF_() && rs->BOF()))
            tdbg_cables_RowColChange();
        break;
    }
    default:
        break;
    }
}

void fm_CableSel::closeWith(qint32 choice)
{
    OSch_CabSel = choice;
    closingOwn_ = true;
    accept();
}

void fm_CableSel::closeEvent(QCloseEvent* event)
{
    if (!closingOwn_)
        OSch_CabSel = 0;
    QDialog::closeEvent(event);
}

void fm_CableSel::done(int result)
{
    // Esc and the window's close command end the dialog from outside its own buttons.
    if (!closingOwn_)
        OSch_CabSel = 0;
    DBSlotInfo& slot = gDBSlots[IMyIndex];
    slot.CableSelUnusedEquip = chk_findunusedequip->isChecked() ? 1 : 0;
    XFormPlacement(this, slot.Placement[kPlaceCableSel], 0);
    QDialog::done(result);
}

void fm_CableSel::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    CabFindBoxLayout();
}
