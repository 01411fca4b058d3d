/*
 * Tests a barcode control by painting it into a white image and measuring the black pixels.
 * Control() builds a configured control, Render() paints it, and BlackBounds() and BlackRuns()
 * reduce the picture to an outline and a list of bar widths that can be worked out from module
 * counts. The expected positions include the quiet zone, which is part of the symbol's length but
 * leaves no black pixels. Values and captions the control rejects arrive as VbError exceptions,
 * which ErrorOf() turns into numbers.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/barcode/BarcodeControl.h"
#include "platform/vb/VbError.h"

namespace {

struct ModuleCountCase {
    qint32 type;
    const char* caption;
    // Modules from the first bar to the last, without the quiet zones.
    int modules;
};

struct AlignmentCase {
    qint32 alignment;
    // The x of the first black pixel, quiet zone already added, not the edge of the box.
    int left;
};

struct CaptionCase {
    qint32 type;
    const char* caption;
};

struct BarRun {
    int start;
    int length;
    bool operator==(const BarRun&) const = default;
};

// Compares the full colour value, so only pure black counts; a grey pixel from smoothed edges
// would shorten a bar and fail the tests.
bool IsBlack(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }

// The black runs along one row (or one column) of the image.
std::vector<BarRun> BlackRuns(const QImage& image, int line, Qt::Orientation along)
{
    std::vector<BarRun> runs;
    // line is a y for horizontal runs and an x for vertical ones; i moves along the other axis.
    const int extent = along == Qt::Horizontal ? image.width() : image.height();
    for (int i = 0; i < extent; ++i) {
        const bool black = along == Qt::Horizontal ? IsBlack(image, i, line) : IsBlack(image, line, i);
        if (!black)
            continue;
        // A black pixel directly after the last run extends it; after a white gap it starts a new
        // one.
        if (!runs.empty() && runs.back().start + runs.back().length == i)
            ++runs.back().length;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

std::vector<int> Lengths(const std::vector<BarRun>& runs)
{
    std::vector<int> lengths;
    for (const BarRun& run : runs)
        lengths.push_back(run.length);
    return lengths;
}

QRect BlackBounds(const QImage& image)
{
    // Uniting with a null QRect gives the other rectangle, so the first black pixel sets the
    // bounds. An image without black returns a null rectangle, for which isEmpty() is true.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsBlack(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A control set up as a renderer sets it, with the box in pixels unless told otherwise.
std::unique_ptr<BarcodeControl> Control(qint32 type, const QString& caption, QRect box, qint16 narrowBar = 2,
                                        qint32 orientation = BarcodeControl::Horizontal,
                                        qint32 alignment = BarcodeControl::AlignLeft)
{
    auto control = std::make_unique<BarcodeControl>();
    control->setSymbology(type);
    control->setAlignment(alignment);
    control->setOrientation(orientation);
    control->setNarrowBarPixels(narrowBar);
    control->setScaleMode(BarcodeControl::Pixels);
    control->setBoxWidth(float(box.width()));
    control->setBoxHeight(float(box.height()));
    control->setBoxLeft(float(box.left()));
    control->setBoxTop(float(box.top()));
    control->setCaption(caption);
    return control;
}

QImage Render(const std::unique_ptr<BarcodeControl>& control, const QTransform& transform = {})
{
    // Larger than the widest box used (10 + 400) and than the moved and scaled ones, so the image
    // edge cannot cut a symbol and falsify its bounds.
    QImage image(420, 420, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setTransform(transform);
    // Paint's result is dropped here; a test that needs to know whether anything was drawn has to
    // call Paint itself.
    control->Paint(painter);
    return image;
}

// Returns 0 when nothing is thrown. Other exception types are not caught and fail the test.
int ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const VbError& error) {
        return error.Number;
    }
    return 0;
}

// Code 39 and Code 128 keep ten modules clear on either side of the bars.
constexpr int kQuietModules = 10;
constexpr qint32 kCode39 = 3;
constexpr qint32 kCode128B = 7;
constexpr qint32 kCode128C = 8;
constexpr qint32 kCode128Auto = 18;
const QRect kWideBox(10, 10, 300, 40);

}  // namespace

TEST(BarcodeControl, Code39BarsAreWholeNarrowBarWidths)
{
    // *AB*: four characters of 12 modules and three gaps of 1, five bars each, wide = 2 narrow,
    // after the quiet zone.
    const QImage image = Render(Control(kCode39, "AB", kWideBox, 2));
    // The 51 modules are 4 * 12 + 3. At 2 pixels each they cover 102 pixels, starting 20 pixels
    // into the box at x = 30.
    EXPECT_EQ(BlackBounds(image), QRect(10 + kQuietModules * 2, 10, 51 * 2, 40));
    // Row 30 cuts through the bars, as the box covers rows 10 to 49.
    const std::vector<BarRun> runs = BlackRuns(image, 30, Qt::Horizontal);
    ASSERT_EQ(runs.size(), 20u);
    const std::vector<int> lengths = Lengths(runs);
    EXPECT_EQ(*std::min_element(lengths.begin(), lengths.end()), 2);
    EXPECT_EQ(*std::max_element(lengths.begin(), lengths.end()), 4);
}

TEST(BarcodeControl, Code128ModuleCountsInATwipsBox)
{
    // Start, two (or four) symbols, check symbol: 11 modules each; the stop symbol has 13.
    const ModuleCountCase cases[] = {{kCode128Auto, "1234", 57}, {kCode128C, "123", 57}, {kCode128B, "1234", 79}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The empty rectangle sets a width and height of 0, which the setters accept; the real box
        // follows in twips.
        const auto control = Control(c.type, c.caption, {}, 3);
        control->setScaleMode(BarcodeControl::Twips);  // 15 twips a pixel on a 96 dpi image
        control->setBoxLeft(150);
        control->setBoxTop(150);
        control->setBoxWidth(6000);
        control->setBoxHeight(600);
        const QImage image = Render(control);
        // 150 twips are 10 pixels and 600 are 40. The longest symbol with its quiet zones, 99 * 3
        // = 297 pixels, fits the box of 6000 / 15 = 400 without being narrowed.
        EXPECT_EQ(BlackBounds(image), QRect(10 + kQuietModules * 3, 10, c.modules * 3, 40));
        const std::vector<int> lengths = Lengths(BlackRuns(image, 30, Qt::Horizontal));
        EXPECT_EQ(*std::min_element(lengths.begin(), lengths.end()), 3);
    }
}

TEST(BarcodeControl, AlignsTheSymbolInItsBoxAndFollowsThePaintersTransform)
{
    // The symbol is 102 pixels of bars plus 20 of quiet zone on each side, 142 in all. That puts
    // the first bar at 30, 188 or 109.
    const AlignmentCase cases[] = {{BarcodeControl::AlignLeft, 10 + 20},
                                   {BarcodeControl::AlignRight, 10 + 300 - 102 - 20},
                                   {BarcodeControl::AlignCentre, 10 + (300 - 142) / 2 + 20}};
    for (const auto& c : cases) {
        const auto control = Control(kCode39, "AB", kWideBox, 2, BarcodeControl::Horizontal, c.alignment);
        EXPECT_EQ(BlackBounds(Render(control)), QRect(c.left, 10, 102, 40)) << c.alignment;
        EXPECT_EQ(BlackBounds(Render(control, QTransform::fromTranslate(40, 300))), QRect(c.left + 40, 310, 102, 40))
            << "a label placed lower on the page takes its barcode with it";
    }
    // 142 pixels still fit the 150-pixel box, so the narrow bar stays 2 and only the transform
    // changes the size: x becomes 2 * 30 = 60 and the width 2 * 102 = 204.
    const auto control = Control(kCode39, "AB", QRect(10, 10, 150, 40), 2);
    EXPECT_EQ(BlackBounds(Render(control, QTransform::fromScale(2, 3))), QRect(20 + 40, 30, 204, 120))
        << "a scaled painter scales the box and the narrow bar";
}

TEST(BarcodeControl, TurnsTheSymbolInItsBox)
{
    const std::vector<int> horizontal =
        Lengths(BlackRuns(Render(Control(kCode39, "AB1", kWideBox)), 30, Qt::Horizontal));
    std::vector<int> reversed(horizontal.rbegin(), horizontal.rend());
    // The orientation checks compare bar order, so they would prove nothing with a caption whose
    // widths read the same both ways.
    ASSERT_NE(horizontal, reversed);
    const QRect tallBox(10, 10, 40, 300);
    // *AB1* has 5 * 12 + 4 = 64 modules at 2 pixels.
    const int length = 64 * 2;

    const int quiet = kQuietModules * 2;
    const QImage down = Render(Control(kCode39, "AB1", tallBox, 2, BarcodeControl::VerticalDown));
    EXPECT_EQ(BlackBounds(down), QRect(10, 10 + quiet, 40, length));
    EXPECT_EQ(Lengths(BlackRuns(down, 30, Qt::Vertical)), horizontal);

    const QImage up = Render(Control(kCode39, "AB1", tallBox, 2, BarcodeControl::VerticalUp));
    // Reading upwards, the symbol starts at the bottom edge of the box, so its quiet zone is taken
    // off 310 and the widths appear reversed from top to bottom.
    EXPECT_EQ(BlackBounds(up), QRect(10, 310 - quiet - length, 40, length));
    EXPECT_EQ(Lengths(BlackRuns(up, 30, Qt::Vertical)), reversed);

    const QImage turned = Render(Control(kCode39, "AB1", kWideBox, 2, BarcodeControl::UpsideDown));
    EXPECT_EQ(BlackBounds(turned), QRect(310 - quiet - length, 10, length, 40));
    EXPECT_EQ(Lengths(BlackRuns(turned, 30, Qt::Horizontal)), reversed);
}

// A symbol longer than its box at its narrow bar is drawn whole with narrower bars, its quiet
// zones kept; one that does not fit even with one-pixel bars is not drawn at all.
TEST(BarcodeControl, DrawsTheWholeSymbolInItsBoxOrNothing)
{
    const QRect box(50, 50, 100, 20);
    // *ABC*: 64 modules and two quiet zones of 10 fit 100 pixels only at one pixel a module.
    const auto narrowed = Control(kCode39, "ABC", box, 5);
    // At the requested 5 pixels the 84 modules would need 420 pixels; at 2 they still need 168.
    QImage image = Render(narrowed);
    EXPECT_EQ(BlackBounds(image), QRect(50 + kQuietModules, 50, 64, 20));

    // Ten characters make 10 * 12 + 9 = 129 modules, or 149 with the quiet zones, which is too
    // long for 100 pixels even at one pixel each.
    const auto tooLong = Control(kCode39, "ABCDEFGH", box, 5);
    image = QImage(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_FALSE(tooLong->Paint(painter));
    // Ends painting before the pixels are read.
    painter.end();
    EXPECT_TRUE(BlackBounds(image).isEmpty());

    EXPECT_EQ(BarcodeModules(kCode39, "ABC"), 64 + 2 * kQuietModules);
    EXPECT_EQ(BarcodeFittedNarrowBar(84, 100, 5, 1), 1);
    EXPECT_EQ(BarcodeFittedNarrowBar(84, 1000, 5, 1), 5) << "a symbol that fits keeps its narrow bar";
    // 400 / 84 allows 4 pixels at most, less than the minimum of 6, so the result is 0, meaning
    // the symbol cannot be drawn.
    EXPECT_EQ(BarcodeFittedNarrowBar(84, 400, 5, 6), 0) << "not below the narrowest module";
    EXPECT_EQ(BarcodeNarrowestModulePixels(600), 4);
    EXPECT_EQ(BarcodeNarrowestModulePixels(96), 1);
}

TEST(BarcodeControl, EveryTypeDrawsATypicalCableID)
{
    // Indexed by type - 1, so the order must follow the type numbers 1 to 21.
    const char* captions[21] = {"1001", "1001",     "CAB-1001", "1001",     "Cab-1001",     "CAB-1001", "Cab-1001",
                                "1001", "1001",     "1001",     "CAB-1001", "Cab-1001",     "1001",     "1001",
                                "1001", "CAB-1001", "Cab-1001", "Cab-1001", "[90]CAB-1001", "1001",     "CAB1001"};
    const QRect box(10, 10, 400, 60);
    for (qint32 type = 1; type <= 21; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type << " " << captions[type - 1]);
        QImage image;
        ASSERT_NO_THROW(image = Render(Control(type, captions[type - 1], box, 1)));
        const QRect bounds = BlackBounds(image);
        EXPECT_FALSE(bounds.isEmpty());
        // The union equals the box only if no black pixel lies outside it.
        EXPECT_EQ(bounds.united(box), box);
        EXPECT_LE(bounds.left(), 10 + 12) << "left aligned, after its quiet zone";
    }
    // Other spellings of the article numbers and of UCC/EAN-128 data.
    const CaptionCase others[] = {{13, "4006381333931"}, {14, "40123455"}, {9, "036000291452"}, {20, "01234565"},
                                  {19, "(90)CAB-1001"},  {19, "CAB-1001"}, {4, "C1001D"}};
    for (const auto& c : others)
        EXPECT_NO_THROW(Render(Control(c.type, c.caption, box, 1))) << c.type << " " << c.caption;
}

TEST(BarcodeControl, CaptionsATypeCannotEncodeRaiseError380AndDrawNothing)
{
    // The digits 400638133393 with alternating weights 1 and 3 add up to 89, so the check digit
    // must be 1; the caption ending in 2 is refused.
    const CaptionCase cases[] = {
        {2, "12A"},        {4, "A1001"},         {8, "12A"},
        {11, "CAB_1"},     {13, "CAB1"},         {13, "4006381333932"} /* wrong check digit */,
        {14, "123456789"}, {9, "1234567890123"}, {21, "CAB-1"},
        {3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.caption);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The lambda covers both building and painting, so the test accepts the error from either
        // step.
        EXPECT_EQ(ErrorOf([&] { Control(c.type, c.caption, QRect(0, 0, 100, 100))->Paint(painter); }), 380);
        painter.end();
        EXPECT_TRUE(BlackBounds(image).isEmpty());
    }
}

TEST(BarcodeControl, InvalidMemberValuesRaiseError380)
{
    BarcodeControl control;
    // std::function gives the lambdas one common type for the array. The symbology is tried just
    // outside both ends of its range, 1 to 21.
    const std::function<void()> writes[] = {
        [&] { control.setSymbology(0); },       [&] { control.setSymbology(22); },
        [&] { control.setAlignment(3); },       [&] { control.setOrientation(4); },
        [&] { control.setNarrowBarPixels(0); }, [&] { control.setScaleMode(0); },
        [&] { control.setScaleMode(4); },       [&] { control.setBoxWidth(-1); },
        [&] { control.setBoxHeight(-0.5f); },
    };
    for (const auto& write : writes)
        EXPECT_EQ(ErrorOf(write), 380);
}
