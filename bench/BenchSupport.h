#pragma once
#include <QAbstractTableModel>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/M_XScreen.h"
#include "core/data/StatusLine.h"
#include "import/ImportMapping.h"
#include "import/ImportRun.h"
#include "platform/dao/Database.h"
#include "platform/ui/DBGrid.h"

class F_Main;

// The label table the benchmarks fill: a counter key and fields of the kinds and sizes a label
// has (texts, numbers, flags, a date).
void AddBenchLabelTable(dao::Database& db);
// The field names of that table after its key.
QStringList BenchLabelFields();
// The values of label `n` as Jet SQL literals, in the order of BenchLabelFields.
QStringList BenchLabelLiterals(int n);
// Adds `equipment` racks ("Rack 1" ...) to TEQ and `labels` labels to A, in one transaction.
void AddBenchRows(dao::Database& db, int equipment, int labels);
// The same for a large number of labels: those AddBenchRows makes for the first 10,000, copied
// over and over up to the number, so that a large database is made in a few statements.
void AddCopiedBenchRows(dao::Database& db, int equipment, int labels);

// A label database made by the program's own creation and upgrade at `path`, with the label
// columns of the latest version, the note tables every upgraded label database holds (which the
// windows ask about the notes of their rows) and the upgrade's `tables` ("TEQ", "SD_" ...);
// throws when it cannot be made.
void MakeBenchLabelDatabase(const QString& path, const QStringList& tables);
// Such a database named `name`, in a folder that lasts as long as the program, filled by `fill`
// through the layer in one transaction; its path.
QString MakeFilledBenchDatabase(const QString& name, const QStringList& tables,
                                const std::function<void(dao::Database&)>& fill);

// A plain SQLite connection to `path`, for the baselines: no statement cache, no translation, no
// conversion; the page cache as large as the program's.  The layer's SQL functions and collation
// are registered only because the file's schema names them.
class PlainConnection {
public:
    explicit PlainConnection(const QString& path);
    ~PlainConnection();
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;
    sqlite3* handle() const { return db_; }
    // A statement of `sql`; the caller finalizes it.
    sqlite3_stmt* prepare(const char* sql) const;
    void exec(const char* sql) const;
    // Runs the statement `sql` once for each row n from 1 to `rows`, after `bind` bound the
    // values of row n.
    void execForRows(const char* sql, int rows, const std::function<void(sqlite3_stmt*, int n)>& bind) const;

private:
    sqlite3* db_ = nullptr;
};

// The rows of a plain SQLite viewer: the keys that `keysSql` gives, read once, and each row asked
// for read once, as texts, through `rowSql`, which takes the key as ?1.  A second column of
// `keysSql` gives a number of each row that the viewer needs before it is shown (its height).
class PlainKeyedRowsModel : public QAbstractTableModel {
public:
    PlainKeyedRowsModel(const PlainConnection& connection, const char* keysSql, const char* rowSql);
    ~PlainKeyedRowsModel() override;

    int rowCount(const QModelIndex& = {}) const override { return int(keys_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return columns_; }
    QVariant data(const QModelIndex& index, int role) const override;
    qint64 key(int row) const { return keys_[size_t(row)]; }
    // The second column of the keys' statement in `row`; 0 when it has none.
    qint64 keyDetail(int row) const { return details_.empty() ? 0 : details_[size_t(row)]; }
    // Forgets the rows read, so that they are read again.
    void forget() { cache_.clear(); }

private:
    sqlite3_stmt* rows_;
    std::vector<qint64> keys_;
    std::vector<qint64> details_;
    int columns_ = 0;
    mutable std::unordered_map<int, QStringList> cache_;
};

// A label database made once (`original`) and a copy of it (`working`) for the runs that change
// it, made again before each.
struct BenchWorkingCopy {
    QTemporaryDir dir;
    QString original = dir.filePath("original.cld");
    QString working = dir.filePath("working.cld");

    // Replaces the working copy with a copy of the original, outside the timing.
    void fresh(benchmark::State& state) const;
};

// Binds a copy of `text` to parameter `index` of `statement`.
void BindText(sqlite3_stmt* statement, int index, const QByteArray& text);

// A plain SQLite viewer of a database: a table view of `size` whose rows are as high as the
// grid's, over a model of the rows of `keysSql`, each read through `rowSql` (open).
struct PlainTableViewer {
    PlainConnection connection;
    std::unique_ptr<PlainKeyedRowsModel> model;
    QTableView view;

    PlainTableViewer(const QString& path, QSize size);
    void open(const char* keysSql, const char* rowSql);
    QImage paint() { return view.grab().toImage(); }
};

// Times making a `Window`, opening it (by its open(), where it has one) and painting it.
template <typename Window>
void BenchOpen(benchmark::State& state)
{
    for (auto _ : state) {
        Window window;
        if constexpr (requires { window.open(); })
            window.open();
        benchmark::DoNotOptimize(window.paint());
    }
}

// Times the move of `grid`, painted by `paint`, to its last row at `column` and the paint that
// follows; before each run (not timed) it goes back to its first row, reads its rows again and
// is painted.
template <typename Paint>
void BenchJumpToLastRow(benchmark::State& state, DBGrid& grid, int column, Paint paint)
{
    paint();
    const int last = grid.model()->rowCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        grid.setCurrentIndex(grid.model()->index(0, column));
        grid.scrollToTop();
        grid.gridModel()->reload();
        paint();
        state.ResumeTiming();
        grid.setCurrentIndex(grid.model()->index(last, column));
        grid.scrollTo(grid.currentIndex());
        benchmark::DoNotOptimize(paint());
    }
}

