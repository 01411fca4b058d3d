#include <QImage>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "reports/engine/ReportRenderer.h"

namespace {

struct PairRowCase {
    int rows;
    int row;
    bool field;
    int partner;
};

struct CellCase {
    int rows;
    int cols;
    int index;
    int textRow, fieldRow, col;
};

struct UserTextCase {
    const char* text;
    QString expression;
};

struct ColumnInsertCase {
    int cols;
    int col;
    bool insert;
    bool allowed;
};

struct RowPairCase {
    int rows;
    bool insert;
    bool allowed;
};

}  // namespace

TEST_F(ReportModelTest, RowPartnersAndCellPositionsFollowTheGridSize)
{
    const PairRowCase rowCases[] = {{3, 1, false, 2}, {3, 2, true, 1},  {7, 4, true, 1},
                                    {7, 0, false, 3}, {7, 3, false, 6}, {7, 6, true, 3}};
    for (const auto& c : rowCases) {
        model.VSFG_Layout.setSize(c.rows, 9);
        qint32 partner = -1;
        EXPECT_EQ(model.IsFieldRow(c.row, partner), c.field) << c.rows << " rows, row " << c.row;
        EXPECT_EQ(partner, c.partner) << c.rows << " rows, row " << c.row;
    }

    const CellCase cellCases[] = {
        {5, 9, 8, 2, 4, 1}, {5, 9, 0, 1, 3, 1}, {5, 9, 15, 2, 4, 8}, {3, 4, 2, 1, 2, 3}, {5, 9, -1, 0, 0, 0}};
    for (const auto& c : cellCases) {
        model.VSFG_DBFields.setSize(c.rows, c.cols);
        qint32 row = -1;
        qint32 col = -1;
        model.GetTextRowColFromIndex(c.index, row, col);
        EXPECT_EQ(std::pair(row, col), std::pair(c.textRow, c.col)) << "text cell of " << c.index;
        model.GetFieldRowColFromIndex(c.index, row, col);
        EXPECT_EQ(std::pair(row, col), std::pair(c.fieldRow, c.col)) << "field cell of " << c.index;
    }
}

TEST(ReportFieldHelpers, NamesFlagsAndDetailStrings)
{
    EXPECT_EQ(ReptFieldType("  "), 0);
    EXPECT_EQ(ReptFieldType("tvu01Report_Title"), 1);
    EXPECT_EQ(ReptFieldType(" gvum2Logo "), 1);
    EXPECT_EQ(ReptFieldType("Title"), 2);
    EXPECT_EQ(XML_Strip(QString("tvu01Report_Title").mid(5)), "Report Title");
    EXPECT_FALSE(Num_ToBOOL(-1));
    EXPECT_TRUE(Num_ToBOOL(1));
    EXPECT_EQ(TF_ToNum(true), 1);
    EXPECT_EQ(TF_ToNum(false), 0);

    const QString detail = UserDetailToSring(true, "Arial", 10, true, false, false, true, 7);
    EXPECT_EQ(detail, "1^Arial^10^1^0^0^1^7");
    EXPECT_EQ(UserDetailToSring(false, "Courier New", 8.25f, false, true, true, false, 6),
              "0^Courier New^8.25^0^1^1^0^6");
    DetailFormat format;
    UsrStringToDetail(detail, format);
    EXPECT_EQ(format, (DetailFormat{true, "Arial", 10, true, false, false, true, 7}));

    UsrStringToDetail("0^Courier New", format);
    EXPECT_EQ(format, (DetailFormat{false, "Courier New", 10, true, false, false, true, 7}));
    UsrStringToDetail("   ", format);
    EXPECT_EQ(format.FontName, "Courier New");

    // A part that is no number leaves every output as it was.
    gErrRec = {};
    UsrStringToDetail("1^Arial^big^1", format);
    EXPECT_EQ(format, (DetailFormat{false, "Courier New", 10, true, false, false, true, 7}));
    EXPECT_EQ(gErrRec.Source, "ReportGen UsrStringToDetail");
}

