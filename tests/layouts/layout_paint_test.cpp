/*
 * Paints layout elements on an in-memory picture and checks both results of a paint: the pixels,
 * and the box that LayLinePaint writes into the line's Draw fields. That box then serves the hit
 * tests and the guide box, and it stays as it was when a later paint has nothing to draw. The
 * fixture makes a 96 dpi surface for each test; tests that need a blank page or another resolution
 * make a new one. Positions are twips, 15 to a pixel at 96 dpi. A failed paint returns false and
 * leaves its details in gErrRec.
 */
#include "LayoutDrawing.h"

#include "core/M_XScreen.h"

namespace {

struct ColourBandCase {
    const char* name;
    bool horizontal;
    qint16 align;
    float left;      // expected DrawLeft
    float width;     // expected DrawWidth
    float height;    // expected DrawHeight
    QPointF second;  // middle of the second block, twips from the drawn top left
};

struct FontFormCase {
    const char* name;
    qint16 showAs;
    bool horizontal;
    qint16 ew, eh;
    double width, height;
};

struct FontChangeCase {
    const char* name;
    int dpi;
    void (*change)(LayoutLine&);
};

struct AlignCase {
    qint16 align;
    double left;
};

struct HitCase {
    float x, y;
    bool hit;
    qint16 element;
};

struct ToggleCase {
    int element;
    bool toggled;
    int drawnWith;
    bool left, right;
};

class LayoutPaint : public LayoutDrawingTest {
protected:
    void SetUp() override
    {
        LayoutDrawingTest::SetUp();
        makeSurface(96, 6000, 4500);
    }

    // The origin 300, 600 is added to the element's own position: one at 1000, 500 is drawn at
    // 1300, 1100. The line is passed by reference because the paint changes it, raising sizes
    // below one and storing the drawn box.
    bool paint(LayoutLine& line, const QString& text, bool left = false, bool right = false, bool guides = false,
               qint16 mode = 13)
    {
        return LayLinePaint(300, 600, kLabelWidth, *painter, text, line, colours, left, right, guides, mode);
    }
};

}  // namespace

