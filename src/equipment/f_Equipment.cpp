/*
 * Runs the equipment window: a grid bound to the slot's equipment records, under a panel with the
 * current equipment's name, port counts and insert settings. A row change in the grid goes to the
 * model as the current equipment, and the model's signals then redraw the panel. SlotWindowLoad
 * has to run first, as it gives the model its slot and sets up the activation that reads the
 * records. SortAndReload reads the list again and ignores the grid's row signals while it works.
 */
#include "equipment/f_Equipment.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/ChildCommands.h"
#include "core/M_ColourPick.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_MainMenu.h"
#include "core/M_PopupMenus.h"
#include "core/M_SlotDatabase.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "core/MainServices.h"
#include "equipment/M_EQGrid.h"
#include "equipment/M_EQMenus.h"
#include "equipment/fm_EqProp.h"
#include "equipment/m_equdoc.h"
#include "equipment/m_equipment.h"
#include "notes/NoteItCommand.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/VbColour.h"
#include "platform/ui/Yields.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "recwin/WindowActivation.h"
#include "platform/ui/ControlAction.h"

namespace {

constexpr qint16 kHelpTopic = 21;
constexpr int kPanelTwips = 1170;
constexpr int kIORowTwips = 240;  // three rows in the panel's height
// Column numbers count from 0 through the grid's 28 columns, so the key column, 27, is the last.
// They are not places on screen, as the layout string may show the columns in another order.
constexpr int kNameColumn = 0;
constexpr int kDocumentsColumn = 1;
constexpr int kDescriptionColumn = 5;
constexpr int kIOModeColumn = 6;
constexpr int kForeColumn = 25;
constexpr int kBackColumn = 26;
constexpr int kKeyColumn = 27;
// Longest text accepted for a defined count: 12 characters pass, 13 turn the count into 0.
constexpr int kMaxDigits = 12;
constexpr int kSeparatorLength = 5;
constexpr int kSortPopupFirstColumn = 2;  // after "Current Sort: " and the separator
constexpr int kKeyTab = 9;

// Columns 7, 9 and 11 are checked as numbers; the columns between them are not.
bool isDefinedCount(int col) { return col == 7 || col == 9 || col == 11; }

// A character the key filter refuses (quotes, wildcards, control and upper code page codes).
bool refused(QChar ch)
{
    // The blank is let through before the filter is asked, as it is what refused characters are
    // replaced by and what a separator may contain.
    if (ch == QLatin1Char(' '))
        return false;
    // The filter edits a whole string in place, so the character is passed as a string of one; an
    // empty result means it was removed.
    QString one(ch);
    XStrFilterInvalid(one, true);
    return one.isEmpty();
}

// A child placed where the design puts it, in twips.
template <typename Widget>
Widget* placed(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
    return widget;
}

// The frame's font, from its own size down, at the largest size at which its title and its label
// fit their widths, as neither wraps.
void shrinkToFit(QGroupBox& frame, const QLabel& label)
{
    constexpr int kTitleMarginPx = 20;
    constexpr double kSmallestPoints = 6.5;
    QFont font = frame.font();
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(frame.title()) + kTitleMarginPx <= frame.width()
               && metrics.horizontalAdvance(label.text()) <= label.width();
    };
    // Goes down by a quarter point at a time: from 8.25 points at most seven steps lead to 6.5,
    // where it stops even if the texts are still too wide. A font sized in pixels reports -1
    // points and is left as it is.
    while (!fits() && font.pointSizeF() > kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    frame.setFont(font);
}

QToolButton* panelButton(QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QFont courier()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    return font;
}

// The null test comes first so that a stored 0, which is black, is kept and not taken for a
// missing colour.
qint32 colourOr(const QVariant& value, qint32 fallback) { return value.isNull() ? fallback : XNullToLong(value); }

void showInColours(QLabel* label, const QString& text, qint32 fore, qint32 back)
{
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1; background-color: %2")
                             .arg(VbColorToQColor(fore).name(), VbColorToQColor(back).name()));
}

}  // namespace

f_Equipment::f_Equipment()
{
    setObjectName("f_Equipment");
    setWindowTitle("Equipment");
    // The controls have to exist before connectModel, whose handlers write to them.
    buildWindow();
    connectModel();
    registerCommands();
}

f_Equipment::~f_Equipment() = default;

// ---- the window's controls

