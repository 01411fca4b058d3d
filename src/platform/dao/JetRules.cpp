#include "platform/dao/JetRules.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetText.h"
#include "platform/dao/SchemaDdl.h"
#include "platform/dao/Field.h"

namespace dao {
namespace {

const QString OldCollation = QStringLiteral("COLLATE NOCASE");

QString JetCollation() { return QStringLiteral("COLLATE ") + QLatin1String(jettext::CollationName); }

// A Text length rule as earlier versions wrote it, counting SQLite's way: code points up to
// the first NUL.  Captured: what precedes the condition, the column, the size.
const QRegularExpression& OldTextLengthRule()
{
    static const QRegularExpression rule(
        QStringLiteral("(CONSTRAINT \"%1:(?:[^\"]|\"\")*\" CHECK \\()length\\((\"(?:[^\"]|\"\")*\")\\) <= (\\d+)\\)")
            .arg(err::FieldTooSmall));
    return rule;
}

// The Text length rule of a column: what precedes its condition in the table's definition, and
// its condition as Jet counts.
struct TextLengthRule {
    QRegularExpressionMatch old;
    QString condition;
};

// Which of `rules` every value of `table` fits, in one pass over the table.  A value only the
// earlier count let in keeps the earlier rule for its column, so that no value is lost or left
// failing the file's integrity check.
std::vector<bool> ValuesFit(Connection& connection, const QString& table, const std::vector<TextLengthRule>& rules)
{
    QStringList tooLong;
    for (const TextLengthRule& rule : rules)
        tooLong << QStringLiteral("max(NOT (%1))").arg(rule.condition);
    Statement found = connection.prepare(
        QStringLiteral("SELECT %1 FROM %2").arg(tooLong.join(QLatin1String(", ")), QuoteName(table)));
    found.step();
    std::vector<bool> fit;
    for (int i = 0; i < int(rules.size()); ++i)
        fit.push_back(found.int64(i) == 0);
    return fit;
}

// The definition of `table` under the rules: the general sort order declared instead of NOCASE,
// number types checked in the form that is quick to test, and Text lengths counted as Jet counts
// them.  `byValues` is set when the table's values decided it (an earlier Text length rule).
QString TableSqlUnderRules(Connection& connection, const QString& table, const QString& sql, bool& byValues)
{
    const QString declared =
        QString(sql).replace(OldCollation, JetCollation()).replace(EarlierNumericTypeCheck, NumericTypeCheck);
    std::vector<TextLengthRule> rules;
    for (auto it = OldTextLengthRule().globalMatch(declared); it.hasNext();) {
        const auto match = it.next();
        rules.push_back({match, TextLengthCondition(match.captured(2), match.captured(3).toInt())});
    }
    if (rules.empty())
        return declared;
    byValues = true;
    const std::vector<bool> fit = ValuesFit(connection, table, rules);
    QString result;
    qsizetype copied = 0;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (!fit[i])
            continue;
        const QRegularExpressionMatch& old = rules[i].old;
        result += declared.mid(copied, old.capturedStart() - copied) + old.captured(1) + rules[i].condition + u')';
        copied = old.capturedEnd();
    }
    return result + declared.mid(copied);
}

struct TableSql {
    QString name;
    QString sql;
    bool reordered = false;  // declares another collation than before
};

// The tables of the system whose definitions are not yet under the rules, with their new ones.
// `byValues` is set when what the tables hold took part in the answer.
std::vector<TableSql> TablesToRedefine(Connection& connection, bool& byValues)
{
    Statement tables = connection.prepare(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 5) <> '_dao_' "
                       "AND substr(name, 1, 7) <> 'sqlite_'"));
    std::vector<TableSql> defined;
    while (tables.step())
        defined.push_back({tables.value(0).toString(), tables.value(1).toString()});
    std::vector<TableSql> stale;
    for (const TableSql& table : defined) {
        const QString underRules = TableSqlUnderRules(connection, table.name, table.sql, byValues);
        if (underRules != table.sql)
            stale.push_back({table.name, underRules, table.sql.contains(OldCollation)});
    }
    return stale;
}

