// The layout editor's property panel and canvas: the element picker, the property rows with
// their option list and "..." choices, the colour band, the logo, and the preview with its
// dragging and its toggled view.
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "core/M_PopupMenus.h"
#include "core/M_XCDialog.h"
#include "core/data/M_XFilePrt.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "layouts/LayLinePaint.h"
#include "layouts/editor/F_Layout.h"
#include "layouts/editor/FM_ColSel.h"
#include "layouts/editor/LayLogo.h"
#include "layouts/editor/LayoutCanvas.h"
#include "layouts/editor/LayoutEditorGeometry.h"
#include "layouts/editor/LayoutProperties.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Yields.h"

namespace {

// Property rows: the caption cell of row r is Lbl_0_Fields(2r), its value cell 2r + 1.
enum PropertyRow {
    // The order here is shared by kRows, by the cells and by the table of shown rows in
    // selectElement, so a row added or moved must be changed in all of them.
    RowHeader,
    RowVisible,
    RowShowAs,
    RowOrientation,
    RowFont,
    RowAlign,
    RowLeftArrow,
    RowRightArrow,
    RowToggleWith,
    RowToggleOptions,
    RowRepeatAcross,
    RowRepeatDown,
    // Comes to 12, which with two cells a row fills the 24 labels of cells_ exactly; another row
    // needs a larger array in the class.
    RowCount
};

// Twips, as LayPlaceTwips takes them. Row r starts at 990 + 300r, so RowAlign (5) is at 2490, and
// the last row ends at 4590, above the action buttons at 4800.
constexpr double kRowTop = 990;
constexpr double kRowHeight = 300;
// The value column ends at 1350 + 1995 = 3345, and the "..." button (3090 + 255) ends there too.
// It starts 15 before the caption column's end at 1365, so the frames of the two cells overlap.
constexpr double kValueLeft = 1350;
constexpr double kValueWidth = 1995;
const QColor kDisabledGrey(229, 229, 229);

struct RowText {
    const char* caption;
    const char* tip;
};
// Indexed by PropertyRow. The tip goes on the value cell; the header row shows none.
const RowText kRows[RowCount] = {
    {"Property", ""},
    {"Visible", "if Field is Visible on the Vosta Label"},
    {"Show As", "How Field will be displayed on the Vosta Label"},
    {"Orientation", "Orientation of Information on the Vosta Label"},
    {"Text Font", "Set Font"},
    {"Horizintal Align", "Alignment of Data"},
    {"Left Arrow", "If Left Arrow should be visible"},
    {"Right Arrow", "If Right Arrow should be visible"},
    {"Toggle With", "Which other Field this one should Toggle With"},
    {"Toggle Options", "Toggle Option"},
    {"Repeat Across", "Height of Elements"},
    {"Repeat Down", "Height of Elements"},
};

// Flags hold -1 for yes, but any value other than zero reads as "Yes".
QString yesHidden(qint16 on) { return on ? "Yes" : "Hidden"; }
qint16 yesChosen(qint16 choice) { return choice == 0 ? -1 : 0; }

// The flag each row of two choices sets: -1 for the first choice, 0 for the second.
struct YesNoRow {
    int row;
    qint16 LayoutFlags::*flag;
};
// For RowOrientation the first choice, -1, means horizontal. A row listed here needs its two
// captions in popupCaptions as well, with the one for -1 first.
constexpr YesNoRow kYesNoRows[] = {{RowVisible, &LayoutFlags::Visible},
                                   {RowOrientation, &LayoutFlags::Horizontal},
                                   {RowLeftArrow, &LayoutFlags::LeftArrow},
                                   {RowRightArrow, &LayoutFlags::RightArrow}};

// The flag a row of two choices sets; none for the other rows.
qint16 LayoutFlags::*yesNoFlag(int row)
{
    // The null member pointer tells optionChosen that the row is not one of two flag values and
    // has to be handled in its switch.
    const auto found = std::ranges::find(kYesNoRows, row, &YesNoRow::row);
    return found == std::end(kYesNoRows) ? nullptr : found->flag;
}

// The popup captions behind the "..." button of a row.
QStringList popupCaptions(int row)
{
    // The position of a caption is the choice number. RowAlign and RowToggleOptions store that
    // number as it is, so their captions must stay in code order. Rows without a popup give an
    // empty list, which makes optionChosen turn down any choice for them.
    switch (row) {
    case RowVisible:
    case RowLeftArrow:
    case RowRightArrow:
        return {"Yes", "Hidden"};
    case RowOrientation:
        return {"Horizontal", "Vertical"};
    case RowAlign:
        return {LayAlignCaption(0), LayAlignCaption(1), LayAlignCaption(2)};
    case RowToggleOptions:
        return {LayToggleOptionCaption(0), LayToggleOptionCaption(1)};
    default:
        return {};
    }
}

QString millimetres(float twips) { return QString::number(double(XTwipsToMM(twips))); }

}  // namespace

