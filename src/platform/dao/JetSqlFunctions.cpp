// The SQL functions of Jet that SQLite lacks, registered on every connection of the layer.  The
// translator renames a Jet call such as Left(x, 2) to its registered name (jet_left); LIKE keeps
// its text and takes Jet's pattern rules from the registered like().
#include "platform/dao/JetSql.h"

#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbLike.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

#include <sqlite3.h>

namespace {

// A Jet function failing as the run-time does: the error's text reaches the statement's caller.
[[noreturn]] void Fail(qint32 number) { throw VbError(number); }

QString TextOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return CStr(sqlite3_value_double(value));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    }
}

bool IsNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }

double NumberOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_NULL:
        Fail(vbErr::InvalidUseOfNull);
    default:
        return CDbl(TextOf(value));
    }
}

// A whole-number argument such as a length or a start position.
qint32 CountOf(sqlite3_value* value, qint32 least)
{
    const qint32 count = CLng(NumberOf(value));
    if (count < least)
        Fail(vbErr::InvalidProcedureCall);
    return count;
}

bool TruthOf(sqlite3_value* value)
{
    if (IsNull(value))
        return false;
    if (sqlite3_value_type(value) == SQLITE_TEXT) {
        const QString text = TextOf(value).trimmed();
        if (text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return NumberOf(value) != 0;
}

void ResultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString StoredNow(const QString& format) { return QDateTime::currentDateTime().toString(format); }

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// Runs a function's body, turning a run-time error into the statement's error.
template <Body body>
void Guarded(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    try {
        body(context, argc, argv);
    } catch (const VbError& error) {
        const QByteArray text = error.Description.toUtf8();
        sqlite3_result_error(context, text.constData(), int(text.size()));
    }
}

// A part of a text argument; Null for Null.
template <typename Part>
void ResultPart(sqlite3_context* context, sqlite3_value* text, Part part)
{
    if (IsNull(text))
        sqlite3_result_null(context);
    else
        ResultText(context, part(TextOf(text)));
}

// A text function of one text: Null in, Null out.
template <QString (*transform)(const QString&)>
void TextFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    ResultPart(context, argv[0], transform);
}

QString TrimBlanks(const QString& text, bool left, bool right)
{
    qsizetype first = 0, end = text.size();
    while (left && first < end && text[first] == u' ')
        ++first;
    while (right && end > first && text[end - 1] == u' ')
        --end;
    return text.mid(first, end - first);
}

QString Trim(const QString& text) { return TrimBlanks(text, true, true); }
QString LTrim(const QString& text) { return TrimBlanks(text, true, false); }
QString RTrim(const QString& text) { return TrimBlanks(text, false, true); }
QString UCase(const QString& text) { return text.toUpper(); }
QString LCase(const QString& text) { return text.toLower(); }

void IIf(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_result_value(context, TruthOf(argv[0]) ? argv[1] : argv[2]);
}

// Nz(value [, instead]): the value, or for Null the second argument (the empty text without one).
void Nz(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (!IsNull(argv[0]))
        sqlite3_result_value(context, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(context, argv[1]);
    else
        ResultText(context, {});
}

void ValFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        Fail(vbErr::InvalidUseOfNull);
    sqlite3_result_double(context, Val(TextOf(argv[0])));
}

void StrFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        sqlite3_result_null(context);
    else
        ResultText(context, Str(NumberOf(argv[0])));
}

// Mid(text, start [, length]), start counted from 1.
void Mid(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const qint32 start = CountOf(argv[1], 1);
    const qint32 length = argc > 2 ? CountOf(argv[2], 0) : -1;
    ResultPart(context, argv[0], [&](const QString& text) { return text.mid(start - 1, length); });
}

void Left(sqlite3_context* context, int, sqlite3_value** argv)
{
    const qint32 length = CountOf(argv[1], 0);
    ResultPart(context, argv[0], [&](const QString& text) { return text.left(length); });
}

void Right(sqlite3_context* context, int, sqlite3_value** argv)
{
    const qint32 length = CountOf(argv[1], 0);
    ResultPart(context, argv[0], [&](const QString& text) { return text.right(length); });
}

void Len(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        sqlite3_result_null(context);
    else
        sqlite3_result_int64(context, TextOf(argv[0]).size());
}

// InStr([start,] text, sought): the position of sought from start on (from 1), 0 when absent;
// letter case is ignored as in every text comparison of the database.
void InStr(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const qint32 start = argc > 2 ? CountOf(argv[0], 1) : 1;
    sqlite3_value* text = argv[argc - 2];
    sqlite3_value* sought = argv[argc - 1];
    if (IsNull(text) || IsNull(sought)) {
        sqlite3_result_null(context);
        return;
    }
    const QString haystack = TextOf(text);
    const QString needle = TextOf(sought);
    if (start > haystack.size() + (needle.isEmpty() ? 1 : 0)) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int64(context, haystack.indexOf(needle, start - 1, Qt::CaseInsensitive) + 1);
}

// The moment of a stored date text 'yyyy-MM-dd hh:mm:ss', free of any local clock change;
// invalid for other texts.
QDateTime StoredMoment(const QString& text)
{
    if (text.size() != 19 || text[10] != u' ')
        return {};
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss"));
    return date.isValid() && time.isValid() ? QDateTime(date, time, QTimeZone::utc()) : QDateTime();
}

