/*
 * Builds one temporary program folder per fuzz process and writes inputs into it.
 * FuzzProgramFolder has to run first: gFolder is null until then, and FuzzFolder and
 * FuzzWriteInput dereference it unchecked. A failed setup or write ends the process through
 * qFatal.
 */
#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_System.h"
#include "platform/readers/ReaderProcess.h"
#include "platform/vb/Registry.h"
#include "support/ProgramFolder.h"
#include "support/TestPaths.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

QTemporaryDir* gFolder = nullptr;

}  // namespace

void FuzzProgramFolder()
{
    if (gFolder)
        return;
    // Read while QApplication is constructed, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication refers to argc and argv for as long as it lives, hence the statics.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    InstallScreenPrompts();
    gFolder = new QTemporaryDir;
    if (!gFolder->isValid() || !CopyProgramFolder(ProgramDir(), gFolder->path()))
        qFatal("The fuzz target cannot make its program folder");
    SysSetProgramFolder(gFolder->path());
    SysSetPaths();
    SettingsStoreUseFile(gFolder->filePath("fuzz-settings.ini"));
    ReaderSetFolder(ProgramDir());
    gShowPopups = false;
    gSQL_Init();
}

QString FuzzFolder() { return gFolder->path(); }

QString FuzzWriteInput(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = gFolder->filePath(name);
    QFile file(path);
    // Truncate drops the tail of a longer earlier input of the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(FuzzBytes(data, size)) != qint64(size))
        qFatal("The fuzz target cannot write its input");
    return path;
}

QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