void F_Layout::buildPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName("SSPan_Props");
    LayPlaceTwips(panel, 3900, 0, 3465, 6405);
    QFont small = panel->font();
    small.setPointSizeF(8.25);
    panel->setFont(small);
    // Disabled rows stay readable, greyed as the platform's disabled labels are.
    QPalette greyed = panel->palette();
    greyed.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    greyed.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    panel->setPalette(greyed);

    name_ = new QLineEdit(panel);
    name_->setObjectName("Txt_LayName");
    name_->setMaxLength(30);
    name_->setToolTip("Name of Layout");
    LayPlaceTwips(name_, 90, 120, 3285, 285);
    new KeyCodeFilter(name_, XKeyFilterInvalid);
    // textEdited comes from typing and not from setText, so filling in the name from code does not
    // count as the user renaming the layout.
    connect(name_, &QLineEdit::textEdited, this, &F_Layout::nameTyped);

    field_ = new QComboBox(panel);
    field_->setObjectName("Cmb_Field");
    field_->setToolTip("Select the Database Field to Modify");
    LayPlaceTwips(field_, 90, 420, 3285, 315);
    // Selecting an entry runs selectElement, which uses the cells, both option widgets, the test
    // box and the canvas; all of them must exist before an element is selected.
    connect(field_, &QComboBox::currentIndexChanged, this, &F_Layout::selectElement);

    for (int row = 0; row < RowCount; ++row)
        for (int side = 0; side < 2; ++side) {
            // Even cells are captions and odd ones values: row 5 has cells 10 and 11.
            // applyPanelEnabled and propertyClicked work back from the number in the same way.
            const int k = row * 2 + side;
            auto* cell = new QLabel(panel);
            cell->setObjectName(QStringLiteral("Lbl_0_Fields(%1)").arg(k));
            cell->setFrameShape(QFrame::Box);
            // Without this the label would not paint its own background, and the white or grey set
            // by applyPanelEnabled would not show.
            cell->setAutoFillBackground(true);
            cell->setIndent(3);
            if (side == 0)
                cell->setText(kRows[row].caption);
            else if (row == RowHeader)
                cell->setText("Value");
            else
                cell->setToolTip(kRows[row].tip);
            LayPlaceTwips(cell, side == 0 ? 90 : kValueLeft, kRowTop + row * kRowHeight, side == 0 ? 1275 : kValueWidth,
                          kRowHeight);
            // A QLabel has no click signal, so the window watches the events of its cells itself.
            cell->installEventFilter(this);
            cells_[k] = cell;
        }

    // One combo box serves all the rows with a list; showOptionList refills it and lays it over
    // the value cell of the clicked row.
    options_ = new QComboBox(panel);
    options_->setObjectName("Cmb_Options");
    options_->hide();
    // activated is sent for a choice by the user, not for setCurrentIndex. optionRow_ is read when
    // the choice is made, so it names the row the list was last opened for.
    connect(options_, &QComboBox::activated, this, [this](int index) { optionListChosen(optionRow_, index); });

    optionButton_ = new QPushButton("...", panel);
    optionButton_->setObjectName("Cmd_option");
    optionButton_->setToolTip("Set Options");
    optionButton_->hide();
    connect(optionButton_, &QPushButton::clicked, this, &F_Layout::optionButtonClicked);

    static const RowText kActions[] = {{"Edit &Colour Band", "Modify Colours used in Colour Band"},
                                       {"Add/Change &Logo", "Load/Change Layout Logo"},
                                       {"Delete Logo", "Remove Layout Logo"}};
    for (int i = 0; i < 3; ++i) {
        actions_[i] = new QPushButton(kActions[i].caption, panel);
        actions_[i]->setObjectName(QStringLiteral("Cmd_Actions(%1)").arg(i));
        actions_[i]->setToolTip(kActions[i].tip);
        LayPlaceTwips(actions_[i], 800, 4800 + i * 495, 1700, 350);
    }
    connect(actions_[0], &QPushButton::clicked, this, &F_Layout::editColourBand);
    connect(actions_[1], &QPushButton::clicked, this, &F_Layout::loadLogo);
    connect(actions_[2], &QPushButton::clicked, this, &F_Layout::deleteLogo);
    // Hidden until showLogoButtons finds a layout with a logo.
    actions_[2]->hide();
}

