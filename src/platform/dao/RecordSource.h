#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/dao/SelectShape.h"
#include "platform/vb/VbError.h"

struct sqlite3_stmt;

namespace dao {

class Connection;
class Database;
class Statement;

// A field of a recordset's source: its name, type and where it is stored.
struct SourceColumn {
    QString name;
    int table = -1;      // the source table it comes from; -1 for a computed column
    QString baseColumn;  // its column in that table
    int type = 0;        // dbText ...; 0 for a computed column of no declared type
    qint32 size = 0;
    qint32 attributes = 0;
    bool counter = false;
};

namespace err {
// A table a recordset reads was redesigned (a column added, a view put in its place) by another
// connection since the recordset opened: the layer's own number.
inline constexpr qint32 ChangedElsewhere = 3500;
}  // namespace err

// The error ChangedElsewhere, in the user's words.
VbError ChangedElsewhereError();

// What a recordset reads: the translated statement and, when its rows can be keyed, the
// statements that read the keys, a page of rows by key, and the keys that meet a criterion.
class RecordSource {
public:
    // `sqliteSelect` with its `?` placeholders standing for `values`.
    RecordSource(Database& database, const QString& sqliteSelect, const QVariantList& values = {});
    ~RecordSource();
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    // A source over a copy of the rows of `query` as they are now, for a snapshot: a temporary
    // table of the connection, dropped with the source.  Its fields are described as the query's.
    static std::shared_ptr<RecordSource> CopyOfRows(Database& database, std::shared_ptr<RecordSource> query);
    // The query a copy was made of; nullptr for a source that is no copy.
    const std::shared_ptr<RecordSource>& copiedQuery() const { return copiedQuery_; }
    // A copy's rows as they are, and the copy made again of them when a rollback took its table.
    std::vector<QVariantList> copiedRows(Database& database) const;
    void restoreCopy(Database& database, const std::vector<QVariantList>& rows) const;

    bool keyed() const { return shape_.has_value(); }
    const std::vector<SourceColumn>& columns() const { return columns_; }
    const std::vector<SelectShape::Table>& tables() const { return shape_->tables; }
    int keyWidth() const { return keyed() ? int(shape_->tables.size()) : 0; }
    const QString& select() const { return select_; }
    // Binds the values of the placeholders to a statement made of this source's statements.
    void bindValues(Statement& statement) const;
    int valueCount() const { return int(values_.size()); }
    QStringList fieldNames() const;
    // Whether a table the source reads is no longer as it was when the source was made (a column
    // added or dropped, a view or nothing in its place): its statements no longer read what the
    // source describes.
    bool redesigned(Connection& connection) const;

    // The statement reading the keys of all rows in the statement's order: the first table's
    // rowid, or the rowids of all its tables.  The first table's rowid alone is read, for a
    // statement that orders its rows and does not limit them, without the LEFT JOINs on a rowid
    // that nothing but their own condition names: they add no row and leave none out, and the
    // order does not read them.  (Rows that sort alike may then come in another order.)
    QString keysStatement(bool wholeTuples) const;
    // Key columns come after the select list's columns in it (else before).
    bool keysAfterColumns() const { return keysAfterColumns_; }
    // The statement reading the rows (their columns, then the rowids of all tables) whose first
    // key is the one parameter (`rows` 1) or one of `rows` parameters, after the values'.  With
    // `wanted`, the columns not wanted read as Null, so that reading a few fields does not
    // decode every column (unless a wanted one is computed: then all are read).
    QString rowsStatement(int rows, const std::vector<bool>* wanted = nullptr) const;
    // The same for one row and for a page of rows, made once.
    const QString& rowStatement() const;
    const QString& pageStatement() const;
    // Can a walk read the rows in order with their keys in one statement: the first row by its
    // key, then the others with the fields read from it?  Not when the order names the select list's
    // columns or a LIMIT counts the rows.
    bool walkable() const { return walkable_; }
    // The key of the first row in order.
    QString firstKeyStatement() const;
    // All rows in order with the `wanted` fields only, then their keys; none when a wanted field
    // is computed.  (Columns of Nulls in place of the others would make SQLite's sort carry them.)
    std::optional<QString> walkStatement(const std::vector<bool>& wanted) const;
    // The statement giving the first key (or, for unkeyed sources, the row number from 0) of
    // the rows that meet `condition`, a SQLite expression over the field names; `inOrder`: in
    // the statement's order (keyed sources only), sorting only the rows that meet it.
    QString matchStatement(const QString& condition, bool inOrder = false) const;
    // The statement giving the values of `columns` (by position) of the rows that meet
    // `condition`, in the statement's order (keyed sources only).
    QString matchValuesStatement(const QString& condition, const std::vector<int>& columns) const;

