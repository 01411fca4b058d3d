// The controls of the single-label window and how they are laid out.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include "core/data/M_ErrorLog.h"
#include "labels/base/LabelsPrint.h"
#include "labels/base/M_LabelNav.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/cid/FM_IncDec.h"
#include "labels/cid/M_CIDNumCheck.h"
#include "labels/cid/FM_Unique.h"
#include "labels/grid/F_CLGridConnect.h"
#include "labels/grid/F_CLGridFloat.h"
#include "labels/view/F_CLabel.h"
#include "labels/view/F_CLabelFields.h"
#include "labels/view/LabelPreview.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedPaste.h"
#include "recwin/M_FieldBrowse.h"
#include "platform/ui/ControlAction.h"

namespace {

// Gives the names of control arrays, for example "Txt_Field(3)".
QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

QLabel* Caption(const QString& text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text);
    label->setObjectName("Lbl_Info");
    // The letter after an ampersand in the text moves the focus to the buddy, so captions with a
    // shortcut need one.
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// A bold caption without a buddy; a caller whose title holds a shortcut sets the buddy itself, as
// buildEndGroup does.
QLabel* Heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName("Lbl_Info");
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

// Creates one field box, and for most boxes the button beside it, and stores them under the box
// number. Neither has a parent yet: the build methods place them later, and the layouts then hand
// them to the window.
void F_CLabel::makeBox(int box, bool multiLine)
{
    QWidget* widget = nullptr;
    if (multiLine) {
        auto* text = new QPlainTextEdit;
        // Boxes start locked, whatever kBoxFields says about editing.
        text->setReadOnly(true);
        // The Tab key moves on to the next control instead of typing a tab into the notes.
        text->setTabChangesFocus(true);
        connect(text, &QPlainTextEdit::textChanged, this, [this, box] { Txt_Field_Change(box); });
        widget = text;
    } else {
        auto* line = new QLineEdit;
        line->setReadOnly(true);
        line->setFrame(false);
        // Only single-line boxes get the length from the table here; QPlainTextEdit has no such
        // setting.
        line->setMaxLength(kBoxFields[box].Length);
        if (box == 26)
            CID_GuardNumberBox(line);
        connect(line, &QLineEdit::textChanged, this, [this, box] { Txt_Field_Change(box); });
        widget = line;
    }
    QFont font(QStringLiteral("Courier New"), box == 6 ? 8 : 9);
    // If Courier New is not installed, the hint makes Qt look for another fixed-width font.
    font.setStyleHint(QFont::TypeWriter);
    widget->setFont(font);
    widget->setObjectName(Indexed("Txt_Field", box));
    // Sends the box's events through the window's eventFilter first.
    widget->installEventFilter(this);
    // A paste takes the box's characters as typed; the boxes that open a list or a window on a
    // key take none.
    SetTypingRule(*widget, [this, box](int& key) {
        // Codes of 128 and above are folded into 128, so the filter sees a single value for every
        // character beyond ASCII. Since key itself is changed only on refusal, an é (233) is
        // tested as 128 and still arrives as 233.
        int keyAscii = key < 128 ? key : 128;
        if (box == 0 || box == 6 || box == 7 || box == 12)
            keyAscii = 0;
        else
            filterBoxCharacter(box, keyAscii);
        if (keyAscii == 0)
            key = 0;
    });
    Txt_Field[box] = widget;
    // Box 24 has no button. Box 5 does not exist as a field, and the button stored under its
    // number is made in buildWindow.
    if (box == 24 || box == 5)
        return;
    auto* action = new QPushButton(QStringLiteral(".."));
    action->setObjectName(Indexed("Cmd_Action", box));
    action->setToolTip("Special Options");
    action->setFixedWidth(TwipsToPixelsX(300));
    // A click on the button leaves the keyboard focus where it was, normally in a box.
    action->setFocusPolicy(Qt::NoFocus);
    // Hidden while editing is off without moving the boxes beside it.
    QSizePolicy keepPlace = action->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    action->setSizePolicy(keepPlace);
    // The two equipment boxes show a computer icon and the composed ID box an arrow; the other
    // boxes keep the two dots.
    if (box == 0 || box == 7) {
        action->setText(QString());
        action->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
        action->setToolTip("Equipment");
    } else if (box == 12) {
        action->setText(QString());
        action->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    }
    connect(action, &QPushButton::clicked, this, [this, box] { cmd_action_Click(qint16(box)); });
    Cmd_Action[box] = action;
}

// Builds the window in a fixed order. The boxes and buttons come first, because the panels only
// place what is already in Txt_Field and Cmd_Action. The toolbar strip precedes the field panel,
// because it creates Dat_Labs, to which buildPreviewTabs connects the handlers.
void F_CLabel::buildWindow()
{
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    // Disabled captions stay readable on the grey of the window.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        back.setColor(QPalette::Disabled, role, QColor(0x70, 0x70, 0x70));
    setPalette(back);
    setAutoFillBackground(true);
    setWindowTitle("single");
    // Boxes 4, 11 and 24, the two schematic notes and the misc notes, hold several lines.
    for (int box = 0; box < kBoxCount; ++box)
        if (box != 5)
            makeBox(box, box == 4 || box == 11 || box == 24);
    auto* flow = new QPushButton;
    flow->setObjectName("Cmd_Action(5)");
    flow->setToolTip("Set Signal Flow Direction");
    flow->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    flow->setFocusPolicy(Qt::NoFocus);
    connect(flow, &QPushButton::clicked, this, [this] { cmd_action_Click(5); });
    // Takes the place of the missing box 5 in Cmd_Action, so the flow button shares the click
    // handler of the field buttons.
    Cmd_Action[5] = flow;

    // The floating editors change the label only through these three callbacks: one for the
    // equipment of an end, one for the signal and one that tells the slot's other windows.
    floaters =
        new CLFloatEditors(this, {[this](LabelEnd end, qint32 equipPC) { EquipEndSet(end, equipPC, 0, false, true); },
                                  [this](qint32 signalPC) { SignalPCSet(signalPC); },
                                  [this](qint32 flags) { SYNC_Bump(flags, IMyIndex, editState().Sync); }});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(buildToolbarStrip());
    // The stretch of 1 gives the panel the spare height while it is visible.
    layout->addWidget(buildFieldPanel(), 1);
    // Without labels the field panel is hidden and the strip stays at the top.
    layout->addStretch();
    // Sizes are in twips, 1440 to the inch. At 96 dots per inch that is 15 per pixel, so 9600
    // twips make a height of 640 pixels.
    setMinimumSize(TwipsToPixelsX(14500), TwipsToPixelsY(9600));
    resize(minimumSize());
}

// Builds the strip with the data control and the status boxes. Of the cmd_local buttons only 0 and
// 4 are made here; 2 and 3 belong to the cable ends and come from buildEndGroup.
QWidget* F_CLabel::buildToolbarStrip()
{
    auto* strip = new QFrame;
    strip->setObjectName("sspan_tbar");
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setFixedHeight(TwipsToPixelsY(495));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);

