/*
 * Builds the table of label stocks on first use and then serves three needs from it: lookup of a
 * code, the test for long stock and the painting of a swatch. Lengths are held in twips, so the
 * painter's numbers and the table's are in the same unit. A lookup copies a whole entry into the
 * caller's record, and that record is what CLTypePaint draws from.
 */
#include "stock/M_CLTypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "platform/vb/VbString.h"

namespace {

// Geometry of the type A stock, in millimetres, by dimension number.
constexpr std::array<float, kLabelTypeDimCount> kTypeAMillimetres{
    200.0f, 63.53f, 13.5f, 40.5f, 3.1f, 12.5f, 1.0f, 30.5f, 23.0f, 59.8f, 2.3f, 1.0f, 1.0f, 1.0f, 1.0f};

// The long type B stock differs in its row pitch, head length and label length.
struct TypeBDimension {
    // Index into LabelTypeDim::Dim, so it must stay below kLabelTypeDimCount.
    int number;
    float millimetres;
};
// The writing area is label length less head length: 123.2 - 93.6 = 29.6 mm here, against 59.8 -
// 30.5 = 29.3 mm for type A.
constexpr std::array<TypeBDimension, 3> kTypeBMillimetres{{{1, 127.122f}, {7, 93.6f}, {9, 123.2f}}};

struct StockType {
    const char* code;
    int red;
    int green;
    int blue;
};
constexpr std::array<StockType, kLabelTypeCount> kStockTypes{{
    {"KT7-W", 255, 255, 255},
    {"KT7-R", 255, 85, 15},
    {"KT7-G", 83, 153, 72},
    {"KT7-B", 62, 164, 164},
    {"KT7-Y", 255, 255, 0},
    {"KT7-O", 219, 155, 85},
    {"KT7-P", 248, 177, 177},
    {"KT7-M", 216, 216, 216},
    {"KT7-T", 244, 205, 179},
    {"KT7-W/L", 255, 255, 255},
    {"KT7-B/L", 62, 164, 164},
    {"KT7-Y/L", 255, 255, 0},
}};

const QString kBrandImprint = QStringLiteral("VOSTA LABELS");
const QString kBrandFontFamily = QStringLiteral("arial");
constexpr int kBrandFontTwips = 14 * 20;  // 14 point

std::array<LabelTypeDim, kLabelTypeCount> BuildLabelTypes()
{
    std::array<LabelTypeDim, kLabelTypeCount> types;
    for (int index = 0; index < kLabelTypeCount; ++index) {
        LabelTypeDim& entry = types[index];
        for (int number = 0; number < kLabelTypeDimCount; ++number)
            entry.Dim[number] = XMMToTwips(kTypeAMillimetres[number]);

        const StockType& stock = kStockTypes[index];
        entry.StockCode = QString::fromLatin1(stock.code).leftJustified(kStockCodeLength, QLatin1Char(' '));
        entry.Colour = XRGB(stock.red, stock.green, stock.blue);
        // Runs after the type A values and the code are in place: the test reads StockCode, and
        // the three type B values overwrite their type A ones.
        if (CLTypeIsLong(entry.StockCode)) {
            for (const TypeBDimension& typeB : kTypeBMillimetres)
                entry.Dim[typeB.number] = XMMToTwips(typeB.millimetres);
        }
    }
    return types;
}

// Table codes are padded to 30 characters, so both sides of a comparison go through this; "kt7-w"
// then matches the stored "KT7-W" with its blanks.
QString CodeKey(const QString& code) { return Trim(code).toUpper(); }

QFont BrandFont()
{
    QFont font(kBrandFontFamily);
    // The painter's unit is a twip, so the size is given in those units: 14 * 20 = 280.
    font.setPixelSize(kBrandFontTwips);
    font.setBold(true);
    return font;
}

}  // namespace

bool CLTypeIsLong(const QString& stockCode) { return stockCode.toUpper().contains(QStringLiteral("/L")); }

const std::array<LabelTypeDim, kLabelTypeCount>& CLTypesTable()
{
    // A function-local static is built once, at the first call, so references to its entries stay
    // valid afterwards.
    static const std::array<LabelTypeDim, kLabelTypeCount> types = BuildLabelTypes();
    return types;
}

bool CLGetLabDim(const QString& stockCode, LabelTypeDim& record)
{
    const QString key = CodeKey(stockCode);
    for (const LabelTypeDim& entry : CLTypesTable()) {
        if (CodeKey(entry.StockCode) == key) {
            record = entry;
            return true;
        }
    }
    record = CLTypesTable()[0];
    ELogFailure(0, "Invalid Vosta Label Type", "CLGetLabDim - Invalid Vosta Label Type");
    return false;
}

bool CLTypePaint(float X, float Y, bool drawHead, const LabelTypeDim& record, QPainter& pictureBox)
{
    try {
        // Thrown inside the try block, so an inactive painter takes the same path as other
        // failures: logged, then false.
        if (!pictureBox.isActive())
            throw VbError(vbErr::ObjectVariableNotSet);
        const QBrush savedFill = pictureBox.brush();
        const QPen savedFore = pictureBox.pen();
        const float width = record.Dim[3];
        const float headLength = record.Dim[7];
        const float writingLength = record.Dim[9] - headLength;

        QPen outline = savedFore;
        outline.setColor(Qt::black);
        pictureBox.setPen(outline);

        // The coloured writing area, downwards from (X, Y).
        pictureBox.setBrush(QBrush(XColourToQColor(record.Colour), Qt::SolidPattern));
        pictureBox.drawRect(QRectF(X, Y, width, writingLength));

        // The head of the label, upwards from (X, Y).
        if (drawHead) {
            // Without this the head would be filled with the stock colour still set from the
            // writing area.
            pictureBox.setBrush(Qt::NoBrush);
            pictureBox.drawRect(QRectF(X, Y - headLength, width, headLength));
        }

        // The brand imprint, centred across the label.
        pictureBox.setFont(BrandFont());
        const QFontMetricsF metrics(pictureBox.font(), pictureBox.device());
        const qreal left = X + (width - metrics.horizontalAdvance(kBrandImprint)) / 2;
        // drawText places the baseline, so the ascent is added to bring the top of the letters to
        // Dim[8] below Y.
        pictureBox.drawText(QPointF(left, Y + record.Dim[8] + metrics.ascent()), kBrandImprint);

        pictureBox.setBrush(savedFill);
        pictureBox.setPen(savedFore);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "CLTypePaint");
        return false;
    }
}
