#pragma once
#include <QString>
#include <functional>

#include "core/Commands.h"

class ChildWindow;
class QAction;
class QToolButton;
class MenuState;
struct ToolbarState;

// The commands a child window carries out, by name.  A window registers a handler for each
// command it carries out, and with it when the command is enabled: a condition beside the
// handler, or else its menu record; the main window's menus ask the active window.  The main
// window's actions give a command to the active child through TriggerCommand, and a window that
// runs one of its own commands does so the same way.

// `window` carries `command` out with `handler` from now on.  With `enabledWhen`, the command is
// enabled exactly while it returns true; without it, as the window's menu record says.
void RegisterCommand(ChildWindow& window, Command command, std::function<void()> handler,
                     std::function<bool()> enabledWhen = {});
// Runs the window's handler of `command`; a window that registered none does nothing with it.
void TriggerCommand(ChildWindow& window, Command command);
// True when the window has registered a handler for `command`.
bool HandlesCommand(const ChildWindow& window, Command command);

// The source a failure of `command` in the window of `unit` is logged with: "<unit> - <the
// command's name>" ("f_clgrid - Sort Vosta Labels").
QString CommandSource(const char* unit, Command command);
// A command's handler that logs a failure of `run` with the command's source instead of letting
// it through.
std::function<void()> LoggedCommand(const char* unit, Command command, std::function<void()> run);

// The window's menu record: its Record menu caption, the check mark of Allow Editing, and which of
// its commands registered with no condition are enabled while it is the active child.
void RegisterMenuRecord(ChildWindow& window, const MenuState* record);
// The window's menu record, or nullptr.
const MenuState* MenuRecordOf(const ChildWindow& window);
// True when the window enables `command` now: by the condition registered with its handler, else
// by its menu record; false for a command of neither.
bool CommandEnabled(const ChildWindow& window, Command command);

// The main window's actions and toolbar buttons by command, which the menu state is copied onto;
// the main window installs itself.
class CommandSurface {
public:
    virtual ~CommandSurface() = default;
    virtual QAction* commandAction(Command command) const = 0;
    // The toolbar button that gives `command`, or nullptr.
    virtual QToolButton* commandButton(Command command) const = 0;
};
void SetCommandSurface(CommandSurface* surface);
CommandSurface* XCommandSurface();
