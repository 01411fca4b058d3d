#pragma once
#include <QList>
#include <QString>

class QIODevice;
class QSaveFile;

// Small file-system and printer questions.  Paths use "/"; the folder of a path ends at its last
// "/", and the extension is what follows the last dot of the file name.

// The folder of a file path when it exists, else the project directory.
QString XPathParentDir(const QString& path);
// True for an existing normal file (not a folder), its name beginning with "." or not.
bool XFileExists(const QString& path);
// Makes `bytes` the whole of the file `path`: written beside it and given its name only once
// flushed and synced, so that a full disk, a failing device or a stop part-way leaves the file
// as it was.  Raises 75 with the system's reason.
void XFileWriteWhole(const QString& path, const QByteArray& bytes);
// Writes `size` bytes of `data` to `file` whole: what the system takes only in part (a disk
// filling up) is written on until it is refused, so that the file keeps the system's reason
// (errorString), which a short write alone does not set.  False when refused.
bool XFileWriteAll(QIODevice& file, const char* data, qint64 size);
// Gives `file`, written beside its place, the name of its place once what it holds is on the disk:
// flushed and synced first, since the commit alone gives the name even when the sync fails.  The
// empty text when it took the name; otherwise the system's reason, the file of that name staying
// as it was and nothing left beside it.
QString XFileCommitWhole(QSaveFile& file);
// Gives the file name of `name` the extension `extension` (without the dot), replacing the one
// it has; false, leaving `name` alone, when the file name is empty.
bool XFileSetExt(QString& name, const QString& extension);
// The name of the first normal file that the path or pattern (* and ? in the file name) finds;
// the empty text when none.
QString XDir(const QString& pathOrPattern);
// What a path names, for telling whether two paths name one file: the canonical path of an
// existing file, the cleaned absolute path otherwise.
QString XFileIdentity(const QString& path);
// Where the extension dot of the path's file name stands; -1 when the name has none.
qsizetype XPathExtensionDot(const QString& path);

// An installed printer as the printer list reports it.  CUPS names no port, so Port is empty.
struct InstalledPrinter {
    QString DeviceName;
    QString DriverName;
    QString Port;
};

// The printer whose device (ignoring case), driver and port are all equal; failing that, the
// only one whose device and driver are equal.  False, leaving `index` alone, otherwise.
bool XPrinterFindIn(const QList<InstalledPrinter>& printers, qint16& index, const QString& deviceName,
                    const QString& driverName, const QString& port);
