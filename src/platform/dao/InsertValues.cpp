#include "platform/dao/InsertValues.h"

#include "platform/dao/JetSqlLexer.h"
#include "platform/vb/VbError.h"

namespace dao {

namespace {

using jetsql::Span;
using jetsql::TokenKind;

// The statement's tokens without the blanks, read against its text.
class ScannedStatement {
public:
    explicit ScannedStatement(const QString& sql) : sql_(sql)
    {
        for (const Span& span : jetsql::Scan(sql))
            if (span.kind != TokenKind::Space)
                spans_.push_back(span);
    }
    int size() const { return int(spans_.size()); }
    const Span& operator[](int i) const { return spans_[size_t(i)]; }
    QStringView text(int i) const { return QStringView(sql_).mid(spans_[size_t(i)].start, spans_[size_t(i)].end - spans_[size_t(i)].start); }
    bool isSymbol(int i, QStringView symbol) const { return spans_[size_t(i)].kind == TokenKind::Symbol && text(i) == symbol; }
    bool isWord(int i, QLatin1StringView word) const
    {
        return spans_[size_t(i)].kind == TokenKind::Word && text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isLiteral(int i) const { return spans_[size_t(i)].kind == TokenKind::Text || spans_[size_t(i)].kind == TokenKind::Number; }

    // The value of the text or number literal `i`.
    QVariant literal(int i) const
    {
        const QStringView written = text(i);
        if (spans_[size_t(i)].kind == TokenKind::Text) {
            const QChar quote = written.front();
            return written.mid(1, written.size() - 2).toString().replace(QString(2, quote), QString(quote));
        }
        bool whole = false;
        const qlonglong number = written.toLongLong(&whole);
        return whole ? QVariant(number) : QVariant(written.toDouble());
    }

private:
    const QString& sql_;
    std::vector<Span> spans_;
};

// The index of the "(" after the VALUES of "INSERT INTO <table> [(<fields>)] VALUES (", or -1.
int ValuesListOpen(const ScannedStatement& t)
{
    if (t.size() == 0 || !t.isWord(0, QLatin1StringView("INSERT")))
        return -1;
    int depth = 0;
    for (int i = 1; i + 1 < t.size(); ++i) {
        depth += t.isSymbol(i, u"(") ? 1 : t.isSymbol(i, u")") ? -1 : 0;
        if (depth == 0 && t.isWord(i, QLatin1StringView("VALUES")))
            return t.isSymbol(i + 1, u"(") ? i + 1 : -1;
    }
    return -1;
}

// Is `i` the only token of its value: "(" or "," before it, "," or ")" after?
bool IsWholeValue(const ScannedStatement& t, int i)
{
    return i + 1 < t.size() && (t.isSymbol(i - 1, u"(") || t.isSymbol(i - 1, u","))
        && (t.isSymbol(i + 1, u")") || t.isSymbol(i + 1, u","));
}

}  // namespace

std::optional<ParameterisedInsert> ParameteriseInsertValues(const QString& jetSql)
{
    std::optional<ScannedStatement> scanned;
    try {
        scanned.emplace(jetSql);
    } catch (const VbError&) {
        return std::nullopt;  // the translator reports it
    }
    const ScannedStatement& t = *scanned;
    const int open = ValuesListOpen(t);
    if (open < 0)
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i)
        if (t.isSymbol(i, u"?"))
            return std::nullopt;  // the caller's own parameters
    ParameterisedInsert insert;
    insert.text.reserve(jetSql.size());
    qsizetype copied = 0;
    int depth = 0;
    int close = -1;
    for (int i = open; i < t.size() && close < 0; ++i) {
        depth += t.isSymbol(i, u"(") ? 1 : t.isSymbol(i, u")") ? -1 : 0;
        if (depth == 0) {
            close = i;
        } else if (depth == 1 && t.isLiteral(i) && IsWholeValue(t, i)) {
            insert.text += QStringView(jetSql).mid(copied, t[i].start - copied);
            insert.text += u'?';
            insert.values << t.literal(i);
            copied = t[i].end;
        }
    }
    const int rest = close + 1;
    const bool atEnd = rest == t.size() || (rest + 1 == t.size() && t.isSymbol(rest, u";"));
    if (close < 0 || insert.values.isEmpty() || !atEnd)
        return std::nullopt;
    insert.text += QStringView(jetSql).mid(copied);
    return insert;
}

}  // namespace dao
