// The equipment window's commands on a large database.  Deleting 100 items of equipment that
// 10,000 of 100,000 labels point at (their connections counted, the items, the label ends and the
// adjacency rows changed in one transaction) against plain SQLite running the delete's statements
// in one transaction; the CSV export of a grid of 10,000 items against the sqlite3 tool writing
// the same SELECT with ".mode csv" and the program's SQL extension loaded.
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_Sync.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/EquipmentSchedule.h"
#include "equipment/m_equipment.h"
#include "labelrows/m_AdjList.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "reports/engine/GridListPrint.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

constexpr int kEquipment = 1000;
constexpr int kLabels = 100000;
// The SQL that links the labels in DeleteFixture has these sizes written into it: 1000 is
// kEquipment, 900 is kEquipment - kDeleted and 101 is kDeleted + 1. A change to either constant
// needs the same change there.
constexpr int kDeleted = 100;
constexpr int kListed = 10000;

struct DeleteFixture : BenchWorkingCopy {
    DeleteFixture()
    {
        MakeBenchLabelDatabase(original, {"TEQ", "TEAL_"});
        const dao::DatabasePtr db = FileConnection(original);
        AddBenchRows(*db, kEquipment, kLabels);
        // Items 1 to 100 at end A of one label in ten; end B on items above them.
        db->Close();
        // Keys decide both ends: label 1099 gets end A on item 100 (99 + 1) and end B on item 300
        // (199 + 101). Each of the 1000 items has 100 labels at end A, so the 100 deleted ones
        // hold 10,000, and end B stays within 101 to 1000.
        PlainConnection(original).exec(
            "UPDATE A SET LZZAPPI = (G_TZZPC % 1000) + 1, LZZBPPI = (G_TZZPC % 900) + 101, "
            "LZZPDIR = G_TZZPC % 3, LZZAPNO = 'port', LZZBPNO = 'port'");
        // The adjacency rows are rebuilt only after the update, because they have to match the new
        // label ends.
        const dao::DatabasePtr linked = FileConnection(original);
        EAL_ReBuildAdjList(linked.get());
        linked->Close();
    }
};

DeleteFixture& TheDeleteFixture()
{
    // Built on the first call and shared by both delete benchmarks, which call this before their
    // timed loops.
    static DeleteFixture fixture;
    return fixture;
}

void DeleteEquipment(benchmark::State& state)
{
    DeleteFixture& fixture = TheDeleteFixture();
    for (auto _ : state) {
        // Each pass deletes the items, so the next one needs a new working file.
        fixture.fresh(state);
        const dao::DatabasePtr db = FileConnection(fixture.working);
        std::vector<EquipmentDeletion> items;
        // Counting the connections is part of the measured work, and the totals go into the
        // deletion list.
        for (qint32 pc = 1; pc <= kDeleted; ++pc) {
            EquipConnects counts;
            EQ_CountEquipConnects(*db, pc, counts.Inputs, counts.Outputs, counts.BiDir);
            items.push_back({pc, QString(), counts.total()});
        }
        SyncCounters sync;
        // SkipWithError does not leave the loop body, so the close below still runs after a
        // failure.
        if (!EQ_DeleteEquipment(*db, 0, items, sync))
            state.SkipWithError("the delete failed");
        db->Close();
    }
}

void PlainDelete(benchmark::State& state)
{
    DeleteFixture& fixture = TheDeleteFixture();
    for (auto _ : state) {
        fixture.fresh(state);
        PlainConnection plain(fixture.working);
        plain.exec("BEGIN");
        // The order matters: both inserts read pairs that the last statement removes. With item 5
        // deleted, (5, 300, 7) yields (300, 0, 7) and (300, 5, 7) yields (0, 300, 7), then the two
        // old rows go. A pair whose other end is already 0 is dropped without a replacement.
        const char* statements[] = {
            "DELETE FROM TEQ WHERE G_TZZPC = ?1",
            "UPDATE A SET LZZAPPI = 0, LZZAPNO = '', G_TZZV = G_TZZV + 1 WHERE LZZAPPI = ?1",
            "UPDATE A SET LZZBPPI = 0, LZZBPNO = '', G_TZZV = G_TZZV + 1 WHERE LZZBPPI = ?1",
            // A cable whose other end stays keeps its pair, with 0 for the item.
            "INSERT INTO TEAL_ (REPC, OEPC, CPC) SELECT OEPC, 0, CPC FROM TEAL_ WHERE REPC = ?1 AND OEPC NOT IN (0, ?1)",
            "INSERT INTO TEAL_ (REPC, OEPC, CPC) SELECT 0, REPC, CPC FROM TEAL_ WHERE REPC <> 0 AND REPC <> ?1 AND OEPC = ?1",
            "DELETE FROM TEAL_ WHERE REPC = ?1 OR OEPC = ?1",
        };
        // Prepared once per pass and run for 100 keys; every statement takes the key as its only
        // parameter.
        std::vector<sqlite3_stmt*> prepared;
        for (const char* sql : statements)
            prepared.push_back(plain.prepare(sql));
        for (int pc = 1; pc <= kDeleted; ++pc) {
            for (sqlite3_stmt* statement : prepared) {
                sqlite3_bind_int(statement, 1, pc);
                sqlite3_step(statement);
                // SQLite refuses a new binding on a stepped statement until it is reset.
                sqlite3_reset(statement);
            }
        }
        for (sqlite3_stmt* statement : prepared)
            sqlite3_finalize(statement);
        plain.exec("COMMIT");
    }
}

