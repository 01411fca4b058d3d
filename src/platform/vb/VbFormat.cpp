/*
 * Writes numbers and dates as text under a user's pattern. A number pattern is first parsed into
 * tokens and digit counts; the number's magnitude is then rounded to those counts and split into
 * integer, decimal and exponent parts, and the tokens are walked in order to write them. Rounding
 * comes before the split because a carry can lengthen the integer part or raise the exponent. A
 * date pattern needs no parse step: it is read run by run, each run of one letter giving one
 * field. Both kinds read their quoted and escaped literals the same way.
 */
#include "platform/vb/VbFormat.h"

#include "platform/vb/VbConvert.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// ---- number patterns -------------------------------------------------------------------

struct NumberPattern {
    enum TokenKind { Literal, IntegerDigit, DecimalPoint, DecimalDigit, Exponent };
    struct Token {
        TokenKind kind = Literal;
        QString text;  // Literal: the text; Exponent: "E+", "E-", "e+" or "e-"
    };
    QList<Token> tokens;
    int integerPlaces = 0;
    // With "#0#0" there are 4 places and the first 0 is at index 1, so 3 digits are required.
    int integerRequired = 0;  // digits written at least, from the first 0 placeholder on
    int decimalPlaces = 0;
    int decimalRequired = 0;  // decimals written at least, up to the last 0 placeholder
    bool grouping = false;
    bool scientific = false;
    int exponentRequired = 0;  // exponent digits written at least
};

bool isPlaceholder(QChar ch) { return ch == u'0' || ch == u'#'; }

void appendLiteral(NumberPattern& pattern, const QString& text)
{
    // Neighbouring literals are joined into one token, so plain text between placeholders stays a
    // single piece.
    if (!pattern.tokens.isEmpty() && pattern.tokens.back().kind == NumberPattern::Literal)
        pattern.tokens.back().text += text;
    else
        pattern.tokens.append({NumberPattern::Literal, text});
}

