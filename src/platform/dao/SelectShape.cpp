/*
 * Takes a SELECT statement apart by its tokens, without a full parse, and can shorten its FROM
 * clause. Scan turns the text into tokens that know their parenthesis depth; AnalyseSelect and
 * AnalyseSummary use depth 0 to find the clauses of the outer statement, then read its tables and
 * select items into a SelectShape. A statement outside the forms they handle gives nullopt, and an
 * item that is not a plain column stays empty in its place. FromClauseOfReadTables works on a
 * shape from AnalyseSelect, whose join positions are offsets into its FROM clause, and cuts out
 * left joins that the rest of the statement does not name.
 */
#include "platform/dao/SelectShape.h"

#include "platform/dao/JetSqlLexer.h"

#include <QSet>

namespace dao {

namespace {

enum class Kind { Word, Name, Text, Number, Symbol };

struct Token {
    Kind kind;
    QString text;   // as written
    QString value;  // a name without its quotes; a word in upper case
    qsizetype start;
    qsizetype end;
    int depth;  // parentheses around it
};

Kind KindOf(jetsql::TokenKind kind)
{
    switch (kind) {
    case jetsql::TokenKind::Word:
        return Kind::Word;
    case jetsql::TokenKind::Name:
        return Kind::Name;
    case jetsql::TokenKind::Text:
        return Kind::Text;
    case jetsql::TokenKind::Number:
        return Kind::Number;
    // Whatever other kind the lexer reports counts as a symbol; Scan has dropped the blanks before
    // it calls this.
    default:
        return Kind::Symbol;
    }
}

// The statement's tokens, blanks and comments left out, each with the parentheses around it.
std::vector<Token> Scan(const QString& sql)
{
    std::vector<Token> tokens;
    int depth = 0;
    for (const jetsql::Token& scanned : jetsql::Tokenize(sql, jetsql::Dialect::Sqlite)) {
        if (scanned.kind == jetsql::TokenKind::Space)
            continue;
        // The depth falls before a closing parenthesis is recorded and rises after an opening one,
        // so both carry the depth outside them. In "Max(x)" the tokens Max, ( and ) have depth 0
        // and x has 1.
        if (scanned.text == u")")
            --depth;
        tokens.push_back({KindOf(scanned.kind), scanned.text, scanned.value, scanned.start, scanned.end, depth});
        if (scanned.text == u"(")
            ++depth;
    }
    return tokens;
}

bool IsWord(const Token& token, const char* word)
{
    // A quoted name never matches, so a column written "from" in quotes is not taken for the
    // keyword.
    return token.kind == Kind::Word && token.value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const Token& token, char symbol)
{
    return token.kind == Kind::Symbol && token.text == QLatin1Char(symbol);
}

// Unquoted keywords pass too, so a caller must rule out those that cannot be a name at its place,
// as ReadTables does with IsJoinWord.
bool IsNameToken(const Token& token) { return token.kind == Kind::Word || token.kind == Kind::Name; }

// Words that end a table reference rather than name its alias.
bool IsJoinWord(const Token& token)
{
    static const QSet<QString> words = {"ON",     "USING",   "LEFT",  "RIGHT",  "FULL",      "INNER",   "OUTER",
                                        "CROSS",  "NATURAL", "JOIN",  "WHERE",  "ORDER",     "GROUP",   "LIMIT",
                                        "HAVING", "WINDOW",  "UNION", "EXCEPT", "INTERSECT", "INDEXED", "NOT"};
    return token.kind == Kind::Word && words.contains(token.value.toUpper());
}

bool IsAggregate(const Token& token)
{
    // The name alone does not make a call: AnalyseSelect also wants a parenthesis after it, so a
    // column called Total is not refused.
    static const QSet<QString> names = {"COUNT", "SUM",          "MIN",     "MAX",       "AVG",
                                        "TOTAL", "GROUP_CONCAT", "JET_SUM", "JET_FIRST", "JET_LAST"};
    return token.kind == Kind::Word && names.contains(token.value.toUpper());
}

// Notes in `table`, named by the tokens [named, next) of a FROM clause (tokens [first, last)),
// its LEFT JOIN when it is joined by one on a condition p.x = q.y, one of p and q its alias.
void ReadLeftJoin(const std::vector<Token>& t, size_t first, size_t last, size_t named, size_t next,
                  SelectShape::Table& table)
{
    // Walks back from the table's name over JOIN, an optional OUTER and LEFT, with bounds checks
    // that keep it inside the clause. On success join stands on LEFT, where the text to cut
    // begins. NATURAL joins and joins without ON leave the table unmarked.
    size_t join = named;
    if (join < first + 2 || !IsWord(t[--join], "JOIN"))
        return;
    if (IsWord(t[join - 1], "OUTER") && --join < first + 1)
        return;
    if (!IsWord(t[--join], "LEFT") || (join > first && IsWord(t[join - 1], "NATURAL")))
        return;
    if (next >= last || !IsWord(t[next], "ON"))
        return;
    // The condition runs to the next join of its level or the parenthesis that closes it.
    const int depth = t[next].depth;
    // A closing parenthesis carries the outer depth, so the one that encloses this join is
    // shallower than ON and stops the loop.
    size_t end = next + 1;
    static const QSet<QString> joins = {"LEFT", "RIGHT", "FULL", "INNER", "CROSS", "NATURAL", "JOIN"};
    while (end < last && t[end].depth >= depth
           && !(t[end].depth == depth
                && (IsSymbol(t[end], ',') || (t[end].kind == Kind::Word && joins.contains(t[end].value.toUpper())))))
        ++end;
    const size_t c = next + 1;
    // Exactly seven tokens, p . x = q . y, with the names at c, c + 2, c + 4 and c + 6. A longer
    // condition, such as one with AND or in parentheses, is not noted.
    if (end - c != 7 || !IsSymbol(t[c + 1], '.') || !IsSymbol(t[c + 3], '=') || !IsSymbol(t[c + 5], '.'))
        return;
    for (const size_t name : {c, c + 2, c + 4, c + 6})
        if (!IsNameToken(t[name]))
            return;
    const bool left = t[c].value.compare(table.alias, Qt::CaseInsensitive) == 0;
    const bool right = t[c + 4].value.compare(table.alias, Qt::CaseInsensitive) == 0;
    // Equal means that both sides or neither name this table, so the condition does not tie one of
    // its columns to another table.
    if (left == right)
        return;
    // The column on this table's own side: for "LEFT JOIN b ON a.x = b.y" it is y, and the same
    // with the two sides swapped.
    table.leftJoinColumn = t[left ? c + 2 : c + 6].value;
    // An offset into the whole statement for now; AnalyseSelect makes it relative to the FROM
    // clause. The length runs from LEFT to the end of the condition's last token, 24 for "LEFT
    // JOIN b ON a.x = b.y".
    table.joinStart = t[join].start;
    table.joinLength = t[end - 1].end - t[join].start;
}

// Does `sql` name the table `alias` as a qualifier, or one of `columns` unqualified?
bool NamesTable(const QString& sql, const QString& alias, const QStringList& columns)
{
    const std::vector<Token> t = Scan(sql);
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsNameToken(t[i]))
            continue;
        const bool qualifier = i + 1 < t.size() && IsSymbol(t[i + 1], '.');
        const bool qualified = i > 0 && IsSymbol(t[i - 1], '.');
        // In "b.y" the b is compared with the alias and y is passed over, while a bare y is
        // compared with the columns. A function or keyword spelled like a column counts as a use
        // too, which errs towards keeping the join.
        if (qualifier ? t[i].value.compare(alias, Qt::CaseInsensitive) == 0
                      : !qualified && columns.contains(t[i].value, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The tables of a FROM clause (tokens [first, last)); false when it holds a subquery.
bool ReadTables(const std::vector<Token>& t, size_t first, size_t last, SelectShape& shape)
{
    // True at the start and after JOIN or a comma. It is cleared once a table is read, so that the
    // names in its ON condition are not taken for tables.
    bool expectTable = true;
    for (size_t i = first; i < last; ++i) {
        const Token& token = t[i];
        if (IsSymbol(token, '(')) {
            if (i + 1 < last && IsWord(t[i + 1], "SELECT"))
                return false;
            // Parentheses that merely group joins are stepped over, and the tables inside are read
            // like the others.
            continue;
        }
        if (IsWord(token, "JOIN") || IsSymbol(token, ',')) {
            shape.commaJoin = shape.commaJoin || IsSymbol(token, ',');
            expectTable = true;
            continue;
        }
        if (!expectTable || !IsNameToken(token))
            continue;
        SelectShape::Table table;
        table.schema = QStringLiteral("main");
        table.name = token.value;
        size_t next = i + 1;
        if (next + 1 < last && IsSymbol(t[next], '.') && IsNameToken(t[next + 1])) {
            table.schema = token.value;
            table.name = t[next + 1].value;
            next += 2;
        }
        // The reference is how the statement can name the table: the name as written, with its
        // schema, until an alias replaces it. "main.Orders AS o" gives the name Orders, with o as
        // both alias and reference.
        for (size_t k = i; k < next; ++k)
            table.reference += t[k].text;
        table.alias = table.name;
        if (next < last && IsWord(t[next], "AS"))
            ++next;
        if (next < last && IsNameToken(t[next]) && !IsJoinWord(t[next])) {
            table.alias = t[next].value;
            table.reference = t[next].text;
            next += 1;
        }
        ReadLeftJoin(t, first, last, i, next, table);
        shape.tables.push_back(table);
        // The loop's own increment then lands on the first token after the table and its alias.
        i = next - 1;
        expectTable = false;
    }
    return !shape.tables.empty();
}

// The items of a select list (tokens [first, last)).
void ReadItems(const std::vector<Token>& t, size_t first, size_t last, int depth, SelectShape& shape)
{
    size_t start = first;
    // Runs one step past the list so that the last item, which no comma follows, is closed as
    // well; t[last] itself is not read.
    for (size_t i = first; i <= last; ++i) {
        if (i < last && !(IsSymbol(t[i], ',') && t[i].depth == depth))
            continue;
        SelectShape::Item item;
        const size_t count = i - start;
        if (count == 1 && IsSymbol(t[start], '*')) {
            item.star = true;
        } else if (count == 3 && IsNameToken(t[start]) && IsSymbol(t[start + 1], '.') && IsSymbol(t[start + 2], '*')) {
            item.star = true;
            item.qualifier = t[start].value;
        } else if (count >= 1 && IsNameToken(t[start]) && (count == 1 || IsWord(t[start + 1], "AS") || count == 2)) {
            item.column = t[start].value;
        } else if (count >= 3 && IsNameToken(t[start]) && IsSymbol(t[start + 1], '.') && IsNameToken(t[start + 2])
                   && (count == 3 || IsWord(t[start + 3], "AS") || count == 4)) {
            item.qualifier = t[start].value;
            item.column = t[start + 2].value;
        }
        // Stored even when no form matched, so that items keep the positions of the result
        // columns. "a.*, b.x AS y, 1+2" gives a star of a, column x of b and an empty item.
        shape.items.push_back(item);
        start = i + 1;
    }
}

// Min, Max, First or Last of one column, over the item's tokens [first, last): its qualifier
// and column, or an empty item.
SelectShape::Item ValueOfColumn(const std::vector<Token>& t, size_t first, size_t last)
{
    static const QSet<QString> keepingType = {"MIN", "MAX", "JET_FIRST", "JET_LAST"};
    SelectShape::Item item;
    if (last - first < 4 || t[first].kind != Kind::Word || !keepingType.contains(t[first].value.toUpper())
        || !IsSymbol(t[first + 1], '('))
        return item;
    size_t i = first + 2;
    if (i + 2 < last && IsNameToken(t[i]) && IsSymbol(t[i + 1], '.')) {
        item.qualifier = t[i].value;
        i += 2;
    }
    // Returns a fresh item because the qualifier may already be set. "Max(DISTINCT x)" and "Max(x
    // + 1)" end here, since a closing parenthesis must follow the column directly.
    if (!IsNameToken(t[i]) || i + 1 >= last || !IsSymbol(t[i + 1], ')'))
        return {};
    const size_t after = i + 2;
    // Only an alias may follow the call, with or without AS; "Max(x) + 1" is no longer a value of
    // the column and gives an empty item.
    if (after != last && !(IsWord(t[after], "AS") || (after + 1 == last && IsNameToken(t[after]))))
        return {};
    item.column = t[i].value;
    return item;
}

}  // namespace

// Unlike AnalyseSelect this accepts DISTINCT, grouping and aggregates, and fills just the tables
// and items. The clause texts stay unset and joinStart still counts from the start of the
// statement, so the shape does not suit FromClauseOfReadTables.
std::optional<SelectShape> AnalyseSummary(const QString& sql)
{
    const std::vector<Token> t = Scan(sql);
    if (t.empty() || !IsWord(t[0], "SELECT"))
        return std::nullopt;
    size_t listStart = 1;
    while (listStart < t.size() && (IsWord(t[listStart], "ALL") || IsWord(t[listStart], "DISTINCT")))
        ++listStart;
    // Zero can stand for "not found" because token 0 is SELECT. Tokens inside parentheses are
    // skipped, so the FROM of a subquery is not mistaken for this one.
    size_t from = 0, fromEnd = t.size();
    for (size_t i = listStart; i < t.size(); ++i) {
        if (t[i].depth != 0)
            continue;
        if (!from && IsWord(t[i], "FROM")) {
            from = i;
        } else if (from
                   && (IsWord(t[i], "WHERE") || IsWord(t[i], "GROUP") || IsWord(t[i], "HAVING") || IsWord(t[i], "ORDER")
                       || IsWord(t[i], "LIMIT") || IsWord(t[i], "UNION") || IsWord(t[i], "EXCEPT")
                       || IsWord(t[i], "INTERSECT") || IsWord(t[i], "WINDOW"))) {
            fromEnd = i;
            break;
        }
    }
    SelectShape shape;
    if (!from || !ReadTables(t, from + 1, fromEnd, shape))
        return std::nullopt;
    size_t start = listStart;
    // FROM itself closes the last item. "SELECT Max(b.x), Count(*) FROM b" gives column x of b,
    // then an empty item.
    for (size_t i = listStart; i <= from; ++i) {
        if (i < from && !(IsSymbol(t[i], ',') && t[i].depth == 0))
            continue;
        shape.items.push_back(ValueOfColumn(t, start, i));
        start = i + 1;
    }
    return shape;
}

std::optional<SelectShape> AnalyseSelect(const QString& sql)
{
    const std::vector<Token> t = Scan(sql);
    if (t.empty() || !IsWord(t[0], "SELECT"))
        return std::nullopt;
    size_t listStart = 1;
    if (listStart < t.size() && IsWord(t[listStart], "ALL"))
        ++listStart;
    if (listStart < t.size() && IsWord(t[listStart], "DISTINCT"))
        return std::nullopt;

    size_t from = 0, where = 0, tail = 0;
    for (size_t i = listStart; i < t.size(); ++i) {
        if (t[i].depth != 0)
            continue;
        // Only the outer level is tested, so a subquery in the WHERE clause may still group or use
        // UNION.
        if (IsWord(t[i], "GROUP") || IsWord(t[i], "HAVING") || IsWord(t[i], "UNION") || IsWord(t[i], "EXCEPT")
            || IsWord(t[i], "INTERSECT") || IsWord(t[i], "WINDOW") || IsWord(t[i], "INTO"))
            return std::nullopt;
        if (!from && IsWord(t[i], "FROM"))
            from = i;
        else if (from && !where && !tail && IsWord(t[i], "WHERE"))
            where = i;
        else if (from && !tail && (IsWord(t[i], "ORDER") || IsWord(t[i], "LIMIT")))
            tail = i;
    }
    if (!from)
        return std::nullopt;
    // Looks at every depth of the list, so "1 + Sum(x)" is refused as well, and so is Max with two
    // arguments, which SQLite treats as an ordinary function.
    for (size_t i = listStart; i < from; ++i)
        if (IsAggregate(t[i]) && i + 1 < from && IsSymbol(t[i + 1], '('))
            return std::nullopt;

    SelectShape shape;
    const size_t fromEnd = where ? where : (tail ? tail : t.size());
    if (!ReadTables(t, from + 1, fromEnd, shape))
        return std::nullopt;
    ReadItems(t, listStart, from, 0, shape);
    // Cuts from the original text rather than joining tokens, so the spacing, quotes and comments
    // inside a clause stay as written.
    const auto textBetween = [&](size_t first, size_t last) {
        const qsizetype begin = t[first].start;
        const qsizetype end = last < t.size() ? t[last].start : sql.size();
        return sql.mid(begin, end - begin).trimmed();
    };
    for (SelectShape::Table& table : shape.tables)
        table.joinStart -= t[from].start;  // in the FROM clause
    shape.selectList = textBetween(listStart, from);
    shape.fromClause = textBetween(from, fromEnd);
    // The word WHERE is left out here, while the FROM clause and the tail keep their leading
    // keywords.
    if (where)
        shape.whereClause = textBetween(where + 1, tail ? tail : t.size());
    if (tail)
        shape.tail = textBetween(tail, t.size());
    return shape;
}

QString FromClauseOfReadTables(const SelectShape& shape, const std::function<bool(size_t table)>& joinsOne,
                               const std::function<QStringList(size_t table)>& columns)
{
    const size_t count = shape.tables.size();
    std::vector<bool> left(count, false);
    std::vector<bool> dropped(count, false);
    std::vector<QStringList> names(count);
    for (size_t k = 1; k < count; ++k) {
        // A LEFT JOIN keeps every row of its left side, so leaving it out preserves the rows only
        // if it matches at most one row for each; joinsOne must answer for that. The first table
        // is not considered, and columns is asked only about tables that pass.
        left[k] = !shape.tables[k].leftJoinColumn.isEmpty() && joinsOne(k);
        if (left[k])
            names[k] = columns(k);
    }
    const auto fromClause = [&] {
        QString from = shape.fromClause;
        for (size_t k = count; k-- > 1;)  // from the last, so that the places of the others hold
            if (dropped[k])
                from.remove(shape.tables[k].joinStart, shape.tables[k].joinLength);
        return from;
    };
    // A join left out may leave another named only in its own condition: it goes too.
    for (bool more = true; more;) {
        // With "a LEFT JOIN b ON a.x = b.y LEFT JOIN c ON b.z = c.w" and no other use of b or c,
        // the first pass keeps b, which c's condition names, and drops c; the second drops b. The
        // loop ends because a further pass needs a newly dropped join.
        more = false;
        for (size_t k = 1; k < count; ++k) {
            if (!left[k] || dropped[k])
                continue;
            // Dropped on trial first, so that the table's own join condition is not in the text
            // searched. The select list is not searched either: a caller that still reads a column
            // of this table there must have joinsOne answer false for it.
            dropped[k] = true;
            const QString rest = fromClause() + QLatin1Char(' ') + shape.whereClause + QLatin1Char(' ') + shape.tail;
            dropped[k] = !NamesTable(rest, shape.tables[k].alias, names[k]);
            more = more || dropped[k];
        }
    }
    return fromClause();
}

}  // namespace dao
