// Adding and replacing labels in a database of 100,000:
// - 10,000 blank labels added with the uniqueness test on (the Cable ID and comment 1 compared
//   with every other label), against the same adds with it off;
// - find and replace over one column of every label, against the single SQL UPDATE that changes
//   the same cells through plain SQLite.
// All run inside one program, which prints the ratios at the end.
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labels/grid/M_CLFields.h"
#include "labels/view/M_ColEdit.h"
#include "labels/view/M_LabelRecs.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"

namespace {

constexpr int Labels = 100000;
constexpr qint16 Added = 10000;
constexpr qint16 Slot = 1;

// A label database of 100,000 labels made by the program's own code, copied afresh for each run.
const QString& LabelFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("labels.CLD");
        gSQL_Init();
        MakeBenchLabelDatabase(file, {});
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(file);
        db->BeginTrans();
        db->Execute("INSERT INTO A (LZZIC, LZZIN, LZZC1) VALUES ('C-1', 1, 'label 1')");
        while (db->TableDefs("A")->RecordCount() < Labels)
            db->Execute("INSERT INTO A (" + gSQL_LabelColumns + ") SELECT " + gSQL_LabelColumns + " FROM A");
        db->Execute("DELETE * FROM A WHERE G_TZZPC > " + QString::number(Labels));
        db->Execute("UPDATE A SET LZZIN = G_TZZPC, LZZIC = 'C-' & G_TZZPC, LZZC1 = 'label ' & G_TZZPC");
        db->CommitTrans();
        db->Close();
        return file;
    }();
    return path;
}

struct FreshCopy {
    QTemporaryDir dir;
    QString path = dir.filePath("copy.CLD");
    FreshCopy() { QFile::copy(LabelFile(), path); }
};

class Quiet : public MainServices {
    void showPromptText(const QString&) override {}
    void showPercent(int, quint32) override {}
    void stopPromptTimer() override {}
    void startPromptTimer(int) override {}
    QSize outerSizeTwips() const override { return {}; }
    void setToolbarEnabled(bool) override {}
    void enableProductMenu() override {}
};

void AddLabels(benchmark::State& state, bool unique)
{
    Quiet quiet;
    XSetMainServices(&quiet);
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
    XSetMainServices(nullptr);
}

void AddWithUniqueTest(benchmark::State& state)
{
    AddLabels(state, true);
}

void AddWithoutUniqueTest(benchmark::State& state)
{
    AddLabels(state, false);
}

class ReplaceAll : public ColEditPrompt {
    ColEditAction ask(const QString&) override { return ColEditAction::ReplaceAll; }
};

void FindAndReplace(benchmark::State& state)
{
    CLFieldTabInit();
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
        state.ResumeTiming();
        if (ColEditRun(*db, *rs, ColEditRows::All, {}, choice, false, answers).changed != Labels)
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
        connection.exec("UPDATE A SET LZZC1 = 'cable' || substr(LZZC1, 6), LZZPR = 0, LZZRE = 0 WHERE instr(LZZC1, 'label') > 0");
        if (sqlite3_changes(connection.handle()) != Labels)
            state.SkipWithError("not all changed");
    }
}

}  // namespace

BENCHMARK(AddWithUniqueTest)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(AddWithoutUniqueTest)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FindAndReplace)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(UpdatePlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         {{"AddWithUniqueTest/iterations:2", "AddWithoutUniqueTest/iterations:2"},
                          {"FindAndReplace/iterations:2", "UpdatePlainSqlite/iterations:2"}});
}
