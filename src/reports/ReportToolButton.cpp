/*
 * Draws a picture label with a raised or sunken frame and turns mouse events into a button click.
 * Press and move set Tag and the frame together, and the release runs Action only if Tag still
 * says pressed, then puts both back.
 */
#include "reports/ReportToolButton.h"

#include <QMouseEvent>
#include <QPainter>

ReportToolButton::ReportToolButton(QWidget* parent) : QLabel(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
}

void ReportToolButton::FrameCustTBarBtn(bool pressed)
{
    pressed_ = pressed;
    update();
}

void ReportToolButton::paintEvent(QPaintEvent* event)
{
    // The picture is painted first so that the frame lines lie over it.
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    // Top and left edges, then the right and bottom edges one pixel inside.
    painter.setPen(pressed_ ? shadow : highlight);
    painter.drawLine(0, 0, width(), 0);
    painter.drawLine(0, 0, 0, height());
    painter.setPen(pressed_ ? highlight : shadow);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void ReportToolButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Tag = "*";
    FrameCustTBarBtn(true);
}

void ReportToolButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // With the button held, Qt keeps sending moves from outside the label, so dragging off cancels
    // the press and dragging back restores it.
    const QPoint at = event->position().toPoint();
    const bool inside = at.x() >= 0 && at.x() <= width() && at.y() >= 0 && at.y() <= height();
    Tag = inside ? "*" : "";
    FrameCustTBarBtn(inside);
}

void ReportToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Action runs while the button is still marked pressed, and members are used after it returns,
    // so it must not delete the button.
    if (Tag == QLatin1String("*") && Action)
        Action();
    Tag.clear();
    FrameCustTBarBtn(false);
}

// The first click of a double-click has run the action; the second runs nothing more.
void ReportToolButton::mouseDoubleClickEvent(QMouseEvent*) {}
