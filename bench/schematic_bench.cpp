// Building and painting the schematic around an equipment with 500 connected cables (250 sources
// and 250 destinations) in databases of 10,000, 100,000 and 1,000,000 labels (or of the sizes
// given on the command line), in the close-up view a new database opens in.  The sources and
// destinations are racks that carry the database's other cables, as busy racks do: the larger the
// database, the more each carries, while the drawing stays the same.  The system's row builder
// and painter against plain SQLite reading what the drawing shows (the centre's adjacency rows, the
// label row of every cable and the row of every equipment at their far ends) with one prepared
// statement each, and plain Qt setting the drawing's cell texts into a table widget.
// Then the connection lists of 300 racks over 20,000 labels (List > All Database Connections)
// against one plain query reading the same rows and one prepared insert writing the same lists.
// Each benchmark reports the peak of the process's memory during its runs.
// Last, in the largest database, how the event loop fares while the long commands run (List > All
// Database Connections, List > Zepora Connections over the drawing's equipment, the fault-find
// assistant's Ok): "stall <name> = <ms>" the longest time the loop went without a turn, "progress
// <name> = <ms>" the time to the first share done shown, and "cancel <name> = <ms>" the time from
// Cancel, pressed half-way through another run, to the command's end.
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>

#include "BenchSupport.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "faultfind/OEqTree.h"
#include "faultfind/fm_qzfsigfilt.h"
#include "faultfind/M_QzfRun.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/ui/FlexGrid.h"
#include "schematic/model/M_SchemConnList.h"
#include "schematic/model/M_SchemDraw.h"
#include "schematic/model/M_SchemGrid.h"
#include "schematic/model/M_SchemRows.h"
#include "schematic/model/M_Schematic.h"
#include "schematic/window/F_Schematic.h"
#include "schematic/window/M_SchemReports.h"
#include "schematic/window/SchemGridLayout.h"
#include "schematic/window/SchemGridPainter.h"
#include "session/M_DBCreate.h"
#include "shell/F_Main.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

constexpr int BackgroundEquipment = 500;  // the ends of the labels AddBenchRows makes
constexpr int Sources = 250;
constexpr int Destinations = 250;
constexpr int Signals = 30;
// The centre's cables, each to a rack of the background's.
constexpr int CentreLabels = Sources + Destinations;
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath("schematic.CLD");
    qint32 centre = BackgroundEquipment + 1;
};

// The database of `labels` labels, made once: the far equipment are background racks and the
// centre comes after them.
const Fixture& SchematicDatabase(int labels)
{
    static std::map<int, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& fixture = made[labels];
    if (!fixture) {
        fixture = std::make_unique<Fixture>();
        // Made as the program makes a new database: at the latest schema, with its indexes.
        if (!DBMakeStruct(fixture->path, true))
            throw std::runtime_error("the label database could not be made");
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(fixture->path, false, false);
        AddCopiedBenchRows(*db, fixture->centre, labels - CentreLabels);
        db->BeginTrans();
        db->Execute("UPDATE TEQ SET TEQEQFC = 0, TEQEQBC = 12648447, TEQGPL2_T = 0");
        // Labels the program adds carry a placed mark of 0, as the default row writes it.
        db->Execute("UPDATE A SET LZZPS = 0");
        for (int n = 1; n <= Signals; ++n)
            db->Execute("INSERT INTO SD_ (NA, CA, AC, BC) VALUES (?, 0, ?, ?)",
                        {"Signal " + QString::number(n), n * 4096, 0xF0F0F0});
        const QString insert =
            "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZST, LZZAD, LZZBD, LZZPS, LZZEXCL, LZZEXCL_T) "
            "VALUES (?, ?, ?, ?, ?, 'Out 1', 'In 1', 0, 0, 0)";
        for (int n = 0; n < Sources + Destinations; ++n) {
            const qint32 far = 1 + n;  // a background rack
            const bool source = n < Sources;
            const qint32 centre = fixture->centre;
            db->Execute(insert,
                        {"SC-" + QString::number(n), source ? far : centre, source ? centre : far, 1, n % Signals + 1});
        }
        db->CommitTrans();
        if (!EAL_ReBuildAdjList(db.get()))
            throw std::runtime_error("the adjacency table could not be built");
        db->Close();
    }
    return *fixture;
}

