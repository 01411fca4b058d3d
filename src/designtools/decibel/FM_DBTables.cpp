#include "designtools/decibel/FM_DBTables.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "designtools/decibel/DBTablesGrid.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/TypedPaste.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColour.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "reports/engine/GridListPrint.h"
#include "platform/ui/ControlAction.h"

namespace {

const QString kCaption = QStringLiteral("Corvanta® Decibel Calculator");
const QColor kCream = VbColorToQColor(0xE0F0F0);
const QColor kRose = VbColorToQColor(0xD7D7FF);
const QColor kGrey = VbColorToQColor(0xE5E5E5);
const QColor kWindowGrey = VbColorToQColor(0xC0C0C0);
// Twips.
constexpr double kHelpHeight = 315;
constexpr int kMsgRecalc = 1;

void PlaceTwips(QWidget* control, double left, double top, double width, double height)
{
    control->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// Widens the controls of a row that are too narrow for their texts in the font of the moment,
// moving those after them to the right.
int NeededWidth(QWidget* control)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return control->sizeHint().width();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    // Room for the frame and the drop-down arrow.
    return widest + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
}

int FitRow(std::initializer_list<QWidget*> row)
{
    int right = 0;
    for (QWidget* control : row) {
        control->setGeometry(std::max(control->x(), right), control->y(),
                             std::max(control->width(), NeededWidth(control)),
                             std::max(control->height(), control->sizeHint().height()));
        right = control->geometry().right() + 4;
    }
    return right;
}

void FillList(QComboBox* combo, const DBList& list)
{
    combo->clear();
    for (const DBListEntry& entry : list.Entries)
        combo->addItem(entry.Text, entry.ItemData);
    combo->setCurrentIndex(list.Default);
}

void SetBackColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
}

}  // namespace

FM_DBTables::FM_DBTables(QWidget* owner) : QDialog(owner)
{
    setObjectName("FM_DBTables");
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);
    createControls();
    XFormCentre(this);
    setWindowState(Qt::WindowMaximized);
    SetBackColour(txt_MiscParam, kCream);
    Filling = true;
    FillList(Cmb_DBTypes, DBTableKinds());
    Cmb_DBTypes->setCurrentIndex(-1);
    Filling = false;
}

FM_DBTables::~FM_DBTables() = default;

void FM_DBTables::createControls()
{
    Cmb_DBTypes = new QComboBox(this);
    Cmb_DBTypes->setObjectName("Cmb_DBTypes");
    PlaceTwips(Cmb_DBTypes, 30, 60, 6105, 315);
    connect(Cmb_DBTypes, &QComboBox::currentIndexChanged, this, &FM_DBTables::Cmb_DBTypes_Click);

    cmd_Print = new QPushButton("Print Table", this);
    cmd_Print->setObjectName("cmd_Print");
    PlaceTwips(cmd_Print, 6330, 60, 1455, 300);
    ConnectAction(cmd_Print, &QPushButton::clicked, this, [this] { cmd_Print_Click(); });

    const double rangeLeft[] = {30, 2550, 4380};
    const double rangeWidth[] = {2475, 1785, 1755};
    for (int i = 0; i < 3; ++i) {
        Cmb_Range[size_t(i)] = new QComboBox(this);
        Cmb_Range[size_t(i)]->setObjectName(QStringLiteral("Cmb_Range(%1)").arg(i));
        PlaceTwips(Cmb_Range[size_t(i)], rangeLeft[i], 420, rangeWidth[i], 315);
        connect(Cmb_Range[size_t(i)], &QComboBox::currentIndexChanged, this, &FM_DBTables::Cmb_Range_Click);
    }

    const QStyle::StandardPixmap pictures[] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowRight, QStyle::SP_ArrowDown};
    const char* const tips[] = {"Go to Top (Start) of Table", "Go to Middle (0 dB) of Table",
                                "Go to Bottom (End) of Table"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Cmd_Action(%1)").arg(i));
        button->setIcon(style()->standardIcon(pictures[i]));
        button->setToolTip(tips[i]);
        PlaceTwips(button, 6390 + 330 * i, 435, 315, 300);
        ConnectAction(button, &QToolButton::clicked, this, [this, i] { Cmd_Action_Click(i); });
        Cmd_Action[size_t(i)] = button;
    }

    lbl_MiscValue = new QLabel(this);
    lbl_MiscValue->setObjectName("lbl_MiscValue");
    lbl_MiscValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(lbl_MiscValue, 7830, 450, 1365, 285);

    txt_MiscParam = new QLineEdit(this);
    txt_MiscParam->setObjectName("txt_MiscParam");
    txt_MiscParam->setMaxLength(12);
    PlaceTwips(txt_MiscParam, 9240, 450, 915, 285);
    txt_MiscParam->installEventFilter(this);
    connect(txt_MiscParam, &QLineEdit::textChanged, this, [this] { ParamChanged = true; });

    TDBG_Data = new DBTablesGrid(DBTableData, this);
    TDBG_Data->setObjectName("TDBG_Data");
    TDBG_Data->setCaption(kCaption);
    TDBG_Data->verticalHeader()->hide();
    PlaceTwips(TDBG_Data, 30, 810, 10000, 5000);
    TDBG_Data->installEventFilter(this);
    connect(TDBG_Data, &DBTablesGrid::RowColChange, this, &FM_DBTables::TDBG_Data_RowColChange);
    connect(TDBG_Data, &DBTablesGrid::KeyPress, this, &FM_DBTables::TDBG_Data_KeyPress);
    connect(TDBG_Data, &DBTablesGrid::AfterColUpdate, this, &FM_DBTables::TDBG_Data_AfterColUpdate);
    connect(TDBG_Data, &DBTablesGrid::PostEvent, this, &FM_DBTables::TDBG_Data_PostEvent);

    SSPan_Help = new QLabel(this);
    SSPan_Help->setObjectName("SSPan_Help");
    SSPan_Help->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void FM_DBTables::FitControls()
{
    const int right = std::max(FitRow({Cmb_DBTypes, cmd_Print}),
                               FitRow({Cmb_Range[0], Cmb_Range[1], Cmb_Range[2], Cmd_Action[0], Cmd_Action[1],
                                       Cmd_Action[2], lbl_MiscValue, txt_MiscParam}));
    setMinimumWidth(right + TDBG_Data->x());
    const int top = std::max(TwipsToPixelsY(810), Cmb_Range[0]->geometry().bottom() + 6);
    TDBG_Data->move(TDBG_Data->x(), top);
    SizeGrid();
}

