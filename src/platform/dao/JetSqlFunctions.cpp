// The SQL functions of Jet that SQLite lacks, registered on every connection of the layer.  The
// translator renames a Jet call such as Left(x, 2) to its registered name (jet_left); LIKE keeps
// its text and takes Jet's pattern rules from the registered like().
#include "platform/dao/JetSql.h"

#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetSqlValues.h"
#include "platform/dao/JetText.h"

#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbLike.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace jetsql::values {

bool IsNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }
bool IsText(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_TEXT; }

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

qint32 CountOf(sqlite3_value* value, qint32 least)
{
    const qint32 count = CLng(NumberOf(value));
    if (count < least)
        Fail(vbErr::InvalidProcedureCall);
    return count;
}

void ResultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context* context, double value)
{
    if (value == std::trunc(value) && std::abs(value) < 9.0e15)
        sqlite3_result_int64(context, qint64(value));
    else
        sqlite3_result_double(context, value);
}

void ResultYesNo(sqlite3_context* context, bool value) { sqlite3_result_int(context, value ? -1 : 0); }

void ReportError(sqlite3_context* context, const VbError& error)
{
    const QByteArray text = (QString::number(error.Number) + u':' + error.Description).toUtf8();
    sqlite3_result_error(context, text.constData(), int(text.size()));
}

void Register(sqlite3* db, const Function& function)
{
    const int flags = SQLITE_UTF8 | (function.deterministic ? SQLITE_DETERMINISTIC : 0);
    const int rc = sqlite3_create_function_v2(db, function.name, function.arguments, flags, nullptr, function.body,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw VbError(dao::err::Reserved,
                      QStringLiteral("Cannot register the SQL function %1: %2")
                          .arg(QString::fromLatin1(function.name), QString::fromUtf8(sqlite3_errstr(rc))));
}

}  // namespace jetsql::values

namespace {

using namespace jetsql::values;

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

// A part of a text argument; Null for Null.
template <typename Part>
void ResultPart(sqlite3_context* context, sqlite3_value* text, Part part)
{
    if (IsNull(text))
        sqlite3_result_null(context);
    else
        ResultText(context, part(TextOf(text)));
}

// The bytes of a text value when they are all ASCII, where a letter is a byte and the texts'
// functions can work on the bytes as they stand; empty otherwise (a number, Null, other letters).
std::optional<std::string_view> AsciiText(sqlite3_value* value)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const std::string_view text(bytes, size_t(sqlite3_value_bytes(value)));
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    return text;
}