// The peak of the process's memory during a benchmark's runs, counted from its start.
class PeakMemory {
public:
    explicit PeakMemory(benchmark::State& state) : state_(state) { ResetPeak(); }
    ~PeakMemory() { state_.counters["peak_MB"] = PeakMegabytes(); }

private:
    benchmark::State& state_;
};

constexpr qint16 kCloseUp = -1;
constexpr qint32 kCloseUpView = 0;

// A grid laid out for the close-up view, into which the drawing around the centre is made.
class CloseUpDrawing {
public:
    CloseUpDrawing()
    {
        SchemGridInitDataVSG(grid_);
        SchemGridInitVisualVSG_3(grid_, kCloseUpView, columns_);
    }
    // Builds and paints the drawing; false with the failure in `state`.
    bool make(benchmark::State& state, dao::Database& db, qint32 centre)
    {
        if (SchemCreateDataStructX_1(kCloseUp, 0, db, centre)
            && SchemDrawCctVSG_4(window_, grid_, db, kCloseUpView, columns_, painted_))
            return true;
        state.SkipWithError(
            ("the schematic could not be made: " + gErrRec.Source + " " + gErrRec.Description).toStdString().c_str());
        return false;
    }
    int rows() const { return grid_.Rows() - 1; }

private:
    FlexGrid grid_;
    VisualSlotColumns columns_{};
    SchemDrawnRows painted_;
    SchemDrawWindow window_;
};

void SystemBuildAndPaint(benchmark::State& state)
{
    const Fixture& fixture = SchematicDatabase(int(state.range(0)));
    const PeakMemory peak(state);
    auto db = dao::DBEngine().Workspaces(0).OpenDatabase(fixture.path, false, false);
    CloseUpDrawing drawing;
    for (auto _ : state)
        if (!drawing.make(state, *db, fixture.centre))
            break;
    state.counters["rows"] = drawing.rows();
}

// The first drawing of the database, as the window's opening and first activation make it: the
// window's new connection to the file, the label indexes of the schematic, the rows with every
// placed mark cleared, and the painting.  Each run starts from a copy of the database as it was
// made, as its plain pair does.
void SystemFirstBuildAndPaint(benchmark::State& state)
{
    const Fixture& fixture = SchematicDatabase(int(state.range(0)));
    const PeakMemory peak(state);
    QTemporaryDir dir;
    const QString copy = dir.filePath("first.CLD");
    CloseUpDrawing drawing;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(fixture.path, copy);
        state.ResumeTiming();
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(copy, false, false);
        SchemEnsureLabelIndexes(*db);
        const bool made = drawing.make(state, *db, fixture.centre);
        state.PauseTiming();
        db->Close();
        state.ResumeTiming();
        if (!made)
            break;
    }
}

// The row builder alone, to tell its share from the painter's.
void SystemBuild(benchmark::State& state)
{
    const Fixture& fixture = SchematicDatabase(int(state.range(0)));
    const PeakMemory peak(state);
    auto db = dao::DBEngine().Workspaces(0).OpenDatabase(fixture.path, false, false);
    for (auto _ : state)
        if (!SchemCreateDataStructX_1(kCloseUp, 0, *db, fixture.centre))
            state.SkipWithError("the rows could not be built");
}

constexpr qint16 kSlot = 1;

// The slot showing the database in the close-up view, centred on the equipment of 500 cables.
void FillSlot(const Fixture& fixture)
{
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.Path = fixture.path;
    slot.Name = "schematic.CLD";
    slot.DZZCEPC = fixture.centre;
    slot.DZZSNVW = kCloseUp;
    slot.DZZABVW = 0;
    slot.DZZSCDA = -1;
    slot.DZZSINF = -1;
    slot.DSFNT = "Arial";
    slot.DSFNTS = 8;
}

// Opens the schematic window of the slot in the main window, as the view command does, until
// its drawing is shown; returns it.
F_Schematic* OpenSchematic(F_Main& main)
{
    auto* window = new F_Schematic;
    gSlotForms[kSlot].Schematic = window;
    window->IMyIndex = kSlot;
    window->MyFType = kKindSchematic;
    window->SlotWindowLoad();
    QMdiSubWindow* frame = main.mdiArea()->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->resize(1400, 900);
    frame->show();
    main.mdiArea()->setActiveSubWindow(frame);
    QApplication::processEvents();
    return window;
}

