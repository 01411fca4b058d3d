/*
 * Edits, for one database slot, how the letter and digit runs of a label field step up or down,
 * with a live preview. The widgets are built empty and filled on the first show, because the
 * callers set the inputs after construction. Choosing a field caches its text, and the preview
 * puts that text through IncDecText with the field's rule. A click on a grid cell opens an editor
 * over it, whose change goes into gSlotIncDec and redraws the preview. busy_ marks changes the
 * code makes itself, typed_ those that come from a key, and done() settles which rules stay
 * enabled.
 */
#include "labels/cid/FM_IncDec.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labels/cid/DialogParts.h"
#include "labels/cid/M_IncDec.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"
#include "platform/vb/VbError.h"

namespace {

constexpr qint16 kIncDecHelpId = 15;
// Four digits keep an amount at 9999 or less, which fits the qint16 it is stored in.
constexpr int kAmountLength = 4;
// The order matters: modeChosen() stores an entry's index as the RunMode. The first letters must
// stay different, because the keys of the mode list pick an entry by them.
const QStringList kModes = {"No INC/DEC", "INC Up", "DEC Down"};

// A mode other than 0 or 1 reads as "DEC Down", so an odd stored value cannot index past the list.
QString modeText(qint16 mode) { return kModes[mode == 0 ? 0 : mode == 1 ? 1 : 2]; }

// The runs of a stepped text by its class map: letters ("C") and digits ("N") run on while the
// class stays the same; any other character ("O") ends a run.  At most ten runs.
QStringList runsOf(const QString& result, const QString& classMap)
{
    // With the result "AB12-7" and the class map "CCNNON" the runs are "AB", "12" and "7": the
    // change from C to N closes the first, the O closes the second and the call after the loop
    // closes the third.
    QStringList runs;
    QString run;
    QChar runClass;
    const auto close = [&] {
        if (!run.isEmpty() && runs.size() < IncDecRunCount)
            runs << run;
        // Cleared even when the list is full, so an eleventh run is dropped and does not grow into
        // the next one.
        run.clear();
    };
    for (int p = 0; p < classMap.size(); ++p) {
        const QChar c = classMap.at(p);
        if (c != 'C' && c != 'N') {
            close();
            continue;
        }
        if (run.isEmpty() || c != runClass)
            close();
        // One index serves both strings, so the class map must not be longer than the result;
        // IncDecPreview() checks this before it calls.
        run += result.at(p);
        runClass = c;
    }
    close();
    return runs;
}

}  // namespace

FM_IncDec::FM_IncDec(QWidget* parent) : QDialog(parent)
{
    setObjectName("FM_IncDec");
    setWindowTitle("Increment Decrement Setup");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(TwipsToPixelsX(7005), TwipsToPixelsY(3885));

    auto* outer = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    outer->addLayout(left, 1);
    buildFieldRows(*left);
    buildGrid(*left);
    buildCellEditors();
    buildButtons(*outer);
    // Connected last because fieldChoice() uses the amount box and the grid, which must exist by
    // then.
    connect(Cmb_IncDec, &QComboBox::currentIndexChanged, this, &FM_IncDec::fieldChoice);
}

void FM_IncDec::buildFieldRows(QGridLayout& left)
{
    const char* const texts[] = {"Before INC/DEC:", "After INC/DEC:", "INC/DEC &Field:"};
    for (int i = 0; i < 3; ++i) {
        Lbl_Text[i] = new QLabel(texts[i], this);
        Lbl_Text[i]->setObjectName(ControlName("Lbl_Text", i));
    }
    Cmb_IncDec = new QComboBox(this);
    Cmb_IncDec->setObjectName("Cmb_IncDec");
    Cmb_IncDec->setToolTip("Vosta Labels Database Field to INC/DEC");
    Lbl_Text[2]->setBuddy(Cmb_IncDec);
    // A fixed-pitch font lets the texts before and after the step line up character by character.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    const char* const tips[] = {"Database Field before INC/DEC Processing",
                                "Database Field after INC/DEC Processing as Setup Here"};
    for (int i = 0; i < 2; ++i) {
        Lbl_Curr[i] = new QLabel(this);
        Lbl_Curr[i]->setObjectName(ControlName("Lbl_Curr", i));
        Lbl_Curr[i]->setFont(fixed);
        Lbl_Curr[i]->setToolTip(tips[i]);
        // Label data may contain something that looks like markup; as plain text it is shown
        // exactly as stored.
        Lbl_Curr[i]->setTextFormat(Qt::PlainText);
    }
    left.addWidget(Lbl_Text[2], 0, 0);
    left.addWidget(Cmb_IncDec, 0, 1);
    left.addWidget(Lbl_Text[0], 1, 0);
    left.addWidget(Lbl_Curr[0], 1, 1);
    left.addWidget(Lbl_Text[1], 2, 0);
    left.addWidget(Lbl_Curr[1], 2, 1);
}