TEST(ReportFieldHelpers, UserTextsBecomeExpressions)
{
    const QString pages = R"("Page " & [Page] & " of " & [Pages])";
    const UserTextCase cases[] = {
        {"Printed (--SYSTEM DATE--)\r\n(--SYSTEM PAGES--)", R"("Printed " & Now() & vbCrLf & )" + pages},
        {"Plain words", R"("Plain words")"},
        {"(--SYSTEM DATE--)", "Now()"},
        {"   ", R"("   ")"},
        {"(--SYSTEM PAGES--) end", pages + R"( & " end")"},
        {"Cable \"A\" list", R"("Cable ""A"" list")"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsrTextExpression(c.text), c.expression) << c.text;

    EXPECT_EQ(UsrTextStringFixIllegals("one\r\ntwo\rthree\n"), "one(--CRLF--)two\rthree\n");
    EXPECT_EQ(UsrTextStringAddIllegals("one(--CRLF--)two"), "one\r\ntwo");
}

TEST_F(ReportModelTest, ANewReportHasOnePairOfEightColumnsAndTheDefinitionsTexts)
{
    EXPECT_EQ(model.VSFG_Layout.Rows(), 3);
    EXPECT_EQ(model.VSFG_Layout.Cols(), 9);
    EXPECT_EQ(model.VSFG_DBFields, model.VSFG_Layout);
    EXPECT_EQ(model.VSFG_Layout.TextMatrix(0, 8), "8");
    EXPECT_EQ(model.VSFG_Layout.TextMatrix(1, 0), "Header 1");
    EXPECT_EQ(model.VSFG_Layout.TextMatrix(2, 0), "Data 1");
    EXPECT_EQ(model.DefDetailString, "1^Arial^9^0^0^0^0^6");
    EXPECT_EQ(model.ImgWidth43, 1500);
    EXPECT_EQ(model.ImgHeight, 1125);
    EXPECT_EQ(model.ImgWidth169, 2000);
    EXPECT_EQ(model.ImgRightLeft, 9272);

    // Entry 0 stays empty; then the text fields of the report header, page header, detail,
    // page footer and report footer in field order.
    QStringList tags;
    for (const UsrTextEntry& entry : model.UsrTextTable)
        tags << entry.Tag;
    EXPECT_EQ(tags, QStringList({"", "H06", "H07", "H08", "H09", "h01", "h02", "f02", "F06", "F07"}));
    EXPECT_EQ(model.UsrTextTable[4].Text, "Printed (--SYSTEM DATE--)");
}

TEST_F(ReportModelTest, UserTextsLookUpTagsWithoutCaseAndPrintThroughTheEngine)
{
    int section = 0;
    int index = 0;
    ASSERT_TRUE(model.FindReportTag("H06", section, index));
    EXPECT_TRUE(model.UsrTextStringPut(section, index, "Cable \"Plan\""));
    EXPECT_EQ(model.UsrTextStringGet(section, index), "Cable \"Plan\"");
    // "h01" and "H01" are different fields, but the same user-text entry.
    model.UsrTextTable.insert(model.UsrTextTable.begin() + 1, UsrTextEntry{"h06", "first match"});
    EXPECT_EQ(model.UsrTextStringGet(section, index), "first match");
    model.UsrTextTable.erase(model.UsrTextTable.begin() + 1);

    ASSERT_TRUE(model.UsrTextToReport());
    model.Report.Layout.PageHeader = rptPageEveryPage;
    const ReportTableSource none({"EN"}, {});
    ReportRenderer renderer(model.Report, none);
    QStringList texts;
    renderer.OnText = [&](int, const QRectF&, const QString& text) { texts << text; };
    ReportPictureSink pages;
    renderer.Render(pages);
    EXPECT_TRUE(texts.contains("Cable \"Plan\"")) << texts.join(" / ").toStdString();
    EXPECT_TRUE(texts.contains("Page 1 of 1")) << texts.join(" / ").toStdString();
    EXPECT_EQ(texts.filter(QRegularExpression("^Printed \\d\\d/\\d\\d/\\d{4} ")).size(), 1);
}

TEST_F(ReportModelTest, TagsAreFoundInReportHeaderFooterPageHeaderFooterDetailOrder)
{
    ReportField duplicate;
    duplicate.Tag = "H07";
    model.Report.Sections[rptPageHeader].Fields.push_back(duplicate);
    EXPECT_EQ(sectionOf("H07"), rptReportHeader);
    model.Report.Sections[rptReportFooter].Fields.push_back(duplicate);
    EXPECT_EQ(sectionOf("H07"), rptReportHeader);
    EXPECT_EQ(sectionOf("f02"), rptPageFooter);
    EXPECT_EQ(sectionOf("F02"), rptReportFooter);
    int section = 7;
    int index = 7;
    EXPECT_FALSE(model.FindReportTag("h09", section, index));
    EXPECT_EQ(section, 7);
}

TEST_F(ReportModelTest, ImagesTakeTheirAspectWidthAndRightHandOnesKeepTheirRightEdge)
{
    const double f02Left = tagged("F02").Left;
    model.RptImages[3] = {"/some/logo.png", false, 1};
    model.RptImages[0] = {"/some/logo.png", false, 1};
    ASSERT_TRUE(model.ImageVisibility(3, "F02"));
    ASSERT_TRUE(model.ImageVisibility(0, "H01"));
    EXPECT_EQ(tagged("F02").Left, model.ImgRightLeft - (model.ImgWidth169 - model.ImgWidth43));
    EXPECT_NE(tagged("F02").Left, f02Left);
    EXPECT_EQ(tagged("F02").Width, 2000);
    EXPECT_EQ(tagged("H01").Left, 0);
    EXPECT_EQ(tagged("H01").Width, 2000);
    EXPECT_EQ(tagged("H01").Height, 1125);
    EXPECT_EQ(tagged("H01").Picture, "/some/logo.png");

    // No picture hides the field.
    ASSERT_TRUE(model.ImageVisibility(1, "H02"));
    EXPECT_FALSE(tagged("H02").Visible);

    // A resized copy goes into the data folder at the field's size in pixels.
    QImage source(40, 30, QImage::Format_RGB32);
    source.fill(Qt::red);
    const QString path = dataDir() + "/logo.png";
    ASSERT_TRUE(source.save(path));
    model.RptImages[0] = {path, true, 0};
    ASSERT_TRUE(model.ImageVisibility(0, "H01"));
    const QImage sized(tagged("H01").Picture);
    EXPECT_EQ(tagged("H01").Picture, SysDataFile("__H01__sized__.bmp"));
    EXPECT_EQ(sized.size(), QSize(100, 75));
    EXPECT_EQ(sized.pixelColor(50, 37), QColor(Qt::red));

    gErrRec = {};
    model.RptImages[0] = {dataDir() + "/missing.png", true, 0};
    EXPECT_FALSE(model.ImageVisibility(0, "H01"));
    EXPECT_EQ(gErrRec.Source, "ReportGen ImageVisibility");
}

TEST_F(ReportModelTest, PageChoicesSetPaperOrientationMarginsAndTheLayoutWidth)
{
    model.SetPageData(0, 1);  // Letter
    model.SetPageData(1, 1);  // landscape
    model.SetPageData(2, 15);
    model.SetPageData(3, 0);
    model.SetPageData(4, 16);  // beyond the list: unchanged
    EXPECT_EQ(model.PageData, (std::array<int, 6>{1, 1, 15, 0, -1, -1}));
    const ReportLayout& layout = model.Report.Layout;
    EXPECT_EQ(layout.PaperSize, rptPaperLetter);
    EXPECT_EQ(layout.Orientation, rptLandscape);
    EXPECT_FLOAT_EQ(layout.MarginLeft, XMMToTwips(25));
    EXPECT_FLOAT_EQ(layout.MarginRight, XMMToTwips(10));
    ASSERT_TRUE(model.FormatWidth());
    // Letter is 279.4 mm wide in landscape.
    EXPECT_NEAR(layout.Width, (279.4 - 35) * 1440 / 25.4, 0.5);
    model.SetPageData(0, 0);
    model.SetPageData(1, 0);
    ASSERT_TRUE(model.FormatWidth());
    EXPECT_NEAR(layout.Width, (210 - 35) * 1440 / 25.4, 0.5);
    model.Report.Layout.Orientation = 0;
    EXPECT_FALSE(model.FormatWidth());

    // Another report keeps the choices.
    model.Reset(definitionFile());
    EXPECT_EQ(model.PageData, (std::array<int, 6>{0, 0, 15, 0, -1, -1}));
    EXPECT_FLOAT_EQ(layout.MarginLeft, XMMToTwips(25));
    EXPECT_EQ(layout.Orientation, rptPortrait);
}

namespace {

// Each cell of both grids' body written as "<grid><row>.<col>" so that moves can be traced.
void MarkGrids(ReportModel& model)
{
    for (ReportGrid* grid : {&model.VSFG_Layout, &model.VSFG_DBFields}) {
        const QString name = grid == &model.VSFG_Layout ? "L" : "D";
        for (int r = 1; r < grid->Rows(); ++r) {
            for (int c = 1; c < grid->Cols(); ++c)
                grid->setTextMatrix(r, c, QStringLiteral("%1%2.%3").arg(name).arg(r).arg(c));
        }
    }
}

}  // namespace

TEST_F(ReportModelTest, InsertingAColumnMakesABlankColumnInBothGridsWithinTheBounds)
{
    MarkGrids(model);
    qint32 col = 3;
    ASSERT_TRUE(model.InsertDetailColumn(col));
    for (const ReportGrid* grid : {&model.VSFG_Layout, &model.VSFG_DBFields}) {
        ASSERT_EQ(grid->Cols(), 10);
        const QString name = grid == &model.VSFG_Layout ? "L" : "D";
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(grid->TextMatrix(r, 2), QStringLiteral("%1%2.2").arg(name).arg(r));
            EXPECT_EQ(grid->TextMatrix(r, 3), "");
            EXPECT_EQ(grid->TextMatrix(r, 4), QStringLiteral("%1%2.3").arg(name).arg(r));
            EXPECT_EQ(grid->TextMatrix(r, 9), QStringLiteral("%1%2.8").arg(name).arg(r));
        }
        EXPECT_EQ(grid->TextMatrix(0, 9), "9");
    }
    qint32 last = 9;
    ASSERT_TRUE(model.DeleteDetailColumn(last));
    EXPECT_EQ(last, 8);
    EXPECT_EQ(model.VSFG_DBFields.TextMatrix(2, 8), "D2.7");

    // Bounds: 21 columns at most, 2 at least, never the fixed column or beyond the last.
    const ColumnInsertCase cases[] = {{21, 3, true, false}, {20, 3, true, true},  {9, 0, true, false},
                                      {9, 9, true, false},  {2, 1, false, false}, {3, 1, false, true},
                                      {9, 0, false, false}};
    for (const auto& c : cases) {
        model.VSFG_Layout.setSize(3, c.cols);
        model.VSFG_DBFields.setSize(3, c.cols);
        qint32 at = c.col;
        EXPECT_EQ(c.insert ? model.InsertDetailColumn(at) : model.DeleteDetailColumn(at), c.allowed)
            << c.cols << " " << c.col << " " << c.insert;
        EXPECT_EQ(model.VSFG_Layout.Cols(), model.VSFG_DBFields.Cols());
    }
}

