#pragma once
#include <QToolButton>

#include "platform/ui/DataControl.h"

// The button of a data control that shows `text` ("|<", "<", ">" or ">|"), for a test to click as
// the user does; null when it has none.
inline QToolButton* DataControlButton(DataControl& control, const QString& text)
{
    for (QToolButton* button : control.findChildren<QToolButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}
