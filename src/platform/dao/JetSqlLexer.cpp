/*
 * Turns SQL text into tokens that carry their SQLite spelling, and joins such tokens back into one
 * statement. Scanner::next cuts the text into adjoining spans, Scan gathers them, and Tokenize has
 * TokenOf give each span its text and value; Join then writes the texts out in order. The scanner
 * carries the kind of the last span forward, because a point followed by a digit reads differently
 * after a word. In Jet's dialect malformed quotes, brackets and dates raise through
 * ThrowSyntaxError, while in SQLite's dialect an unclosed quote or comment runs to the end of the
 * text. Date literals pass through a small cache kept per thread.
 */
#include "platform/dao/JetSqlLexer.h"

#include "platform/dao/DaoErrors.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <array>

namespace jetsql {
namespace {

// Never returns, so QuotedEnd can end in this call without a return value and code after a failed
// check can rely on the check.
[[noreturn]] void ThrowSyntaxError(const QString& what)
{
    throw VbError(dao::err::SyntaxError, QStringLiteral("Syntax error (%1) in query expression.").arg(what));
}

bool IsWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsWordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The end of a quoted run that starts at `open` and closes with `quote`, a doubled quote
// standing for itself.
qsizetype QuotedEnd(const QString& sql, qsizetype open, QChar quote)
{
    // A doubled quote is stepped over as a pair by searching on from i + 2. In 'it''s' the quote
    // at 3 is followed by another, the search resumes at 5, finds the one at 6 and returns 7, one
    // past the close.
    for (qsizetype i = sql.indexOf(quote, open + 1); i >= 0; i = sql.indexOf(quote, i + 2)) {
        if (i + 1 >= sql.size() || sql[i + 1] != quote)
            return i + 1;
    }
    ThrowSyntaxError(QStringLiteral("missing closing %1").arg(quote));
}

qsizetype DigitsEnd(const QString& sql, qsizetype i)
{
    while (i < sql.size() && sql[i].isDigit())
        ++i;
    return i;
}

// digits [. digits] [E [sign] digits], or . digits ...
qsizetype NumberEnd(const QString& sql, qsizetype i)
{
    // A number that opens with its point passes through unmoved, as DigitsEnd returns at once on a
    // character that is no digit; the next step takes the point.
    i = DigitsEnd(sql, i);
    if (i < sql.size() && sql[i] == u'.')
        i = DigitsEnd(sql, i + 1);
    // The exponent is taken only when a digit follows the letter and its optional sign: "1.5E+3"
    // is one number, but "1e" ends after the 1 and leaves the e to the next token.
    if (i + 1 < sql.size() && (sql[i] == u'e' || sql[i] == u'E')) {
        const qsizetype sign = (sql[i + 1] == u'+' || sql[i + 1] == u'-') ? 1 : 0;
        if (i + 1 + sign < sql.size() && sql[i + 1 + sign].isDigit())
            i = DigitsEnd(sql, i + 1 + sign);
    }
    return i;
}

// "<>", "<=" and ">=" are one symbol each.
qsizetype SymbolLength(const QString& sql, qsizetype i)
{
    if (i + 1 >= sql.size())
        return 1;
    const QChar c = sql[i];
    const QChar next = sql[i + 1];
    return (c == u'<' && (next == u'>' || next == u'=')) || (c == u'>' && next == u'=') ? 2 : 1;
}

// Two digits fall in 1930 to 2029: "29" gives 2029 and "30" gives 1930. The length decides, not
// the value, so "0029" stays year 29.
int YearOf(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Compares the first three letters only, so "Sept" and "September" both give 9. An unknown name
// gives -1 + 1 = 0, a month QDate holds invalid, and ReadDateLiteral then rejects the literal.
int MonthOf(const QString& name)
{
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    return int(months.indexOf(name.left(3).toLower())) + 1;
}

QDate DateOf(const QRegularExpressionMatch& m)
{
    if (m.captured(QStringLiteral("iy")).size())
        return {m.captured(QStringLiteral("iy")).toInt(), m.captured(QStringLiteral("im")).toInt(),
                m.captured(QStringLiteral("id")).toInt()};
    if (m.captured(QStringLiteral("ny")).size())
        return {YearOf(m.captured(QStringLiteral("ny"))), MonthOf(m.captured(QStringLiteral("nm"))),
                m.captured(QStringLiteral("nd")).toInt()};
    if (m.captured(QStringLiteral("uy")).size()) {
        // Month first; a first number that can be no month is the day, as Jet reads #31/12/2010#.
        const int first = m.captured(QStringLiteral("um")).toInt();
        const int second = m.captured(QStringLiteral("ud")).toInt();
        const int year = YearOf(m.captured(QStringLiteral("uy")));
        // "12/11/2010" is 11 December, "31/12/2010" is 31 December. With both numbers above 12 the
        // month is out of range and the date comes out invalid.
        return first > 12 ? QDate(year, second, first) : QDate(year, first, second);
    }
    return {1899, 12, 30};  // a time alone lies on day zero
}

QTime TimeOf(const QRegularExpressionMatch& m)
{
    // A date without a time means midnight, which is a valid QTime; the default QTime returned
    // further down is invalid and marks a failure.
    if (m.captured(QStringLiteral("h")).isEmpty())
        return {0, 0};
    int hour = m.captured(QStringLiteral("h")).toInt();
    const QString half = m.captured(QStringLiteral("ap")).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return {};
        // The remainder turns hour 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
        // gives 12 and 2 PM gives 14.
        hour = hour % 12 + (half == u"PM" ? 12 : 0);
    }
    return {hour, m.captured(QStringLiteral("mi")).toInt(), m.captured(QStringLiteral("s")).toInt()};
}

}  // namespace

namespace {

QString ReadDateLiteral(const QString& contents)
{
    // Month/day/year as Jet reads it, year-month-day, or day-monthname-year; then a time.
    static const QRegularExpression literal(
        QStringLiteral(R"(^\s*(?:(?:(?<iy>\d{4})[-/](?<im>\d{1,2})[-/](?<id>\d{1,2}))"
                       R"(|(?<um>\d{1,2})/(?<ud>\d{1,2})/(?<uy>\d{2}|\d{4}))"
                       R"(|(?<nd>\d{1,2})[- ](?<nm>[A-Za-z]{3,9})[- ](?<ny>\d{2}|\d{4})))?)"
                       R"((?:\s*|T)(?:(?<h>\d{1,2}):(?<mi>\d{2})(?::(?<s>\d{2}))?\s*(?<ap>[AaPp][Mm])?)?\s*$)"));
    const auto match = literal.match(contents);
    // Both the date and the time are optional in the pattern, so blank contents match it and must
    // be turned away here.
    if (!match.hasMatch() || contents.trimmed().isEmpty())
        return {};
    const QDate date = DateOf(match);
    const QTime time = TimeOf(match);
    // The pattern checks only the shape; "2/30/2010" or "25:00" gets this far and fails here. The
    // empty result is what tells TokenOf that the literal is no date.
    if (!date.isValid() || !time.isValid())
        return {};
    // Date and time apart: a local clock change must not move a stored moment.
    return date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("hh:mm:ss"));
}

// How many of the date literals read last are kept: bulk statements repeat the same few dates.
constexpr size_t KnownDateLiterals = 16;

}  // namespace