void CloseSchematic(F_Main& main)
{
    for (QMdiSubWindow* frame : main.mdiArea()->subWindowList())
        frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

F_Main& MainWindow()
{
    static F_Main* main = new F_Main;
    return *main;
}

// The cell texts of the drawing's visual columns in the database of `labels`, as the window
// shows them.
const std::vector<QStringList>& DrawnTexts(int labels)
{
    static std::map<int, std::vector<QStringList>> drawn;
    auto [known, added] = drawn.try_emplace(labels);
    if (added) {
        FillSlot(SchematicDatabase(labels));
        F_Main& main = MainWindow();
        const FlexGrid& grid = *OpenSchematic(main)->VSFG_Schem;
        for (int row = 0; row < grid.Rows(); ++row) {
            QStringList cells;
            for (int col = kSchemDataCols; col < grid.Cols(); ++col)
                cells << grid.TextMatrix(row, col);
            known->second.push_back(cells);
        }
        CloseSchematic(main);
    }
    return known->second;
}

void SystemOpenWindow(benchmark::State& state)
{
    const Fixture& fixture = SchematicDatabase(int(state.range(0)));
    const PeakMemory peak(state);
    F_Main& main = MainWindow();
    int rows = 0;
    for (auto _ : state) {
        FillSlot(fixture);
        const F_Schematic* window = OpenSchematic(main);
        rows = window->VSFG_Schem->Rows() - 1;
        if (window->VSFG_Schem->isHidden()) {
            state.SkipWithError("the drawing is not shown");
            break;
        }
        state.PauseTiming();
        CloseSchematic(main);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// Steps `statement` bound to `key` through its rows, handing each to `row`.
template <typename Row>
void ReadRows(sqlite3_stmt* statement, qint64 key, Row row)
{
    sqlite3_bind_int64(statement, 1, key);
    while (sqlite3_step(statement) == SQLITE_ROW)
        row(statement);
    sqlite3_reset(statement);
}

// The adjacency rows of the centre, the label row of every cable they name and the equipment row
// at each far end, through three prepared statements.
class PlainReads {
public:
    explicit PlainReads(const QString& path)
        : db_(path),
          adjacency_(db_.prepare("SELECT CPC, OEPC FROM TEAL_ WHERE REPC = ? ORDER BY G_TZZPC")),
          label_(db_.prepare("SELECT LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZST, LZZEXCL_T, LZZIC, LZZAD, LZZBD "
                             "FROM A WHERE G_TZZPC = ?")),
          equipment_(db_.prepare("SELECT TEQNA, TEQEQFC, TEQEQBC FROM TEQ WHERE G_TZZPC = ?"))
    {
    }
    ~PlainReads()
    {
        sqlite3_finalize(adjacency_);
        sqlite3_finalize(label_);
        sqlite3_finalize(equipment_);
    }
    qint64 read(qint64 centre)
    {
        qint64 read = 0;
        std::vector<std::pair<qint64, qint64>> atCentre;
        ReadRows(adjacency_, centre, [&](sqlite3_stmt* row) {
            atCentre.emplace_back(sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1));
        });
        for (const auto& [cable, far] : atCentre) {
            ReadRows(label_, cable,
                     [&](sqlite3_stmt* row) { read += sqlite3_column_bytes(row, 7) + sqlite3_column_int(row, 2); });
            ReadRows(equipment_, far, [&](sqlite3_stmt* row) { read += sqlite3_column_bytes(row, 0); });
        }
        return read;
    }

private:
    PlainConnection db_;
    sqlite3_stmt* adjacency_;
    sqlite3_stmt* label_;
    sqlite3_stmt* equipment_;
};

// A table widget of the drawing's cell texts, one item a cell, as plain Qt holds the drawing.
void FillTable(QTableWidget& table, const std::vector<QStringList>& texts)
{
    table.setRowCount(int(texts.size()));
    table.setColumnCount(int(texts.front().size()));
    for (int row = 0; row < int(texts.size()); ++row)
        for (int col = 0; col < texts[size_t(row)].size(); ++col)
            table.setItem(row, col, new QTableWidgetItem(texts[size_t(row)][col]));
}

// The drawing's rows read and its cells set into a table widget: the program's drawing is its
// rows read and its cells set into the grid, which is painted only when it is shown.
void PlainSqlite(benchmark::State& state)
{
    const std::vector<QStringList>& texts = DrawnTexts(int(state.range(0)));
    const Fixture& fixture = SchematicDatabase(int(state.range(0)));
    const PeakMemory peak(state);
    PlainReads reads(fixture.path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(reads.read(fixture.centre));
        QTableWidget table;
        FillTable(table, texts);
    }
}

// The same reading and table as the first of a database: each run on a new connection to a copy
// of the database as it was made, the statements prepared and the schema read within the timing.
void PlainSqliteFirst(benchmark::State& state)
{
    const std::vector<QStringList>& texts = DrawnTexts(int(state.range(0)));
    const Fixture& fixture = SchematicDatabase(int(state.range(0)));
    const PeakMemory peak(state);
    QTemporaryDir dir;
    const QString copy = dir.filePath("first.CLD");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(fixture.path, copy);
        state.ResumeTiming();
        std::optional<PlainReads> reads(std::in_place, copy);
        benchmark::DoNotOptimize(reads->read(fixture.centre));
        QTableWidget table;
        FillTable(table, texts);
        state.PauseTiming();
        reads.reset();
        state.ResumeTiming();
    }
}

// The same reading, and plain Qt showing the drawing's cell texts in a table widget.
void PlainSqliteAndTable(benchmark::State& state)
{
    const std::vector<QStringList>& texts = DrawnTexts(int(state.range(0)));
    const Fixture& fixture = SchematicDatabase(int(state.range(0)));
    const PeakMemory peak(state);
    PlainReads reads(fixture.path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(reads.read(fixture.centre));
        QTableWidget table;
        FillTable(table, texts);
        table.resizeColumnsToContents();
        table.resize(1400, 900);
        table.show();
        QApplication::processEvents();
    }
}

constexpr int ListRacks = 300;
constexpr int ListLabels = 20000;

// 300 racks and 20,000 cables between them with flows of every kind, made once.
const QString& ListsDatabase()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("lists.CLD");
        if (!DBMakeStruct(file, true))
            throw std::runtime_error("the label database could not be made");
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(file, false, false);
        db->connection().exec(
            QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC) SELECT 'Rack ' || i, 0, 12648447 FROM n")
                .arg(ListRacks));
        db->connection().exec(
            QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, LZZAD, LZZBD, LZZST) "
                    "SELECT 'L' || i, 1 + (i * 7) % %2, 1 + (i * 13 + 1) % %2, i % 3, 0, 0, 0, 'Out', 'In', 0 FROM n")
                .arg(ListLabels)
                .arg(ListRacks));
        if (!EAL_ReBuildAdjList(db.get()))
            throw std::runtime_error("the adjacency table could not be built");
        db->Close();
        return file;
    }();
    return path;
}

