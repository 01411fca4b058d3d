/*
 * Builds label databases and import files for the benchmarks, supplies plain SQLite baselines to
 * compare with, and runs and reports the measurements. MakeFilledBenchDatabase creates a file,
 * fills it in one transaction and closes it, so that a measured run opens finished data. Benchmark
 * times pass through RatioReporter, which keeps one time per name and divides the paired ones once
 * the runs are over. StandStillMeter measures a whole command instead, standing in for the
 * installed status line and watching its own timer. Several helpers switch process-wide state
 * (status line, main services, program folder) in their constructors and switch it again in their
 * destructors, so their lifetime has to enclose the measured work.
 */
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QHeaderView>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QPointer>
#include <QSignalSpy>
#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <stdexcept>
#include <unistd.h>

#include "core/FM_Cancel.h"
#include "core/M_DBUpgradeTables.h"
#include "import/ImportSource.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_System.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/JetSql.h"
#include "platform/memory/HeapSettings.h"
#include "platform/vb/Registry.h"
#include "schematic/model/M_Schematic.h"
#include "session/M_DBCreate.h"
#include "shell/F_Main.h"

PlainConnection::PlainConnection(const QString& path)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    RegisterJetFunctions(db_);
    // The page cache the program's connections keep, so that both sides read alike from memory.
    exec("PRAGMA cache_size = -16384");
}

// The v2 close tolerates statements not yet finalized: SQLite keeps the connection until the last
// of them is gone.
PlainConnection::~PlainConnection() { sqlite3_close_v2(db_); }

// One prepared statement serves all rows, so only binding and stepping repeat. No transaction is
// opened here: unless the caller began one with exec, each inserted row commits by itself.
void PlainConnection::execForRows(const char* sql, int rows, const std::function<void(sqlite3_stmt*, int)>& bind) const
{
    sqlite3_stmt* statement = prepare(sql);
    for (int n = 1; n <= rows; ++n) {
        bind(statement, n);
        sqlite3_step(statement);
        // A reset keeps the bound values, so `bind` has to set again each parameter that differs
        // from row to row.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void BenchWorkingCopy::fresh(benchmark::State& state) const
{
    state.PauseTiming();
    // QFile::copy refuses to overwrite, so the changed copy has to go first.
    QFile::remove(working);
    QFile::copy(original, working);
    state.ResumeTiming();
}

// SQLITE_TRANSIENT makes SQLite take its own copy at once, so `text` may be a temporary that is
// gone before the statement is stepped. Parameter indexes start at 1.
void BindText(sqlite3_stmt* statement, int index, const QByteArray& text)
{
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Reads the keys to the end and finalizes their statement, but keeps the row statement prepared
// for data(), which steps it once per uncached row. The connection therefore has to outlive the
// model in use.
PlainKeyedRowsModel::PlainKeyedRowsModel(const PlainConnection& connection, const char* keysSql, const char* rowSql)
    : rows_(connection.prepare(rowSql))
{
    sqlite3_stmt* read = connection.prepare(keysSql);
    // The column count is known from the prepared statement, before any step. With one key column
    // details_ stays empty, which is how keyDetail knows to answer 0; with two, both vectors grow
    // in step and share the row as index.
    const bool details = sqlite3_column_count(read) > 1;
    while (sqlite3_step(read) == SQLITE_ROW) {
        keys_.push_back(sqlite3_column_int64(read, 0));
        if (details)
            details_.push_back(sqlite3_column_int64(read, 1));
    }
    sqlite3_finalize(read);
    columns_ = sqlite3_column_count(rows_);
}

PlainKeyedRowsModel::~PlainKeyedRowsModel() { sqlite3_finalize(rows_); }

// The first cell asked of a row reads the whole row into cache_; its other columns are then
// answered without SQL. A NULL column becomes an empty text. A key whose row no longer exists is
// cached as an empty list, and value() answers an empty text for every column of it.
QVariant PlainKeyedRowsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    auto found = cache_.find(index.row());
    if (found == cache_.end()) {
        QStringList values;
        sqlite3_bind_int64(rows_, 1, keys_[size_t(index.row())]);
        if (sqlite3_step(rows_) == SQLITE_ROW)
            for (int column = 0; column < columns_; ++column)
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows_, column)));
        // Ends the read so that the statement can be bound for the next row; the texts were
        // already copied into `values`.
        sqlite3_reset(rows_);
        found = cache_.emplace(index.row(), values).first;
    }
    return found->second.value(index.column());
}

