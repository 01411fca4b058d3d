#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"
#include "reports/engine/ReportRenderer.h"

namespace {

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
        QFile file(path("defs.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDefinition);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Three connections in two directions, written out of group order.
    ReportTableSource connections()
    {
        auto db = dao::DBEngine().Workspaces(0).CreateDatabase(path("conn.CLD"));
        db->Execute("CREATE TABLE TSER (CID TEXT(20), OEENA TEXT(20), DR INTEGER)");
        db->Execute("INSERT INTO TSER VALUES ('C-3', 'Rack 3', 2)");
        db->Execute("INSERT INTO TSER VALUES ('C-1', 'Rack 1', 1)");
        db->Execute("INSERT INTO TSER VALUES ('C-2', 'Rack 2', 2)");
        auto rs = db->OpenRecordset("select * from TSER", dao::dbOpenDynaset);
        return ReportTableFromRecordset(*rs);
    }

    QTemporaryDir dir_;
};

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
    const ReportTableSource data = connections();
    ReportRenderer renderer(report, data);
    EXPECT_EQ(renderer.PageCount(), 1);

    QStringList texts;
    renderer.OnText = [&](int page, const QRectF&, const QString& text) {
        EXPECT_EQ(page, 1);
        texts << text;
    };
    ReportPictureSink pictures;
    renderer.Render(pictures);
    EXPECT_EQ(pictures.Pages().size(), 1u);
    const QStringList expected{"Connection List", "Cable",  "Other End",   "Direction 1", "C-1",   "Rack 1",
                               "Direction 2",     "C-3",    "Rack 3",      "C-2",         "Rack 2", "Page 1 of 1"};
    EXPECT_EQ(texts, expected);

    {
        QPdfWriter pdf(path("report.pdf"));
        ReportPagedDeviceSink sink(pdf);
        renderer.OnText = nullptr;
        renderer.Render(sink);
    }
    const QString pdfText = PdfText(path("report.pdf"));
    qsizetype from = 0;
    for (const QString& text : expected) {
        const qsizetype at = pdfText.indexOf(text, from);
        EXPECT_GE(at, 0) << text.toStdString() << " in\n" << pdfText.toStdString();
        from = std::max(from, at);
    }
    EXPECT_EQ(pdfText.count('\f'), 1);  // one page
}

TEST_F(ReportEngineTest, DetailRowsFlowOntoFurtherPagesWithTheirPageNumbers)
{
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "CONNECTIONS", report);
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
    EXPECT_EQ(pageOfRow.count(1), 46);
    EXPECT_EQ(pageOfRow.count(2), 48);
    EXPECT_EQ(pageOfRow.count(3), 36);
}

TEST(ReportExpressionTest, EvaluatesTheFieldExpressions)
{
    const QStringList columns{"EN", "TEQ.TEQNA"};
    auto columnOf = [&](const QString& name) { return int(columns.indexOf(name)); };
    ReportValues values;
    values.Column = [](int column) { return column == 0 ? QString("Rack") : QString("Patch \"A\""); };
    values.Page = 2;
    values.Pages = 5;
    values.Now = "13/12/2026 03:00:00";
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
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

    for (const char* bad : {"\"open", "[EN] [EN]", "[Missing]", "[EN] &", "[EN"})
        EXPECT_THROW(ReportExpression::Compile(bad, columnOf), VbError) << bad;
}

TEST_F(ReportEngineTest, AMissingReportOrFileLeavesTheDefinitionAsItWas)
{
    ReportDefinition report;
    ReportLoadDefinition(path("defs.xml"), "OTHER", report);
    EXPECT_THROW(ReportLoadDefinition(path("defs.xml"), "NONE", report), VbError);
    EXPECT_THROW(ReportLoadDefinition(path("none.xml"), "OTHER", report), VbError);
    EXPECT_EQ(report.Name, "OTHER");
    ASSERT_EQ(report.Sections[rptReportHeader].Fields.size(), 1u);
}