// The text `text` as the result; an empty text stays a text, never Null.
void ResultBytes(sqlite3_context* context, std::string_view text)
{
    sqlite3_result_text(context, text.empty() ? "" : text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// The part of a text from `first` (from 0) of at most `length` letters (-1: to its end).
template <typename Text>
Text PartOf(Text text, qint64 first, qint64 length)
{
    if (first >= qint64(text.size()))
        return {};
    const qint64 left = qint64(text.size()) - first;
    return text.substr(size_t(first), size_t(length < 0 ? left : std::min(length, left)));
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
    if (const std::optional<std::string_view> ascii = AsciiText(argv[0]))
        return ResultBytes(context, PartOf(*ascii, start - 1, length));
    ResultPart(context, argv[0], [&](const QString& text) { return text.mid(start - 1, length); });
}

void Left(sqlite3_context* context, int, sqlite3_value** argv)
{
    const qint32 length = CountOf(argv[1], 0);
    if (const std::optional<std::string_view> ascii = AsciiText(argv[0]))
        return ResultBytes(context, PartOf(*ascii, 0, length));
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

// The position (from 1) of `sought` in `text` from `start` on, letter case ignored; 0 when absent.
qint64 AsciiFind(std::string_view text, std::string_view sought, qint64 start)
{
    if (start > qint64(text.size()) + (sought.empty() ? 1 : 0))
        return 0;
    const auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
    const auto from = text.begin() + std::min<qint64>(start - 1, qint64(text.size()));
    const auto found = std::search(from, text.end(), sought.begin(), sought.end(),
                                   [&lower](char a, char b) { return lower(a) == lower(b); });
    return found == text.end() && !sought.empty() ? 0 : qint64(found - text.begin()) + 1;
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
    const std::optional<std::string_view> asciiText = AsciiText(text);
    const std::optional<std::string_view> asciiSought = asciiText ? AsciiText(sought) : std::nullopt;
    if (asciiSought) {
        sqlite3_result_int64(context, AsciiFind(*asciiText, *asciiSought, start));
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
    if (IsText(argv[0]) && IsStoredDate(text))
        ResultText(context, Format(MomentOf(argv[0]), pattern));
    else if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || IsNumeric(text))
        ResultText(context, Format(NumberOf(argv[0]), pattern));
    else
        ResultText(context, text);
}

// Joins operands that are all ASCII texts or Null, at least one a text, as bytes; false for others.
bool ConcatAscii(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    std::string joined;
    bool anyText = false;
    for (int i = 0; i < argc; ++i) {
        if (IsNull(argv[i]))
            continue;
        const std::optional<std::string_view> text = AsciiText(argv[i]);
        if (!text)
            return false;
        joined += *text;
        anyText = true;
    }
    if (anyText)
        ResultBytes(context, joined);
    return anyText;
}

// a & b & ...: the texts of the operands joined, Null operands as empty texts; Null when all are.
void Concat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (ConcatAscii(context, argc, argv))
        return;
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

// Whether `text` matches the pattern of argument `patternArg`.  A statement asks with one pattern
// for row after row: the pattern is read once and kept with the statement for its next rows.
void Matches(sqlite3_context* context, sqlite3_value** argv, int textArg, int patternArg)
{
    sqlite3_value* text = argv[textArg];
    sqlite3_value* pattern = argv[patternArg];
    if (IsNull(text) || IsNull(pattern)) {
        sqlite3_result_null(context);
        return;
    }
    if (const auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, patternArg))) {
        sqlite3_result_int(context, kept->matches(TextOf(text), Qt::CaseInsensitive) ? 1 : 0);
        return;
    }
    auto* read = new LikePattern(TextOf(pattern));
    sqlite3_result_int(context, read->matches(TextOf(text), Qt::CaseInsensitive) ? 1 : 0);
    sqlite3_set_auxdata(context, patternArg, read, [](void* kept) { delete static_cast<LikePattern*>(kept); });
}

// "x LIKE p" calls like(p, x); JETLIKE(x, p) is the same test called by name.
void LikeOperator(sqlite3_context* context, int, sqlite3_value** argv) { Matches(context, argv, 1, 0); }
void JetLike(sqlite3_context* context, int, sqlite3_value** argv) { Matches(context, argv, 0, 1); }

// --- Conversions and numbers --------------------------------------------------------------------

// A function of one value that passes Null through.
template <void (*body)(sqlite3_context*, sqlite3_value*)>
void NullPassing(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]))
        sqlite3_result_null(context);
    else
        body(context, argv[0]);
}

void IsNullFunction(sqlite3_context* context, int, sqlite3_value** argv) { ResultYesNo(context, IsNull(argv[0])); }

void IntOf(sqlite3_context* context, sqlite3_value* value) { ResultNumber(context, std::floor(NumberOf(value))); }
void FixOf(sqlite3_context* context, sqlite3_value* value) { ResultNumber(context, std::trunc(NumberOf(value))); }
void CIntOf(sqlite3_context* context, sqlite3_value* value) { sqlite3_result_int(context, CInt(NumberOf(value))); }
void CLngOf(sqlite3_context* context, sqlite3_value* value) { sqlite3_result_int64(context, CLng(NumberOf(value))); }
void CDblOf(sqlite3_context* context, sqlite3_value* value) { sqlite3_result_double(context, NumberOf(value)); }
void CStrOf(sqlite3_context* context, sqlite3_value* value) { ResultText(context, TextOf(value)); }
void SgnOf(sqlite3_context* context, sqlite3_value* value)
{
    const double number = NumberOf(value);
    sqlite3_result_int(context, (number > 0) - (number < 0));
}
void AbsOf(sqlite3_context* context, sqlite3_value* value) { ResultNumber(context, std::abs(NumberOf(value))); }

