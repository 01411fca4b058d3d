// Importing records of a comma-separated file of seven columns as labels of a database of 1,000
// labels (as a database in use has it, its adjacency table rebuilt): the file read for its table
// list and staged for the preview, the staged records read back, and the run as the import window
// runs it (its percent bar, status text and cancel box included) writing the labels with their
// equipment (100 names) and cable IDs and rebuilding the adjacency table; against plain SQLite
// doing the least for the same labels: the file read by the same reader, one row at a time, the
// 100 equipment rows and the same label rows (every column the run writes) inserted by prepared
// statements in one transaction, and the adjacency rows of the new labels inserted by one
// statement.  The time of either grows in proportion to the records.
//
// The numbers of records are those given on the command line (import_bench 10000 100000 1000000
// [options]), by default 10,000, 100,000 and 1,000,000; each side reports the peak of the
// process's resident memory during its run (peak_MB).
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "BenchSupport.h"
#include "core/FM_Cancel.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "import/ImportRun.h"
#include "import/ImportSource.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/ScreenPrompts.h"

namespace {

constexpr qint16 Slot = 1;

const QString& LabelFile()
{
    static const QString path = [] {
        gSQL_Init();
        const QString made = MakeFilledBenchDatabase("labels.CLD", {"TEQ", "SD_", "TEAL_"},
                                                     [](dao::Database& db) { AddBenchRows(db, 0, 1000); });
        // As a database in use has it: its adjacency table rebuilt, with the table's look-up indexes.
        if (!EAL_ReBuildAdjListDB(made))
            throw std::runtime_error("the adjacency table could not be rebuilt");
        return made;
    }();
    return path;
}

// A fresh copy of the label database in slot Slot.
QString CopyInSlot(const QTemporaryDir& dir)
{
    const QString copy = dir.filePath("copy.CLD");
    QFile::copy(LabelFile(), copy);
    gDBSlots[Slot].Path = copy;
    return copy;
}

void ImportLabels(benchmark::State& state)
{
    BenchStatusLine status;
    QTemporaryDir dataDir;
    gDataDir = dataDir.path();
    const MappingTable mapping = BenchImportMapping();
    const int records = int(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CopyInSlot(dir);
        const QString& source = BenchImportSourceFile(records);
        ResetPeak();
        state.ResumeTiming();
        const ImportResult result = BenchImportAsTheWindowDoes(source, mapping, Slot);
        peak = std::max(peak, PeakMegabytes());
        if (result.Imported != records)
            state.SkipWithError("not all imported");
    }
    state.counters["peak_MB"] = peak;
}

// Every column of the label row the program writes for the record "Rack 1,Rack 8,cable 1,1", as
// stored: the values the plain program binds for the columns that are the same in every row.
const std::vector<sqlite3_value*>& ProgramLabelRow()
{
    static const std::vector<sqlite3_value*> row = [] {
        QTemporaryDir dataDir;
        gDataDir = dataDir.path();
        QTemporaryDir dir;
        const QString copy = CopyInSlot(dir);
        ImportRun(BenchImportMapping(), {{"Rack 1", "Rack 8", "cable 1", "1"}}, Slot, false,
                  [](qint32, qint32) { return false; });
        PlainConnection connection(copy);
        const QByteArray select = "SELECT " + gSQL_LabelColumns.toUtf8() + " FROM A ORDER BY G_TZZPC DESC LIMIT 1";
        sqlite3_stmt* label = connection.prepare(select.constData());
        std::vector<sqlite3_value*> values;
        if (sqlite3_step(label) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(label); ++i)
                values.push_back(sqlite3_value_dup(sqlite3_column_value(label, i)));
        sqlite3_finalize(label);
        if (values.empty())
            throw std::runtime_error("the program wrote no label");
        return values;
    }();
    return row;
}

void ImportPlainSqlite(benchmark::State& state)
{
    const int records = int(state.range(0));
    const QStringList columns = gSQL_LabelColumns.split(',');
    const std::vector<sqlite3_value*>& sameInEveryRow = ProgramLabelRow();
    const auto column = [&columns](const char* name) { return int(columns.indexOf(name)) + 1; };
    const int endA = column("LZZAPPI"), endB = column("LZZBPPI"), comment = column("LZZC1"), number = column("LZZIN"),
              cableId = column("LZZIC");
    const QByteArray insertLabel = "INSERT INTO A (" + gSQL_LabelColumns.toUtf8() + ") VALUES ("
                                   + QStringList(columns.size(), "?").join(',').toUtf8() + ")";
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.CLD");
        QFile::copy(LabelFile(), copy);
        // Temporary files in memory, as the program's import keeps them: each label's insert
        // journals the pages it changes, in case it fails halfway.
        PlainConnection connection(copy);
        connection.exec("PRAGMA temp_store = MEMORY");
        const QString& source = BenchImportSourceFile(records);
        ResetPeak();
        state.ResumeTiming();
        SheetCommaReader reader(source);
        connection.exec("BEGIN");
        QHash<QByteArray, qint64> keys;
        sqlite3_stmt* equipment = connection.prepare("INSERT INTO TEQ (TEQNA) VALUES (?1)");
        sqlite3_stmt* label = connection.prepare(insertLabel.constData());
        for (int i = 0; i < int(sameInEveryRow.size()); ++i)
            sqlite3_bind_value(label, i + 1, sameInEveryRow[size_t(i)]);
        const auto keyOf = [&](const QByteArray& name) {
            if (auto known = keys.constFind(name); known != keys.cend())
                return *known;
            BindText(equipment, 1, name);
            sqlite3_step(equipment);
            sqlite3_reset(equipment);
            return keys[name] = sqlite3_last_insert_rowid(connection.handle());
        };
        qint64 firstKey = -1;
        for (QStringList values; reader.next(values);) {
            if (values.size() < 4)
                continue;
            sqlite3_bind_int64(label, endA, keyOf(values[0].toUtf8()));
            sqlite3_bind_int64(label, endB, keyOf(values[1].toUtf8()));
            BindText(label, comment, values[2].toUtf8());
            sqlite3_bind_int(label, number, values[3].toInt());
            BindText(label, cableId, "C-" + values[3].toUtf8().rightJustified(4, '0'));
            if (sqlite3_step(label) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(connection.handle()));
            sqlite3_reset(label);
            if (firstKey < 0)
                firstKey = sqlite3_last_insert_rowid(connection.handle());
        }
        const QByteArray adjacency =
            "INSERT INTO TEAL_ (REPC, OEPC, CPC) SELECT LZZAPPI, LZZBPPI, G_TZZPC FROM A WHERE G_TZZPC >= "
            + QByteArray::number(firstKey)
            + " UNION ALL SELECT LZZBPPI, LZZAPPI, G_TZZPC FROM A WHERE G_TZZPC >= " + QByteArray::number(firstKey);
        connection.exec(adjacency.constData());
        connection.exec("COMMIT");
        sqlite3_finalize(equipment);
        sqlite3_finalize(label);
        peak = std::max(peak, PeakMegabytes());
    }
    state.counters["peak_MB"] = peak;
}

// A few runs of a small import, one of a larger, so that every side's time is well above the noise.
int IterationsOf(int records) { return records <= 10000 ? 3 : 1; }

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<int> sizes = BenchSizes(argc, argv, {10000, 100000, 1000000});
    QApplication app(argc, argv);
    InstallScreenPrompts();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const int records : sizes) {
        for (const auto& [name, run] :
             {std::pair{"ImportLabels", &ImportLabels}, {"ImportPlainSqlite", &ImportPlainSqlite}})
            benchmark::RegisterBenchmark(name, run)
                ->Arg(records)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(IterationsOf(records));
        const std::string options =
            "/" + std::to_string(records) + "/iterations:" + std::to_string(IterationsOf(records));
        pairs.emplace_back("ImportLabels" + options, "ImportPlainSqlite" + options);
    }
    return RunBenchmarks(argc, argv, pairs);
}