// The lists of every rack in name order, as List > All Database Connections makes them before it
// shows their report.
void SystemConnectionLists(benchmark::State& state)
{
    const QString& path = ListsDatabase();
    const PeakMemory peak(state);
    auto db = dao::DBEngine().Workspaces(0).OpenDatabase(path, false, false);
    for (auto _ : state) {
        std::vector<SchemListedEquipment> racks;
        dao::RecordsetPtr rows = db->OpenRecordset("SELECT G_TZZPC, TEQNA FROM TEQ ORDER BY TEQNA ASC",
                                                   dao::dbOpenForwardOnly, dao::dbReadOnly);
        for (; !rows->EOF_(); rows->MoveNext())
            racks.push_back({rows->Fields(0).Value().toInt(), rows->Fields(1).Value().toString()});
        if (SchemListEach(*db, racks, QString(), [](size_t) { return true; }) != SchemListResult::Listed) {
            state.SkipWithError("the lists could not be made");
            break;
        }
    }
    dao::Statement listed = db->connection().prepareOnce("SELECT COUNT(*) FROM TSER");
    state.counters["rows"] = listed.step() ? listed.value(0).toDouble() : 0;
}

// One query reading every cable end with its cable and both equipment, in the racks' name order,
// and one prepared insert writing each as a row of the lists, in one transaction.
void PlainListQuery(benchmark::State& state)
{
    const PeakMemory peak(state);
    PlainConnection db(ListsDatabase());
    sqlite3_stmt* read = db.prepare(
        "SELECT A.LZZPDIR, T.REPC, E.TEQNA, T.OEPC, F.TEQNA, T.CPC, A.LZZBD, A.LZZIC, A.LZZAD FROM TEAL_ AS T "
        "JOIN A ON A.G_TZZPC = T.CPC JOIN TEQ AS E ON E.G_TZZPC = T.REPC LEFT JOIN TEQ AS F ON F.G_TZZPC = T.OEPC "
        "WHERE A.LZZEXCL = 0 ORDER BY E.TEQNA, T.REPC, T.G_TZZPC");
    sqlite3_stmt* write = db.prepare(
        "INSERT INTO TSER (DR, REEPC, REENA, OEEPC, OEENA, CPC, OECT, CID, RECT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (auto _ : state) {
        db.exec("BEGIN");
        db.exec("DELETE FROM TSER");
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int column = 0; column < 9; ++column)
                sqlite3_bind_value(write, column + 1, sqlite3_column_value(read, column));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_reset(read);
        db.exec("COMMIT");
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
}

