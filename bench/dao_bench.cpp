// The database layer on 100,000 labels against plain SQLite doing the least for the same result:
// - inserts through Execute of Jet SQL texts, against one prepared statement reused with bound
//   values (and against preparing each statement's text, for scale);
// - a dynaset ordered by a Text field, opened on a new connection and walked to the end reading
//   three fields, against one SELECT of those fields in that order stepped to the end on a new
//   connection;
// - a recordset opened and FindFirst / FindNext through every label of one rack, against the
//   SELECT ... WHERE that lists them in the recordset's order, prepared each time;
// - the joined label dynaset: MoveLast, 1,000 reads at random positions and a FindFirst on an
//   unindexed text field, against the same reads by key.
// All run inside one program, which prints the ratios at the end.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"

namespace {

// Runs each task once through the DAO-style layer and once through SQLite directly, on tables of
// the same layout. The insert benchmarks make an empty database for every pass, while the reading
// ones share a database that is built on first use and only read afterwards. Setup is kept out of
// the timing by pausing the timer or by running before the loop. Sums of the values read go to
// DoNotOptimize so that the reads cannot be dropped.
constexpr int Labels = 100000;
constexpr int RandomReads = 1000;

dao::Workspace& Workspace() { return dao::DBEngine().Workspaces(0); }

// --- Inserts -------------------------------------------------------------------------------------

struct EmptyLabelFile {
    // The folder has to be declared before the path, whose initializer uses it, and both must be
    // ready when the constructor creates the database.
    QTemporaryDir dir;
    QString path = dir.filePath("bench.CLD");
    EmptyLabelFile() { AddBenchLabelTable(*Workspace().CreateDatabase(path)); }
};

QString InsertText(int n)
{
    return "INSERT INTO A (" + BenchLabelFields().join(',') + ") VALUES (" + BenchLabelLiterals(n).join(',') + ')';
}

// Label `n` as stored, in the order of BenchLabelFields: texts, then the numbers.
struct StoredLabel {
    // Nine texts, eight whole numbers, the width and two dates make 20 values. They are bound by
    // position, so their order and number must agree with BenchLabelFields.
    std::vector<QByteArray> texts;  // LZZIC .. LZZTY
    std::vector<qint64> whole;      // LZZIM .. LZZDE
    double width = 1.5;
    QByteArray date = "2010-12-31 14:00:00";
    QByteArray dateText = "31/12/2010";
};

StoredLabel StoredLabelOf(int n)
{
    const QByteArray number = QByteArray::number(n);
    // Label 507 gets "CID-507", "Rack 7" and "Desk 3", then the numbers 1, 507, 8, 108, 28, -1, 0
    // and 0. The + 1 after a remainder keeps those values from being 0, and odd labels store -1
    // for true.
    return {{"CID-" + number, "Rack " + QByteArray::number(n % 50), "Panel A", "Desk " + QByteArray::number(n % 7),
             "Panel B", "Comment of label " + number, "", "CLASSIC", "KT7-W"},
            {1, n, n % 500 + 1, n % 400 + 1, n % 30 + 1, n % 2 ? -1 : 0, 0, 0}};
}

// The texts are built and the database is opened while the timer is paused, so only the
// transaction and its Execute calls count. dbFailOnError makes a failed insert raise an error
// instead of passing unnoticed.
void InsertThroughExecute(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        EmptyLabelFile file;
        QStringList texts;
        for (int n = 0; n < Labels; ++n)
            texts << InsertText(n);
        auto db = Workspace().OpenDatabase(file.path, true);
        state.ResumeTiming();
        db->BeginTrans();
        for (const QString& text : texts)
            db->Execute(text, dao::dbFailOnError);
        db->CommitTrans();
    }
}

void InsertPreparedSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        EmptyLabelFile file;
        std::vector<StoredLabel> labels;
        for (int n = 0; n < Labels; ++n)
            labels.push_back(StoredLabelOf(n));
        PlainConnection connection(file.path);
        QStringList parameters;
        // One placeholder per field, so the statement follows BenchLabelFields if that list
        // changes. The binds below have to be changed along with it.
        for (int i = 0; i < BenchLabelFields().size(); ++i)
            parameters << "?";
        const QByteArray sql =
            ("INSERT INTO A (" + BenchLabelFields().join(',') + ") VALUES (" + parameters.join(',') + ')').toUtf8();
        state.ResumeTiming();
        connection.exec("BEGIN");
        sqlite3_stmt* insert = connection.prepare(sql.constData());
        for (const StoredLabel& label : labels) {
            int column = 1;
            // SQLITE_STATIC tells SQLite not to copy the bytes, so they must stay in place until
            // the step is done. The labels vector holds them and is not changed during the loop.
            for (const QByteArray& text : label.texts)
                sqlite3_bind_text(insert, column++, text.constData(), int(text.size()), SQLITE_STATIC);
            for (const qint64 value : label.whole)
                sqlite3_bind_int64(insert, column++, value);
            sqlite3_bind_double(insert, column++, label.width);
            sqlite3_bind_text(insert, column++, label.date.constData(), int(label.date.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, column++, label.dateText.constData(), int(label.dateText.size()), SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(connection.handle()));
            // A reset makes the statement ready to run again but keeps its old bindings. That does
            // no harm, because every parameter is bound anew for the next label.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        connection.exec("COMMIT");
    }
}

// Rewrites the Jet literals for SQLite before the timer starts: True becomes -1, False becomes 0
// and the #...# date becomes quoted text with seconds. The replacement covers the whole statement,
// so a label text containing True or False would be altered too. Each text is then parsed and run
// on its own inside one transaction.
void InsertSqliteTexts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        EmptyLabelFile file;
        std::vector<QByteArray> texts;
        for (int n = 0; n < Labels; ++n)
            texts.push_back(InsertText(n)
                                .replace("True", "-1")
                                .replace("False", "0")
                                .replace("#2010-12-31 14:00#", "'2010-12-31 14:00:00'")
                                .toUtf8());
        PlainConnection connection(file.path);
        state.ResumeTiming();
        connection.exec("BEGIN");
        for (const QByteArray& text : texts)
            connection.exec(text.constData());
        connection.exec("COMMIT");
    }
}

// --- Reading 100,000 labels ----------------------------------------------------------------------

const QString JoinFrom = QStringLiteral(
    "FROM ((A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC) "
    "LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC");
// Must stay below JoinFrom, since globals in one file are initialized from top to bottom. The left
// joins go to primary keys, so every label gives exactly one row whether or not its equipment or
// signal exists. That keeps the row count equal to the number of labels, which the random
// positions rely on.
const QString LabelQuery = "SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA, SD_.NA " + JoinFrom + " ORDER BY A.LZZIC";
// Must be the comment of a label in the database, otherwise both joined benchmarks stop with "no
// match".
const QString SoughtComment = QStringLiteral("Comment of label 77777");
const QString SoughtRack = QStringLiteral("Rack 7");

// The database of the reading benchmarks, made once.
const QString& LabelDatabase()
{
    // The static path is set by a lambda that runs on the first call. Callers make that call
    // before their loop or while the timer is paused, so building the labels is never part of a
    // result.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("labels.CLD");
        auto db = Workspace().CreateDatabase(file);
        AddBenchLabelTable(*db);
        db->Execute("CREATE TABLE TEQ (G_TZZPC COUNTER CONSTRAINT G_TZZPK PRIMARY KEY, TEQNA TEXT(50))");
        db->Execute("CREATE TABLE SD_ (G_TZZPC COUNTER CONSTRAINT G_TZZPK PRIMARY KEY, NA TEXT(50))");
        db->BeginTrans();
        // Thirty signals, inserted into an empty counter table, cover the values 1 to 30 that n %
        // 30 + 1 can give.
        for (int n = 1; n <= 30; ++n)
            db->Execute(QStringLiteral("INSERT INTO SD_ (NA) VALUES ('Signal %1')").arg(n));
        db->CommitTrans();
        AddBenchRows(*db, 500, Labels);
        return file;
    }();
    return path;
}

