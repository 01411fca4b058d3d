/*
 * Turns table definitions into SQLite DDL and reads a SQLite schema back into Field and Index
 * objects. Rules such as Required travel in the names of CHECK constraints, written as
 * "number:field", which ReadFields finds again in the stored CREATE TABLE text, so the writing and
 * reading halves must change together. CHECKs refuse bad values, while triggers rewrite acceptable
 * ones into their stored form. CreateTableStatements gives the table first, then its indexes and
 * triggers, and the statements must run in that order because the later ones name the table. To
 * renew a table's triggers, call DropRuleTriggers before CreateRuleTriggers.
 */
#include "platform/dao/SchemaDdl.h"

#include <QRegularExpression>

#include <functional>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetText.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/TableDef.h"

namespace dao {

namespace {

// Makes a constraint whose name carries an error number and the field, as "number:field". SQLite
// puts the name of a failed CHECK in its error message, so both reach whoever reads the error. The
// number must have four digits, or the pattern in ReadFields will not match it.
QString NamedCheck(qint32 number, const QString& field, const QString& condition)
{
    // Both arguments go in with one arg() call, so a percent sign in a field name is not taken for
    // a placeholder.
    return QStringLiteral(" CONSTRAINT %1 CHECK (%2)").arg(QuoteName(QString::number(number) + ':' + field), condition);
}

// The integer range of a field type; nullopt for types without one.
std::optional<std::pair<qint64, qint64>> IntegerRange(int type)
{
    switch (type) {
    case dbByte:
        return std::pair<qint64, qint64>{0, 255};
    case dbInteger:
        return std::pair<qint64, qint64>{-32768, 32767};
    case dbLong:
        return std::pair<qint64, qint64>{-2147483648LL, 2147483647LL};
    default:
        return std::nullopt;
    }
}

// Each rule gets its own constraint, so that a failure names the rule broken. They test the value
// as written, before the AFTER triggers rewrite it, and run again on the trigger's own UPDATE.
QString Checks(const Field& field)
{
    const QString column = QuoteName(field.Name);
    QString checks;
    if (IsNumericType(field.Type))
        checks +=
            NamedCheck(err::TypeMismatch, field.Name, QStringLiteral("typeof(%1) ").arg(column) + NumericTypeCheck);
    // A CHECK passes when its condition is NULL, so a Null gets through the range here and the
    // length and zero-length conditions below. Only the Required check refuses it.
    if (const auto range = IntegerRange(field.Type))
        checks += NamedCheck(err::NumericOverflow, field.Name,
                             QStringLiteral("%1 BETWEEN %2 AND %3").arg(column).arg(range->first).arg(range->second));
    // A size of 0 or less stands for 255, the longest Text field.
    if (field.Type == dbText)
        checks +=
            NamedCheck(err::FieldTooSmall, field.Name, TextLengthCondition(column, field.Size > 0 ? field.Size : 255));
    if (field.Required)
        checks += NamedCheck(err::RequiredIsNull, field.Name, column + QStringLiteral(" IS NOT NULL"));
    // Independent of Required: a field can allow Null yet refuse '', or the other way round.
    if (IsTextType(field.Type) && !field.AllowZeroLength)
        checks += NamedCheck(err::ZeroLengthNotAllowed, field.Name, column + QStringLiteral(" <> ''"));
    return checks;
}

// A Jet default value ("0", "True", "\"text\"", "Now()") as a SQLite DEFAULT clause.
QString DefaultClause(const QString& jetDefault)
{
    QString text = jetDefault.trimmed();
    if (text.startsWith('='))
        text = text.mid(1).trimmed();
    // An empty result means there is no DEFAULT clause; ColumnDefinition tests for that to give
    // Yes/No fields their 0.
    if (text.isEmpty())
        return QString();
    bool isNumber = false;
    text.toDouble(&isNumber);
    if (isNumber)
        return QStringLiteral(" DEFAULT ") + text;
    const QString word = text.toLower();
    // True is -1 in Jet, the same value the yesno trigger stores.
    if (word == QLatin1String("true") || word == QLatin1String("yes"))
        return QStringLiteral(" DEFAULT -1");
    if (word == QLatin1String("false") || word == QLatin1String("no"))
        return QStringLiteral(" DEFAULT 0");
    // SQLite takes an expression as a default only in parentheses, and evaluates it at each
    // insert. The format is the one the date trigger accepts without conversion.
    if (word == QLatin1String("now()"))
        return QStringLiteral(" DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");
    if (word == QLatin1String("date()"))
        return QStringLiteral(" DEFAULT (strftime('%Y-%m-%d 00:00:00','now','localtime'))");
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    // Whatever was not recognised above becomes a text literal with its single quotes doubled:
    // "it's" gives DEFAULT 'it''s', and a bare abc gives DEFAULT 'abc'.
    return QStringLiteral(" DEFAULT '") + QString(text).replace('\'', QLatin1String("''")) + '\'';
}

// SQLite's stored default back as Jet writes it.
QString JetDefault(const QVariant& sqliteDefault)
{
    QString text = sqliteDefault.toString();
    // Quoted text is tested first, so that a default that is the text now stays text instead of
    // being read as the clock expression below. Doubled quotes are undone: 'it''s' comes back as
    // "it's".
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return '"' + text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'")) + '"';
    if (text.contains(QLatin1String("'now'")))
        return QStringLiteral("Now()");
    // Numbers come back as stored, so a default given as True reads as -1. A column without a
    // default has a null here and gives an empty string.
    return text;
}

// The type has to be exactly INTEGER: only then is the column the rowid, and only there does
// SQLite accept AUTOINCREMENT, which keeps numbers of deleted rows from being used again. Without
// a name for the key, ReadIndexes reports no primary index for it.
QString CounterDefinition(const Field& field, const QString& primaryKeyName)
{
    QString definition = QuoteName(field.Name) + QStringLiteral(" INTEGER");
    if (!primaryKeyName.isEmpty())
        definition += QStringLiteral(" CONSTRAINT ") + QuoteName(primaryKeyName);
    return definition + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
}

// The primary index of `table` when it is its counter field alone: that one is the rowid.
const Index* CounterPrimaryIndex(const TableDef& table, const Field& counter)
{
    // The cast only gets at the accessor; the loop changes nothing. The pointer returned belongs
    // to the table's index list and lasts no longer than the index does there.
    for (const IndexPtr& index : const_cast<TableDef&>(table).Indexes())
        if (index->Primary && index->Fields().Count() == 1
            && index->Fields()(0)->Name.compare(counter.Name, Qt::CaseInsensitive) == 0)
            return index.get();
    return nullptr;
}

// Takes the quoting off a constraint name as written in SQL. In double quotes a doubled quote
// stands for one, so "a""b" gives a"b; names in brackets or backticks just lose their ends.
QString ConstraintNameOf(const QString& captured)
{
    if (captured.startsWith('"'))
        return captured.mid(1, captured.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    if (captured.startsWith('[') || captured.startsWith('`'))
        return captured.mid(1, captured.size() - 2);
    return captured;
}

// The CREATE TABLE text as SQLite keeps it, or an empty string for an unknown table. The schema is
// quoted into the statement because a schema name cannot be a bound parameter.
QString TableSql(Connection& connection, const QString& schema, const QString& table)
{
    Statement sql = connection.prepare(
        QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
            .arg(QuoteName(schema)));
    sql.bind(1, table);
    return sql.step() ? sql.value(0).toString() : QString();
}

}  // namespace

// The limit is in UTF-16 units, as QString counts. With size 2, "a" followed by one emoji has 5
// bytes, so the first test fails; instr() finds the 0xFF at character 3, giving 2 characters, and
// removing F0 shortens the bytes from 5 to 4, adding 1. The total of 3 exceeds 2 and the value is
// refused.
QString TextLengthCondition(const QString& column, int size)
{
    // A text never has more UTF-16 units than UTF-8 bytes, so most values pass on their byte
    // count alone.  Otherwise: instr() counts the characters before a 0xFF byte, which no UTF-8
    // text holds, over the whole value (length() would stop at a NUL); each character outside
    // the basic plane has one of the lead bytes F0..F4, so removing them counts those.
    return QStringLiteral(
               "length(CAST(%1 AS BLOB)) <= %2 OR instr(%1 || CAST(X'FF' AS TEXT), CAST(X'FF' AS TEXT)) - 1 "
               "+ length(CAST(%1 AS BLOB)) - length(CAST(replace(replace(replace(replace(replace(%1, "
               "X'F0', ''), X'F1', ''), X'F2', ''), X'F3', ''), X'F4', '') AS BLOB)) <= %2")
        .arg(column)
        .arg(size);
}

QString ColumnDefinition(const Field& field)
{
    // A counter takes no default or checks: SQLite itself lets only integers into a rowid column.
    if (field.isCounter())
        return CounterDefinition(field, QString());
    QString definition = QuoteName(field.Name) + ' ' + DeclaredType(field.Type, field.Size);
    // The collation is not one of SQLite's own, so a connection must have it registered before it
    // compares or indexes these columns.
    if (IsTextType(field.Type))
        definition += QStringLiteral(" COLLATE ") + QLatin1String(jettext::CollationName);
    // Without this default, an insert that omits the field would write Null, and on a Required
    // field the check would refuse it before the yesno trigger could turn it into 0.
    const bool unsetYesNo = field.Type == dbBoolean && DefaultClause(field.DefaultValue).isEmpty();
    definition += unsetYesNo ? QStringLiteral(" DEFAULT 0") : DefaultClause(field.DefaultValue);
    return definition + Checks(field);
}

QStringList CreateTableStatements(const TableDef& table)
{
    auto& definition = const_cast<TableDef&>(table);
    QStringList columns;
    const Index* rowidIndex = nullptr;
    bool hasCounter = false;
    for (const FieldPtr& field : definition.Fields()) {
        if (field->isCounter()) {
            hasCounter = true;
            // A primary index on the counter alone lends its name to the column's own key and is
            // skipped in the index loop below, since the rowid already serves it.
            rowidIndex = CounterPrimaryIndex(table, *field);
            columns << CounterDefinition(*field, rowidIndex ? rowidIndex->Name : QString());
        } else {
            columns << ColumnDefinition(*field);
        }
    }
    QStringList statements;
    QStringList indexStatements;
    for (const IndexPtr& index : definition.Indexes()) {
        if (index.get() == rowidIndex)
            continue;
        // SQLite allows one primary key per table. When a counter holds it, a primary index over
        // other fields falls through and becomes a UNIQUE index. Otherwise it is added as a table
        // constraint, which has to follow all the columns, hence the separate loop after the
        // fields.
        if (index->Primary && !hasCounter) {
            columns << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                           .arg(QuoteName(index->Name), index->Fields().names().join(','));
            rowidIndex = index.get();
            continue;
        }
        indexStatements << CreateIndexStatement(table.Name, *index);
    }
    statements << QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(table.Name), columns.join(QLatin1String(", ")));
    return statements + indexStatements
           + RuleTriggerStatements(table.Name, {definition.Fields().begin(), definition.Fields().end()});
}

// --- Rules every writer of a table keeps ------------------------------------------------------

namespace {

// RuleTriggers recognises the layer's triggers by this prefix, so other triggers on a table are
// left alone. Changing it would orphan the triggers in existing files.
QLatin1StringView RuleTriggerPrefix() { return QLatin1StringView("_dao_rule:"); }

// Trigger names are shared by the whole schema, so the table is part of the name:
// "_dao_rule:Orders:date_insert". The result is already quoted.
QString RuleTriggerName(const QString& table, const QString& rule)
{
    return QuoteName(RuleTriggerPrefix() + table + u':' + rule);
}

// Counters are left out because they have a trigger of their own, which refuses changes instead of
// rewriting them.
QStringList ColumnsOfType(const std::vector<FieldPtr>& fields, int type)
{
    QStringList columns;
    for (const FieldPtr& field : fields)
        if (field->Type == type && !field->isCounter())
            columns << field->Name;
    return columns;
}

// AFTER INSERT and AFTER UPDATE OF the columns: where `stray` holds for a written value (%1 in
// it stands for the value), the row's columns are set to what `stored` gives for each column.
QStringList RewritingTriggers(const QString& table, const QString& rule, const QStringList& columns,
                              const QString& stray, const std::function<QString(const QString&)>& stored)
{
    // No columns would leave an empty WHEN condition, which is not valid SQL.
    if (columns.isEmpty())
        return {};
    QStringList conditions, assignments, quoted;
    for (const QString& column : columns) {
        quoted << QuoteName(column);
        conditions << QStringLiteral("(") + stray.arg(QStringLiteral("NEW.") + QuoteName(column)) + u')';
        // One stray value makes the trigger assign every column of the rule, so what `stored`
        // gives must leave a value that already complies, or a Null the rule permits, unchanged.
        assignments << QuoteName(column) + QStringLiteral(" = ") + stored(column);
    }
    // The UPDATE run by the insert trigger can fire the update trigger in turn. That ends there,
    // because the rewritten values no longer meet the WHEN condition; a `stored` expression whose
    // result is still stray would break this. The table must have a rowid.
    const QString body =
        QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
            .arg(conditions.join(QLatin1String(" OR ")), QuoteName(table), assignments.join(QLatin1String(", ")));
    // A SQLite trigger answers to one kind of event, hence two with the same body. UPDATE OF keeps
    // the second from running for updates that set none of these columns.
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2")
                    .arg(RuleTriggerName(table, rule + QStringLiteral("_insert")), QuoteName(table))
                + body,
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                    .arg(RuleTriggerName(table, rule + QStringLiteral("_update")), quoted.join(u','), QuoteName(table))
                + body};
}

}  // namespace

