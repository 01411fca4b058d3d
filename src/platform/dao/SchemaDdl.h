#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/JetSqlLexer.h"

namespace dao {

class Connection;
class TableDef;

// The SQL name of a table, column or schema: "name" with inner quotes doubled.
using jetsql::QuoteName;
using jetsql::QuoteText;

// A number field's check of its stored type, after "typeof(column) ".  Two names, not the three
// that are allowed: SQLite tests a list of more than two constants through a temporary index
// built at every run of a statement, which made each insert into a wide table slow.
inline const QString NumericTypeCheck = QStringLiteral("NOT IN ('text','blob')");
// The same check as tables made earlier declare it; opening a file rewrites it to the above.
inline const QString EarlierNumericTypeCheck = QStringLiteral("IN ('integer','real','null')");

// The statements that create `table` with its fields and indexes.  Sizes, ranges, Required and
// zero-length rules become CHECK constraints named "<error number>:<field>", so they hold for
// every writer of the file and fail with Jet's numbers.
QStringList CreateTableStatements(const TableDef& table);
// The condition that the value of `column` (as SQL names it) fits a Text(`size`) field: its
// length counted as Jet counts it, in UTF-16 units (a character outside the basic plane is two)
// with NULs included, in plain SQL so that every writer of the file keeps it.
QString TextLengthCondition(const QString& column, int size);
// The column definition of `field`, as ALTER TABLE ADD COLUMN takes it.
QString ColumnDefinition(const Field& field);
// CREATE [UNIQUE] INDEX for a non-primary index of `table`.
QString CreateIndexStatement(const QString& table, const Index& index);
// The SQLite name of a table's index: index names are per table in Jet, per file in SQLite.
QString SqliteIndexName(const QString& table, const QString& index);

// The triggers that keep Jet's rules for every writer of `table` with `fields`: Yes/No holds -1
// or 0, a Date/Time its stored text (other values converted, or refused with 3421), and an
// update of a counter fails with 3164.
QStringList RuleTriggerStatements(const QString& table, const std::vector<FieldPtr>& fields);
// Drops the rule triggers of `table` (before a column goes) and creates them from its fields.
void DropRuleTriggers(Connection& connection, const QString& table);
void CreateRuleTriggers(Connection& connection, const QString& table);
// The statements of the rule triggers `table` has now, in the order they were created.
QStringList ReadRuleTriggerSql(Connection& connection, const QString& table);

// The fields and indexes of table `table` in schema `schema` ("main" or an attached one).
std::vector<FieldPtr> ReadFields(Connection& connection, const QString& schema, const QString& table);
std::vector<IndexPtr> ReadIndexes(Connection& connection, const QString& schema, const QString& table);
// The column names of a table in their order; empty when there is no such table.
QStringList ReadColumnNames(Connection& connection, const QString& schema, const QString& table);
// The tables of a schema the system sees: not SQLite's own nor the layer's hidden ones.
QStringList ReadTableNames(Connection& connection, const QString& schema);
// Is `name` the name of one of the layer's hidden tables (or SQLite's own)?
bool IsHiddenTableName(const QString& name);

}  // namespace dao
