/*
 * Parses CREATE TABLE and ALTER TABLE ... ADD by recursive descent into a TableDef that is built
 * in memory only. Both entry points first rule out other statements, then wrap the text in a
 * Reader, whose position all the helpers share and advance. ReadColumn returns its field for the
 * caller to append, while ReadConstraint appends key indexes straight to the table. Text that
 * breaks the grammar once the statement is recognised throws the syntax error the Reader was
 * given.
 */
#include "platform/dao/JetDdl.h"

#include "platform/dao/DaoErrors.h"
#include "platform/dao/JetSqlLexer.h"
#include "platform/dao/JetTypes.h"
#include "platform/vb/VbError.h"

namespace dao {

namespace {

using jetsql::Token;
using jetsql::TokenKind;

// The significant tokens of a statement, read one after another.
class Reader {
public:
    // The error number comes from the caller because the same helpers read both kinds of
    // statement.
    Reader(const QString& sql, qint32 syntaxError) : syntaxError_(syntaxError)
    {
        for (Token& token : jetsql::Tokenize(sql))
            if (token.kind != TokenKind::Space)
                tokens_.push_back(std::move(token));
        // Just one closing semicolon is dropped; a second one stays a token and fails the callers'
        // atEnd check.
        if (!tokens_.empty() && tokens_.back().text == u";")
            tokens_.pop_back();
    }
    bool atEnd() const { return i_ >= tokens_.size(); }
    bool isWord(QLatin1StringView word) const
    {
        return !atEnd() && tokens_[i_].kind == TokenKind::Word
               && tokens_[i_].value.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView symbol) const
    {
        return !atEnd() && tokens_[i_].kind == TokenKind::Symbol && tokens_[i_].text == symbol;
    }
    // Moves on only when the word matches, so a failed take leaves the position for the next
    // alternative.
    bool take(QLatin1StringView word) { return isWord(word) && (++i_, true); }
    bool takeSymbol(QStringView symbol) { return isSymbol(symbol) && (++i_, true); }
    void expectSymbol(QStringView symbol)
    {
        if (!takeSymbol(symbol))
            ThrowSyntaxError();
    }
    QString name()
    {
        if (atEnd() || (tokens_[i_].kind != TokenKind::Word && tokens_[i_].kind != TokenKind::Name))
            ThrowSyntaxError();
        return tokens_[i_++].value;
    }
    int number()
    {
        bool ok = false;
        // At the end `ok` stays false, so the test below throws before it indexes past the last
        // token.
        const int value = atEnd() ? 0 : tokens_[i_].value.toInt(&ok);
        if (!ok || tokens_[i_].kind != TokenKind::Number)
            ThrowSyntaxError();
        ++i_;
        return value;
    }

