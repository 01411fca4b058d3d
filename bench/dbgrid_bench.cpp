// The data-bound grid on 100,000 labels (or as many as the command line gives), over the label
// grid's joined record source ordered by Cable ID, against a plain SQLite viewer doing the least
// for the same screen: a table view over a model that reads the ordered key list once and the
// visible rows through one prepared statement by key.
// - OpenGrid: opening the recordset, binding the grid and painting the first screen;
// - JumpToLast: moving to the last row and painting that screen;
// - ScrollPage: scrolling one page down and painting.
// The label grid window itself on the same labels, as the user works in it:
// - OpenWindow: the window opened from the menu beside the single-label window standing on a
//   label, and painted; plain: the viewer made and opened in a frame of a shown MDI area, activated,
//   put on that label, the cables at both ends of it counted and the frame painted;
// - FirstMoveWindow: the window so opened moved one row down and painted; plain: the viewer so
//   opened moved one row down, the cables at both ends of that label counted and painted;
// - SortWindow: the sort dialog's order by one column applied, the window back on its label;
//   plain: the keys in the new order read, the label's row found and shown;
// - FindWindow: Find First of a Cable ID clicked in the find dialog opened from the menu; plain:
//   the viewer in the window's order, the keys of that Cable ID selected by a bound statement, the
//   first of them in the viewer's order found and shown.
// Wherever the window stands on a new label its connection panel counts the cables at both ends
// of it; the plain viewer counts them with one prepared statement per end.  The window is on the
// screen and paints itself there in an event turn of its step before the benchmark grabs it, so
// the plain viewer of these three is on the screen too: in a frame of a shown MDI area, painted
// there in an event turn before its frame is grabbed.
// WindowMemory and GridMemory report how much the process grew for the window and for the open
// grid over all 100,000 rows (each is best read in a run of its own: --benchmark_filter).
// With --demo the program instead shows a grid over table A of such a database in a window, for
// trying it by hand (an optional argument names an existing label database to show).
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <unordered_set>

#include "BenchSupport.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/M_LabelNav.h"
#include "labels/cid/FM_Find.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/view/F_CLabel.h"
#include "platform/dao/DBEngine.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Registry.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

// The number of labels: 100,000, or the size given on the command line (dbgrid_bench 1000000).
int Labels = 100000;
constexpr int Racks = 200;
constexpr int Signals = 20;
const QSize GridSize(1200, 700);

// The label grid's record source: the labels with their end equipment and signal, by Cable ID.
QString LabelSource() { return SortSelectSQL() + QStringLiteral("ORDER BY LZZIC"); }

// The same statement as SQLite reads it, and its key list.
constexpr const char* PlainRows =
    "SELECT A.*, TEQ.TEQNA, TEQ.TEQCUNC, TEQ.TEQEQBC, TEQ.TEQEQFC, TEQ_A.TEQNA, TEQ_A.TEQCUNC, TEQ_A.TEQEQBC, "
    "TEQ_A.TEQEQFC, SD_.NA, SD_.AC, SD_.BC, SD_.\"NO\" FROM A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC "
    "LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC WHERE A.rowid = ?1";
constexpr const char* PlainKeys = "SELECT A.rowid FROM A ORDER BY A.LZZIC";
// The label window's own order when nothing was sorted: by the Cable ID's number.
constexpr const char* PlainWindowKeys = "SELECT A.rowid FROM A ORDER BY A.LZZIN, A.G_TZZPC";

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
        plain.execForRows(
            "INSERT INTO A (LZZIC, LZZAD, LZZAC, LZZBD, LZZBC, LZZC1, LZZIN, LZZAPPI, LZZBPPI, LZZST, LZZPR, LZZLY) "
            "VALUES (?1, 'Panel A', 'XLR-3', 'Panel B', 'XLR-3', ?2, ?3, ?4, ?5, ?6, ?7, 'CLASSIC')",
            Labels, [](sqlite3_stmt* insert, int n) {
                BindText(insert, 1, "CID-" + QByteArray::number((qint64(n) * 7919) % Labels).rightJustified(6, '0'));
                BindText(insert, 2, "Comment of label " + QByteArray::number(n));
                sqlite3_bind_int(insert, 3, n);
                sqlite3_bind_int(insert, 4, n % Racks + 1);
                sqlite3_bind_int(insert, 5, (n * 3) % Racks + 1);
                sqlite3_bind_int(insert, 6, n % Signals + 1);
                sqlite3_bind_int(insert, 7, n % 2 ? -1 : 0);
            });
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

