#pragma once
#include <QChar>
#include <QString>
#include <QVariant>
#include <array>

#include "core/data/M_SlotSettings.h"

// The fields of the single-label window: what each box, hidden value and status box of the
// window shows of table A (and of the equipment and signal rows joined to it).

struct LabelBoxField {
    QString Field;          // the bound field; empty for box 12 (composed) and the missing box 5
    int Length = 0;         // characters the box takes when typed into
    bool Editable = false;  // unlocked while editing is allowed
    bool Stored = false;    // its changes are written to the label
};

extern const std::array<LabelBoxField, 28> kBoxFields;
// The hidden values by index (the layout's key and version, 7 and 8, are not the label's).
extern const std::array<QString, 19> kMiscFields;
// Printed, Reported, Deleted, Tagged.
extern const std::array<QString, 4> kStatusFields;

// The box or the hidden value that shows `field`; -1 when none does.
int BoxOfField(const QString& field);
int MiscOfField(const QString& field);
// True for the hidden values the window writes back to the label.
bool MiscIsStored(int index);
// The value a box's text is stored as: the Cable ID number as a whole number, others as text.
QVariant BoxStoredValue(int box, const QString& text);
// True for a character a box does not take: quotes, wildcards and control characters (line
// breaks and tabs are kept in a multi-line box).  Letters beyond ASCII are taken.
bool BoxCharRefused(QChar ch, bool multiLine);
// The layout query of the label preview: the row of table B named `name`.
QString LayoutQueryByName(const QString& name);
