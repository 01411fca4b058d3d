// The notes window on 20,000 notes linked to 100,000 labels (five cables each): opening it and
// painting its first screen, then sorting it by another column and painting again, against plain
// Qt doing the least for the same screen: a table view over a model filled from one SQLite
// statement that gives each note with the cable IDs it applies to, ordered by the same column,
// each row as high as its lines.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/M_SlotForms.h"
#include "core/M_SlotRecord.h"
#include "notes/NoteItCommand.h"
#include "notes/f_allnoteit.h"
#include "platform/dao/DBEngine.h"
#include "session/M_SlotWindows.h"

namespace {

constexpr int kNotes = 20000;
constexpr int kLabels = 100000;
constexpr qint16 kSlot = 0;

dao::DatabasePtr Open(const QString& path) { return dao::DBEngine().Workspaces(0).OpenDatabase(path); }

struct NotesFile {
    QTemporaryDir dir;
    QString path = dir.filePath("notes.cld");
    NotesFile()
    {
        MakeBenchLabelDatabase(path, {"TEQ", "SD_", "NOD_", "NIL_", "NOP_"});
        const dao::DatabasePtr db = Open(path);
        AddBenchRows(*db, 0, kLabels);
        const QDateTime made(QDate(2024, 5, 1), QTime(9, 0));
        db->BeginTrans();
        for (int n = 1; n <= kNotes; ++n)
            db->Execute("INSERT INTO NOD_ (C, O, M, T, S, D) VALUES (?, ?, ?, ?, ?, ?)",
                        {QString("Status %1").arg(n % 7), made.addSecs(n * 60), made.addSecs(n * 60),
                         QString("Author %1").arg(n % 13), QString("Subject %1").arg((n * 7919) % kNotes),
                         QString("Details of note %1 about the cables it applies to").arg((n * 104729) % kNotes)});
        db->CommitTrans();
        db->Close();
        PlainConnection plain(path);
        plain.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO NIL_ (NL, OL, OT) SELECT (i % %2) + 1, i, 1 FROM n")
                       .arg(kLabels)
                       .arg(kNotes)
                       .toUtf8()
                       .constData());
    }
};

NotesFile& TheFile()
{
    static NotesFile file;
    return file;
}

void Paint(QWidget& widget) { benchmark::DoNotOptimize(widget.grab()); }

void NotesWindow(benchmark::State& state)
{
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.Path = TheFile().path;
    slot.Name = "notes.cld";
    for (auto _ : state) {
        slot.NotesSortColumn = 6;
        slot.NotesSortAscending = -1;
        gSlotNoteIt[kSlot] = {};
        DBShowWIn(kSlot, kKindNotes);
        QApplication::processEvents();
        SlotWindow* window = gSlotForms[kSlot].Notes.data();
        if (!window || !qobject_cast<f_allnoteit*>(window)->Activated) {
            state.SkipWithError("the window did not open");
            break;
        }
        Paint(*window);
        slot.NotesSortColumn = 4;
        qint16 reload = 122;
        window->FMR_Cmds(reload);
        Paint(*window);
        state.PauseTiming();
        SlotWindowUnload(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    slot = DBSlotInfo();
}

// Each note with the cables it applies to, one per line, ordered by a column.
QString PlainNotesSql(const char* order)
{
    return QString("SELECT n.G_TZZPC, group_concat('Cable     ' || a.LZZIC, char(13, 10)), count(a.G_TZZPC), n.S, n.C, "
                   "n.D, n.T, n.O, n.M FROM NOD_ n LEFT JOIN NIL_ l ON l.NL = n.G_TZZPC AND l.OT = 1 "
                   "LEFT JOIN A a ON a.G_TZZPC = l.OL GROUP BY n.G_TZZPC ORDER BY %1")
        .arg(order);
}

void FillPlain(const PlainConnection& plain, QStandardItemModel& model, QTableView& view, const char* order)
{
    model.clear();
    model.setColumnCount(8);
    sqlite3_stmt* statement = plain.prepare(PlainNotesSql(order).toUtf8().constData());
    std::vector<int> lines;
    int row = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        model.insertRow(row);
        for (int c : {0, 1, 3, 4, 5, 6, 7, 8})
            model.setItem(row, c == 0 ? 0 : c - (c > 1 ? 1 : 0),
                          new QStandardItem(QString::fromUtf8(
                              reinterpret_cast<const char*>(sqlite3_column_text(statement, c)))));
        lines.push_back(sqlite3_column_int(statement, 2));
        ++row;
    }
    sqlite3_finalize(statement);
    const int lineHeight = view.verticalHeader()->defaultSectionSize();
    for (int r = 0; r < int(lines.size()); ++r)
        if (lines[std::size_t(r)] > 1)
            view.setRowHeight(r, lineHeight * lines[std::size_t(r)]);
}

void PlainQt(benchmark::State& state)
{
    for (auto _ : state) {
        PlainConnection plain(TheFile().path);
        QStandardItemModel model;
        QTableView view;
        view.resize(900, 450);
        view.setModel(&model);
        view.show();
        FillPlain(plain, model, view, "n.D");
        Paint(view);
        FillPlain(plain, model, view, "n.S");
        Paint(view);
    }
}

}  // namespace

BENCHMARK(NotesWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainQt)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, {{"NotesWindow/iterations:3", "PlainQt/iterations:3"}});
}