    [[noreturn]] void ThrowSyntaxError() const { throw DaoError(syntaxError_); }

private:
    std::vector<Token> tokens_;
    size_t i_ = 0;
    qint32 syntaxError_;
};

bool IsCounterType(const QString& type)
{
    return type.compare(u"COUNTER", Qt::CaseInsensitive) == 0
           || type.compare(u"AUTOINCREMENT", Qt::CaseInsensitive) == 0;
}

// A Jet type name with its size: TEXT alone is Text(255), as Jet has it.
JetColumnType ColumnType(const QString& type, int size)
{
    if (type.compare(u"TEXT", Qt::CaseInsensitive) == 0)
        return {dbText, size > 0 ? size : 255};
    // Names matched here ignore any written size: LONG(5) is still a dbLong of its fixed size. The
    // keys are upper case to match the toUpper() of the lookup.
    static const QHash<QString, int> jetOnly = {
        {"YESNO", dbBoolean}, {"BYTE", dbByte},     {"SHORT", dbInteger},        {"INTEGER2", dbInteger},
        {"LONG", dbLong},     {"INTEGER4", dbLong}, {"SINGLE", dbSingle},        {"FLOAT4", dbSingle},
        {"FLOAT8", dbDouble}, {"MEMO", dbMemo},     {"OLEOBJECT", dbLongBinary},
    };
    const auto found = jetOnly.constFind(type.toUpper());
    if (found != jetOnly.constEnd())
        return {*found, FixedSizeOf(*found)};
    // Any other name is handed on with its size put back, so VARCHAR and 30 become "VARCHAR(30)".
    const JetColumnType declared = ParseDeclaredType(size > 0 ? QStringLiteral("%1(%2)").arg(type).arg(size) : type);
    return declared;
}

IndexPtr KeyIndex(const TableDef& table, const QString& name, bool primary, const QStringList& columns)
{
    // An unnamed key gets a name from its kind and columns: UNIQUE (A, B) becomes Index_A_B.
    IndexPtr index = table.CreateIndex(
        name.isEmpty() ? (primary ? QStringLiteral("PrimaryKey") : QStringLiteral("Index_%1").arg(columns.join(u'_')))
                       : name);
    index->Primary = primary;
    index->Unique = true;
    // Only a primary key makes its columns required; a UNIQUE index is left without that rule.
    index->Required = primary;
    for (const QString& column : columns)
        index->Fields().Append(index->CreateField(column));
    return index;
}

QStringList ColumnList(Reader& sql)
{
    sql.expectSymbol(u"(");
    QStringList columns;
    // The first name is read unconditionally, so an empty list "()" is a syntax error.
    do
        columns << sql.name();
    while (sql.takeSymbol(u","));
    sql.expectSymbol(u")");
    return columns;
}

// [CONSTRAINT name] PRIMARY KEY | UNIQUE after a column, or as a table constraint with its list.
bool ReadConstraint(Reader& sql, TableDef& table, const QStringList& column)
{
    // Reads at most one constraint. False means that nothing was consumed, which lets callers try
    // this first and then read the same tokens as something else.
    QString name;
    if (sql.take(QLatin1StringView("CONSTRAINT")))
        name = sql.name();
    bool primary = false;
    if (sql.take(QLatin1StringView("PRIMARY"))) {
        if (!sql.take(QLatin1StringView("KEY")))
            sql.ThrowSyntaxError();
        primary = true;
    } else if (!sql.take(QLatin1StringView("UNIQUE"))) {
        // With CONSTRAINT and its name already consumed, returning false would make the caller go
        // on in the middle of the clause, so a key must follow.
        if (!name.isEmpty())
            sql.ThrowSyntaxError();
        return false;
    }
    // An empty `column` marks a table constraint, which brings its own parenthesised list; after a
    // column the key covers that column alone.
    table.Indexes().Append(KeyIndex(table, name, primary, column.isEmpty() ? ColumnList(sql) : column));
    return true;
}

// The column's field, its key constraints added to `table`.
FieldPtr ReadColumn(Reader& sql, TableDef& table)
{
    const QString name = sql.name();
    const QString typeName = sql.name();
    int size = 0;
    if (sql.takeSymbol(u"(")) {
        size = sql.number();
        sql.expectSymbol(u")");
    }
    const bool counter = IsCounterType(typeName);
    const JetColumnType type = counter ? JetColumnType{dbLong, 4} : ColumnType(typeName, size);
    // A size is passed on for Text only; other types get 0 whatever the statement gave.
    FieldPtr field = table.CreateField(name, type.type, type.type == dbText ? type.size : 0);
    field->Attributes |= dbUpdatableField;
    // Assigned rather than or-ed, so a counter loses the dbUpdatableField set just above.
    if (counter)
        field->Attributes = dbFixedField | dbAutoIncrField;
    // Clauses may come in any order and number. The first unknown word ends the loop unread and is
    // left to the caller: in "N LONG DEFAULT 5" the caller then finds DEFAULT where it needs ","
    // or ")" and throws.
    for (;;) {
        if (sql.take(QLatin1StringView("NOT"))) {
            if (!sql.take(QLatin1StringView("NULL")))
                sql.ThrowSyntaxError();
            field->Required = true;
        } else if (sql.take(QLatin1StringView("AUTOINCREMENT"))) {
            field->Attributes = dbFixedField | dbAutoIncrField;  // SQLite's spelling of a counter
        } else if (sql.take(QLatin1StringView("COLLATE"))) {
            sql.name();  // every Text column takes the general sort order
        } else if (!ReadConstraint(sql, table, {name})) {
            break;
        }
    }
    return field;
}

}  // namespace

std::optional<TableDefPtr> TableDefOfCreateTable(const QString& jetSql)
{
    const QStringView text = QStringView(jetSql).trimmed();
    // A cheap look at the prefix spares other statements the tokenising. It is not decisive:
    // CREATE INDEX passes here and is turned away by the word tests below.
    if (!text.startsWith(QLatin1StringView("CREATE"), Qt::CaseInsensitive))
        return std::nullopt;
    Reader sql(jetSql, err::SyntaxErrorInCreateTable);
    if (!sql.take(QLatin1StringView("CREATE")) || !sql.take(QLatin1StringView("TABLE")))
        return std::nullopt;
    // From here on the statement counts as a CREATE TABLE, so failures throw instead of giving
    // nullopt.
    auto table = std::make_shared<TableDef>(sql.name());
    sql.expectSymbol(u"(");
    // The columns go into the definition together, so that a table of many takes no longer to
    // read than its text.
    std::vector<FieldPtr> columns;
    do {
        // The constraint is tried first, since a column would take any word as its name. Key
        // indexes therefore reach the table before its fields do, and refer to columns by name
        // only.
        if (!ReadConstraint(sql, *table, {}))
            columns.push_back(ReadColumn(sql, *table));
    } while (sql.takeSymbol(u","));
    sql.expectSymbol(u")");
    if (!sql.atEnd())
        sql.ThrowSyntaxError();
    table->Fields().Append(columns);
    return table;
}

std::optional<TableDefPtr> ColumnsOfAlterTableAdd(const QString& jetSql)
{
    if (!QStringView(jetSql).trimmed().startsWith(QLatin1StringView("ALTER"), Qt::CaseInsensitive))
        return std::nullopt;
    Reader sql(jetSql, err::SyntaxErrorInAlterTable);
    if (!sql.take(QLatin1StringView("ALTER")) || !sql.take(QLatin1StringView("TABLE")))
        return std::nullopt;
    auto table = std::make_shared<TableDef>(sql.name());
    // Other alterations, such as DROP, are not errors here and give nullopt.
    if (!sql.take(QLatin1StringView("ADD")))
        return std::nullopt;
    // COLUMN is optional, so the result is ignored.
    sql.take(QLatin1StringView("COLUMN"));
    if (!ReadConstraint(sql, *table, {}))
        table->Fields().Append(ReadColumn(sql, *table));
    // One addition is read per statement: in "ADD A LONG, B LONG" the comma is left over and
    // raises the syntax error.
    if (!sql.atEnd())
        sql.ThrowSyntaxError();
    return table;
}

}  // namespace dao
