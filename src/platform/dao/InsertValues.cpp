#include "platform/dao/InsertValues.h"

#include "platform/dao/JetSqlLexer.h"
#include "platform/vb/VbError.h"

namespace dao {

namespace {

using jetsql::Token;
using jetsql::TokenKind;
using jetsql::Tokens;

bool IsBlank(const Token& token) { return token.kind == TokenKind::Space; }
bool IsSymbol(const Token& token, QStringView symbol) { return token.kind == TokenKind::Symbol && token.text == symbol; }
bool IsWord(const Token& token, QLatin1StringView word)
{
    return token.kind == TokenKind::Word && token.value.compare(word, Qt::CaseInsensitive) == 0;
}

// The significant tokens of the statement (blanks left out).
std::vector<const Token*> Significant(const Tokens& tokens)
{
    std::vector<const Token*> significant;
    significant.reserve(tokens.size());
    for (const Token& token : tokens)
        if (!IsBlank(token))
            significant.push_back(&token);
    return significant;
}

// The value of a text or number literal.
QVariant LiteralValue(const Token& token)
{
    if (token.kind == TokenKind::Text)
        return token.value;
    bool whole = false;
    const qlonglong number = token.value.toLongLong(&whole);
    return whole ? QVariant(number) : QVariant(token.value.toDouble());
}

// The index of the "(" after the VALUES of "INSERT INTO <table> [(<fields>)] VALUES (", or -1.
int ValuesListOpen(const std::vector<const Token*>& t)
{
    if (t.empty() || !IsWord(*t[0], QLatin1StringView("INSERT")))
        return -1;
    int depth = 0;
    for (int i = 1; i + 1 < int(t.size()); ++i) {
        depth += IsSymbol(*t[i], u"(") ? 1 : IsSymbol(*t[i], u")") ? -1 : 0;
        if (depth == 0 && IsWord(*t[i], QLatin1StringView("VALUES")))
            return IsSymbol(*t[i + 1], u"(") ? i + 1 : -1;
    }
    return -1;
}

}  // namespace

std::optional<ParameterisedInsert> ParameteriseInsertValues(const QString& jetSql)
{
    Tokens tokens;
    try {
        tokens = jetsql::Tokenize(jetSql);
    } catch (const VbError&) {
        return std::nullopt;  // the translator reports it
    }
    const auto t = Significant(tokens);
    const int open = ValuesListOpen(t);
    if (open < 0)
        return std::nullopt;
    for (const Token* token : t)
        if (IsSymbol(*token, u"?"))
            return std::nullopt;  // the caller's own parameters
    ParameterisedInsert insert;
    insert.text.reserve(jetSql.size());
    qsizetype copied = 0;
    int depth = 0;
    int close = -1;
    for (int i = open; i < int(t.size()) && close < 0; ++i) {
        const Token& token = *t[i];
        depth += IsSymbol(token, u"(") ? 1 : IsSymbol(token, u")") ? -1 : 0;
        if (depth == 0) {
            close = i;
        } else if (depth == 1 && (token.kind == TokenKind::Text || token.kind == TokenKind::Number)
                   && (IsSymbol(*t[i - 1], u"(") || IsSymbol(*t[i - 1], u","))
                   && (IsSymbol(*t[i + 1], u")") || IsSymbol(*t[i + 1], u","))) {
            insert.text += QStringView(jetSql).mid(copied, token.start - copied);
            insert.text += u'?';
            insert.values << LiteralValue(token);
            copied = token.end;
        }
    }
    const int rest = close + 1;
    if (close < 0 || insert.values.isEmpty() || !(rest == int(t.size()) || (rest + 1 == int(t.size()) && IsSymbol(*t[rest], u";"))))
        return std::nullopt;
    insert.text += QStringView(jetSql).mid(copied);
    return insert;
}

}  // namespace dao
