/*
 * Carries an edit of a grid cell from the first key to the stored record, in two stages.
 * openEditor lays a line edit or combo box over the current cell, filterEditorKey steers its keys,
 * and commitCellEdit moves the accepted value into the model's pending edit, which is still only
 * in memory. commitRow then writes the pending values of that one row to the bound recordset and
 * has the model read its rows again. Window handlers are signalled along the way and may cancel a
 * step or end the edit, so editor_ is tested again after some of the signals. A check box cell has
 * no editor and goes straight to the pending edit.
 */
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/dao/DaoErrors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/TypedPaste.h"
#include "platform/prompts/UserAction.h"
#include "platform/ui/ControlAction.h"
#include "platform/vb/VbError.h"

// --- Editing -----------------------------------------------------------------------------------

bool DBGrid::openEditor(int initialKey)
{
    // A true result means that an editor is now open. False also covers a check box cell, whose
    // value has been toggled by then, so callers such as PasteIntoCell must not go on to use
    // editor_.
    const QModelIndex index = currentIndex();
    if (editor_ || !index.isValid() || !allowUpdate_)
        return false;
    const int columnIndex = index.column();
    DBGridColumn& column = columns_(columnIndex);
    // Nothing is typed into a cell the user cannot see or may not change.
    if (column.Locked() || !columnShown(columnIndex))
        return false;
    bool cancel = false;
    emit BeforeColEdit(columnIndex, initialKey, cancel);
    if (cancel)
        return false;
    if (column.valueItems().Presentation == ValuePresentation::CheckBox) {
        toggleCheckBox(index);
        return false;
    }
    // With frozen columns, a column visible in split 0 is edited there; any other is edited in the
    // last split. The editor becomes a child of that split's viewport, so the geometry from
    // visualRect below fits it.
    QTableView* view = splitView(frozen_ && SplitColumnVisible(0, columnIndex) ? 0 : SplitCount() - 1);
    // Kept as shown text, not as a value, because CurrentCellModified compares it with the text in
    // the editor.
    editorOriginal_ = model_->text(index.row(), columnIndex);
    const ValueItems& items = column.valueItems();
    if (items.Presentation == ValuePresentation::ComboBox || !column.DropDown().isEmpty()) {
        auto* combo = new QComboBox(view->viewport());
        // With Validate set, the user can only pick from the list and not type a text of their
        // own.
        combo->setEditable(!items.Validate);
        for (const ValueItem& item : items.Items)
            combo->addItem(item.DisplayValue);
        combo->addItems(column.DropDown());
        combo->setMaxVisibleItems(std::max(1, items.MaxComboItems));
        combo->setCurrentText(editorOriginal_);
        connect(combo, &QComboBox::activated, this, [this, columnIndex] {
            emit ComboSelect(columnIndex);
            {
                // The inner block ends the action once the Change handlers have returned, before
                // PendingEditChanged goes out.
                const UserActionUnlessRunning action(DBGridColumnAction(*this, currentIndex().column(), true));
                emit Change();
            }
            emit PendingEditChanged();
        });
        editor_ = combo;
    } else {
        auto* line = new QLineEdit(view->viewport());
        line->setFrame(false);
        SetTextWithinLimit(*line, editorOriginal_, textLimit(columnIndex));
        // textEdited stays silent for setText, so filling the editor with the cell's text does not
        // count as a change by the user.
        connect(line, &QLineEdit::textEdited, this, [this] {
            {
                const UserActionUnlessRunning action(DBGridColumnAction(*this, currentIndex().column(), true));
                emit Change();
            }
            emit PendingEditChanged();
        });
        // A pasted text is taken as typed: every character passes KeyPress and the length limit.
        SetTypingRule(*line, [this](int& key) {
            {
                const UserActionUnlessRunning action(DBGridColumnAction(*this, currentIndex().column(), true));
                emit KeyPress(key);
            }
            if (!editor_)
                key = 0;  // the handler ended the edit
        });
        editor_ = line;
    }
    editor_->setObjectName(QStringLiteral("DBGridEditor"));
    editor_->setFont(font());
    editor_->setGeometry(view->visualRect(index));
    editor_->installEventFilter(this);
    editor_->show();
    editor_->setFocus();
    emit EditorShown(true);
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
        // Key 65 on a cell showing "Smith" leaves "A", and key 8 leaves it empty, since both act
        // on the selected whole. Key 0, as passed by setEditActive and PasteIntoCell, just selects
        // the text.
        if (initialKey >= 32 || initialKey == 8) {
            // The typed key replaces the cell's text as an edit of the editor's own, so that Undo
            // gives the cell's text back.
            line->selectAll();
            typeIntoEditor(initialKey);
        } else {
            line->selectAll();
        }
    }
    return true;
}

