// The block designer saving a drawing of 400 blocks taken from the system library and loading it
// again with its pictures, against plain SQLite doing the least for the same result: the drawing
// row updated, its block rows replaced by 400 prepared and bound inserts in one transaction, the
// block rows read back and each picture the blocks use read and decoded once.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <set>

#include "BenchSupport.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "designtools/blocks/M_BlockStore.h"
#include "platform/dao/Database.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

// Times one drawing's save and reload twice over the same two database files, once through the
// designer's store functions and once through hand-written SQL. A single Stores object, built on
// first use, owns the temporary folder, the store handles and the drawing, and both benchmarks
// find their row through its DrawingPC. The store handles are closed whenever a benchmark is not
// using them, so the plain connection works on the files alone.
constexpr int kBlocks = kBlockSlots;
// Slots take these names in turn, so 400 blocks use only five pictures. The plain side looks each
// name up in the TPLEN column of the library.
const char* const kNames[] = {"Amplifier", "Camera", "Monitor", "Power Supply", "Splitter 2-Way"};

// The folder is declared first and so destroyed last, after the store handles and the drawing that
// depend on it.
struct Stores {
    QTemporaryDir dir;
    BlockStores stores;
    BlockDrawing drawing;
    Stores()
    {
        // The data directory must be set before the stores are created, because the paths below
        // are read back through SysGetDataDir and not taken from the temporary folder.
        SysSetDataDir(dir.path());
        QDir().mkpath(SysGetDataDir());
        if (!BlockStoresCreate(SysGetDataDir()) || !BlockStoresOpen(stores, "blocks_bench"))
            qFatal("the block stores could not be made: %s %s", qPrintable(gErrRec.Source),
                   qPrintable(gErrRec.Description));
        for (int slot = 0; slot < kBlocks; ++slot) {
            // Blocks stand in rows of 20, 100 units apart. Slot 47 becomes a Monitor (47 % 5 = 2)
            // at 700, 200, because slot / 20 is an integer division.
            drawing.Elements[slot] = NewBlockElement(kNames[slot % 5], 0, false, QImage(), 100.0f * (slot % 20),
                                                     100.0f * (slot / 20), 960, 600);
            drawing.Elements[slot].EUN = QString("Block %1").arg(slot);
            drawing.Elements[slot].EUNV = true;
        }
        // This first save is what makes the drawing row. Without it the plain benchmark would have
        // no key to update.
        if (!DwgDataSave(stores, drawing, "Bench drawing"))
            qFatal("the drawing could not be saved");
        stores.Close();
    }
};

Stores& TheStores()
{
    static Stores stores;
    return stores;
}

void DesignerSaveAndLoad(benchmark::State& state)
{
    Stores& s = TheStores();
    if (!BlockStoresOpen(s.stores, "blocks_bench")) {
        state.SkipWithError("the stores did not open");
        return;
    }
    BlockDrawing& drawing = s.drawing;
    for (auto _ : state) {
        // The load fills the same drawing that the next pass saves, so each pass writes what the
        // last one read. The load runs only if the save succeeded, and a picture in the last slot
        // shows that the pictures were filled in to the end.
        if (!DwgDataSave(s.stores, drawing, QString()) || !DwgDataLoad(s.stores, drawing, drawing.DrawingPC)
            || drawing.ElementCount != kBlocks || drawing.Elements[kBlocks - 1].Picture.isNull()) {
            state.SkipWithError("the drawing did not round-trip");
            break;
        }
    }
    s.stores.Close();
}

void PlainSaveAndLoad(benchmark::State& state)
{
    Stores& s = TheStores();
    const qint32 pc = s.drawing.DrawingPC;
    PlainConnection plain(SysDataFile(kUserBlockStoreName));
    // One connection reaches both files this way. It is opened and attached before the loop, so
    // neither step is timed.
    plain.exec(("ATTACH '" + SysDataFile(kSystemBlockStoreName) + "' AS sys").toUtf8().constData());
    for (auto _ : state) {
        plain.exec("BEGIN");
        sqlite3_stmt* update = plain.prepare("UPDATE BDM SET MN = ?1, MS = 15 WHERE G_TZZPC = ?2");
        BindText(update, 1, "Bench drawing");
        sqlite3_bind_int(update, 2, pc);
        sqlite3_step(update);
        sqlite3_finalize(update);
        sqlite3_stmt* clear = plain.prepare("DELETE FROM BDE WHERE EOPC = ?1");
        sqlite3_bind_int(clear, 1, pc);
        sqlite3_step(clear);
        sqlite3_finalize(clear);
        plain.execForRows(
            "INSERT INTO BDE (EOPC, EN, UELE, EL, ET, EW, EH, EO, EUNV, EUN, EUFS, EUFP) "
            "VALUES (?1, ?2, 0, ?3, ?4, 960, 600, 0, -1, ?5, 8, 270)",
            kBlocks, [pc](sqlite3_stmt* insert, int n) {
                // The row number n starts at 1 and slots at 0, so row 48 binds the name and
                // position of slot 47, the same values the Stores constructor gave that block.
                const int slot = n - 1;
                sqlite3_bind_int(insert, 1, pc);
                BindText(insert, 2, kNames[slot % 5]);
                sqlite3_bind_double(insert, 3, 100.0 * (slot % 20));
                sqlite3_bind_double(insert, 4, 100.0 * (slot / 20));
                BindText(insert, 5, QString("Block %1").arg(slot).toUtf8());
            });
        plain.exec("COMMIT");

        std::set<std::string> names;
        sqlite3_stmt* rows = plain.prepare("SELECT * FROM BDE WHERE EOPC = ?1 ORDER BY G_TZZPC");
        sqlite3_bind_int(rows, 1, pc);
        int read = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            ++read;
            // The set reduces the 400 names to the distinct ones, so that each picture is decoded
            // once.
            names.insert(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)));
        }
        sqlite3_finalize(rows);
        sqlite3_stmt* pictures = plain.prepare("SELECT TPLED FROM sys.RBTPL WHERE TPLEN = ?1");
        for (const std::string& name : names) {
            BindText(pictures, 1, QByteArray::fromStdString(name));
            if (sqlite3_step(pictures) == SQLITE_ROW)
                benchmark::DoNotOptimize(QImage::fromData(QByteArray(
                    static_cast<const char*>(sqlite3_column_blob(pictures, 0)), sqlite3_column_bytes(pictures, 0))));
            // The blob belongs to the statement only until this reset, so the image is decoded
            // first. The reset also has to come before the next name is bound.
            sqlite3_reset(pictures);
        }
        sqlite3_finalize(pictures);
        if (read != kBlocks) {
            state.SkipWithError("the plain drawing did not round-trip");
            break;
        }
    }
}

}  // namespace

BENCHMARK(DesignerSaveAndLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSaveAndLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallScreenPrompts();
    return RunBenchmarks(argc, argv, {{"DesignerSaveAndLoad", "PlainSaveAndLoad"}});
}
