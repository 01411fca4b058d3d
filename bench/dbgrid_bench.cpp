// The data-bound grid on 100,000 labels, over the label grid's joined record source ordered by
// Cable ID, against a plain SQLite viewer doing the least for the same screen: a table view over
// a model that reads the ordered key list once and the visible rows through one prepared
// statement by key.
// - OpenGrid: opening the recordset, binding the grid and painting the first screen;
// - JumpToLast: moving to the last row and painting that screen;
// - ScrollPage: scrolling one page down and painting.
// GridMemory reports how much the process grew for the open grid over all 100,000 rows.
// With --demo the program instead shows a grid over table A of such a database in a window, for
// trying it by hand (an optional argument names an existing label database to show).
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "BenchSupport.h"
#include "labels/cid/M_SortFind.h"
#include "labels/base/M_CLFields.h"
#include "platform/dao/DBEngine.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int Labels = 100000;
constexpr int Racks = 200;
constexpr int Signals = 20;
const QSize GridSize(1200, 700);

// The label grid's record source: the labels with their end equipment and signal, by Cable ID.
QString LabelSource()
{
    return SortSelectSQL() + QStringLiteral("ORDER BY LZZIC");
}

// The same statement as SQLite reads it, and its key list.
constexpr const char* PlainRows =
    "SELECT A.*, TEQ.TEQNA, TEQ.TEQCUNC, TEQ.TEQEQBC, TEQ.TEQEQFC, TEQ_A.TEQNA, TEQ_A.TEQCUNC, TEQ_A.TEQEQBC, "
    "TEQ_A.TEQEQFC, SD_.NA, SD_.AC, SD_.BC, SD_.\"NO\" FROM A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC "
    "LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC WHERE A.rowid = ?1";
constexpr const char* PlainKeys = "SELECT A.rowid FROM A ORDER BY A.LZZIC";

// A label database made by the program's own creation and upgrade, filled with 100,000 labels
// whose Cable IDs do not follow their keys.
struct LabelFile {
    QTemporaryDir dir;
    QString path = dir.filePath("grid.CLD");

    LabelFile()
    {
        MakeBenchLabelDatabase(path, {"TEQ", "SD_"});
        PlainConnection plain(path);
        plain.exec("BEGIN");
        for (int rack = 1; rack <= Racks; ++rack)
            plain.exec(QStringLiteral("INSERT INTO TEQ (TEQNA) VALUES ('Rack %1')").arg(rack).toUtf8().constData());
        for (int signal = 1; signal <= Signals; ++signal)
            plain.exec(QStringLiteral("INSERT INTO SD_ (NA) VALUES ('Signal %1')").arg(signal).toUtf8().constData());
        sqlite3_stmt* insert = plain.prepare(
            "INSERT INTO A (LZZIC, LZZAD, LZZAC, LZZBD, LZZBC, LZZC1, LZZIN, LZZAPPI, LZZBPPI, LZZST, LZZPR, LZZLY) "
            "VALUES (?1, 'Panel A', 'XLR-3', 'Panel B', 'XLR-3', ?2, ?3, ?4, ?5, ?6, ?7, 'CLASSIC')");
        for (int n = 1; n <= Labels; ++n) {
            const QByteArray cableId = "CID-" + QByteArray::number((qint64(n) * 7919) % Labels).rightJustified(6, '0');
            const QByteArray comment = "Comment of label " + QByteArray::number(n);
            sqlite3_bind_text(insert, 1, cableId.constData(), int(cableId.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, comment.constData(), int(comment.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 3, n);
            sqlite3_bind_int(insert, 4, n % Racks + 1);
            sqlite3_bind_int(insert, 5, (n * 3) % Racks + 1);
            sqlite3_bind_int(insert, 6, n % Signals + 1);
            sqlite3_bind_int(insert, 7, n % 2 ? -1 : 0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        plain.exec("COMMIT");
    }
};

const LabelFile& File()
{
    static const LabelFile file;
    return file;
}

// The label grid's 39 columns, held across new recordsets.
void AddLabelColumns(DBGrid& grid)
{
    for (int i = 0; i < CLFieldCount; ++i) {
        DBGridColumn& column = grid.Columns().Add(i, gCLFieldName[i]);
        column.setCaption(gCLFieldCaption[i]);
        column.setWidth(1200);
    }
    grid.HoldFields();
}

// A data control and its grid, opened on the label source and painted once.
struct OpenGridWindow {
    DataControl control;
    DBGrid grid;

    OpenGridWindow()
    {
        grid.resize(GridSize);
        AddLabelColumns(grid);
        control.DatabaseName = File().path;
        control.RecordSource = LabelSource();
        control.Refresh();
        grid.setDataSource(&control);
    }
    QImage paint() { return grid.grab().toImage(); }
};

// --- Plain SQLite and Qt ----------------------------------------------------------------------

// A plain SQLite viewer: a table view over a model that holds the keys in Cable ID order and
// reads each row it is asked for, once, through one prepared statement by key.
struct PlainViewer {
    PlainConnection connection{File().path};
    std::unique_ptr<PlainKeyedRowsModel> model;
    QTableView view;

    PlainViewer()
    {
        // The same screen as the grid's: as many rows and columns of the same sizes.
        view.resize(GridSize);
        view.setWordWrap(false);
        view.horizontalHeader()->setDefaultSectionSize(TwipsToPixelsX(1200));
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    }
    void open()
    {
        view.setModel(nullptr);
        model = std::make_unique<PlainKeyedRowsModel>(connection, PlainKeys, PlainRows);
        view.setModel(model.get());
    }
    QImage paint() { return view.grab().toImage(); }
};

// --- The benchmarks -----------------------------------------------------------------------------

void OpenGrid(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        OpenGridWindow window;
        benchmark::DoNotOptimize(window.paint());
    }
}

void OpenPlain(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        PlainViewer plain;
        plain.open();
        benchmark::DoNotOptimize(plain.paint());
    }
}

void JumpToLastGrid(benchmark::State& state)
{
    OpenGridWindow window;
    window.paint();
    const int last = window.grid.model()->rowCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        window.grid.setCurrentIndex(window.grid.model()->index(0, 0));
        window.grid.scrollToTop();
        window.grid.gridModel()->reload();
        window.paint();
        state.ResumeTiming();
        window.grid.setCurrentIndex(window.grid.model()->index(last, 0));
        window.grid.scrollTo(window.grid.currentIndex());
        benchmark::DoNotOptimize(window.paint());
    }
}

void JumpToLastPlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open();
    plain.paint();
    for (auto _ : state) {
        state.PauseTiming();
        plain.view.scrollToTop();
        plain.model->forget();
        plain.paint();
        state.ResumeTiming();
        plain.view.scrollToBottom();
        benchmark::DoNotOptimize(plain.paint());
    }
}