PlainTableViewer::PlainTableViewer(const QString& path, QSize size) : connection(path)
{
    view.resize(size);
    view.setWordWrap(false);
    // A fixed height for every row spares the view from asking the model for contents to size
    // rows, which would read rows that are not on the screen.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
}

// May be called again for another pair of statements; the earlier model and its prepared statement
// go when the new model takes its place.
void PlainTableViewer::open(const char* keysSql, const char* rowSql)
{
    // The view lets go of the old model before the assignment below destroys it.
    view.setModel(nullptr);
    model = std::make_unique<PlainKeyedRowsModel>(connection, keysSql, rowSql);
    view.setModel(model.get());
}

// The second number of statm is the resident size in pages, so 25,600 pages of 4,096 bytes give
// 100. The result is 0 when the file cannot be opened or read.
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = fopen("/proc/self/statm", "r")) {
        if (fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The kernel gives VmHWM in kilobytes: a line with "204800 kB" gives 200. atof skips the blanks
// before the number and stops at the unit. Without such a line the result is 0.
double PeakMegabytes()
{
    double peak = 0;
    if (FILE* status = fopen("/proc/self/status", "r")) {
        char line[256];
        while (fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                peak = std::atof(line + 6) / 1024.0;
        fclose(status);
    }
    return peak;
}

void ResetPeak()
{
    // Memory freed by an earlier run but kept by the allocator would count in this run's peak.
    malloc_trim(0);
    // On Linux, writing 5 to clear_refs sets VmHWM, the figure PeakMegabytes reads, back to the
    // present resident size. That is why the trim comes first.
    if (FILE* clear = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", clear);
        fclose(clear);
    }
}

// Compiles only the first statement in `sql`; text after it is ignored. Use exec for several
// statements at once.
sqlite3_stmt* PlainConnection::prepare(const char* sql) const
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    return stmt;
}

void PlainConnection::exec(const char* sql) const
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
}

// Fields and primary index are put into the table definition first, and the finished definition is
// appended to the database last. The field names have to agree with BenchLabelFields, which the
// INSERT statements are built from.
void AddBenchLabelTable(dao::Database& db)
{
    using namespace dao;
    auto table = db.CreateTableDef("A");
    auto key = table->CreateField("G_TZZPC", dbLong);
    key->Attributes |= dbAutoIncrField;
    table->Fields().Append(key);
    const std::pair<const char*, int> fields[] = {
        {"LZZIC", dbText},    {"LZZAD", dbText},    {"LZZAC", dbText},   {"LZZBD", dbText},   {"LZZBC", dbText},
        {"LZZC1", dbMemo},    {"LZZC2", dbText},    {"LZZLY", dbText},   {"LZZTY", dbText},   {"LZZIM", dbInteger},
        {"LZZIN", dbLong},    {"LZZAPPI", dbLong},  {"LZZBPPI", dbLong}, {"LZZST", dbLong},   {"LZZPR", dbBoolean},
        {"LZZTA", dbBoolean}, {"LZZDE", dbBoolean}, {"LZZWI", dbSingle}, {"G_TZZSD", dbDate}, {"LZZDA", dbText},
    };
    for (const auto& [name, type] : fields) {
        // Only text fields get a length of 60; the others pass 0 because their type settles the
        // size.
        auto field = table->CreateField(name, type, type == dbText ? 60 : 0);
        // The labels carry an empty text in LZZC2, which a field that forbids zero length would
        // refuse.
        field->AllowZeroLength = true;
        table->Fields().Append(field);
    }
    auto primary = table->CreateIndex("G_TZZPK");
    primary->Primary = true;
    primary->Fields().Append(primary->CreateField("G_TZZPC"));
    table->Indexes().Append(primary);
    db.TableDefs().Append(table);
}

// The counter key G_TZZPC is left out, so that inserts and copies through this list get new keys.
// A change of order here needs the same change in BenchLabelLiterals, since the two lists are
// matched by position.
QStringList BenchLabelFields()
{
    return {"LZZIC", "LZZAD",   "LZZAC",   "LZZBD", "LZZBC", "LZZC1", "LZZC2", "LZZLY", "LZZTY",   "LZZIM",
            "LZZIN", "LZZAPPI", "LZZBPPI", "LZZST", "LZZPR", "LZZTA", "LZZDE", "LZZWI", "G_TZZSD", "LZZDA"};
}

// The remainders spread the values over small sets. Label 450, for instance, gets 'CID-450', 'Rack
// 0', 'Desk 2', 451 for LZZAPPI, 51 for LZZBPPI, 1 for LZZST and False for LZZPR. LZZAPPI runs
// from 1 to 500 and LZZBPPI from 1 to 400, so with fewer equipment rows than that some ends name
// none.
QStringList BenchLabelLiterals(int n)
{
    const QString number = QString::number(n);
    return {"'CID-" + number + "'",
            "'Rack " + QString::number(n % 50) + "'",
            "'Panel A'",
            "'Desk " + QString::number(n % 7) + "'",
            "'Panel B'",
            "'Comment of label " + number + "'",
            "''",
            "'CLASSIC'",
            "'KT7-W'",
            "1",
            number,
            QString::number(n % 500 + 1),
            QString::number(n % 400 + 1),
            QString::number(n % 30 + 1),
            n % 2 ? "True" : "False",
            "False",
            "False",
            "1.5",
            "#2010-12-31 14:00#",
            "'31/12/2010'"};
}

void AddBenchRows(dao::Database& db, int equipment, int labels)
{
    db.BeginTrans();
    // Racks are numbered from 1 but labels from 0, so in a new table the label 'CID-0' has the
    // first key.
    for (int n = 1; n <= equipment; ++n)
        db.Execute(QStringLiteral("INSERT INTO TEQ (TEQNA) VALUES ('Rack %1')").arg(n));
    const QString fields = BenchLabelFields().join(',');
    for (int n = 0; n < labels; ++n)
        db.Execute("INSERT INTO A (" + fields + ") VALUES (" + BenchLabelLiterals(n).join(',') + ')');
    db.CommitTrans();
}

// Each pass copies as many rows as the table holds, or only those still lacking, so the count
// doubles until the end. For 35,000 labels, 10,000 are made, then 10,000 and 15,000 copied. Up to
// 10,000 labels the loop does not run. Copies repeat every value but the key, so 'CID-5' occurs
// several times. The arithmetic takes A to be empty at the start.
void AddCopiedBenchRows(dao::Database& db, int equipment, int labels)
{
    constexpr int Made = 10000;
    AddBenchRows(db, equipment, std::min(labels, Made));
    const QString fields = BenchLabelFields().join(',');
    for (int held = std::min(labels, Made); held < labels;) {
        const int copied = std::min(held, labels - held);
        db.Execute("INSERT INTO A (" + fields + ") SELECT TOP " + QString::number(copied) + " " + fields
                   + " FROM A ORDER BY G_TZZPC");
        held += copied;
    }
}

namespace {

// Benchmarks time the program's work in a process set up as the program's own.
const bool kHeapSet = (HeapSettingsApply(), true);

// A benchmark's name without the run options Google Benchmark appends ("/iterations:5").
std::string WithoutRunOptions(const std::string& benchmark)
{
    // A name without the suffix comes back whole, because find then gives npos.
    return benchmark.substr(0, benchmark.find("/iterations:"));
}

}  // namespace

// Colours only on a terminal, so that the ratio lines of a run written to a file or a pipe
// stand at the start of their lines.
RatioReporter::RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), pairs_(std::move(pairs))
{
}

