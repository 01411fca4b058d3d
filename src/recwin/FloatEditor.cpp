/*
 * Drives a one-line box and a list of names laid over a field. FloatersShow() closes any open
 * editor, fills the list through fillList(), sets the start text and lets typeAhead() choose a
 * row. From then on the box's Tag says whether the text names that row, and the list's Tag says
 * which field is served. Enter and clicks read those two Tags to decide between picked() and
 * newNameEntered(), so both must be set before the editor is shown. Two free functions work out
 * where box and list go.
 */
#include "recwin/FloatEditor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "core/data/M_ErrorLog.h"
#include "core/M_XRecSet.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetText.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedPaste.h"
#include "platform/vb/VbString.h"

namespace {

// At 96 pixels to the inch a pixel is 15 twips, which makes this 167 pixels.
constexpr int kListHeightTwips = 2505;
const QColor kExistColour(255, 255, 255);
const QColor kNewColour(255, 180, 180);

// The two texts in the database's text order.
int compareText(const QString& a, const QString& b)
{
    // The comparison takes lengths in UTF-8 bytes, not characters. Both arrays are named so that
    // their pointers hold through the call.
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    return jettext::Compare(nullptr, int(left.size()), left.constData(), int(right.size()), right.constData());
}

void setBackground(QLineEdit* box, const QColor& colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
}

}  // namespace

FloatEditor::FloatEditor(QWidget* host, QString logSource) : QObject(host), logSource_(std::move(logSource))
{
    const QFont font(QStringLiteral("Courier New"), 9);
    txt_float = new QLineEdit(host);
    txt_float->setObjectName(QStringLiteral("txt_float"));
    txt_float->setFrame(false);
    txt_float->setFont(font);
    txt_float->hide();
    lst_float = new QListWidget(host);
    lst_float->setObjectName(QStringLiteral("lst_float"));
    lst_float->setFont(font);
    // "-1" stands for no field.
    lst_float->setProperty("Tag", QStringLiteral("-1"));
    // A click on the list leaves the focus in the box, so typing can go on.
    lst_float->setFocusPolicy(Qt::NoFocus);
    lst_float->hide();
    // textChanged also fires when code sets the text, not just when the user types.
    connect(txt_float, &QLineEdit::textChanged, this, [this] { typeAhead(); });
    connect(lst_float, &QListWidget::itemClicked, this, [this] { listClicked(); });
    txt_float->installEventFilter(this);
    SetTypingRule(*txt_float, [](int& key) { XKeyFilterName(key); });
}

int FloatEditor::listHeightPixels() { return TwipsToPixelsY(kListHeightTwips); }

bool FloatEditor::isOpen() const { return lst_float->isVisible() || txt_float->isVisible(); }

// FloatersHide() leaves the list's Tag as it was, so the Tag counts only while the editor is open.
qint16 FloatEditor::openField() const
{
    return isOpen() ? qint16(lst_float->property("Tag").toString().toInt()) : qint16(-1);
}

QString FloatEditor::TypedStartText(int keyAscii, const QString& fieldText)
{
    constexpr int kDeleteKey = 127;
    if (keyAscii < 32 || keyAscii == kDeleteKey)
        return fieldText;
    // The filter works on a copy and only a zero result matters: the character returned is the one
    // typed, even if the filter changed its code.
    int code = keyAscii;
    XKeyFilterName(code);
    return code == 0 ? fieldText : QString(QChar(keyAscii));
}

bool FloatEditor::OpensOnKey(int keyAscii)
{
    // Ctrl+S arrives as 19 and is refused. Delete (127) passes as 32 or more, and TypedStartText()
    // then starts with the field's text.
    constexpr int kBackspace = 8, kEnter = 13, kPaste = 22;
    return keyAscii >= 32 || keyAscii == kBackspace || keyAscii == kEnter || keyAscii == kPaste;
}

