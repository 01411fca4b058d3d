// The notes grid: following the current row, writing an edited text into its note, and the "..."
// button of the current cell with the preset list it opens.
#include <QFrame>
#include <algorithm>
#include <optional>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_KeyStatements.h"
#include "core/M_XScreen.h"
#include "notes/f_allnoteit.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace {

// Every kind letter occurs in it without regard to case: a note without links is offered every
// preset.
const QString kEveryKind = QStringLiteral("CLayout    Signal    Equipment Wiring    ");

// Entries of the preset list keep the text they stand for: a row's text without the " ..." that
// marks it long in the list.
constexpr int kEntryNumber = Qt::UserRole;
constexpr int kEntryText = Qt::UserRole + 1;

struct EditedField {
    const char* name;
    int size;
};

// The note field of an editable column; none for the others.
std::optional<EditedField> FieldOfColumn(int col)
{
    switch (col) {
    case 4:
        return EditedField{"S", 30};
    case 5:
        return EditedField{"C", 30};
    case 6:
        return EditedField{"D", 255};
    case 7:
        return EditedField{"T", 30};
    default:
        return std::nullopt;
    }
}

void AddEntry(QListWidget& list, const QString& shown, const QString& text, int number)
{
    auto* item = new QListWidgetItem(shown, &list);
    item->setData(kEntryNumber, number);
    item->setData(kEntryText, text);
}

bool IsNoteRow(const FlexGrid& grid, int row) { return row >= grid.FixedRows() && row < grid.Rows(); }

}  // namespace

void f_allnoteit::VSFG_Notes_RowColChange()
{
    try {
        CurNoteKey = -1;
        Lst_presets->hide();
        sspan_appliesto->hide();
        const int row = VSFG_Notes->Row();
        const int col = VSFG_Notes->Col();
        const bool noteRow = VSFG_Notes->isVisible() && IsNoteRow(*VSFG_Notes, row);
        if (noteRow && VSFG_Notes->ValueMatrix(row, 1) > 0)
            CurNoteKey = qint32(VSFG_Notes->ValueMatrix(row, 1));
        const bool editable = EditMode && noteRow && FieldOfColumn(col);
        VSFG_Notes->setEditable(editable ? flexEDKbdMouse : flexEDNone);
        SetMenuBar();
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit VSFG_Notes_RowColChange");
    }
}

// A key typed into a note's text while the window is read-only is dropped, and the status line
// says why.
void f_allnoteit::VSFG_Notes_KeyPress(int& key)
{
    if (key == 0)
        return;
    const int col = VSFG_Notes->Col();
    if (col == 3) {
        Cmd_localopt_Click();
    } else if (!EditMode && key >= ' ' && IsNoteRow(*VSFG_Notes, VSFG_Notes->Row()) && FieldOfColumn(col)) {
        key = 0;
        XPrompt(true, kNotesReadOnlyPrompt);
    }
}

// The written cell keeps its "..." button; the lists it opened are closed.
void f_allnoteit::VSFG_Notes_AfterEdit(int row, int col)
{
    Lst_presets->hide();
    sspan_appliesto->hide();
    writeCell(row, col);
}

// Cuts the cell's text to its field's size and stores it in that one field of the note.
void f_allnoteit::writeCell(int row, int col)
{
    try {
        const std::optional<EditedField> field = FieldOfColumn(col);
        if (!field)
            return;
        const QString text = VSFG_Notes->TextMatrix(row, col).left(field->size);
        const qint32 key = qint32(VSFG_Notes->ValueMatrix(row, 1));
        if (key < 1)
            return;
        VSFG_Notes->setTextMatrix(row, col, text);
        DBWriteByKey(*db_, QString("UPDATE NOD_ SET %1 = ? WHERE G_TZZPC = ?").arg(field->name), {text, key},
                     QStringLiteral("note"));
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit VSFG_Notes_ValidateEdit");
        // The grid shows what the file holds, once the edit that failed has ended.
        QTimer::singleShot(0, this, &f_allnoteit::reload);
    }
}

