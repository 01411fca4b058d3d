#pragma once
// The token helpers the translator's parts share: what a token is, and where its neighbours,
// parentheses and scope lie.  For the translator's own files.
#include "platform/dao/JetSqlLexer.h"

#include <QLatin1StringView>

#include <algorithm>
#include <iterator>

namespace jetsql {

using namespace Qt::Literals::StringLiterals;

// Words that never stand for a name or an alias.
inline bool IsKeyword(const QString& word)
{
    static const QLatin1StringView keywords[] = {
        "SELECT"_L1,   "FROM"_L1,   "WHERE"_L1,  "AND"_L1,      "OR"_L1,          "NOT"_L1,    "XOR"_L1,
        "LIKE"_L1,     "IS"_L1,     "NULL"_L1,   "IN"_L1,       "BETWEEN"_L1,     "AS"_L1,     "ON"_L1,
        "JOIN"_L1,     "LEFT"_L1,   "RIGHT"_L1,  "INNER"_L1,    "OUTER"_L1,       "FULL"_L1,   "CROSS"_L1,
        "ORDER"_L1,    "BY"_L1,     "GROUP"_L1,  "HAVING"_L1,   "SET"_L1,         "VALUES"_L1, "INTO"_L1,
        "UPDATE"_L1,   "DELETE"_L1, "INSERT"_L1, "DISTINCT"_L1, "DISTINCTROW"_L1, "TOP"_L1,    "PERCENT"_L1,
        "UNION"_L1,    "ALL"_L1,    "ASC"_L1,    "DESC"_L1,     "CASE"_L1,        "WHEN"_L1,   "THEN"_L1,
        "ELSE"_L1,     "END"_L1,    "MOD"_L1,    "EXISTS"_L1,   "TRUE"_L1,        "FALSE"_L1,  "PIVOT"_L1,
        "TRANSFORM"_L1};
    return std::any_of(std::begin(keywords), std::end(keywords), [&](QLatin1StringView keyword) {
        return keyword.size() == word.size() && word.compare(keyword, Qt::CaseInsensitive) == 0;
    });
}

template <std::size_t N>
inline bool IsWord(const Token& token, const char (&word)[N])
{
    return token.kind == TokenKind::Word && token.value.size() == qsizetype(N - 1)
           && token.value.compare(QLatin1StringView(word, N - 1), Qt::CaseInsensitive) == 0;
}

template <std::size_t N>
inline bool IsSymbol(const Token& token, const char (&symbol)[N])
{
    return token.kind == TokenKind::Symbol && token.text == QLatin1StringView(symbol, N - 1);
}

// A table, column or alias name, bracketed or plain.
inline bool IsName(const Token& token)
{
    return token.kind == TokenKind::Name || (token.kind == TokenKind::Word && !IsKeyword(token.value));
}

inline int NextSig(const Tokens& t, int i)
{
    for (++i; i < int(t.size()); ++i)
        if (t[i].kind != TokenKind::Space && !t[i].text.isEmpty())
            return i;
    return int(t.size());
}

inline int PrevSig(const Tokens& t, int i)
{
    for (--i; i >= 0; --i)
        if (t[i].kind != TokenKind::Space && !t[i].text.isEmpty())
            return i;
    return -1;
}

template <std::size_t N>
inline bool SigIs(const Tokens& t, int i, const char (&symbol)[N])
{
    return i >= 0 && i < int(t.size()) && IsSymbol(t[i], symbol);
}
template <std::size_t N>
inline bool SigIsWord(const Tokens& t, int i, const char (&word)[N])
{
    return i >= 0 && i < int(t.size()) && IsWord(t[i], word);
}

inline int ClosingParen(const Tokens& t, int open)
{
    int depth = 0;
    for (int i = open; i < int(t.size()); ++i) {
        if (IsSymbol(t[i], "("))
            ++depth;
        else if (IsSymbol(t[i], ")") && --depth == 0)
            return i;
    }
    return int(t.size());
}

inline int OpeningParen(const Tokens& t, int close)
{
    int depth = 0;
    for (int i = close; i >= 0; --i) {
        if (IsSymbol(t[i], ")"))
            ++depth;
        else if (IsSymbol(t[i], "(") && --depth == 0)
            return i;
    }
    return -1;
}

// The end of the innermost parenthesised part that holds token `from` (or of the statement).
inline int ScopeEnd(const Tokens& t, int from)
{
    int depth = 0;
    for (int i = from; i < int(t.size()); ++i) {
        if (IsSymbol(t[i], "("))
            ++depth;
        else if (IsSymbol(t[i], ")") && depth-- == 0)
            return i;
    }
    return int(t.size());
}

inline Token RawToken(const QString& text) { return {TokenKind::Raw, text, text}; }

inline void Blank(Tokens& t, int i) { t[i] = {TokenKind::Space, QString(), QString()}; }

// Does the expression from token `first` to `last` hold a comparison or a logical operator at its
// own level?  Its value in SQLite is then 1 or 0 where Jet's is -1 or 0.
bool HoldsCondition(const Tokens& t, int first, int last);

// Rewrites the expressions of a statement or criteria into SQLite's: Yes/No words, Jet's
// functions (an unknown one raises 3085), its operators (+ - / \ ^ Mod & Not) with Jet's
// results, comparisons that yield -1/0 where their value is used, and the general sort order
// for texts that come out of expressions.  `ddl` leaves the column types of CREATE TABLE alone.
void RewriteExpressions(Tokens& t, bool ddl);

}  // namespace jetsql
