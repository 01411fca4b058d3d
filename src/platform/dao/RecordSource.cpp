/*
 * Turns a SELECT into SQLite statements that fetch its rows by rowid, and keeps fetched rows in
 * memory so that a recordset can move, find and return to bookmarks without running the whole
 * query again. RecordSource analyses the SELECT once and builds the statement texts; Keyset runs
 * them and holds the list of keys, pages of StoredRows and the rows read ahead for finds. The keys
 * are read at once, on first need, or during a walk that takes keys and fields from one open
 * statement. A SELECT that cannot be keyed is read whole into memory. Cached rows are dropped when
 * the connection's change stamp moves.
 */
#include "platform/dao/RecordSource.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <bit>
#include <climits>
#include <atomic>
#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/SchemaDdl.h"

namespace dao {

namespace {

// Names for the key and the row number inside the subqueries of matchStatement, whose outer level
// applies the condition of a find.
const QString KeyAlias = QStringLiteral("\"__key\"");
const QString RowAlias = QStringLiteral("\"__row\"");

// The type of the column an item names, in the first of the statement's tables that has it
// (the table its qualifier names, when it has one); 0 when none has.
int TypeOfColumn(Database& database, const SelectShape& shape, const SelectShape::Item& item)
{
    for (const SelectShape::Table& table : shape.tables) {
        if (!item.qualifier.isEmpty() && table.alias.compare(item.qualifier, Qt::CaseInsensitive) != 0)
            continue;
        for (const FieldPtr& field : database.sourceFields(table.schema, table.name))
            if (field->Name.compare(item.column, Qt::CaseInsensitive) == 0)
                return field->Type;
    }
    return 0;
}

// Does an ORDER BY name a column by its number (which a different select list would change)?
bool OrdersByNumber(const QString& tail)
{
    // Matches `ORDER BY 2` and `ORDER BY Name, 3`. It also matches the comma of `LIMIT 10, 5`,
    // which merely sends keyStatements to the form that keeps the full select list.
    static const QRegularExpression ordinal(QStringLiteral("(?:\\bBY|,)\\s*\\d+\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return ordinal.match(tail).hasMatch();
}

// Compiles the text without stepping it, so a false answer means that SQLite refused the statement
// as written against the present tables.
bool Prepares(Connection& connection, const QString& sql)
{
    try {
        connection.prepareOnce(sql);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

// `sqlite` with each bare `?` placeholder outside quotes and comments numbered (?1, ?2 ...), so
// that statements made of parts of it bind the same values to the same placeholders.
QString NumberPlaceholders(const QString& sqlite)
{
    // Copies quoted runs and comments whole, other characters one by one: `a = ? AND b = 'x?' AND
    // c = ?` becomes `a = ?1 AND b = 'x?' AND c = ?2`.
    QString numbered;
    int count = 0;
    for (qsizetype i = 0; i < sqlite.size(); ++i) {
        const QChar c = sqlite[i];
        qsizetype end = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            end = sqlite.indexOf(close, i + 1);
        } else if (sqlite.mid(i, 2) == QLatin1String("--")) {
            end = sqlite.indexOf(u'\n', i);
        } else if (sqlite.mid(i, 2) == QLatin1String("/*")) {
            end = sqlite.indexOf(QLatin1String("*/"), i);
            // The search gives the position of the star; one more takes in the slash.
            end = end < 0 ? end : end + 1;
        } else if (c == u'?' && (i + 1 >= sqlite.size() || !sqlite[i + 1].isDigit())) {
            numbered += u'?' + QString::number(++count);
            continue;
        }
        // A quote or comment that is never closed runs to the end of the text.
        end = end < 0 ? sqlite.size() - 1 : end;  // a doubled quote reads as two quoted runs
        numbered += QStringView(sqlite).mid(i, end - i + 1);
        i = end;
    }
    return numbered;
}

// Is `column` the rowid of `table`, by that name or as its INTEGER PRIMARY KEY: a key no two of
// its rows share?
bool IsRowid(Connection& connection, const SelectShape::Table& table, const QString& column)
{
    // For the name rowid SQLite reports type INTEGER and a primary key as well, so both spellings
    // pass the same test.
    const char* type = nullptr;
    int primaryKey = 0;
    if (sqlite3_table_column_metadata(connection.handle(), table.schema.toUtf8().constData(),
                                      table.name.toUtf8().constData(), column.toUtf8().constData(), &type, nullptr,
                                      nullptr, &primaryKey, nullptr)
            != SQLITE_OK
        || !primaryKey || !type || qstricmp(type, "INTEGER") != 0)
        return false;
    // A primary key of another kind (of several columns, or declared INTEGER PRIMARY KEY DESC)
    // has an index of its own; the rowid has none.
    Statement index = connection.prepare(QStringLiteral("SELECT 1 FROM pragma_index_list(?1, ?2) WHERE origin = 'pk'"));
    index.bind(1, table.name);
    index.bind(2, table.schema);
    // No index of origin 'pk' means that the column is the rowid itself.
    return !index.step();
}

}  // namespace

VbError ChangedElsewhereError()
{
    return VbError(err::ChangedElsewhere,
                   QStringLiteral("The database was changed by another program: close and open it again."));
}

// The shape is analysed from the numbered text, so statements assembled later from its clauses
// keep the numbers under which bindValues supplies the values. Without values there is nothing to
// number.
RecordSource::RecordSource(Database& database, const QString& sqliteSelect, const QVariantList& values)
    : select_(values.isEmpty() ? sqliteSelect : NumberPlaceholders(sqliteSelect)),
      values_(values),
      shape_(AnalyseSelect(select_))
{
    {
        // This block ends the trial statement before the key statements are prepared. It is bound
        // but not stepped: an unsuitable statement is refused here, before any row is read.
        Statement statement = database.connection().prepareOnce(select_);
        if (!statement.isReadOnly() || statement.columnCount() == 0)
            throw DaoError(err::InvalidOperation);  // an action query yields no records
        statement.bindParameters(values_);
    }
    if (shape_)
        keyStatements(database);
    // Runs after keyStatements, which may have dropped the shape; that is also why the shape is
    // tested again below.
    describeColumns(database);
    if (shape_)
        designs_ = tableDesigns(database.connection());
}

// Gives one text per table in the order of the shape, such as `table CREATE TABLE ...`, and an
// empty one for a table no longer found. Comparing two such lists shows a table altered, replaced
// or removed.
QStringList RecordSource::tableDesigns(Connection& connection) const
{
    QStringList designs;
    for (const SelectShape::Table& table : shape_->tables) {
        // SQLite compares table names without regard to case, so the look-up must do the same.
        Statement design = connection.prepare(
            QStringLiteral("SELECT type || ' ' || sql FROM %1.sqlite_master WHERE name = ?1 COLLATE NOCASE")
                .arg(QuoteName(table.schema)));
        design.bind(1, table.name);
        designs << (design.step() ? design.value(0).toString() : QString());
    }
    return designs;
}

bool RecordSource::redesigned(Connection& connection) const
{
    // Empty for a source without a shape and for a copy of rows, whose temporary table is this
    // connection's own.
    if (designs_.isEmpty())
        return false;
    // The layer makes no view: one read by key stands where another program put it in a table's
    // place, before this source was made or since; its rows have no keys to be read by.
    const QStringList now = tableDesigns(connection);
    return now != designs_ || std::ranges::any_of(now, [](const QString& design) {
               return design.startsWith(QLatin1String("view "), Qt::CaseInsensitive);
           });
}

// Drops the temporary table of a copy. Other sources never set copyDatabase_, so they return at
// the first test, before the shape is touched; a copy always has a shape.
RecordSource::~RecordSource()
{
    const auto database = copyDatabase_.lock();
    if (!database || !database->isOpen())
        return;
    // An exception must not leave a destructor.
    try {
        database->connection().exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + shape_->tables.front().reference);
    } catch (const VbError&) {
        // A statement still reading keeps the table until the connection closes.
    }
}

// Runs the query once into a temporary table and returns a source that reads this table by rowid,
// so later changes to the original tables do not show in it.
std::shared_ptr<RecordSource> RecordSource::CopyOfRows(Database& database, std::shared_ptr<RecordSource> query)
{
    // Counted across the whole process, so two copies never get the same table name, even when
    // made on different threads.
    static std::atomic<quint64> copies{0};
    const QString name = QStringLiteral("__snapshot_%1").arg(++copies);
    const QString table = QuoteName(name);
    // Columns named as the query's fields (a name that comes twice gets a number), so that
    // criteria name them alike.
    QStringList names;
    QSet<QString> used;
    for (const SourceColumn& column : query->columns_) {
        QString unique = column.name;
        // Two columns `ID` and `id` become `ID` and `id:2`, because SQLite would refuse a table
        // whose column names differ only in case.
        for (int n = 2; used.contains(unique.toLower()); ++n)
            unique = column.name + QLatin1Char(':') + QString::number(n);
        used.insert(unique.toLower());
        names << QuoteName(unique);
    }
    Connection& connection = database.connection();
    std::shared_ptr<RecordSource> copy(new RecordSource);
    // Kept so that restoreCopy can create the same table again.
    copy->copyDefinition_ = QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, names.join(','));
    connection.exec(copy->copyDefinition_);
    // SQLite undoes the creation of a temporary table with the transaction it happened in. The
    // database is told of the copy so that its rows can be carried over with copiedRows and
    // restoreCopy.
    if (database.inTransaction())
        database.registerCopyInTransaction(copy);
    // Set once the table exists. If creating it throws, the destructor finds no database and does
    // not reach for a shape that is not there yet.
    copy->copyDatabase_ = database.weak_from_this();
    copy->shape_ = SelectShape{};
    // The shape is written by hand in place of an analysis: one table, a star for the select list,
    // and the order of insertion, which is the order the query gave its rows.
    copy->shape_->tables.push_back({table, name, QStringLiteral("temp"), name});
    copy->shape_->items.push_back({true, {}, {}});
    copy->shape_->selectList = QStringLiteral("*");
    copy->shape_->fromClause = QStringLiteral("FROM ") + table;
    copy->shape_->tail = QStringLiteral("ORDER BY rowid");
    copy->keysRest_ = QLatin1Char(' ') + copy->shape_->fromClause + QLatin1Char(' ') + copy->shape_->tail;
    copy->select_ = QStringLiteral("SELECT * ") + copy->keysRest_;
    Statement copyRows = connection.prepareOnce(QStringLiteral("INSERT INTO temp.%1 ").arg(table) + query->select_);
    // The values belong to the query's text; the copy's own SELECT has no placeholders, so its
    // value list stays empty.
    query->bindValues(copyRows);
    connection.runTemporaryWrite(copyRows);
    // Fields keep the query's names and types; the numbered names exist only in the temporary
    // table.
    copy->columns_ = query->columns_;
    for (SourceColumn& column : copy->columns_)
        column.table = -1;  // read from the copy, written nowhere
    // The copy shares ownership of the query it was made from.
    copy->copiedQuery_ = std::move(query);
    return copy;
}

// Reads the rows in rowid order, which lets restoreCopy put them back under the same keys.
std::vector<QVariantList> RecordSource::copiedRows(Database& database) const
{
    std::vector<QVariantList> rows;
    Statement read = database.connection().prepare(select_);
    while (read.step()) {
        QVariantList row;
        for (int column = 0; column < read.columnCount(); ++column)
            row << read.value(column);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Puts back a copy whose table has gone, from rows saved by copiedRows. The new table numbers its
// rows from 1 in the order of insertion, as the first one did, so keys read earlier name the same
// rows.
void RecordSource::restoreCopy(Database& database, const std::vector<QVariantList>& rows) const
{
    Connection& connection = database.connection();
    Statement exists = connection.prepare(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE name = ?1"));
    exists.bind(1, shape_->tables.front().name);
    // The table survived, and filling it again would double its rows.
    if (exists.step())
        return;
    connection.exec(copyDefinition_);
    QStringList parameters;
    for (size_t i = 0; i < columns_.size(); ++i)
        parameters << QStringLiteral("?");
    Statement insert = connection.prepare(
        QStringLiteral("INSERT INTO temp.%1 VALUES (%2)").arg(shape_->tables.front().reference, parameters.join(',')));
    for (const QVariantList& row : rows) {
        insert.bindAll(row);
        connection.runTemporaryWrite(insert);
        // SQLite takes no new bindings on a statement that has been stepped until it is reset.
        sqlite3_reset(insert.raw());
    }
}

void RecordSource::bindValues(Statement& statement) const { statement.bindAll(values_); }

// For a width of 2 this gives `A.rowid, B.rowid`, with the tables in the order of the shape; the
// width must not exceed the number of tables.
QString RecordSource::keyList(int width) const
{
    QStringList keys;
    for (int t = 0; t < width; ++t)
        keys << shape_->tables[size_t(t)].reference + QStringLiteral(".rowid");
    return keys.join(QLatin1String(", "));
}

// Has three forms: first keys from the reduced join when one was found, keys alone, or keys placed
// after the full select list. Whole tuples need every table, so they never use the reduced join.
QString RecordSource::keysStatement(bool wholeTuples) const
{
    if (!wholeTuples && !keysAfterColumns_ && !firstKeysRest_.isEmpty())
        return QStringLiteral("SELECT ") + keyList(1) + firstKeysRest_;
    const QString keys = keyList(wholeTuples ? keyWidth() : 1);
    return QStringLiteral("SELECT ") + (keysAfterColumns_ ? shape_->selectList + QStringLiteral(", ") + keys : keys)
           + keysRest_;
}

// Prepares a shorter statement for reading first keys. A left join that finds at most one row
// neither adds nor removes rows, so a table joined that way and read nowhere else need not be
// visited to list the keys.
void RecordSource::leaveOutUnreadJoins(Database& database)
{
    Connection& connection = database.connection();
    // Joining on the rowid is what limits the join to one row; on another column it could multiply
    // the rows and change the list of keys.
    const auto joinsOne = [&](size_t table) {
        return IsRowid(connection, shape_->tables[table], shape_->tables[table].leftJoinColumn);
    };
    const auto columns = [&](size_t table) {
        QStringList names;
        const SelectShape::Table& read = shape_->tables[table];
        for (const FieldPtr& field : database.sourceFields(read.schema, read.name))
            names << field->Name;
        return names;
    };
    const QString from = FromClauseOfReadTables(*shape_, joinsOne, columns);
    // Nothing could be left out, so firstKeysRest_ stays empty and keysStatement uses the full
    // join.
    if (from == shape_->fromClause)
        return;
    QString rest = QLatin1Char(' ') + from;
    if (!shape_->whereClause.isEmpty())
        rest += QStringLiteral(" WHERE ") + shape_->whereClause;
    if (!shape_->tail.isEmpty())
        rest += QLatin1Char(' ') + shape_->tail;
    // Kept only if SQLite accepts it; otherwise the full join goes on serving.
    if (Prepares(connection, QStringLiteral("SELECT ") + keyList(1) + rest))
        firstKeysRest_ = rest;
}

// Chooses how keys are selected, by trial. Keys alone are tried first, being cheaper to read than
// whole rows; then keys behind the columns; if neither compiles the shape is dropped.
void RecordSource::keyStatements(Database& database)
{
    Connection& connection = database.connection();
    keysRest_ = QLatin1Char(' ') + shape_->fromClause;
    if (!shape_->whereClause.isEmpty())
        keysRest_ += QStringLiteral(" WHERE ") + shape_->whereClause;
    if (!shape_->tail.isEmpty())
        keysRest_ += QLatin1Char(' ') + shape_->tail;
    if (!OrdersByNumber(shape_->tail) && Prepares(connection, keysStatement(true))) {
        static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\b"), QRegularExpression::CaseInsensitiveOption);
        const bool counted = limit.match(shape_->tail).hasMatch();
        // A walk needs one table, because takeWalkKey relies on keys that do not repeat. It also
        // needs a tail without LIMIT, because firstKeyStatement appends a LIMIT of its own.
        walkable_ = keyWidth() == 1 && !counted;
        // Rows in no order come in the order of SQLite's plan, which leaving out a join changes;
        // so do the rows a LIMIT keeps among rows that sort alike.
        if (keyWidth() > 1 && shape_->tail.startsWith(QLatin1String("ORDER"), Qt::CaseInsensitive) && !counted)
            leaveOutUnreadJoins(database);
        return;
    }
    // With the select list in front, `ORDER BY 2` still counts the same columns, and `ORDER BY
    // Total` still finds an alias that the select list defines.
    keysAfterColumns_ = true;
    if (!Prepares(connection, keysStatement(true)))
        shape_.reset();  // not a table's rows (a view, a table without rowids): read them all
}

// Fills columns_ with one entry per output column. A column traced to a table field takes its
// type, size and attributes from there and can be named in narrowed statements; others get what
// type can be found and keep no table.
void RecordSource::describeColumns(Database& database)
{
    Connection& connection = database.connection();
    Statement statement = connection.prepareOnce(select_);
    const int count = statement.columnCount();

    // Where each output column comes from: stars spelt out over the tables' fields.
    std::vector<std::pair<int, QString>> origins;
    // Keyed by lower-case name, since column names match without regard to case.
    std::vector<QHash<QString, FieldPtr>> fieldsByTable;
    if (shape_) {
        std::vector<std::vector<FieldPtr>> tableFields;
        for (const auto& table : shape_->tables) {
            tableFields.push_back(database.sourceFields(table.schema, table.name));
            QHash<QString, FieldPtr> byName;
            for (const FieldPtr& field : tableFields.back())
                byName.insert(field->Name.toLower(), field);
            fieldsByTable.push_back(byName);
        }
        // Gives the first table that fits, or -1. An empty column name asks for the table by its
        // qualifier alone, as a star such as `A.*` needs.
        const auto tableOf = [&](const QString& qualifier, const QString& column) {
            for (size_t t = 0; t < shape_->tables.size(); ++t) {
                const bool named =
                    qualifier.isEmpty() || shape_->tables[t].alias.compare(qualifier, Qt::CaseInsensitive) == 0;
                if (named && (column.isEmpty() || fieldsByTable[t].contains(column.toLower())))
                    return int(t);
            }
            return -1;
        };
        for (const auto& item : shape_->items) {
            if (item.star) {
                // With A(ID, Name) and B(ID), a bare star yields (0, ID), (0, Name), (1, ID), the
                // order in which SQLite puts out the columns.
                for (size_t t = 0; t < shape_->tables.size(); ++t)
                    if (item.qualifier.isEmpty() || int(t) == tableOf(item.qualifier, QString()))
                        for (const FieldPtr& field : tableFields[t])
                            origins.emplace_back(int(t), field->Name);
                continue;
            }
            // An item without a column name is an expression: it keeps its place in the list, but
            // has no origin.
            const int table = item.column.isEmpty() ? -1 : tableOf(item.qualifier, item.column);
            origins.emplace_back(table, table < 0 ? QString() : item.column);
        }
        if (int(origins.size()) != count)
            origins.clear();  // a list we could not follow: its fields read, but are not written
    }

    // A grouping or summing statement: Min, Max, First and Last of a Date/Time field are dates.
    std::vector<int> summaryTypes;
    // Used only when the summary has as many items as the statement has columns, so that an index
    // means the same column in both.
    if (!shape_)
        if (const auto summary = AnalyseSummary(select_); summary && int(summary->items.size()) == count)
            for (const auto& item : summary->items)
                summaryTypes.push_back(item.column.isEmpty() ? 0 : TypeOfColumn(database, *summary, item));

    QHash<QString, int> uses;
    // Counted before the naming loop, so that the first of two equal names is qualified as well as
    // the second.
    for (int i = 0; i < count; ++i)
        ++uses[statement.columnName(i).toLower()];
    for (int i = 0; i < count; ++i) {
        SourceColumn column;
        column.name = statement.columnName(i);
        if (!origins.empty() && origins[size_t(i)].first >= 0) {
            column.table = origins[size_t(i)].first;
            // The look-up finds a field: tableOf returned this table because it has the column,
            // and star items come from the same field lists.
            const FieldPtr field = fieldsByTable[size_t(column.table)].value(origins[size_t(i)].second.toLower());
            column.baseColumn = field->Name;
            column.type = field->Type;
            column.size = field->Size;
            column.attributes = field->Attributes;
            column.counter = field->isCounter();
            if (uses.value(column.name.toLower()) > 1)  // a join yields it twice: "TEQ_A.TEQNA"
                column.name = shape_->tables[size_t(column.table)].alias + QLatin1Char('.') + column.baseColumn;
        } else if (const char* declared = sqlite3_column_decltype(statement.raw(), i)) {
            // Reached for a column not traced above, when SQLite still knows the declared type
            // behind it; for an expression it knows none.
            const JetColumnType type = ParseDeclaredType(QString::fromUtf8(declared));
            column.type = type.type;
            column.size = type.size;
        } else if (!summaryTypes.empty() && summaryTypes[size_t(i)] == dbDate) {
            // SQLite declares no type for Min(...) or Max(...), so without this a date would pass
            // for a plain value.
            column.type = dbDate;
            column.size = FixedSizeOf(dbDate);
        }
        columns_.push_back(column);
    }
}

QStringList RecordSource::fieldNames() const
{
    QStringList names;
    for (const SourceColumn& column : columns_)
        names << column.name;
    return names;
}

// Selects just the wanted fields but keeps every position: with the second of three wanted, the
// list is `NULL,T.Name,NULL`. The positions let StoredRows::columnMap work unpacked.
QString RecordSource::selectListOf(const std::vector<bool>& wanted) const
{
    QStringList items;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const SourceColumn& column = columns_[i];
        if (!wanted[i]) {
            items << QStringLiteral("NULL");
            continue;
        }
        // A wanted field that is computed cannot be named by a table column, so the whole select
        // list is used; its positions are the same.
        if (column.table < 0 || column.baseColumn.isEmpty())
            return shape_->selectList;
        items << shape_->tables[size_t(column.table)].reference + QLatin1Char('.') + QuoteName(column.baseColumn);
    }
    return items.join(QLatin1Char(','));
}

// Reads `rows` records by the first table's key, with the keys of all tables behind the fields so
// that the reader can tell joined rows apart. With 2 values in the SELECT and 3 rows, the keys are
// bound as ?3, ?4 and ?5.
QString RecordSource::rowsStatement(int rows, const std::vector<bool>* wanted) const
{
    QStringList parameters;
    const int first = int(values_.size()) + 1;  // after the placeholders of the statement
    for (int i = first; i < first + rows; ++i)
        parameters << QStringLiteral("?%1").arg(i);
    QString condition;
    // A comma join has its join condition in the WHERE, and without it every row would pair with
    // all rows of the other table. Elsewhere the WHERE is left out, so a record that no longer
    // meets it is still found by its key.
    if (shape_->commaJoin && !shape_->whereClause.isEmpty())
        condition = QStringLiteral("(") + shape_->whereClause + QStringLiteral(") AND ");
    const QString key = shape_->tables.front().reference + QStringLiteral(".rowid");
    return QStringLiteral("SELECT %1, %2 %3 WHERE %4%5")
        .arg(wanted ? selectListOf(*wanted) : shape_->selectList, keyList(keyWidth()), shape_->fromClause, condition,
             rows == 1 ? key + QStringLiteral(" = ") + parameters.front()
                       : key + QStringLiteral(" IN (") + parameters.join(',') + ')');
}

// Valid only for a source marked walkable, whose tail holds no LIMIT already.
QString RecordSource::firstKeyStatement() const { return keysStatement(false) + QStringLiteral(" LIMIT 1"); }

// Builds the SELECT of a walk with the wanted fields packed together and the key last: fields 0
// and 2 of three give `T.A,T.C,T.rowid`, the key in column 2. Without a table column for a wanted
// field there is no such statement.
std::optional<QString> RecordSource::walkStatement(const std::vector<bool>& wanted) const
{
    QStringList items;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!wanted[i])
            continue;
        const SourceColumn& column = columns_[i];
        if (column.table < 0 || column.baseColumn.isEmpty())
            return std::nullopt;
        items << shape_->tables[size_t(column.table)].reference + QLatin1Char('.') + QuoteName(column.baseColumn);
    }
    items << keyList(1);
    return QStringLiteral("SELECT ") + items.join(QLatin1Char(',')) + keysRest_;
}

const QString& RecordSource::rowStatement() const
{
    if (rowStatement_.isEmpty())
        rowStatement_ = rowsStatement(1);
    return rowStatement_;
}

// Has a placeholder for each of PageSize keys. A shorter read leaves the rest unbound, which
// SQLite takes as NULL, and a NULL in the IN list matches no row.
const QString& RecordSource::pageStatement() const
{
    if (pageStatement_.isEmpty())
        pageStatement_ = rowsStatement(PageSize);
    return pageStatement_;
}

// Selects the first keys of the rows that meet the condition, or their zero-based row numbers when
// the source has no keys. These numbers equal the entries of a keyset that holds its rows in
// memory.
QString RecordSource::matchStatement(const QString& condition, bool inOrder) const
{
    if (!keyed())
        return QStringLiteral("SELECT %1 FROM (SELECT row_number() OVER () - 1 AS %1, * FROM (%2)) WHERE %3")
            .arg(RowAlias, select_, condition);
    return QStringLiteral("SELECT %1 FROM (%2) WHERE %3").arg(KeyAlias, keyedRows(inOrder), condition);
}

// Needs a keyed source, as keyedRows reads the shape; `columns` are indexes into columns_, and the
// result comes in the order of the query.
QString RecordSource::matchValuesStatement(const QString& condition, const std::vector<int>& columns) const
{
    QStringList names;
    for (const int column : columns)
        names << QuoteName(columns_[size_t(column)].name);
    return QStringLiteral("SELECT %1 FROM (%2) WHERE %3").arg(names.join(u','), keyedRows(true), condition);
}

// Without order the whole tail is left off, a LIMIT included, so keys outside the recordset may
// come back. Keyset::nextMatch can bear that, because it looks only at its own entries.
QString RecordSource::keyedRows(bool inOrder) const
{
    QString rows = QStringLiteral("SELECT %1, %2.rowid AS %3 %4")
                       .arg(shape_->selectList, shape_->tables.front().reference, KeyAlias, shape_->fromClause);
    if (!shape_->whereClause.isEmpty())
        rows += QStringLiteral(" WHERE ") + shape_->whereClause;
    // SQLite keeps the order of the rows it filters, and sorts after the filter unless a LIMIT
    // must first count the sorted rows.
    if (inOrder && !shape_->tail.isEmpty())
        rows += QLatin1Char(' ') + shape_->tail;
    return rows;
}

// --- Stored rows -------------------------------------------------------------------------------

namespace {
// Room for `more` elements beyond those `buffer` holds, growing it at least twofold, so that
// rows added one at a time do not copy the buffer each time.
template <typename T>
void ReserveMore(std::vector<T>& buffer, size_t more)
{
    // With 100 elements held and room for 100, asking for 1 more reserves 200, not 101.
    const size_t wanted = buffer.size() + more;
    if (wanted > buffer.capacity())
        buffer.reserve(std::max(wanted, 2 * buffer.capacity()));
}
}  // namespace

// Cells are reserved for every column, read or not, since each row takes a full set; only the room
// for bytes depends on the columns kept.
void StoredRows::reserve(int rows, int keptColumns)
{
    constexpr size_t bytesPerCell = 16;  // a guess that spares most regrowth
    ReserveMore(cells_, size_t(rows) * size_t(columns_ + keyColumns_));
    ReserveMore(bytes_, size_t(rows) * size_t(keptColumns) * bytesPerCell);
}

namespace {
constexpr qint32 NotKept = 0;  // no type of SQLite's: a cell of zeros is a field not read
}  // namespace

// Pairs each statement column with the stored column it fills. For three fields with the second
// unwanted, and one key, an unpacked statement gives (0,0), (2,2), (3,3) and a packed one gives
// (0,0), (1,2), (2,3). Keys are always mapped.
StoredRows::ColumnMap StoredRows::columnMap(const std::vector<bool>* wanted, bool packed) const
{
    ColumnMap map;
    int from = 0;  // the statement's column
    for (int column = 0; column < columns_ + keyColumns_; ++column) {
        if (wanted && column < columns_ && !(*wanted)[size_t(column)]) {
            from += packed ? 0 : 1;
            continue;
        }
        map.emplace_back(from++, column);
    }
    return map;
}

int StoredRows::append(sqlite3_stmt* statement, const ColumnMap& map)
{
    const int row = count();
    const size_t first = cells_.size();
    // The new cells are zeros, that is NotKept, and those the map does not mention stay that way.
    cells_.resize(first + size_t(columns_ + keyColumns_));
    for (const auto& [from, column] : map) {
        Cell& cell = cells_[first + size_t(column)];
        // Asked before the value is fetched, because SQLite leaves the type undefined once a value
        // has been converted.
        cell.type = sqlite3_column_type(statement, from);
        switch (cell.type) {
        case SQLITE_INTEGER:
            cell.number = sqlite3_column_int64(statement, from);
            break;
        case SQLITE_FLOAT:
            // The bits of the double are stored unchanged in the integer, and value() turns them
            // back the same way.
            cell.number = std::bit_cast<qint64>(sqlite3_column_double(statement, from));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char* data = cell.type == SQLITE_TEXT
                                   ? reinterpret_cast<const char*>(sqlite3_column_text(statement, from))
                                   : static_cast<const char*>(sqlite3_column_blob(statement, from));
            // Asked after the text pointer was fetched, so the size is that of the UTF-8 bytes it
            // points to.
            cell.size = sqlite3_column_bytes(statement, from);
            // An offset and not a pointer: bytes_ moves in memory when it grows.
            cell.number = qint64(bytes_.size());
            bytes_.insert(bytes_.end(), data, data + cell.size);
            break;
        }
        // A NULL needs no more than its type, which also tells it from a field that was not read.
        default:
            break;
        }
    }
    return row;
}

// A negative column asks whether all fields of the row were read; the key columns do not count.
bool StoredRows::has(int row, int column) const
{
    if (column >= 0)
        return cell(row, column).type != NotKept;
    for (int c = 0; c < columns_; ++c)
        if (cell(row, c).type == NotKept)
            return false;
    return true;
}

// A NULL and a field not read both give an empty QVariant, so where the difference matters has()
// must be asked first.
QVariant StoredRows::value(int row, int column) const
{
    const Cell& stored = cell(row, column);
    switch (stored.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(stored.number));
    case SQLITE_FLOAT:
        return QVariant(std::bit_cast<double>(stored.number));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(bytes_.data() + stored.number, stored.size));
    case SQLITE_BLOB:
        return QVariant(QByteArray(bytes_.data() + stored.number, stored.size));
    default:
        return QVariant();
    }
}