// A NULL column, as a left join without a match gives, has no text and 0 bytes, so it comes back
// as an empty string.
QString TextColumn(sqlite3_stmt* stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

// Each walk is the first through its statement on a connection opened for it (outside the timing).
void WalkDynaset(benchmark::State& state)
{
    const QString& file = LabelDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = Workspace().OpenDatabase(file);
        state.ResumeTiming();
        qint64 total = 0;
        auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY LZZIC", dao::dbOpenDynaset);
        while (!rs->EOF_()) {
            total += rs->Fields("LZZIC").Value().toString().size() + rs->Fields("LZZAD").Value().toString().size()
                     + rs->Fields("LZZIN").Value().toInt();
            rs->MoveNext();
        }
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        rs->Close();
        db->Close();
        state.ResumeTiming();
    }
}

void WalkPlainSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the connection can be closed while the timer is paused. A local
        // object would be closed at the end of the loop body, after timing has resumed.
        auto connection = std::make_unique<PlainConnection>(LabelDatabase());
        state.ResumeTiming();
        qint64 total = 0;
        sqlite3_stmt* walk = connection->prepare("SELECT LZZIC, LZZAD, LZZIN FROM A ORDER BY LZZIC");
        while (sqlite3_step(walk) == SQLITE_ROW)
            total += TextColumn(walk, 0).size() + TextColumn(walk, 1).size() + sqlite3_column_int(walk, 2);
        sqlite3_finalize(walk);
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        connection.reset();
        state.ResumeTiming();
    }
}

// The database is opened once, but every pass opens its own recordset and so pays for that too.
// FindNext searches on from the current record, so the loop visits each match once and ends when
// NoMatch turns true.
void FindThroughDynaset(benchmark::State& state)
{
    auto db = Workspace().OpenDatabase(LabelDatabase());
    const QString criteria = "LZZAD = '" + SoughtRack + "'";
    for (auto _ : state) {
        auto rs = db->OpenRecordset("SELECT * FROM A ORDER BY LZZIC", dao::dbOpenDynaset);
        qint64 found = 0;
        rs->FindFirst(criteria);
        while (!rs->NoMatch()) {
            found += rs->Fields("G_TZZPC").Value().toInt();
            rs->FindNext(criteria);
        }
        benchmark::DoNotOptimize(found);
    }
}

void FindPlainSqlite(benchmark::State& state)
{
    PlainConnection connection(LabelDatabase());
    const QByteArray rack = SoughtRack.toUtf8();
    for (auto _ : state) {
        qint64 found = 0;
        // The ORDER BY lists the matches in the order in which the recordset would reach them. The
        // sum of keys does not depend on it, but the work of ordering does.
        sqlite3_stmt* find = connection.prepare("SELECT G_TZZPC FROM A WHERE LZZAD = ?1 ORDER BY LZZIC");
        sqlite3_bind_text(find, 1, rack.constData(), int(rack.size()), SQLITE_STATIC);
        while (sqlite3_step(find) == SQLITE_ROW)
            found += sqlite3_column_int(find, 0);
        sqlite3_finalize(find);
        benchmark::DoNotOptimize(found);
    }
}

std::vector<int> RandomPositions()
{
    // The fixed seed gives both joined benchmarks the same 1,000 positions. They run from 0 to
    // 99,999 and may repeat, and they serve both as AbsolutePosition values and as indexes into
    // the plain key list.
    QRandomGenerator random(2011);
    std::vector<int> positions;
    for (int i = 0; i < RandomReads; ++i)
        positions.push_back(int(random.bounded(Labels)));
    return positions;
}

qint64 ResidentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second number in statm is the count of resident pages, taken here as 4096 bytes each. A
    // count of 25000 gives 102,400,000 bytes. If the file cannot be opened the function returns 0,
    // and the growth then stays 0.
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

