#pragma once
#include <QtGlobal>

// The remembered rectangle of one window, in twips.
struct FormPlacement {
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    qint16 Maximised = 0;
    bool operator==(const FormPlacement&) const = default;
};
