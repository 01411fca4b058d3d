// Editing the flex grid's cells: the editor of a cell, its list button and its keys.
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "platform/ui/FlexGridInternal.h"
#include "platform/ui/TypedPaste.h"
#include "platform/prompts/UserAction.h"

using namespace flexgrid;

QWidget* FlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return m_grid->createCellEditor(parent, index);
}

void FlexGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The editor gets the stored text, not the formatted text that the column's format would
    // display.
    const QString text = m_grid->m_model->text(index.row(), index.column());
    // A text that is not in the list gives index -1, which leaves the combo with nothing chosen.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentIndex(combo->findText(text));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void FlexGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    m_grid->commitCellEditor(editor, index);
}

// ---- editing ----

void FlexGrid::setEditable(int editable)
{
    m_editable = editable;
    m_model->setEditable(editable != flexEDNone);
    EditTriggers triggers = NoEditTriggers;
    if (editable != flexEDNone)
        triggers = EditKeyPressed | AnyKeyPressed;
    if (editable == flexEDKbdMouse)
        triggers |= DoubleClicked | SelectedClicked;
    setEditTriggers(triggers);
    placeCellButton();
}

void FlexGrid::setComboList(const QString& list)
{
    m_comboList = list;
    placeCellButton();
}

QString FlexGrid::effectiveComboList(int col) const
{
    // A list set for the whole grid wins over the column's own, which is reached only when the
    // grid's list is empty and the column exists.
    if (!m_comboList.isEmpty() || col < 0 || col >= Cols())
        return m_comboList;
    return m_colComboLists[col];
}

// The ellipsis button sits at the right edge of the current cell when its list asks for it.
void FlexGrid::placeCellButton()
{
    const int row = Row(), col = Col();
    const bool wanted = m_editable != flexEDNone && row >= FixedRows() && col >= FixedCols()
                        && effectiveComboList(col) == kFlexCellButtonList;
    if (!wanted) {
        m_cellButton->hide();
        return;
    }
    const QRect cell = visualRect(cellIndex(row, col));
    // A cell that is hidden or scrolled out of view has no visible place for the button.
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        m_cellButton->hide();
        return;
    }
    // The button is as wide as the cell is high, but never wider than the cell. QRect::right() is
    // the last pixel inside, hence the + 1: a cell 80 wide and 20 high ending at pixel 99 gets a
    // button from 80 to 99.
    const int side = std::min(cell.height(), cell.width());
    m_cellButton->setGeometry(cell.right() - side + 1, cell.top(), side, cell.height());
    m_cellButton->show();
    m_cellButton->raise();
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // BeforeEdit is raised only for a request that would really open an editor. Other triggers,
    // invalid indexes and an edit already running go straight to the base class.
    const bool starts = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!starts || !index.isValid() || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    if (m_model->isFixed(index.row(), index.column()) || m_editable == flexEDNone)
        return false;
    // Keys that type nothing give 0 and control characters lie below 32, so neither opens an
    // editor, while a space (32) does.
    if (trigger == AnyKeyPressed
        && (!event || event->type() != QEvent::KeyPress || TypedCharacter(static_cast<QKeyEvent*>(event)) < 32))
        return false;
    bool cancel = false;
    emit BeforeEdit(index.row(), index.column(), cancel);
    if (cancel)
        return false;
    return QTableView::edit(index, trigger, event);
}

void FlexGrid::EditCell()
{
    // AllEditTriggers counts as a start whatever triggers are set, but edit() still refuses fixed
    // cells and a grid that is not editable, and BeforeEdit can still cancel.
    if (currentIndex().isValid())
        edit(currentIndex(), AllEditTriggers, nullptr);
}

void FlexGrid::setEditActive(bool active)
{
    if (active) {
        EditCell();
        return;
    }
    if (QWidget* editor = m_activeEditor.data()) {
        // The commit must come before the close, as the text is read from the editor. The view
        // answers commitData through the delegate's setModelData, so ValidateEdit and AfterEdit
        // are raised here too.
        emit itemDelegate()->commitData(editor);
        emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_activeEditor = nullptr;
    }
}