TEST_F(LayoutPaint, ColourBandBlocksTakeTheColoursOfTheirCharacters)
{
    colours[65] = XRGB(255, 0, 0);
    colours[66] = XRGB(0, 0, 255);
    const float u = gLayUnitX;
    // Each character's block is EW by EH units, here 2u by 4u. Side by side, two make 4u by 4u
    // with the middle of the second at 3u, 2u; stacked, they make 2u by 8u with it at u, 6u.
    // Centring moves the left edge back by half the width, 2u.
    const ColourBandCase cases[] = {
        {"horizontal", true, 0, 300 + 1000, 4 * u, 4 * u, {3 * u, 2 * u}},
        {"horizontal centred", true, 2, 300 + 1000 - 2 * u, 4 * u, 4 * u, {3 * u, 2 * u}},
        {"vertical ignores the alignment", false, 1, 300 + 1000, 2 * u, 8 * u, {u, 6 * u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a blank page, because the ink bounds below would otherwise take in the
        // blocks of the case before.
        makeSurface(96, 6000, 4500);
        LayoutLine band = element(kColourBand, c.horizontal, 1000, 500);
        band.EW = 2;
        band.EH = 4;
        band.Flags.Align = c.align;
        ASSERT_TRUE(paint(band, "AB"));
        EXPECT_FLOAT_EQ(band.DrawLeft, c.left);
        EXPECT_FLOAT_EQ(band.DrawTop, 1100);
        EXPECT_FLOAT_EQ(band.DrawWidth, c.width);
        EXPECT_FLOAT_EQ(band.DrawHeight, c.height);
        const QImage& picture = drawn();
        const QPointF first(band.DrawLeft + u, band.DrawTop + u);
        const QPointF second = QPointF(band.DrawLeft, band.DrawTop) + c.second;
        EXPECT_EQ(picture.pixel(pixels(first.x()), pixels(first.y())), qRgb(255, 0, 0));
        EXPECT_EQ(picture.pixel(pixels(second.x()), pixels(second.y())), qRgb(0, 0, 255));
        EXPECT_EQ(inkBounds(picture, picture.rect()),
                  covered(band.DrawLeft, band.DrawTop, band.DrawWidth, band.DrawHeight))
            << "nothing outside the blocks";
    }
}

TEST_F(LayoutPaint, ColourBandSizesBelowOneAreRaisedAndCharactersOutsideTheCodePageStayEmpty)
{
    // All entries get the same green, so the white block in the middle can only come from a
    // character that took no colour from the table.
    colours.fill(XRGB(0, 128, 0));
    LayoutLine band = element(kColourBand, true, 1000, 500);
    band.EW = 0;
    band.EH = -3;
    ASSERT_TRUE(paint(band, QString("A") + QChar(0x0100) + "B"));
    EXPECT_EQ(band.EW, 1) << "the caller's record keeps the raised size";
    EXPECT_EQ(band.EH, 1);
    EXPECT_FLOAT_EQ(band.DrawWidth, 3 * gLayUnitX);
    const QImage& picture = drawn();
    const float middle = band.DrawTop + gLayUnitY / 2;
    EXPECT_EQ(picture.pixel(pixels(band.DrawLeft + gLayUnitX * 0.5), pixels(middle)), qRgb(0, 128, 0));
    EXPECT_EQ(picture.pixel(pixels(band.DrawLeft + gLayUnitX * 1.5), pixels(middle)), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(pixels(band.DrawLeft + gLayUnitX * 2.5), pixels(middle)), qRgb(0, 128, 0));
}

TEST_F(LayoutPaint, FontFormsDrawTheirBoxes)
{
    const QFontMetricsF fm = arialMetrics(10);
    // Stacked forms advance by a line height rounded to whole twips, while a single line keeps the
    // exact font height.
    const double lh = std::nearbyint(fm.height());
    // The painted text is "AB" plus two blanks, and the expected widths show the blanks cut before
    // the arrows are added. Only the bands use the sizes: EH gives the horizontal one 3 lines
    // down, EW gives the vertical one 3 characters across, and the remaining sizes change nothing.
    const FontFormCase cases[] = {
        {"text with both arrows", kFont, true, 5, 5, fm.horizontalAdvance("<-AB->"), fm.height()},
        {"inverted text: the box is the first copy", kFontInverted, true, 1, 1, fm.horizontalAdvance("<-AB->"),
         fm.height()},
        {"vertical text has no arrows", kFont, false, 5, 5,
         std::max(fm.horizontalAdvance('A'), fm.horizontalAdvance('B')), 2 * lh},
        {"horizontal band repeats lines down", kFontBand, true, 4, 3, fm.horizontalAdvance("<-AB->"), 3 * lh},
        {"vertical band repeats characters across", kFontBand, false, 3, 9,
         std::max(fm.horizontalAdvance("AAA"), fm.horizontalAdvance("BBB")), 2 * lh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutLine line = element(c.showAs, c.horizontal, 1000, 500);
        line.EW = c.ew;
        line.EH = c.eh;
        ASSERT_TRUE(paint(line, "AB  ", true, true));
        EXPECT_FLOAT_EQ(line.DrawLeft, 1300);
        EXPECT_FLOAT_EQ(line.DrawTop, 1100);
        EXPECT_NEAR(line.DrawWidth, c.width, 0.01);
        EXPECT_NEAR(line.DrawHeight, c.height, 0.01);
    }
}

// Labels repeat their texts in a few fonts: a text drawn again in a font that differs in one
// attribute, or on a surface of another resolution, takes that font's width, not the last one's.
TEST_F(LayoutPaint, TheSameTextInAnotherFontTakesThatFontsWidth)
{
    const auto widthIn = [](const LayoutLine& line) {
        QFont font(line.FN);
        // One point is 20 twips, so a pixel size of FS * 20 gives widths in twips whatever the
        // resolution: 14 points become 280.
        font.setPixelSize(int(std::lround(line.FS * 20)));
        font.setBold(line.Flags.Bold != 0);
        font.setItalic(line.Flags.Italic != 0);
        return QFontMetricsF(font).horizontalAdvance("<-Wide Text->");
    };
    // The order counts: the first font comes back after four others, so a width kept from the last
    // paint would show, and 14 points return at 600 dpi after being measured at 96. Each case
    // starts from a new line, so no change carries over.
    const FontChangeCase cases[] = {
        {"as first drawn", 96, [](LayoutLine&) {}},
        {"larger", 96, [](LayoutLine& line) { line.FS = 14; }},
        {"bold", 96, [](LayoutLine& line) { line.Flags.Bold = -1; }},
        {"italic and bold", 96, [](LayoutLine& line) { line.Flags.Bold = line.Flags.Italic = -1; }},
        {"another family", 96, [](LayoutLine& line) { line.FN = "Courier New"; }},
        {"again as first drawn", 96, [](LayoutLine&) {}},
        {"on a printer's resolution", 600, [](LayoutLine& line) { line.FS = 14; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeSurface(c.dpi, 8000, 2000);
        LayoutLine line = element(kFont, true, 100, 100);
        c.change(line);
        ASSERT_TRUE(paint(line, "Wide Text", true, true));
        EXPECT_NEAR(line.DrawWidth, widthIn(line), 0.01);
    }
}

TEST_F(LayoutPaint, AlignmentPutsTheAnchorAtTheLeftRightOrCentre)
{
    const double width = arialMetrics(10).horizontalAdvance("Text");
    // Alignment 3 is none of left, right or centre and is drawn as left.
    const AlignCase cases[] = {{0, 1300}, {1, 1300 - width}, {2, 1300 - width / 2}, {3, 1300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        LayoutLine line = element(kFont, true, 1000, 500);
        line.Flags.Align = c.align;
        ASSERT_TRUE(paint(line, "Text"));
        EXPECT_NEAR(line.DrawLeft, c.left, 0.01);
    }
}

TEST_F(LayoutPaint, NothingToDrawKeepsTheLastBox)
{
    ScriptedResponder prompts;
    LayoutLine line = element(kFont, true, 1000, 500);
    ASSERT_TRUE(paint(line, "Shown"));
    const LayoutLine before = line;
    ASSERT_TRUE(paint(line, "   ", false, false, true)) << "blanks only: not even the guide box";
    line.Flags.Visible = 0;
    ASSERT_TRUE(paint(line, "Hidden", false, false, true));
    EXPECT_EQ(line.DrawLeft, before.DrawLeft);
    EXPECT_EQ(line.DrawWidth, before.DrawWidth);
    const QImage shownOnly = drawn().copy();

    makeSurface(96, 6000, 4500);
    line = before;
    ASSERT_TRUE(paint(line, "Shown"));
    EXPECT_EQ(drawn(), shownOnly);
}

TEST_F(LayoutPaint, VerticalTextTooTallForSixteenBitsIsLoggedAndDrawsNothing)
{
    // A font size whose lines are 1100 twips high: 30 of them pass 32767.
    float points = 0;
    // Tries sizes one twip apart until the rounded line height is 1100. Points stays 0 if none
    // fits, and the assertion below then stops the test.
    for (int twips = 850; twips <= 1100 && points == 0; ++twips)
        if (std::nearbyint(arialMetrics(twips / 20.0f).height()) == 1100)
            points = twips / 20.0f;
    ASSERT_GT(points, 0);
    LayoutLine line = element(kFont, false, 100, 100, points);
    line.DrawLeft = 7;
    const QString text(30, QChar('X'));
    EXPECT_FALSE(paint(line, text, false, false, true));
    // 6 is Visual Basic's overflow error: 30 * 1100 is 33000. The failed paint also leaves the old
    // DrawLeft of 7 and draws no guide box.
    EXPECT_EQ(gErrRec.Number, 6);
    EXPECT_EQ(gErrRec.Source, "LayLinePaint - " + text);
    EXPECT_EQ(line.DrawLeft, 7);
    EXPECT_TRUE(inkBounds(drawn(), image.rect()).isEmpty());
}

TEST_F(LayoutPaint, HitsGoToTheLowestVisibleIndexWithEdgesIncluded)
{
    LayoutLines lines;
    auto place = [&](int index, float left, float top, float width, float height, bool visible) {
        lines[index] = element(kFont, true, 0, 0);
        lines[index].Flags.Visible = visible ? -1 : 0;
        lines[index].DrawLeft = left;
        lines[index].DrawTop = top;
        lines[index].DrawWidth = width;
        lines[index].DrawHeight = height;
    };
    place(2, 100, 100, 200, 100, false);
    place(5, 100, 100, 200, 100, true);
    place(9, 150, 150, 200, 100, true);
    // Element 5 covers 100 to 300 by 100 to 200, and 9 covers 150 to 350 by 150 to 250, so 300,
    // 200 lies in both and the lower index wins. On a miss the caller's 42 is left untouched.
    const HitCase cases[] = {
        {100, 100, true, 5},  // top left corner; the hidden 2 is never hit
        {300, 200, true, 5},  // bottom right corner, shared with 9
        {350, 250, true, 9}, {350.5f, 250, false, 42}, {99.9f, 150, false, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        qint16 element = 42;
        EXPECT_EQ(LayHitTest(c.x, c.y, element, lines), c.hit);
        EXPECT_EQ(element, c.element);
    }
}

TEST_F(LayoutPaint, LogoIsStretchedIntoItsBoxAndHitOnlyWhenThereIsOne)
{
    QImage logo(2, 2, QImage::Format_RGB32);
    logo.fill(Qt::red);
    LayoutGraphic graphic;
    graphic.LogoSize = 100;
    graphic.LogoLeft = 150;
    graphic.LogoTop = 300;
    graphic.LogoWidth = 600;
    graphic.LogoHeight = 450;
    ASSERT_TRUE(LayGraphicPaint(300, 600, *painter, logo, graphic));
    EXPECT_EQ(graphic.DrawLeft, 450);
    EXPECT_EQ(graphic.DrawTop, 900);
    // 450 and 900 twips are pixels 30 and 60 at 15 twips each, and 600 by 450 twips are 40 by 30
    // pixels.
    EXPECT_EQ(inkBounds(drawn(), image.rect()), QRect(30, 60, 40, 30));
    EXPECT_TRUE(LayLogoHitTest(1050, 1350, graphic)) << "bottom right corner";
    EXPECT_FALSE(LayLogoHitTest(1051, 1350, graphic));
    // A size of 0 means there is no logo, so a point inside the old box no longer hits.
    graphic.LogoSize = 0;
    EXPECT_FALSE(LayLogoHitTest(500, 1000, graphic));
}

TEST_F(LayoutPaint, InvertedCopyIsTurnedHalfRoundToTheRightOfTheFirst)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        makeSurface(96, 6000, 4500);
        LayoutLine line = element(kFontInverted, horizontal, 500, 300, 40);
        // An L looks different after a half turn, so a turned copy can be told from one that was
        // only moved.
        ASSERT_TRUE(paint(line, "L"));
        expectTurnedCopyBeside(line);
    }
}

TEST_F(LayoutPaint, GuideBoxesAndTheDragBoxByXorRestoreThePicture)
{
    LayoutLine line = element(kFont, true, 1000, 500);
    ASSERT_TRUE(paint(line, "Guide"));
    // The painter is ended before the copy so that its drawing is complete in the image. begin()
    // resets the painter's state, which is why the twips transform is set again after each one.
    painter->end();
    const QImage plain = image.copy();
    painter->begin(&image);
    painter->setTransform(LayTwipsTransform(image));
    line.Flags.ShowAs = 25;  // the guide box alone, at the text's place
    LayDragRect(*painter, 200, 200, 900, 600);
    ASSERT_TRUE(paint(line, "Guide", false, false, true, 7));
    painter->end();
    EXPECT_EQ(image.pixel(pixels(200), pixels(500)), qRgb(255, 0, 0)) << "cyan on white by XOR";
    EXPECT_NE(image, plain);
    painter->begin(&image);
    painter->setTransform(LayTwipsTransform(image));
    // The same two boxes again, in the opposite order: a second XOR with the same colour gives
    // back the old pixel, whatever was drawn in between.
    ASSERT_TRUE(paint(line, "Guide", false, false, true, 7));
    LayDragRect(*painter, 200, 200, 900, 600);
    EXPECT_EQ(drawn(), plain);
}

TEST_F(LayoutPaint, AFormItCannotDrawShowsOnlyTheGuideAtTheLastPlace)
{
    LayoutLine line = element(kFont, true, 1000, 500);
    ASSERT_TRUE(paint(line, "Text"));
    makeSurface(96, 6000, 4500);
    // 25 is no known kind, so the guide can only use the box stored by the paint above.
    line.Flags.ShowAs = 25;
    ASSERT_TRUE(paint(line, "Text", false, false, true));
    const QImage& picture = drawn();
    // A QRect made from two points includes both corners, so the guide's right and bottom lines
    // count as part of the bounds.
    EXPECT_EQ(inkBounds(picture, picture.rect()),
              QRect(QPoint(pixels(line.DrawLeft), pixels(line.DrawTop)),
                    QPoint(pixels(line.DrawLeft + line.DrawWidth), pixels(line.DrawTop + line.DrawHeight))));
    EXPECT_EQ(picture.pixel(pixels(line.DrawLeft), pixels(line.DrawTop)), qRgb(0, 255, 255));
}

TEST_F(LayoutPaint, AnUnavailableFontIsReportedOncePerRunAndSubstituted)
{
    ScriptedResponder prompts;
    prompts.expectMessage("The font: NoSuchFace 12 is not available. \r\nThis has been substituted to: ");
    LayoutLine missing = element(kFont, true, 1000, 500);
    missing.FN = "NoSuchFace 12";
    LayoutLine arial = element(kFont, true, 1000, 900);
    for (int paintEvent = 0; paintEvent < 2; ++paintEvent) {
        ASSERT_TRUE(paint(missing, "Text"));
        ASSERT_TRUE(paint(arial, "Text")) << "Arial is served by a face of its metrics";
    }
    prompts.verifyAllShown();
    // verifyAllShown covers that the message came; the count covers that it came once in two
    // rounds and that Arial raised none.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, "Layout Font Substitution");
    EXPECT_EQ(prompts.shown[0].buttons, vb::vbExclamation);
    EXPECT_GT(missing.DrawWidth, 0);
}

TEST_F(LayoutPaint, BarcodeFillsItsBoxAndDrawsTheScaleLegend)
{
    LayoutLine code = element(kCode128Auto, true, 100, 900);
    code.EW = 0;
    code.EH = 20;
    ASSERT_TRUE(paint(code, "A-0001  "));
    EXPECT_EQ(code.EW, 1);
    EXPECT_FLOAT_EQ(code.DrawLeft, 400);
    EXPECT_FLOAT_EQ(code.DrawTop, 1500);
    EXPECT_FLOAT_EQ(code.DrawWidth, 2 * kLabelWidth);
    EXPECT_FLOAT_EQ(code.DrawHeight, 20 * gLayUnitY);
    const QImage& picture = drawn();
    // Only the rows of the box are searched, because the legend at the top of the picture has ink
    // too.
    const QRect bars = inkBounds(picture, QRect(0, pixels(code.DrawTop), picture.width(), pixels(code.DrawHeight)));
    // Ten modules of one pixel keep the quiet zone before the bars.
    EXPECT_EQ(bars.left(), edge(400) + 10);
    EXPECT_EQ(bars.top(), edge(code.DrawTop));
    EXPECT_NEAR(bars.bottom(), edge(code.DrawTop + code.DrawHeight) - 1, 1);
    EXPECT_EQ(picture.pixel(pixels(410), pixels(30)), qRgb(0, 0, 255)) << "the screen's bar at the top";
    EXPECT_EQ(picture.pixel(pixels(410), pixels(100)), qRgb(255, 0, 0)) << "the printer's bar under it";
    EXPECT_EQ(gErrRec.Number, 0);
}

// The screen leaves out a barcode that the printer leaves out: thirty characters of Code 128 do
// not fit its box of 1.2 label widths even with its narrowest module.
TEST_F(LayoutPaint, ABarcodeTooLongForThePrintersBoxIsNotDrawn)
{
    LayoutLine code = element(kCode128Auto, true, 100, 900);
    code.EH = 20;
    ASSERT_TRUE(paint(code, "CABLE-RACK-ROW-12-PANEL-B-0042"));
    // Leaving the barcode out counts as success and logs no error, unlike a text that the
    // symbology cannot encode.
    EXPECT_EQ(gErrRec.Number, 0);
    EXPECT_FLOAT_EQ(code.DrawWidth, 2 * kLabelWidth) << "its box is kept";
    const QImage& picture = drawn();
    EXPECT_TRUE(inkBounds(picture, QRect(0, pixels(code.DrawTop), picture.width(), pixels(code.DrawHeight))).isEmpty());
}

TEST_F(LayoutPaint, ABarcodeItsSymbologyCannotEncodeIsLogged)
{
    LayoutLine code = element(15, true, 100, 900);  // EAN-13 takes digits only
    EXPECT_FALSE(paint(code, "ABC"));
    EXPECT_EQ(gErrRec.Number, 380);
    EXPECT_EQ(gErrRec.Source, "LayLinePaint - ABC");
}

TEST_F(LayoutPaint, ToggledElementsTakeThePartnersRecordAndChosenArrows)
{
    LayoutLines lines;
    for (LayoutLine& line : lines)
        line = element(kFont, true, 0, 0);
    lines[1].Flags.ToggleWith = 7;
    lines[1].Flags.RightArrow = -1;
    lines[7].Flags.ToggleWith = 1;
    lines[7].Flags.LeftArrow = -1;
    lines[7].Flags.ToggleOption = 1;
    const ToggleCase cases[] = {
        {1, false, 1, false, true}, {1, true, 7, false, true}, {7, true, 1, false, true}, {3, true, 3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.element << (c.toggled ? " toggled" : ""));
        const LayDrawnElement drawn = LayToggledElement(lines, c.element, c.toggled);
        // Addresses are compared, not contents: the result points into lines, so lines must
        // outlive it.
        EXPECT_EQ(drawn.line, &lines[c.drawnWith]);
        EXPECT_EQ(drawn.leftArrow, c.left);
        EXPECT_EQ(drawn.rightArrow, c.right);
    }
}