// The first showing builds the first table kind.
void FM_DBTables::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Activated)
        return;
    Activated = true;
    Cmb_DBTypes->setCurrentIndex(0);
}

int FM_DBTables::Kind() const { return Cmb_DBTypes->currentData().toInt(); }

int FM_DBTables::Reference() const { return Cmb_Range[2]->currentData().toInt(); }

void FM_DBTables::Cmb_DBTypes_Click()
{
    if (Filling || Cmb_DBTypes->currentIndex() < 0)
        return;
    Filling = true;
    DBHelpShow(QString());
    Prompts = DBFamilyPrompts(Kind());
    lbl_MiscValue->setText("Resistance (Ohms)");
    FillList(Cmb_Range[0], DBRangeList(Kind()));
    FillList(Cmb_Range[1], DBStepList(Kind()));
    FillList(Cmb_Range[2], DBReferenceList(Kind()));
    FitControls();
    Filling = false;
    DBTableBuild();
}

void FM_DBTables::Cmb_Range_Click()
{
    if (!Filling)
        DBTableBuild();
}

double FM_DBTables::TextWidth(const QString& text) const
{
    return PixelsToTwipsX(TDBG_Data->fontMetrics().horizontalAdvance(text));
}

void FM_DBTables::DBGridSetup()
{
    // A column is as wide as the longest ratio it can show.
    const double defaultWidth = TextWidth("_0.000000000E+000_");
    std::vector<DBTablesColumn>& columns = TDBG_Data->Columns();
    columns.assign(DBTableArray::kCols, DBTablesColumn{QString(), defaultWidth, true, true, kGrey});
    columns[IndexCol].Visible = false;
    TDBG_Data->setMarqueeStyle(dbtSolidCellBorder);
}

void FM_DBTables::DBTableBuild()
{
    TDBG_Data->setEnabled(true);
    txt_MiscParam->setEnabled(true);
    const int kind = Kind();
    DBTableFill(DBTableData, kind, Cmb_Range[0]->currentData().toInt(), Cmb_Range[1]->currentData().toInt());
    DBGridSetup();
    std::vector<DBTablesColumn>& columns = TDBG_Data->Columns();
    const QStringList captions = DBColumnCaptions(kind);
    RatioCol = DBRatioCol(kind);
    for (int col = 0; col < CalcColA; ++col) {
        columns[size_t(col)].Caption = captions[col];
        if (col != RatioCol)
            columns[size_t(col)].Width = TextWidth("_Decibels (dB)_");
    }
    for (int col : {CalcColA, CalcColB}) {
        columns[size_t(col)].Caption = captions[col];
        columns[size_t(col)].Width *= 1.5;
        columns[size_t(col)].Locked = CalcLocked();
        columns[size_t(col)].BackColor = CalcLocked() ? kGrey : kCream;
    }
    // An edit of an earlier table points at no row of this one.
    EditRow = 0;
    EditCol = 0;
    TDBG_Data->ReBind();
    TDBG_Data->MoveFirst();
    DBTableRecalc(0);
}

