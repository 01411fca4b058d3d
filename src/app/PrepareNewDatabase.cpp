// Makes the new label database that the program folder ships beside the program, from which the
// program makes the new databases it needs (the Temp Store and the print queue of a first start,
// the databases the user creates) by copying it.  The build runs it as
//   prepare_new_database <folder holding the preset files> <file to make>
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "app/MadeWhole.h"
#include "core/data/M_SQL.h"
#include "core/data/M_System.h"
#include "platform/vb/Registry.h"
#include "session/M_DBCreate.h"
#include "platform/ui/ScreenPrompts.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenPrompts();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: prepare_new_database <folder of the preset files> <file>\n");
        return 2;
    }
    const QString file = arguments[2];
    // The settings of whoever builds stay untouched: the file takes the options of a program
    // without settings, and each copy the options of its own moment.
    const QString settings = file + ".ini";
    SettingsStoreUseFile(settings);
    SysSetProgramFolder(arguments[1]);
    SysSetPaths();
    gSQL_Init();
    const int exitCode = MakeFileWhole(file, DBMakePrepared);
    QFile::remove(settings);
    return exitCode;
}
