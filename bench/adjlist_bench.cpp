// Rebuilding the adjacency table of 10,000 labels (450 equipment, so that some ends name
// equipment that does not exist): the system's rebuild by path, against the same rows written by
// plain SQLite statements in one transaction on a connection of their own.
#include <QTemporaryDir>
#include <sqlite3.h>

#include "BenchSupport.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/DBEngine.h"

namespace {

constexpr int Labels = 10000;
// BenchLabelLiterals names equipment 1 to 500 for LZZAPPI and 1 to 400 for LZZBPPI. With 450 rows,
// 1,000 of the 10,000 labels therefore miss their first end, and none misses its second.
constexpr int Equipment = 450;

// The database of the benchmarks, made once.
const QString& LabelDatabase()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("labels.CLD");
        auto db = dao::DBEngine().Workspaces(0).CreateDatabase(file);
        AddBenchLabelTable(*db);
        db->Execute("CREATE TABLE TEQ (G_TZZPC COUNTER CONSTRAINT G_TZZPK PRIMARY KEY, TEQNA TEXT(30))");
        db->Execute(
            "CREATE TABLE TEAL_ (G_TZZPC COUNTER CONSTRAINT G_TZZPK PRIMARY KEY, REPC LONG, OEPC LONG, "
            "CPC LONG, LFLG LONG, LTT LONG, TENDS LONG, LTMPP LONG)");
        AddBenchRows(*db, Equipment, Labels);
        return file;
    }();
    return path;
}

void SystemRebuild(benchmark::State& state)
{
    // Fetched before the loop, so that making the database on the first call is not timed.
    const QString& path = LabelDatabase();
    for (auto _ : state)
        if (!EAL_ReBuildAdjListDB(path))
            state.SkipWithError("rebuild failed");
}

// A failed statement is reported through `state`, so the benchmark shows SQLite's message instead
// of a time.
void Run(sqlite3* db, const char* sql, benchmark::State& state)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(db));
}

void PlainSqlite(benchmark::State& state)
{
    const QByteArray path = LabelDatabase().toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Opened and closed inside the loop, so both are part of the measured time.
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Run(db, "BEGIN", state);
        // Clears the rows left by the iteration before, or by SystemRebuild, which works on the
        // same file.
        Run(db, "DELETE FROM TEAL_", state);
        // The cross join gives each label two rows, one seen from each end; a missing end becomes
        // 0. The label with LZZAPPI 451 and LZZBPPI 51 yields (0, 51) and (51, 0) for REPC and
        // OEPC. Labels with neither end would be dropped, but here all keep one, so 20,000 rows
        // are written.
        Run(db,
            "INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) "
            "SELECT CASE S.side WHEN 0 THEN ifnull(EA.G_TZZPC, 0) ELSE ifnull(EB.G_TZZPC, 0) END, "
            "CASE S.side WHEN 0 THEN ifnull(EB.G_TZZPC, 0) ELSE ifnull(EA.G_TZZPC, 0) END, A.G_TZZPC, 0 FROM A "
            "LEFT JOIN TEQ AS EA ON A.LZZAPPI = EA.G_TZZPC LEFT JOIN TEQ AS EB ON A.LZZBPPI = EB.G_TZZPC "
            "CROSS JOIN (SELECT 0 AS side UNION ALL SELECT 1) AS S "
            "WHERE ifnull(A.LZZDE, 0) = 0 AND A.G_TZZPC <> 0 AND (EA.G_TZZPC IS NOT NULL OR EB.G_TZZPC IS NOT NULL) "
            "ORDER BY A.G_TZZPC, S.side",
            state);
        Run(db, "UPDATE TEAL_ SET LFLG = 0", state);
        Run(db, "COMMIT", state);
        sqlite3_close(db);
    }
}

BENCHMARK(SystemRebuild)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    // A fixed iteration count becomes part of the benchmark's name, so these texts have to change
    // together with the Iterations(20) above; otherwise no ratio is printed.
    return RunBenchmarks(argc, argv, {{"SystemRebuild/iterations:20", "PlainSqlite/iterations:20"}});
}
