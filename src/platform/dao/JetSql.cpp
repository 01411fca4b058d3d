#include "platform/dao/JetSql.h"

#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetSqlTokens.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace jetsql;
using namespace Qt::Literals::StringLiterals;

namespace {

namespace jetErr {
constexpr qint32 SyntaxErrorInExpression = dao::err::SyntaxError;
using dao::err::CharactersAfterEnd;
using dao::err::SyntaxErrorInFrom;
using dao::err::SyntaxErrorInInsertInto;
}  // namespace jetErr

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

// A condition in the select list ("SELECT a = b AS Same") gives Jet's -1 for true.
void NegateSelectedConditions(Tokens& t, int select)
{
    const auto items = SelectItems(t, select, SelectListEnd(t, select));
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->kind != SelectItem::Expression && item->kind != SelectItem::Aliased)
            continue;
        const int last = item->kind == SelectItem::Aliased ? PrevSig(t, PrevSig(t, item->last)) : item->last;
        // A condition in parentheses, "SELECT (a = b)", is one too.
        int inside = item->first;
        int insideLast = last;
        while (IsSymbol(t[inside], "(") && ClosingParen(t, inside) == insideLast) {
            inside = NextSig(t, inside);
            insideLast = PrevSig(t, insideLast);
        }
        if (!HoldsCondition(t, inside, insideLast))
            continue;
        t.insert(t.begin() + last + 1, RawToken(QStringLiteral(")")));
        t.insert(t.begin() + item->first, RawToken(QStringLiteral("-(")));
    }
}

// An expression of the select list without a name of its own is named as Jet names it:
// "Expr1000", "Expr1001" ... in their order.
void NameExpressionColumns(Tokens& t, int select)
{
    const auto items = SelectItems(t, select, SelectListEnd(t, select));
    int number = 1000 + int(std::count_if(items.begin(), items.end(), [](const SelectItem& item) {
                     return item.kind == SelectItem::Expression;
                 }));
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        if (item->kind == SelectItem::Expression)
            t.insert(t.begin() + item->last + 1,
                     RawToken(QStringLiteral(" AS ") + QuoteName(QStringLiteral("Expr%1").arg(--number))));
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
        for (; SigIsWord(t, i, "DISTINCT") || SigIsWord(t, i, "DISTINCTROW") || SigIsWord(t, i, "ALL");
             i = NextSig(t, i))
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
        const QString field =
            qualified ? FieldNamed(fieldNames, t[i].value, t[column].value) : FieldNamed(fieldNames, {}, t[i].value);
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

Tokens ExpressionTokens(Tokens t, bool ddl)
{
    CheckParentheses(t);
    RewriteExpressions(t, ddl);
    return t;
}

}  // namespace

QString JetSqlToSqlite(const QString& jetSql, const JetSqlSchema& schema)
{
    Tokens t = Tokenize(jetSql);
    DropStatementEnd(t);
    const int statement = NextSig(t, -1);
    const bool ddl = statement < int(t.size()) && (IsWord(t[statement], "CREATE") || IsWord(t[statement], "ALTER"));
    t = ExpressionTokens(std::move(t), ddl);
    const int first = NextSig(t, -1);
    if (first >= int(t.size()))
        throw VbError(dao::err::InvalidSqlStatement,
                      QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'SELECT' or 'UPDATE'."));
    if (IsWord(t[first], "SELECT")) {
        NegateSelectedConditions(t, first);
        NameExpressionColumns(t, first);
        NameJoinColumns(t, first, schema);
    } else if (IsWord(t[first], "INSERT"))
        AddInsertTargetList(t, first, schema);
    else if (IsWord(t[first], "DELETE"))
        RewriteDelete(t, first);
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
    t = ExpressionTokens(std::move(t), false);
    ResolveFieldNames(t, fieldNames);
    RewriteLinkedTables(t, schema);
    RewriteSelectHeads(t);
    return Join(t).trimmed();
}