bool FloatEditor::FloatersHide()
{
    // Read before the hiding, since isOpen() goes by what is visible.
    const bool shown = isOpen();
    // The opener takes the focus before the box goes: hiding the focused box would pass the focus
    // on to whatever control follows it.
    if (txt_float->window()->focusWidget() == txt_float && opener_ && opener_->isVisible() && opener_->isEnabled())
        opener_->setFocus(Qt::OtherFocusReason);
    lst_float->hide();
    txt_float->hide();
    return shown;
}

void FloatEditor::FloatersShow(qint16 fieldIndex, bool allowUpdate, const QRect& editorRect, const QRect& listRect,
                               const QString& startText)
{
    // This test must come before the hide below, which would make a second request look like a
    // first one.
    if (lst_float->isVisible() && lst_float->property("Tag").toString().toInt() == fieldIndex) {
        FloatersHide();
        return;
    }
    FloatersHide();
    // The refusals come after the hide, so a refused request still closes an editor open
    // elsewhere.
    if (fieldIndex < 0 || !allowUpdate)
        return;
    if (!servesField(fieldIndex))
        return;
    // typeAhead() leaves the state alone when the box is empty and the list is not, so an editor
    // opened without text needs this start value.
    setMatchState(true);
    txt_float->setGeometry(editorRect);
    lst_float->setGeometry(listRect);
    // While this is set, listClicked() ignores the list.
    Float_LoadDisable = true;
    // The names are read first: their field's size is the most the box takes.
    const int length = fillList(fieldIndex);
    SetTextWithinLimit(*txt_float, startText, length);
    Float_LoadDisable = false;
    // The start text against the names just read, not the list of the previous opening.
    typeAhead();
    lst_float->show();
    lst_float->raise();
    txt_float->show();
    txt_float->raise();
    // The focus is noted before the box takes it; afterwards it would be the box itself, and
    // FloatersHide() would have nowhere to return it.
    if (QWidget* focus = txt_float->window()->focusWidget(); focus != txt_float)
        opener_ = focus;
    txt_float->setFocus();
}

int FloatEditor::fillList(qint16 fieldIndex)
{
    lst_float->clear();
    lst_float->setProperty("Tag", QStringLiteral("-1"));
    const NameSource source = namesOf(fieldIndex);
    int startRow = -1;
    int length = 0;
    try {
        if (db_) {
            dao::RecordsetPtr names = db_->OpenRecordset(source.sql, dao::dbOpenSnapshot);
            length = std::max(0, int(names->Fields(source.nameField).Size()));
            for (; !names->EOF_(); names->MoveNext()) {
                const QVariant value = names->Fields(source.nameField).Value();
                const QString name = Trim(value.isNull() ? QString() : value.toString());
                // Null and blank names are left out, so a row number in the list can be lower than
                // the record's place in the query.
                if (name.isEmpty())
                    continue;
                auto* item = new QListWidgetItem(name, lst_float);
                const qint32 key = names->Fields("G_TZZPC").Value().toInt();
                item->setData(Qt::UserRole, key);
                // The new item is already at the end of the list, so its row is the count less
                // one.
                if (key == source.startKey)
                    startRow = lst_float->count() - 1;
            }
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, logSource_);
    }
    // Set after a failed read too: the names read before the error stay listed and can be picked
    // for this field.
    lst_float->setProperty("Tag", QString::number(fieldIndex));
    if (startRow >= 0)
        lst_float->setCurrentRow(startRow);
    return length;
}

void FloatEditor::setMatchState(bool exists)
{
    setBackground(txt_float, exists ? kExistColour : kNewColour);
    txt_float->setProperty("Tag", exists ? QStringLiteral("EXIST") : QStringLiteral("NEW"));
}

