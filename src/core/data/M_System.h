#pragma once
#include <QString>

namespace dao {
class Database;
class Workspace;
}  // namespace dao

// gBeepMode, gLogOn and gShowPopups live with the log (core/data/M_ErrorLog.h).

// Start-up and shut-down of the core, the three program directories and the program-wide
// settings read at start and written back at exit.

struct OSVersionInfo {
    qint32 Code = 0;
    QString Name;
};

// The program's shipped data folder and the default projects folder, beside the executable.
inline constexpr const char* kDataDirName = "data2011-01";
inline constexpr const char* kProjDirName = "DefaultProjects";

extern QString gAppDir;
extern QString gDataDir;
extern QString gProjDir;

extern qint16 gBackupOnOpen;
extern qint16 gOptFc;
extern qint16 gOptCac;
extern QString gAutoLoadDB[5];  // 1 to 4 are used
extern qint16 gOptDfl;
extern qint32 gDefBackColour;
extern qint32 gDefForeColour;
extern qint16 gOptDefpt;
extern QString gMRU[10];
extern QString gLastDir;
extern qint16 gDefaultView;
extern OSVersionInfo gOSVersion;
extern qint16 gSysMetrics[5];

bool GetOSVers();

void SysSetPaths();
// The program folder SysSetPaths starts from: the executable's folder unless set otherwise.
void SysSetProgramFolder(const QString& path);
void SysSetAppDir(const QString& path);
void SysSetDataDir(const QString& path);
void SysSetProjDir(const QString& path);
QString SysGetAppDir();
QString SysGetDataDir();
QString SysGetProjDir();
QString SysDataFile(const QString& name);
QString SysAppFile(const QString& name);
void SysReadCommandLine();