// Gives the statements only; the caller runs them, after the table exists. The counter trigger
// aborts with "number:field", the same form as the names of the checks, and its IS NOT comparison
// lets an update write the same number back.
QStringList RuleTriggerStatements(const QString& table, const std::vector<FieldPtr>& fields)
{
    // Yes/No holds -1 or 0: any other number is True, Null is False.
    QStringList statements = RewritingTriggers(
        table, QStringLiteral("yesno"), ColumnsOfType(fields, dbBoolean),
        QStringLiteral("%1 IS NOT 0 AND %1 IS NOT -1"), [](const QString& column) {
            // The condition above uses IS NOT because a comparison with <> gives NULL for a Null,
            // and the trigger would not fire. So 5 becomes -1, Null becomes 0, and 0 and -1 stay.
            return QStringLiteral("CASE WHEN %1 IS NULL OR %1 = 0 THEN 0 ELSE -1 END").arg(QuoteName(column));
        });
    // A Date/Time holds its stored text; any other value is converted or refused.
    statements << RewritingTriggers(
        table, QStringLiteral("date"), ColumnsOfType(fields, dbDate),
        QStringLiteral("%1 IS NOT NULL AND (typeof(%1) <> 'text' OR %1 NOT GLOB "
                       "'[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]')"),
        [](const QString& column) {
            // jet_stored_date is not a SQLite function: a connection without it registered cannot
            // insert into a table that has this trigger. The field's name goes along as text in
            // the second argument.
            return QStringLiteral("jet_stored_date(%1, %2)").arg(QuoteName(column), QuoteText(column));
        });
    // Byte, Integer and Long hold whole numbers: a fraction is rounded, a half to the even one.
    QStringList whole;
    for (const int type : {dbByte, dbInteger, dbLong})
        whole << ColumnsOfType(fields, type);
    statements << RewritingTriggers(table, QStringLiteral("whole"), whole, QStringLiteral("typeof(%1) = 'real'"),
                                    [](const QString& column) {
                                        // For 2.5 the distance to 2 is 0.5, so it becomes 2 *
                                        // round(1.25) = 2; 3.5 becomes 2 * round(1.75) = 4. Any
                                        // other value takes the ELSE branch: 2.7 becomes 3, and
                                        // whole numbers and Nulls stay as they are.
                                        return QStringLiteral(
                                                   "CASE WHEN abs(%1 - CAST(%1 AS INTEGER)) = 0.5 "
                                                   "THEN 2 * CAST(round(%1 / 2) AS INTEGER) "
                                                   "ELSE CAST(round(%1) AS INTEGER) END")
                                            .arg(QuoteName(column));
                                    });
    // Currency keeps four decimal places.
    statements << RewritingTriggers(
        table, QStringLiteral("currency"), ColumnsOfType(fields, dbCurrency),
        QStringLiteral("typeof(%1) = 'real' AND %1 <> round(%1, 4)"),
        [](const QString& column) { return QStringLiteral("round(%1, 4)").arg(QuoteName(column)); });
    // A counter keeps the number it was given.
    for (const FieldPtr& field : fields)
        if (field->isCounter())
            statements << QStringLiteral(
                              "CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN NEW.%2 IS NOT OLD.%2 "
                              "BEGIN SELECT RAISE(ABORT, %4); END")
                              .arg(RuleTriggerName(table, QStringLiteral("counter")), QuoteName(field->Name),
                                   QuoteName(table),
                                   QuoteText(QString::number(err::FieldNotUpdatable) + u':' + field->Name));
    return statements;
}

