/*
 * Runs the report engine from an XML definition to printed pages. ReportLoadDefinition picks one
 * report by name, a data source supplies the records, and ReportRenderer divides them into pages
 * and draws them into a sink, either pictures in memory or a paged device such as a PDF writer.
 * Most tests set the renderer's OnText callback, which receives each printed text with its page
 * and box, and compare what it collected. Expressions and the loading of definitions are also
 * tested on their own.
 */
#include <QFile>
#include <algorithm>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"
#include "reports/engine/ReportRenderer.h"

namespace {

// One text as OnText reported it. The defaulted comparison includes page and box, so two runs are
// equal only if their texts also stand in the same places.
struct Printed {
    int page;
    QRectF box;
    QString text;
    bool operator==(const Printed&) const = default;
};

// `groups` selects two nested group headers or none; `growingNotes` adds a field that makes some
// records taller.
struct PageCase {
    const char* name;
    bool groups;
    bool growingNotes;
};

struct ExpressionCase {
    const char* expression;
    const char* value;
};

// Two reports in one file: the one the test prints, and another one it must not mix up.
const char* const kDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<Reports>
  <Report name="OTHER">
    <Section index="1" height="500"><Field name="Wrong" text="Not this report" width="3000" height="300"/></Section>
  </Report>
  <Report name="CONNECTIONS">
    <Layout marginLeft="720" marginTop="720" marginRight="720" marginBottom="720"/>
    <Section index="1" height="600">
      <Field name="tvuj Title" text="&quot;Connection List&quot;" calculated="1" width="6000" height="400" size="14" bold="1"/>
    </Section>
    <Section index="3" height="400">
      <Field name="Head" text="Cable" width="2000" height="300"/>
      <Field name="Head2" text="Other End" left="2200" width="2000" height="300"/>
    </Section>
    <Group name="G0" groupBy="[DR]" sort="1" height="400">
      <Field name="GroupTitle" text="&quot;Direction &quot; &amp; [DR]" calculated="1" width="4000" height="300"/>
    </Group>
    <Section index="0" height="300">
      <Field name="C1" text="[CID]" calculated="1" width="2000" height="300"/>
      <Field name="C2" text="OEENA" calculated="1" left="2200" width="2000" height="300"/>
    </Section>
    <Section index="4" height="400">
      <Field name="PageNo" text="&quot;Page &quot; &amp; [Page] &amp; &quot; of &quot; &amp; [Pages]" calculated="1" width="4000" height="300"/>
    </Section>
  </Report>
</Reports>
)";

