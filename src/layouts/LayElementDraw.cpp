#include "layouts/LayElementDraw.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/M_XScreen.h"
#include "layouts/M_Barcode.h"
#include "platform/print/PrinterDevice.h"
#include "platform/ui/Twips.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"

namespace {

constexpr qint16 kShowFont = 0;
constexpr qint16 kShowFontBand = 1;
constexpr qint16 kShowColourBand = 2;
constexpr qint16 kShowFirstBarcode = 3;
constexpr qint16 kShowLastBarcode = 23;
constexpr qint16 kShowFontInverted = 24;
constexpr qint16 kAlignRight = 1;
constexpr qint16 kAlignCentre = 2;
constexpr qint16 kAxisHorizontal = -1;
constexpr qint16 kAxisVertical = 0;
constexpr int kTwipsPerPoint = 20;
constexpr float kLegendFontPoints = 5;
const QColor kGuideColour(0, 255, 255);

// Fonts named in layouts that fontconfig serves with a face of the same metrics.
const QHash<QString, QString>& MetricCompatibleFaces()
{
    static const QHash<QString, QString> faces{
        {"arial", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"courier new", "Liberation Mono"},
        {"times new roman", "Liberation Serif"},
    };
    return faces;
}

QSet<QString> gFontsReported;
// Whether each family asked for is available, found once per run: labels are drawn by the
// thousand with a handful of fonts.
QHash<QString, bool> gFontAvailable;

bool FontAvailable(const QString& family)
{
    const auto known = gFontAvailable.constFind(family);
    if (known != gFontAvailable.cend())
        return *known;
    const QString face = MetricCompatibleFaces().value(family.toLower());
    const bool available =
        !family.isEmpty()
        && (QFontDatabase::hasFamily(family) || (!face.isEmpty() && QFontInfo(QFont(family)).family() == face));
    gFontAvailable.insert(family, available);
    return available;
}

// The font every unavailable layout font is drawn in: the program's own user-interface font.
QString SubstituteFontName() { return Trim(QGuiApplication::font().family()); }

// The face an element's font name is drawn in; an unavailable one is reported once per run.
QString ElementFamily(const QString& storedName)
{
    const QString family = Trim(storedName);
    if (FontAvailable(family))
        return family;
    const QString substitute = SubstituteFontName();
    if (!gFontsReported.contains(family)) {
        gFontsReported.insert(family);
        MsgBox("Please note: \r\nThe font: " + storedName
                   + " is not available. \r\nThis has been substituted to: " + substitute,
               vb::vbExclamation | vb::vbOKOnly, "Layout Font Substitution");
    }
    return substitute;
}

// The widths of the texts drawn, by font and resolution: labels are drawn by the thousand in a few
// fonts, and most of their texts (equipment names with their arrows, comments) repeat from label to
// label.  A font's widths are forgotten when they grow past a bound.
class TextWidths {
public:
    qreal of(const QFont& font, int dpi, const QString& text)
    {
        QHash<QString, qreal>& widths = widthsIn(font, dpi);
        const auto known = widths.constFind(text);
        if (known != widths.cend())
            return *known;
        if (widths.size() >= kTextsKept)
            widths.clear();
        return *widths.insert(text, QFontMetricsF(font).horizontalAdvance(text));
    }

private:
    static constexpr qsizetype kTextsKept = 4096;
    static constexpr size_t kFontsKept = 8;
    struct FontWidths {
        QFont font;
        int dpi;
        QHash<QString, qreal> widths;
    };

    QHash<QString, qreal>& widthsIn(const QFont& font, int dpi)
    {
        const auto known = std::find_if(fonts_.begin(), fonts_.end(),
                                        [&](const FontWidths& kept) { return kept.dpi == dpi && kept.font == font; });
        if (known != fonts_.end())
            return known->widths;
        if (fonts_.size() == kFontsKept)
            fonts_.erase(fonts_.begin());
        return fonts_.emplace_back(FontWidths{font, dpi, {}}).widths;
    }

