/*
 * Turns a caption into bars with the zint library and paints them in whole device pixels.
 * BarcodeControl checks members as they are set and hands its BarcodeSpec to PaintBarcode, which
 * can also be called with a spec filled directly. There EncodeBars yields a list of rectangles,
 * BarcodeFittedNarrowBar picks the module width, and SymbolFrame turns each bar into the box.
 * BarcodeModules and the two sizing functions let a caller work out beforehand whether a symbol
 * fits. Encoding failures and bad member values leave as VbError, while a box that is too small
 * gives false.
 */
#include "platform/barcode/BarcodeControl.h"

#include <zint.h>

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/barcode/BarcodeTypes.h"
#include "platform/vb/VbError.h"

namespace {

constexpr qint32 kErrInvalidPropertyValue = 380;
constexpr int kZintForeground = -1;
// zint lays a module out as two units of its vectors at scale 1.
constexpr double kZintUnitsPerModule = 2.0;
// The narrowest module printed: narrower bars blur into each other on paper and in scans.
constexpr double kNarrowestModuleInches = 1.0 / 6.0 / 25.4;

void RequireInRange(qint32 value, qint32 lowest, qint32 highest)
{
    if (value < lowest || value > highest)
        throw VbError(kErrInvalidPropertyValue);
}

// How many of a scale mode's units make an inch; 0 for the device's own pixels.
double UnitsPerInch(qint16 scaleMode)
{
    static constexpr std::pair<qint16, double> kUnitsPerInch[] = {{BarcodeControl::Twips, 1440.0},
                                                                  {BarcodeControl::Points, 72.0},
                                                                  {BarcodeControl::Inches, 1.0},
                                                                  {BarcodeControl::Millimeters, 25.4},
                                                                  {BarcodeControl::Centimeters, 2.54}};
    for (const auto& [mode, units] : kUnitsPerInch)
        if (mode == scaleMode)
            return units;
    // Unknown modes also give 0, which is why setScaleMode tests Pixels separately: 3 is accepted
    // and 4 refused. PaintBarcode takes 0 as one unit per pixel.
    return 0.0;
}

using ZintSymbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// The caption encoded as the barcode type and laid out by zint as bars, with the quiet zones the
// symbology asks for on either side.
ZintSymbol EncodeBars(int type, const QString& caption)
{
    const barcode::ZintEncoding encoding = barcode::BarcodeEncodingFor(type, caption);
    ZintSymbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        throw std::bad_alloc();
    symbol->symbology = encoding.symbology;
    symbol->option_2 = encoding.option2;
    symbol->input_mode = encoding.inputMode;
    symbol->show_hrt = 0;
    // Scale 1 belongs with kZintUnitsPerModule: another scale would change the vector units per
    // module and so the module counts.
    symbol->scale = 1.0f;
    symbol->output_options = BARCODE_QUIET_ZONES;
    // zint's warnings lie below ZINT_ERROR and let the symbol pass. The layout result replaces the
    // encoding result, so the one check below catches a failure of either step. The library's text
    // is copied into the exception before the symbol is freed.
    int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(encoding.data.constData()),
                                 int(encoding.data.size()));
    if (result < ZINT_ERROR)
        result = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (result >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        throw VbError(kErrInvalidPropertyValue,
                      barcode::BarcodeTypeName(type) + ": " + QString::fromLatin1(symbol->errtxt));
    return symbol;
}

// Places rectangles given along the symbol (u across its length, v across its bars) into the
// box turned as the orientation says.
class SymbolFrame {
public:
    SymbolFrame(const QRect& box, qint32 orientation) : box_(box), orientation_(orientation) {}

    bool vertical() const
    {
        return orientation_ == BarcodeControl::VerticalDown || orientation_ == BarcodeControl::VerticalUp;
    }
    int length() const { return vertical() ? box_.height() : box_.width(); }
    int thickness() const { return vertical() ? box_.width() : box_.height(); }

    QRect place(int u, int v, int du, int dv) const
    {
        // These edges lie one past the last pixel, where QRect::right() and bottom() would be one
        // short. In a box 100 wide and 40 high at (0, 0), a bar with u 10 and du 2 lands at x =
        // 100 - 10 - 2 = 88 when upside down.
        const int right = box_.left() + box_.width();
        const int bottom = box_.top() + box_.height();
        switch (orientation_) {
        case BarcodeControl::UpsideDown:
            return {right - u - du, bottom - v - dv, du, dv};
        case BarcodeControl::VerticalDown:
            return {right - v - dv, box_.top() + u, dv, du};
        case BarcodeControl::VerticalUp:
            return {box_.left() + v, bottom - u - du, dv, du};
        default:
            return {box_.left() + u, box_.top() + v, du, dv};
        }
    }

private:
    QRect box_;
    qint32 orientation_;
};

}  // namespace

void BarcodeControl::setSymbology(qint32 value)
{
    RequireInRange(value, barcode::kFirstType, barcode::kLastType);
    spec_.Symbology = value;
}

void BarcodeControl::setAlignment(qint32 value)
{
    RequireInRange(value, AlignLeft, AlignCentre);
    spec_.Alignment = value;
}

void BarcodeControl::setOrientation(qint32 value)
{
    RequireInRange(value, Horizontal, VerticalUp);
    spec_.Orientation = value;
}

void BarcodeControl::setNarrowBarPixels(qint16 value)
{
    RequireInRange(value, 1, std::numeric_limits<qint16>::max());
    spec_.NarrowBarPixels = value;
}

void BarcodeControl::setScaleMode(qint16 value)
{
    if (value != Pixels && UnitsPerInch(value) == 0.0)
        throw VbError(kErrInvalidPropertyValue);
    spec_.ScaleMode = value;
}