void f_Equipment::buildWindow()
{
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, VbColorToQColor(0xC0C0C0));
    setPalette(back);
    resize(sizeHint());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(0);
    sspan_buttons = buildPanel();
    layout->addWidget(sspan_buttons);
    tdbg_Equip = new DBGrid(this);
    tdbg_Equip->setObjectName("tdbg_Equip");
    tdbg_Equip->setHeadLines(2);
    layout->addWidget(tdbg_Equip, 1);
    dat_equip = new DataControl(this);
    dat_equip->setObjectName("dat_equip");
    // Never shown: it serves as the grid's record source, and its errors go to the log.
    dat_equip->hide();
    connect(dat_equip, &DataControl::Error, this,
            [](const VbError& error, int&) { ELogTrapped(error, QStringLiteral("DatLabs_Error - equip")); });
    connectGrid();
}

QFrame* f_Equipment::buildPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName("sspan_buttons");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(TwipsToPixelsY(kPanelTwips));

    lbl_statEqName = placed(new QLabel(panel), "lbl_statEqName", 45, 60, 3885, 285);
    lbl_statEqName->setAlignment(Qt::AlignCenter);
    lbl_statEqName->setFrameShape(QFrame::Box);
    lbl_statEqName->setFont(courier());
    lbl_statEqName->hide();
    VSFG_IOData = placed(new FlexGrid(panel), "VSFG_IOData", 45, 330, 3885, 765);
    VSFG_IOData->setRows(3);
    VSFG_IOData->setCols(4);
    VSFG_IOData->setFixedRows(1);
    VSFG_IOData->setFixedCols(1);
    VSFG_IOData->setHighLight(false);
    VSFG_IOData->setFocusRect(false);
    // Without focus of its own, the count display does not take the keyboard from the equipment
    // grid.
    VSFG_IOData->setFocusPolicy(Qt::NoFocus);
    VSFG_IOData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VSFG_IOData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < 3; ++row)
        VSFG_IOData->setRowHeight(row, kIORowTwips);
    VSFG_IOData->hide();

    cmd_local[0] =
        placed(panelButton(QStyle::SP_ComputerIcon, tr("Zepora"), panel), "cmd_local(0)", 4050, 60, 300, 300);
    cmd_local[1] = placed(panelButton(QStyle::SP_FileDialogDetailedView, tr("Settings"), panel), "cmd_local(1)", 4440,
                          60, 300, 300);
    cmd_local[2] =
        placed(panelButton(QStyle::SP_MessageBoxQuestion, tr("Help"), panel), "cmd_local(2)", 10800, 60, 380, 380);
    // The index picks the branch in cmd_local_Click: 0 opens the schematic, 1 the settings dialog,
    // 2 the help.
    for (int i = 0; i < 3; ++i)
        ConnectAction(cmd_local[size_t(i)], &QToolButton::clicked, this, [this, i] { cmd_local_Click(i); });

    Frm_AudioAdd = placed(new QGroupBox(tr("When Inserting Equipment (Single amd Multiple Vosta Label Views)"), panel),
                          "Frm_AudioAdd", 5310, 60, 4995, 1005);
    QFont small = Frm_AudioAdd->font();
    small.setPointSizeF(8.25);
    Frm_AudioAdd->setFont(small);
    lbl_auto = placed(new QLabel(tr("Automatically insert the following in A or B Termination Fields"), Frm_AudioAdd),
                      "lbl_auto", 240, 300, 4600, 255);
    txt_IO_addMode = placed(new QLineEdit(Frm_AudioAdd), "txt_IO_addMode", 240, 600, 2325, 255);
    // Shows the name of the insert mode, which is changed through the menu behind cmd_action and
    // not by typing.
    txt_IO_addMode->setReadOnly(true);
    txt_IO_addMode->setFrame(false);
    txt_IO_addMode->setToolTip(tr("Insert the following in Termination field"));
    cmd_action = placed(new QPushButton(QStringLiteral("..."), Frm_AudioAdd), "cmd_action(0)", 2610, 600, 270, 255);
    connect(cmd_action, &QPushButton::clicked, this, &f_Equipment::cmd_action_Click);
    lbl_delim = placed(new QLabel(tr("Separator:"), Frm_AudioAdd), "lbl_delim", 3100, 600, 900, 255);
    txt_autodelim = placed(new QLineEdit(Frm_AudioAdd), "txt_autodelim", 4050, 600, 675, 255);
    txt_autodelim->setFrame(false);
    txt_autodelim->setMaxLength(kSeparatorLength);
    txt_autodelim->setFont(courier());
    connect(txt_autodelim, &QLineEdit::textChanged, this, &f_Equipment::txt_autodelim_Change);
    // Comes after the title, the label text and both widths are set, since all of them are
    // measured.
    shrinkToFit(*Frm_AudioAdd, *lbl_auto);
    return panel;
}

