// The wiring grid's cell editing: which cells take an editor and a library picker, the editor laid
// over the current cell, its keys, and the picker button that fills a cell from the library.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/M_XStrings.h"
#include "library/M_CCDBLists.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "wiring/F_Wedit.h"
#include "wiring/M_WiringMemo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedPaste.h"

namespace {

// What a cell of the grid allows while editing: the editor's length limit (0: no editor) and the
// library list its picker offers (kind 0: no picker), with whether the list is of the pins or
// conductors of the entry named in row 1.
struct CellRule {
    int limit = 0;
    qint16 pickerKind = 0;
    bool named = false;
};

CellRule CellRuleOf(int row, int col)
{
    if (row == 1) {
        switch (col) {
        case 3:
        case 5:
            return {30, 2};
        case 4:
            return {30, 1};
        default:
            return {};
        }
    }
    switch (col) {
    case 1:
        return {30, 8};
    case 3:
    case 5:
        return {60, 10, true};
    case 4:
        return {60, 9, true};
    default:
        return {30, 0};
    }
}

}  // namespace

int F_Wedit::cellLengthLimit(int row, int col) { return CellRuleOf(row, col).limit; }

void F_Wedit::connectGrid()
{
    FlexGrid* grid = vsFArr_Wiring;
    connect(grid, &FlexGrid::EnterCell, this, [this] { vsFArr_Wiring_EnterCell(); });
    connect(grid, &FlexGrid::GotFocus, this, [this] { vsFArr_Wiring_EnterCell(); });
    connect(grid, &FlexGrid::LeaveCell, this, [this] { vsFArr_Wiring_LeaveCell(); });
    connect(grid, &FlexGrid::AfterScroll, this, [this] {
        vsFArr_Wiring_LeaveCell();
        vsFArr_Wiring->setFocus();
    });
    connect(grid, &FlexGrid::RowColChange, this, [this] {
        if (!filling_)
            WiringStateRefresh(state_.DataChanged);
    });
    connect(grid, &FlexGrid::MouseDown, this, [this] { justEntered_ = false; });
    connect(grid, &FlexGrid::Click, this, [this] { vsFArr_Wiring_Click(); });
    connect(grid, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        WiringEditStart(keyAscii);
        keyAscii = 0;
    });
}

QString F_Wedit::cell(int row, int col) const { return vsFArr_Wiring->TextMatrix(row, col); }

void F_Wedit::reduceSelectionToCell()
{
    FlexGrid& grid = *vsFArr_Wiring;
    if (grid.FillStyle() == flexFillSingle && (grid.RowSel() != grid.Row() || grid.ColSel() != grid.Col()))
        grid.Select(grid.Row(), grid.Col());
}

// A cell has become current: what it allows is taken from its place.
void F_Wedit::vsFArr_Wiring_EnterCell()
{
    justEntered_ = true;
    currentCellRulesApply();
}

// What the current cell allows, from its place and the edit mode; its picker button shows at its
// top right corner where it has one.
void F_Wedit::currentCellRulesApply()
{
    editorAllowed_ = pickerAllowed_ = false;
    editorLimit_ = 0;
    FlexGrid& grid = *vsFArr_Wiring;
    const int row = grid.Row(), col = grid.Col();
    if (row <= 0 || col < 0 || !state_.AllowUpdate || !state_.RecCurrent)
        return;
    const CellRule rule = CellRuleOf(row, col);
    if (rule.limit == 0)
        return;
    editorAllowed_ = true;
    pickerAllowed_ = rule.pickerKind != 0;
    editorLimit_ = rule.limit;
    if (!pickerAllowed_)
        return;
    reduceSelectionToCell();
    Cmd_Opts->move(TwipsToPixelsX(grid.CellLeft() + grid.CellWidth()) - Cmd_Opts->width(),
                   TwipsToPixelsY(grid.CellTop()));
    Cmd_Opts->show();
    Cmd_Opts->raise();
}

void F_Wedit::vsFArr_Wiring_LeaveCell()
{
    if (Txt_UsrData->isVisible())
        editorClose();
    Cmd_Opts->hide();
}

// A click opens the editor, except the click that made the cell current.
void F_Wedit::vsFArr_Wiring_Click()
{
    if (justEntered_) {
        justEntered_ = false;
        return;
    }
    WiringEditStart(0);
}

