/*
 * Finds the item that closes a child window by the shortcuts it carries, so its caption doesn't
 * matter.
 */
#include "platform/ui/ChildCloseKey.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

QKeySequence ChildCloseKey() { return QKeySequence(Qt::CTRL | Qt::Key_F4); }

QAction* FrameCloseItem(const QMdiSubWindow& frame)
{
    if (!frame.systemMenu())
        return nullptr;
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    // Added because the platform's own list may lack it; a duplicate does no harm.
    closeKeys += ChildCloseKey();
    for (QAction* item : frame.systemMenu()->actions())
        for (const QKeySequence& key : item->shortcuts())
            if (closeKeys.contains(key))
                return item;
    return nullptr;
}