class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // A local file object, so it is closed and its contents are on disk when SetUp returns and
        // the tests load the definition.
        QFile file(path("defs.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDefinition);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Three connections in two directions, written out of group order.
    dao::DatabasePtr connections()
    {
        // Creates the file and its table, so it is meant to be called once in a test. The
        // directions come as 2, 1, 2, which a report grouped by DR has to reorder.
        auto db = dao::DBEngine().Workspaces(0).CreateDatabase(path("conn.CLD"));
        db->Execute("CREATE TABLE TSER (CID TEXT(20), OEENA TEXT(20), DR INTEGER)");
        db->Execute("INSERT INTO TSER VALUES ('C-3', 'Rack 3', 2)");
        db->Execute("INSERT INTO TSER VALUES ('C-1', 'Rack 1', 1)");
        db->Execute("INSERT INTO TSER VALUES ('C-2', 'Rack 2', 2)");
        return db;
    }

    QTemporaryDir dir_;
};

// Gets the text of a PDF from the external pdftotext tool, which writes to standard output for "-"
// and ends each page with a form feed. If the tool cannot be started, the result is empty and the
// searches of the caller fail.
QString PdfText(const QString& pdf)
{
    QProcess tool;
    tool.start("pdftotext", {"-layout", pdf, "-"});
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

}  // namespace

TEST_F(ReportEngineTest, GroupedRecordsetRendersOnePageOnPicturesAndPdfAlike)
{
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "CONNECTIONS", report);
    // Read as it is reached (in group order: by position) and held in memory alike.
    const ReportRecordsetSource walked(connections(), "select * from TSER");
    // The columns are listed in another order than in the table, and NONE is not a column of it,
    // so the copy has to go by name and put up with a name it cannot find.
    const ReportTableSource held = ReportTableOf(walked, {"OEENA", "CID", "DR", "NONE"});
    const ReportDataSource* const sources[] = {&walked, &held};
    for (const ReportDataSource* data : sources) {
        SCOPED_TRACE(data == &walked ? "walked" : "held");
        ReportRenderer renderer(report, *data);
        EXPECT_EQ(renderer.PageCount(), 1);

        QStringList texts;
        renderer.OnText = [&](int page, const QRectF&, const QString& text) {
            EXPECT_EQ(page, 1);
            texts << text;
        };
        ReportPictureSink pictures;
        renderer.Render(pictures);
        EXPECT_EQ(pictures.Pages().size(), 1u);
        // Direction 1 comes first although it was written second. Within direction 2, C-3 stays
        // ahead of C-2, the order in which the records were read.
        const QStringList expected{"Connection List", "Cable", "Other End", "Direction 1", "C-1",    "Rack 1",
                                   "Direction 2",     "C-3",   "Rack 3",    "C-2",         "Rack 2", "Page 1 of 1"};
        EXPECT_EQ(texts, expected);

        {
            // The block destroys the sink and the writer, which completes the PDF before its text
            // is extracted.
            QPdfWriter pdf(path("report.pdf"));
            ReportPagedDeviceSink sink(pdf);
            // The texts were compared on the picture run; the PDF is judged by what can be read
            // back from the file.
            renderer.OnText = nullptr;
            renderer.Render(sink);
        }
        const QString pdfText = PdfText(path("report.pdf"));
        // Each search starts where the last text was found, so the texts must also come in the
        // right order. A text that is not found gives -1, and the maximum then keeps the old
        // position for the next search.
        qsizetype from = 0;
        for (const QString& text : expected) {
            const qsizetype at = pdfText.indexOf(text, from);
            EXPECT_GE(at, 0) << text.toStdString() << " in\n" << pdfText.toStdString();
            from = std::max(from, at);
        }
        EXPECT_EQ(pdfText.count('\f'), 1);  // one page
    }
}

