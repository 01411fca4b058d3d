// What a user of the label report waits for: the report window opened on the label window's
// joined query over 100,000 labels (every label column with both ends' equipment and the signal)
// with a report of every label column, five bands of eight, its preview shown and the report
// exported.  The comma-separated export against the sqlite3 tool writing the same query with
// ".mode csv" and the program's SQL extension loaded; the HTML export against plain Qt reading
// the same query through SQLite and writing its rows as a table with QTextStream.
//
// With --scaling it instead times the preview alone and the preview with the comma-separated
// export, with the peak of the process's resident memory during each, and the sqlite3 tool, at
// 10,000, 100,000 and 300,000 labels (or the numbers of labels given after it).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "labelrows/M_CLFields.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/DBEngine.h"
#include "platform/prompts/Prompts.h"
#include "reports/ReportBuild.h"
#include "reports/ReportModel.h"
#include "reports/ReportTemplate.h"
#include "reports/fm_ReportGen.h"
#include "reports/m_reportsv2.h"
#include "platform/ui/ScreenPrompts.h"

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
    SortSQLBuild(gSortFind[0]);
    return ReportQuery(0, LabelKind(), rptRecordsAll, 0);
}

// The report template with every label column chosen.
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
    model.Columns.Resize(bands, kBandColumns);
    for (int cell = 0; cell < names.size(); ++cell) {
        const int band = cell / kBandColumns;
        const int col = cell % kBandColumns + 1;
        model.Columns.SetText(band, col, ReportColumnPart::Heading, captions[cell]);
        model.Columns.SetText(band, col, ReportColumnPart::Field, names[cell]);
    }
    return model;
}

// The report as the report window builds it from the template.
ReportModel BuiltLabelReport()
{
    ReportModel model = LabelReport();
    ReportBuildLayout(model, LabelKind());
    return model;
}

// The label window as the report window sees it: its database, every label, no selection.
class LabelWindow : public ReportRefForm {
public:
    explicit LabelWindow(QString database) : database_(std::move(database)) {}
    QString RefDatabaseName() const override { return database_; }
    bool RsHasSelected() const override { return false; }
    bool RecsNone() const override { return false; }
    QStringList FieldCaptions() const override { return LabelColumnCaptions(); }
    QStringList FieldNames() const override { return LabelColumnNames(); }
    qint16 RefSlotIndex() const override { return 0; }

private:
    QString database_;
};

