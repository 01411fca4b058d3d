#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "platform/print/PrinterDevice.h"
#include "platform/vb/VbError.h"
#include "reports/engine/GridListPrint.h"
#include "reports/engine/ReportRenderer.h"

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
        for (const char* expected : {"Plant.CLD", "Rack \"Room\"", "Equipment", "Location", "Inputs", "Zepora",
                                     "Equipment List", "Corvanta"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << page << " " << expected;
    }
    EXPECT_TRUE(pages[0].contains("Item 1 ") && !pages[0].contains("Item 60"));
    EXPECT_TRUE(pages[1].contains("Item 60"));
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

TEST_F(GridListTest, ColumnsBeyondThePageAreCutAtItsEdge)
{
    GridList list = Items(1);
    list.Columns.push_back({"Wide", 30000, 0});
    list.Columns.push_back({"Gone", 1000, 0});
    list.Rows[0] << "wide" << "gone";
    const ReportDefinition report = GridListReport(list);
    const std::vector<ReportField>& detail = report.Sections[rptDetail].Fields;
    ASSERT_EQ(detail.size(), 4u);
    EXPECT_LE(detail.back().Left + detail.back().Width, report.Layout.Width);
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
