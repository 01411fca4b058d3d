#include "core/ChildCommands.h"

#include <QByteArray>
#include <map>

#include "core/ChildWindow.h"

namespace {

// What a window registered, kept as a child object of the window.
class RegisteredCommands : public QObject {
public:
    explicit RegisteredCommands(ChildWindow& window) : QObject(&window) {}

    std::map<Command, std::function<void()>> handlers;
    const MenuState* menuRecord = nullptr;
};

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
    return found ? *found : *new RegisteredCommands(window);
}

// The menu handler of the command's menu, with the command's place in it.
void runMenuHandler(ChildWindow& window, Command command)
{
    using Handler = void (ChildWindow::*)(qint16&);
    static const std::pair<const char*, Handler> kHandlers[] = {
        {"MF", &ChildWindow::MF_Cmds},  {"ME_", &ChildWindow::ME_Cmds}, {"MR", &ChildWindow::FMR_Cmds},
        {"MI", &ChildWindow::FMI_Cmds}, {"MC", &ChildWindow::FMC_Cmds}, {"MDE_", &ChildWindow::MDE_Cmds},
        {"MT", &ChildWindow::FMT_Cmds},
    };
    const QByteArray menu = CommandDesignOf(command).menu;
    qint16 position = CommandMenuPosition(command);
    for (const auto& [name, handler] : kHandlers)
        if (menu == name)
            (window.*handler)(position);
}

CommandSurface* gSurface = nullptr;

}  // namespace

void RegisterCommand(ChildWindow& window, Command command, std::function<void()> handler)
{
    registered(window).handlers[command] = std::move(handler);
}

bool HandlesCommand(const ChildWindow& window, Command command)
{
    const RegisteredCommands* found = registeredOf(window);
    return found && found->handlers.contains(command);
}

void TriggerCommand(ChildWindow& window, Command command)
{
    if (HandlesCommand(window, command)) {
        const std::function<void()> handler = registeredOf(window)->handlers.at(command);
        handler();
        return;
    }
    runMenuHandler(window, command);
}

void RegisterMenuRecord(ChildWindow& window, const MenuState* record) { registered(window).menuRecord = record; }

bool CommandEnabled(const ChildWindow& window, Command command)
{
    const RegisteredCommands* found = registeredOf(window);
    return found && found->menuRecord && MenuStateEnables(*found->menuRecord, command);
}

void SetCommandSurface(CommandSurface* surface) { gSurface = surface; }

CommandSurface* XCommandSurface() { return gSurface; }