// The label grid window of a slot holding the file, opened as the user opens it: in the shown
// main window (started in a program folder of its own), beside the single-label window standing on a
// label half-way down, through the menu's "Multiple Vosta Labels".
constexpr qint16 Slot = 1;
qint32 SingleLabelKey() { return Labels / 2; }

F_Main& MainWindow()
{
    static BenchProgramFolder folder;
    static F_Main& main = StartBenchMainWindow();
    return main;
}

// The plain viewer's screen: an MDI area as large as the main window, shown while a plain window
// benchmark runs and hidden again after it, so that the main window is the active one for the
// program's benchmarks.
QMdiArea& PlainArea()
{
    static QMdiArea* area = new QMdiArea;
    return *area;
}

class PlainOnScreen {
public:
    PlainOnScreen()
    {
        PlainArea().resize(MainWindow().size());
        PlainArea().show();
        PlainArea().activateWindow();
    }
    ~PlainOnScreen()
    {
        PlainArea().hide();
        MainWindow().activateWindow();
        QApplication::processEvents();
    }
    PlainOnScreen(const PlainOnScreen&) = delete;
    PlainOnScreen& operator=(const PlainOnScreen&) = delete;

    // Shows `view` in a frame of its own, activated.
    QMdiSubWindow* show(QWidget& view)
    {
        QMdiSubWindow* frame = PlainArea().addSubWindow(&view);
        frame->resize(GridSize);
        frame->show();
        PlainArea().setActiveSubWindow(frame);
        return frame;
    }
    // Lets the frame paint on the screen, then grabs it.
    static QImage paint(QMdiSubWindow* frame)
    {
        QApplication::processEvents();
        return frame->grab().toImage();
    }
    static void close(QWidget& view, QMdiSubWindow* frame)
    {
        PlainArea().removeSubWindow(&view);
        delete frame;
    }
};

// The slot holding the file, with the single-label window open on SingleLabelKey().
F_CLabel& SingleLabelWindow()
{
    static F_CLabel* single = [] {
        MainWindow();
        DBSlotInfo& slot = gDBSlots[Slot];
        slot.Path = File().path;
        slot.Name = QStringLiteral("grid.CLD");
        slot.LLABPC = -1;
        slot.LabelLocatePending = -1;
        gSortFind[Slot] = SortFindState();
        SortSQLBuild(gSortFind[Slot]);
        DBShowWIn(Slot, kKindSingleLabel);
        QApplication::processEvents();
        auto* window = qobject_cast<F_CLabel*>(gSlotForms[Slot].SingleLabel.data());
        if (!window)
            throw std::runtime_error("the single-label window did not open");
        window->Dat_Labs->Recordset()->FindFirst("G_TZZPC = " + QString::number(SingleLabelKey()));
        QApplication::processEvents();
        return window;
    }();
    return *single;
}

struct LabelGridWindow {
    F_CLGrid* window = nullptr;

