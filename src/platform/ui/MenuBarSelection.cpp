/*
 * An application-wide event filter notes a line box's selection as the focus leaves it for the
 * menu bar, and sets it again when the box gets the focus back. The filter sees each event before
 * the box does, so at focus-out the selection can still be read. It remembers one box at a time
 * and lets every event through.
 */
#include "platform/ui/MenuBarSelection.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

class SelectionKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;  // the focus events of the windows themselves
        if (event->type() == QEvent::FocusOut)
            keepIfToMenuBar(watched, static_cast<QFocusEvent*>(event)->reason());
        else if (event->type() == QEvent::FocusIn)
            restoreOnReturn(watched);
        return false;
    }

private:
    void keepIfToMenuBar(QObject* watched, Qt::FocusReason reason)
    {
        auto* line = qobject_cast<QLineEdit*>(watched);
        if (!line || reason != Qt::MenuBarFocusReason || !line->hasSelectedText())
            return;
        kept_ = line;
        text_ = line->text();
        start_ = line->selectionStart();
        length_ = int(line->selectionLength());
        // The cursor stands at the start when the selection was made leftwards. One from position
        // 5 back to 2 is kept as start 2, length 3, and setSelection(5, -3) later puts the cursor
        // at 2 again.
        backwards_ = line->cursorPosition() == start_;
    }

    // The box that comes back gets its selection again, unless its text changed meanwhile; the
    // focus reaching any other control (not the menus) forgets it.
    void restoreOnReturn(QObject* watched)
    {
        if (!kept_ || qobject_cast<QMenuBar*>(watched) || qobject_cast<QMenu*>(watched))
            return;
        if (watched == kept_ && kept_->text() == text_)
            kept_->setSelection(backwards_ ? start_ + length_ : start_, backwards_ ? -length_ : length_);
        kept_ = nullptr;
    }

    QPointer<QLineEdit> kept_;
    QString text_;
    int start_ = 0;
    int length_ = 0;
    bool backwards_ = false;
};

}  // namespace

void KeepSelectionsAcrossTheMenuBar(QObject* owner) { qApp->installEventFilter(new SelectionKeeper(owner)); }
