// The random-input test: runs the program with its main window and sends it seeded random input
// over every kind of window (tests/monkey/MonkeyDriver.h).  Each seed runs in a process of its
// own, so that a crash or a hang is reported with its seed and the log of inputs that led there.
//
//   test_monkey [--seeds 1,2,3 | --time seconds] [--actions n] [--hang seconds] [--keep folder]
//   test_monkey --replay log [--large 1]   sends the inputs of a log again
//
// One seed in three opens, in place of the first sample database, a large one (20,000 cables over
// 300 equipment), made once per run and copied for each such seed; --large 1 takes it for every
// seed.
//
// A run fails when the program crashes, when its main thread handles no event for --hang
// seconds, or when a database file it leaves fails PRAGMA integrity_check.  The logs of failed
// runs are kept in --keep (monkey-failures/ of the working folder by default).
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <map>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <execinfo.h>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/data/M_CIDRecord.h"
#include "core/data/M_DBKit.h"
#include "core/data/M_Misc.h"
#include "core/data/M_SQL.h"
#include "core/data/M_System.h"
#include "monkey/MonkeyDriver.h"
#include "monkey/MonkeyPrompts.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/memory/HeapSettings.h"
#include "platform/print/PrinterDevice.h"
#include "platform/readers/ReaderProcess.h"
#include "platform/ui/EnterKeyRule.h"
#include "shell/F_Main.h"
#include "shell/GuardedApplication.h"
#include "support/LargeDatabase.h"
#include "support/ProgramFolder.h"
#include "support/TestPaths.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

// The program's windows and boxes as the run names those it met (MonkeyDriver::windowsSeen).  The
// distribution-file import window is left out: no menu item or key of the program opens it.
const QStringList kProgramWindows = {
    "F_Main",        "F_CLGrid",       "F_CLabel",         "F_Wedit",       "F_Layout",
    "F_Schematic",   "f_Equipment",    "f_signals",        "f_allnoteit",   "F_CabCon",
    "F_PstEdit",     "F_ImportDBases", "f_CVNotepad",      "FM_AddLab",     "FM_BlkEleInfo",
    "FM_BlockBlder", "FM_BlockView",   "FM_BlockViewUtil", "FM_Browse",     "FM_Cancel",
    "FM_ColEdit",    "FM_ColSel",      "FM_CopyLab",       "FM_DBTables",   "FM_DelLab",
    "FM_Find",       "FM_HelpAbout",   "FM_IncDec",        "FM_LabFBrowse", "FM_LabPrtOptions",
    "FM_LabType",    "FM_Options",     "FM_SetColumn",     "FM_Unique",     "F_LabPrtDlg",
    "F_Props",       "F_Splash",       "fm_CableSel",      "fm_Coloursel",  "fm_DelimImport",
    "fm_EqProp",     "fm_ReportGen",   "fm_dbutils",       "fm_equdoc",     "fm_prtselect",
    "fm_qzfsigfilt", "fm_schprt",      "fm_sort",          "ff_ecprops",    "QDialog:GridListPreview",
    "QMessageBox",   "QInputDialog",   "QColorDialog",     "QFontDialog",
};

enum Exit : int { kPassed = 0, kUnsound = 2, kHung = 3, kNoStart = 4 };

struct Options {
    std::vector<quint32> seeds;
    int seconds = 0;
    int actions = 300;
    int intervalMs = 15;
    int hangSeconds = 8;
    QString keep = QStringLiteral("monkey-failures");
    QString replay;
    QString folder;
    int large = 0;
    // The large sample database of the run, made by the first seed that opens it.
    QString largeFile;
};

// The seeds that open the large sample database.
bool opensLarge(const Options& o, quint32 seed) { return o.large != 0 || seed % 3 == 0; }

Options parse(const QStringList& args)
{
    Options o;
    const std::map<QString, int*> numbers = {{"--time", &o.seconds},
                                             {"--actions", &o.actions},
                                             {"--interval", &o.intervalMs},
                                             {"--hang", &o.hangSeconds},
                                             {"--large", &o.large}};
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& arg = args[i];
        const QString& value = args[i + 1];
        if (const auto number = numbers.find(arg); number != numbers.end())
            *number->second = value.toInt();
        else if (arg == "--seeds" || arg == "--seed")
            for (const QString& seed : value.split(',', Qt::SkipEmptyParts))
                o.seeds.push_back(seed.toUInt());
        else if (arg == "--keep")
            o.keep = value;
        else if (arg == "--replay")
            o.replay = QFileInfo(value).absoluteFilePath();
        else if (arg == "--child")
            o.folder = value;
        else if (arg == "--large-file")
            o.largeFile = value;
    }
    return o;
}

