#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// Every command the main window's menus, toolbar and shortcuts give, in the user's terms, in the
// order of the command table (core/CommandList.h).
enum class Command : qint16 {
#define COMMAND(name, menu, caption, shortcut, design) name,
#define SEPARATOR(menu)
#define SUBMENU(menu, caption, name)
#include "core/CommandList.h"
#undef COMMAND
#undef SEPARATOR
#undef SUBMENU
    Count
};

inline constexpr int kCommandCount = int(Command::Count);

// Who carries a command out: the main window, or the active child window (the main window beeps
// when there is none, or with ChildQuiet does nothing).
enum class CommandReceiver { Main, Child, ChildQuiet };

// One row of the command table: a command, or a separator ("-" caption) or submenu of a menu.
// The rows of a menu stand in its order; a command of no menu (a toolbar button's) has menu "".
// Separator and submenu rows carry Command::Count.
struct CommandDesign {
    Command command;
    const char* menu;
    const char* caption;
    const char* shortcut = "";
    CommandReceiver receiver = CommandReceiver::Main;
    bool enabled = true;  // at design, before any state is applied
    bool visible = true;
    const char* submenu = "";
};

// The command table, as core/CommandList.h writes it.
const std::vector<CommandDesign>& CommandTable();
// The command's row.
const CommandDesign& CommandDesignOf(Command command);
// The position of the command's item in its menu, separators counted; -1 for no menu.
qint16 CommandMenuPosition(Command command);
// The command as the user names what it does: its caption without its access key and dots
// ("Print Vosta Labels"); the recent files' and the view slots' items by what they do.
QString CommandActionName(Command command);
// True for the rows that are commands (not separators or submenus).
bool IsCommandRow(const CommandDesign& row);
// The commands from `first` to `last`, both included, in their order.
std::vector<Command> CommandsFromTo(Command first, Command last);
