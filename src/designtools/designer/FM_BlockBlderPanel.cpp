/*
 * Builds the tabbed panel and passes the user's edits in it on to design_. createPropertiesPanel
 * makes the controls, so it must run before connectPanelEdits, showLabelPosition and showTabs,
 * which use them without a check. From then on an edit goes from the control's signal to a setter
 * of design_, unless loading_ says the control is being filled from the design. Buttons go through
 * cmd_Action_Click, and the nine position labels through eventFilter. Tabs, buttons, fields and
 * label positions are known by plain indices, so their order must not change on its own.
 */
#include <QBoxLayout>
#include <algorithm>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "designtools/designer/FM_BlockBlder.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ControlAction.h"

// The properties panel of the block designer: the drawing's notes, the help text, the title-block
// data, the selected block's user label and design notes, and the parts-list options.

namespace {

// Both limits count UTF-16 units, as QString::size does, so a character outside the basic plane
// uses two.
constexpr int kDesignNotesLength = 255;
constexpr int kDrawingNotesLength = 4096;

struct DrawingField {
    const char* caption;
    int length;
};
// The index of a row is the field number that connectPanelEdits passes to setProjectInfo; moving a
// row would send its text to another field.
const DrawingField kDrawingFields[11] = {{"Drawn By", 25}, {"Date", 15},    {"Time", 15},    {"Revison", 20},
                                         {"Company", 40},  {"Address", 90}, {"Phone", 25},   {"Fax", 25},
                                         {"Mobile", 30},   {"Email", 60},   {"Internet", 60}};

// The captions of the label positions 0 to 8 and their cells (row, column) around the block.
struct LabelPlace {
    const char* caption;
    int row;
    int column;
};
// The index is the position number compared with EUFP and passed to placeLabel. Positions 0 to 7
// run anticlockwise from the middle right and 8 is the centre, so position 3 sits in row 0, column
// 0. Reordering the rows would change what the positions of existing blocks mean.
const LabelPlace kLabelPlaces[9] = {{"Middle Right", 1, 2},  {"Top Right", 0, 2},    {"Top Centre", 0, 1},
                                    {"Top Left", 0, 0},      {"Middle Left", 1, 0},  {"Bottom Left", 2, 0},
                                    {"Bottom Centre", 2, 1}, {"Bottom Right", 2, 2}, {"Middle Centre", 1, 1}};

QPushButton* ActionButton(QWidget* parent, int index, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("cmd_Action(%1)").arg(index));
    return button;
}

// Keeps a plain text box within `length` characters.
void LimitLength(QPlainTextEdit* box, int length)
{
    // setPlainText emits textChanged again from inside this handler; the second pass finds the
    // text within the limit and stops there. With a limit of 255, pasting up to 300 characters
    // keeps the first 255. Replacing the text also sends the cursor to the start, so it is moved
    // back to the end.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] {
        const QString text = box->toPlainText();
        if (text.size() > length) {
            box->setPlainText(text.left(length));
            box->moveCursor(QTextCursor::End);
        }
    });
}

}  // namespace