void f_Equipment::connectGrid()
{
    DBGrid* g = tdbg_Equip;
    // Row signals during a reload are dropped; SortAndReload calls RowColChange itself when the
    // grid has settled.
    connect(g, &DBGrid::RowColChange, this, [this](const QByteArray&, int) {
        if (!reloading_)
            RowColChange();
    });
    connect(g, &DBGrid::BeforeColUpdate, this, &f_Equipment::tdbg_Equip_BeforeColUpdate);
    connect(g, &DBGrid::KeyPress, this, &f_Equipment::tdbg_Equip_KeyPress);
    // A key typed into a cell makes the row's change pending: Save is offered from that key on.
    connect(g, &DBGrid::Change, this, &f_Equipment::SetMenuBar);
    connect(g, &DBGrid::AfterColUpdate, this, [this](int) { SetMenuBar(); });
    connect(g, &DBGrid::AfterUpdate, this, &f_Equipment::SetMenuBar);
    connect(g, &DBGrid::FetchCellStyle, this, &f_Equipment::tdbg_Equip_FetchCellStyle);
    connect(g, &DBGrid::ButtonClick, this, &f_Equipment::tdbg_Equip_ButtonClick);
    connect(g, &DBGrid::Error, this, [this](const VbError& error, int&) {
        ELogWriteError(error.Number, error.Description, "Tdbg_equip - " + windowTitle());
    });
}

void f_Equipment::connectModel()
{
    connect(&model_, &EquipmentView::currentChanged, this, &f_Equipment::showCurrent);
    connect(&model_, &EquipmentView::portsChanged, this, &f_Equipment::showIOPanel);
    connect(&model_, &EquipmentView::coloursChanged, this, &f_Equipment::showCurrentColours);
    connect(&model_, &EquipmentView::editingChanged, this, &f_Equipment::showEditing);
    connect(&model_, &EquipmentView::insertModeChanged, this, &f_Equipment::ShowInsertMode);
    // states_ is created in SlotWindowLoad, so a signal that arrives earlier has nothing to apply.
    connect(&model_, &EquipmentView::commandStatesChanged, this, [this] {
        if (states_)
            states_->applyAll();
    });
}

// ---- load, activation, close

void f_Equipment::SlotWindowLoad()
{
    try {
        // The model gets its slot before the refresh function is set, because EQCommandStates uses
        // that slot to look up the rights.
        model_.setSlot(IMyIndex);
        states_ = new ChildMenuStates(this, IMyIndex);
        states_->refresh = [this] { EQCommandStates(model_, states_->menu, states_->toolbar); };
        XFormPlacement(this, gDBSlots[IMyIndex].Placement[kPlaceEquipment], -1);
        // Builds the columns once; later reloads pass false and only re-apply layout and widths.
        EQGridInit(*tdbg_Equip, true, IMyIndex);
        ActivationWatch(*this, [this] { Form_Activate(); }, ActivationFrom::FrameOrStandalone,
                        {IMyIndex, [this] { return dat_equip->Database(); }});
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_equipment formload"));
    }
}

void f_Equipment::Form_Activate()
{
    // The activated flag is set as the last step of firstActivation, so an error caught there
    // leaves it unset and the next activation runs the set-up again.
    if (!model_.activated()) {
        firstActivation();
        return;
    }
    activationHook();
}

void f_Equipment::firstActivation()
{
    try {
        const DBSlotInfo& slot = gDBSlots[IMyIndex];
        setWindowTitle(slot.Name);
        EQGridRowColours();
        VSFG_IOData->setTextMatrix(0, 1, QStringLiteral("Inputs"));
        VSFG_IOData->setTextMatrix(0, 2, QStringLiteral("Outputs"));
        VSFG_IOData->setTextMatrix(0, 3, QStringLiteral("Bi-Dir"));
        VSFG_IOData->setTextMatrix(1, 0, QStringLiteral("QZF:"));
        VSFG_IOData->setTextMatrix(2, 0, QStringLiteral("Defined:"));
        // The heading column is as wide as its longest text plus three dashes as margin, and the
        // rest is split evenly. With a display of 3885 twips and a heading of 885, each count
        // column gets 1000; a remainder of one or two twips is left over.
        const int headingWidth =
            int(PixelsToTwipsX(QFontMetrics(VSFG_IOData->font()).horizontalAdvance(QStringLiteral("Defined:---"))));
        VSFG_IOData->setColWidth(0, headingWidth);
        const int third = (int(PixelsToTwipsX(VSFG_IOData->width())) - headingWidth) / 3;
        for (int col = 1; col <= 3; ++col)
            VSFG_IOData->setColWidth(col, third);
        // Setting the text runs txt_autodelim_Change, which filters it and writes it back to the
        // slot. A stored separator of seven characters is therefore cut to five in the slot as
        // well.
        txt_autodelim->setText(slot.EQDELI.left(kSeparatorLength));
        model_.loadInsertMode();
        // As the model is not yet activated, this call neither asks for a sort column nor
        // re-applies the columns SlotWindowLoad has built. The go-to key is looked up afterwards
        // because it needs the records, and so it wins over the remembered equipment.
        SortAndReload();
        findGotoKey();
        model_.setActivated(true);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_equipment Form_Activate"));
    }
}