void FM_IncDec::buildGrid(QGridLayout& left)
{
    Grd_IncDec = new FlexGrid(this);
    Grd_IncDec->setObjectName("Grd_IncDec");
    Grd_IncDec->setToolTip("Increment/Decrement Fields Setup");
    Grd_IncDec->setFixedRows(0);
    Grd_IncDec->setFixedCols(0);
    Grd_IncDec->setRows(IncDecRunCount);
    Grd_IncDec->setCols(3);
    // The grid never edits its own cells. gridCellEvent() lays the mode button, the mode list or
    // the amount box over them instead.
    Grd_IncDec->setEditable(flexEDNone);
    left.addWidget(Grd_IncDec, 3, 0, 1, 2);
    left.setRowStretch(3, 1);
    left.setColumnStretch(1, 1);
    connect(Grd_IncDec, &FlexGrid::Click, this, &FM_IncDec::gridCellEvent);
    connect(Grd_IncDec, &FlexGrid::RowColChange, this, &FM_IncDec::gridCellEvent);
}

void FM_IncDec::buildCellEditors()
{
    // The three editors are children of the dialog and not of the grid, which is why cellRect()
    // works in dialog coordinates.
    SSCmd_PopUp = new QToolButton(this);
    SSCmd_PopUp->setObjectName("SSCmd_PopUp");
    SSCmd_PopUp->setToolTip("Select Options");
    SSCmd_PopUp->setArrowType(Qt::DownArrow);
    SSCmd_PopUp->hide();
    connect(SSCmd_PopUp, &QToolButton::clicked, this, [this] {
        SSCmd_PopUp->hide();
        Lst_PopUp->show();
        Lst_PopUp->raise();
        Lst_PopUp->setFocus();
    });
    Lst_PopUp = new QListWidget(this);
    Lst_PopUp->setObjectName("Lst_PopUp");
    Lst_PopUp->setToolTip("Increment/Decrement Mode");
    Lst_PopUp->hide();
    Lst_PopUp->installEventFilter(this);
    connect(Lst_PopUp, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { modeChosen(Lst_PopUp->row(item)); });
    Txt_PopUp = new QLineEdit(this);
    Txt_PopUp->setObjectName("Txt_PopUp");
    Txt_PopUp->setFrame(false);
    Txt_PopUp->setMaxLength(kAmountLength);
    // Without the context menu there is no Paste entry, whose text would skip the key filter and,
    // with typed_ unset, never reach the rule.
    Txt_PopUp->setContextMenuPolicy(Qt::NoContextMenu);
    Txt_PopUp->hide();
    Txt_PopUp->installEventFilter(this);
    connect(Txt_PopUp, &QLineEdit::textChanged, this, &FM_IncDec::amountChanged);
}

