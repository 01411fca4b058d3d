/*
 * Starts the application in a fixed order, with the heap settings applied before the application
 * object exists, and ends with exit code 0 when the main window fails to load.
 */
#include "platform/memory/HeapSettings.h"
#include "platform/ui/EnterKeyRule.h"
#include "platform/prompts/Prompts.h"
#include "shell/F_Main.h"
#include "shell/GuardedApplication.h"
#include "platform/ui/ScreenPrompts.h"

int main(int argc, char** argv)
{
    HeapSettingsApply();
    GuardedApplication app(argc, argv);
    InstallScreenPrompts();
    EnterKeyRuleInstall(app);
    QApplication::setApplicationName("SorvatQZF2011");
    SetAppTitle("Vosta Labels");
    F_Main main;
    if (!main.Load())
        return 0;
    main.showMaximized();
    return QApplication::exec();
}
