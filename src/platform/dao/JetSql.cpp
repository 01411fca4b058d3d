#include "platform/dao/JetSql.h"

#include "platform/dao/JetSqlLexer.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace jetsql;
using namespace Qt::Literals::StringLiterals;

namespace {

namespace jetErr {
constexpr qint32 SyntaxErrorInExpression = 3075;
constexpr qint32 SyntaxErrorInFrom = 3131;
constexpr qint32 SyntaxErrorInInsertInto = 3134;
constexpr qint32 CharactersAfterEnd = 3142;
}

// Words that never stand for a name or an alias.
bool IsKeyword(const QString& word)
{
    static const QLatin1StringView keywords[] = {
        "SELECT"_L1, "FROM"_L1, "WHERE"_L1, "AND"_L1, "OR"_L1, "NOT"_L1, "XOR"_L1, "LIKE"_L1, "IS"_L1,
        "NULL"_L1, "IN"_L1, "BETWEEN"_L1, "AS"_L1, "ON"_L1, "JOIN"_L1, "LEFT"_L1, "RIGHT"_L1, "INNER"_L1,
        "OUTER"_L1, "FULL"_L1, "CROSS"_L1, "ORDER"_L1, "BY"_L1, "GROUP"_L1, "HAVING"_L1, "SET"_L1,
        "VALUES"_L1, "INTO"_L1, "UPDATE"_L1, "DELETE"_L1, "INSERT"_L1, "DISTINCT"_L1, "DISTINCTROW"_L1,
        "TOP"_L1, "PERCENT"_L1, "UNION"_L1, "ALL"_L1, "ASC"_L1, "DESC"_L1, "CASE"_L1, "WHEN"_L1,
        "THEN"_L1, "ELSE"_L1, "END"_L1, "MOD"_L1, "EXISTS"_L1, "TRUE"_L1, "FALSE"_L1, "PIVOT"_L1,
        "TRANSFORM"_L1};
    return std::any_of(std::begin(keywords), std::end(keywords), [&](QLatin1StringView keyword) {
        return keyword.size() == word.size() && word.compare(keyword, Qt::CaseInsensitive) == 0;
    });
}

template <std::size_t N>
bool IsWord(const Token& token, const char (&word)[N])
{
    return token.kind == TokenKind::Word && token.value.size() == qsizetype(N - 1)
        && token.value.compare(QLatin1StringView(word, N - 1), Qt::CaseInsensitive) == 0;
}

template <std::size_t N>
bool IsSymbol(const Token& token, const char (&symbol)[N])
{
    return token.kind == TokenKind::Symbol && token.text == QLatin1StringView(symbol, N - 1);
}

// A table, column or alias name, bracketed or plain.
bool IsName(const Token& token)
{
    return token.kind == TokenKind::Name || (token.kind == TokenKind::Word && !IsKeyword(token.value));
}

int NextSig(const Tokens& t, int i)
{
    for (++i; i < int(t.size()); ++i)
        if (t[i].kind != TokenKind::Space && !t[i].text.isEmpty())
            return i;
    return int(t.size());
}

int PrevSig(const Tokens& t, int i)
{
    for (--i; i >= 0; --i)
        if (t[i].kind != TokenKind::Space && !t[i].text.isEmpty())
            return i;
    return -1;
}

template <std::size_t N>
bool SigIs(const Tokens& t, int i, const char (&symbol)[N]) { return i >= 0 && i < int(t.size()) && IsSymbol(t[i], symbol); }
template <std::size_t N>
bool SigIsWord(const Tokens& t, int i, const char (&word)[N]) { return i >= 0 && i < int(t.size()) && IsWord(t[i], word); }

int ClosingParen(const Tokens& t, int open)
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

int OpeningParen(const Tokens& t, int close)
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
int ScopeEnd(const Tokens& t, int from)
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

Token RawToken(const QString& text) { return {TokenKind::Raw, text, text}; }

void Blank(Tokens& t, int i) { t[i] = {TokenKind::Space, QString(), QString()}; }

// ---------------------------------------------------------------------------------------------
// Statement end and parentheses

void DropStatementEnd(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsSymbol(t[i], ";"))
            continue;
        if (NextSig(t, i) < int(t.size()))
            throw VbError(jetErr::CharactersAfterEnd, QStringLiteral("Characters found after end of SQL statement."));
        t.erase(t.begin() + i, t.end());
        return;
    }
}

