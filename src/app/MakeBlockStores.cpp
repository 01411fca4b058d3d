// Makes the two block stores that the program folder ships in its data folder: the user store
// with its empty drawings and user library, and the system store with the system library.  The
// build runs it as
//   make_block_stores <data folder>
#include <QGuiApplication>
#include <cstdio>

#include "core/M_ErrorLog.h"
#include "designtools/blocks/M_BlockStore.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make_block_stores <data folder>\n");
        return 2;
    }
    if (!BlockStoresCreate(arguments[1])) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(gErrRec.Source), qPrintable(gErrRec.Description));
        return 1;
    }
    return 0;
}