void f_Equipment::activationHook()
{
    if (MenuResetIfMinimised(this))
        return;
    // Re-reading comes before the go-to search, so that an equipment added in another window can
    // already be found.
    SyncFix();
    findGotoKey();
    // Cables tied or cut in other windows change the current item's counts.
    if (model_.current().pc > 0)
        recountPorts();
}

// A pending go-to key the notes window left for the slot moves the grid to that equipment.
void f_Equipment::findGotoKey()
{
    const qint32 key = NI_GotoKeyTake(IMyIndex);
    if (key < 1 || !XRSHasRecords(dat_equip->Recordset().get()))
        return;
    // The search runs on a clone, so a miss leaves the grid on its row. A hit is carried over by
    // bookmark, which is valid in both because a clone shares its original's bookmarks.
    dao::RecordsetPtr finder = dat_equip->Recordset()->Clone();
    finder->FindFirst("G_TZZPC = " + QString::number(key));
    if (finder->NoMatch()) {
        XPrompt(true, "Unable to locate Equipment");
        return;
    }
    dat_equip->Recordset()->setBookmark(finder->Bookmark());
}

// Equipment changed elsewhere: the records are read again.  The window's copy of the counter
// stays as it was, so that this repeats until one of the window's own commands counts a change.
void f_Equipment::SyncFix()
{
    try {
        // Passes false so that a reload the user did not ask for does not open the sort menu.
        if (model_.equipmentAddedElsewhere())
            SortAndReload(false);
        SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_equip SyncFix"));
    }
}

void f_Equipment::resizeEvent(QResizeEvent* event)
{
    SlotWindow::resizeEvent(event);
    // Resizing before the first activation is ignored, as no records have been read yet.
    if (!model_.activated() || MenuResetIfMinimised(this))
        return;
    SetMenuBar();
    SyncFix();
}

void f_Equipment::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        HelpShowTopic(kHelpTopic);
        return;
    }
    SlotWindow::keyPressEvent(event);
}

void f_Equipment::closeEvent(QCloseEvent* event)
{
    // The state is kept before the base class handles the close.
    Form_Unload();
    SlotWindow::closeEvent(event);
}

// Keeps the column widths and the current equipment for the next opening; an unwritten change of
// the current row is written first.
void f_Equipment::Form_Unload()
{
    if (unloaded_)
        return;
    // Set before the work starts, so a second close event does not repeat it, even after an error.
    unloaded_ = true;
    try {
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        // A column of 500 twips is kept as the character "5", since 500 / 100 + 48 is 53. Once
        // this string is filled, SortAndReload no longer sizes the columns by their texts.
        slot.EQCORWID = EQGridWidthString(*tdbg_Equip);
        // Without a current equipment the slot keeps the one it remembered before.
        if (model_.current().pc > 0) {
            if (tdbg_Equip->DataChanged())
                tdbg_Equip->Update();
            slot.EquipCurrentPC = model_.current().pc;
        }
        XFormPlacement(this, slot.Placement[kPlaceEquipment], 0);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_equipment Form_Unload"));
    }
}

// ---- the current equipment

void f_Equipment::RowColChange()
{
    try {
        DBGrid& g = *tdbg_Equip;
        // A negative record number means the grid stands on no row. The model is still told, with
        // a null key, an empty name and the default colours, so that nothing of the previous row
        // remains current.
        const bool onRow = g.currentRecord() >= 0;
        const QVariant key = onRow ? g.Columns(kKeyColumn).Value() : QVariant();
        EquipmentCurrent current;
        current.pc = XNullToLong(key);
        current.name = onRow ? g.Columns(kNameColumn).Text() : QString();
        current.backColour = onRow ? colourOr(g.Columns(kBackColumn).Value(), gDefBackColour) : gDefBackColour;
        current.foreColour = onRow ? colourOr(g.Columns(kForeColumn).Value(), gDefForeColour) : gDefForeColour;
        model_.setCurrent(current);
        // Ports are counted only for a real key; otherwise the name and the counts stay hidden.
        if (key.isNull() || current.pc < 1)
            return;
        recountPorts();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_Equipment tdbg_equip rowcolchange"));
    }
}