TEST_F(ReportModelTest, RowPairsAreInsertedAboveTheCurrentPairAndRemovedWithinTheBounds)
{
    model.VSFG_Layout.setSize(5, 9);
    model.VSFG_DBFields.setSize(5, 9);
    MarkGrids(model);
    for (const int current : {4, 2}) {  // a field row and a text row of the second pair
        SCOPED_TRACE(current);
        model.VSFG_Layout.setSize(5, 9);
        model.VSFG_DBFields.setSize(5, 9);
        MarkGrids(model);
        qint32 row = current;
        ASSERT_TRUE(model.InsertDetailRowPair(row));
        EXPECT_EQ(row, current + 1);
        const ReportGrid& grid = model.VSFG_DBFields;
        ASSERT_EQ(grid.Rows(), 7);
        EXPECT_EQ(grid.TextMatrix(1, 1), "D1.1");
        EXPECT_EQ(grid.TextMatrix(2, 1), "");
        EXPECT_EQ(grid.TextMatrix(3, 1), "D2.1");
        EXPECT_EQ(grid.TextMatrix(4, 1), "D3.1");
        EXPECT_EQ(grid.TextMatrix(5, 1), "");
        EXPECT_EQ(grid.TextMatrix(6, 1), "D4.1");
        EXPECT_EQ(grid.TextMatrix(5, 0), "Data 2");
        EXPECT_EQ(model.VSFG_Layout.TextMatrix(6, 1), "L4.1");

        qint32 removed = 5;  // the new field row
        ASSERT_TRUE(model.DeleteDetailRowPair(removed));
        EXPECT_EQ(grid.Rows(), 5);
        EXPECT_EQ(grid.TextMatrix(2, 1), "D2.1");
        EXPECT_EQ(grid.TextMatrix(4, 1), "D4.1");
    }
    // Bounds: at most 8 pairs (17 rows), at least one.
    const RowPairCase cases[] = {{17, true, false}, {15, true, true}, {3, false, false}, {5, false, true}};
    for (const auto& c : cases) {
        model.VSFG_Layout.setSize(c.rows, 9);
        model.VSFG_DBFields.setSize(c.rows, 9);
        qint32 row = 1;
        EXPECT_EQ(c.insert ? model.InsertDetailRowPair(row) : model.DeleteDetailRowPair(row), c.allowed) << c.rows;
    }
}