void FM_IncDec::buildButtons(QHBoxLayout& outer)
{
    auto* buttons = new QVBoxLayout;
    outer.addLayout(buttons);
    const char* const actions[] = {"&Ok", "&Cancel", "&Help"};
    buttons->addStretch(1);
    // Only the order on screen differs, Ok, Help, Cancel; the indexes stay 0, 2 and 1.
    for (int i : {0, 2, 1}) {
        Cmd_Action[i] = new QPushButton(actions[i], this);
        Cmd_Action[i]->setObjectName(ControlName("Cmd_Action", i));
        // Enter pressed in an editor must not push one of these buttons and close the dialog.
        Cmd_Action[i]->setAutoDefault(false);
        buttons->addWidget(Cmd_Action[i]);
    }
    connect(Cmd_Action[0], &QPushButton::clicked, this, [this] {
        // Set only here. OCancel starts as true, so Cancel and Esc need no code of their own.
        OCancel = false;
        accept();
    });
    connect(Cmd_Action[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Cmd_Action[2], &QPushButton::clicked, this, [] { HelpShowTopic(kIncDecHelpId); });
}

void FM_IncDec::showEvent(QShowEvent* event)
{
    // Loading waits for the first show, when rs and IMyIndex are set; a later show must not fill
    // the lists a second time.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

// The text of field `field` on the current label; empty for a Null and without a current label.
QString FM_IncDec::fieldText(int field) const
{
    if (!rs || rs->BOF() || rs->EOF_())
        return QString();
    // A column that cannot be read counts as empty, so one failed read stops neither the width
    // loop in Form_Load() nor the preview.
    try {
        return rs->Fields(QLatin1String(gIncDecFields[field].Column)).Value().toString();
    } catch (const VbError&) {
        return QString();
    }
}

void FM_IncDec::Form_Load()
{
    busy_ = false;
    typed_ = false;
    XFormCentre(this);

    // Column 0 is as wide as the widest of the label's field texts, the mode list at least.
    for (const QString& mode : kModes)
        Lst_PopUp->addItem(mode);
    const QFontMetrics metrics(Grd_IncDec->font());
    int widest = 0;
    for (int field = 0; field < IncDecFieldCount; ++field)
        widest = std::max(widest, metrics.horizontalAdvance(fieldText(field)));
    int listWidth = 0;
    for (const QString& mode : kModes)
        listWidth = std::max(listWidth, metrics.horizontalAdvance(mode));
    // Room for the longest mode text, some padding and the drop-down button that sits in the
    // cell's right end.
    listWidth += 2 * metrics.horizontalAdvance("  ") + SSCmd_PopUp->sizeHint().width();
    const int amountWidth = metrics.horizontalAdvance(" 9999") + metrics.horizontalAdvance("  ");
    // The font metrics are in pixels and the grid takes twips. With a widest text of 200 pixels
    // and a list width of 120, column 0 gets 208 pixels' worth.
    Grd_IncDec->setColWidth(0, int(PixelsToTwipsX(std::max(widest + 8, listWidth))));
    Grd_IncDec->setColWidth(1, int(PixelsToTwipsX(listWidth)));
    Grd_IncDec->setColWidth(2, int(PixelsToTwipsX(amountWidth)));
    // Needs the entries added above, since the height of row 0 is only known once there is a row.
    Lst_PopUp->setFixedSize(listWidth, Lst_PopUp->sizeHintForRow(0) * kModes.size() + 2 * Lst_PopUp->frameWidth());
    // The grid shows its ten runs whole.
    int width = 0;
    for (int col = 0; col < 3; ++col)
        width += Grd_IncDec->ColWidth(col);
    int height = 0;
    for (int row = 0; row < IncDecRunCount; ++row)
        height += Grd_IncDec->RowHeight(row);
    const int frame = 2 * Grd_IncDec->frameWidth() + 2;
    Grd_IncDec->setMinimumSize(TwipsToPixelsX(width) + frame, TwipsToPixelsY(height) + frame);

    // The preview shows every field's rule while the dialog is open.
    for (IncDecRule& rule : gSlotIncDec[IMyIndex])
        rule.RuleEnabled = -1;

    // The rules must be enabled before this loop: the first item added becomes current at once,
    // and its signal already runs fieldChoice(0).
    for (const IncDecField& field : gIncDecFields)
        Cmb_IncDec->addItem(QLatin1String(field.Caption));
    Cmb_IncDec->setCurrentIndex(0);
    // Index 0 is current already, so setCurrentIndex() sends no signal; this call does not depend
    // on one.
    fieldChoice(0);
}

void FM_IncDec::fieldChoice(int index)
{
    // A combo box reports -1 when nothing is selected, which must not become an index into the
    // rules.
    if (index < 0 || index >= IncDecFieldCount)
        return;
    field_ = index;
    text_ = fieldText(index);
    Txt_PopUp->hide();
    IncDecPreview();
}

void FM_IncDec::IncDecPreview()
{
    // Filling the cells may raise grid events; while busy_ is set, gridCellEvent() ignores them
    // and opens no editor.
    busy_ = true;
    const IncDecRule& rule = gSlotIncDec[IMyIndex][field_];
    for (int r = 0; r < IncDecRunCount; ++r) {
        Grd_IncDec->setTextMatrix(r, 1, modeText(rule.Runs[r].RunMode));
        Grd_IncDec->setTextMatrix(r, 2, " " + QString::number(rule.Runs[r].RunAmount));
    }
    QString result;
    QString classMap;
    // When IncDecText returns false, both labels and column 0 keep what they showed; the modes and
    // amounts are already up to date.
    if (IncDecText(text_, result, classMap, rule)) {
        Lbl_Curr[0]->setText(text_);
        Lbl_Curr[1]->setText(result);
        // Column 0 shows the runs of the stepped text, not of the original. If the class map does
        // not match it character for character, the column is left blank.
        const QStringList runs =
            !classMap.isEmpty() && classMap.size() == result.size() ? runsOf(result, classMap) : QStringList();
        for (int r = 0; r < IncDecRunCount; ++r)
            Grd_IncDec->setTextMatrix(r, 0, r < runs.size() ? runs[r] : QString());
    }
    busy_ = false;
}

// The cell's rectangle in the dialog's pixels: the widths of the columns before it are added up in
// twips, converted, and offset by the place of the grid's viewport.
QRect FM_IncDec::cellRect(int row, int col) const
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += Grd_IncDec->ColWidth(c);
    const QPoint origin = Grd_IncDec->mapTo(this, Grd_IncDec->viewport()->pos());
    return QRect(origin.x() + TwipsToPixelsX(left), origin.y() + TwipsToPixelsY(Grd_IncDec->RowPos(row)),
                 TwipsToPixelsX(Grd_IncDec->ColWidth(col)), TwipsToPixelsY(Grd_IncDec->RowHeight(row)));
}

void FM_IncDec::hideEditors()
{
    Txt_PopUp->hide();
    SSCmd_PopUp->hide();
    Lst_PopUp->hide();
}

// Opens the editor that fits the current cell: the mode button in column 1, the amount box in
// column 2, nothing in column 0. editRow_ keeps the row for modeChosen() and amountChanged().
void FM_IncDec::gridCellEvent()
{
    if (busy_)
        return;
    hideEditors();
    editRow_ = Grd_IncDec->Row();
    const int col = Grd_IncDec->Col();
    const QRect cell = cellRect(editRow_, col);
    if (col == 1) {
        // A square flush with the cell's right edge. For a cell at 100, 80 wide and 20 high,
        // right() is 179, so the button starts at 160.
        SSCmd_PopUp->setGeometry(cell.right() - cell.height() + 1, cell.top(), cell.height(), cell.height());
        Lst_PopUp->move(cell.left(), cell.bottom() + 1);
        SSCmd_PopUp->show();
        SSCmd_PopUp->raise();
    } else if (col == 2) {
        // Loading the stored amount also fires textChanged, which must not be taken for an edit.
        busy_ = true;
        Txt_PopUp->setGeometry(cell.adjusted(1, 1, -1, -1));
        Txt_PopUp->setText(QString::number(gSlotIncDec[IMyIndex][field_].Runs[editRow_].RunAmount));
        busy_ = false;
        Txt_PopUp->show();
        Txt_PopUp->raise();
        Txt_PopUp->end(false);
        Txt_PopUp->setFocus();
    }
}

void FM_IncDec::modeChosen(int mode)
{
    gSlotIncDec[IMyIndex][field_].Runs[editRow_].RunMode = qint16(mode);
    Lst_PopUp->hide();
    IncDecPreview();
}

void FM_IncDec::amountChanged()
{
    // Only a change that follows an accepted key is stored; typed_ is cleared below, so each
    // change needs a key of its own.
    if (busy_ || !typed_)
        return;
    // The leading 0 turns an emptied box into amount 0, and "25" becomes "025", still 25.
    gSlotIncDec[IMyIndex][field_].Runs[editRow_].RunAmount = qint16(("0" + Txt_PopUp->text()).toInt());
    IncDecPreview();
    typed_ = false;
}

// The mode list takes N, I and D (the first letters of its entries); the amount box digits and
// Backspace.  Other keys are dropped; in the mode list they also close it.
bool FM_IncDec::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text().toUpper();
    if (watched == Lst_PopUp) {
        for (int mode = 0; mode < kModes.size(); ++mode)
            if (text.size() == 1 && kModes[mode].startsWith(text)) {
                Lst_PopUp->setCurrentRow(mode);
                modeChosen(mode);
                return true;
            }
        Lst_PopUp->hide();
        // The key stops here, so Esc closes just the list and not the whole dialog.
        return true;
    }
    if (watched == Txt_PopUp) {
        // isDigit() also accepts digits of other scripts, hence the limit to ASCII.
        const bool digit = text.size() == 1 && text.front().isDigit() && text.front().unicode() < 128;
        if (digit || key->key() == Qt::Key_Backspace) {
            // The filter runs before the box handles the key, so the flag is set when textChanged
            // arrives.
            typed_ = true;
            return false;
        }
        const bool dialogKey = key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return
                               || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
        // Keys without text, such as the arrows, pass through, as do Esc, Enter and Tab, which may
        // carry a control character as text.
        return !dialogKey && !text.isEmpty();
    }
    return QDialog::eventFilter(watched, event);
}

// Closing, by either button, enables exactly the rules that change some run.
void FM_IncDec::done(int result)
{
    for (IncDecRule& rule : gSlotIncDec[IMyIndex]) {
        // Only the mode counts: a run with amount 5 and mode 0 does not enable the rule, while a
        // single run with mode 2 does. This also undoes the enabling of all rules in Form_Load(),
        // so every way of closing has to pass through here.
        const bool changes =
            std::any_of(rule.Runs.begin(), rule.Runs.end(), [](const IncDecRunRule& run) { return run.RunMode != 0; });
        rule.RuleEnabled = changes ? -1 : 0;
    }
    QDialog::done(result);
}

// Returns true unless Ok closed the dialog. The edits are in the slot's rules in both cases, so
// the result does not tell whether anything changed.
bool IncDecOptionsShow(const dao::RecordsetPtr& rs, qint16 slot, QWidget* parent)
{
    FM_IncDec dialog(parent);
    dialog.rs = rs;
    dialog.IMyIndex = slot;
    ExecModal(dialog);
    return dialog.OCancel;
}
