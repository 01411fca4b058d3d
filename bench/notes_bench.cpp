// The notes window on 20,000 notes linked to 100,000 labels (five cables each): opening it and
// painting its first screen, then sorting it by another column and painting again, against plain
// Qt doing the least for the same screen: a table view over a model that reads, in one SQLite
// statement ordered by the same column, each note's key and how many cables it applies to (each
// row as high as its lines), and each row shown, with the cable IDs of its note, by its key.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "notes/NoteItCommand.h"
#include "notes/f_allnoteit.h"
#include "platform/dao/DBEngine.h"
#include "session/M_SlotWindows.h"
#include "platform/ui/ScreenPrompts.h"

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
        MakeBenchLabelDatabase(path, {"TEQ", "SD_"});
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
        qobject_cast<f_allnoteit*>(window)->reload();
        Paint(*window);
        state.PauseTiming();
        SlotWindowUnload(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    slot = DBSlotInfo();
}

// Each note's key and the number of cables it applies to, ordered by a column.
QString PlainKeysSql(const char* order)
{
    return QString(
               "SELECT n.G_TZZPC, count(a.G_TZZPC) FROM NOD_ n LEFT JOIN NIL_ l ON l.NL = n.G_TZZPC AND l.OT = 1 "
               "LEFT JOIN A a ON a.G_TZZPC = l.OL GROUP BY n.G_TZZPC ORDER BY %1")
        .arg(order);
}

// A note by its key with the cables it applies to, one per line.
constexpr const char* kPlainNoteSql =
    "SELECT n.G_TZZPC, (SELECT group_concat('Cable     ' || a.LZZIC, char(13, 10)) FROM NIL_ l "
    "JOIN A a ON a.G_TZZPC = l.OL WHERE l.NL = n.G_TZZPC AND l.OT = 1), n.S, n.C, n.D, n.T, n.O, n.M "
    "FROM NOD_ n WHERE n.G_TZZPC = ?1";

// The notes in the order of a column in the view, each row as high as its lines.
std::unique_ptr<PlainKeyedRowsModel> ShowPlain(const PlainConnection& plain, QTableView& view, const char* order)
{
    auto model = std::make_unique<PlainKeyedRowsModel>(plain, PlainKeysSql(order).toUtf8().constData(), kPlainNoteSql);
    view.setModel(model.get());
    const int lineHeight = view.verticalHeader()->defaultSectionSize();
    for (int row = 0; row < model->rowCount(); ++row)
        if (const qint64 lines = model->keyDetail(row); lines > 1)
            view.setRowHeight(row, lineHeight * int(lines));
    return model;
}

void PlainQt(benchmark::State& state)
{
    for (auto _ : state) {
        PlainConnection plain(TheFile().path);
        QTableView view;
        view.resize(900, 450);
        view.show();
        auto byDate = ShowPlain(plain, view, "n.D");
        Paint(view);
        auto bySubject = ShowPlain(plain, view, "n.S");
        Paint(view);
        view.setModel(nullptr);
    }
}

}  // namespace

BENCHMARK(NotesWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainQt)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallScreenPrompts();
    return RunBenchmarks(argc, argv, {{"NotesWindow/iterations:3", "PlainQt/iterations:3"}});
}
