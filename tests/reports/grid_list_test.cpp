#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "platform/print/PrinterDevice.h"
#include "platform/vb/VbError.h"
#include "reports/engine/GridListPrint.h"
#include "reports/engine/ReportRenderer.h"
#include "support/PdfPictures.h"

namespace {

// Three columns (one with a heading of two lines) and `rows` rows numbered from 1.
GridList Items(int rows)
{
    GridList list;
    list.Title = "Equipment List";
    list.Columns = {{"Equipment\r\nName", 3000, 0}, {"Location", 2500, 0}, {"Defined\r\nInputs", 1200, 2}};
    for (int i = 1; i <= rows; ++i)
        list.Rows.push_back({QString("Item %1").arg(i), QString("Room %1").arg(i % 7), QString::number(i % 5)});
    return list;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// The text of each page of a PDF file.
QStringList PdfPages(const QString& pdf)
{
    QProcess tool;
    tool.start("pdftotext", {"-layout", pdf, "-"});
    tool.waitForFinished();
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

constexpr int kDpi = 150;

// Where a field of a section starting `sectionTop` twips down the page lies on the picture.
QRect FieldPixels(const ReportDefinition& report, const ReportField& field, double sectionTop, int slack = 0)
{
    return TwipsBoxToPixels({report.Layout.MarginLeft + field.Left, sectionTop + field.Top, field.Width, field.Height},
                            kDpi, slack);
}

// The boxes of a section's fields whose names start with `prefix`.
std::vector<QRect> FieldsPixels(const ReportDefinition& report, int section, const QString& prefix, double sectionTop,
                                int slack = 0)
{
    std::vector<QRect> boxes;
    for (const ReportField& field : report.Sections[section].Fields)
        if (field.Name.startsWith(prefix))
            boxes.push_back(FieldPixels(report, field, sectionTop, slack));
    return boxes;
}

// A band of the picture as wide as the page, from `top` for `height` twips.
QRect Band(const QImage& picture, double top, double height)
{
    const QRect rows = TwipsBoxToPixels({0, top, 1, height}, kDpi);
    return {0, rows.top(), picture.width(), rows.height()};
}

// The inked pixels of `area` that lie in none of `boxes`.
int InkOutside(const QImage& picture, const QRect& area, const std::vector<QRect>& boxes)
{
    int outside = 0;
    for (const QPoint& point : InkIn(picture, area))
        outside += std::none_of(boxes.begin(), boxes.end(), [&](const QRect& box) { return box.contains(point); });
    return outside;
}

class GridListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(GridListTest, SixtyRowsPrintOnTwoPagesEachWithTheHeaderHeadingsAndFooter)
{
    GridList list = Items(60);
    list.PageHeader = "Plant.CLD\\tRack \"Room\"\\tPage \\p of \\P";
    list.PageFooter = "Zepora\xc2\xae\\tEquipment List\\tCorvanta\xc2\xae";
    ASSERT_EQ(GridListPageCount(list), 2);

    auto pdf = QtPrinterDevice::PdfFile(path("list.pdf"));
    ASSERT_TRUE(GridListPrint(list, *pdf));
    const QStringList pages = PdfPages(path("list.pdf"));
    ASSERT_EQ(pages.size(), 2);
    for (int page = 0; page < 2; ++page) {
        const QString& text = pages[page];
        EXPECT_TRUE(text.contains(QString("Page %1 of 2").arg(page + 1))) << text.toStdString();
        for (const char* expected :
             {"Plant.CLD", "Rack \"Room\"", "Equipment", "Location", "Inputs", "Zepora", "Equipment List", "Corvanta"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << page << " " << expected;
    }
    EXPECT_TRUE(pages[0].contains("Item 1 ") && !pages[0].contains("Item 60"));
    EXPECT_TRUE(pages[1].contains("Item 60"));

    // As pictures: on each page the header line's three parts, every heading and the footer line
    // carry ink, and every row is one line of text; the two pages hold the sixty rows.
    const ReportDefinition report = GridListReport(list);
    const double headerTop = report.Layout.MarginTop;
    const double detailTop = headerTop + report.Sections[rptPageHeader].Height;
    size_t rowsPrinted = 0;
    for (int page = 1; page <= 2; ++page) {
        const QImage picture = PdfPagePicture(path("list.pdf"), page, kDpi);
        ASSERT_FALSE(picture.isNull()) << page;
        const double pageHeight = picture.height() * 1440.0 / kDpi;
        const QRect header = Band(picture, headerTop, report.Sections[rptDetail].Height);
        const int third = picture.width() / 3;
        for (int part = 0; part < 3; ++part)
            EXPECT_FALSE(InkIn(picture, QRect(part * third, header.top(), third, header.height())).empty())
                << page << " header part " << part;
        for (const QRect& heading : FieldsPixels(report, rptPageHeader, "Heading", headerTop))
            EXPECT_FALSE(InkIn(picture, heading).empty()) << page;
        const double footerTop = pageHeight - report.Layout.MarginBottom - report.Sections[rptPageFooter].Height;
        EXPECT_FALSE(InkIn(picture, Band(picture, footerTop, report.Sections[rptPageFooter].Height)).empty()) << page;
        const size_t rows = InkLines(picture, Band(picture, detailTop, footerTop - detailTop)).size();
        EXPECT_GT(rows, 0u) << page;
        rowsPrinted += rows;
    }
    EXPECT_EQ(rowsPrinted, 60u);
    EXPECT_TRUE(PdfPagePicture(path("list.pdf"), 3, kDpi).isNull());
}

// Narrow columns (one narrower than the space kept between columns) keep their headings and
// texts inside themselves: a heading too wide wraps within its column, a text too wide is cut on
// its one line.
// A print to a PDF file is written beside it: a job abandoned part-way leaves the file that was
// there, and a whole one replaces it.
TEST_F(GridListTest, APrintToAFileReplacesTheFileOnlyOnceWhole)
{
    const QString chosen = path("list.pdf");
    const auto files = [this] { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); };
    {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old list");
    }
    auto pdf = QtPrinterDevice::PdfFile(chosen);
    pdf->Painter().drawText(QPointF(1440, 1440), "half a list");
    pdf->AbortDoc();
    QFile kept(chosen);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the old list");
    EXPECT_EQ(files(), QStringList{"list.pdf"});

    ASSERT_TRUE(GridListPrint(Items(3), *pdf));
    EXPECT_TRUE(PdfPages(chosen).value(0).contains("Item 1"));
    EXPECT_EQ(files(), QStringList{"list.pdf"});
}

TEST_F(GridListTest, HeadingsAndTextsOfNarrowColumnsStayInsideTheirColumns)
{
    GridList list;
    list.Title = "Equipment List";
    list.Columns = {{"Equipment\r\nName", 2000, 0},   {"Documents", 50, 0},
                    {"Name\r\n(Abbrev)", 1200, 2},    {"Description", 700, 0},
                    {"I/O Connect\r\nMode", 1100, 1}, {"Location", 1500, 0}};
    for (int i = 1; i <= 3; ++i)
        list.Rows.push_back({QString("Rack %1").arg(i), "manual.pdf", QString("RK%1").arg(i),
                             "A long description of the rack", "In/Out", QString("Room %1").arg(i)});
    auto pdf = QtPrinterDevice::PdfFile(path("narrow.pdf"));
    ASSERT_TRUE(GridListPrint(list, *pdf));
    pdf.reset();
    const QImage picture = PdfPagePicture(path("narrow.pdf"), 1, kDpi);
    ASSERT_FALSE(picture.isNull());

    const ReportDefinition report = GridListReport(list);
    const double headerTop = report.Layout.MarginTop;
    const std::vector<QRect> headings = FieldsPixels(report, rptPageHeader, "Heading", headerTop, 1);
    QRect headingBand;
    for (const QRect& heading : headings)
        headingBand |= heading;
    EXPECT_EQ(InkOutside(picture, Band(picture, headerTop, report.Sections[rptPageHeader].Height - 120), headings), 0);
    // Every heading shows, none cut at its column's right edge.
    for (const ReportField& field : report.Sections[rptPageHeader].Fields)
        if (field.Name.startsWith("Heading") && field.Width >= 200) {
            const QRect box = FieldPixels(report, field, headerTop);
            EXPECT_FALSE(InkIn(picture, box).empty()) << field.Name.toStdString();
            EXPECT_TRUE(InkIn(picture, box.adjusted(box.width() - 2, 0, 0, 0)).empty()) << field.Name.toStdString();
        }

    // A text too wide for its column wraps within it: the rows take more lines than three.
    const double detailTop = headerTop + report.Sections[rptPageHeader].Height;
    const double rowHeight = report.Sections[rptDetail].Height;
    constexpr int kLines = 20;
    std::vector<QRect> cells;
    for (int line = 0; line < kLines; ++line)
        for (const QRect& cell : FieldsPixels(report, rptDetail, "C", detailTop + line * rowHeight, 1))
            cells.push_back(cell);
    const QRect rows = Band(picture, detailTop, kLines * rowHeight);
    EXPECT_EQ(InkOutside(picture, rows, cells), 0);
    EXPECT_GT(InkLines(picture, rows).size(), 3u);
    const QString text = PdfPages(path("narrow.pdf")).value(0);
    for (const char* word : {"A long", "description", "rack", "manual.pdf", "Documents"})
        EXPECT_TRUE(text.contains(word)) << word << "\n" << text.toStdString();
}

// A cell of several lines prints them all, a text wider than its column wraps instead of being
// cut, and a heading wider than its column breaks between its words only.
TEST_F(GridListTest, EveryLineOfACellAndEveryWordOfAHeadingPrints)
{
    GridList list;
    list.Title = "Notes";
    list.Columns = {{"Note", 2000, 0}, {"Applies To", 1500, 0}, {"Defined Inputs", 500, 2}, {"Created", 1300, 0}};
    list.Rows.push_back({"Check the rack", "Label 0001\nLabel 0002", "4", "13/12/2026 21:30:00"});
    auto pdf = QtPrinterDevice::PdfFile(path("lines.pdf"));
    ASSERT_TRUE(GridListPrint(list, *pdf));
    pdf.reset();
    const QString text = PdfPages(path("lines.pdf")).value(0);
    for (const char* expected : {"Label 0001", "Label 0002", "13/12/2026", "21:30:00", "Defined", "Inputs"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("\u2026")));
}

TEST_F(GridListTest, EmptyPageLinesPrintNoHeaderOrFooterLine)
{
    const GridList list = Items(3);
    const ReportDefinition report = GridListReport(list);
    for (const ReportField& field : report.Sections[rptPageHeader].Fields)
        EXPECT_FALSE(field.Name.startsWith("PageLine")) << field.Name.toStdString();
    EXPECT_TRUE(report.Sections[rptPageFooter].Fields.empty());
    // The headings still head every page.
    EXPECT_EQ(report.Sections[rptPageHeader].Fields.size(), list.Columns.size() + 1);
}

// Columns that do not fit continue on pages across, in grid order, with their headings and the
// page numbers counted over them all; a column wider than the page is cut at its edge.
TEST_F(GridListTest, ColumnsBeyondThePageContinueOnPagesAcross)
{
    GridList list = Items(1);
    list.Columns.push_back({"Wide", 30000, 0});
    list.Columns.push_back({"Last", 1000, 0});
    list.Rows[0] << "wide"
                 << "last";
    list.PageFooter = "\\tPage \\p of \\P";
    ASSERT_EQ(GridListPagesAcross(list), 3);
    const std::vector<int> columnsAcross = {3, 1, 1};
    for (int across = 0; across < 3; ++across) {
        const ReportDefinition report = GridListReport(list, across);
        const std::vector<ReportField>& detail = report.Sections[rptDetail].Fields;
        ASSERT_EQ(int(detail.size()), columnsAcross[size_t(across)]) << across;
        EXPECT_EQ(detail.front().Left, 0) << across;
        EXPECT_LE(detail.back().Left + detail.back().Width, report.Layout.Width) << across;
    }
    EXPECT_EQ(GridListReport(list, 2).Sections[rptDetail].Fields.front().Name, "C4");

    auto pdf = QtPrinterDevice::PdfFile(path("across.pdf"));
    ASSERT_TRUE(GridListPrint(list, *pdf));
    pdf.reset();
    const QStringList pages = PdfPages(path("across.pdf"));
    ASSERT_EQ(pages.size(), 3);
    const std::vector<QStringList> shown = {
        {"Item 1", "Location", "Page 1 of 3"}, {"Wide", "wide", "Page 2 of 3"}, {"Last", "last", "Page 3 of 3"}};
    for (int page = 0; page < 3; ++page)
        for (const QString& expected : shown[size_t(page)])
            EXPECT_TRUE(pages[page].contains(expected)) << page << " " << expected.toStdString();
}

TEST_F(GridListTest, CsvHasAHeadingLineAndEveryValueQuotedWithQuotesDoubled)
{
    GridList list = Items(3);
    list.Rows[1][1] = "Rack \"B\", left";
    GridListWriteCsv(list, path("list.csv"));
    const QString text = ReadText(path("list.csv"));
    EXPECT_EQ(text,
              "\"Equipment Name\",\"Location\",\"Defined Inputs\"\r\n"
              "\"Item 1\",\"Room 1\",\"1\"\r\n"
              "\"Item 2\",\"Rack \"\"B\"\", left\",\"2\"\r\n"
              "\"Item 3\",\"Room 3\",\"3\"\r\n");
}

TEST_F(GridListTest, HtmlIsATableWithTheHeadingsAndTheTextsEscaped)
{
    GridList list = Items(2);
    list.Rows[0][1] = "<Rack & Room>";
    list.Rows[1][1] = "";
    GridListWriteHtml(list, path("list.htm"));
    const QString html = ReadText(path("list.htm"));
    EXPECT_TRUE(html.contains("<th>Equipment Name</th><th>Location</th><th>Defined Inputs</th>"));
    EXPECT_TRUE(html.contains("<td>&lt;Rack &amp; Room&gt;</td>"));
    // An empty cell keeps its place under its heading.
    EXPECT_TRUE(html.contains("<tr><td>Item 2</td><td></td><td>2</td></tr>"));
    QTextDocument document;
    document.setHtml(html);
    EXPECT_TRUE(document.toPlainText().contains("Equipment Name"));
}

TEST_F(GridListTest, AFileThatCannotBeWrittenRaises75)
{
    const GridList list = Items(1);
    for (const auto& write : {GridListWriteCsv, GridListWriteHtml}) {
        try {
            write(list, path("missing/folder/list.csv"));
            ADD_FAILURE() << "no error raised";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, 75);
        }
    }
}

}  // namespace
