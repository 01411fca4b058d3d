/*
 * Builds a six-page options dialog in code, fills it from global settings and writes the edits
 * back to them. The constructor only creates the controls; the first show event calls load(),
 * which copies the globals into them. Most edits stay in the controls until closePressed() stores
 * them, and Escape takes that path too. The two grid check boxes and the print head choice are
 * exceptions, written to their globals at the click. Page sizes follow a third path: they are
 * edited in a grid in millimetres and handed on only by that page's own save button.
 */
#include "shell/FM_Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XCDialog.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/M_CLFieldCombos.h"
#include "labels/cid/M_CIDNumCheck.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbFormat.h"
#include "printing/M_LabForms.h"
#include "session/M_DBCreate.h"
#include "shell/fm_Coloursel.h"
#include "platform/ui/ControlAction.h"

namespace {

// Bounds the arrays of boxes and buttons, the caption list in chooseAutoLoad and the copies to and
// from gAutoLoadDB. kOrdinals must hold at least this many words.
constexpr int kAutoLoadEntries = 4;
// Must equal the number of names in kPageNames, since the same index picks the name, the grid row
// below the titles and the entry passed to Forms_SizeGetSet.
constexpr int kPageEntries = 8;
constexpr int kOptionsHelpId = 2;
constexpr int kWidthCol = 1;
constexpr int kLengthCol = 2;

// The order must match the order of the addTab calls in the constructor, which pick captions by
// index. The doubled ampersand shows as one, because a single one would mark a shortcut key.
const QStringList kTabCaptions =
    QStringLiteral(
        "Auto Load Databases|Backups and Save As|Cable ID Defaults|View, Signal && Equipment Defaults|"
        "Printing Options|Warnings and Error Log")
        .split('|');
const QStringList kOrdinals = {"First", "Second", "Third", "Fourth"};
const QStringList kPageNames = {"2 Rows of Type A", "4 Rows of Type A",      "6 Rows of Type A",
                                "8 Rows of Type A", "Simulated A4 - Type A", "1 Row of Type B",
                                "2 Rows of Type B", "Simulated A4 - Type B"};
// In this list, and in kFlows and kBeeps, the position of an item is the number kept in the
// setting. Reordering or inserting items would change the meaning of values already stored; new
// items belong at the end.
const QStringList kViews = {"None", "Single Vosta Label", "Multiple Vosta Labels", "Equipment", "Zepora", "NoteIts"};
const QStringList kFlows = {"A To/From B", "A to B", "B to A"};
const QStringList kBeeps = {"No Sounds", "Information Sounds", "Error Sounds", "All Sounds"};

const QString kBackupExplanation = QStringLiteral(
    "Backups are a user option because some databases are very large and a copy of them takes "
    "time and disk space.\r\n\r\n"
    "When enabled, a backup copy is made in the same directory each time a database is opened, "
    "and the \"Save As\" feature is available.\r\n\r\n"
    "When disabled, no backups are made and \"SaveAs\" is not available.\r\n\r\n"
    "The database must be closed and reopened for a change of this setting to take effect.");

// Gives the object names their indexed form: nameOf("Txt_Field", 2) returns "Txt_Field(2)".
QString nameOf(const char* base, int index) { return QString("%1(%2)").arg(base).arg(index); }

// Runs `check` on a text box each time it loses the focus.
class FocusOutCheck : public QObject {
public:
    // The box becomes the parent of the filter, so the two are destroyed together and the caller
    // need not keep the pointer.
    FocusOutCheck(QLineEdit* box, std::function<void(QLineEdit*)> check) : QObject(box), check_(std::move(check))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because the filter is installed on the one line edit given to the
        // constructor. The check runs before the box handles the event itself, and the base class
        // result lets that handling go on.
        if (event->type() == QEvent::FocusOut)
            check_(static_cast<QLineEdit*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QLineEdit*)> check_;
};

// The cable-ID number box takes a number that rounds to a whole number from 0 to 999999999, or
// nothing; a typed or pasted text that is no such number ("1e10", "-1", "abc") is refused.
class CableNumberValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Answers only Acceptable or Invalid, never Intermediate, so a line edit turns down a bad
    // change at once instead of holding it until editing ends. It guards pasted text too, which
    // does not come in as single key presses.
    State validate(QString& input, int&) const override
    {
        constexpr double kHighest = 999999999;
        // Without this the last digit could not be deleted, because the emptied text would be
        // refused.
        if (input.isEmpty())
            return Acceptable;
        if (!IsNumeric(input))
            return Invalid;
        // Rounds before the range test, halves going to the even number under the default rounding
        // mode: "2.5" counts as 2 and "3.5" as 4. The text itself is left as typed; closePressed
        // converts it with CLng.
        const double value = std::nearbyint(Val(input));
        return value >= 0 && value <= kHighest ? Acceptable : Invalid;
    }
};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Each item also carries its index as item data. A new combo selects its first item when that is
// added, so load() has to set the stored choice afterwards.
QComboBox* comboOf(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items[i], i);
    return combo;
}

