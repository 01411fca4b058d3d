// Makes the new label database that the program folder ships beside the program, from which the
// program makes the new databases it needs (the Temp Store and the print queue of a first start,
// the databases the user creates) by copying it.  The build runs it as
//   prepare_new_database <folder holding the preset files> <file to make>
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "core/M_System.h"
#include "platform/vb/Registry.h"
#include "session/M_DBCreate.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: prepare_new_database <folder of the preset files> <file>\n");
        return 2;
    }
    const QString file = arguments[2];
    // Made beside the file and put in its place whole, as programs and tests may be copying it.
    const QString made = file + ".new";
    // The settings of whoever builds stay untouched: the file takes the options of a program
    // without settings, and each copy the options of its own moment.
    const QString settings = file + ".ini";
    SettingsStoreUseFile(settings);
    SysSetProgramFolder(arguments[1]);
    SysSetPaths();
    gSQL_Init();
    QFile::remove(made);
    const bool ok = DBMakePrepared(made) && std::rename(QFile::encodeName(made).constData(), QFile::encodeName(file).constData()) == 0;
    QFile::remove(settings);
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(gErrRec.Source), qPrintable(gErrRec.Description));
        QFile::remove(made);
    }
    return ok ? 0 : 1;
}