// The notes of the new current equipment; its name and I/O panel stay hidden until its ports
// are counted.
void f_Equipment::showCurrent()
{
    // NI_CMds(0) runs the notes driver without showing its menu, and its answer sets the blinker.
    NI_NotesBlinkerSet(IMyIndex, NI_CMds(0));
    // Focus moves to the grid only while this window is active, so a row change in the background
    // leaves it alone.
    if (model_.current().pc > 0 && isActiveWindow())
        tdbg_Equip->setFocus();
    lbl_statEqName->hide();
    VSFG_IOData->hide();
    tdbg_Equip->setCaption(QString());
}

void f_Equipment::recountPorts()
{
    // Without an open database nothing is counted. The counts reach the screen through the model's
    // portsChanged signal, which runs showIOPanel.
    dao::DatabasePtr db = dat_equip->Database();
    if (db)
        model_.countPorts(*db, *dat_equip->Recordset());
}

// The used and defined counts of the current equipment, the headings in the colours of its states.
void f_Equipment::showIOPanel()
{
    ShowInsertMode();
    const EquipmentPorts& ports = model_.ports();
    // Redrawing is held back until all nine cells are set, so the display is painted once. Index 0
    // is inputs, 1 outputs and 2 bi-directional, each one column further right because column 0
    // holds the row headings.
    VSFG_IOData->setRedraw(false);
    for (int i = 0; i < 3; ++i) {
        VSFG_IOData->setTextMatrix(1, i + 1, QString::number(ports.used[size_t(i)]));
        VSFG_IOData->setTextMatrix(2, i + 1, QString::number(ports.defined[size_t(i)]));
        VSFG_IOData->setCell(FlexCellSetting::BackColor, 0, i + 1,
                             VbColorToQColor(EQ_IOStateColour(ports.state[size_t(i)])));
    }
    VSFG_IOData->setRedraw(true);
    showCurrentColours();
    lbl_statEqName->show();
    SetMenuBar();
    VSFG_IOData->show();
}

void f_Equipment::showCurrentColours()
{
    // Also runs alone when just the colours change, which repaints the name without counting the
    // ports again.
    const EquipmentCurrent& current = model_.current();
    showInColours(lbl_statEqName, current.name, current.foreColour, current.backColour);
}

void f_Equipment::showEditing(bool on) { tdbg_Equip->setAllowUpdate(on); }

// ---- grid events

// Mends a value before it is written rather than refusing it: the defined counts take 0 for what
// is no number, the texts a blank for each character the key filter refuses.
void f_Equipment::tdbg_Equip_BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel)
{
    (void)oldValue;
    (void)cancel;
    // The I/O mode takes one of a fixed set of values, and columns 25 to 27 hold the two colours
    // and the key, so none of them is checked as typed text.
    if (colIndex == kIOModeColumn || colIndex >= kForeColumn)
        return;
    DBGridColumn& column = tdbg_Equip->Columns(colIndex);
    const QString text = column.Text();
    if (isDefinedCount(colIndex)) {
        // Length is tested before the number itself, as 1234567890123 is numeric but has 13
        // digits. Either failure puts 0 in the column, and the update goes on with that value
        // because cancel is left alone.
        if (text.size() > kMaxDigits) {
            column.setValue(0);
            XPrompt(true, QStringLiteral("Too many digits in number"));
        } else if (!IsNumeric(text)) {
            column.setValue(0);
            XPrompt(true, QStringLiteral("Please enter a number"));
        }
        return;
    }
    QString mended = text;
    bool replaced = false;
    // Each refused character is swapped for one blank, so the length stays the same: a name A"B
    // becomes A B.
    for (QChar& ch : mended)
        if (refused(ch)) {
            ch = QLatin1Char(' ');
            replaced = true;
        }
    // The text is set and the prompt shown once, however many characters were replaced.
    if (replaced) {
        column.setText(mended);
        XPrompt(true, QStringLiteral("Invalid characters replaced with spaces"));
    }
}

