#include "platform/dao/RecordSource.h"

#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/SchemaDdl.h"

namespace dao {

namespace {

const QString KeyAlias = QStringLiteral("\"__key\"");
const QString RowAlias = QStringLiteral("\"__row\"");

// Does an ORDER BY name a column by its number (which a different select list would change)?
bool OrdersByNumber(const QString& tail)
{
    static const QRegularExpression ordinal(QStringLiteral("(?:\\bBY|,)\\s*\\d+\\b"), QRegularExpression::CaseInsensitiveOption);
    return ordinal.match(tail).hasMatch();
}

bool Prepares(Connection& connection, const QString& sql)
{
    try {
        connection.prepareOnce(sql);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

}  // namespace

RecordSource::RecordSource(Database& database, const QString& sqliteSelect)
    : select_(sqliteSelect), shape_(AnalyseSelect(sqliteSelect))
{
    {
        Statement statement = database.connection().prepareOnce(select_);
        if (!statement.isReadOnly() || statement.columnCount() == 0)
            throw DaoError(err::InvalidOperation);  // an action query yields no records
    }
    if (shape_)
        keyStatements(database);
    describeColumns(database);
}

RecordSource::~RecordSource()
{
    const auto database = copyDatabase_.lock();
    if (!database || !database->isOpen())
        return;
    try {
        database->connection().exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + shape_->tables.front().reference);
    } catch (const VbError&) {
        // A statement still reading keeps the table until the connection closes.
    }
}

std::shared_ptr<RecordSource> RecordSource::CopyOfRows(Database& database, std::shared_ptr<RecordSource> query)
{
    static std::atomic<quint64> copies{0};
    const QString name = QStringLiteral("__snapshot_%1").arg(++copies);
    const QString table = QuoteName(name);
    // Columns named as the query's fields (a name that comes twice gets a number), so that
    // criteria name them alike.
    QStringList names;
    QSet<QString> used;
    for (const SourceColumn& column : query->columns_) {
        QString unique = column.name;
        for (int n = 2; used.contains(unique.toLower()); ++n)
            unique = column.name + QLatin1Char(':') + QString::number(n);
        used.insert(unique.toLower());
        names << QuoteName(unique);
    }
    Connection& connection = database.connection();
    connection.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, names.join(',')));
    std::shared_ptr<RecordSource> copy(new RecordSource);
    copy->copyDatabase_ = database.weak_from_this();
    copy->shape_ = SelectShape{};
    copy->shape_->tables.push_back({table, name, QStringLiteral("temp"), name});
    copy->shape_->items.push_back({true, {}, {}});
    copy->shape_->selectList = QStringLiteral("*");
    copy->shape_->fromClause = QStringLiteral("FROM ") + table;
    copy->shape_->tail = QStringLiteral("ORDER BY rowid");
    copy->keysRest_ = QLatin1Char(' ') + copy->shape_->fromClause + QLatin1Char(' ') + copy->shape_->tail;
    copy->select_ = QStringLiteral("SELECT * ") + copy->keysRest_;
    connection.prepareOnce(QStringLiteral("INSERT INTO temp.%1 ").arg(table) + query->select_).run();
    copy->columns_ = query->columns_;
    for (SourceColumn& column : copy->columns_)
        column.table = -1;  // read from the copy, written nowhere
    copy->copiedQuery_ = std::move(query);
    return copy;
}

QString RecordSource::keyList(int width) const
{
    QStringList keys;
    for (int t = 0; t < width; ++t)
        keys << shape_->tables[size_t(t)].reference + QStringLiteral(".rowid");
    return keys.join(QLatin1String(", "));
}

QString RecordSource::keysStatement(bool wholeTuples) const
{
    const QString keys = keyList(wholeTuples ? keyWidth() : 1);
    return QStringLiteral("SELECT ") + (keysAfterColumns_ ? shape_->selectList + QStringLiteral(", ") + keys : keys) + keysRest_;
}

void RecordSource::keyStatements(Database& database)
{
    Connection& connection = database.connection();
    keysRest_ = QLatin1Char(' ') + shape_->fromClause;
    if (!shape_->whereClause.isEmpty())
        keysRest_ += QStringLiteral(" WHERE ") + shape_->whereClause;
    if (!shape_->tail.isEmpty())
        keysRest_ += QLatin1Char(' ') + shape_->tail;
    if (!OrdersByNumber(shape_->tail) && Prepares(connection, keysStatement(true)))
        return;
    keysAfterColumns_ = true;
    if (!Prepares(connection, keysStatement(true)))
        shape_.reset();  // not a table's rows (a view, a table without rowids): read them all
}

