// A label report of 100,000 labels in eight columns rendered into a PDF file by the report
// engine, against plain Qt drawing the same texts in the same boxes, fonts and pages onto a
// QPdfWriter.  Both record the resident memory at the 100th page and at the last one: it must
// not grow with the page count.
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <unistd.h>

#include "BenchSupport.h"
#include "reports/engine/ReportRenderer.h"

namespace {

// Produces the same paged label table twice, once through ReportRenderer and once with QPainter
// calls, and traces memory in both. The constants and CellText are shared, so the two runs place
// equal texts in equal boxes. Lengths are in twips, 1,440 to the inch: eight columns of 1,346 and
// two margins of 567 make 11,902, just inside the width of A4, about 11,906. Each run notes memory
// as page 100 begins and again after its PDF writer is gone.
constexpr int kLabels = 100000;
constexpr int kColumns = 8;
constexpr double kMargin = 567;
constexpr double kColumnWidth = 1346;
constexpr double kRowHeight = 280;
constexpr double kHeaderHeight = 400;
constexpr double kFooterHeight = 400;

QString CellText(int row, int column) { return QStringLiteral("CID-%1/%2").arg(row).arg(column); }

ReportGeneratedSource Labels()
{
    QStringList columns;
    for (int c = 0; c < kColumns; ++c)
        columns << QStringLiteral("COL%1").arg(c);
    // Hands over the function CellText itself, not 800,000 finished texts.
    return ReportGeneratedSource(columns, kLabels, CellText);
}

ReportField Field(const QString& text, bool calculated, double left, double height, bool bold = false)
{
    ReportField field;
    field.Name = "F";
    field.Text = text;
    // True for texts that are expressions, such as [COL0], and false for literal headings.
    field.Calculated = calculated;
    field.Left = left;
    field.Width = kColumnWidth;
    field.Height = height;
    field.Font.Size = 9;
    field.Font.Bold = bold;
    return field;
}

ReportDefinition LabelReport()
{
    ReportDefinition report;
    report.Layout.MarginLeft = report.Layout.MarginTop = report.Layout.MarginRight = report.Layout.MarginBottom =
        kMargin;
    ReportSection& header = report.Sections[rptPageHeader];
    ReportSection& detail = report.Sections[rptDetail];
    ReportSection& footer = report.Sections[rptPageFooter];
    header.Height = kHeaderHeight;
    detail.Height = kRowHeight;
    footer.Height = kFooterHeight;
    for (int c = 0; c < kColumns; ++c) {
        header.Fields.push_back(
            Field(QStringLiteral("Column %1").arg(c + 1), false, c * kColumnWidth, kRowHeight, true));
        // The bracketed names must match the columns COL0 to COL7 that Labels() declares, while
        // the headings count from 1.
        detail.Fields.push_back(Field(QStringLiteral("[COL%1]").arg(c), true, c * kColumnWidth, kRowHeight));
    }
    ReportField pages = Field(R"("Page " & [Page] & " of " & [Pages])", true, 0, kRowHeight);
    // Replaces the column width set by Field(), to give the page line more room.
    pages.Width = 4000;
    footer.Fields.push_back(pages);
    return report;
}

// Resident memory at the 100th page and at the last.
struct MemoryTrace {
    double atPage100 = 0;
    double atEnd = 0;
    void page(int number)
    {
        // With fewer than 100 pages this is never reached, atPage100 stays 0 and the reported
        // growth is the whole resident memory.
        if (number == 100)
            atPage100 = ResidentMegabytes();
    }
    void report(benchmark::State& state, int pages)
    {
        atEnd = ResidentMegabytes();
        state.counters["pages"] = pages;
        state.counters["MB_at_page_100"] = atPage100;
        state.counters["MB_growth_after_page_100"] = atEnd - atPage100;
    }
};

class TracingSink : public ReportPagedDeviceSink {
public:
    TracingSink(QPagedPaintDevice& device, MemoryTrace& trace) : ReportPagedDeviceSink(device), trace_(trace) {}
    QPainter& BeginPage(int page, double width, double height) override
    {
        // Noted before the base class starts the page, so 99 pages are complete at the first
        // reading, as in PlainQt.
        trace_.page(page);
        return ReportPagedDeviceSink::BeginPage(page, width, height);
    }

private:
    MemoryTrace& trace_;
};

void ReportEngine(benchmark::State& state)
{
    QTemporaryDir dir;
    const ReportDefinition report = LabelReport();
    const ReportGeneratedSource labels = Labels();
    for (auto _ : state) {
        MemoryTrace trace;
        ReportRenderer renderer(report, labels);
        {
            QPdfWriter pdf(dir.filePath("engine.pdf"));
            // Declared after the writer it draws on, so it is destroyed first. The block ends both
            // before the final memory reading, while the renderer still lives and is counted.
            TracingSink sink(pdf, trace);
            renderer.Render(sink);
        }
        trace.report(state, renderer.PageCount());
    }
}

// The same pages drawn by hand: headings, the rows that fit above the footer, the page number.
void PlainQt(benchmark::State& state)
{
    QTemporaryDir dir;
    double pageWidth = 0;
    double pageHeight = 0;
    ReportPaperTwips(rptPaperA4, rptPortrait, pageWidth, pageHeight);
    const double footerTop = pageHeight - kMargin - kFooterHeight;
    // With A4 about 16,838 twips high, the footer starts at 15,871, leaving 14,904 for rows: 53 of
    // 280 each.
    const int rowsPerPage = int((footerTop - kMargin - kHeaderHeight) / kRowHeight);
    // Rounds up so that a partly filled last page counts: 100,052 / 53 gives 1,887 pages, the last
    // holding 42 rows.
    const int pages = (kLabels + rowsPerPage - 1) / rowsPerPage;
    const int flags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap;
    QFont plain("Arial");
    // The painter's unit is a twip, so 180 is 9 points, the size Field() sets.
    plain.setPixelSize(180);
    QFont bold = plain;
    bold.setBold(true);
    for (auto _ : state) {
        MemoryTrace trace;
        {
            QPdfWriter pdf(dir.filePath("plain.pdf"));
            // Twips to points, 20 to one. Size and margins are set before the painter begins,
            // since that opens the first page.
            pdf.setPageSize(QPageSize(QSizeF(pageWidth / 20, pageHeight / 20), QPageSize::Point));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&pdf);
            // Maps twips to device pixels at whatever resolution the writer has; at 1,200 dpi one
            // twip is about 0.83 pixel.
            painter.scale(pdf.logicalDpiX() / 1440.0, pdf.logicalDpiY() / 1440.0);
            for (int page = 1, row = 0; page <= pages; ++page) {
                trace.page(page);
                // The painter has already opened page 1, so a call there would leave a blank page
                // in front.
                if (page > 1)
                    pdf.newPage();
                // Set again on every page, because the rows and footer before it used the plain
                // font.
                painter.setFont(bold);
                for (int c = 0; c < kColumns; ++c)
                    painter.drawText(QRectF(kMargin + c * kColumnWidth, kMargin, kColumnWidth, kRowHeight), flags,
                                     QStringLiteral("Column %1").arg(c + 1));
                painter.setFont(plain);
                double y = kMargin + kHeaderHeight;
                // The row number runs on across pages, while r starts again at 0 on each; the
                // second condition ends the last page early.
                for (int r = 0; r < rowsPerPage && row < kLabels; ++r, ++row, y += kRowHeight) {
                    for (int c = 0; c < kColumns; ++c)
                        painter.drawText(QRectF(kMargin + c * kColumnWidth, y, kColumnWidth, kRowHeight), flags,
                                         CellText(row, c));
                }
                painter.drawText(QRectF(kMargin, footerTop, 4000, kRowHeight), flags,
                                 QStringLiteral("Page %1 of %2").arg(page).arg(pages));
            }
        }
        trace.report(state, pages);
    }
}

BENCHMARK(ReportEngine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PlainQt)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv, {{"ReportEngine/iterations:1", "PlainQt/iterations:1"}});
}