namespace {

// The names or statements ("name", "sql") of the rule triggers `table` has, in their order.
QStringList RuleTriggers(Connection& connection, const QString& table, QLatin1StringView what)
{
    // `what` is pasted into the statement, so it must be a column name from the code. substr()
    // compares the prefix literally, where LIKE would take its underscores as wildcards. The table
    // name is compared with case, so it must be spelt as it was created.
    Statement triggers = connection.prepare(
        QStringLiteral(
            "SELECT %1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 AND substr(name, 1, ?3) = ?2 "
            "ORDER BY rowid")
            .arg(what));
    triggers.bind(1, table).bind(2, QString(RuleTriggerPrefix())).bind(3, RuleTriggerPrefix().size());
    QStringList found;
    while (triggers.step())
        found << triggers.value(0).toString();
    return found;
}

}  // namespace

void DropRuleTriggers(Connection& connection, const QString& table)
{
    // The names are all collected before the first DROP, so no query is still reading
    // sqlite_master while it changes.
    for (const QString& name : RuleTriggers(connection, table, QLatin1StringView("name")))
        connection.exec(QStringLiteral("DROP TRIGGER ") + QuoteName(name));
}

// Works from the columns as the schema has them now, so it suits a table just altered. Rule
// triggers still present must be dropped first, as CREATE TRIGGER fails on a name already taken.
void CreateRuleTriggers(Connection& connection, const QString& table)
{
    for (const QString& statement : RuleTriggerStatements(table, ReadFields(connection, QStringLiteral("main"), table)))
        connection.exec(statement);
}

