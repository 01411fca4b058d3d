/*
 * Paints the page and label pictures with QPainter from the measures in PageTypes.h. LabelPartsAt
 * works out the rectangles of one label, and both public functions build on it, so a label has the
 * same proportions on a page as on its own. Pages take their colours from a set of inks, primary
 * or grey, while single labels choose theirs by sketch. The order of painting counts, since later
 * parts cover earlier ones.
 */
#include "paperdata/PaperPictures.h"

#include <QPainter>

namespace paper {

namespace {

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kLightGrey(0xC0, 0xC0, 0xC0);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

constexpr int kCornerRadius = 3;
constexpr int kFootBarHeight = 3;
constexpr int kFeedHoleSize = 3;
constexpr int kFeedHolePitch = 8;
constexpr int kLeftFeedHoleX = 3;
// Mirrors the left holes: 70 - 3 - 3 = 64, so the holes use pixels 64 to 66 and three stay free at
// the edge, as on the left.
constexpr int kRightFeedHoleX = kStripWidth - kLeftFeedHoleX - kFeedHoleSize;

// The inks of one picture set.
struct Inks {
    QColor outline;
    QColor writingArea;  // invalid: the writing area is left white
    QColor footBar;
    QColor feedHole;
};

const Inks kPrimaryInks{kBlack, kYellow, kBlack, kGrey};
// The invalid colour makes DrawPageLabel draw a one-pixel line at the top of the writing area in
// place of a fill.
const Inks kGreyInks{kLightGrey, QColor(), kLightGrey, kLightGrey};

// The parts of one label drawn with its top left corner at `origin`: the outline is one pixel
// narrower and shorter than the label's cell, so that neighbouring labels stay apart.
struct LabelParts {
    QRect outline;
    QRect writingArea;
    QRect footBar;
};

LabelParts LabelPartsAt(QPoint origin, bool typeB)
{
    const QRect outline(origin, QSize(kLabelWidth - 1, RowPitch(typeB) - 1));
    // QRect::bottom() is the last row inside the rectangle. For type A at (0, 0) the outline is 26
    // x 40, so bottom is 39, the foot bar takes rows 36 to 38, and the writing area starts at 40 *
    // 11 / 20 = 22 and ends at 35.
    const int footTop = outline.bottom() - kFootBarHeight;
    const int writingTop = outline.top() + outline.height() * 11 / 20;
    return {outline, QRect(QPoint(outline.left() + 1, writingTop), QPoint(outline.right() - 1, footTop - 1)),
            QRect(QPoint(outline.left() + 2, footTop), QPoint(outline.right() - 2, outline.bottom() - 1))};
}

void DrawOutline(QPainter& painter, const QRect& outline, const QColor& ink)
{
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    // A pen outline covers one pixel more than the rectangle's size in each direction.
    painter.drawRoundedRect(outline.adjusted(0, 0, -1, -1), kCornerRadius, kCornerRadius);
}

void DrawPageLabel(QPainter& painter, QPoint origin, bool typeB, const Inks& inks)
{
    const LabelParts parts = LabelPartsAt(origin, typeB);
    if (inks.writingArea.isValid())
        painter.fillRect(parts.writingArea, inks.writingArea);
    else
        painter.fillRect(QRect(parts.writingArea.topLeft(), QSize(parts.writingArea.width(), 1)), inks.outline);
    painter.fillRect(parts.footBar, inks.footBar);
    DrawOutline(painter, parts.outline, inks.outline);
}

void DrawFeedHoles(QPainter& painter, int height, const QColor& ink)
{
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    // A strip of one type A row is 41 pixels high and gets holes at 3, 11, 19, 27 and 35; one at
    // 43 would lie past the end. The ellipses are given one pixel less than the hole size because
    // the pen adds it.
    for (int y = kFeedHoleSize; y + kFeedHoleSize < height; y += kFeedHolePitch) {
        painter.drawEllipse(QRect(kLeftFeedHoleX, y, kFeedHoleSize - 1, kFeedHoleSize - 1));
        painter.drawEllipse(QRect(kRightFeedHoleX, y, kFeedHoleSize - 1, kFeedHoleSize - 1));
    }
}

// A dark block and a few text bars, as printed content looks from afar.
void DrawPrintedSketch(QPainter& painter, const QRect& area)
{
    constexpr int kMargin = 2;
    constexpr int kBlockSize = 6;
    painter.fillRect(QRect(area.left() + kMargin, area.top() + kMargin, kBlockSize, kBlockSize), kBlack);
    const int barLeft = area.left() + kMargin + kBlockSize + kMargin;
    // On a type A label picture the area covers rows 22 to 35, so the bars fall on rows 24, 27, 30
    // and 33.
    for (int y = area.top() + kMargin; y <= area.bottom() - kMargin; y += 3)
        painter.fillRect(QRect(QPoint(barLeft, y), QPoint(area.right() - kMargin, y)), kGrey);
}

}  // namespace

QPixmap DrawPagePicture(const PageType& page, bool grey)
{
    const QSize size = PagePictureSize(page);
    QPixmap picture(size);
    // A new QPixmap holds undefined pixels, so it is filled before anything is painted.
    picture.fill(kWhite);
    QPainter painter(&picture);
    const Inks& inks = grey ? kGreyInks : kPrimaryInks;

    if (page.a4Sheet) {
        painter.setPen(kBlack);
        painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    } else {
        DrawFeedHoles(painter, size.height(), inks.feedHole);
    }
    for (int row = 0; row < page.rows; ++row) {
        const int y = kFirstRowY + row * RowPitch(page.typeB);
        DrawPageLabel(painter, QPoint(kLeftColumnX, y), page.typeB, inks);
        DrawPageLabel(painter, QPoint(kRightColumnX, y), page.typeB, inks);
    }
    return picture;
}

QPixmap DrawLabelPicture(bool typeB, LabelSketch sketch)
{
    QPixmap picture(LabelPictureSize(typeB));
    picture.fill(kWhite);
    QPainter painter(&picture);
    const LabelParts parts = LabelPartsAt(QPoint(0, 0), typeB);

    painter.fillRect(parts.writingArea, sketch == LabelSketch::Printed ? kRed : kYellow);
    if (sketch == LabelSketch::AlignTarget) {
        painter.setPen(kGrey);
        painter.drawLine(parts.writingArea.topLeft(), parts.writingArea.bottomRight());
        painter.drawLine(parts.writingArea.topRight(), parts.writingArea.bottomLeft());
    } else {
        DrawPrintedSketch(painter, parts.writingArea);
    }
    painter.fillRect(parts.footBar, kBlack);
    DrawOutline(painter, parts.outline, kBlack);
    return picture;
}

}  // namespace paper