// While editing, the defined counts take digits only and the texts no character the name filter
// refuses (the cell check would turn it into a blank); while browsing every key but Tab beeps.
void f_Equipment::tdbg_Equip_KeyPress(int& keyAscii)
{
    // Edit mode is read from the description column's colour, which EQGridEditColours gives to
    // every column. Changing that colour elsewhere would change which keys are accepted here.
    const bool editing = tdbg_Equip->Columns(kDescriptionColumn).BackColor() != VbColorToQColor(kEQReadOnlyColour);
    if (!editing) {
        if (keyAscii != kKeyTab)
            Beep();
        return;
    }
    // The key is passed by reference, so the filters act on the key the grid goes on to handle.
    if (isDefinedCount(tdbg_Equip->Col()))
        XKeyDigitsOnly(keyAscii);
    else
        XKeyFilterName(keyAscii);
}

// Each name is drawn in its equipment's own colours.
void f_Equipment::tdbg_Equip_FetchCellStyle(int condition, int split, const QByteArray& bookmark, int col,
                                            DBGridStyle& cellStyle)
{
    (void)condition;
    (void)split;
    if (tdbg_Equip->Columns(col).DataField() != QLatin1String("TEQNA"))
        return;
    // The row being drawn need not be the current one, so its colours are read through its
    // bookmark.
    cellStyle.setBackColor(XNullToLong(tdbg_Equip->Columns(kBackColumn).CellValue(bookmark)));
    cellStyle.setForeColor(XNullToLong(tdbg_Equip->Columns(kForeColumn).CellValue(bookmark)));
}

