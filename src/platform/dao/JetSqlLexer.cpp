#include "platform/dao/JetSqlLexer.h"

#include "platform/dao/DaoErrors.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace jetsql {
namespace {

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
    for (qsizetype i = sql.indexOf(quote, open + 1); i >= 0; i = sql.indexOf(quote, i + 2)) {
        if (i + 1 >= sql.size() || sql[i + 1] != quote)
            return i + 1;
    }
    ThrowSyntaxError(QStringLiteral("missing closing %1").arg(quote));
}

// The value of a quoted text, a doubled quote standing for one.
QString QuotedValue(const QString& quoted, QChar quote)
{
    return quoted.mid(1, quoted.size() - 2).replace(QString(2, quote), QString(quote));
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
    i = DigitsEnd(sql, i);
    if (i < sql.size() && sql[i] == u'.')
        i = DigitsEnd(sql, i + 1);
    if (i + 1 < sql.size() && (sql[i] == u'e' || sql[i] == u'E')) {
        const qsizetype sign = (sql[i + 1] == u'+' || sql[i + 1] == u'-') ? 1 : 0;
        if (i + 1 + sign < sql.size() && sql[i + 1 + sign].isDigit())
            i = DigitsEnd(sql, i + 1 + sign);
    }
    return i;
}

qsizetype SymbolLength(const QString& sql, qsizetype i)
{
    static const QStringList pairs = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
    for (const auto& pair : pairs)
        if (QStringView(sql).mid(i, 2) == pair)
            return 2;
    return 1;
}

int YearOf(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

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
    if (m.captured(QStringLiteral("uy")).size())
        return {YearOf(m.captured(QStringLiteral("uy"))), m.captured(QStringLiteral("um")).toInt(),
                m.captured(QStringLiteral("ud")).toInt()};
    return {1899, 12, 30};  // a time alone lies on day zero
}

QTime TimeOf(const QRegularExpressionMatch& m)
{
    if (m.captured(QStringLiteral("h")).isEmpty())
        return {0, 0};
    int hour = m.captured(QStringLiteral("h")).toInt();
    const QString half = m.captured(QStringLiteral("ap")).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return {};
        hour = hour % 12 + (half == u"PM" ? 12 : 0);
    }
    return {hour, m.captured(QStringLiteral("mi")).toInt(), m.captured(QStringLiteral("s")).toInt()};
}

} // namespace

QString DateLiteralText(const QString& contents)
{
    // Month/day/year as Jet reads it, year-month-day, or day-monthname-year; then a time.
    static const QRegularExpression literal(QStringLiteral(
        R"(^\s*(?:(?:(?<iy>\d{4})[-/](?<im>\d{1,2})[-/](?<id>\d{1,2}))"
        R"(|(?<um>\d{1,2})/(?<ud>\d{1,2})/(?<uy>\d{2}|\d{4}))"
        R"(|(?<nd>\d{1,2})[- ](?<nm>[A-Za-z]{3,9})[- ](?<ny>\d{2}|\d{4})))?)"
        R"((?:\s*|T)(?:(?<h>\d{1,2}):(?<mi>\d{2})(?::(?<s>\d{2}))?\s*(?<ap>[AaPp][Mm])?)?\s*$)"));
    const auto match = literal.match(contents);
    if (!match.hasMatch() || contents.trimmed().isEmpty())
        return {};
    const QDate date = DateOf(match);
    const QTime time = TimeOf(match);
    if (!date.isValid() || !time.isValid())
        return {};
    // Date and time apart: a local clock change must not move a stored moment.
    return date.toString(QStringLiteral("yyyy-MM-dd ")) + time.toString(QStringLiteral("hh:mm:ss"));
}

