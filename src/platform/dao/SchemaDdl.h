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

// The statements that create `table` with its fields and indexes.  Sizes, ranges, Required and
// zero-length rules become CHECK constraints named "<error number>:<field>", so they hold for
// every writer of the file and fail with Jet's numbers.
QStringList CreateTableStatements(const TableDef& table);
// The column definition of `field`, as ALTER TABLE ADD COLUMN takes it.
QString ColumnDefinition(const Field& field);
// CREATE [UNIQUE] INDEX for a non-primary index of `table`.
QString CreateIndexStatement(const QString& table, const Index& index);
// The SQLite name of a table's index: index names are per table in Jet, per file in SQLite.
QString SqliteIndexName(const QString& table, const QString& index);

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
