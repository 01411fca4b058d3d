// On 100,000 labels: opening the joined label dynaset, MoveLast, 1,000 reads at random
// positions and one FindFirst on an unindexed text field, against the same work done with plain
// SQLite statements.  The resident memory growth of the dynaset run is reported too.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

#include "BenchSupport.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"

namespace {

// Sets the dynaset layer against direct SQLite on one generated table. Both runs fetch the file
// from LabelDatabase and the positions from RandomPositions before their timed loops, so making
// the data is not timed. Each iteration then opens the file anew, puts the labels in LZZIC order,
// reads at the same positions and looks for one comment.
constexpr int Labels = 100000;
constexpr int RandomReads = 1000;

// TEQ is joined twice, the second time as TEQ_A, because a label names equipment in both LZZAPPI
// and LZZBPPI. The left joins keep labels whose equipment or signal has no match.
const QString JoinFrom = QStringLiteral(
    "FROM ((A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) LEFT JOIN TEQ AS TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC) "
    "LEFT JOIN SD_ ON A.LZZST = SD_.G_TZZPC");
const QString LabelQuery = "SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA, SD_.NA " + JoinFrom + " ORDER BY A.LZZIC";
const QString SoughtComment = QStringLiteral("Comment of label 77777");

// The database of the benchmarks, made once.
const QString& LabelDatabase()
{
    // Declared before the path, whose initialiser uses it; as a static it keeps the folder until
    // the program ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("labels.CLD");
        auto db = dao::DBEngine().Workspaces(0).CreateDatabase(file);
        AddBenchLabelTable(*db);
        db->Execute("CREATE TABLE TEQ (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, TEQNA TEXT(50) COLLATE NOCASE)");
        db->Execute("CREATE TABLE SD_ (G_TZZPC INTEGER PRIMARY KEY AUTOINCREMENT, NA TEXT(50) COLLATE NOCASE)");
        db->BeginTrans();
        for (int n = 1; n <= 30; ++n)
            db->Execute(QStringLiteral("INSERT INTO SD_ (NA) VALUES ('Signal %1')").arg(n));
        db->CommitTrans();
        AddBenchRows(*db, 500, Labels);
        return file;
    }();
    return path;
}

std::vector<int> RandomPositions()
{
    // The fixed seed gives both benchmarks the same positions, from 0 to 99,999, which are valid
    // both as absolute positions and as indexes into the key list.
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
    // The second number in statm counts resident pages, taken here as 4,096 bytes each: 25,000
    // pages give 102,400,000 bytes.
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

void JoinedDynaset(benchmark::State& state)
{
    const QString& file = LabelDatabase();
    const std::vector<int> positions = RandomPositions();
    qint64 growth = 0;
    for (auto _ : state) {
        const qint64 before = ResidentBytes();
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(file);
        auto rs = db->OpenRecordset(LabelQuery, dao::dbOpenDynaset);
        rs->MoveLast();
        qint64 length = 0;
        for (const int position : positions) {
            rs->setAbsolutePosition(position);
            length += rs->Fields("LZZIC").Value().toString().size() + rs->Fields("TEQ.TEQNA").Value().toString().size();
        }
        rs->FindFirst("LZZC1 = '" + SoughtComment + "'");
        benchmark::DoNotOptimize(length);
        if (rs->NoMatch())
            state.SkipWithError("no match");
        // Measured while the database and recordset are still open, so what they hold is counted;
        // the largest growth of the iterations is kept.
        growth = std::max(growth, ResidentBytes() - before);
    }
    state.counters["rss_growth_MB"] = double(growth) / 1e6;
}

void PlainSqlite(benchmark::State& state)
{
    const QString& file = LabelDatabase();
    const std::vector<int> positions = RandomPositions();
    for (auto _ : state) {
        dao::Connection connection(file, false, false);
        std::vector<qint64> keys;
        {
            // Collects the keys in the dynaset's sort order, so that keys[position] stands for the
            // row at that absolute position.
            dao::Statement all = connection.prepareOnce("SELECT A.rowid " + JoinFrom + " ORDER BY A.LZZIC");
            while (all.step())
                keys.push_back(all.int64(0));
        }
        qint64 length = 0;
        for (const int position : positions) {
            dao::Statement row = connection.prepare("SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA, SD_.NA " + JoinFrom + " WHERE A.rowid = ?1");
            row.bind(1, keys[size_t(position)]);
            row.step();
            // Columns count from 0 and those of A come first, so index 21 depends on how many
            // columns A has.
            length += row.value(1).toString().size() + row.value(21).toString().size();
        }
        dao::Statement find = connection.prepareOnce("SELECT A.rowid " + JoinFrom + " WHERE LZZC1 = ?1 ORDER BY A.LZZIC LIMIT 1");
        find.bind(1, SoughtComment);
        if (!find.step())
            state.SkipWithError("no match");
        benchmark::DoNotOptimize(length);
    }
}

}  // namespace

BENCHMARK(JoinedDynaset)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The names must match the registrations, including the suffix that Iterations(5) adds; change
    // both together.
    return RunBenchmarks(argc, argv, {{"JoinedDynaset/iterations:5", "PlainSqlite/iterations:5"}});
}