    cmd_local[0] = new QPushButton;
    cmd_local[0]->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmd_local[0]->setToolTip("Open Multiple View and goto same Vosta Label");
    row->addWidget(cmd_local[0]);

    // Its signals are left unconnected here. buildPreviewTabs connects them once the other
    // controls exist, so no handler runs against a half-built window.
    Dat_Labs = new DataControl;
    Dat_Labs->setObjectName("Dat_Labs");
    Dat_Labs->setCaption("Select Vosta Labels");
    Dat_Labs->RecordSource = "A";
    row->addWidget(Dat_Labs, 1);

    cmd_unique = new QPushButton("NOT &UNIQUE");
    cmd_unique->setObjectName("cmd_unique");
    cmd_unique->setStyleSheet("background-color: #FFFF00; font-weight: bold;");
    // Hidden until other code finds a reason to show it. The click handler reads the MiscUnique
    // value at the time of the click, so it always concerns the label then loaded.
    cmd_unique->hide();
    connect(cmd_unique, &QPushButton::clicked, this, [this] { UniqueFailShow(MiscNumber(MiscUnique)); });
    row->addWidget(cmd_unique);

    // The order has to match kStatusFields: Printed, Reported, Deleted, Tagged.
    static const char* const kStatusCaptions[] = {"Printed", "Reported", "D&eleted", "Ta&gged"};
    for (int box = 0; box < 4; ++box) {
        SSChk_LabStat[box] = new QCheckBox(QString::fromLatin1(kStatusCaptions[box]));
        SSChk_LabStat[box]->setObjectName(Indexed("SSChk_LabStat", box));
        // clicked is raised by the user and not by setChecked, so filling the boxes from a label
        // does not run the handler. Code that flips a box must call the handler itself.
        connect(SSChk_LabStat[box], &QCheckBox::clicked, this, [this, box] { SSChk_LabStat_Click(box); });
        if (box != StatDeleted) {
            row->addWidget(SSChk_LabStat[box]);
            continue;
        }
        // The Deleted box sits in a frame of its own that paints its background, so the area
        // around it can be coloured apart from the strip.
        Shp_Deleted = new QFrame;
        Shp_Deleted->setObjectName("Shp_Deleted");
        Shp_Deleted->setAutoFillBackground(true);
        auto* shape = new QHBoxLayout(Shp_Deleted);
        shape->setContentsMargins(3, 1, 3, 1);
        shape->addWidget(SSChk_LabStat[box]);
        row->addWidget(Shp_Deleted);
    }