// ---- the run of one seed, in its own process ----

void printStack()
{
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
}

// Writes without taking memory: the heap may be what failed.
void say(const char* text) { [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, strlen(text)); }

void crashed(int signal)
{
    say("monkey: ");
    say(strsignal(signal));
    say("; stack:\n");
    printStack();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void stackOfHang(int) { printStack(); }

// A thread that ends the process when the main thread has handled no event for `seconds`, after
// the main thread has printed where it is.
void watchForHangs(int seconds)
{
    static std::atomic<qint64> lastBeat;
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    lastBeat = now();
    auto* beat = new QTimer(qApp);
    QObject::connect(beat, &QTimer::timeout, [now] { lastBeat = now(); });
    beat->start(100);
    std::signal(SIGUSR2, stackOfHang);
    const pthread_t mainThread = pthread_self();
    std::thread([seconds, now, mainThread] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (now() - lastBeat < seconds * 1000)
                continue;
            dprintf(STDERR_FILENO, "monkey: hang: the main thread handled no event for %d s; its stack:\n", seconds);
            pthread_kill(mainThread, SIGUSR2);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            _exit(kHung);
        }
    }).detach();
}

// The first sample database of a seed: the run's large one copied (made first when no seed has
// made it yet), or a small one of its own.
bool makeFirstSample(const QString& file, const Options& o)
{
    if (o.largeFile.isEmpty())
        return MakeSampleDatabase(file, 300, 1);
    if (!QFile::exists(o.largeFile)) {
        const QString made = o.largeFile + ".making";
        QFile::remove(made);
        if (!MakeSampleDatabase(made, kLargeLabels, 3, kLargeEquipment) || !QFile::rename(made, o.largeFile))
            return false;
    }
    return QFile::copy(o.largeFile, file);
}

// Every database file under `folder` that fails SQLite's integrity check, with what it says.
QStringList unsoundDatabases(const QString& folder)
{
    QStringList unsound;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3", 16))
            continue;
        try {
            dao::DatabasePtr db = DBWorkspace().OpenDatabase(path, false, true);
            dao::Statement check = db->connection().prepareOnce("PRAGMA integrity_check");
            const QString result = check.step() ? check.value(0).toString() : QStringLiteral("no answer");
            if (result != "ok")
                unsound << path + ": " + result;
        } catch (const std::exception& error) {
            fprintf(stderr, "monkey: %s not checked: %s\n", qPrintable(path), error.what());
        }
    }
    return unsound;
}

std::vector<MonkeyAction> readLog(const QString& path)
{
    std::vector<MonkeyAction> actions;
    QFile log(path);
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty())
                actions.push_back(MonkeyAction::fromLine(QString::fromUtf8(line)));
    return actions;
}

// Opens a sample database through File > Open, choosing it in the file dialog.
void openThroughMenu(std::vector<MonkeyAction>& actions, const QString& name)
{
    actions.push_back({"menu", "main", {"File"}});
    actions.push_back({"item", "popup", {"Open Database"}});
    actions.push_back({"pick", "MonkeyChoice", {name}});
}

// Leaves out of the run's output what the offscreen platform and the test's own events say on
// every window and click.
QtMessageHandler gStandardMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith("This plugin does not support") && !text.contains("not accepted by receiving widget"))
        gStandardMessages(type, context, text);
}

