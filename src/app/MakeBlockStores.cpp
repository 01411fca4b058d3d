// Makes the two block stores that the program folder ships in its data folder: the user store
// with its empty drawings and user library, and the system store with the system library.  A
// user store already there holds the user's drawings and blocks and is kept; the system store is
// made anew.  The build runs it as
//   make_block_stores <data folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "core/data/M_ErrorLog.h"
#include "designtools/blocks/M_BlockStore.h"

namespace {

// Makes both stores in a folder of their own and moves the system store into `folder`.
bool RemakeSystemStore(const QString& folder)
{
    QTemporaryDir made;
    if (!made.isValid() || !BlockStoresCreate(made.path()))
        return false;
    const QString target = QDir(folder).filePath(kSystemBlockStoreName);
    const QString next = target + ".new";
    QFile::remove(next);
    return QFile::copy(QDir(made.path()).filePath(kSystemBlockStoreName), next)
           && (!QFile::exists(target) || QFile::remove(target)) && QFile::rename(next, target);
}

}  // namespace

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
    const QString folder = arguments[1];
    const bool userStoreKept = QFile::exists(QDir(folder).filePath(kUserBlockStoreName));
    if (!(userStoreKept ? RemakeSystemStore(folder) : BlockStoresCreate(folder))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(gErrRec.Source), qPrintable(gErrRec.Description));
        return 1;
    }
    return 0;
}
