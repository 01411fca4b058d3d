/*
 * Lets the user choose which grid columns are shown and in what order, or, in print mode, what to
 * print or export and how. The caller sets IRefForm and IPrintMode, runs the dialog and reads the
 * O fields afterwards. Column changes are made to layout_, a working copy with one letter for each
 * data column, and ShowVSGData redraws the list from it after every change. The slot receives the
 * copy only in finish, so a cancel drops the changes. OCancel is true from loading until finish
 * clears it.
 */
#include "equipment/fm_EqProp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "equipment/M_EQGrid.h"
#include "equipment/f_Equipment.h"
#include "equipment/m_equipment.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColour.h"

namespace {

// Indexes into cmd_action and the argument of cmd_action_Click; they also become part of each
// button's object name.
enum Button {
    kShowHide = 0,
    kMoveUp = 1,
    kMoveDown = 2,
    kHelp = 3,
    kCancel = 4,
    kOk = 5,
    kCsv = 6,
    kPrint = 7,
    kHtml = 8
};
// Tab indexes, which must follow the order in which buildDialog adds the pages.
enum Page { kColumnsPage = 0, kEmptyPage = 1, kPrintPage = 2 };
// The answers put in OPrtExpCmd. They differ from the button numbers: the Print button is 7, its
// command 0.
enum Command { kPrintCommand = 0, kHtmlCommand = 1, kCsvCommand = 2 };

constexpr int kCaptionCol = 0;
constexpr int kShowCol = 1;
// A hidden column holding the number of the data column shown in the row. It is needed because the
// rows stand in display order, so a row number does not tell which letter of the layout to change.
constexpr int kIndexCol = 2;
constexpr int kHeaderLength = 60;
// A VB colour has red in its lowest byte, so this is red and not blue.
constexpr qint32 kCurrentCaptionColour = 0x0000FF;
// The doubled backslash leaves the two characters \t in the string, the same kind of mark that
// printChoices puts in the page header.
const char* const kFooter = "Zepora\u00AE\\tEquipment List\\tCorvanta\u00AE";

// The presets: the data columns each shows (bit n for column n); `only` hides all others, else
// they stay as they are.
struct Preset {
    // Bits are tested with 1 << column, so a column's number in the layout is also its bit.
    qint32 columns;
    bool only;
};
// Sets the bits first to last, both included: for 6 and 15, 0xFFFF without the low 0x3F gives
// 0xFFC0. The work is done unsigned, and last must stay below 31 for the result to fit a positive
// qint32.
constexpr qint32 columnRange(int first, int last) { return qint32(((1u << (last + 1)) - 1) & ~((1u << first) - 1)); }
// In the order of the popup items 0 to 4, as the chosen item is used directly as the index. The
// first entry shows columns 0, 1, 3 and 5, a mask of 43, and hides the rest.
constexpr Preset kPresets[] = {{(1 << 0) | (1 << 1) | (1 << 3) | (1 << 5), true},
                               {columnRange(0, 5), true},
                               {columnRange(6, 15), false},
                               {columnRange(16, 20), false},
                               {columnRange(21, 24), false}};
// The separator follows the last preset, so a preset added above moves this number and the next
// one too.
constexpr int kSeparatorItem = 5;
constexpr int kDefaultItem = 6;

}  // namespace

fm_EqProp::fm_EqProp(QWidget* parent) : QDialog(parent)
{
    setObjectName("fm_EqProp");
    setWindowTitle(tr("Properties"));
    // With only the title asked for, the frame has no close button. Leaving with Escape still
    // reads as a cancel, because OCancel is already true by then.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TwipsToPixelsX(5385), TwipsToPixelsY(7365));
    // Only the controls are made here. What depends on the slot or the mode waits for Form_Load,
    // since the caller sets those after construction.
    buildDialog();
}

void fm_EqProp::buildDialog()
{
    auto* layout = new QVBoxLayout(this);
    C1Tab_opts = new QTabWidget(this);
    C1Tab_opts->setObjectName("C1Tab_opts");
    // The two page builders create the buttons that sit on their pages, so they must have run
    // before the loop below goes through cmd_action.
    C1Tab_opts->addTab(buildColumnsPage(), tr("Columns"));
    C1Tab_opts->addTab(new QWidget(this), QString());
    C1Tab_opts->addTab(buildPrintPage(), tr("Print / Export"));
    layout->addWidget(C1Tab_opts, 1);

    auto* row = new QHBoxLayout;
    const std::pair<int, const char*> kBottom[] = {{kOk, "&Ok"}, {kCancel, "&Cancel"}, {kHelp, "&Help"}};
    for (const auto& [index, caption] : kBottom) {
        cmd_action[size_t(index)] = new QPushButton(tr(caption), this);
        row->addWidget(cmd_action[size_t(index)]);
    }
    layout->addLayout(row);
    // Every entry of cmd_action is used without a test, so each index must have its button by now.
    // Auto default is turned off so that Enter goes to the one button set as default.
    for (int i = 0; i < int(cmd_action.size()); ++i) {
        cmd_action[size_t(i)]->setObjectName(QStringLiteral("cmd_action(%1)").arg(i));
        cmd_action[size_t(i)]->setAutoDefault(false);
        connect(cmd_action[size_t(i)], &QPushButton::clicked, this, [this, i] { cmd_action_Click(i); });
    }
    cmd_action[kOk]->setDefault(true);
}