QVariantList StoredRows::values(int row) const
{
    QVariantList values;
    values.reserve(columns_);
    for (int column = 0; column < columns_; ++column)
        values << value(row, column);
    return values;
}

// Key columns lie behind the fields. A left join without a match leaves a NULL key, given here as
// NoKey just as readKeys stores it, so that the two compare equal.
qint64 StoredRows::key(int row, int k) const
{
    const Cell& stored = cell(row, columns_ + k);
    return stored.type == SQLITE_INTEGER ? stored.number : Keyset::NoKey;
}

std::vector<qint64> Keyset::Row::keys(int width) const
{
    std::vector<qint64> tuple;
    for (int k = 0; k < width; ++k)
        tuple.push_back(rows->key(index, k));
    return tuple;
}

// --- Keyset ------------------------------------------------------------------------------------

Keyset::Page::Page(const RecordSource& source)
    : rows(int(source.columns().size()), source.keyWidth()), rowOfSlot(size_t(RecordSource::PageSize), -1)
{
}

// The statement of a walk under way, open between the moves of its recordset.
class Keyset::Walk final : public OpenRead {
public:
    // The field list is a copy on purpose: the connection's list can gain fields during the walk,
    // while this statement goes on delivering those it was built with.
    Walk(Keyset& keys, Statement statement, std::vector<bool> fields)
        : statement(std::move(statement)), fields(std::move(fields)), keys_(keys)
    {
        OpenRead::begin(this);
    }
    ~Walk() { OpenRead::end(this); }
    // finishWalk destroys this object, so nothing of it may be used after the call.
    void letGo() noexcept override { keys_.finishWalk(); }
    // The key follows the packed fields, so its column number is the count of fields read.
    int keyColumn() const { return int(std::count(fields.begin(), fields.end(), true)); }