void CheckParentheses(const Tokens& t)
{
    int depth = 0;
    for (const auto& token : t) {
        if (IsSymbol(token, "("))
            ++depth;
        else if (IsSymbol(token, ")") && --depth < 0)
            break;
    }
    if (depth != 0)
        throw VbError(jetErr::SyntaxErrorInExpression,
                      QStringLiteral("Syntax error: unbalanced parentheses in query expression."));
}

// ---------------------------------------------------------------------------------------------
// Expressions: Yes/No words, Mod, the functions Jet has, & concatenation

const QHash<QString, QString>& JetFunctions()
{
    static const QHash<QString, QString> functions = {
        {"IIF", "jet_iif"},     {"NZ", "jet_nz"},         {"VAL", "jet_val"},     {"STR", "jet_str"},
        {"MID", "jet_mid"},     {"LEFT", "jet_left"},     {"RIGHT", "jet_right"}, {"LEN", "jet_len"},
        {"TRIM", "jet_trim"},   {"LTRIM", "jet_ltrim"},   {"RTRIM", "jet_rtrim"}, {"UCASE", "jet_ucase"},
        {"LCASE", "jet_lcase"}, {"INSTR", "jet_instr"},   {"NOW", "jet_now"},     {"DATE", "jet_date"},
        {"TIME", "jet_time"},   {"FORMAT", "jet_format"},
    };
    return functions;
}

void RewriteWords(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        Token& token = t[i];
        if (token.kind != TokenKind::Word || SigIs(t, PrevSig(t, i), "."))
            continue;
        if (SigIs(t, NextSig(t, i), "(")) {
            QString word = token.value.toUpper();
            if (word.endsWith(u'$'))
                word.chop(1);
            const auto function = JetFunctions().constFind(word);
            if (function != JetFunctions().constEnd())
                token.text = token.value = *function;
        } else if (IsWord(token, "TRUE")) {
            token = {TokenKind::Number, QStringLiteral("(-1)"), {}};
        } else if (IsWord(token, "FALSE")) {
            token = {TokenKind::Number, QStringLiteral("0"), {}};
        } else if (IsWord(token, "MOD")) {
            token = {TokenKind::Symbol, QStringLiteral("%"), QStringLiteral("%")};
        }
    }
}

bool IsArithmetic(const Token& token)
{
    static const QSet<QString> operators = {"+", "-", "*", "/", "%"};
    return token.kind == TokenKind::Symbol && operators.contains(token.text);
}

bool IsOperandEnd(const Token& token)
{
    switch (token.kind) {
    case TokenKind::Name:
    case TokenKind::Number:
    case TokenKind::Text:
    case TokenKind::Date:
        return true;
    case TokenKind::Word:
        return !IsKeyword(token.value) || IsWord(token, "NULL");
    case TokenKind::Symbol:
        return token.text == u")";
    default:
        return false;
    }
}

// The first token of the primary (a name, literal, call or parenthesised part) ending at `last`.
int PrimaryStart(const Tokens& t, int last)
{
    int start = last;
    if (IsSymbol(t[last], ")")) {
        start = OpeningParen(t, last);
        const int name = PrevSig(t, start);
        if (name >= 0 && t[name].kind == TokenKind::Word && !IsKeyword(t[name].value))
            start = name;
    }
    while (SigIs(t, PrevSig(t, start), ".") && PrevSig(t, PrevSig(t, start)) >= 0
           && IsName(t[PrevSig(t, PrevSig(t, start))]))
        start = PrevSig(t, PrevSig(t, start));
    return start;
}

// The first token of the operand of `&` that ends just before the token at `amp`: arithmetic
// binds tighter than `&` in Jet, comparisons and the logical words looser.
int OperandStart(const Tokens& t, int amp)
{
    int last = PrevSig(t, amp);
    if (last < 0 || !IsOperandEnd(t[last]))
        throw VbError(jetErr::SyntaxErrorInExpression, QStringLiteral("Syntax error (missing operand) in query expression."));
    int start = PrimaryStart(t, last);
    for (;;) {
        const int op = PrevSig(t, start);
        if (op < 0 || !IsArithmetic(t[op]))
            return start;
        const int before = PrevSig(t, op);
        if (before < 0 || !IsOperandEnd(t[before]))
            return op;  // a sign
        start = PrimaryStart(t, before);
    }
}