QWidget* fm_EqProp::buildColumnsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    VSFG_Props = new FlexGrid(page);
    VSFG_Props->setObjectName("VSFG_Props");
    VSFG_Props->setFixedRows(0);
    VSFG_Props->setFixedCols(0);
    VSFG_Props->setCols(3);
    VSFG_Props->setRows(kEQDataColumnCount);
    VSFG_Props->setColHidden(kIndexCol, true);
    // The current row shows by its caption's bold red (styleCurrentRow), not in selection colours.
    VSFG_Props->setHighLight(false);
    // Filling the list moves its current row as well; filling_ keeps those moves from enabling the
    // buttons and restyling half-filled rows.
    connect(VSFG_Props, &FlexGrid::RowColChange, this, [this] {
        if (filling_)
            return;
        cmd_action[kMoveUp]->setEnabled(true);
        cmd_action[kMoveDown]->setEnabled(true);
        styleCurrentRow();
    });
    // A click on a row's Show or Hide text opens the choice for that row; clicks in the caption
    // column only make the row current.
    connect(VSFG_Props, &FlexGrid::Click, this, [this] {
        if (VSFG_Props->MouseCol() == kShowCol && VSFG_Props->MouseRow() >= 0)
            showHideRow(VSFG_Props->MouseRow());
    });
    layout->addWidget(VSFG_Props, 1);
    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> kButtons[] = {
        {kMoveUp, "Move &Up"}, {kMoveDown, "Move &Down"}, {kShowHide, "&Show/Hide"}};
    for (const auto& [index, caption] : kButtons) {
        cmd_action[size_t(index)] = new QPushButton(tr(caption), page);
        buttons->addWidget(cmd_action[size_t(index)]);
    }
    // Both stay disabled until the user goes to a row, because they act on the current one.
    cmd_action[kMoveUp]->setEnabled(false);
    cmd_action[kMoveDown]->setEnabled(false);
    layout->addLayout(buttons);
    return page;
}

QWidget* fm_EqProp::buildPrintPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* frame = new QGroupBox(tr("Equipment to Print/Export"), page);
    auto* options = new QVBoxLayout(frame);
    const char* const kOptions[] = {"Current Equipment", "Highlighted Equipment", "All Equipment"};
    for (int i = 0; i < 3; ++i) {
        opt_prtExp[size_t(i)] = new QRadioButton(tr(kOptions[i]), frame);
        opt_prtExp[size_t(i)]->setObjectName(QStringLiteral("opt_prtExp(%1)").arg(i));
        options->addWidget(opt_prtExp[size_t(i)]);
        // Option 0 answers 2 (current), 1 highlighted, 2 all (0).
        connect(opt_prtExp[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // The signal also comes from the button that is being switched off, which must not
            // overwrite the new choice.
            if (on)
                ORecSel = 2 - i;
        });
    }
    layout->addWidget(frame);
    layout->addWidget(new QLabel(tr("Print Equipment Schedule"), page));
    layout->addWidget(new QLabel(tr("Page Header (leave blank for no Header)"), page));
    txt_header = new QLineEdit(page);
    txt_header->setObjectName("txt_header");
    txt_header->setMaxLength(kHeaderLength);
    layout->addWidget(txt_header);
    chk_Footer = new QCheckBox(tr("Include Footer"), page);
    chk_Footer->setObjectName("chk_Footer");
    layout->addWidget(chk_Footer);
    cmd_action[kPrint] = new QPushButton(tr("&Print"), page);
    layout->addWidget(cmd_action[kPrint]);
    layout->addWidget(new QLabel(tr("Export Equipment Schedule to a File"), page));
    cmd_action[kHtml] = new QPushButton(tr("HTML Export"), page);
    cmd_action[kCsv] = new QPushButton(tr("Export (CSV)"), page);
    layout->addWidget(cmd_action[kHtml]);
    layout->addWidget(cmd_action[kCsv]);
    layout->addStretch();
    return page;
}

