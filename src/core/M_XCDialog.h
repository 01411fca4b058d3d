#pragma once
#include <QFont>
#include <QString>
#include <QtGlobal>

// The file and font dialogs that recur across the system.  Each starts in gLastDir (none of them
// changes it) and gives false when the user cancels, leaving the out arguments untouched.  The
// out path and file name are written once a name was chosen; `exists` tells whether a file is
// at the chosen path.

// Open (or, with allowCreate, create) a label database.
bool CDLG_DBOpen(QString& path, QString& fileName, qint16& exists, const QString& title, qint16 allowCreate);
// A new name for the open database shown as `currentName`.
bool CDLG_DBRename(const QString& currentName, QString& newPath, QString& newFileName, qint16& exists);
// An existing label database.
bool CDLG_DBSelect(const QString& title, QString& path, QString& fileName, qint16& exists);
// The font sizes, in points, that the font dialog lets the user choose.
inline constexpr int kFontDialogMinSize = 5;
inline constexpr int kFontDialogMaxSize = 72;
// Font name, size (kFontDialogMinSize to kFontDialogMaxSize points), bold, italic, underline and
// strikethrough.
bool CDLG_Font(const QFont& in, QFont& out);
// A general save dialog; `filterIndex` (counted from 1) goes in and comes back as the user left
// it.  `extraFlags` adds common-dialog flags to the dialog's own.
bool CDLG_FileSaveGen(const QString& title, QString& path, QString& fileName, qint16& exists, const QString& filter,
                      const QString& defaultExt, const QString& initialName, qint16& filterIndex, qint32 extraFlags);
bool CDLG_FileOpenGen(const QString& title, QString& path, QString& fileName, qint16& exists, const QString& filter,
                      const QString& defaultExt, const QString& initialName);
