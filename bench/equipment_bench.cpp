// The equipment window on 10,000 items of equipment and 100,000 labels that connect them,
// against a plain viewer doing the least for the same screen: a table view over a model that
// reads the keys of "SELECT * FROM TEQ ORDER BY TEQNA" once and each visible row through one
// prepared statement by key, with the current item's connections counted by one prepared
// statement, all through the SQLite C API.
// - OpenWindow: making and loading the window, its first activation (records opened in name
//   order, columns laid out and sized, the first item's I/O panel) and painting it;
// - JumpToLast: moving to the last item (its I/O panel) and painting.
// WindowMemory reports how much the process grew for the open window shown at its first and
// last rows.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "platform/ui/DBGrid.h"

namespace {

constexpr int Equipment = 10000;
constexpr int Labels = 100000;
constexpr qint16 Slot = 0;
const QSize WindowSize(1200, 800);

constexpr const char* PlainKeys = "SELECT G_TZZPC FROM TEQ ORDER BY TEQNA ASC";
constexpr const char* PlainRow = "SELECT * FROM TEQ WHERE G_TZZPC = ?1";
constexpr const char* PlainConnects =
    "SELECT LZZAPPI, LZZBPPI, LZZPDIR FROM A WHERE LZZAPPI = ?1 OR LZZBPPI = ?1";

// A label database made by the program's own creation and upgrade, with 10,000 items of
// equipment whose names do not follow their keys, and 100,000 labels between them.
struct EquipmentFile {
    QTemporaryDir dir;
    QString path = dir.filePath("equip.CLD");

    EquipmentFile()
    {
        MakeBenchLabelDatabase(path, {"TEQ", "SD_", "TEAL_"});
        PlainConnection plain(path);
        plain.exec("BEGIN");
        sqlite3_stmt* item = plain.prepare(
            "INSERT INTO TEQ (TEQNA, TEQLOC, TEQCUNC, TEQIN, TEQOUT, TEQBI, TEQAIN, TEQAOUT, TEQABI, TEQEQBC, TEQEQFC, "
            "TEQMA, TEQMO) VALUES (?1, ?2, 'Description', 4, 4, 0, 'IN', 'OUT', 'IO', 12648447, 0, 'Make', 'Model')");
        for (int n = 1; n <= Equipment; ++n) {
            const QByteArray name = "Item " + QByteArray::number((qint64(n) * 7919) % Equipment).rightJustified(5, '0');
            const QByteArray location = "Room " + QByteArray::number(n % 50);
            sqlite3_bind_text(item, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(item, 2, location.constData(), int(location.size()), SQLITE_TRANSIENT);
            sqlite3_step(item);
            sqlite3_reset(item);
        }
        sqlite3_finalize(item);
        sqlite3_stmt* cable = plain.prepare("INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR) VALUES (?1, ?2, ?3, ?4)");
        for (int n = 1; n <= Labels; ++n) {
            const QByteArray cableId = "CID-" + QByteArray::number(n);
            sqlite3_bind_text(cable, 1, cableId.constData(), int(cableId.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(cable, 2, n % Equipment + 1);
            sqlite3_bind_int(cable, 3, (n * 7) % Equipment + 1);
            sqlite3_bind_int(cable, 4, n % 3);
            sqlite3_step(cable);
            sqlite3_reset(cable);
        }
        sqlite3_finalize(cable);
        plain.exec("COMMIT");
    }
};

const EquipmentFile& File()
{
    static const EquipmentFile file;
    return file;
}

// The equipment window of a slot holding the file, loaded and activated as the program opens it.
struct OpenWindow {
    f_Equipment window;

    OpenWindow()
    {
        DBSlotInfo& slot = gDBSlots[Slot];
        slot.Path = File().path;
        slot.Name = QStringLiteral("equip.CLD");
        slot.EQCORVIS = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
        slot.EQCORWID.clear();
        slot.EquipCurrentPC = -1;
        window.IMyIndex = Slot;
        window.MyFType = 3;
        window.resize(WindowSize);
        window.SlotWindowLoad();
        window.Form_Activate();
    }
    QImage paint() { return window.grab().toImage(); }
};

// --- Plain SQLite and Qt ----------------------------------------------------------------------

struct PlainViewer {
    PlainConnection connection{File().path};
    std::unique_ptr<PlainKeyedRowsModel> model;
    QTableView view;
    sqlite3_stmt* connects = connection.prepare(PlainConnects);
    int used = 0;

    PlainViewer()
    {
        view.resize(WindowSize);
        view.setWordWrap(false);
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    }
    ~PlainViewer() { sqlite3_finalize(connects); }
    void open()
    {
        view.setModel(nullptr);
        model = std::make_unique<PlainKeyedRowsModel>(connection, PlainKeys, PlainRow);
        view.setModel(model.get());
        countConnects(0);
    }
    // The cables at the item of `row`, as its I/O panel counts them.
    void countConnects(int row)
    {
        used = 0;
        sqlite3_bind_int64(connects, 1, model->key(row));
        while (sqlite3_step(connects) == SQLITE_ROW)
            ++used;
        sqlite3_reset(connects);
    }
    QImage paint() { return view.grab().toImage(); }
};

// --- The benchmarks -----------------------------------------------------------------------------

void OpenEquipmentWindow(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        OpenWindow open;
        benchmark::DoNotOptimize(open.paint());
    }
}

void OpenPlain(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        PlainViewer plain;
        plain.open();
        benchmark::DoNotOptimize(plain.paint());
    }
}

void JumpToLastEquipment(benchmark::State& state)
{
    OpenWindow open;
    open.paint();
    DBGrid& grid = *open.window.tdbg_Equip;
    const int last = grid.model()->rowCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        grid.setCurrentIndex(grid.model()->index(0, 1));
        grid.scrollToTop();
        grid.gridModel()->reload();
        open.paint();
        state.ResumeTiming();
        grid.setCurrentIndex(grid.model()->index(last, 1));
        grid.scrollTo(grid.currentIndex());
        benchmark::DoNotOptimize(open.paint());
    }
}

void JumpToLastPlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open();
    plain.paint();
    const int last = plain.model->rowCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        plain.view.scrollToTop();
        plain.model->forget();
        plain.paint();
        state.ResumeTiming();
        plain.view.setCurrentIndex(plain.model->index(last, 1));
        plain.view.scrollToBottom();
        plain.countConnects(last);
        benchmark::DoNotOptimize(plain.paint());
    }
}

void WindowMemory(benchmark::State& state)
{
    File();
    double growth = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        OpenWindow open;
        open.paint();
        DBGrid& grid = *open.window.tdbg_Equip;
        grid.setCurrentIndex(grid.model()->index(grid.model()->rowCount() - 1, 1));
        open.paint();
        growth = ResidentMegabytes() - before;
    }
    state.counters["growth_MB"] = growth;
}

}  // namespace

BENCHMARK(WindowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenEquipmentWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenPlain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JumpToLastEquipment)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(JumpToLastPlain)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv,
                         {{"OpenEquipmentWindow/iterations:5", "OpenPlain/iterations:5"},
                          {"JumpToLastEquipment/iterations:20", "JumpToLastPlain/iterations:20"}});
}