// Without a calling window the dialog works on slot 0.
qint16 fm_EqProp::slot() const { return IRefForm ? IRefForm->IMyIndex : qint16(0); }

void fm_EqProp::showEvent(QShowEvent* event)
{
    // Loads once, before the base class shows the dialog, so the hidden pages are never seen.
    // Showing the same dialog again keeps its contents.
    if (!loaded_)
        Form_Load();
    QDialog::showEvent(event);
}

void fm_EqProp::Form_Load()
{
    loaded_ = true;
    // Cancelled is the starting answer, so any way out other than finish counts as a cancel.
    OCancel = true;
    if (IPrintMode) {
        const bool highlighted = IRefForm && IRefForm->tdbg_Equip->SelBookmarks().Count() > 0;
        opt_prtExp[1]->setEnabled(highlighted);
        // Checking the button fires its toggled handler, which sets ORecSel: 1 when rows are
        // highlighted, otherwise 2 for the current item.
        opt_prtExp[highlighted ? 1 : 0]->setChecked(true);
        SetTabShown(*C1Tab_opts, kColumnsPage, false);
        SetTabShown(*C1Tab_opts, kEmptyPage, false);
        C1Tab_opts->setCurrentIndex(kPrintPage);
        cmd_action[kOk]->setEnabled(false);
        cmd_action[kOk]->setDefault(false);
        // Enter now prints, as OK is disabled in this mode.
        cmd_action[kPrint]->setDefault(true);
        const DBSlotInfo& info = gDBSlots[slot()];
        chk_Footer->setChecked(info.EquipPrintFooter != 0);
        txt_header->setText(info.EquipPrintHeader);
    } else {
        SetTabShown(*C1Tab_opts, kPrintPage, false);
        C1Tab_opts->setCurrentIndex(kColumnsPage);
        // Only this branch loads layout_; in print mode it stays unloaded, and finish takes care
        // not to store it.
        ShowVSGData(true, 0);
    }
    XFormCentre(this);
}

bool fm_EqProp::ShowVSGData(bool reload, qint32 row)
{
    try {
        if (reload) {
            // A reference into the slot, so a layout that is too short or not valid is replaced by
            // the default there at once, even if the dialog is cancelled later.
            QString& stored = gDBSlots[slot()].EQCORVIS;
            if (stored.size() < kEQDataColumnCount || !EQ_ColLayoutValid(stored))
                stored = kEQDefaultColumnLayout;
            layout_ = stored;
        }
        // Read before the list is filled, for use when the caller's row is out of range.
        const int keepRow = VSFG_Props->Row();
        filling_ = true;
        VSFG_Props->setRedraw(false);
        for (int column = 0; column < kEQDataColumnCount; ++column) {
            bool shown = false;
            qint16 order = 0;
            // The letter at a column's position gives both its visibility and its place. The cells
            // are then written in the row of that place: if column 2 has order 5, its caption goes
            // to row 5.
            EQ_ColLetterDecode(layout_.mid(column, 1), shown, order);
            VSFG_Props->setTextMatrix(order, kCaptionCol, gEQColCaption[size_t(column)]);
            VSFG_Props->setTextMatrix(order, kShowCol, shown ? QStringLiteral("Show") : QStringLiteral("Hide"));
            VSFG_Props->setTextMatrix(order, kIndexCol, QString::number(column));
            VSFG_Props->setCell(FlexCellSetting::BackColor, order, kCaptionCol, order, kShowCol,
                                VbColorToQColor(shown ? kEQEditableColour : kEQReadOnlyColour));
        }
        VSFG_Props->setRedraw(true);
        for (int col : {kCaptionCol, kShowCol}) {
            VSFG_Props->AutoSize(col);
            // Adds 30 percent to the fitted width, so 100 becomes 130.
            VSFG_Props->setColWidth(col, int(std::lround(VSFG_Props->ColWidth(col) * 1.3)));
        }
        // Still under filling_, so the row change handler stays quiet and the row is styled once,
        // by the call below.
        VSFG_Props->setRow(row >= 0 && row < kEQDataColumnCount ? row : keepRow);
        filling_ = false;
        styleCurrentRow();
        return true;
    } catch (const std::exception& error) {
        // Must be cleared here as well, or the handler would ignore every later row change.
        filling_ = false;
        ELogTrapped(error, QStringLiteral("fm_EqProp ShowVSGData"));
        return false;
    }
}

// The current row's caption in bold red, every other regular black.
void fm_EqProp::styleCurrentRow()
{
    const int current = VSFG_Props->Row();
    for (int row = 0; row < VSFG_Props->Rows(); ++row) {
        VSFG_Props->setCell(FlexCellSetting::FontBold, row, kCaptionCol, row == current);
        VSFG_Props->setCell(FlexCellSetting::ForeColor, row, kCaptionCol,
                            VbColorToQColor(row == current ? kCurrentCaptionColour : 0));
    }
}