    cmd_local[4] = new QPushButton;
    cmd_local[4]->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    row->addWidget(cmd_local[4]);
    // Names and connects both buttons after the second one exists; index is copied into the
    // lambda.
    for (int index : {0, 4}) {
        cmd_local[index]->setObjectName(Indexed("cmd_local", index));
        ConnectAction(cmd_local[index], &QPushButton::clicked, this, [this, index] { cmd_local_Click(index); });
    }
    return strip;
}

// Arranges the panel as a grid: end A, signal flow and end B in the upper row, the cable group and
// the preview tabs below, where the tabs span two columns. The preview tabs must come last,
// because they also connect the data control's handlers.
QWidget* F_CLabel::buildFieldPanel()
{
    SSPan_Flds = new QFrame;
    SSPan_Flds->setObjectName("SSPan_Flds(0)");
    SSPan_Flds->setToolTip("Database Fields");
    SSPan_Flds->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QGridLayout(SSPan_Flds);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setVerticalSpacing(2);

    // End A starts at box 0 and end B at box 7, so each group takes four boxes in a row: 0 to 3
    // and 7 to 10. The notes that follow, 4 and 11, are placed on the preview tabs.
    panel->addLayout(buildEndGroup(0, "Cable End &A", 2, 0), 0, 0);
    panel->addLayout(buildFlowGroup(), 0, 1);
    panel->addLayout(buildEndGroup(7, "Cable End &B", 3, 1), 0, 2);
    panel->addLayout(buildCableGroup(), 1, 0);
    panel->addWidget(buildPreviewTabs(), 1, 1, 1, 2);
    // The ends get three parts of the spare width each and the flow column one.
    panel->setColumnStretch(0, 3);
    panel->setColumnStretch(1, 1);
    panel->setColumnStretch(2, 3);
    panel->setRowStretch(1, 1);
    return SSPan_Flds;
}

// A cable end: its equipment, termination, connector and attributes boxes from `firstBox` on,
// the "Zepora" button `zepora` beside them and the end's port usage below.
QGridLayout* F_CLabel::buildEndGroup(int firstBox, const QString& title, int zepora, int headingIndex)
{
    static const char* const kEndCaptions[] = {"Equipment", "&Terminates", "&Connector", "&Attributes"};
    auto* group = new QGridLayout;
    headings_[headingIndex] = Heading(title);
    // The title contains a shortcut letter, which takes the user to the first box of the end.
    headings_[headingIndex]->setBuddy(Txt_Field[firstBox]);
    group->addWidget(headings_[headingIndex], 0, 0, 1, 3);
    for (int line = 0; line < 4; ++line) {
        const int box = firstBox + line;
        group->addWidget(Caption(QString::fromLatin1(kEndCaptions[line]), Txt_Field[box]), line + 1, 0);
        group->addWidget(Txt_Field[box], line + 1, 1);
        group->addWidget(Cmd_Action[box], line + 1, 2);
    }
    cmd_local[zepora] = new QPushButton;
    cmd_local[zepora]->setObjectName(Indexed("cmd_local", zepora));
    cmd_local[zepora]->setToolTip("Zepora");
    cmd_local[zepora]->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    cmd_local[zepora]->setFocusPolicy(Qt::NoFocus);
    ConnectAction(cmd_local[zepora], &QPushButton::clicked, this, [this, zepora] { cmd_local_Click(zepora); });
    group->addWidget(cmd_local[zepora], 1, 3);
    // The button number also yields the end: 2 becomes end 0 and 3 becomes end 1. Renumbering the
    // buttons would break this.
    group->addWidget(buildPortUsage(zepora - 2), 5, 0, 1, 4);
    group->setColumnStretch(1, 1);
    return group;
}