int runSeed(int argc, char** argv, const Options& o)
{
    gStandardMessages = qInstallMessageHandler(quietMessages);
    HeapSettingsApply();
    GuardedApplication app(argc, argv);
    InstallScreenPrompts();
    EnterKeyRuleInstall(app);
    QApplication::setApplicationName("SorvatQZF2011");
    SetAppTitle("Vosta Labels");
#ifndef __SANITIZE_ADDRESS__
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, crashed);
#endif
    std::signal(SIGABRT, crashed);
    void* frame = nullptr;
    backtrace(&frame, 1);  // loads what the stack printing needs while the heap is sound

    const QString program = o.folder + "/program";
    const QString work = o.folder + "/work";
    QDir().mkpath(program);
    QDir().mkpath(work);
    if (!CopyProgramFolder(ProgramDir(), program))
        return kNoStart;
    // The data folder too: the block designer's libraries are there.
    for (const QFileInfo& folder : QDir(ProgramDir()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!CopyProgramFolder(folder.absoluteFilePath(), program + "/" + folder.fileName()))
            return kNoStart;
    SysSetProgramFolder(program);
    SysSetPaths();
    ReaderSetFolder(program);
    gCIDDefault = CIDDefaults();
    gSQL_Init();
    if (!makeFirstSample(work + "/Plant.CLD", o) || !MakeSampleDatabase(work + "/Yard.CLD", 40, 2)) {
        fprintf(stderr, "monkey: the sample databases could not be made\n");
        return kNoStart;
    }
    // A text file of cables for the import to read.
    if (QFile text(work + "/Cables.txt"); text.open(QIODevice::WriteOnly))
        text.write(
            "Cable ID,End A,End B,Signal\r\nC9001,Rack 1,Rack 2,Signal 1\r\nC9002,Rack 3,Rack 9,\r\n\"C9003\",\"Rack, 4\",,\r\n");
    // The label printer last chosen is installed under another name now: the print dialog asks
    // which printer to take.
    XSettingSave("lpdv", "Label Printer");
    XSettingSave("lpdr", QtPrinterDevice::kPdfDriverName);
    XSettingSave("lppo", work + "/labels.pdf");
    // Help pages and documents open nowhere outside the program.
    MonkeyUrls urls;
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &urls, "open");
    MonkeyPrompts prompts(work);

    watchForHangs(o.hangSeconds);
    auto main = std::make_unique<F_Main>();
    if (!main->Load())
        return kNoStart;
    const quint32 seed = o.seeds.empty() ? 0 : o.seeds.front();
    MonkeyDriver driver(*main, seed, o.actions, o.intervalMs, o.folder + "/actions.log");
    QObject::connect(main.get(), &F_Main::startupFinished, &driver, [](bool ok) {
        if (!ok)
            QApplication::exit(kNoStart);
    });
    if (o.replay.isEmpty()) {
        std::vector<MonkeyAction> opening;
        openThroughMenu(opening, "Plant.CLD");
        openThroughMenu(opening, "Yard.CLD");
        driver.start(opening);
    } else {
        driver.replay(readLog(o.replay));
    }
    QObject::connect(&driver, &MonkeyDriver::finished, &app, [](bool mainClosed) {
        if (!mainClosed)
            fprintf(stderr, "monkey: the main window did not close\n");
        QApplication::exit(kPassed);
    });
    main->showMaximized();
    const int code = QApplication::exec();
    QFile seen(o.folder + "/windows.txt");
    if (seen.open(QIODevice::WriteOnly))
        seen.write(driver.windowsSeen().join('\n').toUtf8());
    if (code != kPassed)
        return code;
    main.reset();
    const QStringList unsound = unsoundDatabases(o.folder);
    for (const QString& file : unsound)
        fprintf(stderr, "monkey: database fails its integrity check: %s\n", qPrintable(file));
    return unsound.isEmpty() ? kPassed : kUnsound;
}

// ---- the runs of the seeds, each a child process ----

QString tail(const QString& path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList all = QString::fromUtf8(file.readAll()).split('\n');
    return all.mid(std::max<qsizetype>(0, all.size() - lines - 1)).join('\n');
}

