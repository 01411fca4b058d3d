// Starting the program, to the main window's start-up finished:
// - in a fresh program folder as the build makes it (with the prepared new database beside the
//   program), where the Temp Store, the print queue and the other files of the data folder are
//   made;
// - a second time in the same folder, where nothing is left to make;
// - as a plain Qt program would start (the floor): a main window with the same MDI area, menus
//   and toolbar buttons, shown, and the SQLite files of the schemas a first start leaves in the
//   data folder (the Temp Store, the print queue, the library).
// All run inside one program, which prints the ratios at the end.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <unistd.h>

#include "BenchSupport.h"
#include "core/Commands.h"
#include "core/data/M_System.h"
#include "platform/dao/JetSql.h"
#include "platform/vb/Registry.h"
#include "shell/F_Main.h"
#include "shell/MenuDesign.h"
#include "shell/ToolbarDesign.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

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
    // What the process makes once for whatever window it shows first (fonts, style, pictures) is
    // left out, as the second start's untimed first start leaves it out.
    {
        BenchProgramFolder warming;
        if (!Start())
            state.SkipWithError("the warming start failed");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<BenchProgramFolder>();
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
    BenchProgramFolder folder;
    if (!Start())
        state.SkipWithError("the first start failed");
    for (auto _ : state)
        if (!Start(&state))
            state.SkipWithError("start-up failed");
}

// The statements that make the schema of the SQLite file `path` (tables, indexes, triggers).
QStringList SchemaOf(const QString& path)
{
    PlainConnection connection(path);
    sqlite3_stmt* read = connection.prepare(
        "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND substr(name, 1, 7) <> 'sqlite_' "
        "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END, rowid");
    QStringList statements;
    while (sqlite3_step(read) == SQLITE_ROW)
        statements << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
    sqlite3_finalize(read);
    return statements;
}

// The database files a first start leaves in the data folder, by name, with their schemas: what
// a plain program makes for the same result.
std::map<QString, QStringList> FirstStartFiles()
{
    BenchProgramFolder folder;
    if (!Start())
        throw std::runtime_error("the start that makes the data files failed");
    const QDir data(SysGetDataDir());
    std::map<QString, QStringList> files;
    for (const QFileInfo& file : data.entryInfoList(QDir::Files)) {
        QFile probe(file.filePath());
        if (probe.open(QIODevice::ReadOnly) && probe.read(16).startsWith("SQLite format 3"))
            files[file.fileName()] = SchemaOf(file.filePath());
    }
    return files;
}

// Makes the SQLite file `path` with `schema` in one transaction.
void MakePlainDatabase(const QString& path, const QStringList& schema)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    RegisterJetFunctions(db);
    const QByteArray script = "BEGIN;" + schema.join(u';').toUtf8() + ";COMMIT;";
    char* error = nullptr;
    sqlite3_exec(db, script.constData(), nullptr, nullptr, &error);
    const std::string failure = error ? error : "";
    sqlite3_free(error);
    sqlite3_close_v2(db);
    if (!failure.empty())
        throw std::runtime_error(failure);
}

// A plain main window: the toolbar strip with its buttons and pictures, the MDI area, a status
// line, and the menus with their items.
class PlainMainWindow : public QMainWindow {
public:
    PlainMainWindow()
    {
        auto* central = new QWidget(this);
        auto* column = new QVBoxLayout(central);
        column->addWidget(toolbar());
        column->addWidget(new QMdiArea(central), 1);
        column->addWidget(new QLabel(central));
        setCentralWidget(central);
        addMenus();
        setWindowState(Qt::WindowMaximized);
    }

private:
    QWidget* toolbar()
    {
        auto* strip = new QWidget(this);
        for (int i = 0; i < kToolbarButtonCount; ++i) {
            auto* button = new QToolButton(strip);
            button->setGeometry(kToolbarDesign[i].leftTwips / 15, 1, 20, 20);
            button->setIcon(ToolbarPicture(ToolbarNormalPicture(i)));
            button->setToolTip(kToolbarDesign[i].tip);
        }
        return strip;
    }

    void addMenus()
    {
        std::map<QString, QMenu*> menus;
        for (const MenuDesign& design : kMenus) {
            auto* menu = new QMenu(design.caption, this);
            if (design.onBar)
                menuBar()->addMenu(menu);
            menus[design.name] = menu;
        }
        for (const CommandDesign& item : CommandTable()) {
            if (!*item.menu)
                continue;
            QAction* action = *item.submenu ? menus[item.menu]->addMenu(menus[item.submenu])
                                            : menus[item.menu]->addAction(item.caption);
            action->setShortcut(QKeySequence(item.shortcut));
        }
    }
};

void PlainStart(benchmark::State& state)
{
    const std::map<QString, QStringList> files = FirstStartFiles();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        state.ResumeTiming();
        auto window = std::make_unique<PlainMainWindow>();
        window->show();
        QCoreApplication::processEvents();
        for (const auto& [name, schema] : files)
            MakePlainDatabase(folder->filePath(name), schema);
        state.PauseTiming();
        window.reset();
        folder.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// Ten starts of each, so that one start slowed by the rest of a busy machine does not decide a ratio.
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SecondStart)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PlainStart)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenPrompts();
    QApplication::setApplicationName("SorvatQZF2011");
    return RunBenchmarks(argc, argv,
                         {{"FirstStart/iterations:10", "SecondStart/iterations:10"},
                          {"FirstStart/iterations:10", "PlainStart/iterations:10"}});
}