// A check box from a setting that holds -1 for true: only -1 ticks it.
void setChecked(QCheckBox* box, qint16 value) { box->setChecked(XBoolToCheck(value) == 1); }
// The way back from setChecked: turns the tick into the setting's own form, so a value stored from
// here can be shown again by setChecked.
qint16 checkedValue(const QCheckBox* box) { return XCheckToBool(box->isChecked() ? 1 : 0); }

// The list index for a stored choice; values outside the list take `fallback`.
int indexOrFallback(int value, int count, int fallback) { return value >= 0 && value < count ? value : fallback; }

}  // namespace

// The window flags ask for a title bar but no close button, which leaves Close and Escape as the
// ways out offered here. No setting is read yet; the controls stay blank or at their first item
// until load() runs.
FM_Options::FM_Options(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("FM_Options");
    setWindowTitle("Options/Setup");

    C1Tab_setup = new QTabWidget(this);
    C1Tab_setup->setObjectName("C1Tab_setup");
    // The pages are created without a parent; addTab gives them to the tab widget, which then owns
    // them.
    C1Tab_setup->addTab(createAutoLoadPage(), kTabCaptions[0]);
    C1Tab_setup->addTab(createBackupPage(), kTabCaptions[1]);
    C1Tab_setup->addTab(createCableIDPage(), kTabCaptions[2]);
    C1Tab_setup->addTab(createDefaultsPage(), kTabCaptions[3]);
    C1Tab_setup->addTab(createPrintingPage(), kTabCaptions[4]);
    C1Tab_setup->addTab(createWarningsPage(), kTabCaptions[5]);
    C1Tab_setup->setUsesScrollButtons(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(C1Tab_setup);
    // Must come before the two addWidget calls below, which need the buttons to exist.
    createButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cmd_Action[0]);
    buttons->addWidget(Cmd_Action[1]);
    layout->addLayout(buttons);
    // Ties the dialog's size to its layout's size hint, so the user cannot resize it, yet it still
    // grows when load() fills the cable ID combos and they widen.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

FM_Options::~FM_Options() = default;

QWidget* FM_Options::createAutoLoadPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(heading("Databases loaded automatically when System Starts", page), 0, 0, 1, 2);
    for (int n = 0; n < kAutoLoadEntries; ++n) {
        txt_dbautoload[n] = new QLineEdit(page);
        txt_dbautoload[n]->setObjectName(nameOf("txt_dbautoload", n));
        // The text changes only through chooseAutoLoad, so a path cannot be mistyped here.
        txt_dbautoload[n]->setReadOnly(true);
        txt_dbautoload[n]->setToolTip(kOrdinals[n] + " Database to Auto Load");
        cmd_autoload[n] = new QPushButton("..", page);
        cmd_autoload[n]->setObjectName(nameOf("cmd_autoload", n));
        cmd_autoload[n]->setToolTip("Select " + kOrdinals[n] + " Database to Auto Load");
        // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
        // would then take Enter away from Close. The other buttons of this dialog switch it off
        // for the same reason.
        cmd_autoload[n]->setAutoDefault(false);
        cmd_autoload[n]->setFixedWidth(cmd_autoload[n]->fontMetrics().horizontalAdvance("....") + 16);
        // The entry number is captured by value, because the loop variable is gone by the time the
        // button is clicked.
        connect(cmd_autoload[n], &QPushButton::clicked, this, [this, n] { chooseAutoLoad(n); });
        grid->addWidget(txt_dbautoload[n], n + 1, 0);
        grid->addWidget(cmd_autoload[n], n + 1, 1);
    }
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(kAutoLoadEntries + 1, 1);
    return page;
}

