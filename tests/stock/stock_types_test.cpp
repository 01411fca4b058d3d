/*
 * Tests the table of label stocks, the lookup by code and the painting of a stock's swatch. The
 * table is compared with dimensions in millimetres converted to twips, the unit the painting works
 * in too. Lookups copy a table entry into the caller's record, falling back to the first stock for
 * an unknown code. The Swatch tests paint such a record into an image and read single pixels back.
 * Failures are checked through both the prompt shown and the global gErrRec.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "stock/M_CLTypes.h"
#include "support/QuietProgramFolder.h"
#include "support/ScriptedResponder.h"

namespace {

// What the table should hold for one stock; typeB marks the long stocks, which differ from the
// others in three dimensions.
struct Expected {
    const char* code;
    qint32 colour;
    bool typeB;
};

// A code as typed and the table index it should lead to.
struct StockTypeCase {
    const char* code;
    int index;
};

// The failures of these tests are shown: the prompts they raise are part of what they check.
class StockTypes : public QuietProgramFolderTest {
protected:
    void SetUp() override
    {
        QuietProgramFolderTest::SetUp();
        // Set after the base class has set up, so that nothing done there can switch the prompts
        // off again; TearDown undoes the two steps in reverse order.
        gShowPopups = true;
    }
    void TearDown() override
    {
        gShowPopups = false;
        QuietProgramFolderTest::TearDown();
    }
};

// Packs red into the lowest byte and blue into the third: Rgb(255, 85, 15) gives 0x0F55FF.
constexpr qint32 Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

TEST_F(StockTypes, TableHoldsTheTwelveStocksWithTheirColoursAndGeometry)
{
    const Expected expected[kLabelTypeCount] = {
        {"KT7-W", Rgb(255, 255, 255), false}, {"KT7-R", Rgb(255, 85, 15), false},
        {"KT7-G", Rgb(83, 153, 72), false},   {"KT7-B", Rgb(62, 164, 164), false},
        {"KT7-Y", Rgb(255, 255, 0), false},   {"KT7-O", Rgb(219, 155, 85), false},
        {"KT7-P", Rgb(248, 177, 177), false}, {"KT7-M", Rgb(216, 216, 216), false},
        {"KT7-T", Rgb(244, 205, 179), false}, {"KT7-W/L", Rgb(255, 255, 255), true},
        {"KT7-B/L", Rgb(62, 164, 164), true}, {"KT7-Y/L", Rgb(255, 255, 0), true},
    };
    // Dimensions of the short stocks in millimetres. The long stocks share them except for numbers
    // 1, 7 and 9, which the loop below replaces.
    const float typeA[kLabelTypeDimCount] = {200, 63.53f, 13.5f, 40.5f, 3.1f, 12.5f, 1, 30.5f,
                                             23,  59.8f,  2.3f,  1,     1,    1,     1};

    for (int index = 0; index < kLabelTypeCount; ++index) {
        SCOPED_TRACE(expected[index].code);
        const LabelTypeDim& entry = CLTypesTable()[index];
        // Codes in the table are padded with blanks to a fixed length, so the plain code has to be
        // padded before comparing.
        EXPECT_EQ(entry.StockCode, QString(expected[index].code).leftJustified(kStockCodeLength));
        EXPECT_EQ(entry.Colour, expected[index].colour);
        for (int number = 0; number < kLabelTypeDimCount; ++number) {
            float millimetres = typeA[number];
            if (expected[index].typeB && number == 1)
                millimetres = 127.122f;
            if (expected[index].typeB && number == 7)
                millimetres = 93.6f;
            if (expected[index].typeB && number == 9)
                millimetres = 123.2f;
            // An inch is 1440 twips or 25.4 mm, so 40.5 mm becomes about 2296 twips. The
            // comparison is exact, which needs the table to be worked out in float in a way that
            // rounds to the same value.
            EXPECT_EQ(entry.Dim[number], millimetres * 1440.0f / 25.4f) << "dimension " << number;
        }
    }
}

TEST_F(StockTypes, LookupAndLongStockTestIgnoreCase)
{
    // Blanks around a code and differences in case do not matter to the lookup.
    const StockTypeCase cases[] = {{" kt7-w/l ", 9}, {"KT7-b", 3}, {"KT7-T", 8}, {"kt7-y/L", 11}};
    ScriptedResponder prompts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        LabelTypeDim record;
        EXPECT_TRUE(CLGetLabDim(c.code, record));
        EXPECT_EQ(record.StockCode, CLTypesTable()[c.index].StockCode);
        EXPECT_EQ(record.Dim, CLTypesTable()[c.index].Dim);
    }
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(CLTypeIsLong("kt7-w/l")) << "long stock in any case";
    EXPECT_FALSE(CLTypeIsLong("KT7-W"));
}

TEST_F(StockTypes, UnknownOrEmptyCodeLogsOnceAndGivesTheWhiteTypeAStock)
{
    // A code has to match as a whole: "KT7-W/" is only the start of a long stock's code, and the
    // blank inside "KT7 -W" is not removed.
    for (const char* code : {"", "KT7-X", "KT7-W/", "KT7 -W"}) {
        SCOPED_TRACE(code);
        ScriptedResponder prompts;
        prompts.expectMessage("Invalid Vosta Label Type");
        // The record starts out as the yellow long stock, so finding the white short stock in it
        // afterwards proves that a failed lookup overwrites it.
        LabelTypeDim record = CLTypesTable()[11];
        EXPECT_FALSE(CLGetLabDim(code, record));
        EXPECT_EQ(record.StockCode, CLTypesTable()[0].StockCode);
        EXPECT_EQ(record.Dim, CLTypesTable()[0].Dim);
        EXPECT_EQ(record.Colour, CLTypesTable()[0].Colour);
        EXPECT_EQ(gErrRec.Description, "Invalid Vosta Label Type");
        EXPECT_EQ(gErrRec.Source, "CLGetLabDim - Invalid Vosta Label Type");
        prompts.verifyAllShown();
        EXPECT_EQ(prompts.shown.size(), 1u);
    }
}

// A swatch painted into an image at 15 twips per pixel on a grey ground.
class Swatch : public StockTypes {
protected:
    // At this scale the label's corner at 300, 5700 twips falls on pixel 20, 380, which leaves
    // room above it for the head and below it for the writing area.
    static constexpr double kTwipsPerPixel = 15;
    static constexpr float kX = 300;
    static constexpr float kY = 5700;
    const QColor ground{0x80, 0x80, 0x80};

    // Looks up the stock, paints it and returns the image, checking on the way what CLTypePaint
    // leaves behind in the painter.
    QImage paint(const char* code, bool drawHead)
    {
        EXPECT_TRUE(CLGetLabDim(code, stock));
        // Large enough for the long stock: its head starts near row 26, its writing area ends near
        // row 492 and its right edge is near column 173, so ground stays visible all round.
        QImage image(220, 520, QImage::Format_RGB32);
        image.fill(ground);
        QPainter painter(&image);
        // With this scale set, CLTypePaint can be given positions in twips and still draw on
        // pixels.
        painter.scale(1 / kTwipsPerPixel, 1 / kTwipsPerPixel);
        // A pen and brush that no label uses, so the checks below show whether the painter's own
        // were put back.
        painter.setPen(QPen(Qt::green, 0));
        painter.setBrush(QBrush(Qt::blue, Qt::Dense4Pattern));
        EXPECT_TRUE(CLTypePaint(kX, kY, drawHead, stock, painter));
        EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
        EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
        EXPECT_EQ(painter.brush().style(), Qt::Dense4Pattern);
        // Unlike the pen and brush, the font stays changed. Its size is in twips, 20 to a point,
        // so 14 points are 280.
        EXPECT_EQ(painter.font().pixelSize(), 280) << "14 point, kept";
        EXPECT_TRUE(painter.font().bold());
        return image;
    }
    // The pixel at a position in twips.
    static QColor at(const QImage& image, double x, double y)
    {
        return image.pixelColor(int(x / kTwipsPerPixel), int(y / kTwipsPerPixel));
    }

    LabelTypeDim stock;
};

TEST_F(Swatch, LongStockHasItsWritingAreaBelowAndItsHeadOutlineAbove)
{
    const QImage image = paint("KT7-W/L", true);
    const double width = XMMToTwips(40.5f);
    // The writing area is what the head leaves of the long stock's length: 123.2 mm less 93.6 mm
    // is 29.6 mm.
    const double writing = XMMToTwips(29.6f);
    const double head = XMMToTwips(93.6f);
    // Three pixels, enough to step clear of the outline to either side of it.
    const double inset = 3 * kTwipsPerPixel;
    const double right = kX + width;
    const QColor black(Qt::black);

    // Outline corners and edges of the writing area and the head.
    EXPECT_EQ(at(image, kX, kY + writing / 2), black);
    EXPECT_EQ(at(image, right, kY + writing / 2), black);
    EXPECT_EQ(at(image, kX + inset, kY + writing), black);
    EXPECT_EQ(at(image, kX + inset, kY - head), black);
    EXPECT_EQ(at(image, kX, kY - head / 2), black);
    EXPECT_EQ(at(image, right, kY - head / 2), black);

    // Inside the writing area: the stock's white; inside the head: the ground shows through.
    EXPECT_EQ(at(image, kX + inset, kY + inset), QColor(Qt::white));
    EXPECT_EQ(at(image, right - inset, kY + writing - inset), QColor(Qt::white));
    // The head is an outline only, so the grey ground must show inside it and neither the stock's
    // colour nor the painter's blue brush.
    EXPECT_EQ(at(image, kX + width / 2, kY - head / 2), ground);
    EXPECT_EQ(at(image, kX + inset, kY - inset), ground);

    // Nothing beyond the label.
    EXPECT_EQ(at(image, kX - inset, kY + writing / 2), ground);
    EXPECT_EQ(at(image, right + inset, kY + writing / 2), ground);
    EXPECT_EQ(at(image, kX + inset, kY + writing + inset), ground);
    EXPECT_EQ(at(image, kX + inset, kY - head - inset), ground);
}

TEST_F(Swatch, ImprintIsBlackCentredAcrossTheLabelAtItsDepthAndHeadIsOptional)
{
    const QImage image = paint("KT7-R", false);
    const QColor red(255, 85, 15);
    const double width = XMMToTwips(40.5f);
    const double imprintTop = kY + XMMToTwips(23.0f);
    const double inset = 3 * kTwipsPerPixel;

    EXPECT_EQ(at(image, kX + inset, kY + inset), red);
    EXPECT_EQ(at(image, kX + width / 2, kY - inset), ground) << "no head outline";
    // Where the top edge of a short stock's head would run, had it been asked for.
    EXPECT_EQ(at(image, kX + inset, kY - XMMToTwips(30.5f)), ground);

    // The dark pixels of the imprint lie in its band and to both sides of the label's centre
    // alike; above the band the writing area is plain.
    int firstDark = image.width();
    // Both limits start outside the image, so the first dark pixel sets them both; lastDark still
    // at -1 means that none was found.
    int lastDark = -1;
    // Two pixels are left out at either side, because the black outline would otherwise count as
    // part of the imprint.
    const int firstColumn = int(kX / kTwipsPerPixel) + 2;
    const int lastColumn = int((kX + width) / kTwipsPerPixel) - 2;
    const int bandTop = int(imprintTop / kTwipsPerPixel);
    // The 280 twip font is just under 19 pixels high, so 19 rows from the imprint's top cover it.
    for (int y = bandTop; y < bandTop + 19; ++y) {
        for (int x = firstColumn; x <= lastColumn; ++x) {
            // The stock's red has a grey value of 132, well above the limit, so only the black
            // lettering counts.
            if (qGray(image.pixel(x, y)) < 60) {
                firstDark = std::min(firstDark, x);
                lastDark = std::max(lastDark, x);
            }
        }
    }
    ASSERT_GE(lastDark, 0) << "imprint drawn";
    const double centre = (kX + width / 2) / kTwipsPerPixel;
    // The middle of the dark span is compared with the label's centre, allowing two pixels for the
    // blank space around the letters.
    EXPECT_NEAR((firstDark + lastDark) / 2.0, centre, 2.0);
    // Covers five rows above the imprint and leaves out the row directly over it, where softened
    // letter edges could show.
    for (int y = bandTop - 6; y < bandTop - 1; ++y)
        for (int x = firstColumn; x <= lastColumn; ++x)
            ASSERT_EQ(image.pixelColor(x, y), red) << x << "," << y;
}

TEST_F(Swatch, PainterThatCannotDrawIsLoggedAndGivesFalse)
{
    ScriptedResponder prompts;
    prompts.expectMessage("CLTypePaint");
    // A painter built without a device is not active until begin() is called, so nothing can be
    // drawn with it.
    QPainter inactive;
    EXPECT_FALSE(CLTypePaint(0, 0, true, CLTypesTable()[0], inactive));
    EXPECT_EQ(gErrRec.Number, 91);
    EXPECT_EQ(gErrRec.Source, "CLTypePaint");
    prompts.verifyAllShown();
}

}  // namespace