void DBGrid::closeEditor()
{
    if (!editor_)
        return;
    QWidget* editor = editor_;
    // Cleared before anything else happens, so that whatever runs from setFocus, hide or the
    // signals below finds no open editor, and a nested closeEditor returns at once.
    editor_ = nullptr;
    editor->removeEventFilter(this);
    // The grid takes the focus first: hiding the focused editor would move the focus on as a
    // Tab through the cells.
    setFocus();
    editor->hide();
    // Deleted later rather than here, because the call may come from within one of the editor's
    // own key events or signals, which still has to return through it.
    editor->deleteLater();
    viewport()->update();
    emit EditorShown(false);
    emit PendingEditChanged();
}

void DBGrid::cancelCellEdit()
{
    // Read before closeEditor, whose signals could move the current cell; AfterColEdit must name
    // the column that was edited.
    const int column = currentIndex().column();
    closeEditor();
    emit AfterColEdit(column);
}

// Compares texts, not a flag: "10" changed to "12" and back to "10" counts as unmodified. Without
// an editor the result is false.
bool DBGrid::CurrentCellModified() const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor_))
        return line->text() != editorOriginal_;
    if (auto* combo = qobject_cast<QComboBox*>(editor_))
        return combo->currentText() != editorOriginal_;
    return false;
}

// Returns false only when the column's value items reject the entry; callers then stay on the
// cell. A cancel by the BeforeColUpdate handler drops the text but returns true, so a move to
// another cell still goes ahead.
bool DBGrid::commitCellEdit()
{
    if (!editor_)
        return true;
    const QModelIndex index = currentIndex();
    const int column = index.column();
    if (!index.isValid()) {
        closeEditor();
        return true;
    }
    if (!CurrentCellModified()) {
        cancelCellEdit();
        return true;
    }
    // Taken from the model, so it is the pending value if this cell was already changed since the
    // row was last written.
    const QVariant oldValue = model_->value(index.row(), column);
    const ValueItems& items = columns_(column).valueItems();
    if (!items.accepts(cellValue(column))) {
        Beep();
        cancelCellEdit();
        return false;
    }
    bool cancel = false;
    emit BeforeColUpdate(column, oldValue, cancel);
    // The handler may have closed the editor itself. closeEditor then does nothing, and
    // cancelCellEdit only reports AfterColEdit.
    if (cancel || !editor_) {
        cancelCellEdit();
        return true;
    }
    // Asked after the BeforeColUpdate handlers have run and while the editor is still open, as
    // closeEditor clears editor_.
    const QVariant newValue = cellValue(column);
    closeEditor();
    model_->setPendingValue(index.row(), column, newValue);
    emit AfterColUpdate(column);
    emit AfterColEdit(column);
    return true;
}

// Runs the same signals as a committed text edit, but without an editor. The new value joins the
// pending edit, so the record itself changes only with commitRow.
void DBGrid::toggleCheckBox(const QModelIndex& index)
{
    const int column = index.column();
    const QVariant oldValue = model_->value(index.row(), column);
    {
        const UserActionUnlessRunning action(DBGridColumnAction(*this, currentIndex().column(), true));
        emit Change();
    }
    bool cancel = false;
    emit BeforeColUpdate(column, oldValue, cancel);
    if (!cancel) {
        // True is stored as -1, as in Visual Basic. Any nonzero value turns to 0, and 0 or null
        // turns to -1: a stored 1 becomes 0 and, on the next toggle, -1.
        model_->setPendingValue(index.row(), column, oldValue.toInt() != 0 ? 0 : -1);
        emit ComboSelect(column);  // a check box picks the other of its two values
        emit AfterColUpdate(column);
    }
    emit AfterColEdit(column);
}

// Returns true whenever a line edit is open, even for a key that types nothing; false means that
// there was no line edit to type into.
bool DBGrid::typeIntoEditor(int key)
{
    auto* line = qobject_cast<QLineEdit*>(editor_);
    if (!line)
        return false;
    // Editing through the line edit raises Change (textEdited).
    if (key == 8)
        line->backspace();
    else if (typesCharacter(key))
        line->insert(QString(QChar(key)));
    return true;
}

void DBGrid::pasteIntoEditor()
{
    if (editor_)
        PasteAsTyped(*editor_);
}

