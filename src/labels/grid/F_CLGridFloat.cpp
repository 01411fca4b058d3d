#include "labels/grid/F_CLGridFloat.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "core/M_ErrorLog.h"
#include "core/M_SlotRecord.h"
#include "core/M_System.h"
#include "core/M_XRecSet.h"
#include "core/M_XStrings.h"
#include "equipment/m_equipment.h"
#include "labels/grid/M_LabelEnds.h"
#include "platform/dao/JetText.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbString.h"
#include "signals/M_Signal.h"

namespace {

constexpr int kListHeightTwips = 2505;
constexpr int kEditorLength = 40;
const QColor kExistColour(255, 255, 255);
const QColor kNewColour(255, 180, 180);

bool isEquipmentField(qint16 field) { return field == kEndColEquipA || field == kEndColEquipB; }

// The two texts in the database's text order.
int compareText(const QString& a, const QString& b)
{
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

CLFloatEditors::CLFloatEditors(QWidget* host, Hooks hooks) : QObject(host), hooks_(std::move(hooks))
{
    const QFont font(QStringLiteral("Courier New"), 9);
    txt_float = new QLineEdit(host);
    txt_float->setObjectName(QStringLiteral("txt_float"));
    txt_float->setFrame(false);
    txt_float->setMaxLength(kEditorLength);
    txt_float->setFont(font);
    txt_float->hide();
    lst_float = new QListWidget(host);
    lst_float->setObjectName(QStringLiteral("lst_float"));
    lst_float->setFont(font);
    lst_float->setProperty("Tag", QStringLiteral("-1"));
    lst_float->setFocusPolicy(Qt::NoFocus);
    lst_float->hide();
    connect(txt_float, &QLineEdit::textChanged, this, [this] { typeAhead(); });
    connect(lst_float, &QListWidget::itemClicked, this, [this] { listClicked(); });
    txt_float->installEventFilter(this);
}

void CLFloatEditors::setSource(dao::Database* db, qint16 slot)
{
    db_ = db;
    slot_ = slot;
}

int CLFloatEditors::listHeightPixels() { return TwipsToPixelsY(kListHeightTwips); }

bool CLFloatEditors::isOpen() const { return lst_float->isVisible() || txt_float->isVisible(); }

qint16 CLFloatEditors::openField() const
{
    return isOpen() ? qint16(lst_float->property("Tag").toString().toInt()) : qint16(-1);
}

QString CLFloatEditors::TypedStartText(int keyAscii, const QString& fieldText)
{
    if (keyAscii < 32)
        return fieldText;
    qint16 code = qint16(keyAscii < 256 ? keyAscii : 32);
    XKeyFilterInvalid(code);
    return code == 0 ? fieldText : QString(QChar(keyAscii));
}

bool CLFloatEditors::FloatersHide()
{
    const bool shown = isOpen();
    lst_float->hide();
    txt_float->hide();
    return shown;
}

void CLFloatEditors::FloatersShow(qint16 fieldIndex, bool allowUpdate, const QRect& editorRect, const QRect& listRect,
                                  const QString& startText)
{
    if (lst_float->isVisible() && lst_float->property("Tag").toString().toInt() == fieldIndex) {
        FloatersHide();
        return;
    }
    FloatersHide();
    if (fieldIndex < 0 || !allowUpdate)
        return;
    if (!isEquipmentField(fieldIndex) && fieldIndex != kEndColSignal)
        return;
    setMatchState(true);
    txt_float->setGeometry(editorRect);
    lst_float->setGeometry(listRect);
    Float_LoadDisable = true;
    txt_float->setText(startText);
    fillList(fieldIndex);
    Float_LoadDisable = false;
    // The start text against the names just read, not the list of the previous opening.
    typeAhead();
    lst_float->show();
    lst_float->raise();
    txt_float->show();
    txt_float->raise();
    txt_float->setFocus();
}

void CLFloatEditors::fillList(qint16 fieldIndex)
{
    lst_float->clear();
    lst_float->setProperty("Tag", QStringLiteral("-1"));
    const bool equipment = isEquipmentField(fieldIndex);
    const QString sql = equipment ? QStringLiteral("select * from TEQ order by TEQNA")
                                  : QStringLiteral("select * from SD_ where CA = 0 order by NA");
    const char* nameField = equipment ? "TEQNA" : "NA";
    const qint32 remembered = equipment ? gDBSlots[slot_].FloatEquipPC : gDBSlots[slot_].FloatSignalPC;
    int rememberedRow = -1;
    try {
        if (db_) {
            dao::RecordsetPtr names = db_->OpenRecordset(sql, dao::dbOpenSnapshot);
            for (; !names->EOF_(); names->MoveNext()) {
                const QVariant value = names->Fields(nameField).Value();
                const QString name = Trim(value.isNull() ? QString() : value.toString());
                if (name.isEmpty())
                    continue;
                auto* item = new QListWidgetItem(name, lst_float);
                const qint32 pc = names->Fields("G_TZZPC").Value().toInt();
                item->setData(Qt::UserRole, pc);
                if (pc == remembered)
                    rememberedRow = lst_float->count() - 1;
            }
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid FloatersShow");
    }
    lst_float->setProperty("Tag", QString::number(fieldIndex));
    if (rememberedRow >= 0)
        lst_float->setCurrentRow(rememberedRow);
}

void CLFloatEditors::setMatchState(bool exists)
{
    setBackground(txt_float, exists ? kExistColour : kNewColour);
    txt_float->setProperty("Tag", exists ? QStringLiteral("EXIST") : QStringLiteral("NEW"));
}

void CLFloatEditors::typeAhead()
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
    const bool wasDisabled = Float_LoadDisable;
    Float_LoadDisable = true;
    lst_float->setCurrentRow(row);
    lst_float->scrollToItem(lst_float->item(row));
    Float_LoadDisable = wasDisabled;
    setMatchState(typed.toUpper() == lst_float->item(row)->text().toUpper());
}

bool CLFloatEditors::eventFilter(QObject* watched, QEvent* event)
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
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).unicode() < 256) {
        qint16 code = qint16(text.at(0).unicode());
        XKeyFilterInvalid(code);
        if (code == 0)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void CLFloatEditors::enterPressed()
{
    const QString name = Trim(txt_float->text());
    const qint16 field = qint16(lst_float->property("Tag").toString().toInt());
    if (txt_float->property("Tag").toString() != QLatin1String("NEW")) {
        QListWidgetItem* selected = lst_float->currentItem();
        if (!selected)
            return;
        const qint32 pc = selected->data(Qt::UserRole).toInt();
        if (!isEquipmentField(field) && field != kEndColSignal)
            return;
        FloatersHide();
        applyPick(field, pc);
        return;
    }
    // An empty name would tie the cable to no record at all: the editor stays open.
    if (name.isEmpty()) {
        Beep();
        return;
    }
    addNewAndApply(field, name);
}

void CLFloatEditors::addNewAndApply(qint16 field, const QString& name)
{
    const QString kind = isEquipmentField(field) ? QStringLiteral("Equipment")
                         : field == kEndColSignal ? QStringLiteral("Signal")
                                                  : QString();
    if (kind.isEmpty() || !db_)
        return;
    if (MsgBox("Add : " + name + "\r\n to " + kind + " Database", vb::vbOKCancel | vb::vbQuestion, "Add " + kind) !=
        vb::vbOK)
        return;
    qint32 pc = -1;
    if (isEquipmentField(field)) {
        if (!TEQ_IMP_FindAddEquipment(*db_, name, QString(), gDefBackColour, gDefForeColour, pc) || pc < 1)
            return;
        hooks_.bump(kSyncEquipAdded);
        FloatersHide();
        if (hooks_.equipmentAdded)
            hooks_.equipmentAdded();
        applyPick(field, pc);
        return;
    }
    if (!SI_IMP_FindAddSignal(*db_, name, 0, pc) || pc < 1)
        return;
    FloatersHide();
    applyPick(field, pc);
    hooks_.bump(kSyncSignalsAdded);
}

void CLFloatEditors::applyPick(qint16 field, qint32 pc)
{
    if (isEquipmentField(field))
        hooks_.applyEquipment(field, pc);
    else
        hooks_.applySignal(pc);
}

void CLFloatEditors::listClicked()
{
    QListWidgetItem* selected = lst_float->currentItem();
    if (Float_LoadDisable || !selected)
        return;
    const qint16 field = qint16(lst_float->property("Tag").toString().toInt());
    const qint32 pc = selected->data(Qt::UserRole).toInt();
    if (isEquipmentField(field)) {
        gDBSlots[slot_].FloatEquipPC = pc;
        applyPick(field, pc);
    } else if (field == kEndColSignal) {
        gDBSlots[slot_].FloatSignalPC = pc;
        applyPick(field, pc);
    }
    FloatersHide();
}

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
    placement.editor = QRect(box.left(), box.bottom() + 1, box.width(), box.height());
    placement.list = QRect(box.left(), placement.editor.bottom() + 1, box.width(), listHeight);
    return placement;
}
