// Exports of the label report as the user makes it: the label window's joined query over 100,000
// labels (every label column with both ends' equipment and the signal) and a report of every
// label column, five bands of eight.  The comma-separated export, reading its records as the
// window does, against the sqlite3 tool writing the same query with ".mode csv" and the
// program's SQL extension loaded; the HTML export, reading its records too, against plain Qt
// reading the same query through SQLite and writing its rows as a table with QTextStream.
//
// With --scaling it instead times both exports at 10,000, 100,000 and 300,000 labels, with the
// peak of the process's resident memory during each.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "BenchSupport.h"
#include "core/M_SlotRecord.h"
#include "core/M_System.h"
#include "labelrows/M_CLFields.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/DBEngine.h"
#include "reports/ReportBuild.h"
#include "reports/ReportModel.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportFileWriters.h"
#include "reports/engine/ReportRenderer.h"

namespace {

constexpr int kLabels = 100000;
constexpr int kEquipment = 500;
constexpr int kSignals = 30;
constexpr int kBandColumns = 8;

QStringList LabelColumnCaptions() { return {std::begin(gCLFieldCaption), std::end(gCLFieldCaption)}; }
QStringList LabelColumnNames() { return {std::begin(gCLFieldName), std::end(gCLFieldName)}; }

ReportKindSettings LabelKind() { return ReportKindSettingsOf(0, {}, LabelColumnCaptions(), LabelColumnNames()); }

// The label window's query of every label, in its sort order.
QString LabelQuery()
{
    SortSQLBuild(0);
    return ReportQuery(0, LabelKind(), rptRecordsAll, 0);
}

// The report with every label column chosen, built as the report window builds it.
ReportModel LabelReport()
{
    gAppDir = PROGRAM_DIR;
    const ReportKindSettings kind = LabelKind();
    const QStringList captions = kind.RptFldCaptions.split(u'|');
    const QStringList names = kind.RptFldNames.split(u'|');
    const int bands = int(names.size() + kBandColumns - 1) / kBandColumns;
    ReportModel model;
    model.Reset(SysAppFile("SorvatQZF2011_rpt15.xml"));
    model.RptTemplateVersion = 1;
    model.VSFG_Layout.setSize(2 * bands + 1, kBandColumns + 1);
    model.VSFG_DBFields.setSize(2 * bands + 1, kBandColumns + 1);
    for (int cell = 0; cell < names.size(); ++cell) {
        qint32 textRow = 0, fieldRow = 0, col = 0;
        model.GetTextRowColFromIndex(cell, textRow, col);
        model.GetFieldRowColFromIndex(cell, fieldRow, col);
        model.VSFG_Layout.setTextMatrix(textRow, col, captions[cell]);
        model.VSFG_DBFields.setTextMatrix(fieldRow, col, names[cell]);
    }
    ReportBuildLayout(model, kind);
    return model;
}

struct Fixture {
    QTemporaryDir dir;
    QString database = dir.filePath("labels.cld");
    QString query = LabelQuery();
    QString sqliteQuery;
    ReportModel report = LabelReport();