// Answers the export's file dialog with `path` in the format of filter entry `filter`.
class ExportFileChoice : public PromptResponder {
public:
    ExportFileChoice(QString path, int filter) : path_(std::move(path)), filter_(filter) { SetPromptResponder(this); }
    ~ExportFileChoice() override { SetPromptResponder(nullptr); }
    int messageBox(const QString&, int, const QString&) override { return vb::vbNo; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FileDialogChoice> fileDialog(const FileDialogRequest&) override
    {
        return FileDialogChoice{path_, path_.section('/', -1), filter_};
    }
    std::optional<QFont> fontDialog(const FontDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(const QColor&) override { return std::nullopt; }
    std::optional<PrinterChoice> printerDialog(const QString&) override { return std::nullopt; }
    void beep() override {}

private:
    QString path_;
    int filter_;
};

constexpr int kCsvFilter = 7;
constexpr int kHtmlFilter = 1;

struct Fixture {
    QTemporaryDir dir;
    QString database = dir.filePath("labels.cld");
    QString query = LabelQuery();
    QString sqliteQuery;
    ReportModel report = BuiltLabelReport();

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
        // The report's template in the data folder, where the report window lists it.
        gDataDir = dir.path();
        RPT_Generator_Init();
        if (!ReportWrite(LabelReport(), 0, dir.filePath("every column._rl")))
            throw std::runtime_error("the report template could not be written");
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

Fixture& TheFixture()
{
    static Fixture fixture(kLabels);
    return fixture;
}

// The report window opened on the label report from the label window, its preview shown (all
// labels) and, for a filter entry, the report exported in that format; closed again.
void PreviewAndExport(const Fixture& fixture, int filter = 0)
{
    LabelWindow labels(fixture.database);
    fm_ReportGen window;
    window.IRPT_Type = 0;
    window.IRPT_RefForm = &labels;
    window.show();
    QApplication::processEvents();
    auto* reports = window.findChild<QListWidget*>("lst_reports");
    reports->setCurrentItem(reports->findItems("every column._rl", Qt::MatchExactly).value(0));
    window.findChild<QRadioButton*>("Opt_Select_Recs(0)")->setChecked(true);
    window.findChild<QTabWidget*>("C1Tab_Main")->setCurrentIndex(2);
    QApplication::processEvents();
    if (!window.records())
        throw std::runtime_error("the report window built no report");
    if (filter) {
        // A new file each time, as the sqlite3 tool writes its own: the export asks nothing.
        const QString exported = fixture.file(filter == kCsvFilter ? "export.csv" : "export.htm");
        QFile::remove(exported);
        const ExportFileChoice choice(exported, filter);
        if (!window.ReportShow(1))
            throw std::runtime_error("the report window exported nothing");
    }
    window.reject();
}

void PreviewCsvExport(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    for (auto _ : state)
        PreviewAndExport(fixture, kCsvFilter);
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

void PreviewHtmlExport(benchmark::State& state)
{
    const Fixture& fixture = TheFixture();
    for (auto _ : state)
        PreviewAndExport(fixture, kHtmlFilter);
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

// The seconds `run` takes.
template <typename Export>
double TimeScaled(const char* name, int labels, Export run)
{
    ResetPeak();
    const double before = ResidentMegabytes();
    QElapsedTimer timer;
    timer.start();
    run();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("scaling %s %d labels: %.2f s, peak %.0f MB (%.0f MB above the %.0f MB before)\n", name, labels,
                seconds, PeakMegabytes(), PeakMegabytes() - before, before);
    std::fflush(stdout);
    return seconds;
}

double Sqlite3CsvSeconds(const Fixture& fixture)
{
    QElapsedTimer timer;
    timer.start();
    QProcess tool;
    tool.start("sqlite3", {"-cmd", ".load " + QStringLiteral(PROGRAM_DIR) + "/libjetsql", "-cmd", ".mode csv", "-cmd",
                           ".once " + fixture.file("tool.csv"), fixture.database, fixture.sqliteQuery});
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        throw std::runtime_error(tool.readAllStandardError().toStdString());
    return double(timer.nsecsElapsed()) / 1e9;
}

int Scaling(const std::vector<int>& sizes)
{
    for (const int labels : sizes) {
        const Fixture fixture(labels);
        TimeScaled("preview", labels, [&] { PreviewAndExport(fixture); });
        const double window = TimeScaled("preview+csv", labels, [&] { PreviewAndExport(fixture, kCsvFilter); });
        const double tool = Sqlite3CsvSeconds(fixture);
        std::printf("scaling sqlite3 -csv %d labels: %.2f s\n", labels, tool);
        std::printf("ratio PreviewCsv_%d_Sqlite3Csv = %.2f\n", labels, window / tool);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

BENCHMARK(PreviewCsvExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3Csv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PreviewHtmlExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainQtHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallScreenPrompts();
    if (argc > 1 && std::strcmp(argv[1], "--scaling") == 0) {
        std::vector<int> sizes;
        for (int i = 2; i < argc; ++i)
            sizes.push_back(std::atoi(argv[i]));
        return Scaling(sizes.empty() ? std::vector<int>{10000, 100000, 300000} : sizes);
    }
    return RunBenchmarks(argc, argv,
                         {{"PreviewCsvExport/iterations:3", "Sqlite3Csv/iterations:3"},
                          {"PreviewHtmlExport/iterations:3", "PlainQtHtml/iterations:3"}});
}
