#pragma once
#include <QSize>
#include <QString>

#include "core/data/StatusLine.h"

class ChildWindow;
class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;

// What the layers below the shell reach of the main window: its status line, the percent bar, its
// size, the menus and toolbar strip, the child-window area and the few commands the main
// window runs for them.  The main window installs itself here; a stand-in (tests, start-up
// before the window exists) overrides only what it needs, and the rest reads as "no window".
class MainServices : public StatusLine {
public:
    // Paints the status line now, and nothing else, while no event is let through.
    virtual void paintPromptNow() {}
    virtual void startPromptTimer(int milliseconds) { (void)milliseconds; }
    // The outer size of the main window in twips, for placement checks; the container of views.
    virtual QSize outerSizeTwips() const { return {}; }
    // The toolbar strip that a cancel box disables while it is up.
    virtual void setToolbarEnabled(bool enabled) { (void)enabled; }
    virtual void enableProductMenu() {}

    // The main window itself, as the parent of dialogs.
    virtual QWidget* mainWidget() { return nullptr; }
    // Item `index` of a menu ("MF", "MR", "MH_1" ...), numbered as the menu's item array.
    virtual QAction* menuItem(const QString& menu, int index) const
    {
        (void)menu;
        (void)index;
        return nullptr;
    }
    virtual QMenu* topMenu(const QString& name) const
    {
        (void)name;
        return nullptr;
    }
    virtual QToolButton* toolbarButton(int index) const
    {
        (void)index;
        return nullptr;
    }
    virtual QMdiArea* mdiArea() const { return nullptr; }
    // The Record menu caption timer of the menu state.
    virtual QTimer* menuCaptionTimer() { return nullptr; }
    // The active child window, or nullptr when none is open or it takes no commands.
    virtual ChildWindow* activeChild() const { return nullptr; }
    // Pops up a hidden menu at the mouse and waits until it closes; the chosen item, or -1.
    virtual qint16 popupHiddenMenu(const QString& name)
    {
        (void)name;
        return -1;
    }
    // The notes button starts (-1) or stops (0) blinking.
    virtual void XBlinker_fmain(qint16 on) { (void)on; }
    // The edit button's picture for editing on (-1) or off (0).
    virtual void ShowEdit(qint16 on) { (void)on; }
    // Runs toolbar button n as a click on it does.
    virtual void SSCmdExternClick(int n) { (void)n; }
    // Opens (or brings forward) view `kind` of a database slot, as the hidden view menu MH_1 does,
    // once the calling event has returned.
    virtual void openSlotView(qint16 slot, qint16 kind)
    {
        (void)slot;
        (void)kind;
    }
    // Shows the properties window of a database slot and waits until it closes.
    virtual void showDatabaseProperties(qint16 slot) { (void)slot; }
    // Closes the notepad the way the user would, so that its text is saved.
    virtual void closeNotepad() {}
};
void XSetMainServices(MainServices* line);
MainServices* XMainServices();
// The installed services when they are the main window itself, else nullptr.
MainServices* XMainWindow();
