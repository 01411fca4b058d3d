/*
 * Reads numbers, truth words and dates from text and writes numbers back as text. Val reads
 * leniently, taking a leading number and ignoring what follows, while the strict conversions first
 * pass the whole text through one grammar that reduces it to C form. The conversions to narrower
 * types go through double and are checked against their own range afterwards. Failures are thrown
 * as VbError, Overflow for size and TypeMismatch for form, whereas IsNumeric answers false.
 */
#include "platform/vb/VbConvert.h"

#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Accepts ASCII digits only: QChar::isDigit also takes digits of other scripts, for which
// subtracting '0' would give wrong values.
bool isDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

bool isSign(QChar ch) { return ch == u'+' || ch == u'-'; }

bool isExponentMark(QChar ch) { return ch == u'e' || ch == u'E' || ch == u'd' || ch == u'D'; }

// The value of a hexadecimal digit, or -1.
int hexDigitValue(QChar ch)
{
    if (isDigit(ch))
        return ch.unicode() - u'0';
    const char16_t lower = ch.toLower().unicode();
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

// Copies the run of decimal digits at `pos` to `out` and moves past it.
void takeDigits(QStringView text, qsizetype& pos, QString& out)
{
    while (pos < text.size() && isDigit(text[pos]))
        out += text[pos++];
}

// A number in C form ("-12.5e3") that has passed the grammar; only its size can fail.
double decimalValue(const QString& normalised)
{
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw VbError(vbErr::Overflow);
    return value;
}

// "&H..." / "&O..." (or "&" and octal digits), the '&' at the front.  The first digit that
// does not belong to the base ends the number.
double valRadix(QStringView text)
{
    qsizetype pos = 1;
    int base = 8;
    if (pos < text.size() && (text[pos] == u'h' || text[pos] == u'H')) {
        base = 16;
        ++pos;
    } else if (pos < text.size() && (text[pos] == u'o' || text[pos] == u'O')) {
        ++pos;
    }
    quint64 value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hexDigitValue(text[pos]);
        // hexDigitValue also knows 8 to F, so the base check is what ends an octal number: &O18
        // reads as 1.
        if (digit < 0 || digit >= base)
            break;
        value = value * base + quint64(digit);
        // Checking after each digit keeps the value within 32 bits before the next step, so the
        // 64-bit product cannot wrap however long the text is.
        if (value > 0xFFFFFFFFu)
            throw VbError(vbErr::Overflow);
    }
    // The value, not the number of digits, picks the width: &H8000 and &H00008000 both give
    // -32768, &H10000 gives 65536 and &HFFFFFFFF gives -1.
    if (value <= 0xFFFFu)
        return qint16(quint16(value));
    return qint32(quint32(value));
}

// A numeric text in C form ("-1000.5e3"), or an empty text when it is not numeric.
QString normalisedNumericText(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    QString normalised;
    if (pos < trimmed.size() && isSign(trimmed[pos]))
        normalised += trimmed[pos++];
    bool hasDigit = false;
    // Commas after the first digit are dropped without checking groups of three, so 1,2,3 becomes
    // 123. A comma before any digit ends the loop and the text is rejected below.
    for (; pos < trimmed.size() && (isDigit(trimmed[pos]) || (trimmed[pos] == u',' && hasDigit)); ++pos) {
        if (trimmed[pos] != u',') {
            normalised += trimmed[pos];
            hasDigit = true;
        }
    }
    if (pos < trimmed.size() && trimmed[pos] == u'.') {
        normalised += trimmed[pos++];
        // A digit on either side of the point is enough: .5 passes, a lone point does not.
        hasDigit = hasDigit || (pos < trimmed.size() && isDigit(trimmed[pos]));
        takeDigits(trimmed, pos, normalised);
    }
    if (!hasDigit)
        return {};
    if (pos < trimmed.size() && isExponentMark(trimmed[pos])) {
        normalised += u'e';
        ++pos;
        if (pos < trimmed.size() && isSign(trimmed[pos]))
            normalised += trimmed[pos++];
        const qsizetype exponentStart = normalised.size();
        takeDigits(trimmed, pos, normalised);
        // Stricter than Val: a mark without exponent digits, as in 1e+, makes the whole text not
        // numeric.
        if (normalised.size() == exponentStart)
            return {};
    }
    // Anything left unread, such as the x in 12x, rejects the text.
    return pos == trimmed.size() ? normalised : QString();
}

template <typename Int>
Int roundedInteger(double value)
{
    // The default floating-point rounding mode rounds ties to even.
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding, so for 16 bits 32767.4 fits and 32767.5 overflows. The
    // negated form also catches NaN, which fails every comparison; casting such values to an
    // integer would be undefined.
    if (!(rounded >= double(std::numeric_limits<Int>::min()) && rounded <= double(std::numeric_limits<Int>::max())))
        throw VbError(vbErr::Overflow);
    return Int(rounded);
}

QString numberText(double value, int significantDigits)
{
    // Negative zero lands here too and loses its sign.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', significantDigits).toUpper();
}