// ---- the panel ----

void F_Layout::applyPanelEnabled()
{
    const bool on = editable();
    const auto paint = [on](QWidget* widget) {
        QPalette palette = widget->palette();
        const QColor background = on ? QColor(Qt::white) : kDisabledGrey;
        // The labels take their background from Window and the name box from Base, so both are
        // set.
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        widget->setPalette(palette);
    };
    name_->setEnabled(on);
    paint(name_);
    // Starts at 2 to leave the two header cells alone; of the rest, the odd value cells change
    // colour as well.
    for (int k = 2; k < int(cells_.size()); ++k) {
        cells_[k]->setEnabled(on);
        if (k % 2 == 1)
            paint(cells_[k]);
    }
    for (QPushButton* action : actions_)
        action->setEnabled(on);
    // A list or "..." button left open would still let the user change a layout that is no longer
    // editable.
    if (!on) {
        options_->hide();
        optionButton_->hide();
    }
}

// Shows element `index` in the panel, the test box and on the canvas. It is also called with the
// current index to show a line again after a change. An index out of range, such as the -1 of an
// emptied combo box, leaves the current element as it was and sets the menus.
void F_Layout::selectElement(int index)
{
    if (index >= 0 && index < LayElementCount) {
        options_->hide();
        optionButton_->hide();
        const LayoutLine& line = lines_[index];
        // Which rows apply depends on the line's flags, so a new "Show As" can change them. When
        // there is no answer, the cells keep the visibility they had.
        if (const std::optional<LayPropertyRows> rows = LayPropertyRowsFor(line.Flags)) {
            const bool shown[RowCount] = {true,
                                          true,
                                          true,
                                          rows->orientationAndAlign,
                                          rows->font,
                                          rows->orientationAndAlign,
                                          rows->arrows,
                                          rows->arrows,
                                          rows->toggle,
                                          rows->toggle,
                                          rows->repeatAcross,
                                          rows->repeatDown};
            for (int row = 0; row < RowCount; ++row) {
                cells_[row * 2]->setVisible(shown[row]);
                cells_[row * 2 + 1]->setVisible(shown[row]);
            }
        }
        fillPanel(line);
        // Set before the test box is filled: testTextChanged stores the text under current_, and
        // with the old value it would overwrite the previous element's text.
        current_ = qint16(index);
        // Setting a text the box already holds sends no change signal, so in that case the canvas
        // has to be redrawn directly.
        if (test_->text() != testTexts_[index])
            test_->setText(testTexts_[index]);
        else
            canvas_->redraw();
    }
    SetMenuBar();
}

