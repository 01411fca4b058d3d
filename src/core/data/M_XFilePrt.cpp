#include "core/data/M_XFilePrt.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

#include "core/data/M_System.h"
#include "core/data/M_XStrings.h"
#include "platform/vb/VbError.h"

namespace {

qsizetype fileNameStart(const QString& path) { return path.lastIndexOf('/') + 1; }

bool isPattern(const QString& name) { return name.contains('*') || name.contains('?'); }

// Writes what the file holds to the disk; false, with errno, when the disk refuses it.
bool syncToDisk(QSaveFile& file)
{
    int synced;
    do
        synced = ::fdatasync(file.handle());
    while (synced != 0 && errno == EINTR);
    return synced == 0;
}

// Drops what was written beside the file's place, leaving the file of its name as it was.
QString abandon(QSaveFile& file, const QString& reason)
{
    file.cancelWriting();
    file.commit();
    return reason;
}

}  // namespace

qsizetype XPathExtensionDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf('.');
    return dot >= fileNameStart(path) ? dot : -1;
}

QString XPathParentDir(const QString& path)
{
    const qsizetype separator = path.lastIndexOf('/');
    if (separator < 0)
        return SysGetProjDir();
    const QString directory = separator == 0 ? QStringLiteral("/") : path.left(separator);
    return QFileInfo(directory).isDir() ? directory : SysGetProjDir();
}

QString XFileIdentity(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void XFileWriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered: a write the system refuses fails here, where the save sees it, and never only in
    // the flush at the commit, which would give the name to a short file.
    QString failure;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !XFileWriteAll(file, bytes.constData(), bytes.size()))
        failure = file.errorString();
    else
        failure = XFileCommitWhole(file);
    if (!failure.isEmpty())
        throw VbError(vbErr::PathFileAccessError,
                      VbErrorText(vbErr::PathFileAccessError) + ": " + path + ": " + failure);
}

bool XFileWriteAll(QIODevice& file, const char* data, qint64 size)
{
    for (qint64 written = 0; written < size;) {
        const qint64 taken = file.write(data + written, size - written);
        if (taken <= 0)
            return false;
        written += taken;
    }
    return true;
}

QString XFileCommitWhole(QSaveFile& file)
{
    // A write refused before keeps its reason only until the commit closes the file.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return abandon(file, file.errorString());
    if (!syncToDisk(file))
        return abandon(file, QString::fromLocal8Bit(std::strerror(errno)));
    return file.commit() ? QString() : file.errorString();
}

bool XFileExists(const QString& path)
{
    // A name beginning with "." only keeps a file out of folder listings: named, it exists.
    return QFileInfo(path).isFile();
}

bool XFileSetExt(QString& name, const QString& extension)
{
    if (fileNameStart(name) >= name.size())
        return false;
    name = XStrChangeExt(name, extension);
    return true;
}

QString XDir(const QString& pathOrPattern)
{
    const qsizetype start = fileNameStart(pathOrPattern);
    const QString fileName = pathOrPattern.mid(start);
    if (!isPattern(fileName))
        return XFileExists(pathOrPattern) ? fileName : QString();
    const QDir folder(start > 0 ? pathOrPattern.left(start) : QStringLiteral("."));
    return folder.entryList({fileName}, QDir::Files, QDir::Name).value(0);
}

bool XPrinterFindIn(const QList<InstalledPrinter>& printers, qint16& index, const QString& deviceName,
                    const QString& driverName, const QString& port)
{
    qsizetype deviceAndDriverMatch = -1;
    int deviceAndDriverMatches = 0;
    for (qsizetype i = 0; i < printers.size(); ++i) {
        const InstalledPrinter& printer = printers[i];
        if (printer.DeviceName.compare(deviceName, Qt::CaseInsensitive) != 0 || printer.DriverName != driverName)
            continue;
        if (printer.Port == port) {
            index = qint16(i);
            return true;
        }
        deviceAndDriverMatch = i;
        ++deviceAndDriverMatches;
    }
    if (deviceAndDriverMatches != 1)
        return false;
    index = qint16(deviceAndDriverMatch);
    return true;
}