    explicit Fixture(int labels)
    {
        MakeBenchLabelDatabase(database, {"TEQ", "SD_"});
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(database);
        AddBenchRows(*db, kEquipment, labels);
        db->BeginTrans();
        for (int n = 1; n <= kSignals; ++n)
            db->Execute(QStringLiteral("INSERT INTO SD_ (NA, AC) VALUES ('Signal %1', 0)").arg(n), dao::dbFailOnError);
        // Every label as the label window marks them when the report takes all records.
        db->Execute("UPDATE A SET LZZPF = -1");
        db->CommitTrans();
        sqliteQuery = db->translate(query);
        db->Close();
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

Fixture& TheFixture()
{
    static Fixture fixture(kLabels);
    return fixture;
}

// The window's comma-separated export: the report's columns of the query, read as written.
int ExportCsv(const Fixture& fixture)
{
    const std::unique_ptr<ReportDataSource> records = ReportWalkRecords(fixture.database, fixture.query);
    std::vector<int> columns;
    for (const QString& name : ReportDataColumns(fixture.report)) {
        const int column = records->ColumnIndex(name);
        if (column < 0)
            throw std::runtime_error("no column " + name.toStdString());
        columns.push_back(column);
    }
    return ReportWriteDelimited(*records, columns, rptDelimQuoted, {}, fixture.file("export.csv"));
}

// The window's HTML export.
void ExportHtml(const Fixture& fixture)
{
    const std::unique_ptr<ReportDataSource> records = ReportWalkRecords(fixture.database, fixture.query);
    ReportRenderer renderer(fixture.report.Report, *records);
    renderer.OnPrintField = ReportPrintHook(LabelKind());
    ReportRenderToFile(renderer, fixture.report.Report, fixture.file("export.htm"), rptFileHtml);
}

void CsvExport(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    for (auto _ : state)
        state.counters["records"] = ExportCsv(fixture);
}

void Sqlite3Csv(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    const QString extension = QStringLiteral(PROGRAM_DIR) + "/libjetsql";
    for (auto _ : state) {
        QProcess tool;
        tool.start("sqlite3", {"-cmd", ".load " + extension, "-cmd", ".mode csv", "-cmd",
                               ".once " + fixture.file("tool.csv"), fixture.database, fixture.sqliteQuery});
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
            state.SkipWithError(tool.readAllStandardError().constData());
    }
}

void HtmlExport(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    for (auto _ : state)
        ExportHtml(fixture);
}

// Plain Qt over plain SQLite: the query's rows read as texts and written as the rows of a table,
// the report's columns of each.
void PlainQtHtml(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    const QStringList captions = LabelKind().RptFldCaptions.split(u'|');
    for (auto _ : state) {
        PlainConnection connection(fixture.database);
        sqlite3_stmt* rows = connection.prepare(fixture.sqliteQuery.toUtf8().constData());
        std::vector<int> columns;
        for (const QString& name : ReportDataColumns(fixture.report)) {
            const QString field = name.section(u'.', -1);
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                if (field.compare(QString::fromUtf8(sqlite3_column_name(rows, c)), Qt::CaseInsensitive) == 0) {
                    columns.push_back(c);
                    break;
                }
            }
        }
        QFile file(fixture.file("plain.htm"));
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        out << "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Vosta Labels</title></head>\n<body>\n<table>\n<tr>";
        for (const QString& caption : captions)
            out << "<td>" << caption.toHtmlEscaped() << "</td>";
        out << "</tr>\n";
        while (sqlite3_step(rows) == SQLITE_ROW) {
            out << "<tr>";
            for (const int c : columns) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, c));
                out << "<td>" << QString::fromUtf8(text, sqlite3_column_bytes(rows, c)).toHtmlEscaped() << "</td>";
            }
            out << "</tr>\n";
        }
        out << "</table>\n</body>\n</html>\n";
        sqlite3_finalize(rows);
    }
}

// The peak resident memory since the last reset, in megabytes.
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
    if (FILE* clear = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", clear);
        fclose(clear);
    }
}

template <typename Export>
void TimeScaled(const char* name, int labels, Export run)
{
    ResetPeak();
    const double before = ResidentMegabytes();
    QElapsedTimer timer;
    timer.start();
    run();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("scaling %s %d labels: %.2f s, peak %.0f MB (%.0f MB above the %.0f MB before)\n", name, labels, seconds,
                PeakMegabytes(), PeakMegabytes() - before, before);
    std::fflush(stdout);
}

int Scaling()
{
    for (const int labels : {10000, 100000, 300000}) {
        const Fixture fixture(labels);
        TimeScaled("csv", labels, [&] { ExportCsv(fixture); });
        TimeScaled("html", labels, [&] { ExportHtml(fixture); });
    }
    return 0;
}

}  // namespace

BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3Csv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HtmlExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainQtHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--scaling") == 0)
        return Scaling();
    return RunBenchmarks(argc, argv, {{"CsvExport/iterations:3", "Sqlite3Csv/iterations:3"},
                                      {"HtmlExport/iterations:3", "PlainQtHtml/iterations:3"}});
}