void F_Layout::fillPanel(const LayoutLine& line)
{
    const LayoutFlags& flags = line.Flags;
    const auto value = [this](int row, const QString& text) { cells_[row * 2 + 1]->setText(text); };
    value(RowVisible, yesHidden(flags.Visible));
    value(RowShowAs, LayShowAsCaption(flags.ShowAs));
    value(RowOrientation, flags.Horizontal ? "Horizontal" : "Vertical");
    value(RowFont, line.FN);
    value(RowAlign, LayAlignCaption(flags.Align));
    value(RowLeftArrow, yesHidden(flags.LeftArrow));
    value(RowRightArrow, yesHidden(flags.RightArrow));
    // LayNoElement is accepted, as it has a caption of its own; a value outside the range leaves
    // the cell empty.
    value(RowToggleWith,
          flags.ToggleWith >= 0 && flags.ToggleWith <= LayNoElement ? LayElementCaption(flags.ToggleWith) : QString());
    value(RowToggleOptions, LayToggleOptionCaption(flags.ToggleOption));
    value(RowRepeatAcross, QString::number(line.EW));
    value(RowRepeatDown, QString::number(line.EH));
}

// The argument is a cell number, so a click on the caption (10) or the value (11) both lead to row
// 5. Rows with many choices open the list at once; the others get the "..." button, whose click
// goes on to optionButtonClicked.
void F_Layout::propertyClicked(int k)
{
    options_->hide();
    optionButton_->hide();
    const int row = k / 2;
    if (row == RowHeader || current_ < 0)
        return;
    const LayoutLine& line = lines_[current_];
    // Makes optionListChosen ignore anything that arrives while the list is being filled.
    filling_ = true;
    switch (row) {
    case RowShowAs: {
        QStringList items;
        QList<int> codes;
        for (const auto& [caption, code] : LayShowAsChoices()) {
            items << caption;
            codes << code;
        }
        showOptionList(row, items, codes, line.Flags.ShowAs);
        break;
    }
    case RowToggleWith: {
        QStringList items;
        QList<int> codes;
        // Runs through LayNoElement, so the list can also undo a pairing. Item and element numbers
        // are the same, and optionListChosen relies on that.
        for (int element = 0; element <= LayNoElement; ++element) {
            items << LayElementCaption(element);
            codes << element;
        }
        showOptionList(row, items, codes, line.Flags.ToggleWith);
        break;
    }
    case RowRepeatAcross:
    case RowRepeatDown: {
        QStringList items;
        QList<int> codes;
        // Item i stands for the count i + 1; optionListChosen adds the 1 back.
        for (int count = 1; count <= 60; ++count) {
            items << QString::number(count);
            codes << count;
        }
        showOptionList(row, items, codes, row == RowRepeatAcross ? line.EW : line.EH);
        break;
    }
    case RowAlign:
        // Alignment of a barcode cannot be chosen here, so neither the list nor the button
        // appears.
        if (LayIsBarcode(line.Flags.ShowAs))
            break;
        [[fallthrough]];
    default:
        optionRow_ = row;
        LayPlaceTwips(optionButton_, 3090, kRowTop + row * kRowHeight + 10, 255, 255);
        optionButton_->show();
        optionButton_->raise();
        break;
    }
    filling_ = false;
}

void F_Layout::showOptionList(int row, const QStringList& items, const QList<int>& codes, int selectedCode)
{
    optionRow_ = row;
    options_->clear();
    // Each code is kept as item data, so the current value can be found whatever its position;
    // `codes` must be as long as `items`.
    for (int i = 0; i < items.size(); ++i)
        options_->addItem(items[i], codes[i]);
    LayPlaceTwips(options_, kValueLeft, kRowTop + row * kRowHeight, kValueWidth, 315);
    const int selected = options_->findData(selectedCode);
    // A value that is not in the list, such as a repeat count of 0 or 75, shows the first item;
    // the line itself stays unchanged until the user picks.
    options_->setCurrentIndex(selected < 0 ? 0 : selected);
    options_->show();
    options_->raise();
    // With the window not shown the list is filled but not opened, and optionListChosen can still
    // be called with an index.
    if (isVisible())
        options_->showPopup();
}

