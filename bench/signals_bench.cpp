// The Signals window on a large register: opening the window on 2,000 signals with 10,000 members
// (the signals, virtual signals and presets listed, the first signal's members shown) against
// plain SQLite and Qt showing the same rows in table views on three pages, each row read when it
// is shown; deleting a signal that 10,000 of 100,000 labels carry (the usage check, the cables
// cleared through the label rules, the members and the signal deleted in one transaction) against
// plain SQLite running the same statements in one transaction.
#include <QApplication>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "BenchSupport.h"
#include "core/data/M_FileConnections.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "session/M_SlotWindows.h"
#include "signals/window/SignalRecords.h"
#include "signals/window/f_signals.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

constexpr int kSignals = 2000;
constexpr int kMembers = 10000;
constexpr int kVirtuals = 50;
constexpr int kLabels = 100000;
constexpr qint16 kSlot = 0;
// Signal 1 is carried by one label in ten.
constexpr int kDeleted = 1;

struct RegisterFixture : BenchWorkingCopy {
    RegisterFixture()
    {
        MakeBenchLabelDatabase(original, {"SD_", "SDB_", "SDP_"});
        const dao::DatabasePtr db = FileConnection(original);
        AddBenchRows(*db, 0, kLabels);
        db->Close();
        PlainConnection plain(original);
        plain.exec("BEGIN");
        plain.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO SDB_ (NA, NO, L1, SFI, SFI_T, SFV, SIGS_, SIGS_T, AC, BC) "
                           "SELECT '[V' || i || ']', '', 0, 0, 0, 0, 0, 0, 0, 15790320 FROM n")
                       .arg(kVirtuals)
                       .toUtf8()
                       .constData());
        plain.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO SD_ (CA, NA, NO, L1, SFI, SFI_T, SFV, SIGS_, SIGS_T, SIGS_A, SIGS_AT, AC, BC, "
                           "CPC, BPC, ST, SY, FM, EN, MO, TR) SELECT 0, 'Signal ' || i, 'notes', 0, 0, 0, 0, 0, 0, 0, "
                           "0, i * 7, 15790320, 0, 0, '', '', '', '', '', '' FROM n")
                       .arg(kSignals)
                       .toUtf8()
                       .constData());
        plain.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO SD_ (CA, NA, NO, L1, SFI, SFI_T, SFV, SIGS_, SIGS_T, SIGS_A, SIGS_AT, AC, BC, "
                           "CPC, BPC, ST, SY, FM, EN, MO, TR) SELECT 1, '', 'member', 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                           "15790320, (i % %2) + 1, (i % %3) + 1, '', 'Video', 'PAL', '', '', '' FROM n")
                       .arg(kMembers)
                       .arg(kSignals)
                       .arg(kVirtuals)
                       .toUtf8()
                       .constData());
        plain.exec(
            "INSERT INTO SDP_ (NA, NO, SY, FM, EN, MO, TR, LO) VALUES ('Video', '', -1, 0, 0, 0, 0, 0), "
            "('PAL', '', 0, -1, 0, 0, 0, 0)");
        plain.exec(QString("UPDATE A SET LZZST = (G_TZZPC % 10) + %1").arg(kDeleted).toUtf8().constData());
        plain.exec("COMMIT");
    }
};

RegisterFixture& TheFixture()
{
    static RegisterFixture fixture;
    return fixture;
}

// Opens the window on the register and shows it; false when it did not open.
bool OpenTheWindow()
{
    DBShowWIn(kSlot, kKindSignals);
    QApplication::processEvents();
    auto* window = qobject_cast<f_signals*>(gSlotForms[kSlot].Signals.data());
    return window && window->view().signal().pc == 1;
}