// The last token of the primary starting at `first`.
int PrimaryEnd(const Tokens& t, int first)
{
    int last = first;
    while (IsName(t[last]) && SigIs(t, NextSig(t, last), ".") && NextSig(t, NextSig(t, last)) < int(t.size()))
        last = NextSig(t, NextSig(t, last));
    if (IsSymbol(t[last], "("))
        return ClosingParen(t, last);
    if (t[last].kind == TokenKind::Word && SigIs(t, NextSig(t, last), "("))
        return ClosingParen(t, NextSig(t, last));
    return last;
}

int OperandEnd(const Tokens& t, int amp)
{
    int first = NextSig(t, amp);
    for (;;) {
        while (first < int(t.size()) && (IsSymbol(t[first], "-") || IsSymbol(t[first], "+")))
            first = NextSig(t, first);
        if (first >= int(t.size()) || !(IsOperandEnd(t[first]) || IsSymbol(t[first], "(")) || IsSymbol(t[first], ")"))
            throw VbError(jetErr::SyntaxErrorInExpression, QStringLiteral("Syntax error (missing operand) in query expression."));
        const int last = PrimaryEnd(t, first);
        const int op = NextSig(t, last);
        if (op >= int(t.size()) || !IsArithmetic(t[op]))
            return last;
        first = NextSig(t, op);
    }
}

// a & b & c -> jet_concat(a, b, c): the operands as texts, a Null operand as the empty text.
void RewriteConcatenation(Tokens& t)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (!IsSymbol(t[i], "&"))
            continue;
        const int start = OperandStart(t, i);
        int end = OperandEnd(t, i);
        t[i] = RawToken(QStringLiteral(","));
        for (int next = NextSig(t, end); SigIs(t, next, "&"); next = NextSig(t, end)) {
            t[next] = RawToken(QStringLiteral(","));
            end = OperandEnd(t, next);
        }
        t.insert(t.begin() + end + 1, RawToken(QStringLiteral(")")));
        t.insert(t.begin() + start, RawToken(QStringLiteral("jet_concat(")));
        i = start;  // on with the operands, which may hold & of their own
    }
}

void RewriteExpressions(Tokens& t)
{
    RewriteWords(t);
    RewriteConcatenation(t);
}

// ---------------------------------------------------------------------------------------------
// Tables

struct TableRef {
    int index;          // the token of the table's name
    QString name;       // the name as the system knows it
    QString qualifier;  // the alias, or the name when there is none
    bool hasAlias;
};

// The tables of the FROM clause whose keyword is at `from`, nested joins included; derived
// tables and subqueries are left to their own FROM clauses.
std::vector<TableRef> FromTables(const Tokens& t, int from)
{
    std::vector<TableRef> tables;
    bool expectTable = true;
    int depth = 0;
    for (int i = NextSig(t, from); i < int(t.size()); i = NextSig(t, i)) {
        const Token& token = t[i];
        if (IsSymbol(token, "(")) {
            if (!expectTable || SigIsWord(t, NextSig(t, i), "SELECT")) {
                i = ClosingParen(t, i);
                expectTable = false;
            } else {
                ++depth;
            }
        } else if (IsSymbol(token, ")")) {
            if (depth-- == 0)
                break;
        } else if (IsSymbol(token, ",") || IsWord(token, "JOIN")) {
            expectTable = true;
        } else if (IsWord(token, "ON")) {
            expectTable = false;
        } else if (depth == 0 && token.kind == TokenKind::Word
                   && (IsWord(token, "WHERE") || IsWord(token, "GROUP") || IsWord(token, "HAVING")
                       || IsWord(token, "ORDER") || IsWord(token, "UNION") || IsWord(token, "PIVOT"))) {
            break;
        } else if (expectTable && IsName(token)) {
            TableRef table{i, token.value, token.value, false};
            int next = NextSig(t, i);
            if (SigIsWord(t, next, "AS"))
                next = NextSig(t, next);
            if (next < int(t.size()) && IsName(t[next])) {
                table.qualifier = t[next].value;
                table.hasAlias = true;
                i = next;
            }
            tables.push_back(table);
            expectTable = false;
        }
    }
    return tables;
}