    LabelGridWindow()
    {
        SingleLabelWindow();
        MainWindow().commandAction(Command::ShowLabelGrid)->trigger();
        QApplication::processEvents();
        window = qobject_cast<F_CLGrid*>(gSlotForms[Slot].LabelGrid.data());
        if (!window || grid().model()->rowCount() != Labels)
            throw std::runtime_error("the window shows no labels");
        if (currentKey() != SingleLabelKey())
            throw std::runtime_error("the window does not stand on the single-label window's label");
    }
    ~LabelGridWindow()
    {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    LabelGridWindow(const LabelGridWindow&) = delete;
    LabelGridWindow& operator=(const LabelGridWindow&) = delete;

    DBGrid& grid() const { return *window->TDbG_MLabs; }
    qint32 currentKey() const { return window->Dat_Labs->Recordset()->Fields("G_TZZPC").Value().toInt(); }
    QString currentCableId() const { return window->Dat_Labs->Recordset()->Fields("LZZIC").Value().toString(); }
    void goToRow(int row) const
    {
        grid().setCurrentIndex(grid().model()->index(row, 0));
        grid().scrollTo(grid().currentIndex());
    }
    QImage paint() const { return window->grab().toImage(); }
};

// The sort by one column of the sort dialog: END A Equipment or Comment 1, in turn.
constexpr qint16 SortFields[] = {0, 14};

void SortByField(qint16 field)
{
    gSortFind[Slot].Sort = SortSettings();
    gSortFind[Slot].Sort.PresetKind = 2;
    gSortFind[Slot].Sort.PresetField = field;
    SortSQLBuild(gSortFind[Slot]);
}

// The slot's own order again (by the Cable ID's number), for the benchmarks that follow one that
// sorted: each of them compares the window with a plain viewer in that order.
void UnsortedOrder()
{
    gSortFind[Slot].Sort = SortSettings();
    SortSQLBuild(gSortFind[Slot]);
}

// The find of a Cable ID of the find dialog: a different label each run.
QString CableIdOfRun(int run)
{
    return QStringLiteral("CID-%1").arg((run * 4099 + 777) % Labels, 6, 10, QLatin1Char('0'));
}

void FindCableId(const QString& cableId)
{
    FindSettings& find = gSortFind[Slot].Find;
    find = FindSettings();
    find.TabIndex = 1;
    find.Rows[0].FieldIndex = 10;  // Cable ID
    find.Rows[0].TestIndex = 0;    // Equals
    find.Rows[0].MatchText = cableId;
    FindSQLBuild(gSortFind[Slot]);
}

// --- Plain SQLite and Qt ----------------------------------------------------------------------

// A plain SQLite viewer: a table view over a model that holds the keys in Cable ID order and
// reads each row it is asked for, once, through one prepared statement by key.
struct PlainViewer : PlainTableViewer {
    PlainViewer() : PlainTableViewer(File().path, GridSize)
    {
        // The grid's columns are as wide.
        view.horizontalHeader()->setDefaultSectionSize(TwipsToPixelsX(1200));
    }
    void open(const char* keys = PlainKeys) { PlainTableViewer::open(keys, PlainRows); }
};

// The plain viewer's keys in the orders of SortFields, the key of a Cable ID, and the ends of a
// label and the cables at an end, which the label window's connection panel counts for the label
// it stands on.
constexpr const char* PlainSortedKeys[] = {
    "SELECT A.rowid FROM A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC ORDER BY TEQ.TEQNA, A.G_TZZPC",
    "SELECT A.rowid FROM A ORDER BY A.LZZC1, A.G_TZZPC"};
constexpr const char* PlainFind = "SELECT A.rowid FROM A WHERE A.LZZIC = ?1";
constexpr const char* PlainEnds = "SELECT LZZAPPI, LZZBPPI FROM A WHERE rowid = ?1";
constexpr const char* PlainConnects = "SELECT LZZAPPI, LZZBPPI, LZZPDIR FROM A WHERE LZZAPPI = ?1 OR LZZBPPI = ?1";

// The number of rows `statement` gives bound to `key`.
int CountRows(sqlite3_stmt* statement, qint64 key)
{
    sqlite3_bind_int64(statement, 1, key);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rows;
    sqlite3_reset(statement);
    return rows;
}

// Puts the plain viewer on `row` and counts the cables at both ends of its label, as the window's
// connection panel does.
int ShowRow(PlainViewer& plain, int row)
{
    const qint64 key = plain.model->key(row);
    plain.view.setCurrentIndex(plain.model->index(row, 0));
    plain.view.scrollTo(plain.view.currentIndex());
    sqlite3_stmt* ends = plain.connection.prepare(PlainEnds);
    sqlite3_stmt* connects = plain.connection.prepare(PlainConnects);
    sqlite3_bind_int64(ends, 1, key);
    int cables = 0;
    if (sqlite3_step(ends) == SQLITE_ROW)
        cables =
            CountRows(connects, sqlite3_column_int64(ends, 0)) + CountRows(connects, sqlite3_column_int64(ends, 1));
    sqlite3_finalize(connects);
    sqlite3_finalize(ends);
    return cables;
}

// Puts the plain viewer on the first of its rows whose key is one of `keys`, as ShowRow does.
int ShowFirstOf(PlainViewer& plain, const std::unordered_set<qint64>& keys)
{
    for (int row = 0; row < plain.model->rowCount(); ++row)
        if (keys.count(plain.model->key(row)))
            return ShowRow(plain, row);
    return 0;
}

// --- The benchmarks -----------------------------------------------------------------------------

void OpenGrid(benchmark::State& state)
{
    File();
    BenchOpen<OpenGridWindow>(state);
}

void OpenPlain(benchmark::State& state)
{
    File();
    BenchOpen<PlainViewer>(state);
}

void JumpToLastGrid(benchmark::State& state)
{
    OpenGridWindow window;
    BenchJumpToLastRow(state, window.grid, 0, [&] { return window.paint(); });
}

void JumpToLastPlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open();
    BenchJumpToLastRow(state, plain, [](int) {});
}