// A ratio is named after its measured benchmark, and after its baseline too when that benchmark
// is measured against more than one.
std::string RatioReporter::ratioName(const std::string& layer, const std::string& plain) const
{
    const auto measured = [&layer](const auto& pair) { return pair.first == layer; };
    const std::string name = WithoutRunOptions(layer);
    // Full names are compared, run options included. With the pairs (X, P) and (X, Q) the lines
    // are named X_vs_P and X_vs_Q; with (X, P) alone, just X.
    if (std::count_if(pairs_.begin(), pairs_.end(), measured) < 2)
        return name;
    return name + "_vs_" + WithoutRunOptions(plain);
}

// Notes one time per benchmark for Finalize, after the console output. The times are in each
// benchmark's own unit, so both sides of a pair have to be registered with the same unit for the
// ratio to mean anything.
void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A repeated benchmark is measured by the median of its repetitions, reported after them.
        if (run.run_type == Run::RT_Aggregate) {
            // run_name lacks the "_median" that benchmark_name() would append, so the median lands
            // under the name used in the pairs and replaces the time of a single repetition. Other
            // aggregates, such as the mean, are passed over.
            if (run.aggregate_name == "median")
                seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
            continue;
        }
        seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    for (const auto& [layer, plain] : pairs_) {
        const auto mine = seconds_.find(layer);
        const auto theirs = seconds_.find(plain);
        // A pair is left out when either side did not run, as under a filter, or when the
        // baseline's time is 0. A measured 30 ms against 20 ms prints 1.50.
        if (mine != seconds_.end() && theirs != seconds_.end() && theirs->second > 0)
            std::printf("ratio %s = %.2f\n", ratioName(layer, plain).c_str(), mine->second / theirs->second);
    }
}