QWidget* FM_BlockBlder::createPropertiesPanel()
{
    SSPan_Notes = new QWidget(this);
    SSPan_Notes->setObjectName(QStringLiteral("SSPan_Notes"));
    SSPan_Notes->setFixedWidth(TwipsToPixelsX(6900));
    auto* layout = new QVBoxLayout(SSPan_Notes);
    SSTab_Note_Help = new QTabWidget(SSPan_Notes);
    SSTab_Note_Help->setObjectName(QStringLiteral("SSTab_Note_Help"));
    for (int i = 0; i < 2; ++i) {
        txt_Notes[i] = new QPlainTextEdit(SSTab_Note_Help);
        txt_Notes[i]->setObjectName(QStringLiteral("txt_Notes(%1)").arg(i));
    }
    txt_Notes[0]->setToolTip(QStringLiteral("Helpful Information about this Block Drawing"));
    LimitLength(txt_Notes[0], kDrawingNotesLength);
    txt_Notes[1]->setReadOnly(true);
    // The help text is read-only; the tooltip background sets it apart from the boxes that can be
    // edited.
    QPalette tip = txt_Notes[1]->palette();
    tip.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    txt_Notes[1]->setPalette(tip);
    Txt_Props2 = new QPlainTextEdit(SSTab_Note_Help);
    Txt_Props2->setObjectName(QStringLiteral("Txt_Props(2)"));
    Txt_Props2->setToolTip(QStringLiteral("Design/Implementation Notes"));
    LimitLength(Txt_Props2, kDesignNotesLength);

    // The pages must be added in the order of the Tab enum, because showTabs uses a page's index
    // as its Tab value: Drawing Notes is 0 and Parts List is 5.
    SSTab_Note_Help->addTab(txt_Notes[0], QStringLiteral("Drawing Notes"));
    SSTab_Note_Help->addTab(txt_Notes[1], QStringLiteral("Help"));
    SSTab_Note_Help->addTab(createDrawingTab(), QStringLiteral("Drawing"));
    SSTab_Note_Help->addTab(createUserLabelTab(), QStringLiteral("User Label"));
    SSTab_Note_Help->addTab(Txt_Props2, QStringLiteral("Design Notes"));
    SSTab_Note_Help->addTab(createPartsListTab(), QStringLiteral("Parts List"));
    layout->addWidget(SSTab_Note_Help, 1);
    cmd_Action[4] = ActionButton(SSPan_Notes, 4, QStringLiteral("&Close"));
    layout->addWidget(cmd_Action[4], 0, Qt::AlignRight);
    // Runs after the tabs are built, because the buttons are made in different places: 0 and 8 on
    // the drawing tab, 2, 3, 5, 6 and 7 on the user label tab, 1 on the parts list tab and 4 just
    // above. Any earlier, some entries would still be null. The index is captured by value, so
    // each button keeps its own number.
    for (int i = 0; i < int(cmd_Action.size()); ++i)
        ConnectAction(cmd_Action[i], &QPushButton::clicked, this, [this, i] { cmd_Action_Click(i); });
    SSPan_Notes->hide();
    return SSPan_Notes;
}

QWidget* FM_BlockBlder::createDrawingTab()
{
    auto* tab = new QWidget(SSTab_Note_Help);
    auto* layout = new QVBoxLayout(tab);
    auto* fields = new QWidget(tab);
    fields->setObjectName(QStringLiteral("SSPan_Dwg"));
    auto* form = new QFormLayout(fields);
    for (int i = 0; i < 11; ++i) {
        Txt_Dwg[i] = new QLineEdit(fields);
        Txt_Dwg[i]->setObjectName(QStringLiteral("Txt_Dwg(%1)").arg(i));
        // QLineEdit cuts longer text by itself, whether typed or set by code, so these fields do
        // not need LimitLength.
        Txt_Dwg[i]->setMaxLength(kDrawingFields[i].length);
        form->addRow(QString::fromLatin1(kDrawingFields[i].caption), Txt_Dwg[i]);
    }
    layout->addWidget(fields);
    SSChk_TitleBlock = new QCheckBox(QStringLiteral(" Include this Data in Title Block"), tab);
    SSChk_TitleBlock->setObjectName(QStringLiteral("SSChk_TitleBlock"));
    layout->addWidget(SSChk_TitleBlock);
    cmd_Action[8] = ActionButton(tab, 8, QStringLiteral("Title Block Font"));
    cmd_Action[0] = ActionButton(tab, 0, QStringLiteral("Print Drawing"));
    layout->addWidget(cmd_Action[8]);
    layout->addWidget(cmd_Action[0]);
    layout->addStretch(1);
    return tab;
}