void f_allnoteit::placeCellButton()
{
    const int col = VSFG_Notes->Col();
    if (col == 8 || col == 9 || !IsNoteRow(*VSFG_Notes, VSFG_Notes->Row()))
        return;
    const int left = TwipsToPixelsX(VSFG_Notes->CellLeft() + VSFG_Notes->CellWidth()) - Cmd_localopt->width();
    Cmd_localopt->move(left, TwipsToPixelsY(VSFG_Notes->CellTop()));
    Cmd_localopt->show();
    Cmd_localopt->raise();
}

void f_allnoteit::hideFloaters()
{
    Cmd_localopt->hide();
    Lst_presets->hide();
    sspan_appliesto->hide();
}

// Beside the "..." button, centred on it, kept inside the grid's height.  The floaters lie over
// the grid as children of the window, so that no click on them reaches the grid's cells.
void f_allnoteit::placeBesideButton(QWidget* floater)
{
    const QRect button(Cmd_localopt->mapTo(this, QPoint(0, 0)), Cmd_localopt->size());
    const int gridTop = VSFG_Notes->mapTo(this, QPoint(0, 0)).y();
    const int room = VSFG_Notes->height() - floater->height();
    const int top = std::clamp(button.center().y() - floater->height() / 2, gridTop, gridTop + std::max(room, 0));
    floater->move(button.right() + 2, top);
    floater->raise();
    floater->show();
}

void f_allnoteit::Cmd_localopt_Click()
{
    const int col = VSFG_Notes->Col();
    if (sspan_appliesto->isVisible()) {
        sspan_appliesto->hide();
        return;
    }
    if (Lst_presets->isVisible() && Lst_presets->property("column").toInt() == col) {
        Lst_presets->hide();
        return;
    }
    sspan_appliesto->hide();
    if (col == 3) {
        placeBesideButton(sspan_appliesto);
        showAppliesList();
        return;
    }
    if (!EditMode || !FieldOfColumn(col))
        return;
    RowKinds = VSFG_Notes->TextMatrix(VSFG_Notes->Row(), 2).trimmed();
    if (RowKinds.isEmpty())
        RowKinds = kEveryKind;
    if (!LoadTxtPresets(RowKinds, col))
        return;
    Lst_presets->setProperty("column", col);
    placeBesideButton(Lst_presets);
}

bool f_allnoteit::LoadTxtPresets(const QString& kinds, int column)
{
    try {
        Lst_presets->hide();
        sspan_appliesto->hide();
        Lst_presets->clear();
        AddEntry(*Lst_presets, QString(), QString(), 0);
        for (int row = 1; row < VSFG_Notes->Rows(); ++row) {
            const QString text = VSFG_Notes->TextMatrix(row, column).trimmed();
            if (!text.isEmpty())
                AddEntry(*Lst_presets, text.size() > 30 ? text + " ..." : text, text, row);
        }
        if (kinds.isEmpty() || presets_.empty())
            return true;
        AddEntry(*Lst_presets, QString(), QString(), 0);
        QString indent, previousMode;
        for (const NotePreset& preset : presets_) {
            if (preset.kinds.isEmpty())
                continue;
            const bool offered = std::any_of(kinds.begin(), kinds.end(), [&](QChar kind) {
                return preset.kinds.contains(kind, Qt::CaseInsensitive);
            });
            if (!offered)
                continue;
            const QString mode = preset.mode.trimmed();
            if (mode == "1") {
                if (previousMode == "2")
                    AddEntry(*Lst_presets, QString(), QString(), 0);
                indent.clear();
                previousMode = mode;
            } else if (mode == "2") {
                indent = "    ";
                previousMode = mode;
            } else if (mode.size() != 1) {
                indent.clear();
                previousMode = mode;
            }
            AddEntry(*Lst_presets, indent + preset.text, preset.text, -1);
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_allnoteit - LoadTxtPresets");
        Lst_presets->hide();
        return false;
    }
}

void f_allnoteit::Lst_presets_Click()
{
    Lst_presets->hide();
    const int row = VSFG_Notes->Row();
    const int col = VSFG_Notes->Col();
    QListWidgetItem* chosen = Lst_presets->currentItem();
    if (!IsNoteRow(*VSFG_Notes, row) || !FieldOfColumn(col) || !chosen)
        return;
    VSFG_Notes->setTextMatrix(row, col, chosen->data(kEntryText).toString().trimmed());
    writeCell(row, col);
}