TEST_F(ReportEngineTest, DetailRowsFlowOntoFurtherPagesWithTheirPageNumbers)
{
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "CONNECTIONS", report);
    // Without groups there are no group headers among the rows, so the rows on a page can be
    // worked out from the section heights.
    report.Groups.clear();
    std::vector<QStringList> rows;
    for (int i = 0; i < 130; ++i)
        rows.push_back({QString("C-%1").arg(i), "Rack", "1"});
    const ReportTableSource data({"CID", "OEENA", "DR"}, rows);
    ReportRenderer renderer(report, data);
    // A4 less the margins, the report and page headers and the page footer holds 46 rows on
    // the first page and 48 on the others.
    ASSERT_EQ(renderer.PageCount(), 3);
    QStringList footers;
    QList<int> pageOfRow;
    renderer.OnText = [&](int page, const QRectF&, const QString& text) {
        if (text.startsWith("Page "))
            footers << text;
        else if (text.startsWith("C-"))
            pageOfRow << page;
    };
    ReportPictureSink pictures;
    renderer.Render(pictures);
    EXPECT_EQ(footers, QStringList({"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}));
    // A4 is 16838 twips high, less two margins of 720 leaves 15398. Page 1 gives up 600 + 400 +
    // 400 for its headers and footer, and 13998 / 300 holds 46 rows. Later pages lack the report
    // header: 14598 / 300 holds 48. That leaves 130 - 46 - 48 = 36 for page 3.
    EXPECT_EQ(pageOfRow.count(1), 46);
    EXPECT_EQ(pageOfRow.count(2), 48);
    EXPECT_EQ(pageOfRow.count(3), 36);
}

// A page drawn on its own prints what it prints in the whole report, for records read as they
// are reached: with and without groups (two headers at each new key, so that pages begin between
// them), and with records whose notes grow them.
TEST_F(ReportEngineTest, EveryPageDrawnOnItsOwnPrintsWhatTheWholeReportPrintsThere)
{
    const dao::DatabasePtr db = connections();
    // Empties the table for 400 records in 50 directions, eight to each. Every third record has a
    // second line in OEENA, which matters once the notes field is added.
    db->Execute("DELETE FROM TSER");
    db->BeginTrans();
    for (int i = 0; i < 400; ++i)
        db->Execute("INSERT INTO TSER VALUES (?, ?, ?)",
                    {QString("C-%1").arg(i, 3, 10, QChar('0')),
                     i % 3 ? QString("Rack %1").arg(i) : QString("Rack %1\nsecond line").arg(i), i % 50});
    db->CommitTrans();
    const PageCase cases[] = {
        {"records", false, false}, {"groups", true, false}, {"groups and growing notes", true, true}};
    // Collected over all cases and pages, because a single case need not have such a page.
    bool pageBeganBetweenHeaders = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDefinition report;
        ReportLoadDefinition(path("defs.xml"), "CONNECTIONS", report);
        if (c.groups) {
            // The inner group is a copy of the outer one with the same key, so both headers print
            // at each new direction. Its height of 2000 twips makes it likely not to fit where the
            // outer header still did.
            ReportGroup inner = report.Groups.front();
            inner.Header.Fields.front().Text = "\"Inner \" & [DR]";
            inner.Header.Height = 2000;
            report.Groups.push_back(inner);
        } else {
            report.Groups.clear();
        }
        // Prints OEENA again in a narrow field that grows, so records with a second line take more
        // height than the others.
        if (c.growingNotes)
            report.Sections[rptDetail].Fields.push_back({.Name = "tvuNotes",
                                                         .Text = "[OEENA]",
                                                         .Calculated = true,
                                                         .Left = 4400,
                                                         .Width = 1500,
                                                         .Height = 300});
        const ReportRecordsetSource records(db, "select * from TSER order by CID");
        ReportRenderer renderer(report, records);
        const int pages = renderer.PageCount();
        // Enough pages to have some in the middle, which start neither at the first record nor end
        // at the last.
        ASSERT_GE(pages, 5);
        std::vector<Printed> whole;
        renderer.OnText = [&](int page, const QRectF& box, const QString& text) { whole.push_back({page, box, text}); };
        ReportPictureSink all;
        renderer.Render(all);
        ASSERT_EQ(int(all.Pages().size()), pages);
        // The last text of the report is the footer of its last page; arg puts the page count in
        // both places.
        EXPECT_EQ(whole.back().text, QString("Page %1 of %1").arg(pages));

        // From the last page back to the first, each on its own.
        std::vector<Printed> pageByPage;
        // Going backwards, a page cannot lean on the state left by drawing the page before it.
        for (int page = pages; page >= 1; --page) {
            std::vector<Printed> printed;
            // Replaces the callback of the whole run, which would otherwise go on adding to
            // `whole`.
            renderer.OnText = [&](int on, const QRectF& box, const QString& text) {
                printed.push_back({on, box, text});
            };
            ReportPictureSink one;
            renderer.Render(one, page, page);
            EXPECT_EQ(one.Pages().size(), 1u);
            // Put in front because the pages come last first; the list ends up in page order and
            // can be compared with the whole run.
            pageByPage.insert(pageByPage.begin(), printed.begin(), printed.end());
        }
        EXPECT_TRUE(pageByPage == whole);
        // Searches from the end for the last record printed, passing over the footer.
        const auto lastRecord = std::find_if(pageByPage.rbegin(), pageByPage.rend(),
                                             [](const Printed& p) { return p.text.startsWith("C-"); });
        ASSERT_NE(lastRecord, pageByPage.rend());
        EXPECT_EQ(lastRecord->page, pages);
        // Directions are ordered as text, so 9 comes after 49 and is the last group. Its last
        // record is the highest number below 400 that leaves 9 when divided by 50: 359. Without
        // groups it is simply record 399.
        EXPECT_EQ(lastRecord->text, c.groups ? "C-359" : "C-399");
        // The first band of each later page.
        for (int page = 2; page <= pages; ++page) {
            // The column headings and the footer appear on each page and are passed over. If the
            // first text left is an inner header, the page break fell between the outer header and
            // the inner one.
            const auto first = std::find_if(whole.begin(), whole.end(), [page](const Printed& p) {
                return p.page == page && p.text != "Cable" && p.text != "Other End" && !p.text.startsWith("Page ");
            });
            pageBeganBetweenHeaders =
                pageBeganBetweenHeaders || (first != whole.end() && first->text.startsWith("Inner"));
        }
    }
    // Makes sure that the difficult page break did occur; without it the comparisons above would
    // pass without having tested it.
    EXPECT_TRUE(pageBeganBetweenHeaders);
}

// A page drawn after a record changed shows the record as it is then.
TEST_F(ReportEngineTest, APageDrawnLaterShowsItsRecordsAsTheyAreThen)
{
    const dao::DatabasePtr db = connections();
    db->BeginTrans();
    // These IDs sort after the three C- records, so P-199 is the last record and stands on the
    // last page.
    for (int i = 0; i < 200; ++i)
        db->Execute("INSERT INTO TSER VALUES (?, 'Rack', 1)", {QString("P-%1").arg(i, 3, 10, QChar('0'))});
    db->CommitTrans();
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "CONNECTIONS", report);
    report.Groups.clear();
    const ReportRecordsetSource records(db, "select * from TSER order by CID");
    ReportRenderer renderer(report, records);
    const int pages = renderer.PageCount();
    ReportPictureSink first;
    // The pages are counted and the first one drawn before the record changes, so the later page
    // must read its records again and not show what the first pass saw.
    renderer.Render(first, 1, 1);
    db->Execute("UPDATE TSER SET OEENA = 'Moved' WHERE CID = 'P-199'");
    QStringList texts;
    renderer.OnText = [&](int, const QRectF&, const QString& text) { texts << text; };
    ReportPictureSink last;
    renderer.Render(last, pages, pages);
    EXPECT_TRUE(texts.contains("Moved"));
    // A page past the end is an error, not an empty drawing.
    EXPECT_THROW(renderer.Render(last, pages + 1, pages + 1), VbError);
}

