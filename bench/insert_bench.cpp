// Inserting 100,000 labels: through the layer's Execute (Jet SQL texts, translated and checked)
// against plain SQLite with one prepared statement and bound values, and against plain SQLite
// preparing the same statements as texts, all inside one transaction on the same table.
#include <QTemporaryDir>
#include <sqlite3.h>

#include "BenchSupport.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"

namespace {

// Times three ways of writing the same labels, each into a new database made by BenchFile for
// every iteration. The texts or values of all rows are prepared while the clock is stopped, so the
// measured part is the transaction and the inserts in it. InsertText supplies the layer's run and,
// with its literals rewritten, the plain text run, while StoredValues supplies the bound one. main
// sets the layer's run against each of the other two.
constexpr int Rows = 100000;

// dir must stay declared before path, whose initialiser uses it. The directory and the database in
// it go when the object does, so the functions declare their connection after it.
struct BenchFile {
    QTemporaryDir dir;
    QString path = dir.filePath("bench.CLD");
    BenchFile() { AddBenchLabelTable(*dao::DBEngine().Workspaces(0).CreateDatabase(path)); }
};

QString InsertText(int n)
{
    return "INSERT INTO A (" + BenchLabelFields().join(',') + ") VALUES (" + BenchLabelLiterals(n).join(',') + ')';
}

// The stored values of label `n`, as plain SQLite code binds them.
QVariantList StoredValues(int n)
{
    // The values are bound by position and must follow the order of BenchLabelFields(). Yes/no
    // values are stored as -1 and 0: label 7 gets "Rack 7", "Desk 0" and -1 for its odd number.
    const QString number = QString::number(n);
    return {"CID-" + number, "Rack " + QString::number(n % 50), "Panel A", "Desk " + QString::number(n % 7), "Panel B",
            "Comment of label " + number, "", "CLASSIC", "KT7-W", 1, n, n % 500 + 1, n % 400 + 1, n % 30 + 1,
            n % 2 ? -1 : 0, 0, 0, 1.5, "2010-12-31 14:00:00", "31/12/2010"};
}

void InsertThroughExecute(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BenchFile file;
        QStringList texts;
        for (int n = 0; n < Rows; ++n)
            texts << InsertText(n);
        auto db = dao::DBEngine().Workspaces(0).OpenDatabase(file.path, true);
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
        BenchFile file;
        std::vector<QVariantList> rows;
        for (int n = 0; n < Rows; ++n)
            rows.push_back(StoredValues(n));
        dao::Connection connection(file.path, false, false);
        QStringList parameters;
        for (int i = 0; i < BenchLabelFields().size(); ++i)
            parameters << "?";
        const QString sql = "INSERT INTO A (" + BenchLabelFields().join(',') + ") VALUES (" + parameters.join(',') + ')';
        state.ResumeTiming();
        sqlite3_exec(connection.handle(), "BEGIN", nullptr, nullptr, nullptr);
        for (const QVariantList& row : rows)
            connection.prepare(sql).bindAll(row).run();
        sqlite3_exec(connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
}

void InsertSqliteTexts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BenchFile file;
        std::vector<QByteArray> texts;
        // Turns the Jet literals into what SQLite stores, matching StoredValues. The replacement
        // runs over the whole text, so no field name or label text may contain True or False.
        for (int n = 0; n < Rows; ++n)
            texts.push_back(InsertText(n).replace("True", "-1").replace("False", "0")
                                .replace("#2010-12-31 14:00#", "'2010-12-31 14:00:00'").toUtf8());
        sqlite3* db = nullptr;
        sqlite3_open(file.path.toUtf8().constData(), &db);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const QByteArray& text : texts) {
            // Each text is compiled, run once and finalized inside the timed part, so the cost of
            // parsing counts for every row.
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Closing is kept out of the time. It comes after the last statement is finalized, as
        // sqlite3_close refuses a connection with open statements, and before the file's directory
        // is removed.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(InsertThroughExecute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertPreparedSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertSqliteTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv,
                         {{"InsertThroughExecute/iterations:3", "InsertPreparedSqlite/iterations:3"},
                          {"InsertThroughExecute/iterations:3", "InsertSqliteTexts/iterations:3"}});
}
