/*
 * Keeps a tab page's enabled state in step with its visibility.
 */
#include "platform/ui/TabPages.h"

#include <QTabWidget>

void SetTabShown(QTabWidget& tabs, int index, bool shown)
{
    tabs.setTabEnabled(index, shown);
    tabs.setTabVisible(index, shown);
}
