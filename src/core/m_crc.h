#pragma once
#include <QString>

// CRC-16/ARC (reflected polynomial 0xA001, initial value 0, no final xor) over the code page
// 1252 bytes of a text, and the test of a line that ends in its own check value.

// The start-up hook of the CRC table (built at compile time); true when the table is ready.
bool CRC_Init();

// One table step of the CRC register held as its high and low byte.  False, after reporting the
// error, when the byte lies outside 0 to 255.
bool CalcCRCByte(qint32 byteValue, qint32& high, qint32& low);

// Checks a line whose check value follows the last `separator`: the CRC runs over the line up to
// and including that separator and is handed back in decimal as `computed`; `tail` is the text
// after the separator.  True when the numeric text `expected` equals the CRC.  A line without the
// separator, or with a character outside code page 1252, gives false.
bool Create_CRCFile(const QString& line, const QString& expected, const QString& separator, QString& computed,
                    QString& tail);