QString QuoteName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString QuoteText(const QString& value)
{
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

namespace {

// The end of a comment opening at `i` ("--" to the line's end, "/* ... */"), or -1.
qsizetype CommentEnd(const QString& sql, qsizetype i)
{
    if (i + 1 >= sql.size())
        return -1;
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

// A quoted name or text of SQLite's dialect, as written, with its value.
Token SqliteQuoted(const QString& sql, qsizetype i, qsizetype& end)
{
    const QChar open = sql[i];
    const QChar close = open == u'[' ? QChar(u']') : open;
    end = i + 1;
    QString value;
    while (end < sql.size()) {
        if (sql[end] == close) {
            if (close != u']' && end + 1 < sql.size() && sql[end + 1] == close) {
                value += close;
                end += 2;
                continue;
            }
            ++end;
            break;
        }
        value += sql[end++];
    }
    const QString text = sql.mid(i, end - i);
    return {open == u'\'' ? TokenKind::Text : TokenKind::Name, text, value};
}

// The token of Jet's dialect that starts at `i`, ending at `end`.
Token JetToken(const QString& sql, qsizetype i, qsizetype& end, const Tokens& before)
{
    const QChar c = sql[i];
    end = i + 1;
    if (c == u'\'' || c == u'"') {
        end = QuotedEnd(sql, i, c);
        const QString quoted = sql.mid(i, end - i);
        const QString value = QuotedValue(quoted, c);
        return {TokenKind::Text, c == u'\'' ? quoted : QuoteText(value), value};
    }
    if (c == u'`')
        ThrowSyntaxError(QStringLiteral("invalid character `"));  // SQLite would read a name there
    if (c == u'[') {
        end = sql.indexOf(u']', i);
        if (end < 0)
            ThrowSyntaxError(QStringLiteral("missing closing ]"));
        const QString name = sql.mid(i + 1, end - i - 1);
        ++end;
        return {TokenKind::Name, QuoteName(name), name};
    }
    if (c == u'#') {
        end = sql.indexOf(u'#', i + 1);
        const QString contents = end < 0 ? QString() : sql.mid(i + 1, end - i - 1);
        const QString stored = DateLiteralText(contents);
        if (stored.isEmpty())
            ThrowSyntaxError(QStringLiteral("date in ") + sql.mid(i, end < 0 ? -1 : end - i + 1));
        ++end;
        return {TokenKind::Date, QuoteText(stored), {}};
    }
    if (c.isDigit() || (c == u'.' && i + 1 < sql.size() && sql[i + 1].isDigit()
                        && (before.empty() || before.back().kind != TokenKind::Word))) {
        end = NumberEnd(sql, i);
        const QString number = sql.mid(i, end - i);
        return {TokenKind::Number, number, number};
    }
    if (IsWordStart(c)) {
        while (end < sql.size() && IsWordPart(sql[end]))
            ++end;
        const QString word = sql.mid(i, end - i);
        return {TokenKind::Word, word, word};
    }
    end = i + SymbolLength(sql, i);
    const QString symbol = sql.mid(i, end - i);
    return {TokenKind::Symbol, symbol, symbol};
}

}  // namespace

Tokens Tokenize(const QString& sql, Dialect dialect)
{
    Tokens tokens;
    tokens.reserve(sql.size() / 3);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        Token token;
        qsizetype end = i + 1;
        const qsizetype comment = dialect == Dialect::Sqlite ? CommentEnd(sql, i) : -1;
        if (c.isSpace() || comment >= 0) {
            end = comment >= 0 ? comment : end;
            while (end < sql.size() && sql[end].isSpace())
                ++end;
            token = {TokenKind::Space, QStringLiteral(" "), {}};
        } else if (dialect == Dialect::Sqlite && (c == u'\'' || c == u'"' || c == u'`' || c == u'[')) {
            token = SqliteQuoted(sql, i, end);
        } else if (dialect == Dialect::Sqlite && c == u'#') {
            token = {TokenKind::Symbol, QString(c), QString(c)};
        } else {
            token = JetToken(sql, i, end, tokens);
        }
        token.start = i;
        token.end = end;
        tokens.push_back(std::move(token));
        i = end;
    }
    return tokens;
}

QString Join(const Tokens& tokens)
{
    qsizetype size = 0;
    for (const auto& token : tokens)
        size += token.text.size() + 1;
    QString sql;
    sql.reserve(size);
    for (const auto& token : tokens) {
        if (token.text.isEmpty())
            continue;
        const bool wouldComment = !sql.isEmpty()
            && ((sql.back() == u'-' && token.text.front() == u'-')
                || (sql.back() == u'/' && token.text.front() == u'*'));
        if (wouldComment)
            sql += u' ';
        sql += token.text;
    }
    return sql;
}

} // namespace jetsql
