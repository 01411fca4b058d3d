// The date functions of Jet's SQL over the stored date texts ('yyyy-MM-dd hh:mm:ss').
#include "platform/dao/JetSqlValues.h"

#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetTypes.h"
#include "platform/vb/VbConvert.h"

#include <QTimeZone>

#include <cmath>

namespace jetsql::values {

namespace {

// Computes on dates by turning SQLite values into QDateTime moments labelled UTC and handing back
// integers or fixed-width date texts. MomentOf is the way in for texts and day numbers, and
// StoredText is the way out for dates. The SQL functions between them test for Null first and read
// interval codes through IntervalOf. RegisterDateFunctions binds them to a connection from one
// table. Day numbers count from DayZero, so 1.5 is 1899-12-31 12:00:00.
const QDate DayZero(1899, 12, 30);

}  // namespace

bool IsStoredDate(const QString& text)
{
    // Tests the shape alone: the length and the separators, not the digits. The length comes first
    // so that the indexes stay within the text.
    return text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':'
           && text[16] == u':';
}

// With four-digit years the fixed width makes these texts sort and compare in time order.
QString StoredText(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

double DateNumber(const QDateTime& moment)
{
    return double(DayZero.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime MomentOfNumber(double days)
{
    double whole = std::floor(days);
    qint64 seconds = std::llround((days - whole) * 86400.0);
    // Rounding to whole seconds can reach a full day: 1.999999 gives 86400 seconds, which becomes
    // day 2 at 00:00:00. Without the carry QTime would wrap to midnight of day 1, a day too early.
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    return QDateTime(DayZero.addDays(qint64(whole)), QTime(0, 0).addSecs(int(seconds)), QTimeZone::utc());
}

QDateTime MomentOf(sqlite3_value* value)
{
    // Null gives an invalid QDateTime, so a function that answers Null with Null has to test its
    // argument before it calls this.
    if (IsNull(value))
        return {};
    if (!IsText(value))
        return MomentOfNumber(NumberOf(value));
    const auto parsed = dao::ParseDateText(TextOf(value));
    if (!parsed)
        Fail(vbErr::TypeMismatch);
    // UTC serves as a neutral label: it has no daylight-saving gaps, so the clock time stays as
    // written and adding hours never skips or repeats one.
    return QDateTime(parsed->date(), parsed->time(), QTimeZone::utc());
}

namespace {

// A date function of one date argument: Null in, Null out.
template <void (*body)(sqlite3_context*, const QDateTime&)>
void OfMoment(sqlite3_context* context, int, sqlite3_value** argv)
{
    // The body is a template argument, so each instance is a plain function with the signature
    // SQLite calls.
    if (IsNull(argv[0]))
        sqlite3_result_null(context);
    else
        body(context, MomentOf(argv[0]));
}

void Year(sqlite3_context* context, const QDateTime& m) { sqlite3_result_int(context, m.date().year()); }
void Month(sqlite3_context* context, const QDateTime& m) { sqlite3_result_int(context, m.date().month()); }
void Day(sqlite3_context* context, const QDateTime& m) { sqlite3_result_int(context, m.date().day()); }
void Hour(sqlite3_context* context, const QDateTime& m) { sqlite3_result_int(context, m.time().hour()); }
void Minute(sqlite3_context* context, const QDateTime& m) { sqlite3_result_int(context, m.time().minute()); }
void Second(sqlite3_context* context, const QDateTime& m) { sqlite3_result_int(context, m.time().second()); }
void Weekday(sqlite3_context* context, const QDateTime& m)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder turns that into Sunday 1, Monday 2, up to
    // Saturday 7.
    sqlite3_result_int(context, m.date().dayOfWeek() % 7 + 1);
}
void CDateOf(sqlite3_context* context, const QDateTime& m) { ResultText(context, StoredText(m)); }

QDateTime LocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Keeps the digits of the local clock and only relabels them as UTC, with no conversion; the
    // milliseconds are dropped because stored texts hold whole seconds.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), QTimeZone::utc());
}

void Now(sqlite3_context* context, int, sqlite3_value**) { ResultText(context, StoredText(LocalNow())); }
void Date(sqlite3_context* context, int, sqlite3_value**)
{
    ResultText(context, StoredText(QDateTime(LocalNow().date(), QTime(0, 0), QTimeZone::utc())));
}
void Time(sqlite3_context* context, int, sqlite3_value**)
{
    // A time without a date is stored on day zero, e.g. '1899-12-30 14:30:00', so its day number
    // is just the fraction of the day.
    ResultText(context, StoredText(QDateTime(DayZero, LocalNow().time(), QTimeZone::utc())));
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval IntervalOf(sqlite3_value* value)
{
    static const QHash<QString, Interval> intervals = {
        {"yyyy", Interval::Year}, {"q", Interval::Quarter}, {"m", Interval::Month}, {"y", Interval::DayOfYear},
        {"d", Interval::Day},     {"w", Interval::Weekday}, {"ww", Interval::Week}, {"h", Interval::Hour},
        {"n", Interval::Minute},  {"s", Interval::Second},
    };
    // Case and outer blanks don't matter, so " YYYY " finds "yyyy". Note that "m" is the month and
    // "n" the minute.
    const auto found = intervals.constFind(TextOf(value).trimmed().toLower());
    if (found == intervals.constEnd())
        Fail(vbErr::InvalidProcedureCall);
    return *found;
}

// DateAdd(interval, number, date)
void DateAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    // The Null test precedes the interval lookup, so a Null number or date gives Null even with an
    // unknown interval.
    if (IsNull(argv[1]) || IsNull(argv[2])) {
        sqlite3_result_null(context);
        return;
    }
    const Interval interval = IntervalOf(argv[0]);
    // The fraction is cut toward zero before the conversion: 1.9 moves by 1 and -1.9 by -1.
    const qint32 count = CLng(std::trunc(NumberOf(argv[1])));
    const QDateTime m = MomentOf(argv[2]);
    QDateTime moved;
    switch (interval) {
    case Interval::Year:
        moved = m.addYears(count);
        break;
    case Interval::Quarter:
        moved = m.addMonths(3 * count);
        break;
    case Interval::Month:
        // Qt falls back to the last day of a shorter month: 2024-01-31 plus one month is
        // 2024-02-29.
        moved = m.addMonths(count);
        break;
    case Interval::Week:
        // Widened before the multiplication, so that a large count does not overflow 32 bits.
        moved = m.addDays(7 * qint64(count));
        break;
    case Interval::Hour:
        moved = m.addSecs(3600 * qint64(count));
        break;
    case Interval::Minute:
        moved = m.addSecs(60 * qint64(count));
        break;
    case Interval::Second:
        moved = m.addSecs(count);
        break;
    default:
        // Day, day of year and weekday all move by single days.
        moved = m.addDays(count);
        break;
    }
    ResultText(context, StoredText(moved));
}

qint64 SecondsOf(const QDateTime& m)
{
    return DayZero.daysTo(m.date()) * 86400 + m.time().msecsSinceStartOfDay() / 1000;
}

// The Sundays from one day to another (Jet's "ww" counts calendar weeks).
qint64 WeeksBetween(const QDate& from, const QDate& to)
{
    // The day number of the Sunday on or before d. Saturday 2024-01-06 to Sunday 2024-01-07
    // therefore counts 1 week, while that Sunday to the next Saturday counts 0.
    const auto sunday = [](const QDate& d) { return DayZero.daysTo(d) - d.dayOfWeek() % 7; };
    return (sunday(to) - sunday(from)) / 7;
}

// DateDiff(interval, date1, date2): the interval's boundaries crossed from date1 to date2.
void DateDiff(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[1]) || IsNull(argv[2])) {
        sqlite3_result_null(context);
        return;
    }
    const Interval interval = IntervalOf(argv[0]);
    const QDateTime a = MomentOf(argv[1]);
    const QDateTime b = MomentOf(argv[2]);
    // Days are ignored, so 2024-01-31 to 2024-02-01 is one month.
    const qint64 months = (b.date().year() - a.date().year()) * 12LL + b.date().month() - a.date().month();
    const qint64 days = a.date().daysTo(b.date());
    qint64 result = 0;
    switch (interval) {
    case Interval::Year:
        result = b.date().year() - a.date().year();
        break;
    case Interval::Quarter:
        // Quarters are numbered 0 to 3 within the year: November 2023 to February 2024 gives 4 + 0
        // - 3 = 1.
        result = (b.date().year() - a.date().year()) * 4LL + (b.date().month() - 1) / 3 - (a.date().month() - 1) / 3;
        break;
    case Interval::Month:
        result = months;
        break;
    case Interval::Weekday:
        // Counts full spans of seven days, unlike Week, which counts Sundays: 13 days give 1.
        result = days / 7;
        break;
    case Interval::Week:
        result = WeeksBetween(a.date(), b.date());
        break;
    case Interval::Hour:
        // Each side is divided before the subtraction, which counts boundaries and not elapsed
        // time: 10:59:59 to 11:00:00 is 1.
        result = SecondsOf(b) / 3600 - SecondsOf(a) / 3600;
        break;
    case Interval::Minute:
        result = SecondsOf(b) / 60 - SecondsOf(a) / 60;
        break;
    case Interval::Second:
        result = SecondsOf(b) - SecondsOf(a);
        break;
    default:
        result = days;
        break;
    }
    sqlite3_result_int64(context, result);
}

// DatePart(interval, date)
void DatePart(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const QDateTime m = MomentOf(argv[1]);
    const QDate d = m.date();
    int part = 0;
    switch (IntervalOf(argv[0])) {
    case Interval::Year:
        part = d.year();
        break;
    case Interval::Quarter:
        part = (d.month() - 1) / 3 + 1;
        break;
    case Interval::Month:
        part = d.month();
        break;
    case Interval::DayOfYear:
        part = d.dayOfYear();
        break;
    case Interval::Day:
        part = d.day();
        break;
    case Interval::Weekday:
        part = d.dayOfWeek() % 7 + 1;
        break;
    case Interval::Week:
        // Week 1 holds January 1 and a new week starts each Sunday: 2024-01-06 is in week 1,
        // 2024-01-07 in week 2.
        part = int(WeeksBetween(QDate(d.year(), 1, 1), d)) + 1;
        break;
    case Interval::Hour:
        part = m.time().hour();
        break;
    case Interval::Minute:
        part = m.time().minute();
        break;
    case Interval::Second:
        part = m.time().second();
        break;
    }
    sqlite3_result_int(context, part);
}

// DateSerial(year, month, day): months and days beyond their range carry over.
void DateSerial(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2])) {
        sqlite3_result_null(context);
        return;
    }
    int year = CLng(NumberOf(argv[0]));
    // Two-digit years are windowed: 29 becomes 2029, 30 becomes 1930; negative years and those
    // from 100 on stay as given.
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Starting from January 1 keeps the month step from being clamped to a shorter month. Year
    // 2023, month 14, day 0 goes to 2024-02-01 and then back to 2024-01-31.
    const QDate date = QDate(year, 1, 1).addMonths(CLng(NumberOf(argv[1])) - 1).addDays(CLng(NumberOf(argv[2])) - 1);
    if (!date.isValid())
        Fail(vbErr::InvalidProcedureCall);
    ResultText(context, StoredText(QDateTime(date, QTime(0, 0), QTimeZone::utc())));
}