void CloseTheWindow()
{
    SlotWindowUnload(gSlotForms[kSlot].Signals.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each side opens once before it is timed, so that neither pays for the first use of the
// toolkit's styles and fonts.
void OpenWindow(benchmark::State& state)
{
    RegisterFixture& fixture = TheFixture();
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.Path = fixture.original;
    slot.Name = "original.cld";
    slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = -1;
    OpenTheWindow();
    CloseTheWindow();
    for (auto _ : state) {
        if (!OpenTheWindow()) {
            state.SkipWithError("the window did not open");
            break;
        }
        state.PauseTiming();
        CloseTheWindow();
        state.ResumeTiming();
    }
    slot = DBSlotInfo();
}

// A table view of the rows of `keysSql`, each read when shown through `rowSql`.
QTableView* ViewOf(const PlainConnection& plain, const char* keysSql, const char* rowSql,
                   std::vector<std::unique_ptr<PlainKeyedRowsModel>>& models, QWidget* parent)
{
    auto* view = new QTableView(parent);
    models.push_back(std::make_unique<PlainKeyedRowsModel>(plain, keysSql, rowSql));
    view->setModel(models.back().get());
    return view;
}

// The same lists in plain Qt table views on three pages, over models that read the keys once and
// each row when it is shown: the signals above the first signal's members (with the names of
// their virtual signals), the virtual signals, the presets.
// The plain side's window: the lists in table views on three pages, shown.
struct PlainWindow {
    explicit PlainWindow(const QString& file) : plain(file)
    {
        plain.exec("UPDATE SDP_ SET LO = 0");
        auto* first = new QWidget;
        auto* layout = new QVBoxLayout(first);
        layout->addWidget(ViewOf(plain, "SELECT G_TZZPC FROM SD_ WHERE CA = 0",
                                 "SELECT G_TZZPC, AC, BC, NA, '', NO FROM SD_ WHERE G_TZZPC = ?1", models, first));
        layout->addWidget(ViewOf(plain, "SELECT G_TZZPC FROM SD_ WHERE CA = 1 AND CPC = 1",
                                 "SELECT m.G_TZZPC, m.BPC, m.CPC, v.NA, m.NO, m.SY, m.FM, m.EN, m.MO, m.TR FROM SD_ m "
                                 "LEFT JOIN SDB_ v ON v.G_TZZPC = m.BPC WHERE m.G_TZZPC = ?1",
                                 models, first));
        tabs.addTab(first, "Signals");
        tabs.addTab(ViewOf(plain, "SELECT G_TZZPC FROM SDB_", "SELECT G_TZZPC, NA, NO FROM SDB_ WHERE G_TZZPC = ?1",
                           models, nullptr),
                    "Virtual signals");
        tabs.addTab(ViewOf(plain, "SELECT G_TZZPC FROM SDP_", "SELECT * FROM SDP_ WHERE G_TZZPC = ?1", models, nullptr),
                    "Presets");
        tabs.resize(1000, 600);
        tabs.show();
        QApplication::processEvents();
    }
    PlainConnection plain;
    std::vector<std::unique_ptr<PlainKeyedRowsModel>> models;
    QTabWidget tabs;
};

void PlainOpen(benchmark::State& state)
{
    RegisterFixture& fixture = TheFixture();
    {
        PlainWindow warming(fixture.original);
    }
    for (auto _ : state) {
        auto window = std::make_unique<PlainWindow>(fixture.original);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void DeleteSignal(benchmark::State& state)
{
    RegisterFixture& fixture = TheFixture();
    for (auto _ : state) {
        fixture.fresh(state);
        const dao::DatabasePtr db = FileConnection(fixture.working);
        SyncCounters sync;
        if (!SignalCarriedByCables(*db, kDeleted) || SignalDeleteRows(*db, kSlot, sync, kDeleted) != kLabels / 10)
            state.SkipWithError("the delete did not clear the cables");
        db->Close();
    }
}

void PlainDeleteSignal(benchmark::State& state)
{
    RegisterFixture& fixture = TheFixture();
    for (auto _ : state) {
        fixture.fresh(state);
        PlainConnection plain(fixture.working);
        const char* statements[] = {
            "SELECT G_TZZPC FROM A WHERE LZZST = ?1 LIMIT 1",
            "BEGIN",
            "UPDATE A SET LZZST = 0, G_TZZV = G_TZZV + 1 WHERE LZZST = ?1",
            "DELETE FROM SD_ WHERE CPC = ?1",
            "DELETE FROM SD_ WHERE G_TZZPC = ?1",
            "COMMIT",
        };
        for (const char* sql : statements) {
            sqlite3_stmt* statement = plain.prepare(sql);
            if (sqlite3_bind_parameter_count(statement) > 0)
                sqlite3_bind_int(statement, 1, kDeleted);
            sqlite3_step(statement);
            sqlite3_finalize(statement);
        }
    }
}

}  // namespace

// Five repetitions of each opening, run in a random order among the other's (see main), so that a
// machine that slows down or speeds up during the run weighs on both sides alike; the ratio is
// that of the medians.
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(PlainOpen)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);
BENCHMARK(DeleteSignal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainDeleteSignal)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallScreenPrompts();
    return RunInterleavedBenchmarks(argc, argv,
                                    {{"OpenWindow/iterations:20/repeats:5", "PlainOpen/iterations:20/repeats:5"},
                                     {"DeleteSignal/iterations:3", "PlainDeleteSignal/iterations:3"}});
}
