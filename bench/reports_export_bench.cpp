// Exports of a label report of 100,000 labels in eight columns.  The comma-separated export
// (reading the records and writing the file) against the sqlite3 tool writing the same SELECT
// with ".mode csv" and the program's SQL extension loaded; the HTML export of the report engine
// against plain Qt writing the same table with QTextStream.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <numeric>

#include "BenchSupport.h"
#include "platform/dao/DBEngine.h"
#include "reports/ReportBuild.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportFileWriters.h"
#include "reports/engine/ReportRenderer.h"

namespace {

constexpr int kLabels = 100000;
constexpr int kColumns = 8;
constexpr double kColumnWidth = 1346;
constexpr double kRowHeight = 280;

QStringList Columns() { return BenchLabelFields().mid(0, kColumns); }
QString Select() { return "SELECT " + Columns().join(',') + " FROM A ORDER BY LZZIN"; }

struct Fixture {
    QTemporaryDir dir;
    QString database = dir.filePath("labels.cld");
    Fixture()
    {
        MakeBenchLabelDatabase(database, {"TEQ", "SD_"});
        const dao::DatabasePtr db = dao::DBEngine().Workspaces(0).OpenDatabase(database);
        AddBenchRows(*db, 50, kLabels);
        db->Close();
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

ReportDefinition LabelReport()
{
    ReportDefinition report;
    report.Title = "Vosta Labels";
    ReportSection& header = report.Sections[rptPageHeader];
    ReportSection& detail = report.Sections[rptDetail];
    header.Height = detail.Height = kRowHeight;
    const QStringList columns = Columns();
    for (int c = 0; c < kColumns; ++c) {
        ReportField heading;
        heading.Text = columns[c];
        ReportField cell;
        cell.Text = "[" + columns[c] + "]";
        cell.Calculated = true;
        for (ReportField* field : {&heading, &cell}) {
            field->Name = columns[c];
            field->Left = c * kColumnWidth;
            field->Width = kColumnWidth;
            field->Height = kRowHeight;
        }
        header.Fields.push_back(heading);
        detail.Fields.push_back(cell);
    }
    return report;
}

void CsvExport(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    std::vector<int> columns(kColumns);
    std::iota(columns.begin(), columns.end(), 0);
    for (auto _ : state) {
        const auto records = ReportReadRecords(fixture.database, Select());
        ReportWriteDelimited(*records, columns, rptDelimQuoted, {}, fixture.dir.filePath("export.csv"));
    }
}

void Sqlite3Csv(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    const QString extension = QStringLiteral(PROGRAM_DIR) + "/libjetsql";
    for (auto _ : state) {
        QProcess tool;
        tool.start("sqlite3", {"-cmd", ".load " + extension, "-cmd", ".mode csv", "-cmd",
                               ".once " + fixture.dir.filePath("tool.csv"), fixture.database, Select()});
        if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
            state.SkipWithError(tool.readAllStandardError().constData());
    }
}

void HtmlExport(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    const auto records = ReportReadRecords(fixture.database, Select());
    const ReportDefinition report = LabelReport();
    for (auto _ : state) {
        ReportRenderer renderer(report, *records);
        ReportRenderToFile(renderer, report, fixture.dir.filePath("export.htm"), rptFileHtml);
    }
}

void PlainQtHtml(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    const auto records = ReportReadRecords(fixture.database, Select());
    for (auto _ : state) {
        QFile file(fixture.dir.filePath("plain.htm"));
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        out << "<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>Vosta Labels</title></head>\n<body>\n<table>\n<tr>";
        for (const QString& column : Columns())
            out << "<td>" << column << "</td>";
        out << "</tr>\n";
        for (int row = 0; row < records->RowCount(); ++row) {
            out << "<tr>";
            for (int c = 0; c < kColumns; ++c)
                out << "<td>" << records->Value(row, c).toHtmlEscaped() << "</td>";
            out << "</tr>\n";
        }
        out << "</table>\n</body>\n</html>\n";
    }
}

}  // namespace

BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3Csv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(HtmlExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainQtHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv, {{"CsvExport/iterations:3", "Sqlite3Csv/iterations:3"},
                                      {"HtmlExport/iterations:3", "PlainQtHtml/iterations:3"}});
}