void ScrollPageGrid(benchmark::State& state)
{
    OpenGridWindow window;
    window.paint();
    QScrollBar* rows = window.grid.verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        window.grid.gridModel()->reload();
        if (rows->value() >= rows->maximum())
            rows->setValue(0);
        state.ResumeTiming();
        rows->triggerAction(QAbstractSlider::SliderPageStepAdd);
        benchmark::DoNotOptimize(window.paint());
    }
}

void ScrollPagePlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open();
    plain.paint();
    QScrollBar* rows = plain.view.verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        plain.model->forget();
        if (rows->value() >= rows->maximum())
            rows->setValue(0);
        state.ResumeTiming();
        rows->triggerAction(QAbstractSlider::SliderPageStepAdd);
        benchmark::DoNotOptimize(plain.paint());
    }
}

// The growth of the process for an open grid that was shown at its first row, its last row and
// a page of rows in between.
void GridMemory(benchmark::State& state)
{
    File();
    double growth = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        OpenGridWindow window;
        window.paint();
        const int last = window.grid.model()->rowCount() - 1;
        window.grid.setCurrentIndex(window.grid.model()->index(last, 0));
        window.paint();
        window.grid.setCurrentIndex(window.grid.model()->index(last / 2, 0));
        window.paint();
        growth = ResidentMegabytes() - before;
    }
    state.counters["growth_MB"] = growth;
}

// A window over table A for trying the grid by hand.
int Demo(const QString& existing)
{
    const QString path = existing.isEmpty() ? File().path : existing;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Data-bound grid over table A"));
    auto* layout = new QVBoxLayout(&window);
    auto* control = new DataControl(&window);
    auto* grid = new DBGrid(&window);
    grid->setObjectName(QStringLiteral("TDbG_Demo"));
    grid->setAlternatingRowStyle(true);
    grid->EvenRowStyle().setBackColor(0xFFFFFF);
    grid->OddRowStyle().setBackColor(0xFFFFC1);  // RGB(193, 255, 255)
    layout->addWidget(grid, 1);
    layout->addWidget(control);
    control->DatabaseName = path;
    control->RecordSource = QStringLiteral("A");
    control->setCaption(QStringLiteral("Labels"));
    control->Refresh();
    grid->setDataSource(control);
    grid->Columns(0).setLocked(true);
    // The key column stays in view in a leading split while the rest scrolls.
    grid->AddSplit();
    grid->setSplitSize(0, grid->Columns(0).Width());
    for (int column = 1; column < grid->Columns().Count(); ++column)
        grid->setSplitColumnVisible(0, column, false);
    grid->setSplitColumnVisible(1, 0, false);
    grid->setCaption(QStringLiteral("Labels: ") + path);
    QFont bold = grid->font();
    bold.setBold(true);
    grid->setCaptionFont(bold);
    window.resize(GridSize);
    window.show();
    return QApplication::exec();
}

}  // namespace

BENCHMARK(GridMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenGrid)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenPlain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JumpToLastGrid)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(JumpToLastPlain)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ScrollPageGrid)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ScrollPagePlain)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    const bool demo = argc > 1 && qstrcmp(argv[1], "--demo") == 0;
    if (!demo && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (demo)
        return Demo(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    return RunBenchmarks(argc, argv,
                         {{"OpenGrid/iterations:5", "OpenPlain/iterations:5"},
                          {"JumpToLastGrid/iterations:20", "JumpToLastPlain/iterations:20"},
                          {"ScrollPageGrid/iterations:20", "ScrollPagePlain/iterations:20"}});
}