void JoinedDynaset(benchmark::State& state)
{
    const QString& file = LabelDatabase();
    const std::vector<int> positions = RandomPositions();
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = ResidentBytes();
        auto db = Workspace().OpenDatabase(file);
        auto rs = db->OpenRecordset(LabelQuery, dao::dbOpenDynaset);
        // Moving to the last row makes the dynaset run through all its rows first, as the plain
        // side does when it fills its key list.
        rs->MoveLast();
        qint64 length = 0;
        for (const int position : positions) {
            rs->setAbsolutePosition(position);
            // TEQNA comes from both TEQ and TEQ_A in this query, so the field is asked for with
            // its table name.
            length += rs->Fields("LZZIC").Value().toString().size() + rs->Fields("TEQ.TEQNA").Value().toString().size();
        }
        rs->FindFirst("LZZC1 = '" + SoughtComment + "'");
        benchmark::DoNotOptimize(length);
        if (rs->NoMatch())
            state.SkipWithError("no match");
        // Measured while the recordset and database are still open, so what they hold is counted.
        // The largest pass is kept, because later ones can reuse memory the process already has
        // and show little growth.
        growth = std::max(growth, ResidentBytes() - before);
    }
    state.counters["rss_growth_MB"] = double(growth) / 1e6;
}

void JoinedPlainSqlite(benchmark::State& state)
{
    const QString& file = LabelDatabase();
    const std::vector<int> positions = RandomPositions();
    const QByteArray comment = SoughtComment.toUtf8();
    for (auto _ : state) {
        PlainConnection connection(file);
        std::vector<qint64> keys;
        sqlite3_stmt* all =
            connection.prepare(("SELECT A.rowid " + JoinFrom + " ORDER BY A.LZZIC").toUtf8().constData());
        // The keys are collected in the dynaset's order, so keys[position] names the row that
        // setAbsolutePosition would reach. The list must hold all 100,000 labels for every
        // position to be a valid index.
        while (sqlite3_step(all) == SQLITE_ROW)
            keys.push_back(sqlite3_column_int64(all, 0));
        sqlite3_finalize(all);
        qint64 length = 0;
        sqlite3_stmt* row =
            connection.prepare(("SELECT A.LZZIC, TEQ.TEQNA " + JoinFrom + " WHERE A.rowid = ?1").toUtf8().constData());
        for (const int position : positions) {
            sqlite3_bind_int64(row, 1, keys[size_t(position)]);
            if (sqlite3_step(row) == SQLITE_ROW)
                length += TextColumn(row, 0).size() + TextColumn(row, 1).size();
            sqlite3_reset(row);
        }
        sqlite3_finalize(row);
        // With the same order and LIMIT 1 this returns the label that FindFirst would stop at,
        // even if several shared the comment.
        sqlite3_stmt* find = connection.prepare(
            ("SELECT A.rowid " + JoinFrom + " WHERE LZZC1 = ?1 ORDER BY A.LZZIC LIMIT 1").toUtf8().constData());
        sqlite3_bind_text(find, 1, comment.constData(), int(comment.size()), SQLITE_STATIC);
        if (sqlite3_step(find) != SQLITE_ROW)
            state.SkipWithError("no match");
        sqlite3_finalize(find);
        benchmark::DoNotOptimize(length);
    }
}

}  // namespace

BENCHMARK(InsertThroughExecute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertPreparedSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertSqliteTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WalkDynaset)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WalkPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FindThroughDynaset)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FindPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JoinedDynaset)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JoinedPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Each pair names the layer's benchmark first and its plain counterpart second.
    // InsertThroughExecute stands in two pairs, so it is set against both the prepared statement
    // and the separately parsed texts.
    return RunBenchmarks(argc, argv,
                         {{"InsertThroughExecute/iterations:3", "InsertPreparedSqlite/iterations:3"},
                          {"InsertThroughExecute/iterations:3", "InsertSqliteTexts/iterations:3"},
                          {"WalkDynaset/iterations:5", "WalkPlainSqlite/iterations:5"},
                          {"FindThroughDynaset/iterations:5", "FindPlainSqlite/iterations:5"},
                          {"JoinedDynaset/iterations:5", "JoinedPlainSqlite/iterations:5"}});
}
