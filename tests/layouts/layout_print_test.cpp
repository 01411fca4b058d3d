/*
 * Draws layout elements and whole labels on a painter and judges the result in two ways: by the
 * DrawLeft, DrawTop, DrawWidth and DrawHeight that printing leaves in each line, and by the ink
 * found in the picture. Positions are in twips, 20 to a point, while ink is looked up in pixels.
 * makeSurface has to come before the printing and drawn() after it, and tests that look for ink in
 * several cases take a new surface for each, so that earlier drawing does not count. Two tests
 * also pass a file to outside tools and check what those make of it.
 */
#include "LayoutDrawing.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <set>

#include "layouts/LayLinePrint.h"
#include "core/M_XScreen.h"
#include "printing/M_LabPage.h"
#include "printing/M_LabPrinter.h"
#include "stock/M_CLTypes.h"

namespace {

// left and top are where the element is placed, drawLeft and drawTop where printing must report
// it. Where the pairs differ, the element was moved onto the page.
struct PageMoveCase {
    const char* name;
    qint16 showAs;
    float left, top;
    float drawLeft, drawTop;
};

// lines holds the numbers of the text lines that must show ink, counted from 0 at originY; eh is
// copied into the element's EH before printing.
struct BottomLimitCase {
    const char* name;
    qint16 showAs;
    bool horizontal;
    qint16 eh;
    float originY;
    std::set<int> lines;
};

// What a program of the system's tool set prints, or an empty text when it could not run.
QString ToolOutput(const QString& program, const QStringList& arguments)
{
    // A program that does not start, runs longer than 30 seconds or crashes gives the empty text.
    // A non-zero exit code alone does not, and error output is left out of the result. A missing
    // tool thus fails the comparison that expected its output; it does not skip the test.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class LayoutPrint : public LayoutDrawingTest {
protected:
    void SetUp() override
    {
        LayoutDrawingTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests can use the stock's
        // dimensions without checking them.
        ASSERT_TRUE(CLGetLabDim("KT7-W", stock));
        // This surface serves the tests that make none of their own, such as the one for toggled
        // copies.
        makeSurface(600, 12000, 12000);
    }

    // The line is both input and result: the tests read its Draw fields after the call, so they
    // build a new line for each case.
    bool print(float originX, float originY, float bottomLimit, LayoutLine& line, const QString& text,
               bool left = false, bool right = false)
    {
        return LayLinePrint(originX, originY, kLabelWidth, bottomLimit, *painter, text, line, colours, left, right);
    }

    // The lines of height lh from `top` that hold ink, counted from 0.
    std::set<int> inkedLines(const QImage& picture, double top, double lh, int count)
    {
        std::set<int> lines;
        // Starting one line above `top` makes stray ink there show up as -1, which none of the
        // expected sets contains.
        for (int k = -1; k < count; ++k) {
            // The height is the difference of two converted edges, not a converted lh, so
            // neighbouring cells meet without a gap or an overlap whatever the rounding.
            const QRect cell(0, edge(top + k * lh), picture.width(), edge(top + (k + 1) * lh) - edge(top + k * lh));
            if (!inkBounds(picture, cell).isEmpty())
                lines.insert(k);
        }
        return lines;
    }

    // The CLASSIC layout as a new database holds it, with a label's texts on its five lines, and
    // the hidden comment 3 made a barcode of the cable ID.
    LayLabel classicLabel(const QString& database, bool withBarcode)
    {
        LayLabel label;
        dao::DatabasePtr db = createWithClassic(database);
        // Has to run before the loop below: a new database lacks the columns of the newer
        // elements, and LayLineGet fails for an element without columns.
        appendNewerElementGroups(*db);
        dao::RecordsetPtr row = layoutRow(*db, "CLASSIC");
        for (qint16 element = 0; element < LayElementCount; ++element)
            EXPECT_TRUE(LayLineGet(*row, element, label.lines[element]));
        EXPECT_TRUE(LayGraphicGet(*row, label.graphic, label.colours));
        label.texts[1] = "PATCH 12";
        label.texts[7] = "RACK 3";
        label.texts[10] = "CID-0001";
        label.texts[11] = "First comment";
        label.texts[12] = "Second comment";
        if (withBarcode) {
            LayoutLine& code = label.lines[13];
            code.Flags.Visible = -1;
            code.Flags.ShowAs = kCode128Auto;
            code.PT = 950;
            code.EH = 14;
            // The code carries the same text as element 10, so a reader must give back "CID-0001".
            label.texts[13] = label.texts[10];
        }
        return label;
    }

    // Where the writing of a slot starts on a page of four rows of the stock.
    QPointF slotOrigin(qint16 slot) const
    {
        LabPrinterSettings settings;
        settings.PageType = 3;
        settings.Stock = stock;
        gOptDefpt = -1;
        float x = 0;
        float y = 0;
        EXPECT_TRUE(GetLabWritingPosn(settings, slot, x, y));
        return {x, y};
    }

    LabelTypeDim stock;
};

}  // namespace

