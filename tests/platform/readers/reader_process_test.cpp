#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/readers/ReaderProcess.h"
#include "support/HangingReader.h"

namespace {

constexpr char kReader[] = "SorvatQZF2011_readxls";

// Whether the process `pid` runs (a process that ended and waits for its parent to be told does not).
bool Runs(pid_t pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && line[state] != 'Z' && line[state] != 'X';
}

// Waits up to `ms` for `done`.
bool WithinMs(int ms, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

// A program killed while it waits for a reader leaves no reader running.
TEST(ReaderProcess, AReaderEndsWithTheProgramThatStartedIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(WriteHangingReader(folder.path(), kReader));
    ReaderSetFolder(folder.path());
    const pid_t program = fork();
    if (program == 0) {
        ReaderRunOn(kReader, folder.filePath("book.xls"));
        _exit(0);
    }
    ASSERT_GT(program, 0);
    const bool started = WithinMs(5000, [&] { return HangingReaderPid(folder.path()) > 0; });
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    ReaderSetFolder(QString());
    ASSERT_TRUE(started);
    const pid_t reader = HangingReaderPid(folder.path());
    EXPECT_TRUE(WithinMs(3000, [&] { return !Runs(reader); })) << "the reader outlives its program";
    if (Runs(reader))
        kill(reader, SIGKILL);
}