// Numbers count as sizes only while no other argument has come before them. From "1000 5000
// --benchmark_filter=x 7" the sizes are 1000 and 5000; the option and the 7 stay, and argc becomes
// 3. Zero, negative numbers and texts like "12x" stay as well. Call it before RunBenchmarks, with
// the same argc and argv.
std::vector<int> BenchSizes(int& argc, char** argv, std::vector<int> defaults)
{
    std::vector<int> sizes;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (sizes.size() + 1 == size_t(i) && end != argv[i] && *end == '\0' && size > 0)
            sizes.push_back(int(size));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return sizes.empty() ? defaults : sizes;
}

int RunBenchmarks(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs)
{
    // Takes the library's own options out of argv before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

int RunInterleavedBenchmarks(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs)
{
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name, ahead of the caller's arguments, so that the same
    // option given on the command line is parsed later and wins.
    arguments.insert(arguments.begin() + 1, interleaved);
    return RunBenchmarks(int(arguments.size()), arguments.data(), std::move(pairs));
}

void MakeBenchLabelDatabase(const QString& path, const QStringList& tables)
{
    // The && chain stops at the first failure: no table is created once an earlier step has
    // failed.
    bool made = DBMakeStruct(path) && DBUpgradeColumnsAdd(path, "A", DBUpgradeLabelColumns());
    for (const QString& table : QStringList{"NIL_", "NOD_", "NOP_"} + tables)
        made = made && DBUpgradeTableCreate(path, table);
    if (!made)
        throw std::runtime_error("the label database could not be made");
    // The look-up indexes that every label file the program makes or upgrades has on table A.
    const dao::DatabasePtr db = FileConnection(path);
    SchemMakeLabelIndexes(*db);
    db->Close();
}

// The path is made from `name` alone in one folder shared by all calls, so each database needs a
// name of its own.
QString MakeFilledBenchDatabase(const QString& name, const QStringList& tables,
                                const std::function<void(dao::Database&)>& fill)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    MakeBenchLabelDatabase(path, tables);
    const dao::DatabasePtr db = FileConnection(path);
    db->BeginTrans();
    fill(*db);
    db->CommitTrans();
    db->Close();
    return path;
}

