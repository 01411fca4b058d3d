#pragma once
#include <QDateTime>
#include <QString>

// Conversions between numbers and texts with the run-time's rules.  Numeric texts use "." as
// the decimal and "," as the grouping separator, whatever the user's locale, so that stored
// files and SQL texts read back the same on every machine.

// The leading number of a text; 0 when it has none.  Blanks, tabs and line feeds are skipped
// wherever they stand; then an optional sign, digits, "." and decimals, and an exponent (E or D,
// optional sign, digits); reading stops at the first other character.  "&H" and "&O" read a
// hexadecimal or octal number: up to 16 bits it is a signed 16-bit value ("&HFFFF" is -1), up
// to 32 bits a signed 32-bit value.  A number beyond range raises VbError 6 "Overflow".
double Val(const QString& text);

// True when the text converts to a number: optional blanks around, an optional sign, digits with
// an optional "." and decimals (grouping commas allowed after the first digit of the whole
// part), an optional exponent.  The empty text is not numeric.
bool IsNumeric(const QString& text);

// Numbers from numeric texts (as IsNumeric): a text that is not numeric raises VbError 13
// "Type mismatch", a number beyond the target's range VbError 6 "Overflow".  The integer
// conversions round a fraction to the nearest whole number, a half to the even one.
double CDbl(const QString& text);
float CSng(const QString& text);
qint16 CInt(const QString& text);
qint32 CLng(const QString& text);

// The words True and False (in any case) or a numeric text, true when not 0.
bool CBool(const QString& text);

float CSng(double value);
qint16 CInt(double value);
qint32 CLng(double value);

// The text of a number as the run-time writes it: up to 15 significant digits for a double
// and 7 for a single, no trailing zeros, "E+20" / "E-05" for very large or small magnitudes.
QString CStr(double value);
QString CStr(float value);

// As CStr, with a leading blank in place of the sign of a number that is not negative.
QString Str(double value);

// A date text to its moment: the general date form "dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss" or
// "dd/mm/yyyy hh:mm" (day, month and hour with one or two digits; a two-digit year 00-29 is
// 20xx, 30-99 19xx), a time alone (on 30/12/1899, the run-time's day zero), or the ISO form
// "yyyy-mm-dd" with an optional "hh:mm:ss" after a blank or "T".  Blanks around are ignored.
// A text that is no valid date raises VbError 13 "Type mismatch".
QDateTime CDate(const QString& text);
