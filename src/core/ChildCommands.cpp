/*
 * Keeps each child window's handlers, conditions and menu record in a hidden QObject child of that
 * window, so they go when the window goes. Registering creates that object on first use; the
 * lookups only search for it and treat a window without one as having registered nothing.
 * TriggerCommand runs a handler without asking CommandEnabled, so the enabled state binds only
 * callers that check it.
 */
#include "core/ChildCommands.h"

#include <map>

#include "core/ChildWindow.h"
#include "core/M_MainMenu.h"
#include "core/data/M_ErrorLog.h"

namespace {

// What a window registered, kept as a child object of the window.
class RegisteredCommands : public QObject {
public:
    explicit RegisteredCommands(ChildWindow& window) : QObject(&window) {}

    std::map<Command, std::function<void()>> handlers;
    std::map<Command, std::function<bool()>> conditions;
    const MenuState* menuRecord = nullptr;
};

// Searches the window's children on each call. The class declares no Q_OBJECT, so qobject_cast
// could not tell it from a plain QObject; dynamic_cast can.
RegisteredCommands* registeredOf(const ChildWindow& window)
{
    for (QObject* child : window.children())
        if (auto* found = dynamic_cast<RegisteredCommands*>(child))
            return found;
    return nullptr;
}

RegisteredCommands& registered(ChildWindow& window)
{
    RegisteredCommands* found = registeredOf(window);
    // The new object is owned by the window through its parent, and the next registeredOf finds it
    // there.
    return found ? *found : *new RegisteredCommands(window);
}

// Not owned here; nullptr until a surface is set.
CommandSurface* gSurface = nullptr;

}  // namespace

void RegisterCommand(ChildWindow& window, Command command, std::function<void()> handler,
                     std::function<bool()> enabledWhen)
{
    RegisteredCommands& commands = registered(window);
    commands.handlers[command] = std::move(handler);
    // Registering again without a condition drops the old one, or CommandEnabled would go on
    // asking it instead of the menu record.
    if (enabledWhen)
        commands.conditions[command] = std::move(enabledWhen);
    else
        commands.conditions.erase(command);
}

bool HandlesCommand(const ChildWindow& window, Command command)
{
    const RegisteredCommands* found = registeredOf(window);
    return found && found->handlers.contains(command);
}

void TriggerCommand(ChildWindow& window, Command command)
{
    if (!HandlesCommand(window, command))
        return;
    // A copy: the handler may register the window's commands again while it runs.
    const std::function<void()> handler = registeredOf(window)->handlers.at(command);
    handler();
}

void RegisterMenuRecord(ChildWindow& window, const MenuState* record) { registered(window).menuRecord = record; }

const MenuState* MenuRecordOf(const ChildWindow& window)
{
    const RegisteredCommands* found = registeredOf(window);
    return found ? found->menuRecord : nullptr;
}

bool CommandEnabled(const ChildWindow& window, Command command)
{
    const RegisteredCommands* found = registeredOf(window);
    if (!found)
        return false;
    // A condition settles the answer even when it returns false; the menu record is asked only for
    // a command that has none.
    if (const auto condition = found->conditions.find(command); condition != found->conditions.end())
        return condition->second();
    return found->menuRecord && found->menuRecord->enables(command);
}

QString CommandSource(const char* unit, Command command)
{
    return QStringLiteral("%1 - %2").arg(QLatin1String(unit), CommandActionName(command));
}

std::function<void()> LoggedCommand(const char* unit, Command command, std::function<void()> run)
{
    // The source text is built now, so the returned handler keeps no pointer to `unit`.
    return [source = CommandSource(unit, command), run = std::move(run)] {
        try {
            run();
        } catch (const std::exception& error) {
            ELogTrapped(error, source);
        }
    };
}

void SetCommandSurface(CommandSurface* surface) { gSurface = surface; }

CommandSurface* XCommandSurface() { return gSurface; }