QWidget* FlexGrid::createCellEditor(QWidget* parent, const QModelIndex& index)
{
    // No item has been chosen in this edit until onComboChosen records one.
    m_comboIndex = -1;
    const QString list = effectiveComboList(index.column());
    QWidget* editor = nullptr;
    // A list such as "A|B|C" gives a combo of three items. The button's list is only a marker, so
    // its cell is edited as a plain line.
    if (!list.isEmpty() && list != kFlexCellButtonList) {
        auto* combo = new QComboBox(parent);
        combo->addItems(list.split(QLatin1Char('|')));
        // activated reports only the user's choices, so the selection made by setEditorData does
        // not commit the cell.
        connect(combo, &QComboBox::activated, this, [this, combo](int item) { onComboChosen(combo, item); });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        // A pasted text is taken as typed: every character passes KeyPressEdit.
        SetTypingRule(*line, [this](int& key) {
            const QModelIndex current = currentIndex();
            emit KeyPressEdit(current.row(), current.column(), key);
        });
        editor = line;
    }
    editor->setFont(m_model->cellFont(index.row(), index.column()));
    editor->installEventFilter(this);
    m_activeEditor = editor;
    return editor;
}

void FlexGrid::onComboChosen(QWidget* editor, int item)
{
    // The chosen item is stored before ComboCloseUp, so that its handlers find the new index.
    // Committing and closing then end the edit with the choice.
    m_comboIndex = item;
    const QModelIndex index = currentIndex();
    emit ComboCloseUp(index.row(), index.column());
    emit itemDelegate()->commitData(editor);
    emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QString FlexGrid::EditText() const
{
    // During ValidateEdit the text lives in m_editText, not in the editor, so a handler can read
    // it here and replace it through setEditText.
    if (m_committing)
        return m_editText;
    if (auto* combo = qobject_cast<QComboBox*>(m_activeEditor.data()))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(m_activeEditor.data()))
        return line->text();
    return QString();
}

void FlexGrid::setEditText(const QString& text)
{
    if (m_committing)
        m_editText = text;
    else if (auto* line = qobject_cast<QLineEdit*>(m_activeEditor.data()))
        line->setText(text);
}

// The edit reaches the cell unless ValidateEdit cancels it; AfterEdit follows a commit.
void FlexGrid::commitCellEditor(QWidget*, const QModelIndex& index)
{
    // A cell left by a key or a click is the user's save of it; within a command the command speaks.
    const UserActionUnlessRunning save(QStringLiteral("Save Changes"));
    // The text is fetched before m_committing is set; afterwards EditText() would return the
    // previous commit's m_editText.
    m_editText = EditText();
    m_committing = true;
    bool cancel = false;
    emit ValidateEdit(index.row(), index.column(), cancel);
    m_committing = false;
    if (cancel)
        return;
    // What is stored is m_editText as the handlers left it. AfterEdit follows even when the text
    // equals the old one.
    m_model->setText(index.row(), index.column(), m_editText);
    emit AfterEdit(index.row(), index.column());
}

// Returns true when the key has been dealt with and false when the editor should handle it itself.
bool FlexGrid::filterEditorKey(QWidget* editor, QKeyEvent* event)
{
    if (IsSelectOrCopyKey(event))
        return false;
    if (event->matches(QKeySequence::Paste))
        return PasteAsTyped(*editor);
    int key = TypedCharacter(event);
    if (key == 0)
        return false;
    // The handler gets key by reference, so the original is kept for comparison. If 'a' (97)
    // becomes 'A' (65), "A" is inserted and the key press is swallowed; if it becomes 0, nothing
    // is typed.
    const int typed = key;
    const QModelIndex index = currentIndex();
    emit KeyPressEdit(index.row(), index.column(), key);
    if (key == typed)
        return false;
    // A character the handler changed is typed as changed.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && key != 0)
        line->insert(QString(QChar(key)));
    return true;
}
