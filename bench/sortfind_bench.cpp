// Finding and sorting the labels of a database of 100,000 labels, as the Find and Sort commands
// of the label windows do it, against plain SQLite running the same SQL:
// - FindComment: the find criteria of an advanced row "Comment 1 Contains ..." searched on a
//   clone of the window's label recordset (in the window's order), first match and every next
//   one; plain: the keys of the label table's rows that meet the same criteria (the joined
//   tables add no rows and the few matches need no index to be put in order).
// - SortChange: a new sort preset applied to the window's data control (the record source
//   rebuilt, the recordset opened again, the window put back on its label); plain: the label
//   keys in the new order read and the label's place among them found.
#include <QApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/data/M_SlotRecord.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

constexpr int Labels = 100000;
constexpr qint16 Slot = 0;

// A label database made by the program's own creation and upgrade with 100,000 labels whose
// texts and numbers do not follow their keys.
struct LabelFile {
    QTemporaryDir dir;
    QString path = dir.filePath("sortfind.CLD");

    LabelFile()
    {
        MakeBenchLabelDatabase(path, {"TEQ", "SD_"});
        PlainConnection plain(path);
        plain.exec("BEGIN");
        plain.execForRows(
            "INSERT INTO A (LZZIC, LZZIT1, LZZIN, LZZIT2, LZZC1, LZZLY) VALUES (?1, ?2, ?3, '', ?4, 'CLASSIC')", Labels,
            [](sqlite3_stmt* insert, int n) {
                const int number = int((qint64(n) * 7919) % Labels);
                const QByteArray text1 = "Rack " + QByteArray::number(n % 97);
                BindText(insert, 1, text1 + "-" + QByteArray::number(number));
                BindText(insert, 2, text1);
                sqlite3_bind_int(insert, 3, number);
                BindText(insert, 4, "Comment of label " + QByteArray::number(n));
            });
        plain.exec("COMMIT");
    }
};

const LabelFile& File()
{
    static const LabelFile file;
    return file;
}

// The slot's sort by a preset (0 number, 1 text 1, number, text 2).
void SortBy(qint16 preset)
{
    gSortFind[Slot].Sort = SortSettings();
    gSortFind[Slot].Sort.PresetKind = preset;
    SortSQLBuild(gSortFind[Slot]);
}

// A different text each run, so that no run finds the criteria of the one before.
QString CommentText(int run) { return "label 999" + QString::number(run % 10); }

// --- The layer ----------------------------------------------------------------------------

// A label window's data control over the slot's record source, by number.
void OpenWindow(DataControl& window)
{
    SortBy(0);
    window.DatabaseName = File().path;
    window.RecordSource = gSortFind[Slot].RecordSource;
    window.Refresh();
}

void FindCommentLayer(benchmark::State& state)
{
    DataControl window;
    OpenWindow(window);
    int run = 0;
    qint64 found = 0;
    for (auto _ : state) {
        FindSettings& find = gSortFind[Slot].Find;
        find = FindSettings();
        find.TabIndex = 1;
        find.Rows[0].FieldIndex = 14;  // Comment 1
        find.Rows[0].TestIndex = 1;    // Contains
        find.Rows[0].MatchText = CommentText(run++);
        FindSQLBuild(gSortFind[Slot]);
        const dao::RecordsetPtr clone = window.Recordset()->Clone();
        for (clone->FindFirst(gSortFind[Slot].FindWhere); !clone->NoMatch(); clone->FindNext(gSortFind[Slot].FindWhere))
            ++found;
    }
    state.counters["found"] = double(found) / double(state.iterations());
}

void SortChangeLayer(benchmark::State& state)
{
    DataControl window;
    OpenWindow(window);
    window.Recordset()->setAbsolutePosition(Labels / 2);
    qint16 preset = 0;
    for (auto _ : state) {
        const QString key = window.Recordset()->Fields("G_TZZPC").Value().toString();
        preset = qint16(1 - preset);
        SortBy(preset);
        window.RecordSource = gSortFind[Slot].RecordSource;
        window.Refresh();
        const dao::RecordsetPtr clone = window.Recordset()->Clone();
        clone->FindFirst("G_TZZPC = " + key);
        window.Recordset()->setBookmark(clone->Bookmark());
    }
}

// --- Plain SQLite ---------------------------------------------------------------------------

void FindCommentPlain(benchmark::State& state)
{
    const PlainConnection plain(File().path);
    int run = 0;
    qint64 found = 0;
    for (auto _ : state) {
        const QByteArray sql = "SELECT G_TZZPC FROM A WHERE LZZC1 LIKE '*" + CommentText(run++).toUtf8() + "*'";
        sqlite3_stmt* rows = plain.prepare(sql.constData());
        while (sqlite3_step(rows) == SQLITE_ROW)
            ++found;
        sqlite3_finalize(rows);
    }
    state.counters["found"] = double(found) / double(state.iterations());
}

void SortChangePlain(benchmark::State& state)
{
    const PlainConnection plain(File().path);
    const char* const orders[] = {"SELECT G_TZZPC FROM A ORDER BY LZZIN, G_TZZPC",
                                  "SELECT G_TZZPC FROM A ORDER BY LZZIT1, LZZIN, LZZIT2, G_TZZPC"};
    qint64 key = Labels / 2;
    int preset = 0;
    for (auto _ : state) {
        preset = 1 - preset;
        sqlite3_stmt* keys = plain.prepare(orders[preset]);
        qint64 place = -1;
        for (qint64 row = 0; sqlite3_step(keys) == SQLITE_ROW; ++row)
            if (sqlite3_column_int64(keys, 0) == key)
                place = row;
        sqlite3_finalize(keys);
        benchmark::DoNotOptimize(place);
    }
}

}  // namespace

BENCHMARK(FindCommentLayer)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FindCommentPlain)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(SortChangeLayer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SortChangePlain)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenPrompts();
    File();
    return RunBenchmarks(argc, argv,
                         {{"FindCommentLayer/iterations:20", "FindCommentPlain/iterations:20"},
                          {"SortChangeLayer/iterations:10", "SortChangePlain/iterations:10"}});
}
