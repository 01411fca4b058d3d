/*
 * Paints a drawing it only refers to and reports mouse actions as page positions. Scroll bars
 * count pixels while the page and its signals use twips, so values are converted on the way in and
 * out. The owner sets zoom and pageSize, then calls updateScrolling, which fits the scroll ranges
 * and repaints.
 */
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "designtools/designer/BlockPage.h"
#include "designtools/designer/M_BlockPaint.h"
#include "platform/ui/Twips.h"

BlockPage::BlockPage(const BlockDrawing& drawing, QWidget* parent) : QAbstractScrollArea(parent), drawing_(drawing)
{
    setObjectName(QStringLiteral("Pic_Page"));
    // With both bars permanently shown the viewport does not shrink when a range appears, so the
    // ranges worked out from its size stay right.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, moves would arrive only while a button is held, and moved could not report
    // a hovering mouse.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

float BlockPage::PageScrollX() const { return float(horizontalScrollBar()->value() * TwipsPerPixelX()); }

float BlockPage::PageScrollY() const { return float(verticalScrollBar()->value() * TwipsPerPixelY()); }

void BlockPage::updateScrolling()
{
    const auto range = [](double page, int room, double twipsPerPixel) {
        // At 15 twips per pixel a page of 12000 twips in a room of 600 pixels leaves (12000 -
        // 9000) / 15 = 200 pixels to scroll; a page that fits gives 0.
        return page > room * twipsPerPixel ? qRound((page - room * twipsPerPixel) / twipsPerPixel) : 0;
    };
    horizontalScrollBar()->setRange(0, range(pageSize.width(), viewport()->width(), TwipsPerPixelX()));
    verticalScrollBar()->setRange(0, range(pageSize.height(), viewport()->height(), TwipsPerPixelY()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

QPointF BlockPage::pageAt(const QPointF& pixels) const
{
    return {PageScrollX() + pixels.x() * TwipsPerPixelX(), PageScrollY() + pixels.y() * TwipsPerPixelY()};
}

void BlockPage::paintEvent(QPaintEvent*)
{
    // Painted into an image first: the blocks are combined with what lies under them.
    QImage page(viewport()->size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // After the scaling, drawing is in twips, so the translation takes the scroll offset in
        // twips too; swapping the two calls would shift by the wrong amount.
        painter.scale(1 / TwipsPerPixelX(), 1 / TwipsPerPixelY());
        painter.translate(-PageScrollX(), -PageScrollY());
        BlockPaintOptions options;
        options.zoom = zoom;
        options.pageHeight = pageSize.height();
        options.pageSize = pageSize;
        options.outline = true;
        options.andBlend = true;
        options.selected = drawing_.CurElement;
        PaintBlockDrawing(painter, drawing_, window()->font(), options);
    }
    QPainter(viewport()).drawImage(0, 0, page);
}

void BlockPage::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrolling();
}

void BlockPage::mousePressEvent(QMouseEvent* event) { emit pressed(event->button(), pageAt(event->position())); }

void BlockPage::mouseMoveEvent(QMouseEvent* event) { emit moved(pageAt(event->position())); }

void BlockPage::mouseReleaseEvent(QMouseEvent*) { emit released(); }

void BlockPage::scrollContentsBy(int, int) { viewport()->update(); }
