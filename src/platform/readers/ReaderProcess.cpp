#include "platform/readers/ReaderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/vb/VbError.h"

namespace {

constexpr qint32 kOperationCancelled = 3059;
constexpr qint64 kReaderBaseMs = 5000;
constexpr qint64 kReaderBytesPerExtraMs = 1024;
// The reader's own limit lies this far beyond the program's wait, so that the program's kill
// comes first while it lives.
constexpr int kReaderOwnLimitExtraSeconds = 5;
// A wait is shown once it has lasted this long, and looked at again after each slice.
constexpr int kWaitShownAfterMs = 400;
constexpr int kWaitSliceMs = 50;

QString gReaderFolder;
ReaderWaitView* gWaitView = nullptr;

QString ReaderProgram(const char* program)
{
    const QString folder = gReaderFolder.isEmpty() ? QCoreApplication::applicationDirPath() : gReaderFolder;
    return QDir(folder).filePath(QString::fromLatin1(program));
}

int ReaderTimeoutMs(const QString& path)
{
    return int(kReaderBaseMs + QFileInfo(path).size() / kReaderBytesPerExtraMs);
}

// Bounds the reader's process, in the child before the reader runs: it is killed when the
// program ends (also when the program ended before this), and ends by itself after `seconds` of
// processor time or of waiting.  Only calls that are safe between fork and exec.
void BoundReader(pid_t program, unsigned int seconds)
{
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != program)
        _exit(127);
    // At the hard limit the process is killed, where the soft limit's signal would dump a core.
    const rlimit cpu{seconds, seconds};
    setrlimit(RLIMIT_CPU, &cpu);
    alarm(seconds);
}

// Shows the wait for a reader from its first moment on and ends the showing on every path.
class ShownWait {
public:
    explicit ShownWait(const QString& path) : path_(path) { clock_.start(); }
    ~ShownWait()
    {
        if (shown_)
            gWaitView->ended();
    }
    ShownWait(const ShownWait&) = delete;
    ShownWait& operator=(const ShownWait&) = delete;

    qint64 elapsed() const { return clock_.elapsed(); }
    bool cancelled()
    {
        if (!shown_ && elapsed() >= kWaitShownAfterMs) {
            shown_ = true;
            gWaitView->shown(path_);
        }
        return shown_ && gWaitView->cancelled();
    }

private:
    const QString path_;
    QElapsedTimer clock_;
    bool shown_ = false;
};

// Waits for the reader to end within `timeoutMs`; false when it did not or the user ended the
// wait (then `cancelled` is set).
bool WaitForReader(QProcess& reader, const QString& path, int timeoutMs, bool& cancelled)
{
    if (!gWaitView)
        return reader.waitForFinished(timeoutMs);
    ShownWait wait(path);
    while (!reader.waitForFinished(kWaitSliceMs)) {
        // The message loop may have seen the reader end.
        if (reader.state() == QProcess::NotRunning)
            return true;
        if (wait.elapsed() >= timeoutMs)
            return false;
        if (wait.cancelled()) {
            cancelled = true;
            return false;
        }
    }
    return true;
}

}  // namespace

void ReaderSetFolder(const QString& folder) { gReaderFolder = folder; }

void ReaderSetWaitView(ReaderWaitView* view) { gWaitView = view; }

ReaderRun ReaderRunOn(const char* program, const QString& path, const QStringList& arguments)
{
    ReaderRun run;
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardErrorFile(QProcess::nullDevice());
    const int timeoutMs = ReaderTimeoutMs(path);
    const pid_t self = getpid();
    const auto ownLimit = unsigned(timeoutMs / 1000 + kReaderOwnLimitExtraSeconds);
    reader.setChildProcessModifier([self, ownLimit] { BoundReader(self, ownLimit); });
    reader.start(ReaderProgram(program), QStringList{path} + arguments, QIODevice::ReadOnly);
    if (!reader.waitForStarted()) {
        run.StartError = reader.errorString();
        return run;
    }
    bool cancelled = false;
    if (!WaitForReader(reader, path, timeoutMs, cancelled)) {
        reader.kill();
        reader.waitForFinished();
        if (cancelled)
            throw VbError(kOperationCancelled, QStringLiteral("Operation canceled by user."));
        return run;
    }
    run.Done = reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
    run.Output = reader.readAllStandardOutput();
    return run;
}

bool ReaderWaitCancelled(const std::exception& error)
{
    const auto* raised = dynamic_cast<const VbError*>(&error);
    return raised && raised->Number == kOperationCancelled;
}
