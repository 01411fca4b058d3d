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
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

constexpr int Equipment = 10000;
constexpr int Labels = 100000;
constexpr qint16 Slot = 0;
const QSize WindowSize(1200, 800);

constexpr const char* PlainKeys = "SELECT G_TZZPC FROM TEQ ORDER BY TEQNA ASC";
constexpr const char* PlainRow = "SELECT * FROM TEQ WHERE G_TZZPC = ?1";
constexpr const char* PlainConnects = "SELECT LZZAPPI, LZZBPPI, LZZPDIR FROM A WHERE LZZAPPI = ?1 OR LZZBPPI = ?1";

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
        plain.execForRows(
            "INSERT INTO TEQ (TEQNA, TEQLOC, TEQCUNC, TEQIN, TEQOUT, TEQBI, TEQAIN, TEQAOUT, TEQABI, TEQEQBC, TEQEQFC, "
            "TEQMA, TEQMO) VALUES (?1, ?2, 'Description', 4, 4, 0, 'IN', 'OUT', 'IO', 12648447, 0, 'Make', 'Model')",
            Equipment, [](sqlite3_stmt* item, int n) {
                BindText(item, 1, "Item " + QByteArray::number((qint64(n) * 7919) % Equipment).rightJustified(5, '0'));
                BindText(item, 2, "Room " + QByteArray::number(n % 50));
            });
        plain.execForRows("INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR) VALUES (?1, ?2, ?3, ?4)", Labels,
                          [](sqlite3_stmt* cable, int n) {
                              BindText(cable, 1, "CID-" + QByteArray::number(n));
                              sqlite3_bind_int(cable, 2, n % Equipment + 1);
                              sqlite3_bind_int(cable, 3, (n * 7) % Equipment + 1);
                              sqlite3_bind_int(cable, 4, n % 3);
                          });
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

struct PlainViewer : PlainTableViewer {
    sqlite3_stmt* connects = connection.prepare(PlainConnects);
    int used = 0;

    PlainViewer() : PlainTableViewer(File().path, WindowSize) {}
    ~PlainViewer() { sqlite3_finalize(connects); }
    void open()
    {
        PlainTableViewer::open(PlainKeys, PlainRow);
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
};

// --- The benchmarks -----------------------------------------------------------------------------

void OpenEquipmentWindow(benchmark::State& state)
{
    File();
    BenchOpen<OpenWindow>(state);
}

void OpenPlain(benchmark::State& state)
{
    File();
    BenchOpen<PlainViewer>(state);
}

void JumpToLastEquipment(benchmark::State& state)
{
    OpenWindow open;
    BenchJumpToLastRow(state, *open.window.tdbg_Equip, 1, [&] { return open.paint(); });
}

void JumpToLastPlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open();
    BenchJumpToLastRow(state, plain, [&](int last) {
        plain.view.setCurrentIndex(plain.model->index(last, 1));
        plain.countConnects(last);
    });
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
    InstallScreenPrompts();
    return RunBenchmarks(argc, argv,
                         {{"OpenEquipmentWindow/iterations:5", "OpenPlain/iterations:5"},
                          {"JumpToLastEquipment/iterations:20", "JumpToLastPlain/iterations:20"}});
}