// jet_stored_date(value, field): what a Date/Time field stores for a written value; a value
// that is no date fails with 3421 about the field.
void StoredDate(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    try {
        // Every accepted form is stored as the same kind of text; the number 1.5 becomes
        // '1899-12-31 12:00:00'.
        ResultText(context, StoredText(MomentOf(argv[0])));
    } catch (const VbError&) {
        throw VbError(dao::err::ConversionError, TextOf(argv[1]));
    }
}

// jet_date_operand(value, text): for a stored date, the date the text names; else the text.
void DateOperand(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Converting the operand gives both sides of a comparison the same text form. Beside any other
    // value it passes through with its type unchanged.
    if (IsText(argv[0]) && IsStoredDate(TextOf(argv[0])))
        ResultText(context, StoredText(MomentOf(argv[1])));
    else
        sqlite3_result_value(context, argv[1]);
}

// The argument count must cover the highest argv index the body reads. The flag is false for the
// three functions that read the clock, whose result can change between calls.
constexpr Function dateFunctions[] = {
    {"jet_now", 0, false, Guarded<Now>},
    {"jet_date", 0, false, Guarded<Date>},
    {"jet_time", 0, false, Guarded<Time>},
    {"jet_year", 1, true, Guarded<OfMoment<Year>>},
    {"jet_month", 1, true, Guarded<OfMoment<Month>>},
    {"jet_day", 1, true, Guarded<OfMoment<Day>>},
    {"jet_hour", 1, true, Guarded<OfMoment<Hour>>},
    {"jet_minute", 1, true, Guarded<OfMoment<Minute>>},
    {"jet_second", 1, true, Guarded<OfMoment<Second>>},
    {"jet_weekday", 1, true, Guarded<OfMoment<Weekday>>},
    {"jet_cdate", 1, true, Guarded<OfMoment<CDateOf>>},
    {"jet_dateadd", 3, true, Guarded<DateAdd>},
    {"jet_datediff", 3, true, Guarded<DateDiff>},
    {"jet_datepart", 2, true, Guarded<DatePart>},
    {"jet_dateserial", 3, true, Guarded<DateSerial>},
    {"jet_stored_date", 2, true, Guarded<StoredDate>},
    {"jet_date_operand", 2, true, Guarded<DateOperand>},
};

}  // namespace

void RegisterDateFunctions(sqlite3* db)
{
    // SQLite keeps functions per connection, so each connection that uses them needs this call.
    for (const Function& function : dateFunctions)
        Register(db, function);
}

}  // namespace jetsql::values
