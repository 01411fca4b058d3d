#include "platform/ui/MenuStep.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "platform/ui/Yields.h"

namespace {

constexpr char kUpProperty[] = "upAsCommandStep";

// The window `widget` lies in: a top-level window, or the child window of an MDI frame.
QWidget* windowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    return nullptr;
}

// Marks a menu up for as long as it lives, past its own hiding: its exec returns a moment after.
class MarkedUp {
public:
    explicit MarkedUp(QMenu& menu) : menu(&menu) { menu.setProperty(kUpProperty, true); }
    ~MarkedUp()
    {
        if (menu)
            menu->setProperty(kUpProperty, false);
    }
    MarkedUp(const MarkedUp&) = delete;
    MarkedUp& operator=(const MarkedUp&) = delete;

    const QPointer<QMenu> menu;
};

}  // namespace

bool PopupMenuUp(const QMenu& menu) { return menu.isVisible() || menu.property(kUpProperty).toBool(); }

QAction* ExecPopupMenu(QMenu& menu, const QPoint& at)
{
    if (PopupMenuUp(menu))
        return nullptr;
    // The window the menu was asked from, and the box up then, are looked at again afterwards.
    const QPointer<QWidget> modal(QApplication::activeModalWidget());
    const QPointer<QWidget> asking(windowOf(QApplication::focusWidget()));
    const bool modalUp = modal, askingUp = asking;
    const MarkedUp up(menu);
    QPointer<QAction> chosen;
    const QMetaObject::Connection choosing =
        QObject::connect(&menu, &QMenu::triggered, [&chosen](QAction* item) { chosen = item; });
    {
        const YieldScope step;
        menu.exec(at);
    }
    QObject::disconnect(choosing);
    if (!up.menu || (modalUp && !modal) || (askingUp && !asking))
        return nullptr;
    return chosen.data();
}
