#pragma once
#include <QString>
#include <optional>

#include "platform/dao/TableDef.h"

namespace dao {

// A CREATE TABLE statement of Jet's SQL ("CREATE TABLE T (K COUNTER CONSTRAINT PK PRIMARY KEY,
// N TEXT(30) NOT NULL, F YESNO, ...)") as the table definition it describes, so that appending it
// gives the same checks, collation, counters and rules as one built field by field.  nullopt for
// any other statement; a CREATE TABLE it cannot read raises 3290.
std::optional<TableDefPtr> TableDefOfCreateTable(const QString& jetSql);

// "ALTER TABLE T ADD [COLUMN] N TEXT(30) ..." (or ADD CONSTRAINT ...) as a scratch definition of
// table T holding only what is added, so that appending its fields and indexes to T gives them
// the rules of a field built by hand.  nullopt for any other statement; an addition it cannot
// read raises 3293.
std::optional<TableDefPtr> ColumnsOfAlterTableAdd(const QString& jetSql);

}  // namespace dao