// Format(value [, pattern]): a stored date in a date pattern, a number in a number pattern; any
// other text stays as it is.
void FormatFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (IsNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    const QString pattern = argc > 1 ? TextOf(argv[1]) : QString();
    const QString text = TextOf(argv[0]);
    const QDateTime moment = StoredMoment(text);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && moment.isValid())
        ResultText(context, Format(moment, pattern));
    else if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || IsNumeric(text))
        ResultText(context, Format(NumberOf(argv[0]), pattern));
    else
        ResultText(context, text);
}

void Now(sqlite3_context* context, int, sqlite3_value**) { ResultText(context, StoredNow(QStringLiteral("yyyy-MM-dd hh:mm:ss"))); }
void Date(sqlite3_context* context, int, sqlite3_value**) { ResultText(context, StoredNow(QStringLiteral("yyyy-MM-dd 00:00:00"))); }
void Time(sqlite3_context* context, int, sqlite3_value**) { ResultText(context, StoredNow(QStringLiteral("1899-12-30 hh:mm:ss"))); }

// a & b & ...: the texts of the operands joined, Null operands as empty texts; Null when all are.
void Concat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    QString joined;
    bool allNull = true;
    for (int i = 0; i < argc; ++i) {
        allNull = allNull && IsNull(argv[i]);
        joined += TextOf(argv[i]);
    }
    if (allNull)
        sqlite3_result_null(context);
    else
        ResultText(context, joined);
}

void Matches(sqlite3_context* context, sqlite3_value* text, sqlite3_value* pattern)
{
    if (IsNull(text) || IsNull(pattern))
        sqlite3_result_null(context);
    else
        sqlite3_result_int(context, Like(TextOf(text), TextOf(pattern), Qt::CaseInsensitive) ? 1 : 0);
}

// "x LIKE p" calls like(p, x); JETLIKE(x, p) is the same test called by name.
void LikeOperator(sqlite3_context* context, int, sqlite3_value** argv) { Matches(context, argv[1], argv[0]); }
void JetLike(sqlite3_context* context, int, sqlite3_value** argv) { Matches(context, argv[0], argv[1]); }

constexpr qint32 ReservedError = 3000;

// Texts compared as Jet compares them: without regard to the case of any letter, not only of A to
// Z.  It takes the place of SQLite's NOCASE on the connection, so that the files keep the standard
// declaration; ASCII runs are compared byte by byte as NOCASE does.
int CompareIgnoringCase(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    int i = 0;
    for (const int common = std::min(sizeA, sizeB); i < common; ++i) {
        if (x[i] >= 0x80 || y[i] >= 0x80)
            return QString::compare(QString::fromUtf8(reinterpret_cast<const char*>(x + i), sizeA - i),
                                    QString::fromUtf8(reinterpret_cast<const char*>(y + i), sizeB - i),
                                    Qt::CaseInsensitive);
        if (const int difference = lower(x[i]) - lower(y[i]))
            return difference;
    }
    return sizeA - sizeB;
}

struct Function {
    const char* name;
    int arguments;  // -1: any number
    bool deterministic;
    Body body;
};

constexpr Function functions[] = {
    {"jet_iif", 3, true, Guarded<IIf>},
    {"jet_nz", 1, true, Guarded<Nz>},
    {"jet_nz", 2, true, Guarded<Nz>},
    {"jet_val", 1, true, Guarded<ValFunction>},
    {"jet_str", 1, true, Guarded<StrFunction>},
    {"jet_mid", 2, true, Guarded<Mid>},
    {"jet_mid", 3, true, Guarded<Mid>},
    {"jet_left", 2, true, Guarded<Left>},
    {"jet_right", 2, true, Guarded<Right>},
    {"jet_len", 1, true, Guarded<Len>},
    {"jet_trim", 1, true, Guarded<TextFunction<Trim>>},
    {"jet_ltrim", 1, true, Guarded<TextFunction<LTrim>>},
    {"jet_rtrim", 1, true, Guarded<TextFunction<RTrim>>},
    {"jet_ucase", 1, true, Guarded<TextFunction<UCase>>},
    {"jet_lcase", 1, true, Guarded<TextFunction<LCase>>},
    {"jet_instr", 2, true, Guarded<InStr>},
    {"jet_instr", 3, true, Guarded<InStr>},
    {"jet_format", 1, true, Guarded<FormatFunction>},
    {"jet_format", 2, true, Guarded<FormatFunction>},
    {"jet_now", 0, false, Guarded<Now>},
    {"jet_date", 0, false, Guarded<Date>},
    {"jet_time", 0, false, Guarded<Time>},
    {"jet_concat", -1, true, Guarded<Concat>},
    {"like", 2, true, Guarded<LikeOperator>},
    {"jetlike", 2, true, Guarded<JetLike>},
};

} // namespace

void RegisterJetFunctions(sqlite3* db)
{
    const int collation = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CompareIgnoringCase, nullptr);
    if (collation != SQLITE_OK)
        throw VbError(ReservedError, QStringLiteral("Cannot register the text collation: %1").arg(QString::fromUtf8(sqlite3_errstr(collation))));
    for (const Function& function : functions) {
        const int flags = SQLITE_UTF8 | (function.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, function.name, function.arguments, flags, nullptr,
                                                  function.body, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw VbError(ReservedError, QStringLiteral("Cannot register the SQL function %1: %2")
                                         .arg(QString::fromLatin1(function.name), QString::fromUtf8(sqlite3_errstr(rc))));
    }
}