    std::vector<FontWidths> fonts_;
};

TextWidths gTextWidths;

int FontPixels(float points) { return std::max(1, int(std::lround(points * kTwipsPerPoint))); }

// The font of an element, made once for each stored name, size and style: labels are drawn by the
// thousand in a handful of fonts.
const QFont& ElementFont(const LayoutLine& line)
{
    struct Kept {
        QString storedName;
        int pixels;
        int style;
        QFont font;
    };
    static constexpr size_t kFontsKept = 16;
    static std::vector<Kept> kept;
    const LayoutFlags& flags = line.Flags;
    const int pixels = FontPixels(line.FS);
    const int style = (flags.Bold != 0 ? 1 : 0) | (flags.Italic != 0 ? 2 : 0) | (flags.Underline != 0 ? 4 : 0)
                      | (flags.Strikethrough != 0 ? 8 : 0);
    for (const Kept& font : kept)
        if (font.pixels == pixels && font.style == style && font.storedName == line.FN)
            return font.font;
    QFont font(ElementFamily(line.FN));
    font.setPixelSize(pixels);
    font.setBold(flags.Bold != 0);
    font.setItalic(flags.Italic != 0);
    font.setUnderline(flags.Underline != 0);
    font.setStrikeOut(flags.Strikethrough != 0);
    if (kept.size() == kFontsKept)
        kept.erase(kept.begin());
    return kept.emplace_back(Kept{line.FN, pixels, style, font}).font;
}

qint16 Checked16(double value)
{
    if (!(value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()))
        throw VbError(vbErr::Overflow);
    return qint16(value);
}

qint16 Multiply16(qint32 a, qint32 b) { return Checked16(double(a) * double(b)); }

// Half to even, as the runtime rounds.
double RoundEven(double value) { return std::nearbyint(value); }

void RaiseToOne(qint16& value)
{
    if (value < 1)
        value = 1;
}

// Keeps the painter's state for a scope, also when drawing ends in an error.
class SavedState {
public:
    explicit SavedState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~SavedState() { painter_.restore(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    QPainter& painter_;
};

// Keeps the painter's transform for a scope.
class KeptTransform {
public:
    explicit KeptTransform(QPainter& painter) : painter_(painter), transform_(painter.transform()) {}
    ~KeptTransform() { painter_.setTransform(transform_); }
    KeptTransform(const KeptTransform&) = delete;
    KeptTransform& operator=(const KeptTransform&) = delete;

private:
    QPainter& painter_;
    const QTransform transform_;
};

class ElementPainter {
public:
    ElementPainter(QPainter& painter, const LayElementSurface& surface, LayoutLine& line)
        : p_(painter), surface_(surface), line_(line), flags_(line.Flags)
    {
    }

    void draw(const QString& text, const BandColours& colours, bool leftArrow, bool rightArrow);
    // Whether the printer left a barcode out because it does not fit its box.
    bool barcodeLeftOut() const { return barcodeLeftOut_; }

private:
    void setUpFont();
    QFontMetricsF metrics() const { return QFontMetricsF(p_.font()); }
    float textWidth(const QString& text) const
    {
        return float(gTextWidths.of(p_.font(), p_.device()->logicalDpiY(), text));
    }
    float alignedLeft(float width) const;
    // The height of a line of text, whole twips.
    float lineHeight() const;
    void drawText(float x, float y, const QString& text);
    void drawTurnedText(float x, float y, const QString& text);
    // Where the printer keeps a line: on the page, and above the label's bottom limit.
    float keptLeft(float x) const;
    float keptLine(float y, float lh, bool atLimit) const;
    bool reachesLimit(float y, float lh, bool atLimit) const;
    float printerPixelX(float twips) const;
    float printerPixelY(float twips) const;

    void horizontalText(const QString& s, bool inverted, bool leftArrow, bool rightArrow);
    void verticalText(const QString& s, bool inverted);
    void fontBand(const QString& s);
    void colourBand(const QString& s, const BandColours& colours);
    struct PrintedBar {
        int pixels;
        int wantedPixels;
        double twipsPerPixel;
    };
    void barcode(const QString& s);
    PrintedBar printedNarrowBar(const QString& s) const;
    void barcodeLegend(float x, float ratio);
    void pageTopMark();
    void guideBox();
    void store(float x, float y, float w, float h);

    QPainter& p_;
    const LayElementSurface& surface_;
    LayoutLine& line_;
    const LayoutFlags& flags_;
    bool barcodeLeftOut_ = false;
};

void ElementPainter::draw(const QString& text, const BandColours& colours, bool leftArrow, bool rightArrow)
{
    if (!flags_.Visible)
        return;
    const QString s = RTrim(text);
    if (s.isEmpty())
        return;
    const bool horizontal = flags_.Horizontal != 0;
    switch (flags_.ShowAs) {
    case kShowFont:
    case kShowFontInverted:
        setUpFont();
        if (horizontal)
            horizontalText(s, flags_.ShowAs == kShowFontInverted, leftArrow, rightArrow);
        else
            verticalText(s, flags_.ShowAs == kShowFontInverted);
        break;
    case kShowFontBand:
        setUpFont();
        fontBand(horizontal ? (leftArrow ? "<-" : "") + s + (rightArrow ? "->" : "") : s);
        break;
    case kShowColourBand:
        colourBand(s, colours);
        break;
    default:
        if (flags_.ShowAs >= kShowFirstBarcode && flags_.ShowAs <= kShowLastBarcode)
            barcode(s);
        else if (surface_.printer)
            return;  // the printer has no guide box for a form it cannot draw
        break;
    }
    guideBox();
}

void ElementPainter::setUpFont()
{
    const QFont& font = ElementFont(line_);
    // The elements of a label mostly share one font: the painter keeps the one it holds, with
    // the font engine it found for it.
    if (p_.font() != font)
        p_.setFont(font);
    p_.setPen(XColourToQColor(line_.FC));
}

float ElementPainter::alignedLeft(float width) const
{
    const float anchor = line_.PL + surface_.originX;
    if (flags_.Align == kAlignRight)
        return anchor - width;
    if (flags_.Align == kAlignCentre)
        return anchor - width / 2;
    return anchor;
}

float ElementPainter::lineHeight() const { return Checked16(RoundEven(metrics().height())); }

void ElementPainter::drawText(float x, float y, const QString& text)
{
    p_.drawText(QPointF(x, y + metrics().ascent()), text);
}

// Text turned by 180 degrees about its reference point: it runs leftwards from it, upside down,
// with its cell above the point.
void ElementPainter::drawTurnedText(float x, float y, const QString& text)
{
    const SavedState saved(p_);
    p_.translate(x, y);
    p_.rotate(180);
    p_.drawText(QPointF(0, metrics().ascent()), text);
}

float ElementPainter::keptLeft(float x) const { return surface_.printer && x < 0 ? 0 : x; }

// The limit is applied within the label: the line's place in the label is compared with the
// row pitch, and a line moved up stays in its own label.
bool ElementPainter::reachesLimit(float y, float lh, bool atLimit) const
{
    const float limit = surface_.bottomLimit - lh;
    const float withinLabel = y - surface_.originY;
    return atLimit ? limit <= withinLabel : limit < withinLabel;
}

float ElementPainter::keptLine(float y, float lh, bool atLimit) const
{
    if (!surface_.printer)
        return y;
    if (y < 0)
        y = 0;
    if (reachesLimit(y, lh, atLimit))
        y = surface_.originY + surface_.bottomLimit - 2 * lh;
    return y;
}

float ElementPainter::printerPixelX(float twips) const
{
    const float perPixel = float(1440.0 / p_.device()->logicalDpiX());
    return float(RoundEven(twips / perPixel)) * perPixel;
}

float ElementPainter::printerPixelY(float twips) const
{
    const float perPixel = float(1440.0 / p_.device()->logicalDpiY());
    return float(RoundEven(twips / perPixel)) * perPixel;
}

void ElementPainter::horizontalText(const QString& text, bool inverted, bool leftArrow, bool rightArrow)
{
    const QString s = (leftArrow ? "<-" : "") + text + (rightArrow ? "->" : "");
    const QFontMetricsF fm = metrics();
    const float w = textWidth(s);
    const float h = float(fm.height());
    float x = alignedLeft(w);
    float y = line_.PT + surface_.originY;
    if (surface_.printer) {
        x = std::max(x, 0.0f);
        y = std::max(y, 0.0f);
    }
    drawText(x, y, s);
    store(x, y, w, h);
    if (!inverted)
        return;
    // Read upside down, the arrows of the copy swap ends.
    const QString s2 = (rightArrow ? "<-" : "") + text + (leftArrow ? "->" : "");
    if (surface_.printer) {
        // The printer places the copy on its own pixels, from the first copy's size.
        drawTurnedText(printerPixelX(float(fm.horizontalAdvance("-")) + x + 2 * w), printerPixelY(y + h), s2);
    } else {
        drawTurnedText(x + 2 * float(fm.horizontalAdvance(s2 + "-")), y + float(fm.height()), s2);
    }
}

void ElementPainter::verticalText(const QString& s, bool inverted)
{
    const QFontMetricsF fm = metrics();
    const float lh = lineHeight();
    const qint16 h = Multiply16(qint32(lh), qint32(s.size()));
    const float x = keptLeft(line_.PL + surface_.originX);
    const float top = line_.PT + surface_.originY;
    float w = 0;
    float y = top;
    for (const QChar c : s) {
        w = std::max(w, float(fm.horizontalAdvance(c)));
        y = keptLine(y, lh, true);
        drawText(x, y, c);
        y += lh;
    }
    store(x, top, w, h);
    if (!inverted)
        return;
    // The copy is a second column to the right, read upside down from the bottom; the printer
    // keeps no limit on it.
    const float copyLeft = x + 2 * w + float(fm.horizontalAdvance("-"));
    y = top + lh;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (surface_.printer)
            drawTurnedText(printerPixelX(copyLeft), printerPixelY(y), s.at(i));
        else
            drawTurnedText(copyLeft, y, s.at(i));
        y += lh;
    }
}

void ElementPainter::fontBand(const QString& s)
{
    const QFontMetricsF fm = metrics();
    const float lh = lineHeight();
    const float top = line_.PT + surface_.originY;
    if (flags_.Horizontal) {
        RaiseToOne(line_.EH);
        const float w = textWidth(s);
        const qint16 h = Multiply16(line_.EH, qint32(lh));
        const float x = keptLeft(alignedLeft(w));
        float y = top;
        for (int repeat = 0; repeat < line_.EH; ++repeat) {
            y = keptLine(y, lh, false);
            drawText(x, y, s);
            y += lh;
        }
        store(x, top, w, h);
        return;
    }
    const qint16 h = Multiply16(qint32(lh), qint32(s.size()));
    RaiseToOne(line_.EW);
    const float x = keptLeft(line_.PL + surface_.originX);
    float w = 0;
    float y = top;
    for (const QChar c : s) {
        const QString repeated(line_.EW, c);
        w = std::max(w, float(fm.horizontalAdvance(repeated)));
        y = keptLine(y, lh, true);
        drawText(x, y, repeated);
        y += lh;
    }
    store(x, top, w, h);
}

void ElementPainter::colourBand(const QString& s, const BandColours& colours)
{
    RaiseToOne(line_.EW);
    RaiseToOne(line_.EH);
    const float blockWidth = line_.EW * gLayUnitX;
    const float blockHeight = line_.EH * gLayUnitY;
    const auto n = float(s.size());
    const bool horizontal = flags_.Horizontal != 0;
    const float w = horizontal ? blockWidth * n : blockWidth;
    const float h = horizontal ? blockHeight : blockHeight * n;
    const float x = horizontal ? alignedLeft(w) : line_.PL + surface_.originX;
    const float y = line_.PT + surface_.originY;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A character outside the code page has no colour: its block stays empty.
        const int code = Cp1252Code(s.at(i));
        if (code < 0)
            continue;
        const QRectF block = horizontal ? QRectF(x + blockWidth * i, y, blockWidth, blockHeight)
                                        : QRectF(x, y + blockHeight * i, blockWidth, blockHeight);
        p_.fillRect(block, XColourToQColor(colours[code]));
    }
    store(x, y, w, h);
}

// The barcode goes through the program's barcode control into the painter's device, its box in
// twips.  The painter is taken back to device pixels first, so that the control's narrow bar is
// a count of the device's pixels.  A symbol that does not fit the printer's box even with the
// narrowest module is left out, on the page and in the preview alike.
void ElementPainter::barcode(const QString& s)
{
    BarcodeControl* control = gBarcodeCtl;
    if (!control)
        throw VbError(vbErr::ObjectVariableNotSet);
    if (surface_.printer)
        pageTopMark();
    RaiseToOne(line_.EW);
    RaiseToOne(line_.EH);
    control->setSymbology(flags_.ShowAs - 2);
    control->setAlignment(flags_.Align == kAlignRight ? 1 : flags_.Align == kAlignCentre ? 2 : 0);
    const bool horizontal = flags_.Horizontal != 0;
    control->setOrientation(horizontal ? BarcodeControl::Horizontal : BarcodeControl::VerticalDown);
    qint16 printerPixels = 1;
    qint16 screenPixels = 1;
    float w = 0;
    float h = 0;
    if (surface_.printer) {
        // The printer takes the narrow bar from EW and boxes every barcode, vertical ones too,
        // across 1.2 label widths and EH down.
        BCodeCalcs(line_.EW, kAxisHorizontal, printerPixels, screenPixels);
        w = surface_.labelWidth * 1.2f;
        h = line_.EH * gLayUnitY;
    } else if (horizontal) {
        BCodeCalcs(line_.EW, kAxisHorizontal, printerPixels, screenPixels);
        w = 2 * surface_.labelWidth;
        h = line_.EH * gLayUnitY;
    } else {
        BCodeCalcs(line_.EH, kAxisVertical, printerPixels, screenPixels);
        w = line_.EW * gLayUnitX;
        h = 2 * surface_.labelWidth;
    }
    const float x = line_.PL + surface_.originX;
    const float y = line_.PT + surface_.originY;
    store(x, y, w, h);
    // The screen leaves out what the printer leaves out, and narrows its bars as the printer does.
    const PrintedBar printed = surface_.printer ? PrintedBar{printerPixels, printerPixels, 0} : printedNarrowBar(s);
    if (printed.pixels == 0)
        return;
    const qint16 narrowBar =
        surface_.printer ? printerPixels : qint16(std::max(1, screenPixels * printed.pixels / printed.wantedPixels));
    control->setNarrowBarPixels(narrowBar);
    control->setScaleMode(BarcodeControl::Twips);
    control->setBoxWidth(w);
    control->setBoxHeight(h);
    control->setBoxLeft(x);
    control->setBoxTop(y);
    control->setCaption(s);
    bool drawn = false;
    {
        // The control keeps the rest of the painter's state itself.
        const KeptTransform kept(p_);
        const QPaintDevice& device = *p_.device();
        p_.setTransform(QTransform::fromScale(1440.0 / device.logicalDpiX(), 1440.0 / device.logicalDpiY())
                        * p_.transform());
        drawn = control->Paint(p_);
    }
    if (!drawn) {
        barcodeLeftOut_ = surface_.printer;
        return;
    }
    if (!surface_.printer)
        barcodeLegend(x, float(printed.pixels * printed.twipsPerPixel / (narrowBar * TwipsPerPixelX())));
}

// The narrow bar the printer draws the symbol with in its box of 1.2 label widths: the
// element's, or a narrower one that fits; 0 pixels when the symbol does not fit at all.
ElementPainter::PrintedBar ElementPainter::printedNarrowBar(const QString& s) const
{
    qint16 wantedPixels = 1;
    qint16 screenPixels = 1;
    BCodeCalcs(line_.EW, kAxisHorizontal, wantedPixels, screenPixels);
    const double twipsPerPixel = PrinterTwipsPerPixelX();
    const int pixels =
        BarcodeFittedNarrowBar(BarcodeModules(flags_.ShowAs - 2, s), surface_.labelWidth * 1.2 / twipsPerPixel,
                               wantedPixels, BarcodeNarrowestModulePixels(1440.0 / twipsPerPixel));
    return {pixels, wantedPixels, twipsPerPixel};
}

// Two bars at the top of the picture compare the displayed narrow bar (blue) with the printed
// one (red).
void ElementPainter::barcodeLegend(float x, float ratio)
{
    const float k = float(RoundEven(surface_.labelWidth * 0.75));
    p_.fillRect(QRectF(x, 0, k, 60), QColor(0, 0, 255));
    p_.fillRect(QRectF(x, 70, k * ratio, 60), QColor(255, 0, 0));
    QFont font(SubstituteFontName());
    font.setPixelSize(FontPixels(kLegendFontPoints));
    p_.setFont(font);
    float left = x;
    const struct {
        const char* text;
        QColor colour;
    } parts[] = {{"Barcode Scale: ", Qt::black}, {"Screen", QColor(0, 0, 255)}, {" Printer", QColor(255, 0, 0)}};
    for (const auto& part : parts) {
        p_.setPen(part.colour);
        drawText(left, 130, part.text);
        left += float(metrics().horizontalAdvance(part.text));
    }
}

// Every printed barcode first marks the top of the page with a "-" just left of its label, in
// whatever font the printer holds; the mark belongs to the page, not to the label's clip.
void ElementPainter::pageTopMark()
{
    const float x = surface_.originX - textWidth(QStringLiteral("-|"));
    const bool clipped = p_.hasClipping();
    p_.setClipping(false);
    drawText(x > 0 ? x : 0, 0, "-");
    p_.setClipping(clipped);
}

void ElementPainter::guideBox()
{
    if (!surface_.showGuides || surface_.printer)
        return;
    const SavedState saved(p_);
    LaySetDrawMode(p_, surface_.guideDrawMode);
    p_.setPen(QPen(kGuideColour, 0));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(line_.DrawLeft, line_.DrawTop, line_.DrawWidth, line_.DrawHeight));
}

void ElementPainter::store(float x, float y, float w, float h)
{
    line_.DrawLeft = x;
    line_.DrawTop = y;
    line_.DrawWidth = w;
    line_.DrawHeight = h;
}

}  // namespace

bool LayElementDraw(QPainter& painter, const LayElementSurface& surface, const QString& text, LayoutLine& line,
                    const BandColours& colours, bool leftArrow, bool rightArrow)
{
    if (!painter.isActive())
        throw VbError(vbErr::ObjectVariableNotSet);
    ElementPainter element(painter, surface, line);
    element.draw(text, colours, leftArrow, rightArrow);
    return !element.barcodeLeftOut();
}

void LaySetDrawMode(QPainter& painter, qint16 drawMode)
{
    painter.setCompositionMode(drawMode == 7 ? QPainter::RasterOp_SourceXorDestination
                                             : QPainter::CompositionMode_SourceOver);
}