void FM_DBTables::DBTableRecalc(int mode)
{
    TDBG_Data->Update();
    const int marquee = TDBG_Data->MarqueeStyle();
    TDBG_Data->setMarqueeStyle(dbtNoMarquee);
    try {
        double ohms = 0;
        if (IsNumeric(txt_MiscParam->text())) {
            ohms = Val(txt_MiscParam->text());
        } else {
            txt_MiscParam->setText("0");
            ParamChanged = false;
        }
        DBRecalc recalc{Kind(), mode, 0, 0, ohms, EditRow};
        recalc.v = DBTableData.Number(EditRow, EditCol);
        recalc.rr = DBTableData.Number(EditRow, RatioCol);
        if (mode == 0) {
            EditCol = qint16(TDBG_Data->Col());
            recalc.v = DBTableData.Number(EditRow, EditCol);
            recalc.d = EditCol == CalcColA ? 1 : (EditCol == CalcColB ? 2 : 0);
        }
        if (Reference() != kReferenceUser) {
            // A standard reference stands for the value at ratio 1 (0 dB).
            recalc.v = DBReferenceValue(Reference());
            recalc.rr = 1;
            recalc.d = 1;
        }
        DBTableRecalcRows(DBTableData, recalc);
    } catch (const VbError&) {
        // A value that is no number, or none the calculation takes, ends the recalculation; the
        // rows done keep their values.
    } catch (const std::exception& error) {
        ELogTrapped(error, "FM_DBTables DBTableRecalc");
    }
    TDBG_Data->Refresh();
    TDBG_Data->setMarqueeStyle(marquee);
}

void FM_DBTables::DBHelpShow(const QString& text) { SSPan_Help->setText(text); }

void FM_DBTables::CalcColumnsLook(int current)
{
    std::vector<DBTablesColumn>& columns = TDBG_Data->Columns();
    const bool locked = CalcLocked();
    for (int col : {CalcColA, CalcColB})
        columns[size_t(col)].BackColor = locked ? kGrey : (col == current ? kRose : kCream);
    if (locked && (current == CalcColA || current == CalcColB))
        SetBackColour(txt_MiscParam, kRose);
    TDBG_Data->setMarqueeStyle(!locked && (current == CalcColA || current == CalcColB) ? dbtFloatingEditor
                                                                                       : dbtSolidCellBorder);
    TDBG_Data->Refresh();
}

void FM_DBTables::TDBG_Data_RowColChange()
{
    const int col = TDBG_Data->Col();
    if (col == CalcColA || col == CalcColB) {
        const QString& prompt = col == CalcColA ? Prompts.PromptA : Prompts.PromptB;
        DBHelpShow(prompt);
        ParamPrompt = col == CalcColA ? Prompts.ParamPromptA : Prompts.ParamPromptB;
        TDBG_Data->Tag = prompt;
    } else {
        DBHelpShow(QString());
        ParamPrompt.clear();
        TDBG_Data->Tag.clear();
    }
    CalcColumnsLook(col);
}

void FM_DBTables::TDBG_Data_KeyPress(int& keyAscii)
{
    // Keys that move, commit or cancel are no typing.
    if (keyAscii == 9 || keyAscii == 13 || keyAscii == 27)
        return;
    if (!DBCellKeyAccepted(keyAscii, TDBG_Data->Text(), TDBG_Data->SelText()))
        keyAscii = 0;
}

void FM_DBTables::TDBG_Data_AfterColUpdate(int row, int colIndex)
{
    try {
        EditRow = qint16(DBTableData.Number(row, IndexCol));
        EditCol = qint16(colIndex);
        // The recalculation waits until the grid has finished with the edit.
        TDBG_Data->PostMsg(kMsgRecalc);
    } catch (const std::exception&) {
        // No row to note: nothing is recalculated.
    }
}