// The same move for an open plain viewer, `atLast` doing what the window does on its last row;
// before each run it goes back to the top, forgets its rows and is painted.
template <typename AtLast>
void BenchJumpToLastRow(benchmark::State& state, PlainTableViewer& plain, AtLast atLast)
{
    plain.paint();
    const int last = plain.model->rowCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        plain.view.scrollToTop();
        plain.model->forget();
        plain.paint();
        state.ResumeTiming();
        plain.view.scrollToBottom();
        atLast(last);
        benchmark::DoNotOptimize(plain.paint());
    }
}

// The resident memory of the process in megabytes.
double ResidentMegabytes();
// The peak of the process's resident memory since the last ResetPeak, in megabytes.
double PeakMegabytes();
// Lets the peak of the resident memory count from now, after giving back to the system the memory
// that the allocator keeps free.
void ResetPeak();

// The main window's status line as the program shows it, installed while it lives: a label in
// the status bar of a shown window, given each status text.
class BenchStatusLine : public MainServices {
public:
    BenchStatusLine();
    ~BenchStatusLine() override;
    BenchStatusLine(const BenchStatusLine&) = delete;
    BenchStatusLine& operator=(const BenchStatusLine&) = delete;
    void showPromptText(const QString& text) override;

private:
    QMainWindow window_;
    QLabel* prompt_;  // the status bar's
};

// Prints each benchmark like the console does and, at the end, the ratio of every benchmark
// named in `pairs` (layer, plain SQLite) to its plain counterpart, one line
// "ratio <name> = <ratio>" each; that of the medians for benchmarks run with repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string ratioName(const std::string& layer, const std::string& plain) const;

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> seconds_;
};

// The event loop while a command runs, as a timer of 10 ms sees its turns: the longest time it
// went without a turn, the time to the first share done that the status line shows (its percent
// bar), and, given a `cancelAtMs`, the time from Cancel, pressed in the command's Cancel box at
// the first turn past that moment, to the command's end.  It stands between the program and the
// status line installed before it, which still shows everything, while it lives.
class StandStillMeter : public StatusLine {
public:
    explicit StandStillMeter(qint64 cancelAtMs = -1);
    ~StandStillMeter() override;
    StandStillMeter(const StandStillMeter&) = delete;
    StandStillMeter& operator=(const StandStillMeter&) = delete;

    void showPromptText(const QString& text) override;
    QString promptText() const override;
    void stopPromptTimer() override;
    void showPercent(int percent, quint32 fillColour) override;

    // The command has ended: the figures stop here.
    void end();
    qint64 elapsedMs() const { return ended_; }
    qint64 longestMs() const { return longest_; }
    // -1 when no share done was shown.
    qint64 progressMs() const { return progress_; }
    // -1 when no Cancel box was up to press.
    qint64 cancelMs() const { return cancelled_ < 0 ? -1 : ended_ - cancelled_; }

private:
    void turn();

    StatusLine* shown_;  // the status line installed before
    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 cancelAt_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 progress_ = -1;
    qint64 cancelled_ = -1;
    qint64 ended_ = -1;
};

// Runs `command` under a meter and prints "stall <name> = <ms>"; when it ran longer than a
// second, also "progress <name> = <ms>" and, run again with Cancel pressed half-way through,
// "cancel <name> = <ms>".  `prepare`, untimed, comes before each run.
void PrintStandStills(const char* name, const std::function<void()>& command,
                      const std::function<void()>& prepare = {});

// A program folder as the build makes it, with empty data folders and a settings file of its
// own; the program's paths point at it while it lives.
class BenchProgramFolder {
public:
    BenchProgramFolder();
    ~BenchProgramFolder();
    BenchProgramFolder(const BenchProgramFolder&) = delete;
    BenchProgramFolder& operator=(const BenchProgramFolder&) = delete;

private:
    QTemporaryDir dir_;
};

// The program's main window loaded, shown at 1600 x 1000 and through its start-up, as the program
// starts it; it lives as long as the program.  Throws when it does not start.
F_Main& StartBenchMainWindow();

// The sizes (numbers of records, labels ...) given on the command line before any option, taken
// out of its arguments; `defaults` when none is given.
std::vector<int> BenchSizes(int& argc, char** argv, std::vector<int> defaults);

// A comma-separated file of `records` records of seven columns (their ends on 100 racks, a cable
// number, comments), written once.
const QString& BenchImportSourceFile(int records);
// The import's mapping of those columns: both ends' equipment, a comment, the Cable ID's number
// after the text "C-".
MappingTable BenchImportMapping();
// The records of `source` listed and staged as the import window stages them, and read back from
// the staged table as the run writes them into the database of `slot`, the run showing its
// progress as the window shows it (its percent bar, status text and Cancel box).
ImportResult BenchImportAsTheWindowDoes(const QString& source, const MappingTable& mapping, qint16 slot);

// Runs the registered benchmarks and reports the ratios of `pairs`.
int RunBenchmarks(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs);
// The same with each repetition run in a random order among the others', so that a machine that
// slows down or speeds up during the run weighs on every side alike.
int RunInterleavedBenchmarks(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs);