// Round(number [, decimals]): to the nearest, a half to the even neighbour.
void Round(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (IsNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    const qint32 decimals = argc > 1 ? CountOf(argv[1], 0) : 0;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(NumberOf(argv[0]) * scale) / scale;
    if (decimals == 0)
        ResultNumber(context, rounded);
    else
        sqlite3_result_double(context, rounded);
}

void AscOf(sqlite3_context* context, sqlite3_value* value)
{
    const QString text = TextOf(value);
    if (text.isEmpty())
        Fail(vbErr::InvalidProcedureCall);
    sqlite3_result_int(context, text.front().unicode());
}

void ChrOf(sqlite3_context* context, sqlite3_value* value)
{
    const qint32 code = CLng(NumberOf(value));
    if (code < 0 || code > 0xFFFF)
        Fail(vbErr::InvalidProcedureCall);
    ResultText(context, QString(QChar(char16_t(code))));
}

void SpaceOf(sqlite3_context* context, sqlite3_value* value) { ResultText(context, QString(CountOf(value, 0), u' ')); }

// String(count, character): the character (a text's first, or a character code) repeated.
void StringFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const qint32 count = CountOf(argv[0], 0);
    QChar character;
    if (IsText(argv[1])) {
        const QString text = TextOf(argv[1]);
        if (text.isEmpty())
            Fail(vbErr::InvalidProcedureCall);
        character = text.front();
    } else {
        character = QChar(char16_t(CLng(NumberOf(argv[1])) & 0xFF));
    }
    ResultText(context, QString(count, character));
}

// StrComp(a, b [, compare]): -1, 0 or 1; a binary comparison with compare 0, else the
// database's text order.
void StrComp(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const bool binary = argc > 2 && !IsNull(argv[2]) && NumberOf(argv[2]) == 0;
    const QByteArray a = TextOf(argv[0]).toUtf8();
    const QByteArray b = TextOf(argv[1]).toUtf8();
    const int order = binary ? QString::compare(TextOf(argv[0]), TextOf(argv[1]), Qt::CaseSensitive)
                             : jettext::Compare(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData());
    sqlite3_result_int(context, (order > 0) - (order < 0));
}

// --- Operators as Jet has them -----------------------------------------------------------------

// a + b: texts are joined, a date moves by a number of days, numbers add; Null gives Null.
void Plus(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const bool dateA = IsText(argv[0]) && IsStoredDate(TextOf(argv[0]));
    const bool dateB = IsText(argv[1]) && IsStoredDate(TextOf(argv[1]));
    if (dateA != dateB) {
        const double days = DateNumber(MomentOf(argv[dateA ? 0 : 1])) + NumberOf(argv[dateA ? 1 : 0]);
        ResultText(context, StoredText(MomentOfNumber(days)));
    } else if (IsText(argv[0]) && IsText(argv[1])) {
        ResultText(context, TextOf(argv[0]) + TextOf(argv[1]));
    } else {
        ResultNumber(context, NumberOf(argv[0]) + NumberOf(argv[1]));
    }
}

// a - b: a date less a number of days is a date, a date less a date the days between.
void Minus(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const bool dateA = IsText(argv[0]) && IsStoredDate(TextOf(argv[0]));
    const bool dateB = IsText(argv[1]) && IsStoredDate(TextOf(argv[1]));
    if (dateA && !dateB)
        ResultText(context, StoredText(MomentOfNumber(DateNumber(MomentOf(argv[0])) - NumberOf(argv[1]))));
    else if (dateA || dateB)
        ResultNumber(context, DateNumber(MomentOf(argv[0])) - DateNumber(MomentOf(argv[1])));
    else
        ResultNumber(context, NumberOf(argv[0]) - NumberOf(argv[1]));
}

// a \ b: both rounded to whole numbers, then divided without the remainder.
void IntegerDivide(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    const qint32 divisor = CLng(NumberOf(argv[1]));
    if (divisor == 0)
        Fail(vbErr::DivisionByZero);
    sqlite3_result_int64(context, CLng(NumberOf(argv[0])) / divisor);
}

void Power(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        sqlite3_result_null(context);
    else
        ResultNumber(context, std::pow(NumberOf(argv[0]), NumberOf(argv[1])));
}

// Not x: True (-1) for 0, False (0) for any other value, Null for Null.
void NotOf(sqlite3_context* context, sqlite3_value* value) { ResultYesNo(context, NumberOf(value) == 0); }

// --- First and Last --------------------------------------------------------------------------------

template <bool last>
void KeepValue(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto** kept = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, sizeof(sqlite3_value*)));
    if (!kept)
        return;
    if (*kept && !last)
        return;
    sqlite3_value_free(*kept);
    *kept = sqlite3_value_dup(argv[0]);
}