QWidget* FM_BlockBlder::createUserLabelTab()
{
    auto* tab = new QWidget(SSTab_Note_Help);
    auto* layout = new QVBoxLayout(tab);
    for (int i = 0; i < 2; ++i) {
        Txt_Props[i] = new QLineEdit(tab);
        Txt_Props[i]->setObjectName(QStringLiteral("Txt_Props(%1)").arg(i));
        layout->addWidget(Txt_Props[i]);
    }
    // Only the user name in box 1 can be edited; the block's own name is shown for reference, and
    // connectPanelEdits connects no handler to it.
    Txt_Props[0]->setReadOnly(true);
    Txt_Props[0]->setToolTip(QStringLiteral("Desciption"));
    Txt_Props[1]->setMaxLength(60);
    Txt_Props[1]->setToolTip(QStringLiteral("User Name"));
    cmd_Action[2] = ActionButton(tab, 2, QStringLiteral("About"));
    layout->addWidget(cmd_Action[2], 0, Qt::AlignLeft);
    SSChk_PropVis = new QCheckBox(QStringLiteral("Label Visible"), tab);
    SSChk_PropVis->setObjectName(QStringLiteral("SSChk_PropVis"));
    SSChk_PropVis->setToolTip(QStringLiteral("Show User Name on Drawing"));
    cmd_Action[5] = ActionButton(tab, 5, QStringLiteral("Set all Blocks to this Value"));
    auto* visibility = new QHBoxLayout;
    visibility->addWidget(SSChk_PropVis);
    visibility->addWidget(cmd_Action[5]);
    layout->addLayout(visibility);
    cmd_Action[3] = ActionButton(tab, 3, QStringLiteral("Label Font"));
    cmd_Action[3]->setToolTip(QStringLiteral("Select Font of User Label"));
    cmd_Action[6] = ActionButton(tab, 6, QStringLiteral("Set all Blocks to this Value"));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(cmd_Action[3]);
    fontRow->addWidget(cmd_Action[6]);
    layout->addLayout(fontRow);

    auto* places = new QGridLayout;
    Shp_PosnItem = new QFrame(tab);
    Shp_PosnItem->setObjectName(QStringLiteral("Shp_PosnItem"));
    Shp_PosnItem->setFrameShape(QFrame::Box);
    Shp_PosnItem->setMinimumSize(60, 40);
    for (int i = 0; i < 9; ++i) {
        auto* label = new QLabel(QString::fromLatin1(kLabelPlaces[i].caption), tab);
        label->setObjectName(QStringLiteral("Lbl_PropUsrLabPos(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        // A QLabel has no clicked signal, so its mouse release is picked up in eventFilter.
        label->installEventFilter(this);
        Lbl_PropUsrLabPos[i] = label;
        // The centre position lies inside the frame that stands for the block; the other eight go
        // in the grid cells around it.
        if (i == 8) {
            auto* centre = new QVBoxLayout(Shp_PosnItem);
            centre->addWidget(label);
            places->addWidget(Shp_PosnItem, kLabelPlaces[i].row, kLabelPlaces[i].column);
        } else {
            places->addWidget(label, kLabelPlaces[i].row, kLabelPlaces[i].column);
        }
    }
    layout->addLayout(places);
    cmd_Action[7] = ActionButton(tab, 7, QStringLiteral("Set all Blocks to this Value"));
    layout->addWidget(cmd_Action[7], 0, Qt::AlignLeft);
    layout->addStretch(1);
    return tab;
}

QWidget* FM_BlockBlder::createPartsListTab()
{
    auto* tab = new QWidget(SSTab_Note_Help);
    auto* layout = new QVBoxLayout(tab);
    auto* frame = new QGroupBox(QStringLiteral("Cover Page / Company Information"), tab);
    frame->setObjectName(QStringLiteral("Frm_PlistData(0)"));
    auto* options = new QVBoxLayout(frame);
    const QString captions[] = {QStringLiteral("Full Cover Page with all Company Data and Drawing Notes."),
                                QStringLiteral("No Cover Page, basic Company Data on each Page")};
    // Sharing the frame as parent makes the two buttons exclusive: checking one clears the other.
    // One is checked below, so a choice exists from the start.
    for (int i = 0; i < 2; ++i) {
        Opt_PListCover[i] = new QRadioButton(captions[i], frame);
        Opt_PListCover[i]->setObjectName(QStringLiteral("Opt_PListCover(%1)").arg(i));
        options->addWidget(Opt_PListCover[i]);
    }
    Opt_PListCover[0]->setChecked(true);
    layout->addWidget(frame);
    cmd_Action[1] = ActionButton(tab, 1, QStringLiteral("Print Parts List"));
    layout->addWidget(cmd_Action[1], 0, Qt::AlignLeft);
    auto* warning =
        new QLabel(QStringLiteral("Company Information is available  on the \"Drawing\" Tab (above)."), tab);
    warning->setObjectName(QStringLiteral("Lbl_TBlockWarn(1)"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(warning);
    layout->addStretch(1);
    return tab;
}

void FM_BlockBlder::connectPanelEdits()
{
    // The check box starts unchecked and toggled fires only on a change, so the matching hidden
    // state has to be set here once.
    showLabelControls(false);
    connect(SSChk_PropVis, &QCheckBox::toggled, this, [this](bool checked) {
        // Done before the loading_ test, since the controls must follow the box also when it is
        // filled from the design; only the write to the design is skipped then.
        showLabelControls(checked);
        if (!loading_)
            design_.setLabelVisible(checked);
    });
    // textChanged also fires when code sets the text. Without the loading_ test, showing another
    // block would write the displayed values back as if the user had typed them.
    connect(Txt_Props[1], &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!loading_)
            design_.setUserName(text);
    });
    // LimitLength was connected to this box first and Qt runs slots in the order of connection, so
    // the text read here is already cut to its limit. The same holds for the drawing notes below.
    connect(Txt_Props2, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            design_.setDesignNotes(Txt_Props2->toPlainText());
    });
    connect(txt_Notes[0], &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            design_.setNotes(txt_Notes[0]->toPlainText());
    });
    for (size_t i = 0; i < Txt_Dwg.size(); ++i)
        connect(Txt_Dwg[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (!loading_)
                design_.setProjectInfo(int(i), text);
        });
    connect(SSChk_TitleBlock, &QCheckBox::toggled, this, [this](bool checked) {
        if (!loading_)
            design_.setTitleBlockShown(checked);
    });
}

