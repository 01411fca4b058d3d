#pragma once
#include <QString>
#include <array>

class QPainter;

// The twelve kinds of label stock: their codes, geometry and colours, the lookup of a code and
// the swatch that label previews draw the stock on.

inline constexpr int kLabelTypeCount = 12;
inline constexpr int kLabelTypeDimCount = 15;
inline constexpr int kStockCodeLength = 30;

// One stock type, always copied by value.  Dimensions are twips (set from millimetres):
// 0 page width, 1 row pitch, 2 left margin to the first column, 3 label width, 4 gap between
// columns, 6 top margin, 7 head length above the writing area, 8 depth of the brand imprint
// below the top of the writing area, 9 label length, 11 left margin, 13 top margin; 5, 10, 12
// and 14 are not read.
struct LabelTypeDim {
    QString StockCode;  // padded with blanks to kStockCodeLength characters
    std::array<float, kLabelTypeDimCount> Dim{};
    qint32 Colour = 0;  // of the writing area, red in the lowest byte
};

// The stock type table in index order ("KT7-W" first, the three long "/L" stocks last), the same
// from the program's start.
const std::array<LabelTypeDim, kLabelTypeCount>& CLTypesTable();

// True for the long type B stock, told by "/L" in its code (any case).
bool CLTypeIsLong(const QString& stockCode);

// Copies the stock type whose code matches `stockCode` (blanks trimmed, any case) into
// `record`.  An unknown code logs "Invalid Vosta Label Type", copies "KT7-W" and gives false.
bool CLGetLabDim(const QString& stockCode, LabelTypeDim& record);

// Paints the swatch of a stock type with the top left of its writing area at (X, Y): the
// coloured writing area, with drawHead the outline of the head above it, and the brand imprint.
// The painter's coordinates are twips; its pen width is the outline width.  Brush and pen are
// restored afterwards; the painter keeps the imprint's font.  A painter that cannot draw is
// logged and gives false.
bool CLTypePaint(float X, float Y, bool drawHead, const LabelTypeDim& record, QPainter& pictureBox);
