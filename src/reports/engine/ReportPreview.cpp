#include "reports/engine/ReportPreview.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "reports/engine/ReportRenderer.h"

namespace {

constexpr double kGap = 10;  // pixels around and between the pages
constexpr qreal kMinZoom = 0.05;
constexpr qreal kMaxZoom = 16;

}  // namespace

ReportPreview::ReportPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setPages(Pages pages)
{
    pages_ = std::move(pages);
    drawn_.clear();
    current_ = pages_.count > 0 ? 1 : 0;
    layoutPages();
    setCurrentPage(current_);
    viewport()->update();
    emit previewChanged();
}

void ReportPreview::setCurrentPage(int page)
{
    if (pages_.count <= 0)
        return;
    current_ = std::clamp(page, 1, pages_.count);
    scrollingToPage_ = true;
    verticalScrollBar()->setValue(int(std::lround((current_ - 1) * pageStep())));
    scrollingToPage_ = false;
    drawPagesInView();
    viewport()->update();
    emit previewChanged();
}

void ReportPreview::setZoomFactor(qreal zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    layoutPages();
    setCurrentPage(current_);
}

QSizeF ReportPreview::pageSize() const
{
    const double pixelsPerTwip = zoom_ * logicalDpiX() / 1440.0;
    return pages_.paperTwips * pixelsPerTwip;
}

double ReportPreview::pageStep() const { return pageSize().height() + kGap; }

// A page's place in the viewport, as the scroll bars stand.
QRectF ReportPreview::pageRect(int page) const
{
    const QSizeF size = pageSize();
    const double left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const double top = kGap + (page - 1) * pageStep() - verticalScrollBar()->value();
    return QRectF(QPointF(left, top), size);
}

void ReportPreview::layoutPages()
{
    const QSizeF size = pageSize();
    const double height = pages_.count * pageStep() + kGap;
    const double width = size.width() + 2 * kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(height)) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(width)) - viewport()->width()));
}

void ReportPreview::drawPagesInView()
{
    if (pages_.count <= 0 || !pages_.draw)
        return;
    // The first page whose foot is below the view's top, and the last whose top is above its foot.
    const double top = verticalScrollBar()->value();
    const double bottom = top + viewport()->height();
    const int first = std::clamp(int(std::floor((top - kGap - pageSize().height()) / pageStep())) + 2, 1, pages_.count);
    const int last = std::clamp(int(std::ceil((bottom - kGap) / pageStep())), first, pages_.count);
    std::erase_if(drawn_, [&](const auto& page) { return page.first < first || page.first > last; });
    int missingFrom = first;
    while (missingFrom <= last && drawn_.count(missingFrom))
        ++missingFrom;
    int missingTo = last;
    while (missingTo >= missingFrom && drawn_.count(missingTo))
        --missingTo;
    if (missingFrom > missingTo)
        return;
    ReportPictureSink sink;
    pages_.draw(sink, missingFrom, missingTo);
    // A page that could not be drawn stays blank rather than being tried again at every repaint.
    for (int page = missingFrom; page <= missingTo; ++page) {
        const size_t index = size_t(page - missingFrom);
        drawn_[page] = index < sink.Pages().size() ? sink.Pages()[index] : QPicture();
    }
}

// The page at the middle of the view becomes the current one; at either end of the scroll, the
// first or the last.
void ReportPreview::followScroll()
{
    if (pages_.count <= 0)
        return;
    const QScrollBar* bar = verticalScrollBar();
    int page =
        std::clamp(int(std::floor((bar->value() + viewport()->height() / 2.0) / pageStep())) + 1, 1, pages_.count);
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        page = pages_.count;
    else if (bar->value() == 0)
        page = 1;
    if (page != current_) {
        current_ = page;
        emit previewChanged();
    }
}

void ReportPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    for (const auto& [page, picture] : drawn_) {
        const QRectF paper = pageRect(page);
        painter.fillRect(paper.translated(3, 3), palette().shadow());
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setClipRect(paper);
        painter.translate(paper.topLeft());
        // The page is drawn as on paper, in black ink: the viewport's own text colour (light, over
        // its dark background) would draw every text of the page white on white.
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // The picture holds the page at its own resolution.
        const double scale = zoom_ * logicalDpiX() / std::max(1, picture.logicalDpiX());
        painter.scale(scale, scale);
        painter.drawPicture(0, 0, picture);
        painter.restore();
    }
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutPages();
    drawPagesInView();
}

void ReportPreview::scrollContentsBy(int, int)
{
    drawPagesInView();
    viewport()->update();
    if (!scrollingToPage_)
        followScroll();
}