BenchStatusLine::BenchStatusLine() : prompt_(new QLabel)
{
    // The status bar becomes the label's parent and deletes it, so prompt_ is never deleted here.
    window_.statusBar()->addWidget(prompt_, 1);
    window_.resize(1024, 768);
    window_.show();
    // The main window a user works in is on the screen, painted, before a command is asked for:
    // its first paint is not the command's.
    while (!window_.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Installed last, once the window is painted, so that no text reaches it while it is still
    // being set up.
    XSetMainServices(this);
}

BenchStatusLine::~BenchStatusLine() { XSetMainServices(nullptr); }

void BenchStatusLine::showPromptText(const QString& text)
{
    prompt_->setText(text);
    prompt_->show();
}

BenchProgramFolder::BenchProgramFolder()
{
    const QDir source(QStringLiteral(PROGRAM_DIR));
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = dir_.filePath(entry.fileName());
        // A folder is only created, not filled; a file is copied with its contents.
        if (!(entry.isDir() ? QDir().mkpath(target) : QFile::copy(entry.filePath(), target)))
            throw std::runtime_error("the program folder could not be copied");
    }
    // The copy is written to the disk before a start is timed, so that the system's writing
    // back of the program's 190 MB does not compete with the start's own writes.
    ::sync();
    // The switch comes after the copying, so a failed copy throws with the program's paths
    // unchanged.
    SysSetProgramFolder(dir_.path());
    SettingsStoreUseFile(dir_.filePath("bench-settings.ini"));
}

// Members are destroyed after this body, so both settings let go of the folder before dir_ deletes
// it.
BenchProgramFolder::~BenchProgramFolder()
{
    SysSetProgramFolder(QString());
    SettingsStoreUseFile(QString());
}

// The status line in place is kept in shown_ before this object replaces it; calls are passed on
// to it and the destructor puts it back. Ticks arrive only when the command lets events be
// processed, so a gap between them is time the window stood still.
StandStillMeter::StandStillMeter(qint64 cancelAtMs) : shown_(XStatusLine()), cancelAt_(cancelAtMs)
{
    QObject::connect(&ticks_, &QTimer::timeout, [this] { turn(); });
    XSetStatusLine(this);
    clock_.start();
    ticks_.start(10);
}

StandStillMeter::~StandStillMeter()
{
    // If another status line was installed in the meantime, it stays.
    if (XStatusLine() == this)
        XSetStatusLine(shown_);
}

void StandStillMeter::showPromptText(const QString& text)
{
    if (shown_)
        shown_->showPromptText(text);
}

QString StandStillMeter::promptText() const { return shown_ ? shown_->promptText() : QString(); }

void StandStillMeter::stopPromptTimer()
{
    if (shown_)
        shown_->stopPromptTimer();
}

void StandStillMeter::showPercent(int percent, quint32 fillColour)
{
    if (shown_)
        shown_->showPercent(percent, fillColour);
    // Only the first percentage counts, and only before end().
    if (progress_ < 0 && ended_ < 0)
        progress_ = clock_.elapsed();
}

// The closing turn() counts a standstill that lasted up to the command's end, which no tick would
// see. It has to run before ended_ is set, since turn() does nothing afterwards. elapsedMs and
// cancelMs have meaning only after this call.
void StandStillMeter::end()
{
    turn();
    ticks_.stop();
    ended_ = clock_.elapsed();
}

void StandStillMeter::turn()
{
    if (ended_ >= 0)
        return;
    const qint64 now = clock_.elapsed();
    // With turns at 10, 20 and 320 ms, the longest gap is 300.
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    // Past this line a Cancel was asked for, is due and has not been pressed. If no box is visible
    // yet, cancelled_ stays negative and the next tick looks again.
    if (cancelAt_ < 0 || cancelled_ >= 0 || now < cancelAt_)
        return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<FM_Cancel*>(top); box && box->isVisible()) {
            box->Tag = QStringLiteral("C");  // what its Cancel button sets
            cancelled_ = now;
        }
}