QWidget* FM_Options::createBackupPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    txt_BackSaveAs = new QPlainTextEdit(kBackupExplanation, page);
    txt_BackSaveAs->setObjectName("txt_BackSaveAs");
    txt_BackSaveAs->setReadOnly(true);
    Chk_BackSaveAs = new QCheckBox("Backups and Save As", page);
    Chk_BackSaveAs->setObjectName("Chk_BackSaveAs");
    layout->addWidget(txt_BackSaveAs);
    layout->addWidget(Chk_BackSaveAs);
    return page;
}

QWidget* FM_Options::createCableIDPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(heading("Default Cable ID for New Databasess", page), 0, 0, 1, 2);
    const char* captions[3] = {"Text &1", "Text &2", "&Number"};
    // Nine characters are just enough for the validator's highest number, 999999999. For Text 1
    // the limit of 30 is only the outer one; CableIdTextFits may demand less at Close, depending
    // on the number.
    const int maxLengths[3] = {30, 30, 9};
    for (int i = 0; i < 3; ++i) {
        Txt_Field[i] = new QLineEdit(page);
        Txt_Field[i]->setObjectName(nameOf("Txt_Field", i));
        Txt_Field[i]->setMaxLength(maxLengths[i]);
        Txt_Field[i]->setMinimumWidth(Txt_Field[i]->fontMetrics().averageCharWidth() * (maxLengths[i] + 4));
    }
    // Key presses are filtered by kind for each box. The number box has two more layers: the
    // validator judges the whole text after each change, and CID_TextNumCheck runs when the focus
    // leaves.
    new KeyCodeFilter(Txt_Field[0], XKeyFilterInvalid);
    new KeyCodeFilter(Txt_Field[1], XKeyFilterInvalid);
    new KeyCodeFilter(Txt_Field[2], XKeyDigitsOnly);
    Txt_Field[2]->setValidator(new CableNumberValidator(Txt_Field[2]));
    new FocusOutCheck(Txt_Field[2], CID_TextNumCheck);
    // Filled when the dialog loads; they widen to their items then.
    Cmb_CIDn0 = new QComboBox(page);
    Cmb_CIDn0->setObjectName("Cmb_CIDn0");
    Cmb_CIDn0->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Cmb_CIDMode = new QComboBox(page);
    Cmb_CIDMode->setObjectName("Cmb_CIDMode");
    Cmb_CIDMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Sets the order on screen, which differs from the array order: the number, Txt_Field[2],
    // comes second and Text 2, Txt_Field[1], fourth. Code that uses Txt_Field must go by the
    // index, not by the position on the page.
    const std::pair<const char*, QWidget*> rows[] = {
        {captions[0], Txt_Field[0]}, {captions[2], Txt_Field[2]}, {"&Leading 0's", Cmb_CIDn0},
        {captions[1], Txt_Field[1]}, {"&Mode", Cmb_CIDMode},
    };
    int row = 1;
    for (const auto& [caption, control] : rows) {
        auto* label = new QLabel(caption, page);
        // The buddy link is what makes the label's underlined letter move the focus to its
        // control.
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* FM_Options::createDefaultsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    Cmb_DefaultView = comboOf("Cmb_DefaultView", kViews, page);
    Cmb_DefaultView->setToolTip("Vosta Label View Displayed when Database Opened");
    auto* viewLabel = new QLabel("De&fault View for New Databases", page);
    viewLabel->setBuddy(Cmb_DefaultView);
    grid->addWidget(viewLabel, 0, 0);
    grid->addWidget(Cmb_DefaultView, 0, 1, Qt::AlignLeft);

    grid->addWidget(new QLabel("Default Multiple View Properrties for New Databases:", page), 1, 0, 1, 2);
    const char* gridModes[2] = {"Fit All Grid Columns inside Window", "Alternate Colour for Grid Rows"};
    for (int n = 0; n < 2; ++n) {
        Chk_GridMode[n] = new QCheckBox(gridModes[n], page);
        Chk_GridMode[n]->setObjectName(nameOf("Chk_GridMode", n));
        // Takes effect at the click and does not wait for Close. The clicked signal comes from the
        // user's action and not from setChecked, so filling the boxes in load() does not write the
        // settings back. Box 0 sets gOptFc and box 1 gOptCac.
        connect(Chk_GridMode[n], &QCheckBox::clicked, this,
                [this, n] { (n == 0 ? gOptFc : gOptCac) = checkedValue(Chk_GridMode[n]); });
        grid->addWidget(Chk_GridMode[n], 2 + n, 0, 1, 2);
    }

    cmb_defFlow = comboOf("cmb_defFlow", kFlows, page);
    grid->addWidget(new QLabel("Default Signal Flow for New Databases", page), 4, 0);
    grid->addWidget(cmb_defFlow, 4, 1, Qt::AlignLeft);

    lbl_equipname = new QLabel("Equipment Name", page);
    lbl_equipname->setObjectName("lbl_equipname");
    lbl_equipname->setAlignment(Qt::AlignCenter);
    // Needed for the background colour to show: showEquipmentColours puts it in the palette's
    // Window role, which a label paints only when it fills its own background.
    lbl_equipname->setAutoFillBackground(true);
    lbl_equipname->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbl_equipname->setMinimumHeight(lbl_equipname->fontMetrics().height() * 2);
    cmd_EqColour = new QPushButton("Select &Colour", page);
    cmd_EqColour->setObjectName("cmd_EqColour");
    cmd_EqColour->setAutoDefault(false);
    connect(cmd_EqColour, &QPushButton::clicked, this, &FM_Options::chooseEquipmentColours);
    auto* colourLabel = new QLabel("De&fault Equipment Colours for New Databases", page);
    colourLabel->setBuddy(cmd_EqColour);
    grid->addWidget(colourLabel, 5, 0, 1, 2);
    grid->addWidget(lbl_equipname, 6, 0);
    grid->addWidget(cmd_EqColour, 6, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    return page;
}

QWidget* FM_Options::createPrintingPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading("Adjust Vosta Label Page sizes", page));

    VSFG_PrtOpt = new FlexGrid(page);
    VSFG_PrtOpt->setObjectName("VSFG_PrtOpt");
    VSFG_PrtOpt->setCols(3);
    // Row 0 holds the titles, so page i sits in row i + 1 here and wherever the grid is read or
    // filled.
    VSFG_PrtOpt->setRows(kPageEntries + 1);
    VSFG_PrtOpt->setFixedRows(1);
    VSFG_PrtOpt->setFixedCols(1);
    const QStringList titles = {"Paper Sizes", "Page Width (mm)", "Page Height (mm)"};
    for (int col = 0; col < 3; ++col)
        VSFG_PrtOpt->setTextMatrix(0, col, titles[col]);
    for (int i = 0; i < kPageEntries; ++i)
        VSFG_PrtOpt->setTextMatrix(i + 1, 0, kPageNames[i]);
    for (int col : {kWidthCol, kLengthCol}) {
        VSFG_PrtOpt->setColFormat(col, "#,###.###");
        VSFG_PrtOpt->setColComboList(col, kFlexCellButtonList);
        // Centred, the number stays readable beside the cell button.
        VSFG_PrtOpt->setColAlignment(col, flexAlignCenterCenter);
    }
    VSFG_PrtOpt->setHighLight(false);
    // Values change only through the cell button's checked input.
    VSFG_PrtOpt->setEditable(flexEDKbdMouse);
    // Editing stays switched on, but each attempt to type straight into a cell is cancelled here.
    // New values therefore pass through the limits in editPageSize.
    connect(VSFG_PrtOpt, &FlexGrid::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; });
    connect(VSFG_PrtOpt, &FlexGrid::CellButtonClick, this, &FM_Options::editPageSize);
    VSFG_PrtOpt->setAutoSizeMode(flexAutoSizeColWidth);
    // Has to follow the titles and page names, since the widths come from the text, and precede
    // the sums below, which fix the size of the whole grid. The sizes themselves are not loaded
    // yet, so the columns fit the titles.
    VSFG_PrtOpt->AutoSize(0, 2);
    // Widens the two number columns in twips; 300 twips are 20 pixels at 96 dots per inch.
    for (int col : {kWidthCol, kLengthCol})
        VSFG_PrtOpt->setColWidth(col, VSFG_PrtOpt->ColWidth(col) + 300);
    int width = 0;
    for (int col = 0; col < 3; ++col)
        width += VSFG_PrtOpt->ColWidth(col);
    int height = 0;
    for (int row = 0; row <= kPageEntries; ++row)
        height += VSFG_PrtOpt->RowHeight(row);
    VSFG_PrtOpt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VSFG_PrtOpt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, a row or column outside this size could not be reached, so it is
    // summed from the actual widths and heights. The sums are in twips and are converted to pixels
    // before the 4 extra pixels are added.
    VSFG_PrtOpt->setFixedSize(TwipsToPixelsX(width) + 4, TwipsToPixelsY(height) + 4);
    layout->addWidget(VSFG_PrtOpt);

    auto* buttons = new QHBoxLayout;
    const char* captions[2] = {"Default values", "Save changes"};
    for (int i = 0; i < 2; ++i) {
        cmd_prtopt[i] = new QPushButton(captions[i], page);
        cmd_prtopt[i]->setObjectName(nameOf("cmd_prtopt", i));
        cmd_prtopt[i]->setAutoDefault(false);
        buttons->addWidget(cmd_prtopt[i]);
    }
    ConnectAction(cmd_prtopt[0], &QPushButton::clicked, this, [this] { restoreDefaultPageSizes(); });
    ConnectAction(cmd_prtopt[1], &QPushButton::clicked, this, [this] { savePageSizes(); });
    buttons->addWidget(new QLabel(" Changes MUST BE SAVED otherwise they will be lost.", page));
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* head = new QGroupBox("Print Head Positioning", page);
    auto* headLayout = new QVBoxLayout(head);
    const char* positions[2] = {"Standard Alignment (DEFAULT) - Top of Page", "Top of Vosta Label"};
    for (int i = 0; i < 2; ++i) {
        // Both radio buttons have the group box as parent, and that makes them exclude each other.
        opt_prthead[i] = new QRadioButton(positions[i], head);
        opt_prthead[i]->setObjectName(nameOf("opt_prthead", i));
        // Stored at the click as -1 for the first button and 0 for the second, the two values
        // load() recognises.
        connect(opt_prthead[i], &QRadioButton::clicked, this, [i] { gOptDefpt = i == 0 ? -1 : 0; });
        headLayout->addWidget(opt_prthead[i]);
    }
    layout->addWidget(head);
    layout->addStretch();
    return page;
}