// With the origin at 0, a text at left -500 is reported at 0 and one at top -300 likewise, while
// the other coordinate keeps its 100. A colour band keeps its -500 and may run off the page.
TEST_F(LayoutPrint, TextLeftOrAboveThePageIsMovedOntoItButBandsAreNot)
{
    const PageMoveCase cases[] = {
        {"text left of the page", kFont, -500, 100, 0, 100},
        {"text above the page", kFont, 100, -300, 100, 0},
        {"colour band", kColourBand, -500, 100, -500, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSurface(600, 12000, 12000);
        LayoutLine line = element(c.showAs, true, c.left, c.top);
        ASSERT_TRUE(print(0, 0, 3600, line, "Edge"));
        EXPECT_FLOAT_EQ(line.DrawLeft, c.drawLeft);
        EXPECT_FLOAT_EQ(line.DrawTop, c.drawTop);
        // Checks the ink as well as the reported position. A letter may start a little right of
        // its box, hence the allowance of 100 twips.
        if (c.showAs == kFont && c.left < 0) {
            const QImage& picture = drawn();
            EXPECT_LE(inkBounds(picture, picture.rect()).left(), edge(100)) << "printed from the page's edge";
        }
    }
}

// With lines of 200 under a limit of 1000, the limit less a line is 800. Line tops fall at 0, 200,
// 400, 600 and 800, so the cases differ in what happens at exactly 800. The cases with originY
// 3000 are already past 1000 on the page and still print from their first line, which shows that
// the limit counts from the label's origin.
TEST_F(LayoutPrint, LinesStayAboveTheBottomLimitWithinTheirOwnLabel)
{
    // A font size whose lines are 200 twips high, under a limit of 1000.
    float points = 0;
    // Tries sizes from 7.5 to 12.5 points in steps of a twentieth and stops at the first whose
    // line height rounds to 200, because the height depends on the installed font.
    for (int twips = 150; twips <= 250 && points == 0; ++twips)
        if (std::nearbyint(arialMetrics(twips / 20.0f).height()) == 200)
            points = twips / 20.0f;
    ASSERT_GT(points, 0);
    const double lh = 200;
    const BottomLimitCase cases[] = {
        // At or below the limit less a line: from the fifth line (800) on, every line prints at 600.
        {"vertical text, label at the page top", kFont, false, 1, 0, {0, 1, 2, 3}},
        {"vertical text, label further down", kFont, false, 1, 3000, {0, 1, 2, 3}},
        {"vertical band", kFontBand, false, 1, 3000, {0, 1, 2, 3}},
        // Strictly below the limit less a line: the fifth line stays, the sixth moves up.
        {"horizontal band", kFontBand, true, 6, 3000, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSurface(600, 12000, 12000);
        LayoutLine line = element(c.showAs, c.horizontal, 100, 0, points);
        line.EH = c.eh;
        // Ten letters set vertically would take ten lines, far beyond the limit. The horizontal
        // band has a single letter, so its further lines come from the band repeating the text
        // downwards.
        ASSERT_TRUE(print(0, c.originY, 1000, line, c.horizontal ? "I" : "IIIIIIIIII"));
        EXPECT_FLOAT_EQ(line.DrawTop, c.originY);
        EXPECT_EQ(inkedLines(drawn(), c.originY, lh, 10), c.lines);
    }
}

TEST_F(LayoutPrint, InvertedCopyIsTurnedHalfRoundToTheRightOfTheFirst)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        makeSurface(600, 6000, 4500);
        // An L looks different after a half turn, so a copy that was only shifted sideways would
        // not match.
        LayoutLine line = element(kFontInverted, horizontal, 500, 300, 40);
        ASSERT_TRUE(print(300, 600, 3600, line, "L"));
        expectTurnedCopyBeside(line);
    }
}

