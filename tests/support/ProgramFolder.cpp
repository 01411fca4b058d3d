/*
 * Fills a temporary folder from the program's directory and points the program's paths and
 * settings at it for one test.
 */
#include "support/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "core/data/M_System.h"
#include "platform/vb/Registry.h"
#include "support/TestPaths.h"

bool CopyProgramFolder(const QString& from, const QString& to)
{
    bool ok = true;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + "/" + entry.fileName();
        // Tested before isExecutable(), which is also true for directories that can be entered.
        // With `ok` last, the remaining entries are still handled after a failure.
        if (entry.isDir())
            ok = QDir().mkpath(target) && ok;
        else if (entry.isExecutable())
            ok = QFile::link(entry.absoluteFilePath(), target) && ok;
        else
            ok = QFile::copy(entry.filePath(), target) && ok;
    }
    return ok;
}

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(temp_.isValid());
    ASSERT_TRUE(CopyProgramFolder(ProgramDir(), temp_.path()));
    SysSetProgramFolder(temp_.path());
    SysSetPaths();
    SettingsStoreUseFile(settingsFile());
}

void ProgramFolderTest::TearDown()
{
    SysSetProgramFolder(QString());
    SettingsStoreUseFile(QString());
}

QString ProgramFolderTest::dataDir() const { return SysGetDataDir(); }

QString ProgramFolderTest::settingsFile() const { return temp_.path() + "/test-settings.ini"; }