struct ListFixture {
    QTemporaryDir dir;
    // Initialised from dir, which must therefore stay declared above it.
    QString database = dir.filePath("equipment.cld");
    ListFixture()
    {
        MakeBenchLabelDatabase(database, {"TEQ"});
        const dao::DatabasePtr db = FileConnection(database);
        AddBenchRows(*db, kListed, 0);
        db->Close();
        // The quotes and comma in TEQCUNC make CSV quoting necessary: item 7 holds Rack "7", bay
        // 2, which CSV writes as "Rack ""7"", bay 2".
        PlainConnection(database).exec(
            "UPDATE TEQ SET TEQLOC = 'Room ' || (G_TZZPC % 40), TEQCUNC = 'Rack \"' || G_TZZPC || '\", bay 2', "
            "TEQMA = 'Maker', TEQMO = 'Model 7', TEQIN = G_TZZPC % 9, TEQOUT = 4, TEQBI = 0, TEQAIN = 'IN', "
            "TEQAOUT = 'OUT', TEQABI = 'IO', TEQSN = 'SN' || G_TZZPC");
    }
};

ListFixture& TheListFixture()
{
    static ListFixture fixture;
    return fixture;
}

// Takes its columns from the same table, in the same order, as OpenList does for its grid.
QString ListSelect()
{
    QStringList fields;
    for (int i = 0; i < kEQDataColumnCount; ++i)
        fields << gEQColField[size_t(i)];
    return "SELECT " + fields.join(',') + " FROM TEQ ORDER BY TEQNA";
}

// The equipment grid as the window shows it: the 25 data columns over the list in name order.
struct OpenList {
    // Declared before the grid so that it outlives it, as the grid keeps being bound to it until
    // destroyed.
    DataControl control;
    DBGrid grid;
    OpenList()
    {
        for (int i = 0; i < kEQDataColumnCount; ++i) {
            DBGridColumn& column = grid.Columns().Add(i, gEQColField[size_t(i)]);
            column.setCaption(gEQColCaption[size_t(i)]);
        }
        grid.HoldFields();
        control.DatabaseName = TheListFixture().database;
        control.RecordSource = QStringLiteral("SELECT * FROM TEQ ORDER BY TEQNA");
        control.Refresh();
        grid.setDataSource(&control);
    }
};

void CsvExport(benchmark::State& state)
{
    // Filling the grid stays outside the timing; building the schedule list and writing the file
    // are inside.
    OpenList list;
    const QString path = TheListFixture().dir.filePath("export.csv");
    for (auto _ : state)
        GridListWriteCsv(EQ_ScheduleList(list.grid, kEQRowsAll, QString(), QString()), path);
}

void Sqlite3Csv(benchmark::State& state)
{
    ListFixture& fixture = TheListFixture();
    const QString extension = QStringLiteral(PROGRAM_DIR) + "/libjetsql";
    for (auto _ : state) {
        QProcess tool;
        // The -cmd options run in order before the query, and .once sends only that query's output
        // to the file. Starting the process and loading the extension count in the time.
        tool.start("sqlite3", {"-cmd", ".load " + extension, "-cmd", ".mode csv", "-cmd", ".headers on", "-cmd",
                               ".once " + fixture.dir.filePath("tool.csv"), fixture.database, ListSelect()});
        // Waits without a time limit; false also covers a tool that could not be started.
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
            state.SkipWithError(tool.readAllStandardError().constData());
    }
}

}  // namespace

// The iteration count becomes part of the benchmark's name, so changing one here means changing
// the pairs in main.
BENCHMARK(DeleteEquipment)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Sqlite3Csv)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Must exist before CsvExport creates its grid, as Qt widgets need an application object.
    QApplication app(argc, argv);
    InstallScreenPrompts();
    return RunBenchmarks(argc, argv,
                         {{"DeleteEquipment/iterations:3", "PlainDelete/iterations:3"},
                          {"CsvExport/iterations:5", "Sqlite3Csv/iterations:5"}});
}