// The box is the same for both directions: the origin plus the element's offset, as in 3000 + 100
// = 3100 and 4000 + 200 = 4200, a width of 1.2 label widths and a height of EH units of gLayUnitY.
TEST_F(LayoutPrint, BarcodesMarkThePageTopAndTakeTheirPrinterBox)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        makeSurface(600, 12000, 12000);
        LayoutLine code = element(kCode128Auto, horizontal, 100, 200);
        code.EH = 10;
        ASSERT_TRUE(print(3000, 4000, 3600, code, "A-0001"));
        EXPECT_FLOAT_EQ(code.DrawLeft, 3100);
        EXPECT_FLOAT_EQ(code.DrawTop, 4200);
        EXPECT_FLOAT_EQ(code.DrawWidth, kLabelWidth * 1.2f);
        EXPECT_FLOAT_EQ(code.DrawHeight, 10 * gLayUnitY);
        const QImage& picture = drawn();
        // The code itself starts at 4200, so ink above 3000 can only belong to the mark.
        const QRect mark = inkBounds(picture, QRect(0, 0, picture.width(), edge(3000)));
        ASSERT_FALSE(mark.isEmpty()) << "the mark at the top of the page";
        EXPECT_LT(mark.right(), edge(3000));
        EXPECT_LT(mark.bottom(), edge(300));
    }
}

TEST_F(LayoutPrint, ClassicLabelPrintsItsFiveLinesArrowsAndABarcodeThatReadsBack)
{
    LayLabel label = classicLabel("barcode.cld", true);
    const QPointF origin = slotOrigin(0);
    // The page ends at the bottom of the label in slot 0, so the picture holds this one label and
    // what is above it.
    makeSurface(600, stock.Dim[0], origin.y() + stock.Dim[1]);
    ASSERT_TRUE(LayLabelPrint(float(origin.x()), float(origin.y()), stock, *painter, label));
    const QFontMetricsF fm = arialMetrics(7);
    // The arrows are part of the measured text: "->" follows the text of element 1 and "<-"
    // precedes that of element 7. Element 10 has none.
    EXPECT_NEAR(label.lines[1].DrawWidth, fm.horizontalAdvance("PATCH 12->"), 0.01);
    EXPECT_NEAR(label.lines[7].DrawWidth, fm.horizontalAdvance("<-RACK 3"), 0.01);
    EXPECT_NEAR(label.lines[10].DrawWidth, fm.horizontalAdvance("CID-0001"), 0.01);
    const QImage& picture = drawn();
    for (const int element : {1, 7, 10, 11, 12, 13}) {
        SCOPED_TRACE(element);
        const LayoutLine& line = label.lines[element];
        EXPECT_FLOAT_EQ(line.DrawTop, float(origin.y()) + line.PT);
        EXPECT_FALSE(
            inkBounds(picture, covered(line.DrawLeft, line.DrawTop, line.DrawWidth, line.DrawHeight)).isEmpty());
    }
    const QRect mark = inkBounds(picture, QRect(0, 0, picture.width(), edge(origin.y())));
    EXPECT_LT(mark.bottom(), edge(300)) << "above the label only the barcode's mark at the page top";
    EXPECT_LT(mark.right(), edge(origin.x()));
    const QRect labelArea = covered(origin.x(), origin.y(), stock.Dim[3], stock.Dim[1]);
    // Equal bounds mean that below the mark's strip nothing was drawn outside the label.
    EXPECT_EQ(inkBounds(picture, QRect(0, edge(300), picture.width(), picture.height())), inkBounds(picture, labelArea))
        << "the barcode's box is wider than the label: it is cut at the label's edge";

    const QString file = appDir() + "/label.png";
    ASSERT_TRUE(picture.save(file));
    // The tool ends its output with a line break, which trimmed() takes off before the comparison.
    EXPECT_EQ(ToolOutput("zbarimg", {"--quiet", "--raw", file}).trimmed(), "CID-0001");
}

