/*
 * Holds the program-wide settings and the three directories from which file paths are built.
 * SysSetPaths derives all three from one program folder, and SysDataFile and SysAppFile only join
 * a name to what is stored, so it must run before them.
 */
#include "core/data/M_System.h"

#include <QCoreApplication>

QString gAppDir;
QString gDataDir;
QString gProjDir;

qint16 gBackupOnOpen = 0;
qint16 gOptFc = 0;
qint16 gOptCac = 0;
QString gAutoLoadDB[5];
qint16 gOptDfl = 1;
qint32 gDefBackColour = 12648447;
qint32 gDefForeColour = 0;
qint16 gOptDefpt = -1;
QString gMRU[10];
QString gLastDir;
qint16 gDefaultView = 1;
OSVersionInfo gOSVersion;
qint16 gSysMetrics[5] = {};

// The version table names Windows releases only; on this system the code stays 0.
bool GetOSVers()
{
    gOSVersion.Code = 0;
    return true;
}

namespace {
// Empty means no override. SysSetPaths reads it when called, so setting it later moves nothing
// until SysSetPaths runs again.
QString gProgramFolder;
}

void SysSetProgramFolder(const QString& path) { gProgramFolder = path; }

void SysSetPaths()
{
    const QString programFolder = gProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gProgramFolder;
    SysSetAppDir(programFolder);
    SysSetDataDir(programFolder);
    SysSetProjDir(programFolder);
}

void SysSetAppDir(const QString& path) { gAppDir = path; }
// Takes the parent folder, not the data folder itself: "/opt/app" gives "/opt/app/data2011-01".
void SysSetDataDir(const QString& path) { gDataDir = path + "/" + kDataDirName; }
void SysSetProjDir(const QString& path) { gProjDir = path + "/" + kProjDirName; }
QString SysGetAppDir() { return gAppDir; }
QString SysGetDataDir() { return gDataDir; }
QString SysGetProjDir() { return gProjDir; }
QString SysDataFile(const QString& name) { return gDataDir + "/" + name; }
QString SysAppFile(const QString& name) { return gAppDir + "/" + name; }

void SysReadCommandLine() { (void)QCoreApplication::arguments(); }
