/*
 * Carries a field's value into a control and back, and notes whether it was edited in between. The
 * constructor connects the signal that tells of an edit, show() fills the control and clears the
 * flag, and value() reads the control for storing. Each tells the control's kind by its own casts,
 * so a new editable kind needs a branch in all three.
 */
#include "platform/ui/BoundField.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

BoundField::BoundField(QWidget* control, QString dataField, QObject* parent)
    : QObject(parent), control_(control), dataField_(std::move(dataField))
{
    // setText() and setChecked() don't emit textEdited and clicked, so show() leaves the flag
    // clear for these two.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textEdited, this, &BoundField::markChanged);
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        connect(check, &QCheckBox::clicked, this, &BoundField::markChanged);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        connect(text, &QPlainTextEdit::textChanged, this, [this] {
            // setPlainText() does emit textChanged; showing_ keeps show() from counting as an
            // edit.
            if (!showing_)
                markChanged();
        });
}

void BoundField::markChanged() { changed_ = true; }

void BoundField::show(const QVariant& value)
{
    changed_ = false;
    // The QPointer turns null when the widget is destroyed.
    if (!control_)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control_)) {
        edit->setText(value.toString());
    } else if (auto* check = qobject_cast<QCheckBox*>(control_)) {
        check->setChecked(value.toInt() != 0);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control_)) {
        // The box breaks lines with a line feed; the field keeps CR LF pairs.
        showing_ = true;
        text->setPlainText(value.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        showing_ = false;
    } else if (auto* label = qobject_cast<QLabel*>(control_)) {
        if (value.typeId() == QMetaType::QByteArray) {
            QPixmap picture;
            picture.loadFromData(value.toByteArray());
            label->setPixmap(picture);
        } else {
            label->setText(value.toString());
        }
    }
}

std::optional<QVariant> BoundField::value() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(control_))
        return QVariant(edit->text());
    if (auto* check = qobject_cast<QCheckBox*>(control_))
        return QVariant(check->isChecked() ? -1 : 0);
    // Undoes the conversion in show(): "a", line feed, "b" is stored with CR LF between them.
    if (auto* text = qobject_cast<QPlainTextEdit*>(control_))
        return QVariant(text->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    return std::nullopt;
}