// The FROM keyword of the SELECT at `select` (on its own level), or -1.
int FromOf(const Tokens& t, int select)
{
    for (int i = NextSig(t, select); i < int(t.size()); i = NextSig(t, i)) {
        if (IsSymbol(t[i], "("))
            i = ClosingParen(t, i);
        else if (IsSymbol(t[i], ")"))
            return -1;
        else if (IsWord(t[i], "FROM"))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Select lists

struct SelectItem {
    enum Kind { Column, Star, Aliased, Expression } kind;
    int first, last;    // its tokens
    QString qualifier;  // Column, Star: the table or alias written before the dot
    QString name;       // Column: the column; Aliased: the alias
};

// The first token of the select list of the SELECT at `select`.
int SelectListStart(const Tokens& t, int select)
{
    int i = NextSig(t, select);
    while (SigIsWord(t, i, "DISTINCT") || SigIsWord(t, i, "DISTINCTROW") || SigIsWord(t, i, "ALL"))
        i = NextSig(t, i);
    if (SigIsWord(t, i, "TOP"))
        i = NextSig(t, NextSig(t, i));
    if (SigIsWord(t, i, "PERCENT"))
        i = NextSig(t, i);
    return i;
}

SelectItem ClassifyItem(const Tokens& t, int first, int last)
{
    SelectItem item{SelectItem::Expression, first, last, {}, {}};
    if (first == last && IsSymbol(t[first], "*")) {
        item.kind = SelectItem::Star;
        return item;
    }
    const int as = PrevSig(t, last);
    if (as > first && IsWord(t[as], "AS") && IsName(t[last])) {
        item.kind = SelectItem::Aliased;
        item.name = t[last].value;
        return item;
    }
    if (first == last && IsName(t[first])) {
        item.kind = SelectItem::Column;
        item.name = t[first].value;
        return item;
    }
    const int dot = NextSig(t, first);
    if (IsName(t[first]) && SigIs(t, dot, ".") && NextSig(t, dot) == last) {
        item.qualifier = t[first].value;
        if (IsSymbol(t[last], "*"))
            item.kind = SelectItem::Star;
        else if (IsName(t[last])) {
            item.kind = SelectItem::Column;
            item.name = t[last].value;
        }
    }
    return item;
}

std::vector<SelectItem> SelectItems(const Tokens& t, int select, int end)
{
    std::vector<SelectItem> items;
    int first = SelectListStart(t, select);
    int last = first;
    for (int i = first; i < end; i = NextSig(t, i)) {
        if (IsSymbol(t[i], ",")) {
            items.push_back(ClassifyItem(t, first, last));
            first = NextSig(t, i);
            continue;
        }
        if (IsSymbol(t[i], "("))
            i = ClosingParen(t, i);
        else if (t[i].kind == TokenKind::Word && SigIs(t, NextSig(t, i), "("))
            i = ClosingParen(t, NextSig(t, i));
        last = i;
    }
    if (first < end)
        items.push_back(ClassifyItem(t, first, last));
    return items;
}

// The end of the select list: its INTO or FROM keyword, or the end of its scope.
int SelectListEnd(const Tokens& t, int select)
{
    for (int i = NextSig(t, select); i < int(t.size()); i = NextSig(t, i)) {
        if (IsSymbol(t[i], "("))
            i = ClosingParen(t, i);
        else if (IsSymbol(t[i], ")") || IsWord(t[i], "FROM") || IsWord(t[i], "INTO"))
            return i;
    }
    return int(t.size());
}

// The tables a star stands for: all tables of the FROM clause, or the one it names.
std::vector<TableRef> StarTables(const SelectItem& star, const std::vector<TableRef>& tables)
{
    if (star.qualifier.isEmpty())
        return tables;
    std::vector<TableRef> named;
    for (const auto& table : tables)
        if (table.qualifier.compare(star.qualifier, Qt::CaseInsensitive) == 0)
            named.push_back(table);
    return named;
}

// The column names of a select list, stars expanded (an expression names no column); empty when
// the columns of a star are unknown.
QStringList OutputNames(const std::vector<SelectItem>& items, const std::vector<TableRef>& tables,
                        const JetSqlSchema& schema)
{
    QStringList names;
    for (const auto& item : items) {
        if (item.kind == SelectItem::Expression)
            continue;
        if (item.kind != SelectItem::Star) {
            names << item.name;
            continue;
        }
        const auto starTables = StarTables(item, tables);
        if (starTables.empty())
            return {};
        for (const auto& table : starTables) {
            const QStringList columns = schema.columnNames(table.name);
            if (columns.isEmpty())
                return {};
            names << columns;
        }
    }
    return names;
}

// Where a join yields two columns of one name, the select list names them "Table.Column" as
// Jet does (a star over such a table is spelt out column by column).
void NameJoinColumns(Tokens& t, int select, const JetSqlSchema& schema)
{
    const int from = FromOf(t, select);
    if (from < 0)
        return;
    const auto tables = FromTables(t, from);
    if (tables.size() < 2)
        return;
    const auto items = SelectItems(t, select, SelectListEnd(t, select));
    QHash<QString, int> uses;
    for (const QString& name : OutputNames(items, tables, schema))
        ++uses[name.toUpper()];
    const auto ambiguous = [&](const QString& name) { return uses.value(name.toUpper()) > 1; };
    const auto jetName = [](const QString& qualifier, const QString& column) {
        return QStringLiteral(" AS ") + QuoteName(qualifier + u'.' + column);
    };
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->kind == SelectItem::Column && !item->qualifier.isEmpty() && ambiguous(item->name)) {
            t.insert(t.begin() + item->last + 1, RawToken(jetName(item->qualifier, item->name)));
        } else if (item->kind == SelectItem::Star) {
            QStringList spelt;
            bool needed = false;
            for (const auto& table : StarTables(*item, tables)) {
                for (const QString& column : schema.columnNames(table.name)) {
                    needed = needed || ambiguous(column);
                    spelt << QuoteName(table.qualifier) + u'.' + QuoteName(column)
                                 + (ambiguous(column) ? jetName(table.qualifier, column) : QString());
                }
            }
            if (!needed)
                continue;
            for (int i = item->first; i <= item->last; ++i)
                Blank(t, i);
            t[item->first] = RawToken(spelt.join(QStringLiteral(", ")));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Statements

// SELECT [DISTINCTROW] [TOP n] ... -> SELECT ... LIMIT n
void RewriteSelectHeads(Tokens& t)
{
    for (int select = int(t.size()) - 1; select >= 0; --select) {
        if (!IsWord(t[select], "SELECT"))
            continue;
        int i = NextSig(t, select);
        for (; SigIsWord(t, i, "DISTINCT") || SigIsWord(t, i, "DISTINCTROW") || SigIsWord(t, i, "ALL"); i = NextSig(t, i))
            if (IsWord(t[i], "DISTINCTROW"))
                Blank(t, i);
        if (!SigIsWord(t, i, "TOP"))
            continue;
        const int count = NextSig(t, i);
        bool whole = false;
        if (count < int(t.size()) && t[count].kind == TokenKind::Number)
            t[count].text.toUInt(&whole);
        if (!whole || SigIsWord(t, NextSig(t, count), "PERCENT"))
            throw VbError(jetErr::SyntaxErrorInExpression,
                          QStringLiteral("The TOP clause takes a whole number of rows."));
        const QString limit = QStringLiteral(" LIMIT ") + t[count].text;
        Blank(t, i);
        Blank(t, count);
        t.insert(t.begin() + ScopeEnd(t, select), RawToken(limit));
    }
}

// A linked table's name becomes the qualified name of the table it stands for; where aliases
// are allowed the local name stays as the alias, so that qualified columns still resolve.
void RewriteLinkedTable(Tokens& t, const TableRef& table, bool keepAlias, const JetSqlSchema& schema)
{
    const auto linked = schema.linkedTable(table.name);
    if (!linked)
        return;
    t[table.index].text = *linked;
    if (keepAlias && !table.hasAlias)
        t.insert(t.begin() + table.index + 1, RawToken(QStringLiteral(" AS ") + QuoteName(table.name)));
}

void RewriteLinkedTables(Tokens& t, const JetSqlSchema& schema)
{
    std::vector<std::pair<TableRef, bool>> tables;  // with "may take an alias"
    for (int i = 0; i < int(t.size()); ++i) {
        if (IsWord(t[i], "FROM")) {
            for (const auto& table : FromTables(t, i))
                tables.emplace_back(table, true);
        } else if (IsWord(t[i], "UPDATE") || IsWord(t[i], "INTO")) {
            const int name = NextSig(t, i);
            if (name < int(t.size()) && IsName(t[name]))
                tables.emplace_back(TableRef{name, t[name].value, t[name].value, false}, IsWord(t[i], "UPDATE"));
        }
    }
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first.index > b.first.index; });
    for (const auto& [table, keepAlias] : tables)
        RewriteLinkedTable(t, table, keepAlias, schema);
}

// DELETE * FROM t, DELETE t.* FROM t -> DELETE FROM t
void RewriteDelete(Tokens& t, int del)
{
    int i = NextSig(t, del);
    if (SigIs(t, i, "*")) {
        Blank(t, i);
    } else if (i < int(t.size()) && IsName(t[i]) && SigIs(t, NextSig(t, i), ".")
               && SigIs(t, NextSig(t, NextSig(t, i)), "*")) {
        const int star = NextSig(t, NextSig(t, i));
        for (int k = i; k <= star; ++k)
            Blank(t, k);
    }
    if (!SigIsWord(t, NextSig(t, del), "FROM"))
        throw VbError(jetErr::SyntaxErrorInFrom, QStringLiteral("Syntax error in FROM clause."));
}

// INSERT INTO t SELECT a, b FROM s: Jet fills t's columns of the same names, so the target
// list is written out.
void AddInsertTargetList(Tokens& t, int insert, const JetSqlSchema& schema)
{
    const int into = NextSig(t, insert);
    const int target = NextSig(t, into);
    if (!SigIsWord(t, into, "INTO") || target >= int(t.size()) || !IsName(t[target]))
        throw VbError(jetErr::SyntaxErrorInInsertInto, QStringLiteral("Syntax error in INSERT INTO statement."));
    const int select = NextSig(t, target);
    if (!SigIsWord(t, select, "SELECT"))
        return;
    const int from = FromOf(t, select);
    const auto tables = from < 0 ? std::vector<TableRef>() : FromTables(t, from);
    const auto items = SelectItems(t, select, SelectListEnd(t, select));
    for (const auto& item : items)
        if (item.kind == SelectItem::Expression)
            throw VbError(jetErr::SyntaxErrorInInsertInto,
                          QStringLiteral("The INSERT INTO statement selects an expression without a field name."));
    const QStringList names = OutputNames(items, tables, schema);
    if (names.isEmpty())
        return;  // the source is unknown here; the database reports it
    QStringList quoted;
    for (const QString& name : names)
        quoted << QuoteName(name);
    t.insert(t.begin() + target + 1, RawToken(QStringLiteral(" (") + quoted.join(u',') + u')'));
}

// SELECT list INTO t FROM ... -> CREATE TABLE t AS SELECT list FROM ...
void RewriteSelectInto(Tokens& t, int select)
{
    const int into = SelectListEnd(t, select);
    if (!SigIsWord(t, into, "INTO"))
        return;
    const int target = NextSig(t, into);
    if (target >= int(t.size()) || !IsName(t[target]))
        throw VbError(jetErr::SyntaxErrorInExpression, QStringLiteral("Syntax error in SELECT INTO statement."));
    if (SigIsWord(t, NextSig(t, target), "IN"))
        throw VbError(jetErr::SyntaxErrorInFrom,
                      QStringLiteral("SELECT INTO another database file is not supported; attach its table first."));
    const QString created = QStringLiteral("CREATE TABLE ") + t[target].text + QStringLiteral(" AS ");
    Blank(t, into);
    Blank(t, target);
    t.insert(t.begin() + select, RawToken(created));
}

// CREATE TABLE t (k COUNTER CONSTRAINT pk PRIMARY KEY): a counter is a key that grows and is
// never reused, which SQLite spells INTEGER PRIMARY KEY AUTOINCREMENT.
void RewriteCreateTable(Tokens& t, int create)
{
    if (!SigIsWord(t, NextSig(t, create), "TABLE"))
        return;
    bool inCounter = false;
    for (int i = NextSig(t, create); i < int(t.size()); ++i) {
        if (IsWord(t[i], "COUNTER")) {
            t[i] = RawToken(QStringLiteral("INTEGER"));
            inCounter = true;
        } else if (inCounter && IsWord(t[i], "KEY") && SigIsWord(t, PrevSig(t, i), "PRIMARY")) {
            t[i] = RawToken(QStringLiteral("KEY AUTOINCREMENT"));
            inCounter = false;
        } else if (IsSymbol(t[i], ",")) {
            inCounter = false;
        }
    }
}

// The field a criteria's name stands for, or empty when the recordset has none of that name.
QString FieldNamed(const QStringList& fieldNames, const QString& qualifier, const QString& column)
{
    const auto find = [&](const QString& name) {
        for (const QString& field : fieldNames)
            if (field.compare(name, Qt::CaseInsensitive) == 0)
                return field;
        return QString();
    };
    const QString qualified = qualifier.isEmpty() ? QString() : find(qualifier + u'.' + column);
    return qualified.isEmpty() ? find(column) : qualified;
}

// Names in a criteria -> the recordset's fields they stand for; subqueries keep their own names.
void ResolveFieldNames(Tokens& t, const QStringList& fieldNames)
{
    for (int i = 0; i < int(t.size()); ++i) {
        if (IsSymbol(t[i], "(") && SigIsWord(t, NextSig(t, i), "SELECT")) {
            i = ClosingParen(t, i);
            continue;
        }
        if (!IsName(t[i]) || SigIs(t, PrevSig(t, i), ".") || SigIs(t, NextSig(t, i), "("))
            continue;
        const int dot = NextSig(t, i);
        const int column = NextSig(t, dot);
        const bool qualified = SigIs(t, dot, ".") && column < int(t.size()) && IsName(t[column]);
        const QString field = qualified ? FieldNamed(fieldNames, t[i].value, t[column].value)
                                        : FieldNamed(fieldNames, {}, t[i].value);
        if (field.isEmpty())
            continue;
        t[i] = RawToken(QuoteName(field));
        if (qualified) {
            Blank(t, dot);
            Blank(t, column);
            i = column;
        }
    }
}

Tokens ExpressionTokens(Tokens t)
{
    CheckParentheses(t);
    RewriteExpressions(t);
    return t;
}

} // namespace