    Statement statement;
    std::vector<bool> fields;  // the fields its rows hold
    bool firstSeen = false;    // the first row, read before, has come again

private:
    Keyset& keys_;
};

Keyset::Keyset(std::shared_ptr<RecordSource> source, Connection& connection, Fill fill)
    : source_(std::move(source)), connection_(connection)
{
    // Sets the stamp and the change count against which later reads are compared.
    checkForChanges();
    keysStamp_ = stamp_;
    if (fill == Fill::Empty)
        return;
    if (!source_->keyed()) {
        Statement rows = connection_.prepareOnce(source_->select());
        source_->bindValues(rows);
        // Rows kept whole have no key columns; an entry is simply the index of its row.
        materialized_.emplace(rows.columnCount(), 0);
        const StoredRows::ColumnMap everyColumn = materialized_->columnMap();
        while (rows.step())
            materialized_->append(rows.raw(), everyColumn);
        return;
    }
    filled_ = false;
    // Walking takes both a caller that lets keys wait and a source whose statement can be walked.
    walkable_ = fill == Fill::WhenNeeded && source_->walkable();
    if (fill == Fill::Now)
        this->fill();
}

Keyset::~Keyset() = default;

// Completes the list of keys, whichever way it was begun, and does nothing once it is complete.
// Entry e has its keys at e * width_ in keys_.
void Keyset::fill()
{
    if (filled_)
        return;
    // An open walk already has the first part of the list and merely reads on for the rest. Should
    // that fail it leaves an empty list, and the keys are read from the start below.
    if (walk_) {
        finishWalk();
        if (filled_)
            return;
    }
    walkable_ = false;
    if (!keys_.empty())
        pages_.clear();  // the first row was read alone: among rows that sort alike, the keys may place another first
    // The first table's keys name the rows, unless one of them comes more than once (a join
    // to the many side): then the keys of all tables do.
    width_ = 1;
    if (!readKeys(false)) {
        width_ = size_t(source_->keyWidth());
        readKeys(true);
    }
    filled_ = true;
    keysStamp_ = connection_.changeStamp();
}