QString DateLiteralText(QStringView contents)
{
    // A ring of slots for each thread, so no lock is needed. `oldest` is the slot to overwrite
    // next; a hit does not renew its slot, so entries leave in the order they came.
    thread_local std::array<std::pair<QString, QString>, KnownDateLiterals> known;  // written, stored
    thread_local size_t oldest = 0;
    // Slots not yet filled hold a null `written`, and the null check keeps them from matching
    // empty contents.
    for (const auto& [written, stored] : known)
        if (!written.isNull() && written == contents)
            return stored;
    auto& [written, stored] = known[oldest];
    oldest = (oldest + 1) % KnownDateLiterals;
    written = contents.toString();
    // A failed reading is kept as well, so the same bad literal is answered from the cache with
    // the same empty text.
    stored = ReadDateLiteral(written);
    return stored;
}

QString QuoteName(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString QuoteText(const QString& value) { return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\''; }

namespace {

// The end of a comment opening at `i` ("--" to the line's end, "/* ... */"), or -1.
qsizetype CommentEnd(const QString& sql, qsizetype i)
{
    if (i + 1 >= sql.size())
        return -1;
    // The line break stays outside the comment; Scanner::next then takes it in with the blanks
    // that follow.
    if (sql[i] == u'-' && sql[i + 1] == u'-') {
        const qsizetype line = sql.indexOf(u'\n', i);
        return line < 0 ? sql.size() : line;
    }
    if (sql[i] == u'/' && sql[i + 1] == u'*') {
        const qsizetype close = sql.indexOf(QLatin1StringView("*/"), i + 2);
        return close < 0 ? sql.size() : close + 2;
    }
    return -1;
}

// The end of a quoted name or text of SQLite's dialect opening at `i` (the end of the text when
// it is not closed).
qsizetype SqliteQuotedEnd(const QString& sql, qsizetype i)
{
    const QChar close = sql[i] == u'[' ? QChar(u']') : sql[i];
    for (qsizetype end = i + 1; end < sql.size(); ++end) {
        if (sql[end] != close)
            continue;
        // Only the quote characters can be doubled; the first "]" closes a bracketed name.
        if (close != u']' && end + 1 < sql.size() && sql[end + 1] == close)
            ++end;
        else
            return end + 1;
    }
    return sql.size();
}

// The token of Jet's dialect that starts at `i`, without its texts.
Span JetSpan(const QString& sql, qsizetype i, TokenKind before)
{
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"')
        return {TokenKind::Text, i, QuotedEnd(sql, i, c)};
    if (c == u'`')
        ThrowSyntaxError(QStringLiteral("invalid character `"));  // SQLite would read a name there
    if (c == u'[') {
        const qsizetype close = sql.indexOf(u']', i);
        if (close < 0)
            ThrowSyntaxError(QStringLiteral("missing closing ]"));
        return {TokenKind::Name, i, close + 1};
    }
    if (c == u'#') {
        const qsizetype close = sql.indexOf(u'#', i + 1);
        if (close < 0)
            ThrowSyntaxError(QStringLiteral("date in ") + sql.mid(i));
        return {TokenKind::Date, i, close + 1};
    }
    // After a word the point is a symbol of its own: "t.5" reads as t, point, 5, while "t .5" ends
    // in the number .5 because a blank came between.
    if (c.isDigit() || (c == u'.' && i + 1 < sql.size() && sql[i + 1].isDigit() && before != TokenKind::Word))
        return {TokenKind::Number, i, NumberEnd(sql, i)};
    if (IsWordStart(c)) {
        qsizetype end = i + 1;
        while (end < sql.size() && IsWordPart(sql[end]))
            ++end;
        return {TokenKind::Word, i, end};
    }
    return {TokenKind::Symbol, i, i + SymbolLength(sql, i)};
}

// Takes quotes, brackets, backticks and "#" before JetSpan sees them, so none of its errors can
// arise in this dialect and no Date span is made. What remains reads alike in both dialects.
Span SqliteSpan(const QString& sql, qsizetype i, TokenKind before)
{
    const QChar c = sql[i];
    if (c == u'\'')
        return {TokenKind::Text, i, SqliteQuotedEnd(sql, i)};
    if (c == u'"' || c == u'`' || c == u'[')
        return {TokenKind::Name, i, SqliteQuotedEnd(sql, i)};
    if (c == u'#')
        return {TokenKind::Symbol, i, i + 1};
    return JetSpan(sql, i, before);
}

// The value of a quoted span: its contents, a doubled quote standing for one ("]" closes "[").
QString UnquotedValue(const QString& sql, const Span& span)
{
    const QChar open = sql[span.start];
    // An unclosed SQLite quote may reach the end of the text, and then only the opening mark is
    // cut off. The length check keeps a lone quote from counting as its own close.
    const bool closed = span.end - span.start >= 2 && sql[span.end - 1] == (open == u'[' ? QChar(u']') : open);
    const QString contents = sql.mid(span.start + 1, span.end - span.start - (closed ? 2 : 1));
    return open == u'[' ? contents : QString(contents).replace(QString(2, open), QString(open));
}

// The token a span of the text stands for.
Token TokenOf(const QString& sql, const Span& span, Dialect dialect)
{
    const QString written = sql.mid(span.start, span.end - span.start);
    // Text and value both start as written, which is already right for words, numbers and symbols;
    // the cases below change only what differs.
    Token token{span.kind, written, written, span.start, span.end};
    switch (span.kind) {
    case TokenKind::Space:
        // A run of blanks, or a comment with the blanks after it, shrinks to one blank.
        token.text = QStringLiteral(" ");
        token.value.clear();
        break;
    case TokenKind::Text:
        token.value = UnquotedValue(sql, span);
        // A Jet text in single quotes is already a SQLite literal and stays as written. One in
        // double quotes would be a name to SQLite, so "it's" becomes 'it''s'.
        if (dialect == Dialect::Jet && written.front() == u'"')
            token.text = QuoteText(token.value);
        break;
    case TokenKind::Name:
        token.value = UnquotedValue(sql, span);
        if (dialect == Dialect::Jet)
            token.text = QuoteName(token.value);
        break;
    case TokenKind::Date: {
        // Cuts off both # marks, which JetSpan has made sure are there; "##" leaves nothing and is
        // refused as no date.
        const QString stored = DateLiteralText(written.mid(1, written.size() - 2));
        if (stored.isEmpty())
            ThrowSyntaxError(QStringLiteral("date in ") + written);
        token.text = QuoteText(stored);
        token.value.clear();
        break;
    }
    default:
        break;
    }
    return token;
}

}  // namespace

// Reads the character at the current place unchecked, so atEnd() must be false. Every branch moves
// on by at least one character, which lets a loop over the scanner finish.
Span Scanner::next()
{
    const qsizetype i = at_;
    // Comments are looked for before symbols, or "--" would be read as two minus signs. In Jet's
    // dialect it is just that, two symbols.
    const qsizetype comment = dialect_ == Dialect::Sqlite ? CommentEnd(sql_, i) : -1;
    Span span;
    if (sql_[i].isSpace() || comment >= 0) {
        qsizetype end = comment >= 0 ? comment : i + 1;
        while (end < sql_.size() && sql_[end].isSpace())
            ++end;
        span = {TokenKind::Space, i, end};
    } else {
        span = dialect_ == Dialect::Sqlite ? SqliteSpan(sql_, i, last_) : JetSpan(sql_, i, last_);
    }
    // Kept for the next call, where JetSpan needs it to tell a point after a word from the start
    // of a number.
    last_ = span.kind;
    at_ = span.end;
    return span;
}

std::vector<Span> Scan(const QString& sql, Dialect dialect)
{
    std::vector<Span> spans;
    // A guess at three characters a token, to save regrowth; the vector still grows when there are
    // more.
    spans.reserve(sql.size() / 3);
    for (Scanner scanner(sql, dialect); !scanner.atEnd();)
        spans.push_back(scanner.next());
    return spans;
}

Tokens Tokenize(const QString& sql, Dialect dialect)
{
    Tokens tokens;
    // The whole text is scanned before any token is built, so an unclosed quote is reported ahead
    // of an earlier date that is no date.
    const std::vector<Span> spans = Scan(sql, dialect);
    tokens.reserve(spans.size());
    for (const Span& span : spans)
        tokens.push_back(TokenOf(sql, span, dialect));
    return tokens;
}

QString Join(const Tokens& tokens)
{
    qsizetype size = 0;
    // The extra one leaves room for the blank that may have to go before the token.
    for (const auto& token : tokens)
        size += token.text.size() + 1;
    QString sql;
    sql.reserve(size);
    for (const auto& token : tokens) {
        if (token.text.isEmpty())
            continue;
        // Looks at the last character written rather than the previous token, so empty tokens
        // between two symbols do not hide the clash. Jet's "5--3" comes out as "5- -3", where
        // SQLite would otherwise drop everything after the 5.
        const bool wouldComment = !sql.isEmpty()
                                  && ((sql.back() == u'-' && token.text.front() == u'-')
                                      || (sql.back() == u'/' && token.text.front() == u'*'));
        if (wouldComment)
            sql += u' ';
        sql += token.text;
    }
    return sql;
}

}  // namespace jetsql
