#pragma once
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QtGlobal>

#include "platform/ui/VbColour.h"

// The look of a grid row or cell: what a style hook sets is used, what it leaves invalid comes
// from the style below it (column, alternating rows, grid).
struct DBGridStyle {
    QColor ForeColor;
    QColor BackColor;
    bool FontBold = false;
    // A picture shown alone in the cell, in place of its text.
    QPixmap ForegroundPicture;

    void setForeColor(qint32 bgr) { ForeColor = VbColorToQColor(bgr); }
    void setBackColor(qint32 bgr) { BackColor = VbColorToQColor(bgr); }
    // Takes what `over` sets.
    void overlay(const DBGridStyle& over)
    {
        if (over.ForeColor.isValid())
            ForeColor = over.ForeColor;
        if (over.BackColor.isValid())
            BackColor = over.BackColor;
        FontBold = FontBold || over.FontBold;
        if (!over.ForegroundPicture.isNull())
            ForegroundPicture = over.ForegroundPicture;
    }
};