QWidget* FM_Options::createWarningsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading("Warnings and Errors", page));
    Cmb_Beeps = comboOf("Cmb_Beeps", kBeeps, page);
    Cmb_Beeps->setToolTip("Selects Audible Beeps for Errors/Status");
    layout->addWidget(Cmb_Beeps, 0, Qt::AlignLeft);
    const char* captions[2] = {"Enable Error Lo&gging", "D&isplay Errors"};
    for (int i = 0; i < 2; ++i) {
        Chk_Options[i] = new QCheckBox(captions[i], page);
        Chk_Options[i]->setObjectName(nameOf("Chk_Options", i));
        layout->addWidget(Chk_Options[i]);
    }
    layout->addStretch();
    return page;
}

void FM_Options::createButtons()
{
    const char* captions[2] = {"&Close", "&Help"};
    for (int i = 0; i < 2; ++i) {
        Cmd_Action[i] = new QPushButton(captions[i], this);
        Cmd_Action[i]->setObjectName(nameOf("Cmd_Action", i));
        Cmd_Action[i]->setAutoDefault(false);
    }
    // Enter therefore presses Close, which stores the edits.
    Cmd_Action[0]->setDefault(true);
    connect(Cmd_Action[0], &QPushButton::clicked, this, &FM_Options::closePressed);
    connect(Cmd_Action[1], &QPushButton::clicked, this, [] { HelpShowTopic(kOptionsHelpId); });
}