TEST(ReportExpressionTest, EvaluatesTheFieldExpressions)
{
    const QStringList columns{"EN", "TEQ.TEQNA"};
    // indexOf gives -1 for a name that is not in the list, which is how the compiler learns that
    // [Missing] is unknown.
    auto columnOf = [&](const QString& name) { return int(columns.indexOf(name)); };
    ReportValues values;
    // Compile has already turned the names into numbers, so at evaluation a column is asked for by
    // its number.
    values.Column = [](int column) { return column == 0 ? QString("Rack") : QString("Patch \"A\""); };
    values.Page = 2;
    values.Pages = 5;
    values.Now = "13/12/2026 03:00:00";
    // Covers columns with and without brackets, a doubled quote standing for one quote inside a
    // string, blanks kept as they are, and an empty expression giving an empty text.
    const ExpressionCase cases[] = {
        {R"("Printed " & Now() & vbCrLf & "Page " & [Page] & " of " & [Pages])",
         "Printed 13/12/2026 03:00:00\r\nPage 2 of 5"},
        {R"([EN])", "Rack"},
        {R"(EN & "-" & [TEQ.TEQNA])", "Rack-Patch \"A\""},
        {R"("say ""hi""")", "say \"hi\""},
        {R"("   ")", "   "},
        {"", ""},
        {"Now()", "13/12/2026 03:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportExpression::Compile(c.expression, columnOf).Evaluate(values), c.value) << c.expression;

    // In order: a string without its end, two values without an operator, an unknown column, an
    // operator without its right side, and a bracket left open. The error comes from Compile,
    // before a record is read.
    for (const char* bad : {"\"open", "[EN] [EN]", "[Missing]", "[EN] &", "[EN"})
        EXPECT_THROW(ReportExpression::Compile(bad, columnOf), VbError) << bad;
}

TEST_F(ReportEngineTest, AMissingReportOrFileLeavesTheDefinitionAsItWas)
{
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "OTHER", report);
    // Both failures must leave the report loaded just before them whole, its name as well as its
    // sections.
    EXPECT_THROW(ReportLoadDefinition(path("defs.xml"), "NONE", report), VbError);
    EXPECT_THROW(ReportLoadDefinition(path("none.xml"), "OTHER", report), VbError);
    EXPECT_EQ(report.Name, "OTHER");
    ASSERT_EQ(report.Sections[rptReportHeader].Fields.size(), 1u);
}

namespace {

// The columns of the dark pixels of `image` inside `area`, as a range [first, last].
std::pair<int, int> InkColumns(const QImage& image, const QRect& area)
{
    // Stays at -1 when the area has no dark pixel, which the caller checks before it uses the
    // range.
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                // One dark pixel is enough for a column, so the search goes on to the next column.
                // `first` is set once, while `last` moves along with each column that has ink.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return {first, last};
}

}  // namespace

// A one-page report as the report window sets it up (page header and footer left off the pages
// with the report header): the page still shows its column headings and its page number; the
// user's own texts grow to their lines and push the fields below them down; a value wider than
// its column stays on its one line, cut at the column's right edge, its beginning shown.
TEST_F(ReportEngineTest, UserTextsGrowValuesKeepTheirLineAndTheFirstPageHasItsHeadings)
{
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "CONNECTIONS", report);
    report.Groups.clear();
    report.Layout.PageHeader = rptPageNotWithReport;
    report.Layout.PageFooter = rptPageNotWithReport;
    QStringList companyLines;
    for (int i = 1; i <= 12; ++i)
        companyLines << QString("Company line %1").arg(i);
    ReportSection& header = report.Sections[rptReportHeader];
    // User texts as the report window hands them over: expressions, lines joined by vbCrLf.
    header.Fields.push_back({.Name = "tvuj4Top_Text",
                             .Text = "\"" + companyLines.join("\" & vbCrLf & \"") + "\"",
                             .Calculated = true,
                             .Top = 450,
                             .Width = 6000,
                             .Height = 250});
    // Starts at 750, just below the company field, which ends at 450 + 250 = 700 before it grows.
    // Twelve lines need far more than 250, so this field has to move down.
    header.Fields.push_back(
        {.Name = "tvuj5Middle_Text", .Text = "Below the company", .Top = 750, .Width = 6000, .Height = 250});
    header.Height = 1000;
    ReportField& cable = report.Sections[rptDetail].Fields[0];
    // 1200 twips are too narrow for the cable ID used below, which forces the cut at the column's
    // edge.
    cable.Width = 1200;
    cable.Align = rptAlignLeftBottom;
    const ReportTableSource data({"CID", "OEENA", "DR"}, {{"Cable ID - 000001", "Ethernet with PoE\r\nsecond", "1"}});
    ReportRenderer renderer(report, data);
    ASSERT_EQ(renderer.PageCount(), 1);

    QMap<QString, QRectF> boxes;
    // Keyed by the first line, so a text of several lines can be looked up by how it begins.
    renderer.OnText = [&](int, const QRectF& box, const QString& text) { boxes[text.section('\n', 0, 0)] = box; };
    ReportPictureSink pictures;
    renderer.Render(pictures);
    for (const char* text : {"Cable", "Other End", "Page 1 of 1"})
        EXPECT_TRUE(boxes.contains(text)) << text << " is on the first page";
    const QRectF top = boxes.value("Company line 1");
    EXPECT_GE(top.height(), 12 * 200) << "twelve lines of 10 points";
    EXPECT_GE(boxes.value("Below the company").top(), top.bottom());
    // The headings follow the report header, so they must move down with its grown fields as well.
    EXPECT_GE(boxes.value("Cable").top(), boxes.value("Below the company").bottom());

    // Drawn at 288 dpi: a pixel is five twips.
    constexpr double kTwipsPerPixel = 5;
    const QPicture& picture = pictures.Pages().front();
    // At five twips to a pixel the image covers 12000 by 17000 twips, a little more than an A4
    // page of 11906 by 16838.
    QImage page(2400, 3400, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The block ends the painter before the pixels of the image are read.
        QPainter painter(&page);
        // Brings the picture from its own resolution to 288 dpi; at 96 dpi, for example, the
        // factor is 3.
        painter.scale(1440.0 / kTwipsPerPixel / picture.logicalDpiX(), 1440.0 / kTwipsPerPixel / picture.logicalDpiY());
        painter.drawPicture(0, 0, picture);
    }
    const QRectF twips = boxes.value("Cable ID - 000001");
    const QRect cell(QPoint(int(twips.left() / kTwipsPerPixel), int(twips.top() / kTwipsPerPixel)),
                     QPoint(int(twips.right() / kTwipsPerPixel), int(twips.bottom() / kTwipsPerPixel)));
    const auto [first, last] = InkColumns(page, cell);
    ASSERT_GE(first, 0);
    // Twenty pixels are 100 twips, room for a small inset but not for a value that is centred or
    // cut at its beginning.
    EXPECT_LT(first - cell.left(), 20) << "the value begins at the column's left";
    EXPECT_GT(last, cell.right() - 30) << "the value runs on to the column's right edge";
    const QRect notes = boxes.value("Ethernet with PoE").toRect();
    // The value has two lines, but its box keeps the 300 twips of the field. Only the user's texts
    // grow.
    EXPECT_EQ(notes.height(), 300) << "a value does not grow";
}

// A value wider than its column runs on over an empty column to its right, and stops at the next
// column that prints a value; a value that fits keeps its column.
TEST_F(ReportEngineTest, AValueWiderThanItsColumnRunsOnOverEmptyColumns)
{
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "CONNECTIONS", report);
    report.Groups.clear();
    report.Layout.Width = 9000;
    std::vector<ReportField>& detail = report.Sections[rptDetail].Fields;
    // The first column now covers 0 to 600 and the second 1000 to 1600, which leaves a gap of 400
    // between them.
    detail[0].Width = 600;
    detail[1].Left = 1000;
    detail[1].Width = 600;
    // The same long ID twice: beside an empty value in the first record and beside R2 in the
    // second.
    const ReportTableSource data({"CID", "OEENA", "DR"},
                                 {{"Cable ID - 000001", "", "1"}, {"Cable ID - 000002", "R2", "1"}});
    ReportRenderer renderer(report, data);
    QMap<QString, QRectF> boxes;
    renderer.OnText = [&](int, const QRectF& box, const QString& text) { boxes[text] = box; };
    ReportPictureSink pictures;
    renderer.Render(pictures);
    // Boxes are measured from the edge of the page, so the left margin is added to the positions
    // of the fields.
    const double left = report.Layout.MarginLeft;
    EXPECT_GT(boxes.value("Cable ID - 000001").right(), left + 1000) << "whole over the empty column";
    // The overlong value may use the gap but not the next column: it ends at 1000 from the margin,
    // where R2 begins, not at 600 where its own column ends.
    EXPECT_DOUBLE_EQ(boxes.value("Cable ID - 000002").right(), left + 1000) << "cut where the next value begins";
    EXPECT_DOUBLE_EQ(boxes.value("R2").width(), 600) << "a value that fits keeps its column";
}