QString JetSqlToSqlite(const QString& jetSql, const JetSqlSchema& schema)
{
    Tokens t = Tokenize(jetSql);
    DropStatementEnd(t);
    t = ExpressionTokens(std::move(t));
    const int first = NextSig(t, -1);
    if (first >= int(t.size()))
        throw VbError(3129, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'SELECT' or 'UPDATE'."));
    if (IsWord(t[first], "SELECT"))
        NameJoinColumns(t, first, schema);
    else if (IsWord(t[first], "INSERT"))
        AddInsertTargetList(t, first, schema);
    else if (IsWord(t[first], "DELETE"))
        RewriteDelete(t, first);
    else if (IsWord(t[first], "CREATE"))
        RewriteCreateTable(t, first);
    RewriteLinkedTables(t, schema);
    RewriteSelectHeads(t);
    if (IsWord(t[first], "SELECT"))
        RewriteSelectInto(t, first);
    return Join(t).trimmed();
}

QString JetCriteriaToSqlite(const QString& criteria, const JetSqlSchema& schema)
{
    return JetCriteriaToSqlite(criteria, schema, {});
}

QString JetCriteriaToSqlite(const QString& criteria, const JetSqlSchema& schema, const QStringList& fieldNames)
{
    Tokens t = Tokenize(criteria);
    for (const auto& token : t)
        if (IsSymbol(token, ";"))
            throw VbError(jetErr::SyntaxErrorInExpression, QStringLiteral("Syntax error in query expression."));
    t = ExpressionTokens(std::move(t));
    ResolveFieldNames(t, fieldNames);
    RewriteLinkedTables(t, schema);
    RewriteSelectHeads(t);
    return Join(t).trimmed();
}
