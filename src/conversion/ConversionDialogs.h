#pragma once
#include <QString>

// The file dialogs of the conversions.  Each starts in the last folder used and gives false when
// the user cancelled or chose a name of four characters or fewer; otherwise the chosen path and
// whether a file is there.

// The name of the new label database; a name with another extension is given CLD.
bool W2DBNameDialog(QString& path, bool& exists);
// The version-1 database to convert.
bool W1DBSelectDialog(QString& path, bool& exists);
// The DOS label file to convert.
bool DOSFileSelectDialog(QString& path, bool& exists);

// Asks for the old file with `dialog`; a file that is not there is reported.  False when there is
// none to convert.
bool OldFileChoose(bool (*dialog)(QString& path, bool& exists), QString& path);

// Asks for the name of the new label database until the user gives one that no file has and
// whose folder is not `refusedFolder` (letter case aside; empty: any folder), each refusal
// explained in a message.  False when the user gave up.
bool W2DBNameAsk(QString& path, const QString& refusedFolder = QString());

// Shows a message of the conversions: the text, a line break and the path concerned.
void ConversionMessage(const QString& text, const QString& path);

// Tells in the status line and the log, without a message box, that the conversion into `newPath`
// failed and made no database; the failure itself was reported where it happened.
void ConversionFailedReport(const QString& newPath);
