/*
 * Drives the report model through its column list, user texts, image fields and page settings, and
 * compares the results with exact values. The helpers that convert detail strings and user texts
 * are tested on their own, without a model. The other tests take the model from the fixture and
 * change it step by step, so later expectations within a test rest on the state that earlier calls
 * left behind. Refusals show in different ways: many calls return false, some also leave the
 * routine's name in gErrRec, and reaching for a column outside the list throws VbError.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "ReportsFixture.h"
#include "core/data/M_ErrorLog.h"
#include "platform/vb/VbError.h"
#include "core/M_XScreen.h"
#include "reports/engine/ReportRenderer.h"

namespace {

// Rows count from 0, where row 0 holds the column numbers and belongs to no band, hence band -1.
// Bands count from 0 but their labels from 1, so band 2 reads "Header 3" or "Data 3".
struct GridRowCase {
    int bands;
    int row;
    int band;
    bool field;
    QString label;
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

struct BandCase {
    int bands;
    bool insert;
    bool allowed;
};

}  // namespace

// The designer's grid and the template lay the bands out as a text row for each band, then a
// field row for each band, below the row of column numbers.
TEST_F(ReportModelTest, TheGridRowsOfTheColumnsFollowTheBandCount)
{
    const GridRowCase cases[] = {{1, 1, 0, false, "Header 1"}, {1, 2, 0, true, "Data 1"},    {3, 4, 0, true, "Data 1"},
                                 {3, 0, -1, false, ""},        {3, 3, 2, false, "Header 3"}, {3, 6, 2, true, "Data 3"}};
    // With 3 bands, rows 1 to 3 are the text rows and rows 4 to 6 the field rows: row 4 is
    // therefore the field row of band 0, and row 6 that of band 2. The 9 grid columns are the 8
    // report columns plus the label column 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bands << " bands, row " << c.row);
        model.Columns.Resize(c.bands, 8);
        EXPECT_EQ(ReportGridRows(model.Columns), 2 * c.bands + 1);
        EXPECT_EQ(ReportGridCols(model.Columns), 9);
        const ReportGridRow at = ReportGridRowAt(model.Columns, c.row);
        EXPECT_EQ(std::pair(at.Band, at.FieldRow), std::pair(c.band, c.field));
        EXPECT_EQ(ReportGridLabel(model.Columns, c.row, 0), c.label);
        // The way back from band and kind to a row exists only for band rows, so row 0 is left
        // out.
        if (c.band >= 0) {
            EXPECT_EQ(ReportGridRowOf(model.Columns, c.band, c.field), c.row);
        }
    }
    // In row 0 the label is the column's own number.
    EXPECT_EQ(ReportGridLabel(model.Columns, 0, 7), "7");
}

TEST(ReportFieldHelpers, NamesFlagsAndDetailStrings)
{
    // The result sorts a tag into blank (0), prefixed (1) or plain (2). Blanks around a tag do not
    // count, as " gvum2Logo " shows.
    EXPECT_EQ(ReptFieldType("  "), 0);
    EXPECT_EQ(ReptFieldType("tvu01Report_Title"), 1);
    EXPECT_EQ(ReptFieldType(" gvum2Logo "), 1);
    EXPECT_EQ(ReptFieldType("Title"), 2);
    // Dropping the five characters "tvu01" leaves "Report_Title", whose underscore then becomes a
    // space.
    EXPECT_EQ(XML_Strip(QString("tvu01Report_Title").mid(5)), "Report Title");
    // -1 counts as false here, unlike in Visual Basic, where any nonzero number converts to True.
    EXPECT_FALSE(Num_ToBOOL(-1));
    EXPECT_TRUE(Num_ToBOOL(1));
    EXPECT_EQ(TF_ToNum(true), 1);
    EXPECT_EQ(TF_ToNum(false), 0);

    // The eight parts are joined by "^" in argument order, with flags written as 1 or 0. A whole
    // size has no decimals (10), while a fractional one keeps them (8.25).
    const QString detail = UserDetailToSring(true, "Arial", 10, true, false, false, true, 7);
    EXPECT_EQ(detail, "1^Arial^10^1^0^0^1^7");
    EXPECT_EQ(UserDetailToSring(false, "Courier New", 8.25f, false, true, true, false, 6),
              "0^Courier New^8.25^0^1^1^0^6");
    DetailFormat format;
    UsrStringToDetail(detail, format);
    EXPECT_EQ(format, (DetailFormat{true, "Arial", 10, true, false, false, true, 7}));

    // A short string sets just the parts it has: the first flag and the font name change, while
    // size 10 and what follows remain from the previous parse. The same variable is reused on
    // purpose to show this.
    UsrStringToDetail("0^Courier New", format);
    EXPECT_EQ(format, (DetailFormat{false, "Courier New", 10, true, false, false, true, 7}));
    // A blank string changes nothing, so the font name is still the one from the line before.
    UsrStringToDetail("   ", format);
    EXPECT_EQ(format.FontName, "Courier New");

    // A part that is no number leaves every output as it was.
    gErrRec = {};
    // "big" stands where the size belongs. The flag and font name before it are readable, yet they
    // must not be taken over either, so a caller never gets half of a new format.
    UsrStringToDetail("1^Arial^big^1", format);
    EXPECT_EQ(format, (DetailFormat{false, "Courier New", 10, true, false, false, true, 7}));
    EXPECT_EQ(gErrRec.Source, "ReportGen UsrStringToDetail");
}

TEST(ReportFieldHelpers, UserTextsBecomeExpressions)
{
    const QString pages = R"("Page " & [Page] & " of " & [Pages])";
    // Literal text becomes quoted strings with inner quotes doubled, and markers and line breaks
    // become expressions, all joined by "&". No empty "" is put beside a marker at the start or
    // end: the date marker alone gives just Now(). Blanks remain a literal, but an empty text
    // gives an empty expression.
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

    // Just the pair CR LF turns into the marker; a CR or LF standing alone passes through
    // unchanged.
    EXPECT_EQ(UsrTextStringFixIllegals("one\r\ntwo\rthree\n"), "one(--CRLF--)two\rthree\n");
    EXPECT_EQ(UsrTextStringAddIllegals("one(--CRLF--)two"), "one\r\ntwo");
}

TEST_F(ReportModelTest, ANewReportHasOnePairOfEightColumnsAndTheDefinitionsTexts)
{
    EXPECT_EQ(model.Columns.Bands(), 1);
    EXPECT_EQ(model.Columns.ColumnsPerBand(), 8);
    // A fresh column carries nothing but its place: band 0 and its own number, with the texts left
    // empty.
    for (const ReportColumn& column : model.Columns.All())
        EXPECT_EQ(column, (ReportColumn{0, column.Col})) << column.Col;
    EXPECT_EQ(model.DefDetailString, "1^Arial^9^0^0^0^0^6");
    // Both widths go with the one height of 1125: 1125 * 4 / 3 = 1500 and 1125 * 16 / 9 = 2000.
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
    // The section and index found here are what the user-text calls below take to name the field.
    ASSERT_TRUE(model.FindReportTag("H06", section, index));
    EXPECT_TRUE(model.UsrTextStringPut(section, index, "Cable \"Plan\""));
    EXPECT_EQ(model.UsrTextStringGet(section, index), "Cable \"Plan\"");
    // "h01" and "H01" are different fields, but the same user-text entry.
    model.UsrTextTable.insert(model.UsrTextTable.begin() + 1, UsrTextEntry{"h06", "first match"});
    EXPECT_EQ(model.UsrTextStringGet(section, index), "first match");
    // The extra entry goes again before printing, so that the text put in above is once more the
    // first match for the tag.
    model.UsrTextTable.erase(model.UsrTextTable.begin() + 1);

    // The user texts have to be carried into the report before it is rendered, since the renderer
    // is given model.Report and not the table.
    ASSERT_TRUE(model.UsrTextToReport());
    model.Report.Layout.PageHeader = rptPageEveryPage;
    // One column and no records: the header and footer texts still print, and the report comes to
    // one page.
    const ReportTableSource none({"EN"}, {});
    ReportRenderer renderer(model.Report, none);
    QStringList texts;
    // The callback collects the texts as the pages are drawn, so it has to be set before Render
    // runs.
    renderer.OnText = [&](int, const QRectF&, const QString& text) { texts << text; };
    ReportPictureSink pages;
    renderer.Render(pages);
    EXPECT_TRUE(texts.contains("Cable \"Plan\"")) << texts.join(" / ").toStdString();
    EXPECT_TRUE(texts.contains("Page 1 of 1")) << texts.join(" / ").toStdString();
    // The print date changes from run to run, so a pattern checks its form, and the count of 1
    // that it is printed once.
    EXPECT_EQ(texts.filter(QRegularExpression("^Printed \\d\\d/\\d\\d/\\d{4} ")).size(), 1);
}

// A tag may occur in several sections, and the first one in the search order wins: H07 stays in
// the report header though copies are added to the page header and report footer. Case matters
// here, so "f02" and "F02" lead to different sections.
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
    // Starting from 7 shows that a failed search leaves the section as the caller had it.
    int section = 7;
    int index = 7;
    EXPECT_FALSE(model.FindReportTag("h09", section, index));
    EXPECT_EQ(section, 7);
}

// Each image entry holds a path, whether to make a resized copy, and the aspect choice, where 0
// gives the 1500 width and 1 the 2000 width.
TEST_F(ReportModelTest, ImagesTakeTheirAspectWidthAndRightHandOnesKeepTheirRightEdge)
{
    const double f02Left = tagged("F02").Left;
    model.RptImages[3] = {"/some/logo.png", false, 1};
    model.RptImages[0] = {"/some/logo.png", false, 1};
    ASSERT_TRUE(model.ImageVisibility(3, "F02"));
    ASSERT_TRUE(model.ImageVisibility(0, "H01"));
    // The extra width is taken off the left: 9272 - (2000 - 1500) = 8772. The right edge stays
    // put, as 8772 + 2000 and 9272 + 1500 are both 10772. H01 on the left keeps Left 0 and grows
    // to the right.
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
    // At 15 twips to a pixel the field's 1500 by 1125 twips make 100 by 75 pixels. The 40 by 30
    // source has the same 4:3 shape, so it fills the copy.
    EXPECT_EQ(sized.size(), QSize(100, 75));
    EXPECT_EQ(sized.pixelColor(50, 37), QColor(Qt::red));

    // Clearing the record first makes sure that the source found below comes from this failure and
    // not from an earlier one.
    gErrRec = {};
    model.RptImages[0] = {dataDir() + "/missing.png", true, 0};
    EXPECT_FALSE(model.ImageVisibility(0, "H01"));
    EXPECT_EQ(gErrRec.Source, "ReportGen ImageVisibility");
}

// The first argument picks the setting (0 paper, 1 orientation, 2 left margin, 3 right margin) and
// the second is the choice within its list. Both margins used here equal 10 mm plus the choice: 15
// gives 25 mm and 0 gives 10 mm.
TEST_F(ReportModelTest, PageChoicesSetPaperOrientationMarginsAndTheLayoutWidth)
{
    model.SetPageData(0, 1);  // Letter
    model.SetPageData(1, 1);  // landscape
    model.SetPageData(2, 15);
    model.SetPageData(3, 0);
    model.SetPageData(4, 16);  // beyond the list: unchanged
    EXPECT_EQ(model.PageData, (std::array<int, 6>{1, 1, 15, 0, -1, -1}));
    // This refers to the model's own layout, so the checks after FormatWidth and Reset read the
    // new values without fetching it again.
    const ReportLayout& layout = model.Report.Layout;
    EXPECT_EQ(layout.PaperSize, rptPaperLetter);
    EXPECT_EQ(layout.Orientation, rptLandscape);
    EXPECT_FLOAT_EQ(layout.MarginLeft, XMMToTwips(25));
    EXPECT_FLOAT_EQ(layout.MarginRight, XMMToTwips(10));
    // The width is what the paper leaves between the margins, in twips: (279.4 - 35) * 1440 / 25.4
    // is about 13856.
    ASSERT_TRUE(model.FormatWidth());
    // Letter is 279.4 mm wide in landscape.
    EXPECT_NEAR(layout.Width, (279.4 - 35) * 1440 / 25.4, 0.5);
    model.SetPageData(0, 0);
    model.SetPageData(1, 0);
    ASSERT_TRUE(model.FormatWidth());
    EXPECT_NEAR(layout.Width, (210 - 35) * 1440 / 25.4, 0.5);
    // An orientation of 0 is neither portrait nor landscape, so no width can be worked out and the
    // call reports failure.
    model.Report.Layout.Orientation = 0;
    EXPECT_FALSE(model.FormatWidth());

    // Another report keeps the choices.
    model.Reset(definitionFile());
    EXPECT_EQ(model.PageData, (std::array<int, 6>{0, 0, 15, 0, -1, -1}));
    EXPECT_FLOAT_EQ(layout.MarginLeft, XMMToTwips(25));
    EXPECT_EQ(layout.Orientation, rptPortrait);
}

namespace {

// Each text of each column written as "<part><band>.<col>" so that moves can be traced.
void MarkColumns(ReportColumnList& columns)
{
    const std::pair<ReportColumnPart, char> parts[] = {{ReportColumnPart::Heading, 'H'},
                                                       {ReportColumnPart::Caption, 'C'},
                                                       {ReportColumnPart::Format, 'S'},
                                                       {ReportColumnPart::Field, 'F'}};
    // The loop runs over a copy, because SetText changes the list while the loop is still going.
    for (const ReportColumn& column : std::vector<ReportColumn>(columns.All())) {
        for (const auto& [part, letter] : parts)
            columns.SetText(column.Band, column.Col, part,
                            QStringLiteral("%1%2.%3").arg(letter).arg(column.Band).arg(column.Col));
    }
}

}  // namespace

// Column numbers start at 1. Inserting at 3 moves old column 3 to 4 and old column 8 to 9 in both
// bands, and the columns must stay equal in number across bands. The braces list heading, field,
// format and caption, a different order from the one in MarkColumns.
TEST_F(ReportModelTest, InsertingAColumnMakesABlankColumnInEveryBandWithinTheBounds)
{
    model.Columns.Resize(2, 8);
    MarkColumns(model.Columns);
    ASSERT_TRUE(model.Columns.InsertColumn(3));
    ASSERT_EQ(model.Columns.ColumnsPerBand(), 9);
    for (int band = 0; band < 2; ++band) {
        EXPECT_EQ(model.Columns.At(band, 2),
                  (ReportColumn{band, 2, QString("H%1.2").arg(band), QString("F%1.2").arg(band),
                                QString("S%1.2").arg(band), QString("C%1.2").arg(band)}));
        EXPECT_EQ(model.Columns.At(band, 3), (ReportColumn{band, 3}));
        EXPECT_EQ(model.Columns.At(band, 4).Field, QString("F%1.3").arg(band));
        EXPECT_EQ(model.Columns.At(band, 9).Heading, QString("H%1.8").arg(band));
    }
    // Column 9 held old column 8, so after its removal old column 7 is the last one, at place 8.
    ASSERT_TRUE(model.Columns.RemoveColumn(9));
    EXPECT_EQ(model.Columns.At(1, 8).Field, "F1.7");

    // Bounds: 20 columns at most, 1 at least, never before the first or beyond the last.
    const ColumnInsertCase cases[] = {{20, 3, true, false}, {19, 3, true, true},  {8, 0, true, false},
                                      {8, 9, true, false},  {1, 1, false, false}, {2, 1, false, true},
                                      {8, 0, false, false}};
    for (const auto& c : cases) {
        model.Columns.Resize(1, c.cols);
        EXPECT_EQ(c.insert ? model.Columns.InsertColumn(c.col) : model.Columns.RemoveColumn(c.col), c.allowed)
            << c.cols << " " << c.col << " " << c.insert;
        // A refused call must leave the count alone: 19 columns become 20, while 20 stay 20.
        EXPECT_EQ(model.Columns.ColumnsPerBand(), c.cols + (c.allowed ? (c.insert ? 1 : -1) : 0));
    }
}

// Bands count from 0, unlike columns. Inserting at 1 turns old band 1 into band 2 and renumbers
// its columns; removing band 0 then brings it back to 1, which is why "C1.1" is found there.
TEST_F(ReportModelTest, BandsAreInsertedBeforeABandAndRemovedWithinTheBounds)
{
    model.Columns.Resize(2, 8);
    MarkColumns(model.Columns);
    ASSERT_TRUE(model.Columns.InsertBand(1));
    ASSERT_EQ(model.Columns.Bands(), 3);
    EXPECT_EQ(model.Columns.At(0, 1).Heading, "H0.1");
    EXPECT_EQ(model.Columns.At(1, 1), (ReportColumn{1, 1}));
    EXPECT_EQ(model.Columns.At(2, 8).Field, "F1.8");
    EXPECT_EQ(model.Columns.At(2, 8).Band, 2);
    ASSERT_TRUE(model.Columns.RemoveBand(0));
    EXPECT_EQ(model.Columns.At(1, 1).Caption, "C1.1");
    EXPECT_FALSE(model.Columns.InsertBand(2)) << "beyond the last band";

    // Bounds: at most 8 bands, at least one.
    const BandCase cases[] = {{8, true, false}, {7, true, true}, {1, false, false}, {2, false, true}};
    for (const auto& c : cases) {
        model.Columns.Resize(c.bands, 8);
        EXPECT_EQ(c.insert ? model.Columns.InsertBand(0) : model.Columns.RemoveBand(0), c.allowed) << c.bands;
    }
}

TEST_F(ReportModelTest, ColumnsAreListedBandByBandAndEditedByName)
{
    model.Columns.Resize(2, 2);
    MarkColumns(model.Columns);
    EXPECT_EQ(model.Columns.All(), (std::vector<ReportColumn>{{0, 1, "H0.1", "F0.1", "S0.1", "C0.1"},
                                                              {0, 2, "H0.2", "F0.2", "S0.2", "C0.2"},
                                                              {1, 1, "H1.1", "F1.1", "S1.1", "C1.1"},
                                                              {1, 2, "H1.2", "F1.2", "S1.2", "C1.2"}}));

    // A field picked from the kind's fields: its name prints, its caption is the column's caption
    // and heading.
    model.Columns.SetFieldChoices({"Cable ID", "Equipment"}, {"[CID]", "[LZZEQ]"});
    // The last argument is the place in the choices, counted from 0, so 1 picks "Equipment". The
    // column's format "S1.1" is left as it was.
    EXPECT_TRUE(model.Columns.PickField(1, 1, 1));
    EXPECT_EQ(model.Columns.At(1, 1), (ReportColumn{1, 1, "Equipment", "[LZZEQ]", "S1.1", "Equipment"}));
    EXPECT_FALSE(model.Columns.PickField(1, 1, 2)) << "no such field";
    // Bands 0 and 1 and columns 1 and 2 exist. Reading or writing outside them throws, whereas an
    // unknown choice or a refused insertion returns false.
    EXPECT_THROW(model.Columns.At(2, 1), VbError);
    EXPECT_THROW(model.Columns.SetText(0, 3, ReportColumnPart::Heading, "x"), VbError);

    // The format is written as a detail string; without one, the report's default.
    DetailFormat format;
    format.FontName = "Arial";
    format.Bold = true;
    model.SetColumnFormat(1, 1, format);
    DetailFormat read;
    UsrStringToDetail(model.ColumnFormat(1, 1), read);
    EXPECT_EQ(read, format);
    // A format of blanks counts as no format at all.
    model.Columns.SetText(0, 2, ReportColumnPart::Format, "  ");
    EXPECT_EQ(model.ColumnFormat(0, 2), model.DefDetailString);

    // The result tells whether the text changed, so setting the same heading a second time returns
    // false.
    EXPECT_TRUE(model.Columns.SetText(0, 1, ReportColumnPart::Heading, "Cable"));
    EXPECT_FALSE(model.Columns.SetText(0, 1, ReportColumnPart::Heading, "Cable"));
    EXPECT_EQ(model.Columns.Text(0, 1, ReportColumnPart::Heading), "Cable");

    // A new report takes the first fields, one to a column, as many as there are columns.
    model.Columns.SetFieldChoices({"Cable ID", "Equipment", "Colour"}, {"[CID]", "[LZZEQ]", "[COL]"});
    model.Columns.Clear(1, 2);
    // Three fields meet two columns, so "Colour" finds no place.
    model.Columns.LayOutFields(3);
    EXPECT_EQ(model.Columns.All(), (std::vector<ReportColumn>{{0, 1, "Cable ID", "[CID]", "", "Cable ID"},
                                                              {0, 2, "Equipment", "[LZZEQ]", "", "Equipment"}}));

    // A list of no band or no column holds no columns.
    for (const auto& [bands, cols] : {std::pair(0, 8), std::pair(2, 0)}) {
        model.Columns.Resize(bands, cols);
        EXPECT_TRUE(model.Columns.All().empty()) << bands << " x " << cols;
    }
}

// The designer's grid watches the list: it hears of each changed column and of every change of
// the list's shape, and of nothing that changed nothing.
TEST_F(ReportModelTest, AWatcherHearsOfEachChangedColumnAndOfEveryReshaping)
{
    std::vector<std::pair<int, int>> heard;
    model.Columns.Watch([&heard](int band, int col) { heard.emplace_back(band, col); });
    model.Columns.SetFieldChoices({"Cable ID"}, {"[CID]"});
    model.Columns.SetText(0, 2, ReportColumnPart::Heading, "A");
    model.Columns.SetText(0, 2, ReportColumnPart::Heading, "A");
    model.Columns.PickField(0, 3, 0);
    model.SetColumnFormat(0, 4, DetailFormat{});
    model.Columns.InsertColumn(1);
    model.Columns.RemoveBand(0);  // refused: the only band
    model.Reset(definitionFile());
    // The calls in turn: setting the choices is silent, the first "A" reports {0, 2} and its
    // repeat nothing. PickField reports {0, 3} once though it sets several texts, and the format
    // reports {0, 4}. InsertColumn and Reset each report {-1, -1}, the sign for a new shape, so
    // the watcher also outlives a Reset.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {0, 4}, {-1, -1}, {-1, -1}}));

    // A copy is a list of its own, which the watcher does not hear.
    heard.clear();
    ReportColumnList copy = model.Columns;
    copy.SetText(0, 1, ReportColumnPart::Field, "[CID]");
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(copy == model.Columns);
}
