/*
 * Builds and wires the controls the dialogs share: named lists, a column of action buttons, and
 * hooks that react to a choice, the focus or Esc. ComboFill stores each entry's position as item
 * data, and ComboSelect takes the same position.
 */
#include "labels/cid/DialogParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

QString ControlName(const char* base, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

QComboBox* DropDownList(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

std::map<int, QPushButton*> ActionButtons(QWidget* parent, QBoxLayout* column,
                                          const std::vector<std::pair<int, const char*>>& captions)
{
    std::map<int, QPushButton*> buttons;
    for (const auto& [index, caption] : captions) {
        auto* button = new QPushButton(QString::fromLatin1(caption), parent);
        button->setObjectName(ControlName("Cmd_Action", index));
        button->setAutoDefault(false);
        buttons[index] = button;
        column->addWidget(button);
    }
    column->addStretch(1);
    return buttons;
}

bool EscapeClicks(QKeyEvent* event, QPushButton* cancel)
{
    // Esc with a modifier held stays with the caller; plain Esc goes through click(), so it runs
    // the slots connected to the button.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    cancel->click();
    return true;
}

void ComboFill(QComboBox* combo, const QStringList& captions)
{
    combo->clear();
    for (int position = 0; position < captions.size(); ++position)
        combo->addItem(captions[position], position);
}

void ComboSelect(QComboBox* combo, int position)
{
    // With four entries, 3 selects the last, while 4 or -1 selects the first.
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : 0);
}

void OnChosen(QRadioButton* option, qint16& chosen, int index)
{
    // `chosen` is held by reference and must outlive the button. The signal also comes when the
    // button is unchecked, hence the test.
    QObject::connect(option, &QRadioButton::toggled, option, [&chosen, index](bool on) {
        if (on)
            chosen = qint16(index);
    });
}

namespace {

// The control is the parent, so the watch is deleted with it; anything `action` refers to must
// live as long.
class FocusInWatch : public QObject {
public:
    FocusInWatch(QWidget* control, std::function<void()> action) : QObject(control), action_(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void OnFocusIn(QWidget* control, std::function<void()> action) { new FocusInWatch(control, std::move(action)); }
