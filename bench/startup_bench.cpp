// Starting the program, to the main window's start-up finished:
// - in a fresh program folder as the build makes it (with the prepared new database beside the
//   program), where the Temp Store, the print queue and the other files of the data folder are
//   made;
// - a second time in the same folder, where nothing is left to make (the floor).
// All run inside one program, which prints the ratio at the end.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "BenchSupport.h"
#include "core/M_System.h"
#include "platform/vb/Registry.h"
#include "shell/F_Main.h"

namespace {

// A program folder as the build makes it, with empty data folders and a settings file of its
// own; the program's paths point at it while it lives.
class ProgramFolder {
public:
    ProgramFolder()
    {
        const QDir source(QStringLiteral(PROGRAM_DIR));
        for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString target = dir_.filePath(entry.fileName());
            if (!(entry.isDir() ? QDir().mkpath(target) : QFile::copy(entry.filePath(), target)))
                throw std::runtime_error("the program folder could not be copied");
        }
        SysSetProgramFolder(dir_.path());
        SettingsStoreUseFile(dir_.filePath("bench-settings.ini"));
    }
    ~ProgramFolder()
    {
        SysSetProgramFolder(QString());
        SettingsStoreUseFile(QString());
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

private:
    QTemporaryDir dir_;
};

// Loads and shows a main window as the program does and waits for its start-up to end; the
// window is closed and gone afterwards.  With `state`, the closing is left out of its time.
bool Start(benchmark::State* state = nullptr)
{
    auto main = std::make_unique<F_Main>();
    if (!main->Load())
        return false;
    QSignalSpy finished(main.get(), &F_Main::startupFinished);
    main->show();
    const bool ok = finished.wait(60000) && finished.value(0).value(0).toBool();
    if (state)
        state->PauseTiming();
    main->close();
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (state)
        state->ResumeTiming();
    return ok;
}

void FirstStart(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<ProgramFolder>();
        state.ResumeTiming();
        if (!Start(&state))
            state.SkipWithError("start-up failed");
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}

void SecondStart(benchmark::State& state)
{
    ProgramFolder folder;
    if (!Start())
        state.SkipWithError("the first start failed");
    for (auto _ : state)
        if (!Start(&state))
            state.SkipWithError("start-up failed");
}

}  // namespace

BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SecondStart)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("SorvatQZF2011");
    return RunBenchmarks(argc, argv, {{"FirstStart/iterations:3", "SecondStart/iterations:3"}});
}