// The port usage of end 0 or 1: inputs, outputs and bidirectional ports in three equal columns.
FlexGrid* F_CLabel::buildPortUsage(int end)
{
    FlexGrid* usage = PortUsageGrid(end);
    usage->setSelectionMode(QAbstractItemView::NoSelection);
    // Room for exactly two rows and a 2 pixel border: with rows of 24 pixels the grid is 50 high.
    usage->setFixedHeight(2 * usage->verticalHeader()->defaultSectionSize() + 2);
    VSFG_Connects[end] = usage;
    return usage;
}

// Places the flow picture and the signal box between the two ends. The button beside the picture
// is the one buildWindow stored under number 5.
QGridLayout* F_CLabel::buildFlowGroup()
{
    auto* middle = new QGridLayout;
    headings_[2] = Heading("Signal Flow");
    middle->addWidget(headings_[2], 0, 0, 1, 2, Qt::AlignHCenter);
    img_flow = new QLabel;
    img_flow->setObjectName("img_flow");
    img_flow->setAlignment(Qt::AlignCenter);
    middle->addWidget(img_flow, 1, 0);
    middle->addWidget(Cmd_Action[5], 1, 1);
    headings_[3] = Heading("Signal Type");
    middle->addWidget(headings_[3], 2, 0, 1, 2, Qt::AlignHCenter);
    middle->addWidget(Txt_Field[6], 3, 0);
    middle->addWidget(Cmd_Action[6], 3, 1);
    // An empty row below takes the spare height, so the controls stay together at the top.
    middle->setRowStretch(4, 1);
    return middle;
}

// Stacks the ID code, layout and label type boxes above the cable tabs.
QGridLayout* F_CLabel::buildCableGroup()
{
    auto* cable = new QGridLayout;
    headings_[4] = Heading("Cable");
    cable->addWidget(headings_[4], 0, 0, 1, 3);
    static const std::pair<int, const char*> kCableBoxes[] = {{12, "&ID Code"}, {22, "La&yout"}, {23, "La&bel"}};
    int line = 1;
    for (const auto& [box, text] : kCableBoxes) {
        QLabel* caption = Caption(QString::fromLatin1(text), Txt_Field[box]);
        // The ID caption is kept among the headings although it is an ordinary caption, so code
        // that works on headings_ reaches it as well.
        if (box == 12)
            headings_[5] = caption;
        cable->addWidget(caption, line, 0);
        cable->addWidget(Txt_Field[box], line, 1);
        cable->addWidget(Cmd_Action[box], line, 2);
        ++line;
    }
    // After the three boxes line is 4, so the tabs take the row beneath them.
    cable->addWidget(buildCableTabs(), line, 0, 1, 3);
    cable->setColumnStretch(1, 1);
    return cable;
}

