#pragma once
#include <QWidget>

// What the main window asks of its active child window: its menu state, and the commands of the
// menus and toolbar that are carried out on the child's own data.  The item index is the index
// of the menu item.  A window overrides the members its menu and toolbar state can enable; the
// others do nothing.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void SetMenuBar() {}
    virtual void MF_Cmds(qint16& index) { (void)index; }
    virtual void ME_Cmds(qint16& index) { (void)index; }
    virtual void FMR_Cmds(qint16& index) { (void)index; }
    virtual void FMI_Cmds(qint16& index) { (void)index; }
    virtual void FMC_Cmds(qint16& index) { (void)index; }
    virtual void MDE_Cmds(qint16& index) { (void)index; }
    virtual void FMT_Cmds(qint16& index) { (void)index; }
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