// A dialog can receive more than one show event, for instance when it is hidden and shown again.
// The flag is set before load() so that neither a later event nor one raised during loading
// overwrites the user's edits or fills the cable ID combos twice.
void FM_Options::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (loadRun_)
        return;
    loadRun_ = true;
    load();
}

void FM_Options::load()
{
    XFormCentre(this);
    Chk_Options[0]->setChecked(gLogOn);
    // A stored mode outside the list selects nothing instead of a default. With four items, a
    // value of 7 gives index -1, and closePressed then leaves gBeepMode as it was.
    Cmb_Beeps->setCurrentIndex(indexOrFallback(gBeepMode, kBeeps.size(), -1));
    Chk_Options[1]->setChecked(gShowPopups);
    setChecked(Chk_BackSaveAs, gBackupOnOpen);
    // gAutoLoadDB is used from index 1, the boxes from 0: box 0 shows gAutoLoadDB[1] and box 3
    // shows gAutoLoadDB[4].
    for (int n = 0; n < kAutoLoadEntries; ++n)
        txt_dbautoload[n]->setText(gAutoLoadDB[n + 1]);
    // Unlike the beep mode, an out-of-range view or flow is replaced by a real choice, "None" or
    // "A to B", and Close then stores that choice.
    Cmb_DefaultView->setCurrentIndex(indexOrFallback(gDefaultView, kViews.size(), 0));
    cmb_defFlow->setCurrentIndex(indexOrFallback(gOptDfl, kFlows.size(), 1));
    loadCableID();
    setChecked(Chk_GridMode[0], gOptFc);
    setChecked(Chk_GridMode[1], gOptCac);
    showEquipmentColours(gDefBackColour, gDefForeColour);
    loadPageSizes();
    // For a value other than -1 or 0 neither button is ticked, and the setting keeps that value
    // until the user clicks one.
    if (gOptDefpt == -1 || gOptDefpt == 0)
        opt_prthead[gOptDefpt == -1 ? 0 : 1]->setChecked(true);
}