QWidget* F_CLabel::buildCableTabs()
{
    C1Tab_GenCID = new QTabWidget;
    C1Tab_GenCID->setObjectName("C1Tab_GenCID");

    auto* general = new QWidget;
    auto* grid = new QGridLayout(general);
    grid->setVerticalSpacing(1);
    headings_[6] = Heading("General");
    grid->addWidget(headings_[6], 0, 0, 1, 3);
    // Listed in the order shown, not by box number: length and type, 20 and 21, stand before date
    // and time, 18 and 19.
    static const std::pair<int, const char*> kGeneral[] = {{13, "Comment &1"}, {14, "Comment &2"}, {15, "Comment &3"},
                                                           {16, "Comment &4"}, {17, "Comment &5"}, {20, "&Length"},
                                                           {21, "&Type"},      {18, "&Date"},      {19, "Ti&me"}};
    int row = 1;
    for (const auto& [box, text] : kGeneral) {
        grid->addWidget(Caption(QString::fromLatin1(text), Txt_Field[box]), row, 0);
        grid->addWidget(Txt_Field[box], row, 1);
        grid->addWidget(Cmd_Action[box], row, 2);
        ++row;
    }
    // Nine boxes leave row at 10, an empty row that absorbs the spare height.
    grid->setRowStretch(row, 1);
    // The doubled ampersand shows a single one; on its own it would mark a shortcut letter.
    C1Tab_GenCID->addTab(general, "Cable && General Data");

    auto* setup = new QWidget;
    auto* parts = new QGridLayout(setup);
    headings_[7] = Heading("Cable");
    parts->addWidget(headings_[7], 0, 0, 1, 3);
    static const std::pair<int, const char*> kParts[] = {{25, "Text 1"}, {26, "Number"}, {27, "Text 2"}};
    row = 1;
    for (const auto& [box, text] : kParts) {
        parts->addWidget(Caption(QString::fromLatin1(text), Txt_Field[box]), row, 0);
        parts->addWidget(Txt_Field[box], row, 1);
        parts->addWidget(Cmd_Action[box], row, 2);
        ++row;
    }
    Cmb_CIDn0 = new QComboBox;
    Cmb_CIDn0->setObjectName("Cmb_CIDn0");
    // activated is raised when the user picks an entry, even the same one again, but not when code
    // sets the index.
    connect(Cmb_CIDn0, &QComboBox::activated, this, [this] { Cmb_CIDn0_Click(); });
    parts->addWidget(Caption("Leading 0's", Cmb_CIDn0), row, 0);
    parts->addWidget(Cmb_CIDn0, row, 1);
    ++row;
    frm_cidopt = new QGroupBox("Mode");
    frm_cidopt->setObjectName("frm_cidopt");
    auto* options = new QVBoxLayout(frm_cidopt);
    options->setSpacing(0);
    // The position is the mode number handed to opt_cidmode_Click, so the order of these texts is
    // part of their meaning.
    static const char* const kModes[] = {"Text 1, Number", "Text 1, Number, Text 2", "Number, Text 2", "Number",
                                         "Text 1"};
    for (int mode = 0; mode < 5; ++mode) {
        opt_cidmode[mode] = new QRadioButton(QString::fromLatin1(kModes[mode]));
        opt_cidmode[mode]->setObjectName(Indexed("opt_cidmode", mode));
        // The modes start disabled, in line with the boxes, which start read-only.
        opt_cidmode[mode]->setEnabled(false);
        connect(opt_cidmode[mode], &QRadioButton::clicked, this, [this, mode] { opt_cidmode_Click(mode); });
        // The layout makes the group box the parent of all five, and this is what lets Qt keep
        // only one of them checked.
        options->addWidget(opt_cidmode[mode]);
    }
    parts->addWidget(frm_cidopt, row, 0, 1, 3);
    parts->setRowStretch(row + 1, 1);
    C1Tab_GenCID->addTab(setup, "Cable ID Setup");
    return C1Tab_GenCID;
}

