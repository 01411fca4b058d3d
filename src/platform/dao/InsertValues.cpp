#include "platform/dao/InsertValues.h"

#include <QStringEncoder>
#include <algorithm>
#include <sqlite3.h>

#include "platform/dao/JetSqlLexer.h"
#include "platform/vb/VbError.h"

namespace dao {

namespace {

using jetsql::Span;
using jetsql::TokenKind;

// The tokens of a statement without the blanks, read one at a time against its text.
class StatementReader {
public:
    explicit StatementReader(const QString& sql) : sql_(sql), scanner_(sql) {}
    // The next token, or nullopt at the end.
    std::optional<Span> next()
    {
        while (!scanner_.atEnd()) {
            const Span span = scanner_.next();
            if (span.kind != TokenKind::Space)
                return span;
        }
        return std::nullopt;
    }
    // Goes on after `token`, a token of the statement.
    void resumeAfter(const Span& token) { scanner_.resumeAfter(token); }
    QStringView text(const Span& span) const { return QStringView(sql_).sliced(span.start, span.end - span.start); }
    bool isSymbol(const std::optional<Span>& span, char16_t symbol) const
    {
        return span && span->kind == TokenKind::Symbol && span->end - span->start == 1 && sql_[span->start] == symbol;
    }
    bool isWord(const std::optional<Span>& span, QLatin1StringView word) const
    {
        return span && span->kind == TokenKind::Word && span->end - span->start == word.size()
               && text(*span).compare(word, Qt::CaseInsensitive) == 0;
    }

private:
    const QString& sql_;
    jetsql::Scanner scanner_;
};

// Reads "INSERT INTO <table> [(<fields>)] VALUES (" up to that "("; nullopt for any other text
// and for the caller's own parameters.
std::optional<Span> ReadToValuesList(StatementReader& t)
{
    if (!t.isWord(t.next(), QLatin1StringView("INSERT")))
        return std::nullopt;
    int depth = 0;
    for (auto token = t.next(); token; token = t.next()) {
        if (t.isSymbol(token, u'?'))
            return std::nullopt;
        depth += t.isSymbol(token, u'(') ? 1 : t.isSymbol(token, u')') ? -1 : 0;
        if (depth == 0 && t.isWord(token, QLatin1StringView("VALUES"))) {
            const auto open = t.next();
            return t.isSymbol(open, u'(') ? open : std::nullopt;
        }
    }
    return std::nullopt;
}

// The same for the statement `sql`.  Bulk inserts repeat their start, so the start read last is
// kept and found again without reading it.
bool SkipToValuesList(StatementReader& t, const QString& sql)
{
    thread_local QString knownStart;  // up to and including the "(" of the values
    if (!knownStart.isEmpty() && sql.startsWith(knownStart)) {
        t.resumeAfter({TokenKind::Symbol, knownStart.size() - 1, knownStart.size()});
        return true;
    }
    const auto open = ReadToValuesList(t);
    if (open)
        knownStart = sql.first(open->end);
    return open.has_value();
}

// A run of up to 18 digits is a whole number whatever its digits; longer ones may not be.
std::optional<qint64> ShortWholeNumber(QStringView digits)
{
    if (digits.size() > 18)
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

// Writes the UTF-8 of texts one after another into one buffer.
class TextWriter {
public:
    TextWriter(QByteArray& buffer, qsizetype utf16Units) : buffer_(buffer) { makeRoom(utf16Units); }
    qsizetype offset() const { return offset_; }
    // The contents of a quoted literal, a doubled quote standing for one.
    void appendUnquoted(QStringView literal)
    {
        const QChar quote = literal.front();
        QStringView rest = literal.sliced(1, literal.size() - 2);
        for (qsizetype q = rest.indexOf(quote); q >= 0; q = rest.indexOf(quote)) {
            append(rest.first(q + 1));
            rest = rest.sliced(q + 2);
        }
        append(rest);
    }
    void append(QStringView text)
    {
        makeRoom(text.size());
        char* out = buffer_.data() + offset_;
        qsizetype ascii = 0;
        for (; ascii < text.size() && text[ascii].unicode() < 0x80; ++ascii)
            *out++ = char(text[ascii].unicode());
        if (ascii < text.size())
            out = encoder_.appendToBuffer(out, text.sliced(ascii));
        offset_ = out - buffer_.constData();
    }
    void finish() { buffer_.truncate(offset_); }

private:
    void makeRoom(qsizetype utf16Units)
    {
        const qsizetype needed = offset_ + encoder_.requiredSpace(utf16Units);
        if (needed > buffer_.size())
            buffer_.resize(std::max(needed, 2 * buffer_.size()));
    }

    QByteArray& buffer_;
    QStringEncoder encoder_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    qsizetype offset_ = 0;
};

// The value the translation writes for a literal on its own: a text for a text or a #date#, -1
// or 0 for True or False, the number of a number; nullopt for any other token, and for a date
// literal that is no date (the translator reports it).
std::optional<LiteralValue> ValueOfLiteral(const StatementReader& t, const Span& token, TextWriter& texts)
{
    const QStringView written = t.text(token);
    switch (token.kind) {
    case TokenKind::Text: {
        LiteralValue value{LiteralValue::Type::Text, 0, 0, texts.offset()};
        texts.appendUnquoted(written);
        value.textSize = texts.offset() - value.textStart;
        return value;
    }
    case TokenKind::Date: {
        const QString stored = jetsql::DateLiteralText(written.sliced(1, written.size() - 2));
        if (stored.isEmpty())
            return std::nullopt;
        LiteralValue value{LiteralValue::Type::Text, 0, 0, texts.offset()};
        texts.append(stored);
        value.textSize = texts.offset() - value.textStart;
        return value;
    }
    case TokenKind::Number: {
        if (const auto whole = ShortWholeNumber(written))
            return LiteralValue{LiteralValue::Type::Whole, *whole};
        // As SQLite reads a number literal: a whole number while it fits, otherwise a real.
        bool fits = false;
        const qint64 whole = written.toLongLong(&fits);
        return fits ? LiteralValue{LiteralValue::Type::Whole, whole}
                    : LiteralValue{LiteralValue::Type::Real, 0, written.toDouble()};
    }
    case TokenKind::Word:
        if (t.isWord(token, QLatin1StringView("True")))
            return LiteralValue{LiteralValue::Type::Whole, -1};
        if (t.isWord(token, QLatin1StringView("False")))
            return LiteralValue{LiteralValue::Type::Whole, 0};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace

QVariant ParameterisedInsert::value(int i) const
{
    const LiteralValue& v = values_[size_t(i)];
    switch (v.type) {
    case LiteralValue::Type::Whole:
        return QVariant(qlonglong(v.whole));
    case LiteralValue::Type::Real:
        return QVariant(v.real);
    case LiteralValue::Type::Text:
        return QString::fromUtf8(texts_.constData() + v.textStart, v.textSize);
    }
    return {};
}

void ParameterisedInsert::bind(sqlite3_stmt* stmt) const
{
    int index = 1;
    for (const LiteralValue& v : values_) {
        switch (v.type) {
        case LiteralValue::Type::Whole:
            sqlite3_bind_int64(stmt, index, v.whole);
            break;
        case LiteralValue::Type::Real:
            sqlite3_bind_double(stmt, index, v.real);
            break;
        case LiteralValue::Type::Text:
            sqlite3_bind_text64(stmt, index, texts_.constData() + v.textStart, sqlite3_uint64(v.textSize),
                                SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        ++index;
    }
}

std::optional<ParameterisedInsert> ParameteriseInsertValues(const QString& jetSql)
{
    try {
        StatementReader t(jetSql);
        if (!SkipToValuesList(t, jetSql))
            return std::nullopt;
        ParameterisedInsert insert;
        insert.values_.reserve(16);
        TextWriter texts(insert.texts_, jetSql.size());
        // The statement is copied with a "?" for each literal, so it never grows.
        insert.text_.resize(jetSql.size());
        QChar* out = insert.text_.data();
        qsizetype copied = 0;
        const auto copyTo = [&](qsizetype end) {
            out = std::copy(jetSql.cbegin() + copied, jetSql.cbegin() + end, out);
            copied = end;
        };
        int depth = 1;
        bool startsValue = true;  // the token follows the "(" of the values or a "," between them
        std::optional<Span> token = t.next();
        for (;;) {
            if (!token || t.isSymbol(token, u'?'))
                return std::nullopt;  // not closed, or the caller's own parameters
            const std::optional<Span> next = t.next();
            const bool wholeValue = startsValue && (t.isSymbol(next, u',') || t.isSymbol(next, u')'));
            if (const auto value = wholeValue ? ValueOfLiteral(t, *token, texts) : std::nullopt) {
                copyTo(token->start);
                *out++ = u'?';
                copied = token->end;
                insert.values_.push_back(*value);
            }
            depth += t.isSymbol(token, u'(') ? 1 : t.isSymbol(token, u')') ? -1 : 0;
            if (depth == 0) {
                token = next;
                break;
            }
            startsValue = depth == 1 && t.isSymbol(token, u',');
            token = next;
        }
        const bool atEnd = !token || (t.isSymbol(token, u';') && !t.next());
        if (insert.values_.empty() || !atEnd)
            return std::nullopt;
        copyTo(jetSql.size());
        insert.text_.truncate(out - insert.text_.constData());
        texts.finish();
        return insert;
    } catch (const VbError&) {
        return std::nullopt;  // the translator reports it
    }
}

}  // namespace dao