bool Keyset::keysCurrent()
{
    if (!filled_ && !walk_)
        return true;  // read from the file as it is when first needed
    return keysStamp_ == connection_.changeStamp();
}

// Whatever needs all keys, or takes pointers into them, calls this first: an open walk could still
// add to keys_ and move them.
void Keyset::letGoOfWalk()
{
    if (walk_)
        fill();
}

// Tells whether an entry exists while reading as little as it can. With 3 entries read, asking for
// entry 3 carries the walk on, while asking for entry 10 goes to size() and so reads all keys.
bool Keyset::reaches(qint64 entry)
{
    const auto read = [this] { return qint64(keys_.size() / width_); };
    if (entry < read())
        return true;
    if (!walkable_ || entry != read())
        return entry < size();
    walkOn();
    // If no walk could be opened, walkable_ is now false and size() reads the keys the ordinary
    // way.
    return entry < read() || (!walkable_ && entry < size());
}

// Reads on until the current page is full or the rows end, and leaves the statement open between
// calls. The first call may read one row alone, when no earlier walk of this SELECT tells which
// fields will be wanted.
void Keyset::walkOn()
{
    if (keys_.empty() && walkedFields().size() != source_->columns().size())
        return readFirstRow();  // the fields it reads tell the walk what to read
    if (!walk_ && !openWalk()) {
        walkable_ = false;  // the records are read by key
        return;
    }
    constexpr int pageSize = RecordSource::PageSize;
    // A walk has one key per entry, so the count of keys is also the number of the next entry.
    const qint64 first = qint64(keys_.size());
    Page& page = walkPage(first / pageSize);
    page.rows.reserve(pageSize - int(first % pageSize),
                      int(std::count(walk_->fields.begin(), walk_->fields.end(), true)));
    const int keyColumn = walk_->keyColumn();
    const StoredRows::ColumnMap walked = page.rows.columnMap(&walk_->fields, true);
    try {
        while (walk_->statement.stepOn()) {
            // This is the first row come round again; it already has its place.
            if (!takeWalkKey(walk_->statement.int64(keyColumn)))
                continue;
            const qint64 entry = qint64(keys_.size()) - 1;
            page.rowOfSlot[size_t(entry % pageSize)] = page.rows.append(walk_->statement.raw(), walked);
            // The page is full; the next call continues from this row of the open statement.
            if ((entry + 1) % pageSize == 0)
                return;
        }
        walk_.reset();
        walkable_ = false;
        filled_ = true;
        walkedFields() = fieldsRead_;  // what a whole walk read, for the next
    } catch (const VbError&) {
        // The keys are read again when next needed.
        walk_.reset();
        walkable_ = false;
        // A list cut off by an error would pass for a shorter recordset, so nothing of it is kept;
        // filled_ is still false, and the next need reads the keys anew.
        keys_.clear();
        pages_.clear();
        throw;
    }
}

