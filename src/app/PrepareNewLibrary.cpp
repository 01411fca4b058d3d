// Makes the new cable/connector library that the program folder ships beside the program, which
// the program copies when a start finds no library.  The build runs it as
//   prepare_new_library <file to make>
#include <QCoreApplication>
#include <cstdio>

#include "app/MadeWhole.h"
#include "library/M_CCDB.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: prepare_new_library <file>\n");
        return 2;
    }
    return MakeFileWhole(arguments[1], CCDBMakePrepared);
}