    static constexpr int PageSize = 200;

private:
    void describeColumns(Database& database);
    // The source's rows with their first key, in its order when `inOrder` (keyed sources only).
    QString keyedRows(bool inOrder) const;
    void keyStatements(Database& database);
    // Makes the statement of the first keys without the joins it does not need.
    void leaveOutUnreadJoins(Database& database);
    QString keyList(int width) const;
    QString selectListOf(const std::vector<bool>& wanted) const;
    QStringList tableDesigns(Connection& connection) const;

    RecordSource() = default;

    QString select_;  // its placeholders numbered ?1, ?2 ..., so that every statement made of it binds alike
    QVariantList values_;
    std::optional<SelectShape> shape_;
    std::shared_ptr<RecordSource> copiedQuery_;
    std::weak_ptr<Database> copyDatabase_;  // where the copy's table lives
    QString copyDefinition_;                // the statement that made its table
    std::vector<SourceColumn> columns_;
    QString keysRest_;
    QString firstKeysRest_;  // without the joins that reading the first key does not need
    mutable QString rowStatement_;
    mutable QString pageStatement_;
    bool keysAfterColumns_ = false;
    bool walkable_ = false;
    QStringList designs_;  // of the tables read, as the source was made; none for a copy
};

// Rows as read from a statement, kept compact: numbers in place, texts and blobs in one buffer of
// bytes.  A value becomes a QVariant only when it is asked for, so walking through records
// converts only the fields that are read.
class StoredRows {
public:
    StoredRows(int columns, int keyColumns) : columns_(columns), keyColumns_(keyColumns) {}
    // Room for `rows` more rows, of which `keptColumns` columns are kept.
    void reserve(int rows, int keptColumns);
    // Forgets the rows, keeping the memory for the next.
    void clear()
    {
        cells_.clear();
        bytes_.clear();
    }

    // Which columns of a statement a row keeps, as (statement column, row column) pairs: its first
    // `columns` columns (those of `wanted` only, when given), then the keys.  A `packed`
    // statement holds only the wanted columns before the keys.
    using ColumnMap = std::vector<std::pair<int, int>>;
    ColumnMap columnMap(const std::vector<bool>* wanted = nullptr, bool packed = false) const;
    // Keeps the current row of `statement`, the columns `map` names.
    int append(sqlite3_stmt* statement, const ColumnMap& map);
    // Was `column` kept for the row (-1: every column)?
    bool has(int row, int column) const;
    int count() const { return columns_ + keyColumns_ == 0 ? 0 : int(cells_.size() / size_t(columns_ + keyColumns_)); }
    // The memory the rows take.
    size_t bytes() const { return cells_.capacity() * sizeof(Cell) + bytes_.capacity(); }
    // The value as stored: qlonglong, double, QString, QByteArray or null.
    QVariant value(int row, int column) const;
    QVariantList values(int row) const;
    // Key `k` of the row; Keyset::NoKey for a null.
    qint64 key(int row, int k) const;

private:
    struct Cell {
        qint64 number = 0;  // an integer, a double's bits, or the offset of text or blob bytes
        qint32 size = 0;
        qint32 type = 0;  // SQLITE_INTEGER ...
    };
    const Cell& cell(int row, int column) const
    {
        return cells_[size_t(row) * size_t(columns_ + keyColumns_) + size_t(column)];
    }

    int columns_ = 0;
    int keyColumns_ = 0;
    std::vector<Cell> cells_;
    std::vector<char> bytes_;
};

// The records of a recordset and its clones: the key tuples of the rows in their order, or the
// rows themselves for a source that cannot be keyed; rows read by key are kept by the page
// until the database changes.  The keys of a dynaset over one table are read when first
// needed, so that a find that only steps through its matches never sorts every row.  A walk
// from its first record on reads them as it goes: the first record alone, then the keys and the
// fields read from it in one statement, held open while the walk goes on (an OpenRead).
class Keyset {
public:
    static constexpr qint64 NoKey = std::numeric_limits<qint64>::min();
    // A row as read: the stored column values, and its key tuple.  Valid until the next read.
    struct Row {
        const StoredRows* rows;
        int index;
        QVariant value(int column) const { return rows->value(index, column); }
        QVariantList values() const { return rows->values(index); }
        std::vector<qint64> keys(int width) const;
    };

