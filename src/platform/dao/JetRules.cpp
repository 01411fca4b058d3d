#include "platform/dao/JetRules.h"

#include "platform/dao/Connection.h"
#include "platform/dao/JetText.h"
#include "platform/dao/SchemaDdl.h"
#include "platform/dao/Field.h"

namespace dao {
namespace {

const QString OldCollation = QStringLiteral("COLLATE NOCASE");

QString JetCollation() { return QStringLiteral("COLLATE ") + QLatin1String(jettext::CollationName); }

// Tables of the system whose definitions still declare SQLite's NOCASE.
bool DeclaresOldCollation(Connection& connection)
{
    Statement old = connection.prepare(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 5) <> '_dao_' "
        "AND instr(sql, ?1) > 0"));
    old.bind(1, OldCollation).step();
    return old.int64(0) > 0;
}

// Changes the declared collation in place; the indexes are rebuilt afterwards.
void DeclareJetCollation(Connection& connection)
{
    Statement version = connection.prepare(QStringLiteral("PRAGMA schema_version"));
    version.step();
    const qint64 next = version.int64(0) + 1;
    connection.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        connection.prepareOnce(QStringLiteral(
                                   "UPDATE sqlite_master SET sql = replace(sql, ?1, ?2) WHERE type = 'table' "
                                   "AND substr(name, 1, 5) <> '_dao_' AND instr(sql, ?1) > 0"))
            .bind(1, OldCollation)
            .bind(2, JetCollation())
            .run();
        connection.exec(QStringLiteral("PRAGMA schema_version = %1").arg(next));
    } catch (...) {
        connection.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    connection.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    connection.clearStatements();
}

// Yes/No values other than -1 and 0 (an earlier writer's 1, or Null) become Jet's.
void NormaliseYesNo(Connection& connection, const QString& table, const std::vector<FieldPtr>& fields)
{
    QStringList assignments, stray;
    for (const FieldPtr& field : fields) {
        if (field->Type != dbBoolean)
            continue;
        const QString column = QuoteName(field->Name);
        assignments << QStringLiteral("%1 = CASE WHEN %1 IS NULL OR %1 = 0 THEN 0 ELSE -1 END").arg(column);
        stray << QStringLiteral("(%1 IS NOT 0 AND %1 IS NOT -1)").arg(column);
    }
    if (!assignments.isEmpty())
        connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(QuoteName(table), assignments.join(QLatin1String(", ")), stray.join(QLatin1String(" OR "))));
}

void BringTableToRules(Connection& connection, const QString& table, const std::vector<FieldPtr>& fields)
{
    DropRuleTriggers(connection, table);
    NormaliseYesNo(connection, table, fields);
    for (const QString& statement : RuleTriggerStatements(table, fields))
        connection.exec(statement);
}

}  // namespace

void RebuildIndexes(Connection& connection)
{
    connection.exec(QStringLiteral("REINDEX"));
}

void ApplyJetRules(Connection& connection)
{
    if (connection.readOnly())
        return;
    const bool oldCollation = DeclaresOldCollation(connection);
    std::vector<std::pair<QString, std::vector<FieldPtr>>> stale;
    for (const QString& table : ReadTableNames(connection, QStringLiteral("main"))) {
        auto fields = ReadFields(connection, QStringLiteral("main"), table);
        if (ReadRuleTriggerSql(connection, table) != RuleTriggerStatements(table, fields))
            stale.emplace_back(table, std::move(fields));
    }
    if (stale.empty() && !oldCollation)
        return;
    connection.exec(QStringLiteral("SAVEPOINT dao_rules"));
    try {
        if (oldCollation) {
            DeclareJetCollation(connection);
            RebuildIndexes(connection);
        }
        for (const auto& [table, fields] : stale)
            BringTableToRules(connection, table, fields);
    } catch (...) {
        connection.exec(QStringLiteral("ROLLBACK TO dao_rules; RELEASE dao_rules"));
        connection.clearStatements();
        throw;
    }
    connection.exec(QStringLiteral("RELEASE dao_rules"));
}

}  // namespace dao
