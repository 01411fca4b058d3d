#pragma once
#include <QDateTime>
#include <QString>

// Date values as the engine stores them, a count of days, and as the system writes them in a
// text.

// The moment a Date value's day count stands for, as the engine counts it: whole days from the day
// zero 30/12/1899 (negative before it), and the fraction's size as the time of day, rounded to the
// second (so -1.25 is 29/12/1899 06:00:00).  In UTC, so that no clock change moves the time.  A
// count outside 1 January 100 to 31 December 9999 raises VbError 6 "Overflow".
QDateTime CDateFromDays(double days);

// The text of a Date value as the system writes one: the general date (VbGeneralDate), or on the
// day zero 30/12/1899 (a time without a date) the time alone ("14:05:09", "00:00:00" for the zero).
QString VbDateText(const QDateTime& moment);
