#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace dao {

// The parts of a (translated, SQLite) SELECT statement a recordset needs to key its rows: the
// tables it reads and what each item of its select list is.
struct SelectShape {
    struct Table {
        QString reference;  // how the statement names it: its alias, or its (quoted) name
        QString alias;      // the alias or bare table name, unquoted, as a qualifier matches it
        QString schema;     // "main" or the schema of an attached file
        QString name;       // the table's name in that schema
        // A table joined by LEFT [OUTER] JOIN ... ON p.x = q.y, one of p and q its alias: its
        // column of that condition, and where the join stands in fromClause (from LEFT to the
        // end of the condition).  Empty for any other table.
        QString leftJoinColumn;
        qsizetype joinStart = 0;
        qsizetype joinLength = 0;
    };
    struct Item {
        bool star = false;  // "*" or "q.*"
        QString qualifier;  // "q" of "q.*" or "q.column"
        QString column;     // the column of a plain column item
    };

    QString selectList;      // between SELECT and FROM
    QString fromClause;      // "FROM ..." up to WHERE, ORDER BY or LIMIT
    QString whereClause;     // the condition after WHERE, or empty
    QString tail;            // "ORDER BY ... LIMIT ..." or empty
    bool commaJoin = false;  // tables joined by commas, the join conditions in the WHERE
    std::vector<Table> tables;
    std::vector<Item> items;
};

// The shape of `sql` when its rows can be keyed by the rowids of its tables: one SELECT over
// tables (joined or not), without DISTINCT, grouping, aggregates, compounds or subqueries in
// FROM; nullopt otherwise.
std::optional<SelectShape> AnalyseSelect(const QString& sql);

// The FROM clause of `shape` without the LEFT JOINs that add no row and leave out none: those
// whose table joins at most one row to each (`joinsOne(table)` says whether its join column is
// unique) and is named nowhere but in its own condition (neither by its alias nor by one of its
// `columns(table)` unqualified, in the FROM clause, the WHERE clause or the tail).  A statement
// that reads no column of those tables gives the same rows from it; SQLite, which leaves out such
// joins only after it has planned the statement with them, plans it as the one table it reads.
QString FromClauseOfReadTables(const SelectShape& shape, const std::function<bool(size_t table)>& joinsOne,
                               const std::function<QStringList(size_t table)>& columns);

// The tables and items of a SELECT that groups or sums, as far as a field's type follows from
// them: an item that is Min, Max, First or Last of a column names that column; every other item
// names none.  Only the tables and items are filled; nullopt when the FROM clause holds a
// subquery or no table.
std::optional<SelectShape> AnalyseSummary(const QString& sql);

}  // namespace dao
