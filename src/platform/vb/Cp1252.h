#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// The Windows ANSI code page 1252, byte <-> character, in both directions.  Key filters, the
// text scrambler, the CRC and the files of the system's own formats work in these codes.

// The character of a byte (0-255).  The five codes 1252 leaves unassigned map to the C1
// control of the same number, so every byte survives a round trip.
QChar Cp1252ToChar(quint8 code);

// The byte of a character, or -1 when the code page has none for it.
int Cp1252Code(QChar ch);

// Whole texts: characters without a code become '?'.
QByteArray Cp1252Encode(const QString& text);
QString Cp1252Decode(const QByteArray& bytes);
