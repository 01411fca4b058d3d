/*
 * Brings a child frame up in the state of its visible neighbours, then makes it active.
 */
#include "core/ChildFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

void XShowChildFrame(QWidget* frame)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(frame);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) {
        frame->show();
        frame->activateWindow();
        return;
    }
    // The frame itself and hidden windows are left out, so a maximised window that is not showing
    // does not cause the new one to be maximised.
    const QList<QMdiSubWindow*> others = area->subWindowList();
    const bool othersMaximised = std::any_of(others.begin(), others.end(), [sub](const QMdiSubWindow* other) {
        return other != sub && other->isVisible() && other->isMaximized();
    });
    if (othersMaximised) {
        // A maximised frame fills the area whatever size its window keeps when restored.
        sub->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        sub->showMaximized();
    } else if (sub->isMinimized()) {
        // A plain show() would leave a minimised frame minimised.
        sub->showNormal();
    } else {
        sub->show();
    }
    area->setActiveSubWindow(sub);
}