void fm_EqProp::showHideRow(int row)
{
    const bool shown = VSFG_Props->TextMatrix(row, kShowCol) == QLatin1String("Show");
    // The check mark shows the present state, and 0x3 lets both items be chosen. A negative answer
    // leaves the layout alone.
    const qint16 chosen = PopupMenuChecked({tr("Show"), tr("Hide")}, {shown, !shown}, 0x3);
    if (chosen < 0)
        return;
    // The hidden cell turns the clicked row back into its data column number.
    EQ_ColLetterSetShow(chosen == 0, layout_, nullptr, VSFG_Props->TextMatrix(row, kIndexCol).toInt());
    ShowVSGData(false, row);
}

void fm_EqProp::applyPreset()
{
    const QStringList captions = {tr("Show Minimum Data"),
                                  tr("Show Basic Data"),
                                  tr("Include I/O Data"),
                                  tr("Include Administation Data"),
                                  tr("Include Financial Data"),
                                  QStringLiteral("-"),
                                  tr("Set Default Data - Show and Order")};
    // 0x7F covers the seven items, and taking out bit 5 for the separator leaves 0x5F.
    const qint16 chosen =
        PopupMenuChecked(captions, QList<bool>(captions.size(), false), 0x7F & ~(1 << kSeparatorItem));
    if (chosen < 0 || chosen == kSeparatorItem || chosen > kDefaultItem)
        return;
    // The default replaces order and visibility together, while the presets change only what is
    // shown and keep the user's order.
    if (chosen == kDefaultItem) {
        layout_ = kEQDefaultColumnLayout;
    } else {
        const Preset& preset = kPresets[chosen];
        for (int column = 0; column < kEQDataColumnCount; ++column) {
            if (preset.columns & (1 << column))
                EQ_ColLetterSetShow(true, layout_, nullptr, column);
            else if (preset.only)
                EQ_ColLetterSetShow(false, layout_, nullptr, column);
        }
    }
    ShowVSGData(false, VSFG_Props->Row());
}

void fm_EqProp::move(bool up)
{
    const int row = VSFG_Props->Row();
    // The first row cannot go up nor the last one down, so the swap always has a neighbour in the
    // list.
    if ((up && row < 1) || (!up && row > kEQDataColumnCount - 2))
        return;
    EQ_ColLetterSwapAt(up, layout_, row);
    // The current row follows the moved column, so pressing again moves the same one further: from
    // row 4 up to 3, then to 2.
    ShowVSGData(false, up ? row - 1 : row + 1);
}

void fm_EqProp::cmd_action_Click(int index)
{
    switch (index) {
    case kShowHide:
        applyPreset();
        break;
    case kMoveUp:
        move(true);
        break;
    case kMoveDown:
        move(false);
        break;
    case kCancel:
        OCancel = true;
        reject();
        break;
    case kOk:
        // OK has no command of its own and passes back the one already in OPrtExpCmd.
        finish(OPrtExpCmd);
        break;
    case kPrint:
        // Has to come before finish, which closes the dialog. The two exports skip it, so they
        // leave the slot's stored header and footer as they were.
        printChoices();
        finish(kPrintCommand);
        break;
    case kHtml:
        finish(kHtmlCommand);
        break;
    case kCsv:
        finish(kCsvCommand);
        break;
    default:
        break;
    }
}

// The page header and footer of the printout, kept in the slot for the next print.
void fm_EqProp::printChoices()
{
    DBSlotInfo& info = gDBSlots[slot()];
    OFootStr = chk_Footer->isChecked() ? QString::fromUtf8(kFooter) : QString();
    const QString header = txt_header->text();
    // For a slot named Studio and the text Spring, the header is "Studio\tSpring\tPage \p of \P",
    // with the backslashes as real characters. An empty box gives no header at all, not even the
    // slot's name.
    OHdrStr = header.isEmpty() ? QString() : info.Name + "\\t" + header + "\\tPage \\p of \\P";
    // Stored as the VB values for True and False; Form_Load takes anything but 0 as checked.
    info.EquipPrintFooter = chk_Footer->isChecked() ? -1 : 0;
    // The text is kept as typed, without the name and page marks, so it can go back into the box
    // next time.
    info.EquipPrintHeader = header;
}

void fm_EqProp::finish(qint32 command)
{
    OPrtExpCmd = command;
    OCancel = false;
    // Print mode never loaded layout_, so storing it there would wipe out the slot's column
    // layout.
    if (!IPrintMode)
        gDBSlots[slot()].EQCORVIS = layout_;
    accept();
}
