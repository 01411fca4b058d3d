// Adding and replacing labels in a database of 100,000 (or of --labels=N):
// - 10,000 blank labels added by the add command's run, with the uniqueness test on (the Cable
//   ID and comment 1 compared with every other label) and off, each against plain SQLite
//   inserting the same rows with one prepared statement in one transaction;
// - find and replace over one column of every label, its progress counted in the status line of a
//   shown main window as the dialog counts it, against the single SQL UPDATE that changes
//   the same cells through plain SQLite: the column, the printed marks and the label's version.
// All run inside one program, which prints the ratios at the end.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/M_LabelRecs.h"
#include "labels/grid/M_ColEdit.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

int Labels = 100000;
constexpr qint16 Added = 10000;
constexpr qint16 Slot = 1;

// A label database of 100,000 labels made by the program's own code, copied afresh for each run.
const QString& LabelFile()
{
    static const QString path = [] {
        gSQL_Init();
        return MakeFilledBenchDatabase("labels.CLD", {}, [](dao::Database& db) {
            db.Execute("INSERT INTO A (LZZIC, LZZIN, LZZC1) VALUES ('C-1', 1, 'label 1')");
            while (db.TableDefs("A")->RecordCount() < Labels)
                db.Execute("INSERT INTO A (" + gSQL_LabelColumns + ") SELECT " + gSQL_LabelColumns + " FROM A");
            db.Execute("DELETE * FROM A WHERE G_TZZPC > " + QString::number(Labels));
            db.Execute("UPDATE A SET LZZIN = G_TZZPC, LZZIC = 'C-' & G_TZZPC, LZZC1 = 'label ' & G_TZZPC");
        });
    }();
    return path;
}

struct FreshCopy {
    QTemporaryDir dir;
    QString path = dir.filePath("copy.CLD");
    FreshCopy() { QFile::copy(LabelFile(), path); }
};

void AddLabels(benchmark::State& state, bool unique)
{
    BenchStatusLine status;
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy copy;
        gSlots[Slot].Reset();
        gDBSlots[Slot].Path = copy.path;
        gDBSlots[Slot].AddCount = Added;
        gDBSlots[Slot].SZZAI = -1;
        gSlotUnique[Slot] = {};
        if (unique) {
            gSlotUnique[Slot].FieldFlags[6] = -1;  // the Cable ID
            gSlotUnique[Slot].FieldFlags[7] = -1;  // comment 1
        }
        gSlotCID[Slot] = {0, 0, "N-", "", 1, "N-1"};
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(copy.path);
        auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
        LabelCommandView view{Slot, db.get(), rs.get(), true, {}, nullptr, [&] { return rs.get(); }};
        state.ResumeTiming();
        if (!LabelAddRun(view, false))
            state.SkipWithError("not added");
        state.PauseTiming();
        rs.reset();
        db->Close();
        state.ResumeTiming();
    }
}

void AddWithUniqueTest(benchmark::State& state) { AddLabels(state, true); }

void AddWithoutUniqueTest(benchmark::State& state) { AddLabels(state, false); }

// The same 10,000 labels written by plain SQLite: one prepared INSERT of every label column,
// bound with the values of a stored label and a Cable ID and number of its own, in one
// transaction.
void AddPlainSqlite(benchmark::State& state)
{
    const QByteArray columns = gSQL_LabelColumns.toUtf8();
    const int columnCount = int(gSQL_LabelColumns.count(u',')) + 1;
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy copy;
        PlainConnection connection(copy.path);
        sqlite3_stmt* read = connection.prepare(("SELECT " + columns + " FROM A WHERE G_TZZPC = 1").constData());
        sqlite3_step(read);
        std::vector<sqlite3_value*> values;
        for (int i = 0; i < columnCount; ++i)
            values.push_back(sqlite3_value_dup(sqlite3_column_value(read, i)));
        sqlite3_finalize(read);
        const int cableId = columns.split(',').indexOf("LZZIC");
        const int number = columns.split(',').indexOf("LZZIN");
        const QByteArray placeholders = QByteArray("?,").repeated(columnCount).chopped(1);
        state.ResumeTiming();
        connection.exec("BEGIN");
        sqlite3_stmt* insert =
            connection.prepare(("INSERT INTO A (" + columns + ") VALUES (" + placeholders + ")").constData());
        for (int n = 1; n <= Added; ++n) {
            for (int i = 0; i < columnCount; ++i)
                sqlite3_bind_value(insert, i + 1, values[size_t(i)]);
            BindText(insert, cableId + 1, "N-" + QByteArray::number(n));
            sqlite3_bind_int(insert, number + 1, n);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(connection.handle()));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        connection.exec("COMMIT");
        state.PauseTiming();
        for (sqlite3_value* value : values)
            sqlite3_value_free(value);
        state.ResumeTiming();
    }
}

// The answers of a user who chose Replace All, with the run's progress shown in the status line
// of a shown main window and waiting messages run as the dialog runs them.
class ReplaceAll : public ColEditPrompt {
    ColEditAction ask(const QString&) override { return ColEditAction::ReplaceAll; }
    void show(const QString& text) override { XPromptProgress(text); }
    bool cancelPressed() override
    {
        if (++asked_ % 10 == 0)
            DoEvents();
        return false;
    }
    int asked_ = 0;
};

void FindAndReplace(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy copy;
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(copy.path);
        auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
        ColEditChoice choice;
        choice.column = 18;  // comment 1
        choice.findText = "label";
        choice.withText = "cable";
        ReplaceAll answers;
        BenchStatusLine status;
        SyncCounters sync;
        state.ResumeTiming();
        if (ColEditRun({*db, 1, sync}, *rs, ColEditRows::All, {}, choice, false, answers).changed != Labels)
            state.SkipWithError("not all changed");
        state.PauseTiming();
        rs.reset();
        db->Close();
        state.ResumeTiming();
    }
}

void UpdatePlainSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy copy;
        PlainConnection connection(copy.path);
        state.ResumeTiming();
        connection.exec(
            "UPDATE A SET LZZC1 = 'cable' || substr(LZZC1, 6), LZZPR = 0, LZZRE = 0, G_TZZV = coalesce(G_TZZV, 0) + 1 "
            "WHERE instr(LZZC1, 'label') > 0");
        if (sqlite3_changes(connection.handle()) != Labels)
            state.SkipWithError("not all changed");
    }
}

}  // namespace

BENCHMARK(AddWithUniqueTest)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(AddWithoutUniqueTest)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(AddPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FindAndReplace)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(UpdatePlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenPrompts();
    if (argc > 1 && std::strncmp(argv[1], "--labels=", 9) == 0) {
        Labels = std::atoi(argv[1] + 9);
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    return RunBenchmarks(argc, argv,
                         {{"AddWithUniqueTest/iterations:2", "AddPlainSqlite/iterations:2"},
                          {"AddWithoutUniqueTest/iterations:2", "AddPlainSqlite/iterations:2"},
                          {"FindAndReplace/iterations:2", "UpdatePlainSqlite/iterations:2"}});
}