// The next label on the page is drawn with the printer as the one before found it.
TEST_F(LayoutPrint, APrintedLabelLeavesThePrintersStateAsItFoundIt)
{
    LayLabel label = classicLabel("state.cld", true);
    const QPointF origin = slotOrigin(1);
    // Pen, font, brush, transform and clip are set to values that differ from a new painter's, so
    // a print that merely reset them to defaults would be noticed.
    const QPen pen(Qt::red, 3);
    const QFont font("Courier", 33);
    // The shift is multiplied on the right, so it is applied after the existing scaling and moves
    // by device units, not by twips.
    const QTransform shifted = painter->transform() * QTransform::fromTranslate(5, 7);
    const QRectF clip(0, 0, 12000, 11000);
    painter->setPen(pen);
    painter->setFont(font);
    painter->setBrush(Qt::green);
    painter->setTransform(shifted);
    // Set after the transform, because a clip rectangle is taken in the coordinates valid at that
    // moment. clipBoundingRect also answers in current coordinates, so it equals `clip` only if
    // the transform was restored too.
    painter->setClipRect(clip);
    ASSERT_TRUE(LayLabelPrint(float(origin.x()), float(origin.y()), stock, *painter, label));
    EXPECT_EQ(painter->pen(), pen);
    EXPECT_EQ(painter->font(), font);
    EXPECT_EQ(painter->brush(), QBrush(Qt::green));
    EXPECT_EQ(painter->transform(), shifted);
    EXPECT_TRUE(painter->hasClipping());
    EXPECT_EQ(painter->clipBoundingRect(), clip);
    EXPECT_EQ(painter->compositionMode(), QPainter::CompositionMode_SourceOver);
}

