#pragma once
#include <QWidget>

#include "platform/ui/Twips.h"

// Places a control of the layout editor's windows at a rectangle given in twips.
inline void LayPlaceTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}
