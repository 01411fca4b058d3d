#pragma once
#include <QString>
#include <QStringList>
#include <optional>
struct sqlite3;

// What the translator needs to know of the database it translates for.  The engine implements
// it over its open database; tests can implement it over a plain map.
class JetSqlSchema {
public:
    virtual ~JetSqlSchema() = default;
    // An attached (linked) table: the SQLite name of the table it stands for, already quoted
    // and qualified, e.g. "\"lnk1\".\"A\"".  nullopt for a local table or an unknown name.
    virtual std::optional<QString> linkedTable(const QString& localName) const = 0;
    // The columns of a table (local or linked) in their order; empty when unknown.
    virtual QStringList columnNames(const QString& table) const = 0;
};

// A Jet SQL statement as the system builds it -> the SQLite statement that does the same.
// Throws VbError (3075 syntax error in expression, 3131 in FROM, 3134 in INSERT INTO,
// 3144 in UPDATE, 3000-range others) for texts it cannot translate.
QString JetSqlToSqlite(const QString& jetSql, const JetSqlSchema& schema);
// A Jet criteria text (the WHERE expression of FindFirst/Filter) -> a SQLite expression.
QString JetCriteriaToSqlite(const QString& criteria, const JetSqlSchema& schema);
// The same over the fields of a recordset, for a query of the form
// SELECT ... FROM (<the recordset's translated source>) WHERE <expression>: a name in the criteria
// names the field of that name, and a qualified name "TEQ.TEQNA" the field named so (as a join
// names a column it yields twice) or else the field "TEQNA" ("A.G_TZZPC" -> "G_TZZPC").
QString JetCriteriaToSqlite(const QString& criteria, const JetSqlSchema& schema, const QStringList& fieldNames);
// Registers on a connection the SQL functions Jet has and SQLite lacks (IIf, Nz, Val, Mid,
// Left, Right, UCase, LCase, Trim, Len, InStr, Str, Format, JETLIKE, Now, Date ...) and the
// collation the layer uses.  The engine calls it on every connection it opens, before it reads
// an index.  On that connection LIKE follows Jet's patterns (* ? # [a-z] [!x]; % and _ are
// literal characters) and NOCASE ignores the case of every letter, not only of A to Z.
void RegisterJetFunctions(sqlite3* db);