// Gives the page the walk writes to, taking over the previous one where it can. Its buffers are
// reused and a long walk does not pile up pages, but a Row still held from that page loses its
// meaning; going back reads by key.
Keyset::Page& Keyset::walkPage(qint64 number)
{
    if (const auto found = pages_.find(number); found != pages_.end())
        return found->second;
    auto left = pages_.extract(number - 1);
    if (left.empty()) {
        limitPages();
        return pages_.try_emplace(number, *source_).first->second;
    }
    // The extracted node is renumbered and put back, so the page itself is neither copied nor
    // rebuilt.
    left.key() = number;
    left.mapped().rows.clear();
    std::fill(left.mapped().rowOfSlot.begin(), left.mapped().rowOfSlot.end(), -1);
    return pages_.insert(std::move(left)).position->second;
}

void Keyset::readFirstRow()
{
    {
        // Finding the first key of the order sorts nothing: SQLite keeps the least key as it reads.
        Statement first = connection_.prepare(source_->firstKeyStatement());
        source_->bindValues(first);
        if (!first.step()) {
            // Not even a first row: the recordset is empty and its list of keys complete.
            walkable_ = false;
            filled_ = true;
            return;
        }
        keys_.push_back(first.int64(0));
    }
    // Every field is read, as nothing yet tells which ones will be asked for.
    readRows(0, 1, true);
    // Makes a move to entry 1 count as a step of one and not as a jump.
    lastEntry_ = 0;
}

bool Keyset::openWalk()
{
    checkForChanges();  // rows read before a change elsewhere are read again
    // Called only to give fieldsRead_ its size; no field is marked.
    noteFieldRead(KeysOnly);
    std::vector<bool>& walked = walkedFields();
    walked.resize(fieldsRead_.size(), false);
    // Joins the fields read so far here to those of earlier walks: {1,0,0} and {0,0,1} give
    // {1,0,1}. The result is written into the connection's list and so serves the next walk too.
    std::transform(walked.begin(), walked.end(), fieldsRead_.begin(), walked.begin(), std::logical_or<>());
    const std::optional<QString> sql = source_->walkStatement(walked);
    if (!sql)
        return false;
    Statement statement = connection_.prepareOnce(*sql);
    source_->bindValues(statement);
    walk_ = std::make_unique<Walk>(*this, std::move(statement), walked);
    // Also keeps takeWalkKey from asking an empty keys_ for its front.
    walk_->firstSeen = keys_.empty();  // no first row was read before
    walked_ = true;
    return true;
}

// Kept by the connection under the text of the SELECT, so a later keyset of the same text starts
// with what this one learned.
std::vector<bool>& Keyset::walkedFields() { return connection_.walkedFields(source_->select()); }

