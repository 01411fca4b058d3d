#pragma once
#include <QString>

#include "core/M_XScreen.h"

namespace dao {
class Database;
class Workspace;
}

// gBeepMode, gLogOn and gShowPopups live with the log (core/M_ErrorLog.h).

// Start-up and shut-down of the core, the three program directories and the program-wide
// settings read at start and written back at exit.

struct OSVersionInfo {
    qint32 Code = 0;
    QString Name;
};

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
// The database engine's default workspace: every database is opened and created through it.
extern dao::Workspace* gWorkspace;

bool System_Init();
bool System_InitDe(bool& cancel);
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

// Label databases in their slots.

// Opens a label database into the first free user slot (an empty path asks the user) and shows
// its first window.  False when it could not be opened; true also when nothing was to be done.
bool NewDBOpen(const QString& path);
// Loads a database of the label structure into `slot` (0 to 4, or the print queue's code).
bool DBSysInfoLoad(const QString& path, const QString& name, qint16 slot, bool askUpgrade,
                   bool addDefaultLabel);
// True when the database holds the tables A, B and C.
bool DBCheckStruct(dao::Database& db);
// The open-time backup copy of a database: "BAK_" before its file name, in its folder.
QString DBBackupName(const QString& path);
// Reads, and with `clear` removes, the view lock of a database that no slot holds.
bool DBLock(const QString& path, bool& lockPresent, bool clear);
// Takes a database out of its slot with all its windows, writing its settings back.
bool DBClose(qint16 slot);
// Sets `any` when a window of any slot is open.
bool DBAnyUserDBsOpen(qint16& any);
// Saves the slot's database under a new name and opens that; the old file returns to its state
// at open time.
bool DBDatabaseSaveAs(qint16 slot);