// The figures of the long commands in the database of `labels`.
void PrintCommandStalls(int labels)
{
    const BenchProgramFolder folder;
    const BenchStatusLine line;
    const Fixture& fixture = SchematicDatabase(labels);
    dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(fixture.path, false, false);
    PrintStandStills("SchemListAll", [&db] {
        SchemListConnections(*db, "SELECT G_TZZPC, TEQNA FROM TEQ ORDER BY TEQNA ASC", QString());
    });
    // The drawing of the centre holds it and the racks at the far ends of its cables.
    db->Execute("UPDATE TEQ SET TEQGPL = 0");
    db->Execute("UPDATE TEQ SET TEQGPL = 1 WHERE G_TZZPC <= " + QString::number(Sources + Destinations)
                + " OR G_TZZPC = " + QString::number(fixture.centre));
    PrintStandStills("SchemListZepora", [&db] {
        SchemListConnections(*db, "SELECT G_TZZPC, TEQNA FROM TEQ WHERE TEQGPL = 1 ORDER BY TEQNA ASC",
                             "T.REPC IN (SELECT G_TZZPC FROM TEQ WHERE TEQGPL = 1)");
    });
    BFSPathResults paths;
    PrintStandStills("FaultFindOk", [&db, &paths] {
        QzfRun run{.Db = *db, .Slot = 1, .Choice = {}, .Paths = &paths};
        const QzfCancelBox cancel(run);  // as the assistant runs it
        QzfRunAll(run);
    });
    db->Close();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<int> sizes = BenchSizes(argc, argv, {10000, 100000, 1000000});
    QApplication app(argc, argv);
    const std::pair<const char*, void (*)(benchmark::State&)> runs[] = {
        {"SystemFirstBuildAndPaint", SystemFirstBuildAndPaint},
        {"SystemBuild", SystemBuild},
        {"SystemBuildAndPaint", SystemBuildAndPaint},
        {"PlainSqlite", PlainSqlite},
        {"PlainSqliteFirst", PlainSqliteFirst},
        {"SystemOpenWindow", SystemOpenWindow},
        {"PlainSqliteAndTable", PlainSqliteAndTable}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const int labels : sizes) {
        for (const auto& [name, run] : runs)
            benchmark::RegisterBenchmark(name, run)->Arg(labels)->Unit(benchmark::kMillisecond)->Iterations(5);
        const auto named = [labels](const char* name) {
            return std::string(name) + "/" + std::to_string(labels) + "/iterations:5";
        };
        pairs.emplace_back(named("SystemBuildAndPaint"), named("PlainSqlite"));
        pairs.emplace_back(named("SystemFirstBuildAndPaint"), named("PlainSqliteFirst"));
        pairs.emplace_back(named("SystemOpenWindow"), named("PlainSqliteAndTable"));
    }
    // The same drawing in a larger database against the smallest: what the size alone costs.
    for (size_t n = 1; n < sizes.size(); ++n)
        for (const char* name : {"SystemBuildAndPaint", "SystemFirstBuildAndPaint"})
            pairs.emplace_back(std::string(name) + "/" + std::to_string(sizes[n]) + "/iterations:5",
                               std::string(name) + "/" + std::to_string(sizes.front()) + "/iterations:5");
    benchmark::RegisterBenchmark("SystemConnectionLists", SystemConnectionLists)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("PlainListQuery", PlainListQuery)->Unit(benchmark::kMillisecond)->Iterations(5);
    pairs.emplace_back("SystemConnectionLists/iterations:5", "PlainListQuery/iterations:5");
    InstallScreenPrompts();
    const int result = RunBenchmarks(argc, argv, pairs);
    PrintCommandStalls(sizes.back());
    return result;
}