void F_Wedit::WiringEditStart(int keyAscii)
{
    if (!editorAllowed_)
        return;
    reduceSelectionToCell();
    FlexGrid& grid = *vsFArr_Wiring;
    Txt_UsrData->setFont(grid.font());
    Txt_UsrData->setGeometry(TwipsToPixelsX(grid.CellLeft()) + 3, TwipsToPixelsY(grid.CellTop()) + 1,
                             std::max(1, TwipsToPixelsX(grid.CellWidth()) - 4),
                             std::max(1, TwipsToPixelsY(grid.CellHeight()) - 4));
    filling_ = true;
    SetTextWithinLimit(*Txt_UsrData, grid.Text(), editorLimit_);
    filling_ = false;
    Txt_UsrData->deselect();
    Txt_UsrData->end(false);
    Txt_UsrData->show();
    Txt_UsrData->raise();
    Cmd_Opts->raise();  // the picker stays within reach over the editor
    Txt_UsrData->setFocus();
    if (keyAscii <= 0)
        return;
    // The typed character goes into the editor as if typed there: through its key filter.
    const QChar typed{char16_t(keyAscii)};
    if (!editorKeyDropped(typed) && typed.isPrint())
        Txt_UsrData->insert(typed);
}

// The cell always holds what the editor shows; a text the memo could not hold is cleaned first.
void F_Wedit::Txt_UsrData_Change()
{
    if (filling_ || !Txt_UsrData->isVisible())
        return;
    const QString text = WiringCellText(Txt_UsrData->text());
    if (text != Txt_UsrData->text()) {
        Txt_UsrData->setText(text);
        return;
    }
    FlexGrid& grid = *vsFArr_Wiring;
    if (text != grid.Text())
        WiringStateRefresh(true);
    setCell(grid.Row(), grid.Col(), text);
}

void F_Wedit::editorClose()
{
    if (!Txt_UsrData->isVisible())
        return;
    setCell(vsFArr_Wiring->Row(), vsFArr_Wiring->Col(), Txt_UsrData->text());
    editorHide();
}

// The grid takes the focus before the editor goes: a hidden focused editor would pass the focus
// on as a Tab does, which moves the grid's current cell.
void F_Wedit::editorHide()
{
    if (Txt_UsrData->hasFocus())
        vsFArr_Wiring->setFocus();
    Txt_UsrData->hide();
}

void F_Wedit::floatersHide()
{
    editorClose();
    Cmd_Opts->hide();
}

bool F_Wedit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_UsrData && event->type() == QEvent::KeyPress)
        return Txt_UsrData_KeyDown(static_cast<QKeyEvent*>(event));
    return LabelWindow::eventFilter(watched, event);
}

// The editor's keys; true when the key is handled here and goes no further.
bool F_Wedit::Txt_UsrData_KeyDown(QKeyEvent* key)
{
    FlexGrid& grid = *vsFArr_Wiring;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editorClose();
        return true;
    case Qt::Key_Escape:
        editorHide();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = key->key() == Qt::Key_Up;
        grid.setFocus();
        DoEvents();
        const int row = grid.Row();
        if (up ? row > 1 : row < grid.Rows() - 1)
            grid.setRow(up ? row - 1 : row + 1);
        return true;
    }
    default:
        break;
    }
    if (key->matches(QKeySequence::Paste)) {
        PasteAsTyped(*Txt_UsrData);
        return true;
    }
    if (key->text().isEmpty() || IsSelectOrCopyKey(key))
        return false;
    return editorKeyDropped(key->text().front());
}

// A character typed into the editor passes the key filter; one it keeps changes the wiring.
bool F_Wedit::editorKeyDropped(QChar typed)
{
    if (typed.unicode() >= 128)
        return false;
    int keyAscii = typed.unicode();
    XKeyFilterInvalid(keyAscii);
    if (keyAscii == 0)
        return true;
    if (keyAscii >= 32)
        WiringStateRefresh(true);
    return false;
}

// The picker button: a library list for the cell, the choice written into the cell (and into the
// label's field for row 1), or the library editor when the user asked for the entry's details.
void F_Wedit::Cmd_Opts_Click()
{
    FlexGrid& grid = *vsFArr_Wiring;
    const int row = grid.Row(), col = grid.Col();
    const CellRule rule = row > 0 ? CellRuleOf(row, col) : CellRule{};
    if (rule.pickerKind == 0)
        return;
    const QString name = rule.named ? endValue(col) : QString();
    QString selection;
    bool details = false;
    if (!CCDB_Pick(this, rule.pickerKind, name, selection, details))
        return;
    if (details) {
        CCDB_ShowEditor(rule.pickerKind);
        return;
    }
    selection = WiringCellText(selection);
    setCell(row, col, selection);
    if (Txt_UsrData->isVisible()) {
        filling_ = true;
        Txt_UsrData->setText(selection);
        filling_ = false;
    }
    WiringStateRefresh(true);
}