void f_Equipment::tdbg_Equip_ButtonClick(int colIndex)
{
    try {
        const EquipmentCurrent& current = model_.current();
        // The name's button works only in edit mode; the documents button also works while
        // browsing, but needs an open database and a current equipment.
        if (colIndex == kNameColumn && model_.editing())
            chooseColours();
        else if (colIndex == kDocumentsColumn && dat_equip->Database() && current.pc > 0) {
            EQUDOC_Show(*dat_equip->Database(), IMyIndex, current.name, current.pc);
            // Redraws the column once EQUDOC_Show returns, as the documents may have changed
            // there.
            tdbg_Equip->RefreshCol(kDocumentsColumn);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_Equipment cmd_opt_Click"));
    }
}

void f_Equipment::chooseColours()
{
    ColourPickRequest request;
    request.ICaption = QStringLiteral("Set Equipment Equipment Colours");
    request.IEquipSigName = tdbg_Equip->Columns(kNameColumn).Text();
    request.IMode = 0;
    request.IOFGColour = model_.current().foreColour;
    request.IOBGColour = model_.current().backColour;
    request.IMatchWithStr = QStringLiteral("Make same as existing Equipment's Colour");
    request.IMatchWithVis = true;
    // The picker browses a clone, so the grid stays on the row being coloured.
    request.IRsBrowse = dat_equip->Recordset()->Clone();
    request.IRsNameFldName = QStringLiteral("TEQNA");
    request.IRsBGCFldName = QStringLiteral("TEQEQBC");
    request.IRsFGCFldName = QStringLiteral("TEQEQFC");
    request.IOMatchWithPC = model_.colourMatchPC();
    ColourPickShow(request);
    // Cancelling leaves before the row or the model is touched.
    if (request.OCancel)
        return;
    tdbg_Equip->Columns(kForeColumn).setValue(request.IOFGColour);
    // Each colour is read back from its column, so the model receives the value as the grid holds
    // it.
    const qint32 fore = XNullToLong(tdbg_Equip->Columns(kForeColumn).Value());
    tdbg_Equip->Columns(kBackColumn).setValue(request.IOBGColour);
    const qint32 back = XNullToLong(tdbg_Equip->Columns(kBackColumn).Value());
    tdbg_Equip->Update();
    model_.setCurrentColours(fore, back);
    // The change is counted only after Update has written the row, so a window that reads again
    // because of the count finds the new colours.
    model_.countChange(kSyncEquipChanged);
    model_.setColourMatchPC(request.IOMatchWithPC);
}

// ---- panel buttons and the insert-mode box

void f_Equipment::cmd_local_Click(int index)
{
    try {
        DBSlotInfo& slot = gDBSlots[IMyIndex];
        if (index == 0) {
            const qint32 current = model_.current().pc;
            if (current < 1) {
                // -1 stands for no remembered equipment; findRemembered ignores whatever is below
                // 1.
                slot.EquipCurrentPC = -1;
            } else {
                // Both fields are set before openSlotView, so the current equipment is already in
                // the slot when the schematic opens.
                slot.EquipCurrentPC = current;
                slot.DZZCEPC = current;
            }
            if (MainServices* main = XMainServices())
                main->openSlotView(IMyIndex, kKindSchematic);
        } else if (index == 1) {
            fm_EqProp dialog(this);
            dialog.IRefForm = this;
            dialog.IPrintMode = false;
            ExecModal(dialog);
            // Accepted settings reload the list under the present sort column; a cancelled dialog
            // leaves it alone.
            if (!dialog.OCancel)
                SortAndReload(false);
        } else {
            HelpShowTopic(kHelpTopic);
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_Equipment cmd_local_Click"));
    }
}

void f_Equipment::cmd_action_Click()
{
    // Nothing chosen, or the window went away while the menu was up: nothing of it is touched.
    const qint16 chosen = PopupMenuGroups(QStringList(gEQInsertModeName.begin(), gEQInsertModeName.end()));
    if (chosen >= 0)
        model_.setInsertMode(chosen);
}

void f_Equipment::ShowInsertMode()
{
    const qint32 mode = model_.insertMode();
    // The mode is tested against the table's range before it is used as an index; a value outside
    // it shows an empty text.
    const bool known = mode >= 0 && mode < kEQInsertModeCount;
    txt_IO_addMode->setText(known ? gEQInsertModeName[size_t(mode)] : QString());
}

// The separator takes no character the key filter refuses, whether typed or pasted; its blanks
// stay, as they stand between the parts of a termination text.
void f_Equipment::txt_autodelim_Change()
{
    QString separator;
    for (const QChar ch : txt_autodelim->text())
        if (!refused(ch))
            separator += ch;
    if (separator != txt_autodelim->text()) {
        // Setting the text raises the change signal again, and that second pass stores the result,
        // hence the return. Typing a quote after "ab" sets "ab" again, which then has nothing left
        // to refuse, so the recursion ends there.
        txt_autodelim->setText(separator);
        return;
    }
    gDBSlots[IMyIndex].EQDELI = separator;
    ShowInsertMode();
}

// ---- colours of the edit state

void f_Equipment::EQGridEditColours()
{
    qint32 colour = kEQReadOnlyColour;
    if (model_.editing()) {
        tdbg_Equip->setFocus();
        colour = kEQEditableColour;
    }
    // Every column gets the same colour, and tdbg_Equip_KeyPress reads it back to tell editing
    // from browsing.
    for (int i = 0; i < tdbg_Equip->Columns().Count(); ++i)
        tdbg_Equip->Columns(i).setBackColor(VbColorToQColor(colour));
    EQGridRowColours();
}

void f_Equipment::EQGridRowColours()
{
    // Odd rows also turn to the editable colour when the grid accepts new rows outside edit mode.
    const bool editable = model_.editing() || tdbg_Equip->AllowAddNew();
    tdbg_Equip->OddRowStyle().setBackColor(editable ? kEQEditableColour : kEQReadOnlyColour);
}

// ---- menu state, notes, sort and reload

void f_Equipment::SetMenuBar()
{
    try {
        // The grid knows whether its row holds an unwritten change; the model is told here, and
        // Save is offered on that basis.
        model_.updateCommandStates(tdbg_Equip->DataChanged());
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("f_equipment SetMenuBar"));
    }
}

bool f_Equipment::NI_CMds(qint16 showMenu)
{
    try {
        // On an error false goes back, and showCurrent passes it to the blinker like any other
        // answer.
        return NI_MenuDriver(IMyIndex, showMenu != 0, dat_equip->Database(), model_.current().pc, NI_Equipment);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("fm_equipsel NI_CMds"));
        return false;
    }
}

void f_Equipment::SortAndReload(bool askColumn)
{
    try {
        // The question comes before anything is dropped, so leaving the menu without a choice
        // keeps the list and the current row as they were.
        if (model_.activated() && askColumn && !askSortColumn())
            return;
        const qint16 slot = IMyIndex;
        // The current equipment is dropped here and set afresh by RowColChange from the row the
        // grid ends on.
        model_.forgetCurrent();
        // The grid passes over rows while it is read, sized and moved to the remembered
        // equipment; the row it ends on is taken up once, at the end.
        const QScopedValueRollback quiet(reloading_, true);
        SlotDataControlSet(*dat_equip, slot);
        if (model_.activated())
            EQGridInit(*tdbg_Equip, false, slot);
        // The statement has to be in place before Refresh, which reads the records by it. The grid
        // is bound to the data control once and stays bound over later reloads.
        dat_equip->RecordSource = model_.listStatement();
        if (tdbg_Equip->DataSource() != dat_equip)
            tdbg_Equip->setDataSource(dat_equip);
        dat_equip->Refresh();
        sizeNameSplit();
        // Fitting the columns to their texts needs the rows, so it waits until Refresh has read
        // them. Saved widths are left untouched.
        if (gDBSlots[slot].EQCORWID.isEmpty())
            autoSizeColumns();
        findRemembered();
        EQGridEditColours();
        // Called directly because reloading_ is still true at this point, and the grid's own row
        // signal would be ignored.
        RowColChange();
        SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, CommandSource("f_equipment", Command::Sort));
    }
}