void F_Layout::optionListChosen(int row, int index)
{
    if (filling_ || current_ < 0 || index < 0)
        return;
    LayoutLine& line = lines_[current_];
    switch (row) {
    case RowShowAs: {
        // Reads the code from the list itself, so the list must still hold the "Show As" choices;
        // the other rows work from the index alone.
        const int code = options_->itemData(index).toInt();
        if (code >= 0 && code < options_->count())
            LaySetShowAs(line, qint16(code));
        break;
    }
    case RowToggleWith:
        LayTogglePair(lines_, current_, qint16(index));
        break;
    case RowRepeatAcross:
        line.EW = qint16(index + 1);
        break;
    case RowRepeatDown:
        line.EH = qint16(index + 1);
        break;
    default:
        return;
    }
    setModified();
    // Reads the line again, which hides the list, refills the cells and redraws the canvas.
    selectElement(current_);
}

void F_Layout::optionButtonClicked()
{
    if (optionRow_ == RowFont) {
        changeFont();
        return;
    }
    // Copied before the popup opens, so the choice goes to the row whose button was clicked even
    // if optionRow_ changes meanwhile.
    const int row = optionRow_;
    const qint16 choice = XMainWindow() ? PopupMenuGroups(popupCaptions(row)) : qint16(-1);
    if (choice >= 0)
        optionChosen(row, choice);
}

void F_Layout::optionChosen(int row, qint16 choice)
{
    if (current_ < 0)
        return;
    // The font row has no captions, so it must be caught before the range check below; `choice` is
    // not used for it.
    if (row == RowFont) {
        changeFont();
        return;
    }
    if (choice < 0 || choice >= popupCaptions(row).size())
        return;
    LayoutLine& line = lines_[current_];
    LayoutFlags& flags = line.Flags;
    if (qint16 LayoutFlags::*flag = yesNoFlag(row)) {
        flags.*flag = yesChosen(choice);
        refreshAfterChange();
        return;
    }
    switch (row) {
    case RowAlign:
        // The new alignment comes with its own PL. The two are changed together, or not at all
        // when no anchor is given.
        if (const std::optional<qint16> anchor = LayAlignedAnchor(line, choice)) {
            line.PL = *anchor;
            flags.Align = choice;
        }
        break;
    case RowToggleOptions:
        flags.ToggleOption = choice;
        // The partner goes back to option 0, so at most one of a pair carries the other option.
        // LayNoElement is excluded because it stands for no line.
        if (flags.ToggleWith >= 0 && flags.ToggleWith < LayNoElement)
            lines_[flags.ToggleWith].Flags.ToggleOption = 0;
        break;
    default:
        return;
    }
    refreshAfterChange();
}

// The element's font through the font dialog, then its colour through the colour dialog; a
// cancelled colour keeps the colour it had.
void F_Layout::changeFont()
{
    // Needs a current element: optionChosen checks for one, and the "..." button is shown by
    // propertyClicked after the same check.
    LayoutLine& line = lines_[current_];
    QFont font(line.FN);
    // A point size must be above zero, so a line without one opens the dialog at 8.
    font.setPointSizeF(line.FS > 0 ? line.FS : 8);
    font.setBold(line.Flags.Bold);
    font.setItalic(line.Flags.Italic);
    font.setUnderline(line.Flags.Underline);
    font.setStrikeOut(line.Flags.Strikethrough);
    QFont chosen;
    if (!CDLG_Font(font, chosen))
        return;
    line.FN = QFontInfo(chosen).family();  // the installed family, not an alias
    // Rounded to four decimals: 9.123456 is kept as 9.1235, while 8.25 stays as it is.
    line.FS = float(std::nearbyint(chosen.pointSizeF() * 10000) / 10000);
    line.Flags.Bold = chosen.bold() ? -1 : 0;
    line.Flags.Italic = chosen.italic() ? -1 : 0;
    line.Flags.Underline = chosen.underline() ? -1 : 0;
    line.Flags.Strikethrough = chosen.strikeOut() ? -1 : 0;
    if (const std::optional<QColor> colour = ShowColorDialog(XColourToQColor(line.FC)))
        line.FC = XRGB(colour->red(), colour->green(), colour->blue());
    refreshAfterChange();
}

