/*
 * Builds the command table by expanding core/CommandList.h into rows, and beside it an index from
 * each command to its row and its place in its menu. Both are function-local statics made at first
 * use, so the index can rely on the table being complete, and neither changes afterwards. The
 * lookups go through the index, while CommandActionName derives a readable name from the row's
 * caption.
 */
#include "core/Commands.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace {

// How a command of the list is given, and its item's state at start.
struct Design {
    CommandReceiver receiver;
    bool enabled;
    bool visible;
};
constexpr Design kMain{CommandReceiver::Main, true, true};
constexpr Design kMainOff{CommandReceiver::Main, false, true};
constexpr Design kHidden{CommandReceiver::Main, true, false};
// A child window's command is disabled until a window's state enables it.
constexpr Design kChild{CommandReceiver::Child, false, true};
constexpr Design kChildQuiet{CommandReceiver::ChildQuiet, false, true};

std::vector<CommandDesign> buildTable()
{
    // The design word of a list entry is pasted onto a k: ChildQuiet takes its three values from
    // kChildQuiet. A new word in the list therefore needs a constant of that name above.
    return {
#define COMMAND(name, menu, caption, shortcut, design) \
    {Command::name, menu, caption, shortcut, k##design.receiver, k##design.enabled, k##design.visible},
#define SEPARATOR(menu) {Command::Count, menu, "-"},
#define SUBMENU(menu, caption, name) {Command::Count, menu, caption, "", CommandReceiver::Main, true, true, name},
#include "core/CommandList.h"
#undef COMMAND
#undef SEPARATOR
#undef SUBMENU
    };
}

struct Index {
    std::array<int, kCommandCount> row{};
    std::array<qint16, kCommandCount> position{};
};

const Index& index()
{
    static const Index built = [] {
        Index result;
        result.row.fill(-1);
        result.position.fill(-1);
        const std::vector<CommandDesign>& table = CommandTable();
        for (int i = 0; i < int(table.size()); ++i) {
            if (!IsCommandRow(table[i]))
                continue;
            const int c = int(table[i].command);
            result.row[c] = i;
            // A command of no menu keeps the position -1.
            if (!*table[i].menu)
                continue;
            // Counts the earlier rows of the same menu, separators and submenus included: after
            // two commands and a separator the next command gets 3. The menu names are compared as
            // text, not as pointers.
            qint16 position = 0;
            for (int j = 0; j < i; ++j)
                position += QByteArray(table[j].menu) == table[i].menu;
            result.position[c] = position;
        }
        return result;
    }();
    return built;
}

}  // namespace

const std::vector<CommandDesign>& CommandTable()
{
    static const std::vector<CommandDesign> table = buildTable();
    return table;
}

bool IsCommandRow(const CommandDesign& row) { return row.command != Command::Count; }

// `command` must be a real command; Command::Count would index past the end of the row array.
const CommandDesign& CommandDesignOf(Command command) { return CommandTable()[index().row[int(command)]]; }

qint16 CommandMenuPosition(Command command) { return index().position[int(command)]; }

// Relies on the enumerators being consecutive. When `first` comes after `last` the result is
// empty.
std::vector<Command> CommandsFromTo(Command first, Command last)
{
    std::vector<Command> commands;
    for (int c = int(first); c <= int(last); ++c)
        commands.push_back(Command(c));
    return commands;
}

QString CommandActionName(Command command)
{
    using enum Command;
    // The range tests hold only while Recent1 to Recent10, and likewise ViewUser1 to ViewUser4,
    // stand together in the command list.
    if (command >= Recent1 && command <= Recent10)
        return QStringLiteral("Open Database");
    if (command >= ViewUser1 && command <= ViewUser4)
        return QStringLiteral("View Database");
    // An ampersand marks the access key; a doubled one is the name's own ampersand.
    const QString caption = QString::fromLatin1(CommandDesignOf(command).caption);
    QString name;
    // At an ampersand the index moves on and the character after it is taken as it is: "&Open..."
    // becomes "Open...", "Cut && Paste" becomes "Cut & Paste", and a lone ampersand at the end is
    // dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        name += caption[i];
    }
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.trimmed();
}