// Gives the most characters the cell's editor takes, 0 for no limit. The column's own DataWidth
// wins: with a DataWidth of 10 on a text field of size 40 the limit is 10, and with 0 it is 40.
// Fields of other types have no limit here.
int DBGrid::textLimit(int colIndex) const
{
    const DBGridColumn& column = columns_(colIndex);
    if (column.DataWidth() > 0 || !boundRecordset_ || column.DataField().isEmpty())
        return column.DataWidth();
    // Without a limit of the grid's own, a text field takes what its table's definition holds.
    try {
        const dao::RecordsetField field = boundRecordset_->Fields(column.DataField());
        return field.Type() == dao::dbText ? std::max(0, int(field.Size())) : 0;
    } catch (const VbError&) {
        return 0;  // a column of the window's own or a closed recordset: no limit
    }
}

// Tells whether a column is edited as free text: check boxes, value lists and drop-downs are ruled
// out, as are locked columns and indexes out of range.
bool DBGrid::ColumnTakesText(int colIndex) const
{
    if (colIndex < 0 || colIndex >= columns_.Count())
        return false;
    const DBGridColumn& column = columns_(colIndex);
    return !column.Locked() && column.valueItems().Presentation == ValuePresentation::Normal
           && column.DropDown().isEmpty();
}

void DBGrid::PasteIntoCell()
{
    constexpr int kPasteKey = 22;
    if (!editor_) {
        // With no editor open, the paste is first offered to KeyPress as a key, and a handler
        // refuses it by setting the key to 0. openEditor(0) then leaves the cell's whole text
        // selected for the paste.
        int key = kPasteKey;
        {
            const UserActionUnlessRunning action(DBGridColumnAction(*this, currentIndex().column(), true));
            emit KeyPress(key);
        }
        if (key == 0 || !openEditor(0))
            return;
    }
    pasteIntoEditor();
}

// Returns true when the key is dealt with and must not reach the editor. KeyDown comes first, then
// KeyPress for keys that give a character, and only then the grid's own keys, so a handler can
// drop a key before it commits or cancels anything.
bool DBGrid::filterEditorKey(QKeyEvent* event)
{
    int code = event->key();
    emit KeyDown(code, shiftState(event->modifiers()));
    if (code == 0)
        return true;
    if (IsSelectOrCopyKey(event))
        return false;  // the editor's own select all and copy, no typed character
    const int ascii = asciiOf(event);
    int key = ascii;
    if (ascii != 0) {
        {
            const UserActionUnlessRunning action(DBGridColumnAction(*this, currentIndex().column(), true));
            emit KeyPress(key);
        }
        if (key == 0)
            return true;  // dropped by the handler
        if (key != ascii)
            return typeIntoEditor(key);  // changed by the handler: typed as changed
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteIntoEditor();
        return true;
    }
    // Goes by the code as the KeyDown handler left it: a Tab changed to Key_Return commits the
    // cell without moving on.
    switch (code) {
    case Qt::Key_Escape:
        cancelCellEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitCellEdit();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // In a combo box these two keys walk through the list instead of leaving the cell.
        if (qobject_cast<QComboBox*>(editor_) && (code == Qt::Key_Up || code == Qt::Key_Down))
            return false;
        // A rejected value keeps the current cell where it is. The key is used up either way.
        if (commitCellEdit())
            moveByKey(event);
        return true;
    default:
        return false;  // the editor takes the key as it came
    }
}

int DBGrid::SelStart() const
{
    const auto* line = qobject_cast<QLineEdit*>(editor_);
    // Without a selection QLineEdit gives -1 as selection start, so the cursor position stands in
    // for it.
    return !line ? 0 : line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
}

int DBGrid::SelLength() const
{
    const auto* line = qobject_cast<QLineEdit*>(editor_);
    return line ? int(line->selectionLength()) : 0;
}

QString DBGrid::SelText() const
{
    const auto* line = qobject_cast<QLineEdit*>(editor_);
    return line ? line->selectedText() : QString();
}

void DBGrid::setSelText(const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor_))
        line->insert(text);
}

// Switching off commits the entry rather than dropping it; setDataChanged(false) is the way to
// discard.
void DBGrid::setEditActive(bool active)
{
    if (active)
        openEditor(0);
    else
        commitCellEdit();
}

// Looks at both stages of an edit: cells already taken into the pending edit, and text still in
// the open editor.
bool DBGrid::DataChanged() const { return model_->hasPendingEdit() || CurrentCellModified(); }

void DBGrid::setDataChanged(bool changed)
{
    if (changed)
        return;
    // Cancelled, not committed, because a commit would add the text to the very edit that is
    // dropped next.
    if (editor_)
        cancelCellEdit();
    model_->dropPendingEdit();
}