QDate dateOfText(const QString& text)
{
    static const QRegularExpression general(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto match = general.match(text); match.hasMatch()) {
        int year = match.captured(3).toInt();
        // The length of the text decides, not its value: 29 becomes 2029 and 30 becomes 1930, but
        // 0029 stays the year 29.
        if (match.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        // A day the month lacks, as in 31/02/2024, gives an invalid QDate, which CDate turns into
        // TypeMismatch.
        return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
    }
    if (const auto match = iso.match(text); match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return {};
}

QTime timeOfText(const QString& text)
{
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto match = clock.match(text);
    if (!match.hasMatch())
        return {};
    // Seconds left out are captured as an empty text, which toInt reads as 0.
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

// The value of a text that is a whole number of up to 15 digits with an optional sign, which a
// double holds exactly: the texts most callers read, and none of the work of the general case.
std::optional<double> wholeNumberValue(const QString& text)
{
    const qsizetype first = !text.isEmpty() && isSign(text[0]) ? 1 : 0;
    const qsizetype digits = text.size() - first;
    // Fifteen digits stay below 2^53, so every step of the sum is exact. Longer texts and a lone
    // sign go on to the general reader.
    if (digits < 1 || digits > 15)
        return std::nullopt;
    double value = 0;
    for (qsizetype pos = first; pos < text.size(); ++pos) {
        if (!isDigit(text[pos]))
            return std::nullopt;
        value = value * 10 + (text[pos].unicode() - u'0');
    }
    return text[0] == u'-' ? -value : value;
}

}  // namespace

double Val(const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    if (const std::optional<double> whole = wholeNumberValue(text))
        return *whole;
    // Blanks are removed before any reading, so the digits they separate join up: 1 2 3 reads as
    // 123.
    QString compact;
    compact.reserve(text.size());
    for (const QChar ch : text)
        if (ch != u' ' && ch != u'\t' && ch != u'\n')
            compact += ch;
    if (compact.startsWith(u'&'))
        return valRadix(compact);

    qsizetype pos = 0;
    QString normalised;
    if (pos < compact.size() && isSign(compact[pos]))
        normalised += compact[pos++];
    takeDigits(compact, pos, normalised);
    if (pos < compact.size() && compact[pos] == u'.') {
        normalised += compact[pos++];
        takeDigits(compact, pos, normalised);
    }
    if (pos + 1 < compact.size() && isExponentMark(compact[pos])) {
        const qsizetype signPos = pos + 1;
        const bool hasSign = isSign(compact[signPos]);
        const qsizetype digitsPos = hasSign ? signPos + 1 : signPos;
        // An exponent counts only when a digit follows the mark and its sign; otherwise the number
        // ends before the mark, so 12e+ reads as 12.
        if (digitsPos < compact.size() && isDigit(compact[digitsPos])) {
            normalised += u'e';
            if (hasSign)
                normalised += compact[signPos];
            pos = digitsPos;
            takeDigits(compact, pos, normalised);
        }
    }
    const bool hasDigit = std::any_of(normalised.cbegin(), normalised.cend(), isDigit);
    return hasDigit ? decimalValue(normalised) : 0.0;
}

bool IsNumeric(const QString& text)
{
    const QString normalised = normalisedNumericText(text);
    if (normalised.isEmpty())
        return false;
    bool ok = false;
    // A text can pass the grammar and still be too large: 1e999 gives false here, where CDbl
    // raises Overflow.
    return std::isfinite(normalised.toDouble(&ok)) && ok;
}

double CDbl(const QString& text)
{
    const QString normalised = normalisedNumericText(text);
    if (normalised.isEmpty())
        throw VbError(vbErr::TypeMismatch);
    return decimalValue(normalised);
}

// Going through CDbl first means a text that is not numeric raises TypeMismatch before the
// target's range matters.
float CSng(const QString& text) { return CSng(CDbl(text)); }
qint16 CInt(const QString& text) { return CInt(CDbl(text)); }
qint32 CLng(const QString& text) { return CLng(CDbl(text)); }

bool CBool(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // Any other word, and the empty text, raises TypeMismatch in CDbl.
    return CDbl(word) != 0;
}

float CSng(double value)
{
    const float single = float(value);
    // A finite double such as 1E+39 becomes infinite as a float, so the test looks at the narrowed
    // value.
    if (std::isnan(value) || std::isinf(single))
        throw VbError(vbErr::Overflow);
    return single;
}

qint16 CInt(double value) { return roundedInteger<qint16>(value); }
qint32 CLng(double value) { return roundedInteger<qint32>(value); }

QString CStr(double value) { return numberText(value, 15); }
// Seven digits hide the noise of widening: 0.1 held as a float prints as 0.1, not
// 0.100000001490116.
QString CStr(float value) { return numberText(double(value), 7); }

QString Str(double value)
{
    const QString text = CStr(value);
    return text.startsWith(u'-') ? text : u' ' + text;
}

QDateTime CDate(const QString& text)
{
    static const QDate dayZero(1899, 12, 30);
    static const QRegularExpression dateTimeGap(QStringLiteral("[ T]+"));
    // Splitting an empty text still yields one empty part, so first() below is valid and the text
    // fails as neither date nor time.
    const QStringList parts = text.trimmed().split(dateTimeGap);
    QDate date = dateOfText(parts.first());
    QTime time = QTime(0, 0);
    // A single part is tried as a date at midnight, then as a time on day zero: 12:30 gives
    // 30/12/1899 12:30. A bad date fails both and raises TypeMismatch.
    if (parts.size() == 1 && !date.isValid()) {
        date = dayZero;
        time = timeOfText(parts.first());
    } else if (parts.size() == 2) {
        time = timeOfText(parts.last());
    } else if (parts.size() > 2) {
        // Clearing the date sends a text of three or more parts to the common error below, even
        // when its first part is a good date.
        date = {};
    }
    if (!date.isValid() || !time.isValid())
        throw VbError(vbErr::TypeMismatch);
    return QDateTime(date, time);
}