// Builds the label preview, the two pages of notes and the hidden layout data control, then
// connects both data controls.
QWidget* F_CLabel::buildPreviewTabs()
{
    C1Tab_Pvw = new QTabWidget;
    C1Tab_Pvw->setObjectName("C1Tab_Pvw");

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    Pic_LabPvw = new LabelPreview;
    Pic_LabPvw->setObjectName("Pic_LabPvw");
    Pic_LabPvw->setMinimumHeight(TwipsToPixelsY(2400));
    // The preview fetches its texts through this callback, so it draws what the boxes hold at that
    // moment, unsaved edits included. An element whose mapped number is out of range, or has no
    // widget, gives an empty text instead of a null access.
    Pic_LabPvw->elementText = [this](int element) {
        const qint16 box = gLayFieldMap[element];
        return box >= 0 && box < kBoxCount && Txt_Field[box] ? FieldText(box) : QString();
    };
    // Like the texts, the placed mark and the flow direction are read when the preview asks for
    // them, not copied here.
    Pic_LabPvw->placedMark = [this] { return MiscNumber(MiscPlaced); };
    Pic_LabPvw->flowDirection = [this] { return MiscNumber(MiscFlow); };
    connect(Pic_LabPvw, &LabelPreview::clicked, this, &F_CLabel::Pic_LabPvw_MouseDown);
    // The ruler is a child of the preview and in no layout, so it lies on top of the drawing and
    // needs its size set by hand. It starts hidden.
    auto* ruler = new QFrame(Pic_LabPvw);
    ruler->setObjectName("SSPan_Ruler");
    ruler->resize(TwipsToPixelsX(1500), TwipsToPixelsY(2400));
    auto* rulerCaption = new QLabel("Cable Diam (MM)", ruler);
    rulerCaption->setObjectName("Lbl_Ruler");
    QFont small = rulerCaption->font();
    small.setPointSizeF(6.5);
    rulerCaption->setFont(small);
    // No layout sizes this caption, so it is fitted to its text once the small font is set.
    rulerCaption->adjustSize();
    auto* zeroMark = new QFrame(ruler);
    zeroMark->setObjectName("Line_ruler(0)");
    zeroMark->setFrameShape(QFrame::HLine);
    ruler->hide();
    column->addWidget(Pic_LabPvw, 1);
    Chk_Guides = new QCheckBox("Guides");
    Chk_Guides->setObjectName("Chk_Guides");
    Chk_Guides->setToolTip("Show the Guides around each Field");
    // The guides are drawn by the preview, so a change needs only a redraw and touches no data.
    connect(Chk_Guides, &QCheckBox::clicked, this, [this] { redrawPreview(); });
    column->addWidget(Chk_Guides);
    C1Tab_Pvw->addTab(page, "Vosta Label Preview");

    auto* notes = new QWidget;
    auto* noteGrid = new QGridLayout(notes);
    noteGrid->addWidget(Caption("Cable End A", Txt_Field[4]), 0, 0);
    noteGrid->addWidget(Cmd_Action[4], 0, 1);
    noteGrid->addWidget(Txt_Field[4], 1, 0, 1, 2);
    noteGrid->addWidget(Caption("Cable End B", Txt_Field[11]), 2, 0);
    noteGrid->addWidget(Cmd_Action[11], 2, 1);
    noteGrid->addWidget(Txt_Field[11], 3, 0, 1, 2);
    C1Tab_Pvw->addTab(notes, "Schematic Notes");

    auto* misc = new QWidget;
    auto* miscColumn = new QVBoxLayout(misc);
    // The cast relies on buildWindow having made box 24 as a multi-line box. Long lines are not
    // wrapped here, unlike in the schematic notes.
    static_cast<QPlainTextEdit*>(Txt_Field[24])->setLineWrapMode(QPlainTextEdit::NoWrap);
    miscColumn->addWidget(Txt_Field[24]);
    C1Tab_Pvw->addTab(misc, "Misc Notes");

    // Serves only as a source of layout rows for the preview. It is in no layout, so the window is
    // given as its parent to own it, and it stays hidden and read-only.
    Dat_Layouts = new DataControl(this);
    Dat_Layouts->setObjectName("Dat_Layouts");
    Dat_Layouts->ReadOnly = true;
    Dat_Layouts->RecordSource = "B";
    Dat_Layouts->hide();
    // A new layout row reaches the preview by way of this handler.
    connect(Dat_Layouts, &DataControl::Reposition, this, &F_CLabel::Dat_Layouts_Reposition);
    connect(Dat_Layouts, &DataControl::Error, this,
            [](const VbError& error, int&) { ELogTrapped(error, "DatLayouts_Error CLabel"); });
    // Connected last, when the boxes, status boxes and tabs these handlers can touch have all been
    // created.
    connect(Dat_Labs, &DataControl::Validate, this, &F_CLabel::Dat_Labs_Validate);
    connect(Dat_Labs, &DataControl::Reposition, this, &F_CLabel::Dat_Labs_Reposition);
    connect(Dat_Labs, &DataControl::Error, this, &F_CLabel::Dat_Labs_Error);
    return C1Tab_Pvw;
}