// Adds a key unless it is that of the row read beforehand, which is already entry 0. With keys_
// holding 7, a walk that yields 5, 7, 9 ends as 7, 5, 9; adding 7 again would show that record
// twice.
bool Keyset::takeWalkKey(qint64 key)
{
    if (!walk_->firstSeen && key == keys_.front()) {
        walk_->firstSeen = true;
        return false;
    }
    keys_.push_back(key);
    return true;
}

// Reads the remaining keys but none of their fields; those rows are fetched by key when wanted. It
// may not throw, so an error just empties the list and leaves filled_ false.
void Keyset::finishWalk() noexcept
{
    // The destructor of the walk calls end again, so end has to accept a read that was already
    // ended.
    OpenRead::end(walk_.get());
    const int keyColumn = walk_->keyColumn();
    try {
        while (walk_->statement.stepOn())
            takeWalkKey(walk_->statement.int64(keyColumn));
        filled_ = true;
    } catch (const VbError&) {
        keys_.clear();  // read again when next needed
        pages_.clear();
    }
    walk_.reset();
    walkable_ = false;
}

// Reads the keys into one flat list, width_ of them per entry, and returns false when the first
// keys alone do not tell the entries apart.
bool Keyset::readKeys(bool wholeTuples)
{
    keys_.clear();
    Statement keys = connection_.prepareOnce(source_->keysStatement(wholeTuples));
    source_->bindValues(keys);
    // When the keys come after the select list, they start behind its columns.
    const int first = source_->keysAfterColumns() ? int(source_->columns().size()) : 0;
    while (keys.step())
        for (size_t k = 0; k < width_; ++k)
            keys_.push_back(keys.isNull(first + int(k)) ? NoKey : keys.int64(first + int(k)));
    if (wholeTuples || source_->keyWidth() == 1)
        return true;  // the rowids of one table never repeat
    return !anyKeyRepeats(keys_);
}