void RecordSource::describeColumns(Database& database)
{
    Connection& connection = database.connection();
    Statement statement = connection.prepareOnce(select_);
    const int count = statement.columnCount();

    // Where each output column comes from: stars spelt out over the tables' fields.
    std::vector<std::pair<int, QString>> origins;
    std::vector<QHash<QString, FieldPtr>> fieldsByTable;
    if (shape_) {
        std::vector<std::vector<FieldPtr>> tableFields;
        for (const auto& table : shape_->tables) {
            tableFields.push_back(ReadFields(connection, table.schema, table.name));
            QHash<QString, FieldPtr> byName;
            for (const FieldPtr& field : tableFields.back())
                byName.insert(field->Name.toLower(), field);
            fieldsByTable.push_back(byName);
        }
        const auto tableOf = [&](const QString& qualifier, const QString& column) {
            for (size_t t = 0; t < shape_->tables.size(); ++t) {
                const bool named = qualifier.isEmpty() || shape_->tables[t].alias.compare(qualifier, Qt::CaseInsensitive) == 0;
                if (named && (column.isEmpty() || fieldsByTable[t].contains(column.toLower())))
                    return int(t);
            }
            return -1;
        };
        for (const auto& item : shape_->items) {
            if (item.star) {
                for (size_t t = 0; t < shape_->tables.size(); ++t)
                    if (item.qualifier.isEmpty() || int(t) == tableOf(item.qualifier, QString()))
                        for (const FieldPtr& field : tableFields[t])
                            origins.emplace_back(int(t), field->Name);
                continue;
            }
            const int table = item.column.isEmpty() ? -1 : tableOf(item.qualifier, item.column);
            origins.emplace_back(table, table < 0 ? QString() : item.column);
        }
        if (int(origins.size()) != count)
            origins.clear();  // a list we could not follow: its fields read, but are not written
    }

    QHash<QString, int> uses;
    for (int i = 0; i < count; ++i)
        ++uses[statement.columnName(i).toLower()];
    for (int i = 0; i < count; ++i) {
        SourceColumn column;
        column.name = statement.columnName(i);
        if (!origins.empty() && origins[size_t(i)].first >= 0) {
            column.table = origins[size_t(i)].first;
            const FieldPtr field = fieldsByTable[size_t(column.table)].value(origins[size_t(i)].second.toLower());
            column.baseColumn = field->Name;
            column.type = field->Type;
            column.size = field->Size;
            column.attributes = field->Attributes;
            column.counter = field->isCounter();
            if (uses.value(column.name.toLower()) > 1)  // a join yields it twice: "TEQ_A.TEQNA"
                column.name = shape_->tables[size_t(column.table)].alias + QLatin1Char('.') + column.baseColumn;
        } else if (const char* declared = sqlite3_column_decltype(statement.raw(), i)) {
            const JetColumnType type = ParseDeclaredType(QString::fromUtf8(declared));
            column.type = type.type;
            column.size = type.size;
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

QString RecordSource::rowsStatement(int rows) const
{
    QStringList parameters;
    for (int i = 1; i <= rows; ++i)
        parameters << QStringLiteral("?%1").arg(i);
    QString condition;
    if (shape_->commaJoin && !shape_->whereClause.isEmpty())
        condition = QStringLiteral("(") + shape_->whereClause + QStringLiteral(") AND ");
    const QString key = shape_->tables.front().reference + QStringLiteral(".rowid");
    return QStringLiteral("SELECT %1, %2 %3 WHERE %4%5")
        .arg(shape_->selectList, keyList(keyWidth()), shape_->fromClause, condition,
             rows == 1 ? key + QStringLiteral(" = ?1") : key + QStringLiteral(" IN (") + parameters.join(',') + ')');
}

QString RecordSource::matchStatement(const QString& condition) const
{
    if (!keyed())
        return QStringLiteral("SELECT %1 FROM (SELECT row_number() OVER () - 1 AS %1, * FROM (%2)) WHERE %3")
            .arg(RowAlias, select_, condition);
    QString inner = QStringLiteral("SELECT %1, %2.rowid AS %3 %4")
                        .arg(shape_->selectList, shape_->tables.front().reference, KeyAlias, shape_->fromClause);
    if (!shape_->whereClause.isEmpty())
        inner += QStringLiteral(" WHERE ") + shape_->whereClause;
    return QStringLiteral("SELECT %1 FROM (%2) WHERE %3").arg(KeyAlias, inner, condition);
}

// --- Keyset ------------------------------------------------------------------------------------

Keyset::Keyset(std::shared_ptr<RecordSource> source, Connection& connection, bool empty)
    : source_(std::move(source)), connection_(connection)
{
    checkForChanges();
    if (empty)
        return;
    if (!source_->keyed()) {
        Statement rows = connection_.prepareOnce(source_->select());
        const int count = rows.columnCount();
        while (rows.step()) {
            Row row;
            for (int i = 0; i < count; ++i)
                row.values << rows.value(i);
            materialized_.push_back(std::move(row));
        }
        return;
    }
    // The first table's keys name the rows, unless one of them comes more than once (a join
    // to the many side): then the keys of all tables do.
    width_ = 1;
    if (!readKeys(false)) {
        width_ = size_t(source_->keyWidth());
        readKeys(true);
    }
}

bool Keyset::readKeys(bool wholeTuples)
{
    keys_.clear();
    Statement keys = connection_.prepareOnce(source_->keysStatement(wholeTuples));
    const int first = source_->keysAfterColumns() ? int(source_->columns().size()) : 0;
    while (keys.step())
        for (size_t k = 0; k < width_; ++k)
            keys_.push_back(keys.isNull(first + int(k)) ? NoKey : keys.int64(first + int(k)));
    if (wholeTuples)
        return true;
    std::vector<qint64> sorted = keys_;  // a first key that repeats?
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

qint64 Keyset::size() const
{
    return source_->keyed() ? qint64(keys_.size() / std::max<size_t>(width_, 1)) : qint64(materialized_.size());
}

bool Keyset::isDeleted(qint64 entry) const
{
    return std::binary_search(deleted_.begin(), deleted_.end(), entry);
}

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
    const qint64 entry = size();
    keys_.push_back(rowid);
    for (size_t k = 1; k < width_; ++k)
        keys_.push_back(NoKey);
    if (auto page = pages_.find(entry / RecordSource::PageSize); page != pages_.end())
        page->second.read[size_t(entry % RecordSource::PageSize)] = false;
    if (!entryByKey_.empty())
        entryByKey_.emplace(rowid, entry);
    return entry;
}

qint64 Keyset::entryOfKey(qint64 rowid)
{
    if (entryByKey_.empty())
        for (qint64 entry = 0; entry < size(); ++entry)
            entryByKey_.emplace(firstKey(entry), entry);
    const auto found = entryByKey_.find(rowid);
    return found == entryByKey_.end() ? -1 : found->second;
}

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
    if (identity.size() != width_ || entryOfKey(identity[0]) < 0)
        return -1;
    const auto [begin, end] = entryByKey_.equal_range(identity[0]);
    for (auto candidate = begin; candidate != end; ++candidate)
        if (this->identity(candidate->second) == identity)
            return candidate->second;
    return -1;
}

void Keyset::checkForChanges()
{
    const qint64 stamp = connection_.changeStamp();
    if (stamp != stamp_)
        pages_.clear();
    stamp_ = stamp;
    totalChanges_ = sqlite3_total_changes64(connection_.handle());
}

bool Keyset::keyMatches(qint64 entry, const std::vector<qint64>& matches) const
{
    return std::binary_search(matches.begin(), matches.end(), source_->keyed() ? firstKey(entry) : entry);
}

const Keyset::Row* Keyset::row(qint64 entry)
{
    if (!source_->keyed())
        return &materialized_[size_t(entry)];
    if (sqlite3_total_changes64(connection_.handle()) != totalChanges_)
        checkForChanges();  // written through this connection since
    constexpr int pageSize = RecordSource::PageSize;
    const qint64 page = entry / pageSize;
    const size_t slot = size_t(entry % pageSize);
    auto found = pages_.find(page);
    if (found == pages_.end() || !found->second.read[slot]) {
        // Walking through the records reads them by the page; a jump reads the one record.
        const bool walking = std::abs(page - lastPage_) <= 1;
        if (walking)
            readRows(page * pageSize, std::min(size(), (page + 1) * pageSize));
        else
            readRows(entry, entry + 1);
        found = pages_.find(page);
    }
    lastPage_ = page;
    const auto& row = found->second.rows[slot];
    return row ? &*row : nullptr;
}

void Keyset::readRows(qint64 first, qint64 last)
{
    constexpr int pageSize = RecordSource::PageSize;
    Statement rows = connection_.prepare(source_->rowsStatement(last - first == 1 ? 1 : pageSize));
    for (qint64 entry = first; entry < last; ++entry)
        rows.bind(int(entry - first) + 1, firstKey(entry));
    const int columns = int(source_->columns().size());
    std::unordered_multimap<qint64, Row> read;
    while (rows.step()) {
        Row row;
        row.values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.values << rows.value(i);
        for (int k = 0; k < source_->keyWidth(); ++k)
            row.keys.push_back(rows.isNull(columns + k) ? NoKey : rows.int64(columns + k));
        const qint64 key = row.keys.front();
        read.emplace(key, std::move(row));
    }
    if (pages_.size() > 256)
        pages_.clear();
    Page& page = pages_[first / pageSize];
    if (page.rows.empty()) {
        page.rows.resize(size_t(pageSize));
        page.read.assign(size_t(pageSize), false);
    }
    for (qint64 entry = first; entry < last; ++entry) {
        const size_t slot = size_t(entry % pageSize);
        page.read[slot] = true;
        page.rows[slot].reset();
        const auto [begin, end] = read.equal_range(firstKey(entry));
        if (begin == end)
            continue;
        // A joined row is the one of the same keys; after its links changed, the one of its first key.
        auto chosen = begin;
        const auto stored = keys_.begin() + std::ptrdiff_t(size_t(entry) * width_);
        for (auto candidate = begin; candidate != end; ++candidate)
            if (std::equal(stored, stored + std::ptrdiff_t(width_), candidate->second.keys.begin()))
                chosen = candidate;
        page.rows[slot] = chosen->second;
    }
}

}  // namespace dao
