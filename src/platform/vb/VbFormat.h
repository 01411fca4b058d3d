#pragma once
#include <QDateTime>
#include <QString>

// The general date text of a moment: the short date, a blank and the long time
// ("25/12/2026 14:05:09"); at exactly midnight the date alone.  The short date is dd/MM/yyyy and
// the long time hh:mm:ss (24-hour) on every machine, so logs and stored stamps read the same.
QString VbGeneralDate(const QDateTime& moment);
