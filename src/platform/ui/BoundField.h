#pragma once
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>

// A control bound to a field of a data control's records.  A line edit, multi-line text box or
// check box shows the field and takes the user's changes (a check box as the flag -1/0; a text
// box's line breaks as CR LF pairs, and any change of its text counts); a label shows it
// read-only, a Long binary field as the picture it holds.
class BoundField : public QObject {
    Q_OBJECT
public:
    BoundField(QWidget* control, QString dataField, QObject* parent = nullptr);

    const QString& DataField() const { return dataField_; }
    QWidget* control() const { return control_; }
    // Has the user changed the shown value?
    bool DataChanged() const { return changed_; }
    void setDataChanged(bool changed) { changed_ = changed; }

    // Shows `value`; Null shows as empty, unchecked or no picture.
    void show(const QVariant& value);
    // The value to store; nullopt for a control that only shows its field.
    std::optional<QVariant> value() const;

private:
    void markChanged();

    QPointer<QWidget> control_;
    QString dataField_;
    bool changed_ = false;
    bool showing_ = false;
};