void FM_DBTables::TDBG_Data_PostEvent(int)
{
    if (EditCol == CalcColA)
        DBTableRecalc(1);
    else if (EditCol == CalcColB)
        DBTableRecalc(2);
}

void FM_DBTables::txt_MiscParam_GotFocus()
{
    SetBackColour(txt_MiscParam, kRose);
    DBHelpShow(ParamPrompt);
    if (!txt_MiscParam->text().trimmed().isEmpty())
        QTimer::singleShot(0, txt_MiscParam, &QLineEdit::selectAll);
    ParamChanged = false;
}

bool FM_DBTables::txt_MiscParam_KeyPress(int keyAscii)
{
    if (keyAscii == 13) {
        if (ParamChanged) {
            if (CalcLocked() || TDBG_Data->Col() == CalcColA || TDBG_Data->Col() == CalcColB)
                DBTableRecalc(0);
            txt_MiscParam_GotFocus();
        }
        return false;
    }
    return DBParamKeyAccepted(keyAscii);
}

void FM_DBTables::txt_MiscParam_LostFocus()
{
    if (ParamChanged)
        DBTableRecalc(0);
    SetBackColour(txt_MiscParam, kCream);
}

bool FM_DBTables::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txt_MiscParam) {
        if (event->type() == QEvent::FocusIn)
            txt_MiscParam_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            txt_MiscParam_LostFocus();
        else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int ascii = DBGrid::asciiOf(key);
            // Keys that type nothing (arrows, Delete, Tab, select all) keep their own work.
            if (ascii != 0 && ascii != 9 && !IsSelectOrCopyKey(key) && !txt_MiscParam_KeyPress(ascii))
                return true;
        }
    } else if (watched == TDBG_Data && event->type() == QEvent::FocusIn) {
        DBHelpShow(TDBG_Data->Tag);
    }
    return QDialog::eventFilter(watched, event);
}

void FM_DBTables::Cmd_Action_Click(int index)
{
    if (index == 0) {
        TDBG_Data->MoveFirst();
    } else if (index == 1 && DBTableData.Count() > 0) {
        TDBG_Data->MoveFirst();
        TDBG_Data->MoveRelative(DBTableData.Count() / 2);
    } else if (index == 2) {
        TDBG_Data->MoveLast();
    }
}

void FM_DBTables::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    SizeGrid();
}

void FM_DBTables::SizeGrid()
{
    const QRect grid = TDBG_Data->geometry();
    const int helpHeight = TwipsToPixelsY(kHelpHeight);
    int width = this->width() - 2 * grid.left();
    int height = this->height() - grid.top() - helpHeight;
    if (width <= 0)
        width = TwipsToPixelsX(100);
    if (height < 0)
        height = TwipsToPixelsY(100);
    TDBG_Data->resize(width, height);
    SSPan_Help->setGeometry(0, this->height() - helpHeight, this->width(), helpHeight);
}

void FM_DBTables::cmd_Print_Click()
{
    if (Cmb_DBTypes->currentIndex() < 0)
        return;
    try {
        GridList list;
        list.Title = "Corvanta® DB Tables";
        for (int col = 0; col < IndexCol; ++col) {
            const DBTablesColumn& column = TDBG_Data->Columns()[size_t(col)];
            list.Columns.push_back({column.Caption, column.Width, col < CalcColA ? 2 : 0});
        }
        const QAbstractItemModel* shown = TDBG_Data->model();
        for (int row = 0; row < shown->rowCount(); ++row) {
            QStringList texts;
            for (int col = 0; col < IndexCol; ++col)
                texts << shown->index(row, col).data().toString();
            list.Rows.push_back(texts);
        }
        list.PageHeader = "DB Tables\\t" + Cmb_DBTypes->currentText() + "\\tPage \\p of \\P";
        list.PageFooter = "\\tCorvanta® - Decibel (dB) Tables";
        list.FontName = TDBG_Data->font().family();
        list.FontSize = TDBG_Data->font().pointSizeF();
        list.PaperSize = rptPaperA4;
        list.Orientation = rptPortrait;
        list.MarginLeft = XMMToTwips(15);
        list.MarginRight = XMMToTwips(15);
        list.MarginTop = XMMToTwips(25);
        list.MarginBottom = XMMToTwips(15);
        GridListPrintChosen(list);
    } catch (const std::exception& error) {
        ELogTrapped(error, "FM_DBTables cmd_Print_Click");
    }
}

void DBTablesShowModal(QWidget* owner)
{
    FM_DBTables window(owner);
    window.exec();
}
