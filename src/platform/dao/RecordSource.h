#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/dao/SelectShape.h"

namespace dao {

class Connection;
class Database;

// A field of a recordset's source: its name, type and where it is stored.
struct SourceColumn {
    QString name;
    int table = -1;       // the source table it comes from; -1 for a computed column
    QString baseColumn;   // its column in that table
    int type = 0;         // dbText ...; 0 for a computed column of no declared type
    qint32 size = 0;
    qint32 attributes = 0;
    bool counter = false;
};

// What a recordset reads: the translated statement and, when its rows can be keyed, the
// statements that read the keys, a page of rows by key, and the keys that meet a criterion.
class RecordSource {
public:
    RecordSource(Database& database, const QString& sqliteSelect);
    ~RecordSource();
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    // A source over a copy of the rows of `query` as they are now, for a snapshot: a temporary
    // table of the connection, dropped with the source.  Its fields are described as the query's.
    static std::shared_ptr<RecordSource> CopyOfRows(Database& database, std::shared_ptr<RecordSource> query);
    // The query a copy was made of; nullptr for a source that is no copy.
    const std::shared_ptr<RecordSource>& copiedQuery() const { return copiedQuery_; }

    bool keyed() const { return shape_.has_value(); }
    const std::vector<SourceColumn>& columns() const { return columns_; }
    const std::vector<SelectShape::Table>& tables() const { return shape_->tables; }
    int keyWidth() const { return keyed() ? int(shape_->tables.size()) : 0; }
    const QString& select() const { return select_; }
    QStringList fieldNames() const;

    // The statement reading the keys of all rows in the statement's order: the first table's
    // rowid, or the rowids of all its tables.
    QString keysStatement(bool wholeTuples) const;
    // Key columns come after the select list's columns in it (else before).
    bool keysAfterColumns() const { return keysAfterColumns_; }
    // The statement reading the rows (their columns, then the rowids of all tables) whose first
    // key is the one parameter (`rows` 1) or one of `rows` parameters.
    QString rowsStatement(int rows) const;
    // The statement giving the first key (or, for unkeyed sources, the row number from 0) of
    // the rows that meet `condition`, a SQLite expression over the field names.
    QString matchStatement(const QString& condition) const;

    static constexpr int PageSize = 50;

private:
    void describeColumns(Database& database);
    void keyStatements(Database& database);
    QString keyList(int width) const;

    RecordSource() = default;

    QString select_;
    std::optional<SelectShape> shape_;
    std::shared_ptr<RecordSource> copiedQuery_;
    std::weak_ptr<Database> copyDatabase_;  // where the copy's table lives
    std::vector<SourceColumn> columns_;
    QString keysRest_;
    bool keysAfterColumns_ = false;
};

// The records of a recordset and its clones: the key tuples of the rows in their order, or the
// rows themselves for a source that cannot be keyed; rows read by key are kept by the page
// until the database changes.
class Keyset {
public:
    // A row as read: the stored column values, and its key tuple.
    struct Row {
        QVariantList values;
        std::vector<qint64> keys;
    };
    static constexpr qint64 NoKey = std::numeric_limits<qint64>::min();

    Keyset(std::shared_ptr<RecordSource> source, Connection& connection, bool empty);

    qint64 size() const;
    qint64 liveCount() const { return size() - qint64(deleted_.size()); }
    bool isDeleted(qint64 entry) const;
    void markDeleted(qint64 entry);
    // The number of entries deleted before `entry`.
    qint64 deletedBefore(qint64 entry) const;
    // The entry of the `position`-th live record.
    qint64 entryOfPosition(qint64 position) const;
    // Adds a row of the first table, by its rowid; the new entry.
    qint64 append(qint64 rowid);
    qint64 firstKey(qint64 entry) const { return keys_[size_t(entry) * width_]; }
    // The entry whose first key is `rowid`, or -1.
    qint64 entryOfKey(qint64 rowid);
    // What names the row of `entry` whatever its position: its key tuple, or for a source that
    // cannot be keyed its row number.
    std::vector<qint64> identity(qint64 entry) const;
    // The entry of the row `identity` names, or -1 when there is none.
    qint64 entryOfIdentity(const std::vector<qint64>& identity);

    // The row at `entry`, nullptr when it has been deleted elsewhere.
    const Row* row(qint64 entry);
    // Rows read before this call are read again when next reached if the file changed since.
    void checkForChanges();
    // Is the first key (or row number) of `entry` among `matches` (sorted)?
    bool keyMatches(qint64 entry, const std::vector<qint64>& matches) const;

private:
    struct Page {
        std::vector<std::optional<Row>> rows;
        std::vector<bool> read;
    };
    // Reads entries [first, last) into their page.
    void readRows(qint64 first, qint64 last);
    // Reads the keys; false when a first key repeats and whole tuples are needed.
    bool readKeys(bool wholeTuples);

    std::shared_ptr<RecordSource> source_;
    Connection& connection_;
    size_t width_ = 1;
    std::vector<qint64> keys_;                 // width_ per entry
    std::vector<Row> materialized_;            // unkeyed sources
    std::vector<qint64> deleted_;              // entries deleted through the recordsets, sorted
    std::unordered_map<qint64, Page> pages_;
    qint64 lastPage_ = -2;
    std::unordered_multimap<qint64, qint64> entryByKey_;  // first key -> entries, made when first needed
    qint64 stamp_ = 0;
    qint64 totalChanges_ = 0;
};

}  // namespace dao