// Button 5 is left out on purpose of the set: it copies the visibility itself to all blocks, and
// so must stay usable while the label is switched off.
void FM_BlockBlder::showLabelControls(bool visible)
{
    for (QWidget* control : {static_cast<QWidget*>(cmd_Action[3]), static_cast<QWidget*>(cmd_Action[6]),
                             static_cast<QWidget*>(cmd_Action[7]), static_cast<QWidget*>(Shp_PosnItem)})
        control->setVisible(visible);
    for (QLabel* label : Lbl_PropUsrLabPos)
        label->setVisible(visible);
}

// Takes a mouse release on a position label as a click on it, for any button, and returns true so
// that the event goes no further. Everything else is left to QDialog.
bool FM_BlockBlder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (qint16 i = 0; i < 9; ++i)
            if (watched == Lbl_PropUsrLabPos[i]) {
                Lbl_PropUsrLabPos_Click(i);
                // The label moves the block's label: a change to save.
                if (design_.currentElement())
                    design_.markChanged();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// Does not itself call markChanged, because the toolbar also uses it just to place the label where
// it already is; eventFilter adds that call for a real click.
void FM_BlockBlder::Lbl_PropUsrLabPos_Click(qint16 position) { design_.placeLabel(position); }

// Highlights the label whose index equals the current block's EUFP and clears the others. Without
// a current block, or with an EUFP outside 0 to 8, none is highlighted.
void FM_BlockBlder::showLabelPosition()
{
    const BlockElement* element = design_.currentElement();
    for (int i = 0; i < 9; ++i) {
        const bool marked = element && element->EUFP == i;
        // A label paints its Window colour only with auto-fill on, so the flag and the palette are
        // changed together.
        Lbl_PropUsrLabPos[i]->setAutoFillBackground(marked);
        QPalette colours = Lbl_PropUsrLabPos[i]->palette();
        colours.setColor(QPalette::Window, marked ? palette().color(QPalette::ToolTipBase) : QColor(Qt::transparent));
        Lbl_PropUsrLabPos[i]->setPalette(colours);
    }
}

// Shows only the pages named and brings the first to the front, so the list must not be empty.
// With TabUserLabel and TabDesignNotes, pages 3 and 4 stay visible and 3 is selected.
void FM_BlockBlder::showTabs(std::initializer_list<Tab> tabs)
{
    for (int tab = 0; tab < SSTab_Note_Help->count(); ++tab)
        SetTabShown(*SSTab_Note_Help, tab, std::find(tabs.begin(), tabs.end(), Tab(tab)) != tabs.end());
    // Set after the loop, so that the choice holds whichever page was in front while others were
    // being hidden.
    SSTab_Note_Help->setCurrentIndex(*tabs.begin());
    SSPan_Notes->show();
}
