#include "platform/ui/EnterKeyRule.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

bool isStandardPrompt(const QWidget* window)
{
    return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window)
           || qobject_cast<const QFontDialog*>(window) || qobject_cast<const QColorDialog*>(window)
           || qobject_cast<const QInputDialog*>(window) || qobject_cast<const QAbstractPrintDialog*>(window);
}

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A dialog shown without a default button would otherwise make its first auto-default button the
// default, and Enter in any box of the form would press it.  Buttons are polished before their
// dialog looks for one.  A button that is not an automatic default ignores Enter, so the focused
// one is pressed here.
class EnterKeyRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish && !isEnter(event))
            return QObject::eventFilter(watched, event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || isStandardPrompt(button->window()))
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Polish)
            button->setAutoDefault(false);
        if (isEnter(event) && button->hasFocus() && button->isEnabled()) {
            button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void EnterKeyRuleInstall(QApplication& app) { app.installEventFilter(new EnterKeyRule(&app)); }
