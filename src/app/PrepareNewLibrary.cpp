// Makes the new cable/connector library that the program folder ships beside the program, which
// the program copies when a start finds no library.  The build runs it as
//   prepare_new_library <file to make>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "core/M_ErrorLog.h"
#include "library/M_CCDB.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: prepare_new_library <file>\n");
        return 2;
    }
    const QString file = arguments[1];
    // Made beside the file and put in its place whole, as programs and tests may be copying it.
    const QString made = file + ".new";
    QFile::remove(made);
    const bool ok = CCDBMakePrepared(made) && std::rename(QFile::encodeName(made).constData(), QFile::encodeName(file).constData()) == 0;
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(gErrRec.Source), qPrintable(gErrRec.Description));
        QFile::remove(made);
    }
    return ok ? 0 : 1;
}