void BarcodeControl::setBoxWidth(float value)
{
    // Written as a negated test so that NaN is refused along with negative widths.
    if (!(value >= 0))
        throw VbError(kErrInvalidPropertyValue);
    spec_.BoxWidth = value;
}

void BarcodeControl::setBoxHeight(float value)
{
    if (!(value >= 0))
        throw VbError(kErrInvalidPropertyValue);
    spec_.BoxHeight = value;
}

void BarcodeControl::setBoxLeft(float value) { spec_.BoxLeft = value; }
void BarcodeControl::setBoxTop(float value) { spec_.BoxTop = value; }

bool BarcodeControl::Paint(QPainter& painter) const { return PaintBarcode(painter, spec_); }

int BarcodeModules(qint32 symbology, const QString& caption)
{
    const ZintSymbol symbol = EncodeBars(symbology, caption);
    return int(std::lround(symbol->vector->width / kZintUnitsPerModule));
}

int BarcodeNarrowestModulePixels(double pixelsPerInch)
{
    // At 600 pixels per inch a sixth of a millimetre is about 3.94 pixels and gives 4; at 96 it is
    // about 0.63 and gives 1. The tiny subtraction stops a rounding error just above a whole
    // number from adding a pixel.
    return std::max(1, int(std::ceil(kNarrowestModuleInches * pixelsPerInch - 1e-9)));
}

int BarcodeFittedNarrowBar(int modules, double lengthPixels, int wantedPixels, int narrowestPixels)
{
    if (modules <= 0)
        return wantedPixels;
    // 100 modules in 250 pixels allow at most 2 pixels each, so a wanted 4 becomes 2; if the
    // narrowest allowed is 3, the answer is 0.
    const int widest = int(std::floor(lengthPixels / modules + 1e-9));
    const int fitted = std::min(wantedPixels, widest);
    return fitted >= narrowestPixels ? fitted : 0;
}

bool PaintBarcode(QPainter& painter, const BarcodeSpec& spec)
{
    const QPaintDevice* device = painter.device();
    if (!painter.isActive() || !device)
        throw VbError(vbErr::InvalidProcedureCall);
    const ZintSymbol symbol = EncodeBars(spec.Symbology, spec.Caption);

    // The box in the device's pixels, through the painter's translation and scale.
    const double unitsPerInch = UnitsPerInch(spec.ScaleMode);
    // A box 50.8 millimetres wide at 300 dpi is 50.8 * 300 / 25.4 = 600 pixels before the
    // painter's own scale applies.
    const double scaleX = unitsPerInch > 0 ? device->logicalDpiX() / unitsPerInch : 1.0;
    const double scaleY = unitsPerInch > 0 ? device->logicalDpiY() / unitsPerInch : 1.0;
    const QTransform& transform = painter.transform();
    const QRectF logicalBox(spec.BoxLeft * scaleX, spec.BoxTop * scaleY, spec.BoxWidth * scaleX,
                            spec.BoxHeight * scaleY);
    const QRectF mapped = transform.mapRect(logicalBox);
    const QRect box(int(std::lround(mapped.left())), int(std::lround(mapped.top())), int(std::lround(mapped.width())),
                    int(std::lround(mapped.height())));
    const SymbolFrame frame(box, spec.Orientation);

    // zint lays the bars out in units of its own; each module becomes the narrow bar's pixels
    // along the symbol, narrowed where the symbol would not fit, and the bars fill the box across
    // it.
    const double scaleAlong = frame.vertical() ? std::abs(transform.m22()) : std::abs(transform.m11());
    const zint_vector& bars = *symbol->vector;
    const int modules = int(std::lround(bars.width / kZintUnitsPerModule));
    const int narrowBar = BarcodeFittedNarrowBar(
        modules, frame.length(), std::max(1, int(std::lround(spec.NarrowBarPixels * scaleAlong))),
        BarcodeNarrowestModulePixels(frame.vertical() ? device->logicalDpiY() : device->logicalDpiX()));
    if (narrowBar == 0)
        return false;
    const double unitsPerModule = kZintUnitsPerModule;
    const int symbolLength = modules * narrowBar;
    // The fitted bar keeps symbolLength within the frame's length, so the start is not negative.
    // 95 modules of 4 pixels take 380 of 600, and centring starts them at 110.
    const int start = spec.Alignment == BarcodeControl::AlignRight    ? frame.length() - symbolLength
                      : spec.Alignment == BarcodeControl::AlignCentre ? (frame.length() - symbolLength) / 2
                                                                      : 0;
    const double acrossScale = bars.height > 0 ? frame.thickness() / double(bars.height) : 0.0;

    painter.save();
    // The box is already in device pixels, so the painter's transform has to go or it would apply
    // twice. The save and restore around the drawing give the caller its transform, hint and clip
    // back.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(box, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    for (const zint_vector_rect* bar = bars.rectangles; bar; bar = bar->next) {
        if (bar->colour != kZintForeground)
            continue;
        // Position and width are rounded to whole modules before they are multiplied, so bars of
        // equal modules get equal pixel widths.
        const int u = start + int(std::lround(bar->x / unitsPerModule)) * narrowBar;
        const int du = int(std::lround(bar->width / unitsPerModule)) * narrowBar;
        const int v = int(std::lround(bar->y * acrossScale));
        // The lower edge is rounded and `v` taken off, so rectangles that share an edge in zint's
        // layout meet without gap or overlap.
        const int dv = int(std::lround((bar->y + bar->height) * acrossScale)) - v;
        painter.fillRect(frame.place(u, v, du, dv), Qt::black);
    }
    painter.restore();
    return true;
}