bool Keyset::anyKeyRepeats(const std::vector<qint64>& keys)
{
    if (keys.empty())
        return false;
    const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
    // Subtracted as unsigned numbers, because the distance between a very negative and a very
    // large rowid does not fit a signed one.
    const quint64 span = quint64(*high) - quint64(*low);
    // Below this limit the bits take at most 8 bytes per key, no more than the sorted copy would.
    // Keys 10, 12, 11 have a span of 2 and need 3 bits.
    if (span < quint64(keys.size()) * 64) {
        // Rowids lie close together: a bit for each possible one, without sorting them.
        std::vector<bool> seen(size_t(span) + 1, false);
        for (const qint64 key : keys) {
            const size_t bit = size_t(quint64(key) - quint64(*low));
            if (seen[bit])
                return true;
            seen[bit] = true;
        }
        return false;
    }
    // A copy is sorted, since the order of the keys is the order of the records.
    std::vector<qint64> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// Counts all entries, deleted ones included, and reads every key to do so; reaches() is the
// cheaper question.
qint64 Keyset::size()
{
    if (!source_->keyed())
        return materialized_ ? materialized_->count() : 0;
    fill();
    return qint64(keys_.size() / std::max<size_t>(width_, 1));
}

bool Keyset::isDeleted(qint64 entry) const { return std::binary_search(deleted_.begin(), deleted_.end(), entry); }

// Keeps deleted_ sorted and free of duplicates, as the binary searches and entryOfPosition need.
// The entry keeps its number, so the entries after it do not shift.
void Keyset::markDeleted(qint64 entry)
{
    const auto at = std::lower_bound(deleted_.begin(), deleted_.end(), entry);
    if (at == deleted_.end() || *at != entry)
        deleted_.insert(at, entry);
}

qint64 Keyset::deletedBefore(qint64 entry) const
{
    return std::lower_bound(deleted_.begin(), deleted_.end(), entry) - deleted_.begin();
}

// Turns a position among the remaining records into an entry: with entries 2 and 3 deleted,
// position 2 moves to 3, then to 4. The ascending order of deleted_ makes one pass enough.
qint64 Keyset::entryOfPosition(qint64 position) const
{
    qint64 entry = position;
    for (const qint64 gone : deleted_) {
        if (gone > entry)
            break;
        ++entry;
    }
    return entry;
}

qint64 Keyset::append(qint64 rowid)
{
    // Asking for the size completes the keys first, so the new entry lands after all the others.
    const qint64 entry = size();
    keys_.push_back(rowid);
    // The keys of joined tables are not known here, but each entry must fill its full width.
    for (size_t k = 1; k < width_; ++k)
        keys_.push_back(NoKey);
    // In rowOfSlot -1 means not read yet and -2 means read but not found; the new record must be
    // read.
    if (auto page = pages_.find(entry / RecordSource::PageSize); page != pages_.end())
        page->second.rowOfSlot[size_t(entry % RecordSource::PageSize)] = -1;
    // Goes to a short unsorted list, as inserting into the sorted index would shift its pairs on
    // every addition.
    if (entryByKeyMade_)
        appendedByKey_.emplace_back(rowid, entry);
    return entry;
}

// Lists the entries with this first key in ascending order; a join can give several.
std::vector<qint64> Keyset::entriesOfKey(qint64 rowid)
{
    std::vector<qint64> entries;
    if (!entryByKeyMade_ && ++keyLookups_ <= LookupsBeforeIndex) {
        // A few look-ups cost less as scans than the sorted index would.
        for (qint64 entry = 0; entry < size(); ++entry)
            if (firstKey(entry) == rowid)
                entries.push_back(entry);
        return entries;
    }
    if (!entryByKeyMade_) {
        entryByKey_.reserve(size_t(size()));
        for (qint64 entry = 0; entry < size(); ++entry)
            entryByKey_.emplace_back(firstKey(entry), entry);
        std::sort(entryByKey_.begin(), entryByKey_.end());
        entryByKeyMade_ = true;
    }
    if (appendedByKey_.size() > MaxUnsortedAppends) {
        // Only the newly added tail is sorted and then merged, since the part before it is in
        // order already.
        const auto middle = entryByKey_.insert(entryByKey_.end(), appendedByKey_.begin(), appendedByKey_.end());
        std::sort(middle, entryByKey_.end());
        std::inplace_merge(entryByKey_.begin(), middle, entryByKey_.end());
        appendedByKey_.clear();
    }
    // Entries start at 0, so this finds the first pair of the key.
    const auto first = std::lower_bound(entryByKey_.begin(), entryByKey_.end(), KeyEntry{rowid, 0});
    for (auto pair = first; pair != entryByKey_.end() && pair->first == rowid; ++pair)
        entries.push_back(pair->second);
    // These entries were added after the indexed ones and have higher numbers, so the result stays
    // ascending.
    for (const KeyEntry& pair : appendedByKey_)
        if (pair.first == rowid)
            entries.push_back(pair.second);
    return entries;
}

qint64 Keyset::entryOfKey(qint64 rowid)
{
    const std::vector<qint64> entries = entriesOfKey(rowid);
    return entries.empty() ? -1 : entries.front();
}

// What a bookmark can hold to name a record: the keys of all the tables counted in width_, or the
// entry number when there are no keys.
std::vector<qint64> Keyset::identity(qint64 entry) const
{
    if (!source_->keyed())
        return {entry};
    const auto first = keys_.begin() + std::ptrdiff_t(size_t(entry) * width_);
    return {first, first + std::ptrdiff_t(width_)};
}

qint64 Keyset::entryOfIdentity(const std::vector<qint64>& identity)
{
    if (!source_->keyed())
        return identity.size() == 1 && identity[0] >= 0 && identity[0] < size() ? identity[0] : -1;
    fill();
    // An identity of another width was taken when the keys were read differently, and cannot be
    // compared.
    if (identity.size() != width_)
        return -1;
    // The remembered entry is only a hint: joined rows with the same first key overwrite one
    // another here, so the full identity is compared before it is used.
    if (const auto known = bookmarked_.find(identity[0]);
        known != bookmarked_.end() && known->second < size() && this->identity(known->second) == identity)
        return known->second;
    for (const qint64 candidate : entriesOfKey(identity[0]))
        if (this->identity(candidate) == identity)
            return candidate;
    return -1;
}

void Keyset::noteBookmarked(qint64 entry)
{
    if (!source_->keyed())
        return;
    // Emptying the list loses no bookmark; entryOfIdentity then searches by key.
    if (bookmarked_.size() >= MaxBookmarked)
        bookmarked_.clear();
    bookmarked_[firstKey(entry)] = entry;
}

// Drops rows read before a change but keeps the keys, so the recordset holds the same records and
// shows their new values.
void Keyset::checkForChanges()
{
    if (walk_)
        return;  // nothing is written while a walk holds the file: any write lets it go first
    const qint64 stamp = connection_.changeStamp();
    if (stamp != stamp_) {
        pages_.clear();
        ahead_.reset();
        foundAhead_.reset();
    }
    stamp_ = stamp;
    // A counter of this connection's own writes, which row(), foundRow() and readWhole() compare
    // before asking for the full stamp.
    totalChanges_ = sqlite3_total_changes64(connection_.handle());
}

// Finds the nearest matching entry from `from` on, that entry included, going up or down by
// `step`; -1 when there is none. The query runs once per condition and stamp, so repeated finds
// merely search its sorted keys.
qint64 Keyset::nextMatch(const QString& condition, qint64 from, int step)
{
    letGoOfWalk();
    const qint64 stamp = connection_.changeStamp();
    if (matches_.condition != condition || matches_.stamp != stamp) {
        std::vector<qint64> keys;  // the first keys (or row numbers) of the rows that match
        Statement matching = connection_.prepare(source_->matchStatement(condition));
        source_->bindValues(matching);
        while (matching.step())
            keys.push_back(matching.int64(0));
        std::sort(keys.begin(), keys.end());
        matches_ = {condition, stamp, std::move(keys)};
    }
    if (matches_.keys.empty())
        return -1;
    for (qint64 entry = from; entry >= 0 && entry < size(); entry += step)
        if (matchesLastFind(entry) && !isDeleted(entry))
            return entry;
    return -1;
}

// Gives the keys in the order of the query, unsorted, for foundRow to step through.
std::vector<qint64> Keyset::matchingKeys(const QString& condition)
{
    letGoOfWalk();
    std::vector<qint64> keys;
    Statement matching = connection_.prepare(source_->matchStatement(condition, true));
    source_->bindValues(matching);
    while (matching.step())
        keys.push_back(matching.int64(0));
    return keys;
}

// Gives the row of one key of the `found` list. No row comes back when the record has gone.
std::optional<Keyset::Row> Keyset::foundRow(const std::vector<qint64>& found, size_t index, int column)
{
    if (sqlite3_total_changes64(connection_.handle()) != totalChanges_)
        checkForChanges();  // written through this connection since
    int held = heldRow(foundAhead_, found[index], column);
    if (held == -1) {
        // This match's row and the rows of the next matches are read in one statement.
        const auto first = found.begin() + std::ptrdiff_t(index);
        std::vector<qint64> keys(first, first + std::min<std::ptrdiff_t>(RecordSource::PageSize, found.end() - first));
        // heldRow searches the ids by halves, so they must ascend whatever order the matches came
        // in.
        std::sort(keys.begin(), keys.end());
        readAhead(foundAhead_, std::move(keys), true, column);
        held = heldRow(foundAhead_, found[index], column);
    }
    return held < 0 ? std::nullopt : std::optional<Row>(Row{&foundAhead_->page.rows, held});
}

// Gives the row of an entry with at least `column` read, or nothing when the record is gone. The
// Row points into a cached page, so a later read that drops pages ends its use.
std::optional<Keyset::Row> Keyset::row(qint64 entry, int column)
{
    if (!source_->keyed())
        return Row{&*materialized_, int(entry)};
    if (sqlite3_total_changes64(connection_.handle()) != totalChanges_)
        checkForChanges();  // written through this connection since
    constexpr int pageSize = RecordSource::PageSize;
    const qint64 page = entry / pageSize;
    const size_t slot = size_t(entry % pageSize);
    noteFieldRead(column);
    auto found = pages_.find(page);
    if (found == pages_.end() || found->second.rowOfSlot[slot] == -1) {
        // Walking through the records reads the rest of the page in the walk's direction; a jump
        // reads the one record.  A record just added after the last one read is a walk of one.
        const qint64 step = entry - lastEntry_;
        if (std::abs(step) != 1 && isLastFoundMatch(entry))
            return matchRow(entry, column);
        // If a page held 100 entries, going from 249 to 250 would read 250 to 299, and going from
        // 251 to 250 would read 200 to 250.
        if (step == 1)
            readRows(entry, std::min(size(), (page + 1) * pageSize), false);
        else if (step == -1)
            readRows(page * pageSize, entry + 1, false);
        else
            readRows(entry, entry + 1, false);
        // Looked up again, because readRows may have added the page or emptied the map.
        found = pages_.find(page);
    }
    lastEntry_ = entry;
    int index = found->second.rowOfSlot[slot];
    // The row is held but was read without this field, so it is read again with all its fields.
    if (index >= 0 && column != KeysOnly && !found->second.rows.has(index, column)) {
        if (column == AllColumns)
            fieldsRead_.assign(fieldsRead_.size(), true);  // the pages after it read whole rows
        readRows(entry, entry + 1, true);
        index = found->second.rowOfSlot[slot];
    }
    return index < 0 ? std::nullopt : std::optional<Row>(Row{&found->second.rows, index});
}

// Reads the record from the file even when a page holds it, for callers that need its present
// values.
std::optional<Keyset::Row> Keyset::storedRow(qint64 entry)
{
    if (!source_->keyed())
        return Row{&*materialized_, int(entry)};
    constexpr int pageSize = RecordSource::PageSize;
    readRows(entry, entry + 1, true);
    lastEntry_ = entry;
    Page& page = pages_.at(entry / pageSize);
    const int index = page.rowOfSlot[size_t(entry % pageSize)];
    return index < 0 ? std::nullopt : std::optional<Row>(Row{&page.rows, index});
}

// Reads entries from `first` up to but not including `last`, with all their fields. With pages of
// 100 entries, 250 to 420 would go as 250 to 300, 300 to 400 and 400 to 420.
void Keyset::readWhole(qint64 first, qint64 last)
{
    if (!source_->keyed())
        return;
    if (sqlite3_total_changes64(connection_.handle()) != totalChanges_)
        checkForChanges();
    constexpr int pageSize = RecordSource::PageSize;
    for (qint64 from = first; from < last;) {
        const qint64 to = std::min(last, (from / pageSize + 1) * pageSize);
        // Only the entries of this page not yet read whole are read again.
        const auto found = pages_.find(from / pageSize);
        const auto whole = [&](qint64 entry) {
            const int index = found == pages_.end() ? -1 : found->second.rowOfSlot[size_t(entry % pageSize)];
            // A record known to be gone has nothing more to read and counts as whole.
            return index == -2 || (index >= 0 && found->second.rows.has(index, AllColumns));
        };
        qint64 begin = from;
        qint64 end = to;
        // Trims complete entries from both ends; one lying between incomplete entries is read
        // again along with them.
        while (begin < end && whole(begin))
            ++begin;
        while (end > begin && whole(end - 1))
            --end;
        if (begin < end)
            readRows(begin, end, true);
        from = to;
    }
}

// Marks a field as wanted in later narrowed reads. The negative values for no field and for all
// fields only give the list its size.
void Keyset::noteFieldRead(int column)
{
    if (fieldsRead_.empty())
        fieldsRead_.assign(source_->columns().size(), false);
    if (column < 0 || fieldsRead_[size_t(column)])
        return;
    fieldsRead_[size_t(column)] = true;
    if (!walked_)
        return;
    // A field first read during a walk, or after it, is read by the next walk from its start.
    if (std::vector<bool>& walked = walkedFields(); walked.size() == fieldsRead_.size())
        walked[size_t(column)] = true;
}

// Compares what matchStatement selected: first keys, or row numbers for a source without keys.
bool Keyset::matchesLastFind(qint64 entry) const
{
    const std::vector<qint64>& keys = matches_.keys;
    return std::binary_search(keys.begin(), keys.end(), source_->keyed() ? firstKey(entry) : entry);
}

bool Keyset::isLastFoundMatch(qint64 entry)
{
    // A null condition means that no find has run yet; another stamp means that its keys belong to
    // an earlier state of the data.
    return !matches_.condition.isNull() && matches_.stamp == stamp_ && entry < size() && matchesLastFind(entry);
}

// Returns the row's index, -2 when it was looked for and is gone, or -1 when it must be read,
// which includes a row held without the wanted field.
int Keyset::heldRow(const std::optional<ReadAhead>& ahead, qint64 id, int column)
{
    if (!ahead)
        return -1;
    const auto at = std::lower_bound(ahead->ids.begin(), ahead->ids.end(), id);
    if (at == ahead->ids.end() || *at != id)
        return -1;
    const int index = ahead->page.rowOfSlot[size_t(at - ahead->ids.begin())];
    return index < 0 || column == KeysOnly || ahead->page.rows.has(index, column) ? index : -1;
}

// Replaces the rows read ahead with those of `ids`, which must be sorted and no more than
// PageSize, the number of slots in a page. Slot i belongs to ids[i].
void Keyset::readAhead(std::optional<ReadAhead>& ahead, std::vector<qint64> ids, bool byKey, int column)
{
    letGoOfWalk();  // before the targets point into the keys
    noteFieldRead(column);
    ahead.emplace(*source_);
    // Moved in before the targets are made, because those may point at its elements.
    ahead->ids = std::move(ids);
    std::vector<std::pair<const qint64*, size_t>> targets;
    for (size_t i = 0; i < ahead->ids.size(); ++i)
        targets.emplace_back(byKey ? &ahead->ids[i] : &keys_[size_t(ahead->ids[i]) * width_], i);
    readInto(ahead->page, targets, column == AllColumns);
}

std::optional<Keyset::Row> Keyset::matchRow(qint64 entry, int column)
{
    int index = heldRow(ahead_, entry, column);
    if (index == -1) {
        // A find stepping from match to match: this match's row and the rows of the next matches
        // the same way are read in one statement.
        const qint64 step = entry < lastEntry_ ? -1 : 1;
        std::vector<qint64> entries;
        for (qint64 next = entry; next >= 0 && next < size() && int(entries.size()) < RecordSource::PageSize;
             next += step)
            if (matchesLastFind(next) && !isDeleted(next))
                entries.push_back(next);
        // Going backwards collects 90, 70, 40; heldRow needs them as 40, 70, 90.
        std::sort(entries.begin(), entries.end());
        readAhead(ahead_, std::move(entries), false, column);
        index = heldRow(ahead_, entry, column);
    }
    lastEntry_ = entry;
    return index < 0 ? std::nullopt : std::optional<Row>(Row{&ahead_->page.rows, index});
}

// Reads the entries from `first` up to but not including `last`, which must all lie in one page,
// since only the page of `first` is filled.
void Keyset::readRows(qint64 first, qint64 last, bool everyField)
{
    letGoOfWalk();  // before the targets point into the keys
    constexpr int pageSize = RecordSource::PageSize;
    if (!pages_.contains(first / pageSize))
        limitPages();  // never while a row of a page read already is in use
    Page& page = pages_.try_emplace(first / pageSize, *source_).first->second;
    std::vector<std::pair<const qint64*, size_t>> targets;
    // The targets point straight into keys_, so nothing may be added to it before readInto
    // returns.
    for (qint64 entry = first; entry < last; ++entry)
        targets.emplace_back(&keys_[size_t(entry) * width_], size_t(entry % pageSize));
    readInto(page, targets, everyField);
}

// Empties the whole map once it holds too many pages or bytes. It runs before a page is added, so
// the page about to be used is not among those dropped.
void Keyset::limitPages()
{
    size_t bytes = 0;
    for (const auto& [number, page] : pages_)
        bytes += page.rows.bytes();
    if (pages_.size() > MaxPages || bytes > MaxPageBytes)
        pages_.clear();
}

const QString& Keyset::rowsStatement(bool one, bool everyField)
{
    if (everyField)
        return one ? source_->rowStatement() : source_->pageStatement();
    // The narrowed texts depend on the fields read so far and are rebuilt only when a field has
    // been added.
    if (narrowedFor_ != fieldsRead_) {
        narrowedFor_ = fieldsRead_;
        narrowedRow_ = source_->rowsStatement(1, &fieldsRead_);
        narrowedPage_ = source_->rowsStatement(RecordSource::PageSize, &fieldsRead_);
    }
    return one ? narrowedRow_ : narrowedPage_;
}

// Reads the rows of `targets`, pairs of a pointer to an entry's keys and the slot it fills, in one
// statement, and notes in rowOfSlot where each one landed.
void Keyset::readInto(Page& page, const std::vector<std::pair<const qint64*, size_t>>& targets, bool everyField)
{
    noteFieldRead(KeysOnly);
    // Another program that redesigned a table read here (a column added, a view put in its place)
    // leaves statements that no longer read what this source describes: said as such, and not as
    // rows deleted one by one.
    std::optional<Statement> prepared;
    try {
        prepared.emplace(connection_.prepare(rowsStatement(targets.size() == 1, everyField)));
    } catch (const VbError&) {
        refuseWhenRedesigned();
        throw;
    }
    Statement& rows = *prepared;
    // A star takes in a column added since, which would shift the keys behind it into the wrong
    // places.
    if (rows.columnCount() != int(source_->columns().size()) + source_->keyWidth())
        throw ChangedElsewhereError();
    source_->bindValues(rows);
    const int firstKeyParameter = source_->valueCount() + 1;
    // Keys are bound after the SELECT's own values: with 2 values the first key goes to parameter
    // 3.
    for (size_t i = 0; i < targets.size(); ++i)
        rows.bind(firstKeyParameter + int(i), *targets[i].first);
    // The rows read, by their first key.
    std::vector<std::pair<qint64, int>> read;
    page.rows.reserve(int(targets.size()), everyField ? int(fieldsRead_.size())
                                                      : int(std::count(fieldsRead_.begin(), fieldsRead_.end(), true)));
    // The statement is not packed: unread fields still take up a column each, filled with NULL or
    // a value that is passed over.
    const StoredRows::ColumnMap kept = page.rows.columnMap(everyField ? nullptr : &fieldsRead_);
    while (rows.step()) {
        const int index = page.rows.append(rows.raw(), kept);
        read.emplace_back(page.rows.key(index, 0), index);
    }
    // SQLite may return the rows of an IN list in any order; sorted by first key, the rows of each
    // target can be found by halves.
    std::sort(read.begin(), read.end());
    bool redesignAsked = false;  // a row not found is asked about once per read
    for (const auto& [stored, slot] : targets) {
        const auto [begin, end] = std::equal_range(read.begin(), read.end(), std::pair<qint64, int>(*stored, INT_MIN),
                                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        if (begin == end) {
            if (!redesignAsked) {
                redesignAsked = true;
                refuseWhenRedesigned();
            }
            // Remembered as gone, so moving over it again asks the file nothing until the page is
            // dropped.
            page.rowOfSlot[slot] = -2;
            continue;
        }
        // A joined row is the one of the same keys; after its links changed, the one of its first key.
        auto chosen = begin;
        // For stored keys (7,102) and rows (7,101) and (7,102) the second is chosen; if only
        // (7,101) is left, that one stands in.
        for (auto candidate = begin; candidate != end; ++candidate) {
            bool same = true;
            for (size_t k = 0; k < width_ && same; ++k)
                same = page.rows.key(candidate->second, int(k)) == stored[std::ptrdiff_t(k)];
            if (same)
                chosen = candidate;
        }
        page.rowOfSlot[slot] = chosen->second;
    }
}

// Returns quietly when the designs are unchanged, so the caller goes on to rethrow its own error
// or to treat the row as deleted.
void Keyset::refuseWhenRedesigned()
{
    if (source_->redesigned(connection_))
        throw ChangedElsewhereError();
}

}  // namespace dao
