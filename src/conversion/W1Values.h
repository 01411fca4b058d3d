#pragma once
#include <QString>
#include <QVariant>

// The ways the version-1 conversion takes a value of the old file.

// As text: an empty (null) value gives the empty text.
QString W1Text(const QVariant& value);
// As a 32-bit number, a fraction rounded; an empty value raises "Invalid use of Null".
qint32 W1Number(const QVariant& value);
// As a number with a fraction; an empty value raises "Invalid use of Null".
float W1Single(const QVariant& value);
// As a Yes/No: any value but 0 is Yes; an empty value raises "Invalid use of Null".
bool W1Flag(const QVariant& value);
