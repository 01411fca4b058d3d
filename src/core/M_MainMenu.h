#pragma once
#include <QObject>
#include <QString>
#include <bitset>
#include <functional>
#include <initializer_list>

#include "core/Commands.h"

class QWidget;
class ChildWindow;

// The main window has one menu bar and one toolbar strip for the whole program; what may be done
// depends on the active child window.  Each child keeps a menu record and a toolbar record of its
// own and hands them to this unit, which copies them onto the main window's menu items and
// toolbar buttons.  With no child (or the active one minimised) the no-child records apply.

// Which of the commands a child window carries out (those of the command table's child
// receivers) it enables now, by command, with the Record menu's caption and the check mark of
// "Allow Editing and Changes".  Every command starts disabled.
class MenuState {
public:
    void enable(Command command, bool on) { enabled_.set(std::size_t(command), on); }
    void enable(std::initializer_list<Command> commands, bool on)
    {
        for (Command command : commands)
            enable(command, on);
    }
    bool enables(Command command) const { return enabled_.test(std::size_t(command)); }

    QString RecordCaption;
    bool AllowEditChecked = false;

private:
    std::bitset<kCommandCount> enabled_;
};

// Which toolbar buttons a child window shows.  The button of a command it carries out (those of
// the command table's child receivers) shows by command, as its menu record enables commands:
// every one starts hidden.  The view buttons of the window's database slot show by group (-1
// shows, 0 hides); EditModeOn chooses the picture of the edit button, and the print button takes
// the window's tip.
struct ToolbarState {
public:
    void show(Command command, bool on) { shown_.set(std::size_t(command), on); }
    void show(std::initializer_list<Command> commands, bool on)
    {
        for (Command command : commands)
            show(command, on);
    }
    bool shows(Command command) const { return shown_.test(std::size_t(command)); }

    QString BtnPrintTip;
    qint16 EditModeOn = 0;
    qint16 BtnSingle = 0;
    qint16 BtnMultiple = 0;
    qint16 BtnLayouts = 0;
    qint16 BtnProps = 0;
    qint16 BtnWiring = 0;
    qint16 BtnObjects = 0;  // schematic, equipment, notes and signals together

private:
    std::bitset<kCommandCount> shown_;
};

// The no-child state, set once at start-up.
extern MenuState gMenuStateNone;
extern ToolbarState gToolbarStateNone;
// Open child windows that take part; the no-child state returns when it falls to 0.
extern qint16 gMenuChildCount;
// The Record menu caption waiting for the caption timer.
extern QString gMenuRecordCaption;

void MenuBarInitAll();
void MenuChildOpened();
void MenuChildClosed();
// True when `window` (a child window or its frame) is minimised; when it is also the active
// child, the no-child state is applied first.
bool MenuResetIfMinimised(QWidget* window);

void MenuStateInit(MenuState& state);
// Windows of a database slot (0 to 4) start with the view buttons shown; others pass 10.
void TBarStateInit(ToolbarState& state, qint16 slot);
void MenuStateApply(const MenuState& state);
// The items of the window's commands as the window enables them now (CommandEnabled), with the
// check mark of its menu record.
void MenuStateApply(const ChildWindow& window);
// The Edit items alone, as the window enables them now.
void MenuEditStateApply(const ChildWindow& window);
// The caption changes about 20 ms later, once, to the caption stored last.
void MenuRecordCaptionSet(const MenuState& state);
void MenuRecordCaptionApply();
void TBarStateApply(const ToolbarState& state);

// Shows or hides the toolbar button of a slot (0 to 4, or the print queue's code), sets its tip
// and enables its View-menu item; other slot values change nothing.
void TBarDBButtonSet(qint16 slot, const QString& tip, bool shown);
// Shows or hides toolbar button 0, the one that opens or creates a database.
void TBarOpenButtonShow(bool shown);
// The cable/connector library's toolbar button and View-menu item.
void TBarLibButtonSet(bool shown);
// Enables the Find/Goto items that match another view of the slot, from the slot's open windows;
// the caller's own kind stays disabled.
void MenuMatchViewsSet(qint16 slot, qint16 kind);

// The protocol of one child window, kept for it: its two records, set up when it is made
// (counted as an open child), applied whenever it becomes the active child or is resized while
// not minimised, and uncounted when it goes.  `refresh` fills the records from the window's
// own situation before they are applied; SetMenuBar calls applyMenu().
class ChildMenuStates : public QObject {
    Q_OBJECT
public:
    ChildMenuStates(ChildWindow* owner, qint16 slot);
    ~ChildMenuStates() override;

    MenuState menu;
    ToolbarState toolbar;
    std::function<void()> refresh;

    // The menu record with the Record caption (what SetMenuBar does).
    void applyMenu();
    // Both records, when the window is not minimised.
    void applyAll();
    // The Edit items alone, when the window is the active child: they follow its current control.
    void applyEditItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChildWindow* owner_;
};