// Elements 1 and 7 name each other as partner. Plain, they print "PATCH 12->" at 28 and "<-RACK 3"
// at 195 below the origin; toggled, the texts change places while both tops stay. The same label
// is printed in both rounds, so the first must leave its texts as they were.
TEST_F(LayoutPrint, ToggledCopiesPrintTheirTextsAtThePartnersPlaces)
{
    LayLabel label;
    for (LayoutLine& line : label.lines)
        line = element(kFont, true, 28, 0, 7);
    for (const int hidden : {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        label.lines[hidden].Flags.Visible = 0;
    label.lines[1].PT = 28;
    label.lines[1].Flags.ToggleWith = 7;
    label.lines[1].Flags.RightArrow = -1;
    label.lines[7].PT = 195;
    label.lines[7].Flags.ToggleWith = 1;
    label.lines[7].Flags.LeftArrow = -1;
    label.texts[1] = "PATCH 12";
    label.texts[7] = "RACK 3";
    const QFontMetricsF fm = arialMetrics(7);
    const QPointF origin = slotOrigin(3);
    for (const bool toggled : {false, true}) {
        SCOPED_TRACE(toggled ? "toggled" : "plain");
        label.toggled = toggled;
        ASSERT_TRUE(LayLabelPrint(float(origin.x()), float(origin.y()), stock, *painter, label));
        const LayoutLine& top = label.lines[1];
        const LayoutLine& second = label.lines[7];
        EXPECT_FLOAT_EQ(top.DrawTop, float(origin.y()) + 28);
        EXPECT_FLOAT_EQ(second.DrawTop, float(origin.y()) + 195);
        // Toggle option 0: the texts move with their own arrows.
        EXPECT_NEAR(top.DrawWidth, fm.horizontalAdvance(toggled ? "<-RACK 3" : "PATCH 12->"), 0.01);
        EXPECT_NEAR(second.DrawWidth, fm.horizontalAdvance(toggled ? "PATCH 12->" : "<-RACK 3"), 0.01);
    }
}

// The label is printed into a PDF that is turned back into a picture at 96 dots per inch, then
// painted as a preview at the same resolution. Reported positions must agree as floats, ink only
// to within a pixel, which is 15 twips here, since two different renderers draw it.
TEST_F(LayoutPrint, APdfPageOfTheClassicLabelLooksAsThePreview)
{
    const QPointF origin = slotOrigin(0);
    const double pageHeight = origin.y() + stock.Dim[1];
    const QString pdf = appDir() + "/label.pdf";
    LayLabel printed = classicLabel("printed.cld", false);
    {
        // The block ends the painter and then the writer, in that order, so the file is complete
        // before the tools open it.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        // Twips divided by 20 give points. With the margins at 0, the drawing starts at the corner
        // of the paper.
        writer.setPageSize(QPageSize(QSizeF(stock.Dim[0] / 20, pageHeight / 20), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter page(&writer);
        page.setTransform(LayTwipsTransform(writer));
        ASSERT_TRUE(LayLabelPrint(float(origin.x()), float(origin.y()), stock, page, printed));
    }
    // Finding the words shows that the label is stored as text; letters drawn as outlines or as a
    // picture would not be extracted.
    EXPECT_TRUE(ToolOutput("pdftotext", {pdf, "-"}).contains("PATCH 12->"));
    const QString prefix = appDir() + "/page";
    // The output is ignored, since a failed conversion shows up as a null picture below. With
    // -singlefile the name is the prefix plus ".png", without a page number.
    ToolOutput("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, prefix});
    const QImage pdfPage(prefix + ".png");
    ASSERT_FALSE(pdfPage.isNull());

    makeSurface(96, stock.Dim[0], pageHeight);
    // A second label is needed because drawing writes the Draw fields into the label it is given,
    // and the two sets are compared below.
    LayLabel preview = classicLabel("preview.cld", false);
    ASSERT_TRUE(LayLabelPaint(float(origin.x()), float(origin.y()), stock, *painter, preview, false));
    const QImage& screen = drawn();
    EXPECT_NEAR(pdfPage.width(), screen.width(), 1);
    EXPECT_NEAR(pdfPage.height(), screen.height(), 1);
    for (int element = 0; element < LayElementCount; ++element) {
        const LayoutLine& shown = preview.lines[element];
        const LayoutLine& page = printed.lines[element];
        if (!shown.Flags.Visible || preview.texts[element].isEmpty())
            continue;
        SCOPED_TRACE(element);
        EXPECT_FLOAT_EQ(page.DrawLeft, shown.DrawLeft);
        EXPECT_FLOAT_EQ(page.DrawTop, shown.DrawTop);
        EXPECT_FLOAT_EQ(page.DrawWidth, shown.DrawWidth);
        EXPECT_FLOAT_EQ(page.DrawHeight, shown.DrawHeight);
        // One box serves both pictures because they share resolution and page size.
        const QRect box = covered(shown.DrawLeft, shown.DrawTop, shown.DrawWidth, shown.DrawHeight);
        const QRect onScreen = inkBounds(screen, box);
        const QRect onPaper = inkBounds(pdfPage, box);
        ASSERT_FALSE(onScreen.isEmpty());
        EXPECT_NEAR(onPaper.left(), onScreen.left(), 1);
        EXPECT_NEAR(onPaper.right(), onScreen.right(), 1);
        EXPECT_NEAR(onPaper.top(), onScreen.top(), 1);
        EXPECT_NEAR(onPaper.bottom(), onScreen.bottom(), 1);
    }
}