// Takes in the open cell first, so its value is written with the row. If that value is rejected,
// the row is not written.
bool DBGrid::Update()
{
    if (editor_ && !commitCellEdit())
        return false;
    return commitRow();
}

// Returns true when nothing is left to write. After a cancel by BeforeUpdate or a reported error
// it returns false and keeps the pending edit, so the user can correct the row and try again.
bool DBGrid::commitRow()
{
    if (!model_->hasPendingEdit())
        return true;
    if (!boundRecordset_) {
        model_->dropPendingEdit();
        return false;
    }
    // A row left by a key or a click is the user's save of it; within a command the command speaks.
    const UserActionUnlessRunning save(QStringLiteral("Save Changes"));
    bool cancel = false;
    emit BeforeUpdate(cancel);
    if (cancel)
        return false;
    const int row = model_->pendingRow();
    const QByteArray bookmark = model_->bookmarkOf(row);
    // Stays set while the grid itself moves and writes the bound recordset, and is cleared on both
    // ways out before errors are reported or rows reloaded.
    writing_ = true;
    try {
        // Bookmark may throw when the recordset has no current record; standing then stays empty
        // and the recordset is placed by the row's bookmark. If it already stands on the row, it
        // is not moved.
        QByteArray standing;
        try {
            standing = boundRecordset_->Bookmark();
        } catch (const VbError&) {
        }
        if (standing != bookmark)
            boundRecordset_->setBookmark(bookmark);
        boundRecordset_->Edit();
        // A row writer given by the window has to save the record itself, as Update is called only
        // on the other branch.
        if (rowWriter_) {
            rowWriter_(*boundRecordset_);
        } else {
            for (const auto& [column, value] : model_->pendingValues())
                boundRecordset_->Fields(columns_(column).DataField()).setValue(value);
            boundRecordset_->Update();
        }
    } catch (const VbError& error) {
        // An error after Edit leaves the record open for editing; it is closed here so that a
        // later attempt can start afresh.
        if (boundRecordset_->EditMode() != dao::dbEditNone)
            boundRecordset_->CancelUpdate();
        writing_ = false;
        // The edit of a record deleted meanwhile (by the window's own Delete) goes with its
        // record once the data control has read the rows again: they no longer show it.
        const bool readAgain = dataSource_ && dataSource_->Recordset() != boundRecordset_;
        if (readAgain && error.Number == dao::err::RecordDeleted) {
            model_->dropPendingEdit();
            return true;
        }
        reportError(error);
        return false;
    }
    writing_ = false;
    // Dropped before the reload and AfterUpdate, so cells show the stored values and a handler
    // calling Update finds nothing left to write.
    model_->dropPendingEdit();
    model_->reload();  // joined rows share what was written
    emit AfterUpdate();
    return true;
}

// A handler of Error that sets response to anything but vbDataErrDisplay suppresses the message
// box.
void DBGrid::reportError(const VbError& error)
{
    int response = vb::vbDataErrDisplay;
    emit Error(error, response);
    if (response == vb::vbDataErrDisplay)
        MsgBox(UserActionSays(error.Description), vb::vbExclamation, caption_);
}

void DBGrid::deleteCurrentRow()
{
    const int row = currentIndex().row();
    if (!boundRecordset_ || row < 0)
        return;
    bool cancel = false;
    emit BeforeDelete(cancel);
    if (cancel)
        return;
    const UserActionUnlessRunning remove(QStringLiteral("Delete Row"));
    // Changes not yet written are discarded, not saved, before the record goes.
    model_->dropPendingEdit();
    writing_ = true;
    try {
        boundRecordset_->setBookmark(model_->bookmarkOf(row));
        boundRecordset_->Delete();
        // A deleted record stays current until the recordset is moved. Deleting row 2 of 0 to 4
        // moves on to the record after it; deleting row 4 runs into the end, so MoveLast goes back
        // to the new last record. With no records left it stays at the end.
        boundRecordset_->MoveNext();
        if (boundRecordset_->EOF_() && boundRecordset_->RecordCount() > 0)
            boundRecordset_->MoveLast();
    } catch (const VbError& error) {
        writing_ = false;
        reportError(error);
        return;
    }
    writing_ = false;
    // The rows are read again first, so that the selection and the current row are settled against
    // the rows that remain.
    model_->reload();
    pruneSelection();
    followRecordset();
}

// PostEvent is raised from the event loop after the calling handler has returned. With the grid as
// context object, the call lapses if the grid is destroyed first.
void DBGrid::PostMsg(int msgId)
{
    QMetaObject::invokeMethod(
        this, [this, msgId] { emit PostEvent(msgId); }, Qt::QueuedConnection);
}