// A command of 600 ms gives only the stall line. One of 4,000 ms also gives its progress, then is
// prepared and run again with Cancel due at 2,000 ms. Exactly 1,000 ms still counts as short. A
// figure of -1 means that no percentage was shown, or that no Cancel box was found.
void PrintStandStills(const char* name, const std::function<void()>& command, const std::function<void()>& prepare)
{
    constexpr qint64 kLongMs = 1000;
    if (prepare)
        prepare();
    qint64 took = 0;
    {
        // The inner block ends this meter before the second one starts, so the second finds the
        // original status line and not the first meter.
        StandStillMeter meter;
        command();
        meter.end();
        took = meter.elapsedMs();
        std::printf("stall %s = %lld\n", name, static_cast<long long>(meter.longestMs()));
        if (took > kLongMs)
            std::printf("progress %s = %lld\n", name, static_cast<long long>(meter.progressMs()));
        std::fflush(stdout);
    }
    if (took <= kLongMs)
        return;
    if (prepare)
        prepare();
    StandStillMeter cancelled(took / 2);
    command();
    cancelled.end();
    std::printf("cancel %s = %lld\n", name, static_cast<long long>(cancelled.cancelMs()));
    std::fflush(stdout);
}

// The file is written on the first call for a given count, and later calls return the stored path.
// References into a std::map survive later insertions, so the result stays valid while other sizes
// are added.
const QString& BenchImportSourceFile(int records)
{
    constexpr int Equipment = 100;
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    QString& path = files[records];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("cables%1.csv").arg(records));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        for (int n = 1; n <= records; ++n)
            out.write(QStringLiteral("Rack %1,Rack %2,cable %3,%3,Panel A%4,Panel B%5,second line of cable %3\r\n")
                          .arg(n % Equipment + 1)
                          .arg((n + 7) % Equipment + 1)
                          .arg(n)
                          .arg(n % 50)
                          .arg(n % 70)
                          .toUtf8());
    }
    return path;
}

MappingTable BenchImportMapping()
{
    MappingTable mapping = MappingDefaults();
    // Pairs of mapping row and source column, columns counted from 0: column 3 is the bare cable
    // number. The other rows keep what MappingDefaults gives them.
    const std::pair<int, int> fed[] = {{kRowAEquipment, 0}, {kRowBEquipment, 1}, {18, 2}, {kRowCIDNumber, 3}};
    for (const auto& [row, column] : fed) {
        mapping[row].SourceCode = kSourceImported;
        mapping[row].UserValue.clear();
        mapping[row].SourceColumn = qint16(column);
    }
    mapping[kRowCIDText1].UserValue = "C-";
    return mapping;
}

// The steps follow from each other: the source is listed, its first table staged into a database,
// and that database opened for the records ImportRun reads. The field names F1 to F7 stand for the
// seven columns BenchImportSourceFile writes.
ImportResult BenchImportAsTheWindowDoes(const QString& source, const MappingTable& mapping, qint16 slot)
{
    const std::vector<SheetTable> tables = ImportSourceTables(kImportCommaSeparated, source);
    const QString staged = ImportStage(tables.front(), kImportCommaSeparated);
    const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(staged);
    const dao::RecordsetPtr rs = db->OpenRecordset(kImportScratchTable, dao::dbOpenDynaset);
    QPointer<FM_Cancel> box;
    // The box has to be up before ImportRun, whose progress callback is built from it.
    XCancelBoxShow(QStringLiteral("Importing"), box);
    const ImportResult result =
        ImportRun(mapping, ImportStagedRecords(*rs, {"F1", "F2", "F3", "F4", "F5", "F6", "F7"}, rs->RecordCount(), {}),
                  slot, false, ImportProgressShown(box));
    XCancelBoxUnload(box);
    return result;
}

F_Main& StartBenchMainWindow()
{
    auto* window = new F_Main;
    if (!window->Load())
        throw std::runtime_error("the main window did not load");
    QSignalSpy finished(window, &F_Main::startupFinished);
    window->resize(1600, 1000);
    window->show();
    // wait() runs the event loop for up to 60 seconds and succeeds only on a signal that arrives
    // while it waits. The signal's first argument has to be true as well.
    if (!finished.wait(60000) || !finished.value(0).value(0).toBool())
        throw std::runtime_error("the main window did not start");
    return *window;
}