// Reads a "text" or \x literal at `pos`; returns false when there is none.
bool readQuotedLiteral(const QString& text, qsizetype& pos, QString& literal)
{
    if (text[pos] == u'\\') {
        // A backslash that ends the pattern gives an empty literal. The position then lies one
        // past the end, which is why callers must loop on pos < size and not on pos != size.
        literal = pos + 1 < text.size() ? QString(text[pos + 1]) : QString();
        pos += 2;
        return true;
    }
    if (text[pos] == u'"') {
        const qsizetype close = text.indexOf(u'"', pos + 1);
        // An unclosed quote takes the rest of the pattern as its text.
        const qsizetype end = close < 0 ? text.size() : close;
        literal = text.mid(pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }
    return false;
}

// Expects `pos` on the E, with a sign after it, and leaves it after the last exponent placeholder.
// Placeholders here are consumed without becoming tokens, and only the zeros among them count:
// "E+00#" requires 2 digits.
void readExponent(const QString& text, qsizetype& pos, NumberPattern& pattern)
{
    pattern.scientific = true;
    pattern.tokens.append({NumberPattern::Exponent, text.mid(pos, 2)});
    for (pos += 2; pos < text.size() && isPlaceholder(text[pos]); ++pos)
        if (text[pos] == u'0')
            ++pattern.exponentRequired;
}

NumberPattern parseNumberPattern(const QString& text)
{
    NumberPattern pattern;
    bool afterPoint = false;
    int firstRequiredInteger = -1;
    for (qsizetype pos = 0; pos < text.size();) {
        const QChar ch = text[pos];
        QString literal;
        if (readQuotedLiteral(text, pos, literal)) {
            appendLiteral(pattern, literal);
        } else if (isPlaceholder(ch) && !afterPoint) {
            // Only the first 0 is remembered, as every integer placeholder to its right must be
            // written too, even a #.
            if (ch == u'0' && firstRequiredInteger < 0)
                firstRequiredInteger = pattern.integerPlaces;
            ++pattern.integerPlaces;
            pattern.tokens.append(NumberPattern::Token{NumberPattern::IntegerDigit, {}});
            ++pos;
        } else if (isPlaceholder(ch)) {
            ++pattern.decimalPlaces;
            // The last 0 wins, so "0.0#0" requires all 3 decimals while "0.0##" requires 1.
            if (ch == u'0')
                pattern.decimalRequired = pattern.decimalPlaces;
            pattern.tokens.append(NumberPattern::Token{NumberPattern::DecimalDigit, {}});
            ++pos;
        } else if (ch == u'.' && !afterPoint) {
            afterPoint = true;
            pattern.tokens.append(NumberPattern::Token{NumberPattern::DecimalPoint, {}});
            ++pos;
        } else if (ch == u',' && !afterPoint && pattern.integerPlaces > 0) {
            // The comma writes nothing where it stands; it switches on grouping for the whole
            // integer part. Before the first integer placeholder or after the point it falls
            // through to the last branch and is a literal.
            pattern.grouping = true;
            ++pos;
        } else if ((ch == u'E' || ch == u'e') && !pattern.scientific && pos + 1 < text.size()
                   && (text[pos + 1] == u'+' || text[pos + 1] == u'-')) {
            readExponent(text, pos, pattern);
        } else {
            appendLiteral(pattern, QString(ch));
            ++pos;
        }
    }
    // Can only be worked out at the end, when the number of integer places is known.
    if (firstRequiredInteger >= 0)
        pattern.integerRequired = pattern.integerPlaces - firstRequiredInteger;
    return pattern;
}

// A non-negative number as decimal digits: value = 0.digits x 10^pointPos.
struct DecimalDigits {
    QString digits;
    int pointPos = 0;
};

// The exponent form puts one digit before the point, while pointPos counts from in front of the
// first digit, hence the + 1: 1234.5 is "1.23450000000000e+03", giving the digits 123450000000000
// and pointPos 4.
DecimalDigits decimalDigits(double magnitude)
{
    if (magnitude == 0)
        return {QStringLiteral("0"), 1};
    // "d.dddddddddddddde+XX": the 15 significant digits of the number.
    const QString scientific = QString::number(magnitude, 'e', 14);
    const qsizetype e = scientific.indexOf(u'e');
    return {scientific.left(1) + scientific.mid(2, e - 2), scientific.mid(e + 1).toInt() + 1};
}

// Keeps `count` digits, rounding half away from zero; a carry adds a digit in front.
void roundToDigits(DecimalDigits& number, int count)
{
    if (count >= number.digits.size())
        return;
    // The first digit lies more than one place below the last one kept, so the number cannot round
    // up: 0.001 without decimals has pointPos -2 and becomes 0.
    if (count < 0) {
        number = {QStringLiteral("0"), 1};
        return;
    }
    // A count of 0 is valid and lets the first digit decide: 0.5 without decimals drops all its
    // digits and then carries to "1", while 0.4 leaves no digits, which counts as zero.
    const bool roundUp = number.digits[count] >= u'5';
    number.digits.truncate(count);
    if (!roundUp)
        return;
    int i = count - 1;
    // Trailing nines turn to 0 and pass the carry on. 9.99 kept to 2 digits goes from "99" to "00"
    // and then "100", with pointPos 2, which is 10.
    for (; i >= 0 && number.digits[i] == u'9'; --i)
        number.digits[i] = u'0';
    if (i >= 0) {
        number.digits[i] = QChar(number.digits[i].unicode() + 1);
    } else {
        number.digits.prepend(u'1');
        ++number.pointPos;
    }
}

// The digit i of the number (i counted from the first digit), 0 outside the digits.
QChar digitAt(const DecimalDigits& number, int i)
{
    return i >= 0 && i < number.digits.size() ? number.digits[i] : QChar(u'0');
}

struct NumberParts {
    QString integer;   // without leading zeros beyond the required ones; may be empty
    QString decimals;  // without trailing zeros beyond the required ones
    int exponent = 0;
    bool isZero = true;
};

// Expects a magnitude without sign; Format adds the minus itself, using isZero.
NumberParts numberParts(double magnitude, const NumberPattern& pattern)
{
    DecimalDigits number = decimalDigits(magnitude);
    NumberParts parts;
    int integerDigits = 0;
    // Zero has no leading digit to scale by, so it takes the plain path and its exponent stays 0.
    if (pattern.scientific && magnitude != 0) {
        integerDigits = qMax(pattern.integerPlaces, 1);
        roundToDigits(number, integerDigits + pattern.decimalPlaces);
        // Read after the rounding, because a carry moves pointPos: 9.99 under "0.0E+0" gives
        // exponent 1 and so "1.0E+1". With two integer places the exponent shrinks to match: 1234
        // under "00.0E+0" is "12.3E+2".
        parts.exponent = number.pointPos - integerDigits;
    } else {
        roundToDigits(number, number.pointPos + pattern.decimalPlaces);
        // Zero or negative for numbers below 1. The integer loop then adds nothing, and the
        // decimals start at a negative index, which digitAt reads as 0: 0.05 under "0.00" has -1
        // here and gets the decimals "05".
        integerDigits = number.pointPos;
    }
    for (int i = 0; i < integerDigits; ++i)
        parts.integer += digitAt(number, i);
    for (int i = 0; i < pattern.decimalPlaces; ++i)
        parts.decimals += digitAt(number, integerDigits + i);
    // Tested on the rounded digits, so -0.001 under "0.00" counts as zero and gets no minus sign.
    parts.isZero = std::all_of(number.digits.cbegin(), number.digits.cend(), [](QChar d) { return d == u'0'; });

    // Stripping comes before padding, so the zeros left are just the required ones. The number 0
    // ends up empty here, which is why "#,#" writes nothing for it.
    while (parts.integer.startsWith(u'0'))
        parts.integer.remove(0, 1);
    if (parts.integer.size() < pattern.integerRequired)
        parts.integer = QString(pattern.integerRequired - parts.integer.size(), u'0') + parts.integer;
    while (parts.decimals.size() > pattern.decimalRequired && parts.decimals.endsWith(u'0'))
        parts.decimals.chop(1);
    return parts;
}

// The integer digits spread over the integer placeholders: the first placeholder takes every
// digit beyond the placeholders' count.
QString integerText(const NumberParts& parts, const NumberPattern& pattern, int placeholder)
{
    // The digits are aligned to the right. 1234567 under "#,#" has a surplus of 5: the first
    // placeholder writes indexes 0 to 5 and the second index 6. With fewer digits the surplus is
    // negative, and the leading placeholders get an empty range: 5 under "###" appears at the
    // third one only.
    const int surplus = int(parts.integer.size()) - pattern.integerPlaces;
    const int first = placeholder == 0 ? 0 : placeholder + surplus;
    const int last = placeholder + surplus;  // inclusive
    QString text;
    for (int i = qMax(first, 0); i <= last && i < parts.integer.size(); ++i) {
        text += parts.integer[i];
        // Separators depend on the digits still to come, not on where the comma stood, so they are
        // also right among the surplus digits.
        const int fromRight = int(parts.integer.size()) - 1 - i;
        if (pattern.grouping && fromRight > 0 && fromRight % 3 == 0)
            text += u',';
    }
    return text;
}

QString exponentText(const QString& mark, int exponent, int required)
{
    // A minus is written for either mark; the mark only decides whether a positive exponent shows
    // its plus.
    const QString sign = exponent < 0 ? QStringLiteral("-") : mark[1] == u'+' ? QStringLiteral("+") : QString();
    const QString digits = QString::number(std::abs(exponent));
    return mark[0] + sign + QString(qMax(0, required - int(digits.size())), u'0') + digits;
}

// ---- date patterns ---------------------------------------------------------------------

QString twoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

// A day or month field: its long name for a run of four or more letters, its short name for
// three, its number in two digits for two and its number for one.
template <typename Name>
QString namedField(int count, int number, Name name)
{
    if (count >= 4)
        return name(QLocale::LongFormat);
    if (count == 3)
        return name(QLocale::ShortFormat);
    return count == 2 ? twoDigits(number) : QString::number(number);
}

// The date or time field of the run of `letter` of length `count`; `minuteContext` is true
// right after an hour field.
QString dateField(const QDateTime& moment, QChar letter, int count, bool minuteContext)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate date = moment.date();
    const QTime time = moment.time();
    switch (letter.toLower().unicode()) {
    case u'd':
        return namedField(count, date.day(),
                          [&](QLocale::FormatType format) { return english.dayName(date.dayOfWeek(), format); });
    case u'm':
        // Only one or two letters can mean minutes; "mmm" after an hour is still the month name.
        if (minuteContext && count <= 2)
            return count == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
        return namedField(count, date.month(),
                          [&](QLocale::FormatType format) { return english.monthName(date.month(), format); });
    case u'y':
        if (count >= 3)
            return QString::number(date.year()).rightJustified(4, u'0');
        return count == 2 ? twoDigits(date.year() % 100) : QString::number(date.dayOfYear());
    case u'h':
        return count >= 2 ? twoDigits(time.hour()) : QString::number(time.hour());
    case u'n':
        return count >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
    case u's':
        return count >= 2 ? twoDigits(time.second()) : QString::number(time.second());
    }
    return {};
}

