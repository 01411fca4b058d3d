/*
 * Converts colours both ways between QColor and a packed integer with red in the lowest byte.
 */
#include "platform/ui/DBGridStyle.h"

QColor VbColorToQColor(qint32 bgr)
{
    const quint32 value = quint32(bgr);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint32 QColorToVbColor(const QColor& color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}
