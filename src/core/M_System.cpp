/*
 * Keeps the application, data and project folders in globals, from which the file helpers build
 * full paths at each call. SysSetPaths starts all three from the executable's folder and needs the
 * QCoreApplication to exist.
 */
#include "core/M_System.h"

#include <QCoreApplication>

QString gAppDir;
QString gDataDir;
QString gProjDir;

void SysSetPaths()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    SysSetAppDir(programFolder);
    SysSetDataDir(programFolder);
    SysSetProjDir(programFolder);
}

void SysSetAppDir(const QString& path) { gAppDir = path; }
// Takes the parent folder: passing SysGetDataDir() back in would append the subfolder twice.
void SysSetDataDir(const QString& path) { gDataDir = path + "/data2011-01"; }
void SysSetProjDir(const QString& path) { gProjDir = path + "/DefaultProjects"; }
QString SysGetAppDir() { return gAppDir; }
QString SysGetDataDir() { return gDataDir; }
QString SysGetProjDir() { return gProjDir; }
QString SysDataFile(const QString& name) { return gDataDir + "/" + name; }
QString SysAppFile(const QString& name) { return gAppDir + "/" + name; }