QStringList ReadRuleTriggerSql(Connection& connection, const QString& table)
{
    return RuleTriggers(connection, table, QLatin1StringView("sql"));
}

// Index names are unique per table in Jet but per schema in SQLite, so "ByDate" on Orders is
// stored as "Orders.ByDate". ReadIndexes takes the prefix off again.
QString SqliteIndexName(const QString& table, const QString& index) { return table + '.' + index; }

QString CreateIndexStatement(const QString& table, const Index& index)
{
    QStringList columns;
    for (const QString& name : index.Fields().names())
        columns << QuoteName(name);
    // A primary index gets here when the counter already holds the table's key, and must still
    // refuse duplicates.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.Unique || index.Primary ? QStringLiteral("UNIQUE ") : QString(),
             QuoteName(SqliteIndexName(table, index.Name)), QuoteName(table), columns.join(','));
}

std::vector<FieldPtr> ReadFields(Connection& connection, const QString& schema, const QString& table)
{
    const QString sql = TableSql(connection, schema, table);
    const bool hasCounter = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    // Matches the names NamedCheck writes: four digits, a colon and the field, in which a doubled
    // quote counts as part of the name.
    static const QRegularExpression namedCheck(QStringLiteral("CONSTRAINT\\s+\"(\\d{4}):((?:[^\"]|\"\")*)\""));
    QSet<QString> required;
    QSet<QString> noZeroLength;
    for (auto it = namedCheck.globalMatch(sql); it.hasNext();) {
        const auto match = it.next();
        // Kept in lower case, as the lookups below are, because field names compare without regard
        // to case.
        const QString field = match.captured(2).replace(QLatin1String("\"\""), QLatin1String("\"")).toLower();
        if (match.captured(1).toInt() == err::RequiredIsNull)
            required.insert(field);
        else if (match.captured(1).toInt() == err::ZeroLengthNotAllowed)
            noZeroLength.insert(field);
    }

    Statement columns =
        connection.prepare(QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?1, ?2)"));
    columns.bind(1, table).bind(2, schema);
    std::vector<FieldPtr> fields;
    while (columns.step()) {
        auto field = std::make_shared<Field>();
        field->Name = columns.value(0).toString();
        const JetColumnType type = ParseDeclaredType(columns.value(1).toString());
        field->Type = type.type;
        field->Size = type.size;
        // Counts the fields read so far, so positions start at 0 and the field must be appended
        // after this line.
        field->OrdinalPosition = qint16(fields.size());
        field->DefaultValue = JetDefault(columns.value(2));
        // The word AUTOINCREMENT says only that the table has a counter; being the first key
        // column and a Long picks out which one. The INTEGER that CounterDefinition writes must
        // therefore parse as dbLong.
        const bool isCounter = hasCounter && columns.int64(3) == 1 && field->Type == dbLong;
        field->Attributes = (field->Type == dbText || field->Type == dbMemo || field->Type == dbLongBinary)
                                ? dbVariableField | dbUpdatableField
                                : dbFixedField | dbUpdatableField;
        // Replaces the attributes set above: a counter is not marked updatable, which agrees with
        // its trigger.
        if (isCounter)
            field->Attributes = dbFixedField | dbAutoIncrField;
        // Only the named checks count here. A column declared NOT NULL without such a check reads
        // as not Required.
        field->Required = required.contains(field->Name.toLower());
        field->AllowZeroLength = IsTextType(field->Type) && !noZeroLength.contains(field->Name.toLower());
        fields.push_back(field);
    }
    return fields;
}