// Changes the tables' definitions in place; indexes in another order are rebuilt afterwards.
void RedefineTables(Connection& connection, const std::vector<TableSql>& tables)
{
    Statement version = connection.prepare(QStringLiteral("PRAGMA schema_version"));
    version.step();
    const qint64 next = version.int64(0) + 1;
    connection.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        for (const TableSql& table : tables)
            connection
                .prepareOnce(QStringLiteral("UPDATE sqlite_master SET sql = ?2 WHERE type = 'table' AND name = ?1"))
                .bind(1, table.name)
                .bind(2, table.sql)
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
        connection.exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(QuoteName(table), assignments.join(QLatin1String(", ")), stray.join(QLatin1String(" OR "))));
}

void BringTableToRules(Connection& connection, const QString& table, const std::vector<FieldPtr>& fields)
{
    DropRuleTriggers(connection, table);
    NormaliseYesNo(connection, table, fields);
    for (const QString& statement : RuleTriggerStatements(table, fields))
        connection.exec(statement);
}

// Every definition the file holds (tables, indexes, triggers), as stored.
QByteArray SchemaDefinitions(Connection& connection)
{
    Statement definitions =
        connection.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid"));
    QByteArray stored;
    while (definitions.step())
        for (int column = 0; column < 3; ++column)
            definitions.appendStored(column, stored);
    return stored;
}

// The definitions this process has found under the rules, so that a file opened again, or another
// file made alike, is not looked over again.  Only answers that the definitions alone decide are
// kept, and only the last few schemas.
class SchemasUnderRules {
public:
    bool contains(const QByteArray& definitions)
    {
        const QMutexLocker lock(&mutex_);
        return known_.contains(definitions);
    }
    void insert(const QByteArray& definitions)
    {
        const QMutexLocker lock(&mutex_);
        if (known_.size() >= MaxSchemas)
            known_.clear();
        known_.insert(definitions);
    }

private:
    static constexpr qsizetype MaxSchemas = 16;
    QMutex mutex_;
    QSet<QByteArray> known_;
};

SchemasUnderRules& KnownUnderRules()
{
    static SchemasUnderRules known;
    return known;
}

}  // namespace

void RebuildIndexes(Connection& connection) { connection.exec(QStringLiteral("REINDEX")); }

void ApplyJetRules(Connection& connection)
{
    if (connection.readOnly())
        return;
    const QByteArray definitions = SchemaDefinitions(connection);
    if (KnownUnderRules().contains(definitions))
        return;
    bool byValues = false;
    const std::vector<TableSql> redefined = TablesToRedefine(connection, byValues);
    const bool reordered =
        std::any_of(redefined.begin(), redefined.end(), [](const TableSql& table) { return table.reordered; });
    std::vector<std::pair<QString, std::vector<FieldPtr>>> stale;
    for (const QString& table : ReadTableNames(connection, QStringLiteral("main"))) {
        auto fields = ReadFields(connection, QStringLiteral("main"), table);
        if (ReadRuleTriggerSql(connection, table) != RuleTriggerStatements(table, fields))
            stale.emplace_back(table, std::move(fields));
    }
    if (stale.empty() && redefined.empty()) {
        if (!byValues)
            KnownUnderRules().insert(definitions);
        return;
    }
    // The write lock is taken first: a transaction that read before it wrote could not wait for
    // another program's writer, and would fail at once as locked.
    connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (!redefined.empty())
            RedefineTables(connection, redefined);
        if (reordered)
            RebuildIndexes(connection);
        for (const auto& [table, fields] : stale)
            BringTableToRules(connection, table, fields);
    } catch (...) {
        connection.exec(QStringLiteral("ROLLBACK"));
        connection.clearStatements();
        throw;
    }
    connection.exec(QStringLiteral("COMMIT"));
}

}  // namespace dao