// The combos must be filled first, because their item counts are the upper bounds for the stored
// indexes and an index set on an empty combo would not hold. An unusable mode falls back to index
// 1, unusable leading zeros to index 6.
void FM_Options::loadCableID()
{
    VItemDigitsCombo(Cmb_CIDn0);
    VItemCIDCombo(Cmb_CIDMode);
    Cmb_CIDMode->setCurrentIndex(indexOrFallback(gCIDDefault.Mode, Cmb_CIDMode->count(), 1));
    Cmb_CIDn0->setCurrentIndex(indexOrFallback(gCIDDefault.LeadZeros, Cmb_CIDn0->count(), 6));
    Txt_Field[0]->setText(gCIDDefault.Text1);
    Txt_Field[1]->setText(gCIDDefault.Text2);
    Txt_Field[2]->setText(QString::number(gCIDDefault.Number));
}

// Shows the custom label pages in millimetres.
void FM_Options::loadPageSizes()
{
    VSFG_PrtOpt->setRedraw(false);
    for (int i = 0; i < kPageEntries; ++i) {
        QString name;
        qint32 width = 0;
        qint32 length = 0;
        Forms_SizeGetSet(-1, i, name, width, length);
        VSFG_PrtOpt->setTextMatrix(i + 1, kWidthCol, CStr(width / 1000.0));
        VSFG_PrtOpt->setTextMatrix(i + 1, kLengthCol, CStr(length / 1000.0));
    }
    VSFG_PrtOpt->setRedraw(true);
}