// The column menu: false when the user chose no column.
bool f_Equipment::askSortColumn()
{
    BitsMenuRequest request;
    // Entry 0 names the present sort column and entry 1 is a separator, so data column n stands at
    // entry n + 2.
    request.Captions[0] = "Current Sort: " + XStrNoLineBreaks(gEQColCaption[size_t(model_.sortColumn())]);
    request.Captions[1] = QStringLiteral("-");
    for (int col = 0; col < kEQDataColumnCount; ++col)
        request.Captions[size_t(col + kSortPopupFirstColumn)] = XStrNoLineBreaks(gEQColCaption[size_t(col)]);
    // Bit n enables entry n. Clearing 0x2 gives 0x7FFFFFFD, which disables just the separator at
    // entry 1.
    request.EnabledBits = qint32(0x7FFFFFFF) & ~0x2;
    request.CheckedBits = 0;
    const qint16 chosen = PopupMenuBits(request);
    // A pick of the heading entry counts as no choice. Entry 5 selects column 3.
    if (chosen < kSortPopupFirstColumn || chosen >= kSortPopupFirstColumn + kEQDataColumnCount)
        return false;
    model_.setSortColumn(chosen - kSortPopupFirstColumn);
    return true;
}

// The name split is as wide as thirty capital letters in the grid's font, and a little more.
void f_Equipment::sizeNameSplit()
{
    setFont(QFont(tdbg_Equip->Font().family(), int(tdbg_Equip->Font().pointSizeF())));
    const int width = int(PixelsToTwipsX(QFontMetrics(tdbg_Equip->Font()).horizontalAdvance(QString(30, 'A'))));
    // The split is a tenth wider than its column: for a column of 3000 twips it is 3300.
    tdbg_Equip->setSplitSize(0, int(std::lround(1.1 * width)));
    tdbg_Equip->Columns(kNameColumn).setWidth(width);
}

// Without saved widths each shown column fits its texts; the scrolling split then starts at
// its first shown column.
void f_Equipment::autoSizeColumns()
{
    DBGrid& g = *tdbg_Equip;
    int first = -1;
    // Stops short of column 0, the name, which sizeNameSplit has already sized in its own split.
    for (int i = g.Columns().Count() - 1; i > kNameColumn; --i) {
        if (!g.Columns(i).Visible())
            continue;
        g.Columns(i).AutoSize();
        // Looks for the lowest display order, not the lowest column number: with shown columns at
        // orders 4, 2 and 7 the one at 2 is kept. If no column is shown, first stays -1 and the
        // scroll position is left alone.
        if (first < 0 || g.Columns(i).Order() < g.Columns(first).Order())
            first = i;
    }
    if (first >= 0)
        g.setLeftCol(first);
}

// Stands on the slot's remembered equipment and brings it to the middle of the grid.
void f_Equipment::findRemembered()
{
    const qint32 remembered = gDBSlots[IMyIndex].EquipCurrentPC;
    dao::RecordsetPtr rs = dat_equip->Recordset();
    if (remembered < 1 || !XRSHasRecords(rs.get()))
        return;
    // Searches the grid's own recordset and not a clone, unlike findGotoKey, since the grid itself
    // is meant to move. It runs inside the reload, so the row signals this raises are ignored.
    rs->FindFirst("G_TZZPC = " + QString::number(remembered));
    if (!rs->NoMatch())
        CentreCurrentRow();
}

void f_Equipment::CentreCurrentRow()
{
    // The rows just read take their place first, so that the grid can scroll among them.
    tdbg_Equip->doItemsLayout();
    // Offset is the distance from the row's place in the view to the middle. At row 10 with 7 rows
    // visible, 3.5 rounds to 4 and the view scrolls on by 6; with 5 visible, 2.5 rounds to 2, as
    // halves go to the even number. Near either end of the list the scroll bar limits the value to
    // its range, so the row may stay off centre.
    const int offset = tdbg_Equip->Row() - int(std::nearbyint(tdbg_Equip->VisibleRows() / 2.0));
    QScrollBar* rows = tdbg_Equip->verticalScrollBar();
    rows->setValue(rows->value() + offset);
}