// Finds the first name not below the text; the scan stops there, so the query must return names in
// compareText() order. With Alpha, Delta, Kilo, typing "d" selects Delta but stays NEW until
// "delta" is complete. "z" is past them all and rests on Kilo, as NEW.
void FloatEditor::typeAhead()
{
    if (lst_float->count() == 0) {
        setMatchState(false);
        return;
    }
    const QString typed = Trim(txt_float->text());
    if (typed.isEmpty())
        return;
    int row = lst_float->count() - 1;
    for (int i = 0; i < lst_float->count(); ++i) {
        if (compareText(typed, lst_float->item(i)->text()) <= 0) {
            row = i;
            break;
        }
    }
    // The flag is put back rather than cleared, because this can run while FloatersShow() still
    // holds it set.
    const bool wasDisabled = Float_LoadDisable;
    Float_LoadDisable = true;
    lst_float->setCurrentRow(row);
    lst_float->scrollToItem(lst_float->item(row));
    Float_LoadDisable = wasDisabled;
    setMatchState(typed.toUpper() == lst_float->item(row)->text().toUpper());
}

bool FloatEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txt_float || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        FloatersHide();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        enterPressed();
        return true;
    }
    // A paste is taken as typed, each character through the name's key filter.
    if (key->matches(QKeySequence::Paste)) {
        PasteAsTyped(*txt_float);
        return true;
    }
    const QString text = key->text();
    // Arrows and the like carry no text and pass straight on. Select and copy keys can carry a
    // control character, hence their exemption from the filter.
    if (text.size() == 1 && !IsSelectOrCopyKey(key)) {
        int code = text.at(0).unicode();
        XKeyFilterName(code);
        if (code == 0)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void FloatEditor::FloatersApply()
{
    if (isOpen())
        enterPressed();
    // Enter can leave the editor open, as with an empty or a new name, so it is closed here in any
    // case.
    FloatersHide();
}

void FloatEditor::enterPressed()
{
    const QString name = Trim(txt_float->text());
    const qint16 field = qint16(lst_float->property("Tag").toString().toInt());
    if (txt_float->property("Tag").toString() != QLatin1String("NEW")) {
        QListWidgetItem* selected = lst_float->currentItem();
        if (!selected || !servesField(field))
            return;
        // The key is copied out first: picked() may open the editor again, which clears the list
        // and deletes its items.
        const qint32 key = selected->data(Qt::UserRole).toInt();
        FloatersHide();
        picked(field, key, false);
        return;
    }
    // An empty name would tie the record to nothing at all: the editor stays open.
    if (name.isEmpty()) {
        Beep();
        return;
    }
    newNameEntered(field, name);
}

void FloatEditor::listClicked()
{
    QListWidgetItem* selected = lst_float->currentItem();
    if (Float_LoadDisable || !selected)
        return;
    const qint16 field = qint16(lst_float->property("Tag").toString().toInt());
    if (servesField(field))
        picked(field, selected->data(Qt::UserRole).toInt(), true);
    FloatersHide();
}

// Below the row there must be room for the row, the editor and the list. With a grid at top 100,
// 300 high, rows of 20 and a list of 167, a row at 40 needs 247: the editor goes to 160 and the
// list to 180. A row at 200 needs 407, so the editor goes to 280 and the list to 113.
FloatPlacement FloatPlaceOverGrid(const QRect& grid, int rowTop, int rowHeight, int colLeft, int colWidth,
                                  int listHeight)
{
    FloatPlacement placement;
    const int left = grid.left() + colLeft;
    if (grid.height() < 2 * rowHeight + rowTop + listHeight) {
        placement.editor = QRect(left, grid.top() + rowTop - rowHeight, colWidth, rowHeight);
        placement.list = QRect(left, placement.editor.top() - listHeight, colWidth, listHeight);
    } else {
        placement.editor = QRect(left, grid.top() + rowTop + rowHeight, colWidth, rowHeight);
        placement.list = QRect(left, placement.editor.bottom() + 1, colWidth, listHeight);
    }
    return placement;
}

FloatPlacement FloatPlaceUnderBox(const QRect& box, int listHeight)
{
    FloatPlacement placement;
    // QRect::bottom() is the last pixel row inside the rectangle, so one more gives the first row
    // under it.
    placement.editor = QRect(box.left(), box.bottom() + 1, box.width(), box.height());
    placement.list = QRect(box.left(), placement.editor.bottom() + 1, box.width(), listHeight);
    return placement;
}