// The position in the caption list is the number the menu returns: 0 browses for a file, 1 to 4
// take the path of that database slot and 5 empties the entry. Other results change nothing. Only
// the text box is altered; gAutoLoadDB follows at Close.
void FM_Options::chooseAutoLoad(int entry)
{
    QStringList captions = {"Select Database to Auto Load"};
    for (int slot = 0; slot < kAutoLoadEntries; ++slot)
        captions << QString("Auto Load %1. ").arg(slot + 1) + gDBSlots[slot].Path;
    captions << "Cancel Auto Load for this Database";
    while (captions.size() < 16)
        captions << QString();
    const bool empty = txt_dbautoload[entry]->text().trimmed().isEmpty();
    // The mask goes with the caption positions: 0x1F has bits 0 to 4 set, while 0x3F adds bit 5,
    // the cancel caption, which has a use only when the entry holds a path.
    const qint16 choice = PopupMenuList(captions, empty ? 0x1F : 0x3F);
    if (choice == 0) {
        QString path;
        QString fileName;
        qint16 exists = 0;
        // The path is taken only when the dialog was accepted and the file is reported to exist;
        // otherwise the entry keeps its text.
        if (CDLG_DBSelect("Database to Auto Load", path, fileName, exists) && exists)
            txt_dbautoload[entry]->setText(path);
    } else if (choice >= 1 && choice <= kAutoLoadEntries) {
        txt_dbautoload[entry]->setText(gDBSlots[choice - 1].Path);
    } else if (choice == 5) {
        txt_dbautoload[entry]->clear();
    }
}

// The default equipment colours are chosen in the colour picker; the option values take them
// only at Close.
void FM_Options::chooseEquipmentColours()
{
    fm_Coloursel picker(this);
    picker.ICaption = "Default Equipment Colour";
    picker.IEquipSigName = "Default Colours";
    picker.IMode = 0;
    // The picker starts from the colours now shown, not from the stored defaults, so a second
    // visit continues from the first choice.
    picker.IOFGColour = equipFore_;
    picker.IOBGColour = equipBack_;
    picker.IMatchWithStr = "Not Required";
    picker.IMatchWithVis = false;
    picker.exec();
    if (picker.OCancel)
        return;
    showEquipmentColours(picker.IOBGColour, picker.IOFGColour);
}

// Keeps the raw colour values in equipBack_ and equipFore_ as well as painting the sample.
// closePressed stores those members, so colours must be changed through this method to keep the
// sample and the saved values alike.
void FM_Options::showEquipmentColours(qint32 back, qint32 fore)
{
    equipBack_ = back;
    equipFore_ = fore;
    QPalette look = lbl_equipname->palette();
    look.setColor(QPalette::Window, XColourToQColor(back));
    look.setColor(QPalette::WindowText, XColourToQColor(fore));
    lbl_equipname->setPalette(look);
}

// Asks for a page width or height; only a plain number within the page's limits is taken.
void FM_Options::editPageSize(int row, int col)
{
    // Exceptions are logged here because Qt does not support letting them escape from a slot into
    // its event loop. The save and restore methods do the same.
    try {
        if (col != kWidthCol && col != kLengthCol)
            return;
        const bool width = col == kWidthCol;
        const QString prompt = QString(width ? "Change Page Width for:" : "Change Page Height for:") + "\n"
                               + VSFG_PrtOpt->TextMatrix(row, 0);
        const QString current = Format(VSFG_PrtOpt->ValueMatrix(row, col), "#00.000");
        const QString answer = InputBox(prompt, "Customise Page Sizes", current);
        // Cancelling the input box gives an empty answer, so the cell stays as it is.
        if (answer.isEmpty() || !XStrIsDottedNum(answer))
            return;
        const float value = CSng(answer);
        // Limits in millimetres, both ends included: 90 to 250 for the width, 55 to 320 for the
        // height. A width of 250 is taken, while 251 leaves the old value in the cell without a
        // message.
        const float low = width ? 90 : 55;
        const float high = width ? 250 : 320;
        if (value >= low && value <= high)
            VSFG_PrtOpt->setTextMatrix(row, col, CStr(value));
    } catch (const std::exception& error) {
        ELogTrapped(error, "VSFG_PrtOpt_CellButtonClick");
    }
}

