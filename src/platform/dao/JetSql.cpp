#include "platform/dao/JetSql.h"

#include "platform/vb/VbError.h"

QString JetSqlToSqlite(const QString&, const JetSqlSchema&)
{
    throw VbError(3075, QStringLiteral("Syntax error in query expression."));
}

QString JetCriteriaToSqlite(const QString&, const JetSqlSchema&)
{
    throw VbError(3075, QStringLiteral("Syntax error in query expression."));
}

void RegisterJetFunctions(sqlite3*) {}