// Sum(x): whole numbers add exactly; fractions add with the rounding error of each step carried
// along (Neumaier), so that ten times 0.1 is 1 as Jet's Currency has it.  Null for no value.
struct Total {
    qint64 whole = 0;
    double sum = 0;
    double carried = 0;
    bool any = false;
    bool fractional = false;
};

void AddToTotal(sqlite3_context* context, int, sqlite3_value** argv)
{
    auto* total = static_cast<Total*>(sqlite3_aggregate_context(context, sizeof(Total)));
    if (!total || IsNull(argv[0]))
        return;
    total->any = true;
    if (!total->fractional && sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER) {
        qint64 whole = 0;
        if (!__builtin_add_overflow(total->whole, sqlite3_value_int64(argv[0]), &whole)) {
            total->whole = whole;
            return;
        }
    }
    if (!total->fractional) {
        total->fractional = true;
        total->sum = double(total->whole);
    }
    const double value = sqlite3_value_double(argv[0]);
    const double sum = total->sum + value;
    total->carried += std::abs(total->sum) >= std::abs(value) ? (total->sum - sum) + value : (value - sum) + total->sum;
    total->sum = sum;
}

void TotalValue(sqlite3_context* context)
{
    auto* total = static_cast<Total*>(sqlite3_aggregate_context(context, 0));
    if (!total || !total->any)
        sqlite3_result_null(context);
    else if (!total->fractional)
        sqlite3_result_int64(context, total->whole);
    else
        sqlite3_result_double(context, total->sum + total->carried);
}

void KeptValue(sqlite3_context* context)
{
    auto** kept = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, 0));
    if (kept && *kept) {
        sqlite3_result_value(context, *kept);
        sqlite3_value_free(*kept);
    } else {
        sqlite3_result_null(context);
    }
}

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
    {"jet_isnull", 1, true, Guarded<IsNullFunction>},
    {"jet_int", 1, true, Guarded<NullPassing<IntOf>>},
    {"jet_fix", 1, true, Guarded<NullPassing<FixOf>>},
    {"jet_cint", 1, true, Guarded<NullPassing<CIntOf>>},
    {"jet_clng", 1, true, Guarded<NullPassing<CLngOf>>},
    {"jet_cdbl", 1, true, Guarded<NullPassing<CDblOf>>},
    {"jet_cstr", 1, true, Guarded<NullPassing<CStrOf>>},
    {"jet_sgn", 1, true, Guarded<NullPassing<SgnOf>>},
    {"jet_abs", 1, true, Guarded<NullPassing<AbsOf>>},
    {"jet_round", 1, true, Guarded<Round>},
    {"jet_round", 2, true, Guarded<Round>},
    {"jet_asc", 1, true, Guarded<NullPassing<AscOf>>},
    {"jet_chr", 1, true, Guarded<NullPassing<ChrOf>>},
    {"jet_space", 1, true, Guarded<NullPassing<SpaceOf>>},
    {"jet_string", 2, true, Guarded<StringFunction>},
    {"jet_strcomp", 2, true, Guarded<StrComp>},
    {"jet_strcomp", 3, true, Guarded<StrComp>},
    {"jet_plus", 2, true, Guarded<Plus>},
    {"jet_minus", 2, true, Guarded<Minus>},
    {"jet_intdiv", 2, true, Guarded<IntegerDivide>},
    {"jet_power", 2, true, Guarded<Power>},
    {"jet_not", 1, true, Guarded<NullPassing<NotOf>>},
    {"jet_concat", -1, true, Guarded<Concat>},
    {"like", 2, true, Guarded<LikeOperator>},
    {"jetlike", 2, true, Guarded<JetLike>},
};

}  // namespace

void RegisterJetFunctions(sqlite3* db)
{
    const int collation =
        sqlite3_create_collation_v2(db, jettext::CollationName, SQLITE_UTF8, nullptr, jettext::Compare, nullptr);
    if (collation != SQLITE_OK)
        throw VbError(
            dao::err::Reserved,
            QStringLiteral("Cannot register the text collation: %1").arg(QString::fromUtf8(sqlite3_errstr(collation))));
    for (const Function& function : functions)
        Register(db, function);
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, KeepValue<false>, KeptValue, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, KeepValue<true>, KeptValue, nullptr);
    sqlite3_create_function_v2(db, "jet_sum", 1, SQLITE_UTF8, nullptr, nullptr, AddToTotal, TotalValue, nullptr);
    RegisterDateFunctions(db);
}