// Times a page down of `rows` and `paint` after it; before each run (not timed) `forget` drops
// the rows read, and after the last page the rows go back to the top.
template <typename Forget, typename Paint>
void BenchScrollPage(benchmark::State& state, QScrollBar& rows, Forget forget, Paint paint)
{
    paint();
    for (auto _ : state) {
        state.PauseTiming();
        forget();
        if (rows.value() >= rows.maximum())
            rows.setValue(0);
        state.ResumeTiming();
        rows.triggerAction(QAbstractSlider::SliderPageStepAdd);
        benchmark::DoNotOptimize(paint());
    }
}

void ScrollPageGrid(benchmark::State& state)
{
    OpenGridWindow window;
    BenchScrollPage(
        state, *window.grid.verticalScrollBar(), [&] { window.grid.gridModel()->reload(); },
        [&] { return window.paint(); });
}

void ScrollPagePlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open();
    BenchScrollPage(
        state, *plain.view.verticalScrollBar(), [&] { plain.model->forget(); }, [&] { return plain.paint(); });
}

void OpenWindow(benchmark::State& state)
{
    SingleLabelWindow();
    for (auto _ : state) {
        auto open = std::make_unique<LabelGridWindow>();
        benchmark::DoNotOptimize(open->paint());
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
}

// The plain viewer opened in the label window's order in a frame of an MDI area that is not
// shown, standing on the label the single-label window stands on.
void OpenWindowPlain(benchmark::State& state)
{
    File();
    PlainOnScreen screen;
    for (auto _ : state) {
        PlainViewer plain;
        plain.open(PlainWindowKeys);
        QMdiSubWindow* frame = screen.show(plain.view);
        benchmark::DoNotOptimize(ShowFirstOf(plain, {SingleLabelKey()}));
        benchmark::DoNotOptimize(PlainOnScreen::paint(frame));
        state.PauseTiming();
        PlainOnScreen::close(plain.view, frame);
        state.ResumeTiming();
    }
}

// The label window's first move after its opening, one row down, and the paint after it: the
// connection panel then shows the next label's ends and their cables.
void FirstMoveWindow(benchmark::State& state)
{
    SingleLabelWindow();
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<LabelGridWindow>();
        open->paint();
        const int next = open->grid().currentIndex().row() + 1;
        state.ResumeTiming();
        open->goToRow(next);
        QApplication::processEvents();
        benchmark::DoNotOptimize(open->paint());
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
}

// The plain viewer as OpenWindowPlain leaves it, moved one row down and painted.
void FirstMovePlain(benchmark::State& state)
{
    File();
    PlainOnScreen screen;
    for (auto _ : state) {
        state.PauseTiming();
        PlainViewer plain;
        plain.open(PlainWindowKeys);
        QMdiSubWindow* frame = screen.show(plain.view);
        ShowFirstOf(plain, {SingleLabelKey()});
        PlainOnScreen::paint(frame);
        const int next = plain.view.currentIndex().row() + 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(ShowRow(plain, next));
        benchmark::DoNotOptimize(PlainOnScreen::paint(frame));
        state.PauseTiming();
        PlainOnScreen::close(plain.view, frame);
        state.ResumeTiming();
    }
}

// Times `command` on the label window and the paint that follows; before each run (not timed)
// the window goes to `row` and is painted, and `prepare` sets up run n.
template <typename Prepare, typename Command>
void BenchWindowCommand(benchmark::State& state, int row, Prepare prepare, Command command, const char* failure)
{
    LabelGridWindow open;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        open.goToRow(row);
        open.paint();
        prepare(run++);
        state.ResumeTiming();
        if (!command(open))
            state.SkipWithError(failure);
        benchmark::DoNotOptimize(open.paint());
    }
}

// The sort dialog's order by one column applied to the window standing on a label half-way
// down: the labels in the new order, the window on the same label, painted.
void SortWindow(benchmark::State& state)
{
    BenchWindowCommand(
        state, Labels / 2, [](int run) { SortByField(SortFields[run % 2]); },
        [](const LabelGridWindow& open) { return LabelSortApply(*open.window); }, "the sort failed");
    UnsortedOrder();
}

void SortPlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open();
    PlainOnScreen screen;
    QMdiSubWindow* frame = screen.show(plain.view);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plain.view.setCurrentIndex(plain.model->index(Labels / 2, 0));
        PlainOnScreen::paint(frame);
        const qint64 current = plain.model->key(Labels / 2);
        state.ResumeTiming();
        plain.open(PlainSortedKeys[run++ % 2]);
        benchmark::DoNotOptimize(ShowFirstOf(plain, {current}));
        benchmark::DoNotOptimize(PlainOnScreen::paint(frame));
    }
    PlainOnScreen::close(plain.view, frame);
}

// The find dialog opened from the menu on the window's first label, its Find First of a Cable ID
// clicked: the window on the label found, painted.
void FindWindow(benchmark::State& state)
{
    QString cableId;
    BenchWindowCommand(
        state, 0,
        [&](int run) {
            cableId = CableIdOfRun(run);
            FindCableId(cableId);
        },
        [&](const LabelGridWindow& open) {
            QTimer::singleShot(0, [] {
                if (auto* dialog = qobject_cast<FM_Find*>(QApplication::activeModalWidget()))
                    dialog->Cmd_Action[3]->click();
            });
            MainWindow().commandAction(Command::Find)->trigger();
            return open.currentCableId() == cableId;
        },
        "the find failed");
}

// The plain viewer in the window's own order (by the Cable ID's number), so that it shows the
// screen the window shows and reads its keys as the window does, through the index on that number:
// its cache holds no label row before the first find, as the window's does not.
void FindPlain(benchmark::State& state)
{
    PlainViewer plain;
    plain.open(PlainWindowKeys);
    PlainOnScreen screen;
    QMdiSubWindow* frame = screen.show(plain.view);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plain.view.setCurrentIndex(plain.model->index(0, 0));
        plain.view.scrollToTop();
        PlainOnScreen::paint(frame);
        const QByteArray cableId = CableIdOfRun(run++).toUtf8();
        state.ResumeTiming();
        sqlite3_stmt* find = plain.connection.prepare(PlainFind);
        BindText(find, 1, cableId);
        std::unordered_set<qint64> found;
        while (sqlite3_step(find) == SQLITE_ROW)
            found.insert(sqlite3_column_int64(find, 0));
        sqlite3_finalize(find);
        benchmark::DoNotOptimize(ShowFirstOf(plain, found));
        benchmark::DoNotOptimize(PlainOnScreen::paint(frame));
    }
    PlainOnScreen::close(plain.view, frame);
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
        UnsortedOrder();
    }
    state.counters["growth_MB"] = growth;
}

// The growth of the process for the label window opened, sorted by a column, moved to a Cable ID
// found and to its last row (the main window made before).
void WindowMemory(benchmark::State& state)
{
    File();
    MainWindow();
    double growth = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        LabelGridWindow open;
        open.paint();
        SortByField(SortFields[0]);
        LabelSortApply(*open.window);
        open.paint();
        FindCableId(CableIdOfRun(0));
        LabelGoto(Command::FindFirst, *open.window);
        open.paint();
        open.goToRow(Labels - 1);
        open.paint();
        growth = ResidentMegabytes() - before;
        UnsortedOrder();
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

BENCHMARK(WindowMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GridMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenWindowPlain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FirstMoveWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FirstMovePlain)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SortWindow)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(SortPlain)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(FindWindow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(FindPlain)->Unit(benchmark::kMillisecond)->Iterations(10);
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
    InstallScreenPrompts();
    Labels = BenchSizes(argc, argv, {Labels}).front();
    if (demo)
        return Demo(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    return RunBenchmarks(argc, argv,
                         {{"OpenGrid/iterations:5", "OpenPlain/iterations:5"},
                          {"OpenWindow/iterations:5", "OpenWindowPlain/iterations:5"},
                          {"FirstMoveWindow/iterations:5", "FirstMovePlain/iterations:5"},
                          {"JumpToLastGrid/iterations:20", "JumpToLastPlain/iterations:20"},
                          {"ScrollPageGrid/iterations:20", "ScrollPagePlain/iterations:20"},
                          {"SortWindow/iterations:6", "SortPlain/iterations:6"},
                          {"FindWindow/iterations:10", "FindPlain/iterations:10"}});
}
