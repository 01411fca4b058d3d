/*
 * Lays out and paints a block drawing in twips. BlockLayout turns the stored, unzoomed positions
 * into the scaled and label fields of each shown block, and PaintBlockDrawing reads those fields,
 * so the layout must have run with the same zoom before painting. Both get label fonts from
 * LabelFont, which keeps the measured text and the painted text the same size.
 */
#include "designtools/designer/M_BlockPaint.h"

#include <QFontMetricsF>
#include <QPainter>

#include "core/M_XScreen.h"

namespace {

constexpr double kTwipsPerPoint = 20;
constexpr float kTitleBlockInsetMM = 15;

QSizeF TextSize(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void PaintTitleBlock(QPainter& painter, const BlockDrawing& drawing, const QFont& windowFont,
                     const BlockPaintOptions& options)
{
    const QFont font = TitleBlockFont(drawing, options.zoom, windowFont);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double inset = XMMToTwips(kTitleBlockInsetMM) * options.zoom;
    const double height = metrics.lineSpacing() * 6;
    // The six lines end one inset above the page bottom. With a line spacing of 200, a page height
    // of 10000 and an inset of 850, the first line starts at 7950.
    double y = options.pageHeight - height - inset;
    // The bits select the lines with masks 1, 2, 4, 8, 16 and 32. y advances for each of them, so
    // a line without text still keeps its place.
    for (int bit = 0; bit < 6; ++bit) {
        painter.drawText(QPointF(inset, y + metrics.ascent()), TitleBlockText(drawing, 1 << bit));
        y += metrics.lineSpacing();
    }
}

}  // namespace

QFont TwipsFont(const QFont& font, double points)
{
    QFont sized(font);
    // The painter's unit is the twip, so the pixel size is the size in twips: 8 points give 160,
    // or 80 at zoom 0.5. Qt rejects a pixel size of zero or less, hence the minimum of 1.
    sized.setPixelSize(qMax(1, qRound(points * kTwipsPerPoint)));
    return sized;
}

QFont LabelFont(const BlockElement& e, double zoom, const QFont& windowFont)
{
    return TwipsFont(BlockFont(e.EUFN, e.EUFS, e.EUFB, e.EUFI, e.EUFU, e.EUFST, windowFont), e.EUFS * zoom);
}

QFont TitleBlockFont(const BlockDrawing& d, double zoom, const QFont& windowFont)
{
    return TwipsFont(BlockFont(d.MTBFN, d.MTBFS, d.MTBFB, d.MTBFI, d.MTBFU, d.MTBFST, windowFont), d.MTBFS * zoom);
}

void BlockLayout(BlockDrawing& drawing, double zoom, const QFont& windowFont)
{
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        BlockElement& e = drawing.Elements[slot];
        if (!e.shown())
            continue;
        e.ScaledLeft = float(e.EL * zoom);
        e.ScaledTop = float(e.ET * zoom);
        e.ScaledWidth = float(e.EW * zoom);
        e.ScaledHeight = float(e.EH * zoom);
        // With the label off, its fields keep their earlier values; PaintBlockDrawing tests the
        // same flag before it reads them.
        if (!e.EUNV)
            continue;
        e.ScaledFontSize = float(e.EUFS * zoom);
        const QSizeF text = TextSize(LabelFont(e, zoom, windowFont), e.EUN);
        e.LabelWidth = float(text.width());
        e.LabelHeight = float(text.height());
        e.EUFP = LabelPositionPlaced(e.EUFP);
        const QPointF at = LabelTopLeft(e.EUFP, QRectF(e.ScaledLeft, e.ScaledTop, e.ScaledWidth, e.ScaledHeight), text,
                                        kLabelGapTwips * zoom);
        e.LabelX = float(at.x());
        e.LabelY = float(at.y());
    }
}

QSizeF PageSizeTwips(const BlockDrawing& drawing)
{
    const double width = XMMToTwips(drawing.PageWidthMM), height = XMMToTwips(drawing.PageHeightMM);
    // The stored size is that of the upright sheet, so landscape swaps the sides. Any other
    // orientation gives an empty size, for which no outline is drawn.
    switch (drawing.MPO) {
    case kPortrait:
        return {width, height};
    case kLandscape:
        return {height, width};
    default:
        return {0, 0};
    }
}

void PaintBlockDrawing(QPainter& painter, const BlockDrawing& drawing, const QFont& windowFont,
                       const BlockPaintOptions& options)
{
    painter.save();
    if (options.outline && !options.pageSize.isEmpty()) {
        QPen outline(QColor(118, 118, 118), 3);
        outline.setCosmetic(true);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(0, 0), options.pageSize));
    }
    for (int slot = 0; slot < kBlockSlots; ++slot) {
        const BlockElement& e = drawing.Elements[slot];
        if (!e.shown())
            continue;
        const QRectF box(e.ScaledLeft, e.ScaledTop, e.EW * options.zoom, e.EH * options.zoom);
        // ANDing leaves the page unchanged under white pixels, so overlapping blocks do not blank
        // each other out. The mode is reset after the picture, before the frame and the label are
        // drawn.
        painter.setCompositionMode(options.andBlend ? QPainter::RasterOp_SourceAndDestination
                                                    : QPainter::CompositionMode_SourceOver);
        painter.drawImage(box, e.Picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (slot == options.selected) {
            painter.setPen(QPen(Qt::red, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRectF(e.EL * options.zoom, e.ET * options.zoom, e.EW * options.zoom, e.EH * options.zoom));
        }
        if (e.EUNV) {
            const QFont font = LabelFont(e, options.zoom, windowFont);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // drawText expects the baseline while LabelY is the top of the text, so the ascent is
            // added.
            painter.drawText(QPointF(e.LabelX, e.LabelY + QFontMetricsF(font).ascent()), e.EUN);
        }
    }
    if (drawing.MTB) {
        painter.setPen(Qt::black);
        PaintTitleBlock(painter, drawing, windowFont, options);
    }
    painter.restore();
}
