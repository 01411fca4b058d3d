#include "shell/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawnIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    // The cable, across the icon.
    p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 54), QPointF(58, 10));
    // The label wrapped round it: a white tag with a blue band and a line of text.
    QPainterPath tag;
    tag.addRoundedRect(QRectF(14, 18, 36, 28), 4, 4);
    p.setPen(QPen(QColor(0x0D, 0x47, 0xA1), 2.5));
    p.setBrush(Qt::white);
    p.drawPath(tag);
    p.fillRect(QRectF(15.5, 19.5, 33, 8), QColor(0x15, 0x65, 0xC0));
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 34), QPointF(44, 34));
    p.drawLine(QPointF(20, 40), QPointF(36, 40));
    return pixmap;
}

}  // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawnIcon(size));
    return icon;
}
