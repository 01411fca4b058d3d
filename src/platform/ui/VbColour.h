#pragma once
#include <QColor>
#include <QtGlobal>

// A colour given as a Long &HBBGGRR (red in the low byte), as settings and records store them.
inline QColor VbColorToQColor(qint32 bgr)
{
    const quint32 value = quint32(bgr);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