    enum class Fill {
        Empty,      // no records (a recordset that only adds)
        Now,        // the keys are read at once
        WhenNeeded  // the keys are read when first needed
    };
    Keyset(std::shared_ptr<RecordSource> source, Connection& connection, Fill fill);
    ~Keyset();
    Keyset(const Keyset&) = delete;
    Keyset& operator=(const Keyset&) = delete;

    // Reads the keys, unless they are read already (the rest of a walk's).
    void fill();
    bool filled() const { return filled_; }
    // True while nothing was written to the file since the keys were read (or when they are
    // still to be read).
    bool keysCurrent();
    // Ends a walk that is under way, reading the rest of its keys.
    void letGoOfWalk();

    qint64 size();
    qint64 liveCount() { return size() - qint64(deleted_.size()); }
    // Is there an entry `entry` (entry < size())?  The next entry of a walk is read as it is
    // reached, with the rest of its page.
    bool reaches(qint64 entry);
    // Is there a live entry (liveCount() > 0)?
    bool hasLive() { return deleted_.empty() ? reaches(0) : liveCount() > 0; }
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
    // Notes that the bookmark of `entry` was given out: a bookmark is most often sought again soon
    // after (a grid's row made current), and is then found without an index of every row.
    void noteBookmarked(qint64 entry);

    // The row at `entry` with the value of `column` (AllColumns: with every value; KeysOnly:
    // with its keys); none when it has been deleted elsewhere.  Walking through the records reads
    // them by the page, with the fields read so far; a field read for the first time reads its row
    // again.
    static constexpr int AllColumns = -1;
    static constexpr int KeysOnly = -2;
    std::optional<Row> row(qint64 entry, int column);
    // The row at `entry` read again from the file with every field, whatever was read before;
    // none when it has been deleted.
    std::optional<Row> storedRow(qint64 entry);
    // Reads the rows of entries [first, last) with every field, a page at a time, unless they
    // are read so already.
    void readWhole(qint64 first, qint64 last);
    int keyWidth()
    {
        fill();
        return int(width_);
    }
    // Rows read before this call are read again when next reached if the file changed since.
    void checkForChanges();
    // The first live entry from `from` on, by `step`, whose row meets `condition` (a SQLite
    // expression over the field names), or -1.  Which rows meet it is asked of the file once per
    // condition while the file stays as it is, and the entries are looked at only up to the match.
    qint64 nextMatch(const QString& condition, qint64 from, int step);
    // The first keys of the rows that meet `condition`, in the records' order, read without
    // the keys of the other rows.
    std::vector<qint64> matchingKeys(const QString& condition);
    // The row whose first key is `found[index]` (one of a find's matches, named by key), read
    // with the rows of the next matches; none when it has been deleted.
    std::optional<Row> foundRow(const std::vector<qint64>& found, size_t index, int column);

private:
    struct Page {
        explicit Page(const RecordSource& source);
        StoredRows rows;
        std::vector<int> rowOfSlot;  // -1: not read yet; -2: read, no longer there
    };
    // The page `number` of a walk: a new one takes the place and the memory of the page before,
    // which the walk has left.
    Page& walkPage(qint64 number);
    // Reads entries [first, last) into their page: every field, or those read so far.
    void readRows(qint64 first, qint64 last, bool everyField);
    // Reads the rows of (key tuple, slot) pairs, at most a page of them, into those slots of
    // `page`.
    void readInto(Page& page, const std::vector<std::pair<const qint64*, size_t>>& targets, bool everyField);
    // Raises ChangedElsewhere when a table read is no longer the one the source was made for.
    void refuseWhenRedesigned();
    // The statement reading one row or a page of rows: with every field, or those read so far.
    const QString& rowsStatement(bool one, bool everyField);
    // Does `entry` meet the condition of the last find, as the file is now?
    bool isLastFoundMatch(qint64 entry);
    // Was `entry` among the matches of the last find when they were asked for?
    bool matchesLastFind(qint64 entry) const;
    // The row of `entry`, a match of the last find, read with the next matches.
    std::optional<Row> matchRow(qint64 entry, int column);
    // Reads the keys; false when a first key repeats and whole tuples are needed.
    bool readKeys(bool wholeTuples);
    static bool anyKeyRepeats(const std::vector<qint64>& keys);
    // Reads the first row in order, then opens the walk's statement, then reads on to the end of
    // the next entry's page.
    void walkOn();
    void readFirstRow();
    // False when the fields read cannot be read in the walk's statement.
    bool openWalk();
    // What walks through these rows read (Connection::walkedFields).
    std::vector<bool>& walkedFields();
    // Takes the walk's next key; false for the first row's, read before.
    bool takeWalkKey(qint64 key);
    // Reads the rest of the walk's keys and ends it; the keys are read again when next needed if
    // that fails.
    void finishWalk() noexcept;