// The primary index comes first if there is one, then the others by name.
std::vector<IndexPtr> ReadIndexes(Connection& connection, const QString& schema, const QString& table)
{
    std::vector<IndexPtr> indexes;
    const QString sql = TableSql(connection, schema, table);
    // The name may be in double quotes, brackets, backticks or bare, so tables not created by this
    // code are read as well.
    static const QRegularExpression namedKey(
        QStringLiteral("CONSTRAINT\\s+(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|\\w+)\\s+PRIMARY\\s+KEY"),
        QRegularExpression::CaseInsensitiveOption);
    const auto keyName = namedKey.match(sql);
    QStringList keyColumns;
    // pk is a column's place in the key, from 1, and 0 outside it; sorting by it keeps the key's
    // own field order.
    Statement pk =
        connection.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2) WHERE pk > 0 ORDER BY pk"));
    pk.bind(1, table).bind(2, schema);
    while (pk.step())
        keyColumns << pk.value(0).toString();
    // An unnamed key on a counter is there only because AUTOINCREMENT needs one, so it is not
    // reported as an index. Any other unnamed key is reported as "PrimaryKey".
    const bool unnamedCounter =
        !keyName.hasMatch() && sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    if (!keyColumns.isEmpty() && !unnamedCounter) {
        auto primary = std::make_shared<Index>();
        primary->Name = keyName.hasMatch() ? ConstraintNameOf(keyName.captured(1)) : QStringLiteral("PrimaryKey");
        primary->Primary = primary->Unique = primary->Required = true;
        for (const QString& column : keyColumns)
            primary->Fields().Append(primary->CreateField(column));
        indexes.push_back(primary);
    }

    // The index behind a primary key is left out, as the key was handled above.
    Statement list = connection.prepare(
        QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1, ?2) WHERE origin <> 'pk' ORDER BY name"));
    list.bind(1, table).bind(2, schema);
    std::vector<std::pair<QString, bool>> found;
    while (list.step())
        found.emplace_back(list.value(0).toString(), list.int64(1) != 0);
    for (const auto& [sqliteName, unique] : found) {
        auto index = std::make_shared<Index>();
        const QString prefix = table + '.';
        // Indexes without the table's prefix keep their SQLite name.
        index->Name = sqliteName.startsWith(prefix, Qt::CaseInsensitive) ? sqliteName.mid(prefix.size()) : sqliteName;
        index->Unique = unique;
        // seqno is the column's place within the index, which matters for ordering and searching
        // by it.
        Statement info =
            connection.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno"));
        info.bind(1, sqliteName).bind(2, schema);
        while (info.step())
            index->Fields().Append(index->CreateField(info.value(0).toString()));
        indexes.push_back(index);
    }
    return indexes;
}

QStringList ReadColumnNames(Connection& connection, const QString& schema, const QString& table)
{
    Statement columns = connection.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"));
    columns.bind(1, table).bind(2, schema);
    QStringList names;
    while (columns.step())
        names << columns.value(0).toString();
    return names;
}

// Views are not listed, only tables, sorted without regard to case.
QStringList ReadTableNames(Connection& connection, const QString& schema)
{
    Statement tables = connection.prepare(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name COLLATE NOCASE")
            .arg(QuoteName(schema)));
    QStringList names;
    while (tables.step()) {
        const QString name = tables.value(0).toString();
        if (!IsHiddenTableName(name))
            names << name;
    }
    return names;
}

// Covers SQLite's own tables, such as the sqlite_sequence it creates for AUTOINCREMENT, and tables
// the layer reserves with its "_dao_" prefix. A user table with either prefix would not be listed.
bool IsHiddenTableName(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
           || name.startsWith(QLatin1String("_dao_"), Qt::CaseInsensitive);
}

}  // namespace dao