int countLines(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

struct RunResult {
    bool passed = false;
    QString what;
    int actions = 0;
    QStringList windows;
};

// Runs one seed (or a replay) in a child process whose files, settings and temporary files all
// stay in `folder`, and which can reach no printer.
RunResult runChild(const char* self, const Options& o, quint32 seed, const QString& folder)
{
    const QString home = folder + "/home";
    const QString runtime = folder + "/runtime";
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList args{self,
                     "--child",
                     folder,
                     "--seed",
                     QString::number(seed),
                     "--actions",
                     QString::number(o.actions),
                     "--interval",
                     QString::number(o.intervalMs),
                     "--hang",
                     QString::number(o.hangSeconds)};
    if (!o.replay.isEmpty())
        args << "--replay" << o.replay;
    if (!o.largeFile.isEmpty() && opensLarge(o, seed))
        args << "--large-file" << o.largeFile;
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", qPrintable(home), 1);
        setenv("XDG_CONFIG_HOME", qPrintable(home + "/.config"), 1);
        setenv("XDG_DATA_HOME", qPrintable(home + "/.local/share"), 1);
        setenv("XDG_CACHE_HOME", qPrintable(home + "/.cache"), 1);
        setenv("XDG_RUNTIME_DIR", qPrintable(runtime), 1);
        setenv("TMPDIR", qPrintable(folder), 1);
        setenv("CUPS_SERVER", qPrintable(folder + "/no-print-server"), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (chdir(qPrintable(folder)) != 0)
            _exit(kNoStart);
        const int output = open(qPrintable(folder + "/output.txt"), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        std::vector<QByteArray> bytes;
        for (const QString& arg : args)
            bytes.push_back(arg.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& arg : bytes)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    // A child that neither ends nor is ended by its watchdog is ended here.
    const int limitMs = 60000 + o.actions * (o.intervalMs + 400);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (clock.elapsed() > limitMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return {false, QStringLiteral("did not end within %1 s").arg(limitMs / 1000),
                    countLines(folder + "/actions.log")};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    RunResult result{false, {}, countLines(folder + "/actions.log"), {}};
    if (QFile seen(folder + "/windows.txt"); seen.open(QIODevice::ReadOnly))
        result.windows = QString::fromUtf8(seen.readAll()).split('\n', Qt::SkipEmptyParts);
    if (WIFSIGNALED(status))
        result.what =
            QStringLiteral("crashed with signal %1 (%2)").arg(WTERMSIG(status)).arg(strsignal(WTERMSIG(status)));
    else if (WEXITSTATUS(status) == kHung)
        result.what = QStringLiteral("hung");
    else if (WEXITSTATUS(status) == kUnsound)
        result.what = QStringLiteral("left a database that fails its integrity check");
    else if (WEXITSTATUS(status) == kNoStart)
        result.what = QStringLiteral("did not start");
    else if (WEXITSTATUS(status) != kPassed)
        result.what = QStringLiteral("ended with code %1").arg(WEXITSTATUS(status));
    else
        result.passed = true;
    return result;
}

int runSeeds(const char* self, Options o)
{
    const QString keep = QFileInfo(o.keep).absoluteFilePath();
    QTemporaryDir base;
    QElapsedTimer clock;
    clock.start();
    std::random_device fresh;
    if (!o.replay.isEmpty())
        o.seeds = {1};
    o.largeFile = base.path() + "/Large.CLD";
    int runs = 0, large = 0, actions = 0, failures = 0;
    QSet<QString> windows;
    for (size_t next = 0;; ++next) {
        quint32 seed = 0;
        if (o.seconds > 0) {
            if (clock.elapsed() >= o.seconds * 1000LL)
                break;
            seed = fresh();
        } else if (next < o.seeds.size()) {
            seed = o.seeds[next];
        } else {
            break;
        }
        const QString folder = base.path() + "/" + QString::number(seed);
        QDir().mkpath(folder);
        const RunResult result = runChild(self, o, seed, folder);
        ++runs;
        large += opensLarge(o, seed) ? 1 : 0;
        actions += result.actions;
        windows.unite(QSet<QString>(result.windows.begin(), result.windows.end()));
        if (!result.passed) {
            ++failures;
            QDir().mkpath(keep);
            const QString log = keep + QStringLiteral("/seed-%1.log").arg(seed);
            QFile::remove(log);
            QFile::copy(folder + "/actions.log", log);
            QFile::remove(keep + QStringLiteral("/seed-%1.output").arg(seed));
            QFile::copy(folder + "/output.txt", keep + QStringLiteral("/seed-%1.output").arg(seed));
            const QString run = o.replay.isEmpty() ? QStringLiteral("seed %1").arg(seed) : "replay of " + o.replay;
            const int largeFlag = opensLarge(o, seed) ? 1 : 0;
            printf(
                "monkey: %s %s after %d inputs\n  again: %s --seed %u --actions %d\n  replay: %s --replay %s --large "
                "%d\n  last inputs:\n%s\n  output:\n%s\n",
                qPrintable(run), qPrintable(result.what), result.actions, self, seed, o.actions, self, qPrintable(log),
                largeFlag, qPrintable(tail(log, 25)), qPrintable(tail(folder + "/output.txt", 60)));
        }
        QDir(folder).removeRecursively();
    }
    QStringList seen(windows.begin(), windows.end());
    seen.sort();
    printf("monkey: windows seen (%lld): %s\n", qsizetype(seen.size()), qPrintable(seen.join(' ')));
    QStringList unseen;
    for (const QString& window : kProgramWindows)
        if (!windows.contains(window))
            unseen << window;
    printf("monkey: windows never met (%lld): %s\n", qsizetype(unseen.size()), qPrintable(unseen.join(' ')));
    printf("monkey: %d runs (%d on the large database), %lld s, %d inputs, %d failed\n", runs, large,
           clock.elapsed() / 1000, actions, failures);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Options o = parse(args);
    if (!o.folder.isEmpty())
        return runSeed(argc, argv, o);
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    self[length > 0 ? length : 0] = '\0';
    return runSeeds(self, o);
}
