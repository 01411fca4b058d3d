#pragma once
#include <QWidget>

// What the main window asks of its active child window: its menu state and its notes.  The
// commands of the menus and toolbar that are carried out on the child's own data reach it by name,
// through the handlers it registers (core/ChildCommands.h).
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void SetMenuBar() {}
    // The notes command: with showMenu true the window may offer its notes menu; true lets
    // the notes window open.
    virtual bool NI_CMds(qint16 showMenu)
    {
        (void)showMenu;
        return true;
    }

    // The database slot (0 to 4) the window works on; -1 for windows of no database.
    qint16 IMyIndex = -1;
};