    std::shared_ptr<RecordSource> source_;
    Connection& connection_;
    bool filled_ = true;
    size_t width_ = 1;
    std::vector<qint64> keys_;                       // width_ per entry
    std::optional<StoredRows> materialized_;         // the rows of an unkeyed source
    std::vector<qint64> deleted_;                    // entries deleted through the recordsets, sorted
    static constexpr size_t MaxPages = 64;           // at most 12,800 rows kept
    static constexpr size_t MaxPageBytes = 2 << 20;  // and no more memory than this for wide rows
    // Forgets the rows read when the pages hold too many or take too much memory.
    void limitPages();
    std::unordered_map<qint64, Page> pages_;
    qint64 lastEntry_ = -2;         // the entry read last
    std::vector<bool> fieldsRead_;  // the fields asked for so far, which pages keep
    // Counts `column` (a column, AllColumns or KeysOnly) among the fields asked for, so that the
    // next pages read it with the others, also when it was first met in a row read whole.
    void noteFieldRead(int column);
    std::vector<bool> narrowedFor_;  // the fields the statements below read
    QString narrowedRow_;
    QString narrowedPage_;
    struct ReadAhead {
        explicit ReadAhead(const RecordSource& source) : page(source) {}
        std::vector<qint64> ids;  // entries, or first keys; sorted; slot i holds ids[i]
        Page page;
    };
    // The index in `ahead` of the row of `id` read with `column`; -1 when it is not held there.
    static int heldRow(const std::optional<ReadAhead>& ahead, qint64 id, int column);
    // Reads the rows of `ids` (sorted) into `ahead`: of entries, or of first keys (`byKey`).
    void readAhead(std::optional<ReadAhead>& ahead, std::vector<qint64> ids, bool byKey, int column);
    std::optional<ReadAhead> ahead_;       // rows of the last find's matches, by entry
    std::optional<ReadAhead> foundAhead_;  // rows of the last find's matches, by first key
    // (first key, entry) pairs sorted, made when first needed: a sixth of a hash map's memory for
    // a large keyset.  Entries appended after wait unsorted until there are enough to merge.
    using KeyEntry = std::pair<qint64, qint64>;
    std::vector<KeyEntry> entryByKey_;
    std::vector<KeyEntry> appendedByKey_;
    bool entryByKeyMade_ = false;
    int keyLookups_ = 0;  // look-ups of a first key while the index is not made
    static constexpr int LookupsBeforeIndex = 4;
    static constexpr size_t MaxUnsortedAppends = 256;
    // The entries whose first key is `rowid`.
    std::vector<qint64> entriesOfKey(qint64 rowid);
    // The entries whose bookmarks were given out last, by first key; an entry is taken from here
    // only when its identity is still the one sought.
    std::unordered_map<qint64, qint64> bookmarked_;
    static constexpr size_t MaxBookmarked = 4096;
    qint64 stamp_ = 0;
    qint64 keysStamp_ = 0;  // the file's change stamp when the keys were read
    qint64 totalChanges_ = 0;
    struct Matches {
        QString condition;
        qint64 stamp = 0;
        std::vector<qint64> keys;  // sorted
    } matches_;
    bool walkable_ = false;  // a walk may begin or go on
    bool walked_ = false;    // a walk began
    class Walk;
    std::unique_ptr<Walk> walk_;  // last, so that it ends first
};

}  // namespace dao