void FM_Options::savePageSizes()
{
    try {
        for (int i = 0; i < kPageEntries; ++i) {
            QString name;
            // Back to thousandths of a millimetre. The product may land just under the whole
            // number, and a plain cast would then cut it one too low, hence the rounding first.
            qint32 width = qint32(std::nearbyint(VSFG_PrtOpt->ValueMatrix(i + 1, kWidthCol) * 1000));
            qint32 length = qint32(std::nearbyint(VSFG_PrtOpt->ValueMatrix(i + 1, kLengthCol) * 1000));
            Forms_SizeGetSet(0, i, name, width, length);
        }
        // Writing to disk comes after all eight sizes have been handed over, so one call covers
        // the whole set. When it fails, the user is told and the grid keeps the edited values.
        if (!LPB_FormDumpToDisk())
            MsgBox("The page sizes could not be saved:\r\n" + gErrRec.Description
                       + "\r\n\r\nThe page options file keeps the sizes it held.",
                   vb::vbOKOnly + vb::vbExclamation, "Page Sizes");
    } catch (const std::exception& error) {
        ELogTrapped(error, "cmd_prtopt_Click");
    }
}

void FM_Options::restoreDefaultPageSizes()
{
    try {
        // The grid is read again after the reset, which also discards sizes typed but not saved.
        // This method does not itself call LPB_FormDumpToDisk; "Save changes" does.
        LPB_Forms_Create_Init(0);
        loadPageSizes();
    } catch (const std::exception& error) {
        ELogTrapped(error, "cmd_prtopt_Click");
    }
}

// There is no Cancel: leaving the dialog by any way keeps the edits, as Close does.
void FM_Options::reject() { closePressed(); }

// A cable-ID text 1 that a new database could not hold with the number is refused where it is
// typed, and the dialog stays open.
static bool CableIdTextFits(QLineEdit* text1, const QString& numberText)
{
    // The permitted length depends on the number, so it is worked out anew at each Close. An empty
    // number box counts as 0.
    const int longest = CIDDefaultText1Longest(CLng(Val(numberText)));
    if (text1->text().size() <= longest)
        return true;
    MsgBox(
        "Text 1 of the Default Cable ID may hold at most " + QString::number(longest) + " characters with this Number.",
        vb::vbExclamation | vb::vbOKOnly, "Options");
    text1->setFocus();
    return false;
}

void FM_Options::closePressed()
{
    // Must stay ahead of the assignments: a refusal then leaves all the settings below unchanged,
    // not half of them stored.
    if (!CableIdTextFits(Txt_Field[0], Txt_Field[2]->text()))
        return;
    // The logging choice goes through a call instead of a plain assignment to gLogOn, the flag
    // load() reads.
    ELogOpenClose(Chk_Options[0]->isChecked());
    gShowPopups = Chk_Options[1]->isChecked();
    // Index -1 means that load() found no matching item. The lists below need no such test, since
    // load() gave them a fallback index.
    if (Cmb_Beeps->currentIndex() >= 0)
        gBeepMode = qint16(Cmb_Beeps->currentIndex());
    gBackupOnOpen = checkedValue(Chk_BackSaveAs);
    gDefaultView = qint16(Cmb_DefaultView->currentIndex());
    gOptDfl = qint16(cmb_defFlow->currentIndex());
    gDefBackColour = equipBack_;
    gDefForeColour = equipFore_;
    gCIDDefault.Mode = qint16(Cmb_CIDMode->currentIndex());
    gCIDDefault.LeadZeros = qint16(Cmb_CIDn0->currentIndex());
    gCIDDefault.Text1 = Txt_Field[0]->text();
    gCIDDefault.Text2 = Txt_Field[1]->text();
    // The nine-character limit and the validator keep this within 0 to 999999999, which fits a
    // 32-bit integer. An empty box is stored as 0.
    gCIDDefault.Number = CLng(Val(Txt_Field[2]->text()));
    for (int n = 0; n < kAutoLoadEntries; ++n)
        gAutoLoadDB[n + 1] = txt_dbautoload[n]->text();
    // Ends the dialog with accept() even when Escape was pressed. Calling reject() here would lead
    // straight back into this method.
    accept();
}