TEST_F(ReportModelTest, ColumnsAreReadBandByBandFromTheGridPairAndEditedThroughIt)
{
    model.VSFG_Layout.setSize(5, 3);
    model.VSFG_DBFields.setSize(5, 3);
    MarkGrids(model);
    EXPECT_EQ(model.Columns(), (std::vector<ReportColumn>{{0, 1, "L1.1", "D3.1", "D1.1"},
                                                          {0, 2, "L1.2", "D3.2", "D1.2"},
                                                          {1, 1, "L2.1", "D4.1", "D2.1"},
                                                          {1, 2, "L2.2", "D4.2", "D2.2"}}));

    // A field picked at the field cell of the second band's first column: the caption becomes
    // the column's heading and is shown in the field cell.
    model.SetColumnField(4, 1, "[LZZEQ]", "Equipment");
    const ReportColumn picked = model.Columns()[2];
    EXPECT_EQ(picked, (ReportColumn{1, 1, "Equipment", "[LZZEQ]", "D2.1"}));
    EXPECT_EQ(model.VSFG_Layout.TextMatrix(4, 1), "Equipment");

    // The format is the same column's from either row of the pair; without one, the default.
    DetailFormat format;
    format.FontName = "Arial";
    format.Bold = true;
    model.SetColumnFormat(4, 1, format);
    EXPECT_EQ(model.ColumnFormat(2, 1), model.ColumnFormat(4, 1));
    EXPECT_EQ(model.Columns()[2].Format, model.ColumnFormat(2, 1));
    model.VSFG_DBFields.setTextMatrix(1, 2, "  ");
    EXPECT_EQ(model.ColumnFormat(3, 2), model.DefDetailString);

    EXPECT_TRUE(model.SetColumnHeading(1, 1, "Cable"));
    EXPECT_FALSE(model.SetColumnHeading(1, 1, "Cable"));
    EXPECT_EQ(model.Columns()[0].Heading, "Cable");

    // A grid of no pair or no column holds no columns.
    for (const auto& [rows, cols] : {std::pair(1, 9), std::pair(5, 1)}) {
        model.VSFG_Layout.setSize(rows, cols);
        model.VSFG_DBFields.setSize(rows, cols);
        EXPECT_TRUE(model.Columns().empty()) << rows << " x " << cols;
    }
}
