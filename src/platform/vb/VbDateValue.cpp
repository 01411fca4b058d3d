/*
 * Turns a stored day count into a UTC moment and a moment into text, both measured from the same
 * day zero.
 */
#include "platform/vb/VbDateValue.h"

#include <cmath>

#include "platform/vb/VbError.h"
#include "platform/vb/VbFormat.h"

namespace {

const QDate kDayZero(1899, 12, 30);

}  // namespace

QDateTime CDateFromDays(double days)
{
    constexpr double kSecondsPerDay = 86400;
    constexpr double kFirstDay = -657434;  // 1 January 100
    constexpr double kLastDay = 2958465;   // 31 December 9999
    const double whole = std::trunc(days);
    // NaN compares false with both bounds, so only the isfinite test stops it.
    if (!std::isfinite(days) || whole < kFirstDay || whole > kLastDay)
        throw VbError(vbErr::Overflow);
    const auto seconds = qint64(std::llround(std::abs(days - whole) * kSecondsPerDay));
    const QDateTime moment = QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0), Qt::UTC).addSecs(seconds);
    // Rounding can carry past the last midnight: 2958465.999999 passes the range check, yet 86400
    // seconds land on 1 January 10000.
    if (moment.date().year() > 9999)
        throw VbError(vbErr::Overflow);
    return moment;
}

QString VbDateText(const QDateTime& moment)
{
    if (moment.date() == kDayZero)
        return moment.time().toString(QStringLiteral("hh:mm:ss"));
    return VbGeneralDate(moment);
}
