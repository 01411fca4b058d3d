#pragma once
#include <QDateTime>
#include <QString>

// The general date text of a moment: the short date, a blank and the long time
// ("25/12/2026 14:05:09"); at exactly midnight the date alone.  The short date is dd/MM/yyyy and
// the long time hh:mm:ss (24-hour) on every machine, so logs and stored stamps read the same.
QString VbGeneralDate(const QDateTime& moment);

// A number in a user-defined number format of one section:
//   0  a digit, shown as 0 when the number has none there
//   #  a digit, shown only when the number has one there
//   .  the decimal point (shown even when no decimal follows: "#.##" gives "5.")
//   ,  between the integer placeholders: thousands separators
//   E+ E- e+ e-  scientific form; the placeholders after it give the exponent's digits, E+ always
//      writes the exponent's sign, E- only a minus
//   \x a literal x; "text" a literal text; any other character stands for itself.
// Decimals are rounded half away from zero on the number's 15 significant digits; integer
// digits beyond the placeholders are all written; a negative number that does not round to
// zero gets a leading "-".  Examples: 1234567 "#,#" -> "1,234,567", 2 "+#00.000" -> "+02.000",
// 1e10 "#.000000000E+000" -> "1.000000000E+010", 0 "#,#" -> "".  An empty pattern gives CStr.
QString Format(double value, const QString& pattern);

// A date and time in a date pattern: d dd (day), ddd dddd (day name), m mm (month; the minute
// right after an h or hh), mmm mmmm (month name), yy yyyy (year), y (day of the year), h hh
// (hour, 24-hour), n nn (minute), s ss (second), "/" and ":" the date and time separators, \x
// and "text" literals, any other character itself.  The pattern "General Date" and the empty
// pattern give VbGeneralDate.  Names are the English ones.
QString Format(const QDateTime& moment, const QString& pattern);
