#include "platform/readers/ReaderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

constexpr qint64 kReaderBaseMs = 5000;
constexpr qint64 kReaderBytesPerExtraMs = 1024;

QString gReaderFolder;

QString ReaderProgram(const char* program)
{
    const QString folder = gReaderFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gReaderFolder;
    return QDir(folder).filePath(QString::fromLatin1(program));
}

int ReaderTimeoutMs(const QString& path)
{
    return int(kReaderBaseMs + QFileInfo(path).size() / kReaderBytesPerExtraMs);
}

}  // namespace

void ReaderSetFolder(const QString& folder)
{
    gReaderFolder = folder;
}

ReaderRun ReaderRunOn(const char* program, const QString& path, const QStringList& arguments)
{
    ReaderRun run;
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(ReaderProgram(program), QStringList{path} + arguments, QIODevice::ReadOnly);
    if (!reader.waitForStarted()) {
        run.StartError = reader.errorString();
        return run;
    }
    if (!reader.waitForFinished(ReaderTimeoutMs(path))) {
        reader.kill();
        reader.waitForFinished();
        return run;
    }
    run.Done = reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
    run.Output = reader.readAllStandardOutput();
    return run;
}
