#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/sheets/SheetTable.h"
#include "platform/sheets/SheetWorkbookStream.h"
#include "platform/vb/VbError.h"

namespace {

// The reader gets five seconds, and a millisecond more for each kilobyte of the file; a reader
// that takes longer has hung on a damaged file.
constexpr qint64 kReaderBaseMs = 5000;
constexpr qint64 kReaderBytesPerExtraMs = 1024;

QString gReaderFolder;

[[noreturn]] void NotAWorkbook(const QString& path)
{
    throw VbError(3274, QStringLiteral("External table is not in the expected format: %1").arg(QFileInfo(path).fileName()));
}

QString ReaderProgram()
{
    const QString folder = gReaderFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gReaderFolder;
    return QDir(folder).filePath(QString::fromLatin1(kSheetReaderName));
}

int ReaderTimeoutMs(const QString& path)
{
    return int(kReaderBaseMs + QFileInfo(path).size() / kReaderBytesPerExtraMs);
}

}  // namespace

void SheetSetReaderFolder(const QString& folder)
{
    gReaderFolder = folder;
}

std::vector<SheetTable> SheetReadWorkbook(const QString& path)
{
    // The workbook is read by a process of its own, so that a reader that crashes or hangs on a
    // damaged file ends only that process: here the file just cannot be read.
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(ReaderProgram(), {path}, QIODevice::ReadOnly);
    if (!reader.waitForStarted())
        throw VbError(3274, QStringLiteral("The workbook reader cannot be started: %1").arg(reader.errorString()));
    if (!reader.waitForFinished(ReaderTimeoutMs(path))) {
        reader.kill();
        reader.waitForFinished();
        NotAWorkbook(path);
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        NotAWorkbook(path);
    std::vector<SheetTable> tables;
    if (!SheetTablesRead(reader.readAllStandardOutput(), tables))
        NotAWorkbook(path);
    return tables;
}
