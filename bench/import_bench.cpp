// Importing 10,000 records of a comma-separated file as labels of a database of 1,000 labels:
// the file read and staged for the preview, the staged records read back, and the run that
// writes the labels with their equipment (100 names) and cable IDs and rebuilds the adjacency
// table; against plain SQLite doing the least for the same labels: the file read and split,
// the 100 equipment rows and 10,000 labels inserted by prepared statements in one transaction,
// and the adjacency rows of the new labels inserted by one statement.
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/M_SQL.h"
#include "core/M_SlotRecord.h"
#include "core/M_System.h"
#include "import/ImportRun.h"
#include "import/ImportSource.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"

namespace {

constexpr int Records = 10000;
constexpr int Equipment = 100;
constexpr qint16 Slot = 1;

const QString& SourceFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("cables.csv");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        for (int n = 1; n <= Records; ++n)
            out.write(QStringLiteral("Rack %1,Rack %2,cable %3,%3\r\n").arg(n % Equipment + 1).arg((n + 7) % Equipment + 1).arg(n).toUtf8());
        return file;
    }();
    return path;
}

const QString& LabelFile()
{
    static const QString path = [] {
        gSQL_Init();
        return MakeFilledBenchDatabase("labels.CLD", {"TEQ", "SD_", "TEAL_"}, [](dao::Database& db) { AddBenchRows(db, 0, 1000); });
    }();
    return path;
}

MappingTable BenchMapping()
{
    MappingTable mapping = MappingDefaults();
    const std::pair<int, int> fed[] = {{kRowAEquipment, 0}, {kRowBEquipment, 1}, {18, 2}, {kRowCIDNumber, 3}};
    for (const auto& [row, column] : fed) {
        mapping[row].SourceCode = kSourceImported;
        mapping[row].UserValue.clear();
        mapping[row].SourceColumn = qint16(column);
    }
    mapping[kRowCIDText1].UserValue = "C-";
    return mapping;
}

void ImportLabels(benchmark::State& state)
{
    BenchStatusLine status;
    QTemporaryDir dataDir;
    gDataDir = dataDir.path();
    const MappingTable mapping = BenchMapping();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.CLD");
        QFile::copy(LabelFile(), copy);
        gDBSlots[Slot].Path = copy;
        state.ResumeTiming();
        const SheetTable table = SheetReadCommaText(SourceFile());
        const QString staged = ImportStage(table, kImportCommaSeparated);
        ImportRecords records;
        {
            const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(staged);
            const dao::RecordsetPtr rs = db->OpenRecordset(kImportScratchTable, dao::dbOpenDynaset);
            records = ImportReadStaged(*rs, {"F1", "F2", "F3", "F4"}, [](const QByteArray&) { return true; });
        }
        const ImportResult result = ImportRun(mapping, records, Slot, false, [](qint32, qint32) { return false; });
        if (result.Imported != Records)
            state.SkipWithError("not all imported");
    }
}

void ImportPlainSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString copy = dir.filePath("copy.CLD");
        QFile::copy(LabelFile(), copy);
        PlainConnection connection(copy);
        state.ResumeTiming();
        QFile in(SourceFile());
        in.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = in.readAll().split('\n');
        connection.exec("BEGIN");
        QHash<QByteArray, qint64> keys;
        sqlite3_stmt* equipment = connection.prepare("INSERT INTO TEQ (TEQNA) VALUES (?1)");
        sqlite3_stmt* label = connection.prepare("INSERT INTO A (LZZAPPI, LZZBPPI, LZZC1, LZZIN, LZZIC, LZZIT1) VALUES (?1, ?2, ?3, ?4, ?5, 'C-')");
        const auto keyOf = [&](const QByteArray& name) {
            if (auto known = keys.constFind(name); known != keys.cend())
                return *known;
            BindText(equipment, 1, name);
            sqlite3_step(equipment);
            sqlite3_reset(equipment);
            return keys[name] = sqlite3_last_insert_rowid(connection.handle());
        };
        qint64 firstKey = -1;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> values = line.trimmed().split(',');
            if (values.size() < 4)
                continue;
            sqlite3_bind_int64(label, 1, keyOf(values[0]));
            sqlite3_bind_int64(label, 2, keyOf(values[1]));
            BindText(label, 3, values[2]);
            sqlite3_bind_int(label, 4, values[3].toInt());
            BindText(label, 5, "C-" + values[3].rightJustified(4, '0'));
            if (sqlite3_step(label) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(connection.handle()));
            sqlite3_reset(label);
            if (firstKey < 0)
                firstKey = sqlite3_last_insert_rowid(connection.handle());
        }
        const QByteArray adjacency = "INSERT INTO TEAL_ (REPC, OEPC, CPC) SELECT LZZAPPI, LZZBPPI, G_TZZPC FROM A WHERE G_TZZPC >= "
                                     + QByteArray::number(firstKey) + " UNION ALL SELECT LZZBPPI, LZZAPPI, G_TZZPC FROM A WHERE G_TZZPC >= "
                                     + QByteArray::number(firstKey);
        connection.exec(adjacency.constData());
        connection.exec("COMMIT");
        sqlite3_finalize(equipment);
        sqlite3_finalize(label);
    }
}

}  // namespace

BENCHMARK(ImportLabels)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ImportPlainSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, {{"ImportLabels/iterations:2", "ImportPlainSqlite/iterations:2"}});
}
