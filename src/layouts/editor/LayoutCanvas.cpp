/*
 * Keeps the picture in buffer_ and copies it to the widget on each paint. redraw() rebuilds it
 * through the draw callback, xorBox() changes it in place, and mouse points are turned into twips
 * before they reach the callbacks. A callback that is not set is skipped.
 */
#include "layouts/editor/LayoutCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "layouts/LayLinePaint.h"
#include "platform/ui/Twips.h"

LayoutCanvas::LayoutCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName("Pic_Layout");
    setToolTip("Preview Layout");
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    redraw();
}

void LayoutCanvas::setBackground(const QColor& colour) { background_ = colour; }

// Through the picture's own transform, so that a point and what was drawn there agree.
QPointF LayoutCanvas::toTwips(QPointF pixels) const { return LayTwipsTransform(buffer_).inverted().map(pixels); }

void LayoutCanvas::redraw()
{
    if (buffer_.size() != size()) {
        // A widget without area still gets a 1 by 1 image, since a painter cannot work on a null
        // one.
        buffer_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        // One pixel of the picture is one pixel of the screen, in twips as the screen counts them.
        buffer_.setDotsPerMeterX(qRound(kTwipsPerInch / TwipsPerPixelX() / 0.0254));
        // At 15 twips per pixel this is 1440 / 15 = 96 dots per inch, and 96 / 0.0254 rounds to
        // 3780 dots per metre.
        buffer_.setDotsPerMeterY(qRound(kTwipsPerInch / TwipsPerPixelY() / 0.0254));
    }
    buffer_.fill(background_);
    if (draw) {
        QPainter painter(&buffer_);
        painter.setTransform(LayTwipsTransform(buffer_));
        draw(painter);
    }
    update();
}

// To remove a box, pass exactly the same one again. redraw() wipes it too, so a call after that
// draws the box anew.
void LayoutCanvas::xorBox(const QRectF& box)
{
    QPainter painter(&buffer_);
    painter.setTransform(LayTwipsTransform(buffer_));
    LayDragRect(painter, float(box.left()), float(box.top()), float(box.width()), float(box.height()));
    update();
}

void LayoutCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_);
}

void LayoutCanvas::resizeEvent(QResizeEvent*) { redraw(); }

void LayoutCanvas::mousePressEvent(QMouseEvent* event)
{
    // A left press while another button is held is not reported, whereas the release of any button
    // is.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton && pressed)
        pressed(toTwips(event->position()));
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (moved)
        moved(toTwips(event->position()));
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent*)
{
    if (released)
        released();
}

void LayoutCanvas::focusOutEvent(QFocusEvent*)
{
    if (focusLost)
        focusLost();
}
