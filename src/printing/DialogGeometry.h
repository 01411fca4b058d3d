#pragma once
#include <QRect>
#include <QWidget>

#include "platform/ui/Twips.h"

// The print dialogs are laid out in twips, as their designs give them.
inline QRect TwipsToPixels(const QRect& twips)
{
    return QRect(TwipsToPixelsX(twips.left()), TwipsToPixelsY(twips.top()), TwipsToPixelsX(twips.width()),
                 TwipsToPixelsY(twips.height()));
}

inline void SetGeometryTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsToPixels(QRect(left, top, width, height)));
}