void F_Layout::refreshAfterChange()
{
    selectElement(current_);
    setModified();
    // selectElement has set the menus already, but before the change was marked; they are set
    // again to take in the modified state.
    SetMenuBar();
    if (test_->isVisible())
        test_->setFocus();
}

// ---- colour band and logo ----

void F_Layout::editColourBand()
{
    FM_ColSel dialog(this);
    // The first argument gives the direction: true hands the colours to the dialog, false fetches
    // them back once it was not cancelled.
    dialog.SetColAray(true, colours_);
    ExecModal(dialog);
    if (!dialog.Cancel) {
        dialog.SetColAray(false, colours_);
        setModified();
        canvas_->redraw();
    }
    SetMenuBar();
}

void F_Layout::loadLogo()
{
    FileDialogRequest request;
    request.title = "Select Graphic for Vosta Label";
    request.defaultExt = "BMP";
    request.filter = "Pictures|*.bmp;*.jpg;*.jpeg;*.gif;*.png|Bitmap|*.bmp|JPEG|*.jpg;*.jpeg|GIF|*.gif|PNG|*.png";
    request.fileMustExist = true;
    request.pathMustExist = true;
    const std::optional<QString> path = ShowFileDialog(request);
    if (!path || !XFileExists(*path))
        return;
    // Nothing in the window has changed up to here, so a dismissed dialog, a missing file or one
    // that cannot be loaded keeps the former logo.
    const std::optional<LayLogoFile> logo = LayLogoLoad(*path);
    if (!logo)
        return;
    setModified();
    logoBytes_ = logo->bytes;
    logoImage_ = logo->image;
    logoChanged_ = true;
    // The size in bytes, which is also what tells whether the layout has a logo. LogoLeft and
    // LogoTop are not touched, so a replacement appears where the former logo stood.
    graphic_.LogoSize = qint32(logoBytes_.size());
    graphic_.LogoWidth = float(PixelsToTwipsX(logoImage_.width()));
    graphic_.LogoHeight = float(PixelsToTwipsY(logoImage_.height()));
    showLogoButtons();
    canvas_->redraw();
    SetMenuBar();
}

void F_Layout::deleteLogo()
{
    setModified();
    graphic_.LogoSize = 0;
    graphic_.LogoWidth = 0;
    graphic_.LogoHeight = 0;
    logoBytes_.clear();
    logoImage_ = QImage();
    logoChanged_ = true;
    showLogoButtons();
    canvas_->redraw();
    SetMenuBar();
}

void F_Layout::showLogoButtons() { actions_[2]->setVisible(graphic_.LogoSize != 0); }

// ---- the canvas ----

void F_Layout::paintLayout(QPainter& painter)
{
    // Without stock there is no label to draw on; the position readout and dragBox_ then stay as
    // they were too.
    if (stock_.StockCode.isEmpty())
        return;
    // The stock goes first, then the logo, then the elements, so that text lies over the logo and
    // both over the label.
    CLTypePaint(originX_, originY_, true, stock_, painter);
    LayGraphicPaint(originX_, originY_, painter, logoImage_, graphic_);
    for (int element = 0; element < LayElementCount; ++element) {
        const LayDrawnElement drawn = LayToggledElement(lines_, element, toggled_);
        // The text for FL comes from LayFlowText, so what is typed in the test box for it is not
        // drawn.
        const QString text = element == int(LayoutElement::FL) ? LayFlowText(0, 0) : testTexts_[element];
        const bool guided = element == current_;
        LayLinePaint(originX_, originY_, stock_.Dim[3], painter, text, *drawn.line, colours_, drawn.leftArrow,
                     drawn.rightArrow, guided, guided ? 13 : 7);
    }
    // Ending each paint here keeps the readout and dragBox_ in step with the line after any change
    // that redraws the canvas.
    showPosition();
}