// Must name the same letters as the switch in dateField: a letter added here without a case there
// would vanish from the text.
bool isDateLetter(QChar ch) { return QStringLiteral("dmyhns").contains(ch.toLower()); }

}  // namespace

QString VbGeneralDate(const QDateTime& moment)
{
    const QString date = moment.date().toString(QStringLiteral("dd/MM/yyyy"));
    // The comparison includes milliseconds, so a moment half a second after midnight is written
    // with the time 00:00:00.
    if (moment.time() == QTime(0, 0))
        return date;
    return date + u' ' + moment.time().toString(QStringLiteral("hh:mm:ss"));
}

QString Format(double value, const QString& pattern)
{
    // An infinite or NaN value has no decimal digits for decimalDigits to split, so the pattern is
    // ignored for it.
    if (pattern.isEmpty() || !std::isfinite(value))
        return CStr(value);
    const NumberPattern parsed = parseNumberPattern(pattern);
    const NumberParts parts = numberParts(std::abs(value), parsed);
    // The sign goes before everything, even a leading literal: -5 under "$0" is "-$5".
    QString text = value < 0 && !parts.isZero ? QStringLiteral("-") : QString();
    int integerPlaceholder = 0, decimalPlaceholder = 0;
    for (const NumberPattern::Token& token : parsed.tokens) {
        switch (token.kind) {
        case NumberPattern::Literal:
            text += token.text;
            break;
        case NumberPattern::IntegerDigit:
            text += integerText(parts, parsed, integerPlaceholder++);
            break;
        case NumberPattern::DecimalPoint:
            // Without integer placeholders the whole part still stands before the point.
            if (parsed.integerPlaces == 0)
                text += parts.integer;
            text += u'.';
            break;
        case NumberPattern::DecimalDigit:
            // Decimals that numberParts dropped leave their placeholders silent, but the point has
            // been written by then, so 5 under "#.##" gives "5.".
            if (decimalPlaceholder < parts.decimals.size())
                text += parts.decimals[decimalPlaceholder];
            ++decimalPlaceholder;
            break;
        case NumberPattern::Exponent:
            text += exponentText(token.text, parts.exponent, parsed.exponentRequired);
            break;
        }
    }
    return text;
}

QString Format(const QDateTime& moment, const QString& pattern)
{
    if (pattern.isEmpty() || pattern.compare(QStringLiteral("General Date"), Qt::CaseInsensitive) == 0)
        return VbGeneralDate(moment);
    QString text;
    // Tells minutes from months. Literals and separators leave it alone and each date field sets
    // it anew, so mm is the minute in "hh:mm" but the month in "hh:ss mm".
    bool afterHour = false;
    for (qsizetype pos = 0; pos < pattern.size();) {
        const QChar ch = pattern[pos];
        QString literal;
        if (readQuotedLiteral(pattern, pos, literal)) {
            text += literal;
            continue;
        }
        if (!isDateLetter(ch)) {
            text += ch;
            ++pos;
            continue;
        }
        qsizetype end = pos;
        // Case is ignored within a run, so "Mm" is one field of length 2.
        while (end < pattern.size() && pattern[end].toLower() == ch.toLower())
            ++end;
        const int count = int(end - pos);
        text += dateField(moment, ch, count, afterHour);
        afterHour = ch.toLower() == u'h';
        pos = end;
    }
    return text;
}