void F_Layout::showPosition()
{
    if (current_ < 0)
        return;
    const LayoutLine& line = lines_[current_];
    // The box a drag of the element starts from; canvasPressed sets dragBox_ itself for the logo
    // alone. It is the drawn box, whereas the readout's Left and Top give the stored PL and PT.
    dragBox_ = QRectF(line.DrawLeft, line.DrawTop, line.DrawWidth, line.DrawHeight);
    position_[0]->setText("Left: " + millimetres(line.PL));
    position_[1]->setText("Top: " + millimetres(line.PT));
    position_[2]->setText("Width: " + millimetres(line.DrawWidth));
    position_[3]->setText("Height: " + millimetres(line.DrawHeight));
    position_[4]->setText(field_->currentText());
}

void F_Layout::canvasPressed(QPointF at)
{
    dragState_ = 0;
    qint16 element = LayNoElement;
    if (LayHitTest(float(at.x()), float(at.y()), element, lines_)) {
        // Choosing the index the combo box already has sends no signal, so selectElement is called
        // directly for the current element.
        if (field_->currentIndex() == element)
            selectElement(element);
        else
            field_->setCurrentIndex(element);
        if (editable()) {
            // Only pressed so far. A release without a move in between leaves the layout
            // unmodified.
            dragState_ = 2;
            lastMouse_ = at;
            dragElement_ = true;
        }
    } else if (editable() && LayLogoHitTest(float(at.x()), float(at.y()), graphic_)) {
        dragState_ = 2;
        lastMouse_ = at;
        dragBox_ = QRectF(graphic_.DrawLeft, graphic_.DrawTop, graphic_.LogoWidth, graphic_.LogoHeight);
        dragElement_ = false;
        // canvasMoved begins by inverting the box at its old place, so the logo's outline has to
        // be on the canvas before the first move.
        canvas_->xorBox(dragBox_);
    }
}

void F_Layout::canvasMoved(QPointF at)
{
    if (dragState_ == 0)
        return;
    dragState_ = 1;
    // Inverting the same box twice restores the pixels: the first call wipes the old outline, the
    // second draws the new one, with no repaint of the label. The box moves by the mouse's step,
    // so a move from (1000, 500) to (1040, 480) shifts it by 40 and -20.
    canvas_->xorBox(dragBox_);
    dragBox_.translate(at - lastMouse_);
    canvas_->xorBox(dragBox_);
    lastMouse_ = at;
}

void F_Layout::canvasReleased()
{
    if (dragState_ == 1) {
        if (dragElement_) {
            LayoutLine& line = lines_[current_];
            // The distance dragged is added to the stored anchor, which need not be the drawn left
            // edge. With DrawLeft 700 and PL 900, a box dropped at 760 gives PL 960.
            const std::optional<qint16> left = LayTwipPosition(dragBox_.left() - line.DrawLeft + line.PL);
            const std::optional<qint16> top = LayTwipPosition(dragBox_.top() - line.DrawTop + line.PT);
            // Both coordinates are taken or neither; if one is refused, the redraw below shows the
            // element at its old place.
            if (left && top) {
                line.PL = *left;
                line.PT = *top;
            }
        } else {
            graphic_.LogoLeft = float(dragBox_.left() - graphic_.DrawLeft + graphic_.LogoLeft);
            graphic_.LogoTop = float(dragBox_.top() - graphic_.DrawTop + graphic_.LogoTop);
        }
        canvas_->redraw();
        setModified();
        SetMenuBar();
    }
    dragState_ = 0;
}

void F_Layout::toggledViewChosen()
{
    toggled_ = views_[1]->isChecked();
    // A disabled canvas gets no mouse input, so nothing can be selected or dragged in the toggled
    // view.
    canvas_->setEnabled(!toggled_);
    canvas_->setBackground(toggled_ ? QColor(240, 240, 240) : QColor(Qt::white));
    info_->setVisible(!toggled_);
    toggledLabel_->setVisible(toggled_);
    views_[1]->setStyleSheet(toggled_ ? "color: rgb(255,0,0)" : "");
    canvas_->redraw();
}

void F_Layout::testTextChanged(const QString& text)
{
    // Kept for each element while the window is open. setModified is not called, so typing a test
    // text does not by itself mark the layout as changed.
    if (current_ >= 0)
        testTexts_[current_] = text;
    canvas_->redraw();
}
