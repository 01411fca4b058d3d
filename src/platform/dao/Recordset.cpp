/*
 * Implements a DAO-style recordset over SQLite: a source text becomes a RecordSource, a Keyset
 * holds the keys of its rows, and the recordset keeps a place in them. That place is either the
 * entry number position_ or, while foundAt_ is not negative, an index into the keys of a find's
 * matches; place() turns the second into the first. A move asks the watcher, drops a pending edit,
 * lets settle() pick a live entry and then calls moved(). Edit or AddNew fills a buffer that field
 * access uses until Update writes it. Clones share the keyset, so an entry added or deleted
 * through one is seen by the others.
 */
#include "platform/dao/Recordset.h"

#include <QRegularExpression>
#include <QtEndian>
#include <atomic>
#include <cstring>
#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/LinkRegistry.h"
#include "platform/dao/RecordSource.h"
#include "platform/dao/SchemaDdl.h"

namespace dao {

namespace {

// The record an edit was about to write is no longer in the file: another user (another
// connection, another program) deleted it since it was read.
VbError RecordDeletedSinceRead()
{
    return VbError(
        err::RecordDeleted,
        QStringLiteral("The record was deleted by another user since it was read; the change was not saved."));
}

// A find names the faults of its criteria as such: their syntax, a name of no field.
VbError CriteriaError(const VbError& error, const QString& criteria)
{
    if (error.Number == err::SyntaxError)
        return DaoError(err::CriteriaSyntax, criteria);
    // The name of the unknown field is what follows the first ": " of the description: "x: Foo"
    // gives "Foo", and a description without ": " gives an empty name.
    if (error.Number == err::TooFewParameters)
        return DaoError(err::UnknownFieldName, error.Description.section(QStringLiteral(": "), 1));
    return error;
}

// A source that is one table name ("A", "[Sheet 1]") rather than a statement.
std::optional<QString> TableNameOf(const QString& source)
{
    // A bare name may hold no space, bracket, quote or semicolon, so "SELECT * FROM A" is no match
    // and goes on to be translated as a statement. A name with a space counts as a table only in
    // brackets.
    static const QRegularExpression name(QStringLiteral("^(?:\\[([^\\]]+)\\]|([^\\s\\[\\]\"';]+))$"));
    const auto match = name.match(source.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // Just one of the two groups takes part in a match: "[Sheet 1]" fills the first with Sheet 1,
    // and "A" fills the second.
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

// A dynaset over one table reads its keys when they are first needed (a find can do without
// them); the others read them as they open.
Keyset::Fill KeysetFill(int type, const RecordSource& source)
{
    // keyed() has to be asked first: tables() reads the shape, which a source that cannot be keyed
    // does not have.
    const bool oneTable = source.keyed() && source.tables().size() == 1;
    return type == dbOpenDynaset && oneTable ? Keyset::Fill::WhenNeeded : Keyset::Fill::Now;
}

// A snapshot (forward-only ones too) shows the rows as they were when it was opened.
bool ShowsRowsAsOpened(int type) { return type == dbOpenSnapshot || type == dbOpenForwardOnly; }

// Each recordset and its clones share a family number; their bookmarks carry it.
quint32 NewFamily()
{
    // The increment is atomic, so recordsets opened on several threads get different numbers. The
    // first family is 1.
    static std::atomic<quint32> last{0};
    return ++last;
}

// A bookmark: the family number, then what names the row (its keys or row number).
QByteArray BookmarkOf(quint32 family, const std::vector<qint64>& identity)
{
    // The size follows from the number of keys: one key takes 4 + 8 = 12 bytes, and a join of two
    // tables 4 + 16 = 20. The byte order is fixed here because entryOfBookmark reads the parts
    // back at the same offsets.
    QByteArray bytes(qsizetype(sizeof(quint32) + sizeof(qint64) * identity.size()), '\0');
    qToLittleEndian(family, bytes.data());
    for (size_t i = 0; i < identity.size(); ++i)
        qToLittleEndian(identity[i], bytes.data() + sizeof(quint32) + sizeof(qint64) * i);
    return bytes;
}

// The current record's row with `column` read: of keyset entry `entry`, or of the match
// found[foundAt] when a find among the matches reached it.
std::optional<Keyset::Row> CurrentRow(Keyset& keys, qint64 entry, const std::vector<qint64>& found, qint64 foundAt,
                                      int column)
{
    // With foundAt below 0 the entry counts; otherwise the row is read by the match's key, and the
    // entry number, which may be out of date then, is ignored.
    return foundAt < 0 ? keys.row(entry, column) : keys.foundRow(found, size_t(foundAt), column);
}

}  // namespace

// --- Opening -----------------------------------------------------------------------------------

RecordsetPtr Database::OpenRecordset(const QString& source, int type, int options, const QVariantList& values)
{
    return Recordset::Open(shared_from_this(), source, type, options, values);
}

// A type of -1 asks for the default: dbOpenTable for a table of the database itself, dbOpenDynaset
// for a linked table or a statement. Asking for dbOpenTable outright is refused for the latter
// two. A source that looks like a table name but names none raises InputTableNotFound and is never
// tried as SQL.
RecordsetPtr Recordset::Open(const std::shared_ptr<Database>& database, const QString& source, int type, int options,
                             const QVariantList& values)
{
    QString select;
    QString name = source.trimmed();
    const auto tableName = TableNameOf(source);
    const TableDefPtr table = tableName ? database->TableDefs().find(*tableName) : nullptr;
    if (tableName && !table)
        throw DaoError(err::InputTableNotFound, *tableName);
    if (table) {
        // From here on the name is spelt as the table definition has it, not as the caller wrote
        // it; setIndex and Seek look the table up by it later.
        name = table->Name;
        if (type == -1)
            type = table->isLinked() ? dbOpenDynaset : dbOpenTable;
        if (type == dbOpenTable && table->isLinked())
            throw DaoError(err::InvalidOperation);
        // The rows come in the table's own order.
        select = database->translate(QStringLiteral("SELECT * FROM [%1]").arg(table->Name))
                 + QStringLiteral(" ORDER BY rowid");
    } else {
        if (type == dbOpenTable)
            throw DaoError(err::InvalidOperation);
        if (type == -1)
            type = dbOpenDynaset;
        select = database->translate(source);
    }
    auto recordSource = std::make_shared<RecordSource>(*database, select, values);
    // The copy has to be made before the keyset, whose keys must be those of the copied rows and
    // not of the tables behind the query.
    if (ShowsRowsAsOpened(type))
        recordSource = RecordSource::CopyOfRows(*database, std::move(recordSource));
    // A source without keys is read-only whatever its type, since Update and Delete address a row
    // by its rowid.
    const bool readOnly = (options & dbReadOnly) || type == dbOpenSnapshot || type == dbOpenForwardOnly
                          || !database->Updatable() || !recordSource->keyed();
    // With dbAppendOnly the keyset starts empty: the records already in the table are not shown,
    // only those added through this recordset or its clones.
    auto keys =
        std::make_shared<Keyset>(recordSource, database->connection(),
                                 (options & dbAppendOnly) ? Keyset::Fill::Empty : KeysetFill(type, *recordSource));
    // Keys still to be read are made known to the database, because insertBuffer and Delete have
    // pending keys read before they change a table.
    if (!keys->filled())
        database->registerPendingKeys(keys);
    RecordsetPtr recordset(new Recordset(database, recordSource, keys, type, readOnly, name));
    database->registerRecordset(recordset);
    // In an empty keyset entry 0 is not reached, so BOF and EOF are then both true.
    recordset->position_ = 0;  // the first record, if there is one
    return recordset;
}

Recordset::Recordset(std::shared_ptr<Database> database, std::shared_ptr<RecordSource> source,
                     std::shared_ptr<Keyset> keys, int type, bool readOnly, QString name)
    : database_(std::move(database)),
      source_(std::move(source)),
      keys_(std::move(keys)),
      type_(type),
      readOnly_(readOnly),
      name_(std::move(name)),
      family_(NewFamily())
{
}

Recordset::~Recordset() = default;

void Recordset::Close()
{
    // The flag is set before the pointers are let go, and checkOpen tests it first, so that a
    // closed recordset never looks into its null database_. Clones hold shares of their own in the
    // keyset and the source and stay usable.
    closed_ = true;
    editMode_ = dbEditNone;
    keys_.reset();
    source_.reset();
    database_.reset();
}

void Recordset::checkOpen() const
{
    if (closed_ || !database_->isOpen())
        throw DaoError(err::ObjectInvalid);
}

bool Recordset::Updatable() const
{
    checkOpen();
    return !readOnly_;
}

// --- Position ----------------------------------------------------------------------------------

bool Recordset::BOF() const
{
    checkOpen();
    // A find that stands on a match has a current record, so BOF is false without looking at
    // position_, which is stale until place() runs. When every record is deleted, both BOF and
    // EOF_ are true wherever the position is.
    return foundAt_ < 0 && (position_ < 0 || !keys_->hasLive());
}

bool Recordset::EOF_() const
{
    checkOpen();
    return foundAt_ < 0 && (!keys_->reaches(position_) || !keys_->hasLive());
}

// Leaves the list of matches for the same record's entry among all records. This looks the key up
// in the whole keyset, the cost that finds among matches put off, so it is called only where the
// neighbours or the number of the record matter.
void Recordset::place() const
{
    if (foundAt_ < 0)
        return;
    position_ = keys_->entryOfKey(found_.keys[size_t(foundAt_)]);  // -1: deleted elsewhere before the keys were read
    foundAt_ = -1;
}

// Makes the first live entry from `from` on, in the direction of `step`, the current one. Running
// off the front leaves -1, which is BOF, and running off the end leaves size(), which is EOF. With
// entries 0 to 2 and entry 1 deleted, MoveNext from 0 calls settle(1, 1) and lands on 2; another
// MoveNext lands on 3, the end.
void Recordset::settle(qint64 from, int step)
{
    // A walk goes on only while the records are reached one after the other.
    if (step < 0 || (from != position_ && from != position_ + 1))
        keys_->letGoOfWalk();
    foundAt_ = -1;
    qint64 entry = from;
    while (entry >= 0 && keys_->reaches(entry) && keys_->isDeleted(entry))
        entry += step;
    // reaches() is asked rather than comparing with size(), so that a walk reads only as far as it
    // has come; size() is needed only once the end is met.
    position_ = keys_->reaches(entry) ? std::max<qint64>(entry, -1) : keys_->size();
    keys_->checkForChanges();
}

void Recordset::MoveFirst()
{
    checkOpen();
    dropPendingEdit();
    if (!keys_->hasLive())
        throw DaoError(err::NoCurrentRecord);
    if (!aboutToMove(1))
        return;
    settle(0, 1);
    moved();
}

void Recordset::MoveLast()
{
    checkOpen();
    dropPendingEdit();
    // Whether a last record exists and where it is depends on the full count, so unlike MoveFirst,
    // which asks hasLive(), this needs the number of all entries.
    if (keys_->liveCount() == 0)
        throw DaoError(err::NoCurrentRecord);
    if (!aboutToMove(4))
        return;
    settle(keys_->size() - 1, -1);
    moved();
}

void Recordset::MoveNext()
{
    // After a find among matches, "next" means the next record of the recordset, not the next
    // match, so the match's entry has to be known before one is added to it.
    place();
    if (EOF_())
        throw DaoError(err::NoCurrentRecord);
    if (!aboutToMove(3))
        return;
    dropPendingEdit();
    settle(position_ + 1, 1);
    moved();
}

void Recordset::MovePrevious()
{
    place();
    if (BOF())
        throw DaoError(err::NoCurrentRecord);
    if (!aboutToMove(2))
        return;
    dropPendingEdit();
    settle(position_ - 1, -1);
    moved();
}

void Recordset::Move(qint32 rows, const QByteArray& start)
{
    checkOpen();
    if (!aboutToMove(9))
        return;
    // Move 0 without a bookmark stays on the record but saves a pending edit, where the other
    // moves drop it. With no edit pending it only makes sure that there is a current record, and
    // has rows that were read before looked at again if the file changed.
    if (rows == 0 && start.isEmpty()) {
        if (editMode_ != dbEditNone)
            Update();
        else
            checkCurrent();
        keys_->checkForChanges();
        moved();
        return;
    }
    // With a bookmark the count starts at its record, and the recordset need not have a current
    // record of its own.
    if (!start.isEmpty())
        position_ = entryOfBookmark(start);
    else
        checkCurrent();
    dropPendingEdit();
    const int step = rows > 0 ? 1 : -1;
    qint64 entry = position_;
    // Deleted entries are stepped over without being counted. From entry 1 with entry 2 deleted,
    // Move 2 goes to 3 as the first step and to 4 as the second. The loop also ends when it leaves
    // the entries at either side, and settle() then makes that BOF or EOF.
    for (qint32 moved = 0; moved != rows && entry >= 0 && entry < keys_->size(); moved += step) {
        entry += step;
        while (entry >= 0 && entry < keys_->size() && keys_->isDeleted(entry))
            entry += step;
    }
    settle(entry, step);
    moved();
}

qint32 Recordset::AbsolutePosition() const
{
    checkOpen();
    place();
    if (position_ < 0 || position_ >= keys_->size() || keys_->isDeleted(position_))
        return -1;
    // Positions count live records only: at entry 3 with entry 1 deleted, the position is 3 - 1 =
    // 2. setAbsolutePosition goes the other way through entryOfPosition.
    return qint32(position_ - keys_->deletedBefore(position_));
}

void Recordset::setAbsolutePosition(qint32 position)
{
    checkOpen();
    if (position < 0 || position >= keys_->liveCount())
        throw DaoError(err::InvalidArgument);
    if (!aboutToMove(9))
        return;
    dropPendingEdit();
    settle(keys_->entryOfPosition(position), 1);
    moved();
}

float Recordset::PercentPosition() const
{
    const qint32 position = AbsolutePosition();
    const qint64 count = keys_->liveCount();
    return position < 0 || count == 0 ? 0.0f : float(position) * 100.0f / float(count);
}

void Recordset::setPercentPosition(float percent)
{
    checkOpen();
    const qint64 count = keys_->liveCount();
    if (count == 0)
        throw DaoError(err::NoCurrentRecord);
    // The clamp keeps both ends on a record: of 8 records, 50 percent gives position 4, while 100
    // percent would give 8, one past the last, and becomes 7.
    setAbsolutePosition(qint32(std::clamp<qint64>(qint64(percent / 100.0f * float(count)), 0, count - 1)));
}

qint32 Recordset::RecordCount() const
{
    checkOpen();
    return qint32(keys_->liveCount());
}

// --- Fields ------------------------------------------------------------------------------------

void Recordset::checkCurrent() const
{
    checkOpen();
    // Beyond checking, this turns a match of a find into an entry, so callers may use position_
    // directly afterwards. Having no record at all and standing on one deleted through this
    // recordset or a clone raise different errors.
    place();
    if (position_ < 0 || !keys_->reaches(position_))
        throw DaoError(err::NoCurrentRecord);
    if (keys_->isDeleted(position_))
        throw DaoError(err::RecordDeleted);
}

int Recordset::columnOf(QAnyStringView name) const
{
    checkOpen();
    // The names asked for so far are tried in a ring that starts after the last hit. Code that
    // reads the same fields in the same order for each record then hits at the first comparison:
    // after A of A, B, C, the search begins with B. The ring ends with the last name itself, and
    // with no names yet the loop, and its division by count, is not entered.
    const size_t count = columnByName_.size();
    for (size_t i = 1; i <= count; ++i) {
        const size_t at = (lastName_ + i) % count;
        if (columnByName_[at].spells(name)) {
            lastName_ = at;
            return columnByName_[at].column;
        }
    }
    const QString spelt = name.toString();
    // This throws for an unknown name before anything is stored, so only names that have a column
    // enter the list.
    const int column = findColumn(spelt);
    columnByName_.push_back({spelt, spelt.toUtf8(), column});
    lastName_ = count;
    return column;
}

bool Recordset::NameAsked::spells(QAnyStringView asked) const
{
    // The spelling must match exactly, case included; a name in another case gets an entry of its
    // own by way of findColumn, which ignores case. UTF-8 names are compared as bytes so that no
    // QString is made for each field read.
    return asked.visit([this](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView> || std::is_same_v<View, QLatin1StringView>)
            return view == name;
        else  // UTF-8
            return view.size() == utf8.size() && std::memcmp(view.data(), utf8.constData(), size_t(utf8.size())) == 0;
    });
}

int Recordset::findColumn(const QString& name) const
{
    const auto& columns = source_->columns();
    const auto find = [&](auto&& matches) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (matches(columns[i]))
                return int(i);
        return -1;
    };
    // The search goes from the most exact meaning to the loosest, and the first column that fits
    // wins. The whole name comes first, so a field whose own name contains a dot is found before
    // the dot is taken as a separator.
    int column = find([&](const SourceColumn& c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
    const qsizetype dot = name.lastIndexOf('.');
    if (column < 0 && dot > 0) {
        // "TEQ.TEQNA" names the column of that table; "A.G_TZZPC" also the field "G_TZZPC".
        const QString qualifier = name.left(dot);
        const QString field = name.mid(dot + 1);
        column = find([&](const SourceColumn& c) {
            return c.table >= 0 && c.baseColumn.compare(field, Qt::CaseInsensitive) == 0
                   && source_->tables()[size_t(c.table)].alias.compare(qualifier, Qt::CaseInsensitive) == 0;
        });
        if (column < 0)
            column = find([&](const SourceColumn& c) { return c.name.compare(field, Qt::CaseInsensitive) == 0; });
    }
    // Last comes the column's name in its table, which finds a field that the select list renamed.
    if (column < 0)
        column = find([&](const SourceColumn& c) { return c.baseColumn.compare(name, Qt::CaseInsensitive) == 0; });
    if (column < 0)
        throw DaoError(err::ItemNotFound, name);
    return column;
}

QVariant Recordset::currentValue(int column) const
{
    const SourceColumn& description = source_->columns()[size_t(column)];
    // While an edit or a new record is pending, the buffer is what is read, so a field just set
    // gives its new value back. In AddNew no current record is needed for that.
    if (editMode_ != dbEditNone)
        return JetValue(buffer_[column], description.type, description.name);
    // On a match of a find, checkCurrent is left out on purpose: it would call place() and look
    // the key up among all records, just to read one field.
    if (foundAt_ < 0)
        checkCurrent();
    const auto row = CurrentRow(*keys_, position_, found_.keys, foundAt_, column);
    if (!row)
        throw DaoError(err::RecordDeleted);
    return JetValue(row->value(column), description.type, description.name);
}

void Recordset::setBufferValue(int column, const QVariant& value)
{
    checkOpen();
    if (editMode_ == dbEditNone)
        throw DaoError(err::UpdateWithoutEdit);
    const SourceColumn& description = source_->columns()[size_t(column)];
    // A computed column has no table to write to, and a counter's value is not for the caller to
    // set.
    if (description.table < 0 || description.counter)
        throw DaoError(err::FieldNotUpdatable, description.name);
    buffer_[column] = StorageValue(value, description.type, description.name);
    // The mark is set even when the value equals the old one. Update writes the marked columns
    // only and checks only these for another writer's change.
    changed_[size_t(column)] = true;
}

QString RecordsetField::Name() const { return recordset_->source_->columns()[size_t(column_)].name; }

int RecordsetField::Type() const
{
    const int type = recordset_->source_->columns()[size_t(column_)].type;
    // A computed column of no declared type has type 0 and is reported as text.
    return type != 0 ? type : dbText;
}

qint32 RecordsetField::Size() const { return recordset_->source_->columns()[size_t(column_)].size; }

qint32 RecordsetField::Attributes() const
{
    const SourceColumn& column = recordset_->source_->columns()[size_t(column_)];
    return column.attributes;
}

QString RecordsetField::SourceTable() const
{
    const SourceColumn& column = recordset_->source_->columns()[size_t(column_)];
    return column.table < 0 ? QString() : recordset_->source_->tables()[size_t(column.table)].name;
}

QString RecordsetField::SourceField() const { return recordset_->source_->columns()[size_t(column_)].baseColumn; }

bool RecordsetField::DataUpdatable() const
{
    const SourceColumn& column = recordset_->source_->columns()[size_t(column_)];
    return !recordset_->readOnly_ && column.table >= 0 && !column.counter;
}

QVariant RecordsetField::Value() const { return recordset_->currentValue(column_); }

void RecordsetField::setValue(const QVariant& value) { recordset_->setBufferValue(column_, value); }

qint32 RecordsetField::FieldSize() const
{
    const QVariant value = Value();
    // Binary values are measured in bytes, all others by the length of their text form, so the
    // number 125 has size 3. Null has size 0.
    if (value.typeId() == QMetaType::QByteArray)
        return qint32(value.toByteArray().size());
    return value.isNull() ? 0 : qint32(value.toString().size());
}

int RecordsetFields::Count() const
{
    recordset_->checkOpen();
    return int(recordset_->source_->columns().size());
}

RecordsetField RecordsetFields::operator()(int index) const
{
    if (index < 0 || index >= Count())
        throw DaoError(err::ItemNotFound, QString::number(index));
    return RecordsetField(recordset_, index);
}

RecordsetField RecordsetFields::operator()(QAnyStringView name) const
{
    return RecordsetField(recordset_, recordset_->columnOf(name));
}

// --- Finding -----------------------------------------------------------------------------------

QString Recordset::sqliteCriteria(const QString& criteria) const
{
    return JetCriteriaToSqlite(criteria, database_->links(), source_->fieldNames());
}

void Recordset::find(const QString& criteria, qint64 from, int step)
{
    checkOpen();
    if (!aboutToMove(8))
        return;
    dropPendingEdit();
    qint64 entry = -1;
    try {
        // The pair is replaced only after the translation succeeded, so criteria with a fault
        // leave the previous pair whole.
        if (criteria != criteria_.jet)  // a FindNext loop gives the same criteria every time
            criteria_ = {criteria, sqliteCriteria(criteria)};
        entry = keys_->nextMatch(criteria_.sqlite, from, step);
    } catch (const VbError& error) {
        throw CriteriaError(error, criteria);
    }
    noMatch_ = entry < 0;
    // Without a match the record stays current, and moved() is not called; a pending edit has been
    // dropped all the same.
    if (noMatch_)
        return;
    settle(entry, step);
    moved();
}

// Finds without reading the keys of every record. A new find asks for the first keys of the
// matching rows in record order and stands on one of them by foundAt_; a continuing one only steps
// in that list. With 3 matches, FindLast sets foundAt_ to 2 and FindPrevious then 1. Stepping past
// either end sets noMatch_ and stays on the match.
void Recordset::findAmongMatches(const QString& criteria, int step, bool continuing)
{
    if (!aboutToMove(8))
        return;
    dropPendingEdit();
    if (continuing) {
        const qint64 next = foundAt_ + step;
        noMatch_ = next < 0 || next >= qint64(found_.keys.size());
        if (!noMatch_) {
            foundAt_ = next;
            moved();
        }
        return;
    }
    std::vector<qint64> matches;
    try {
        if (criteria != criteria_.jet)
            criteria_ = {criteria, sqliteCriteria(criteria)};
        matches = keys_->matchingKeys(criteria_.sqlite);
    } catch (const VbError& error) {
        throw CriteriaError(error, criteria);
    }
    noMatch_ = matches.empty();
    if (noMatch_)
        return;  // the position stays
    found_ = {std::move(matches), database_->connection().changeStamp()};
    foundAt_ = step > 0 ? 0 : qint64(found_.keys.size()) - 1;
    moved();
}

void Recordset::VisitMatching(const QString& criteria, const QStringList& fields,
                              const std::function<void(const QVariantList&)>& visit)
{
    checkOpen();
    std::vector<int> columns;
    for (const QString& field : fields)
        columns.push_back(columnOf(field));
    QVariantList row(qsizetype(columns.size()));
    // With the keys already read, or none to read, a clone does the searching: it has no move
    // watcher and a position of its own, so this recordset neither moves nor loses a pending edit.
    // Otherwise one statement reads the wanted values directly, and the keys stay unread.
    if (keys_->filled() || !source_->keyed()) {
        const RecordsetPtr clone = Clone();
        for (clone->FindFirst(criteria); !clone->NoMatch(); clone->FindNext(criteria)) {
            for (size_t i = 0; i < columns.size(); ++i)
                row[qsizetype(i)] = clone->currentValue(columns[i]);
            // The same list is filled again for the next record, so a visitor that keeps it must
            // take a copy.
            visit(row);
        }
        return;
    }
    QString condition;
    try {
        condition = sqliteCriteria(criteria);
    } catch (const VbError& error) {
        throw CriteriaError(error, criteria);
    }
    Statement matching = database_->connection().prepare(source_->matchValuesStatement(condition, columns));
    source_->bindValues(matching);
    while (matching.step()) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const SourceColumn& description = source_->columns()[size_t(columns[i])];
            row[qsizetype(i)] = JetValue(matching.value(int(i)), description.type, description.name);
        }
        visit(row);
    }
}

bool Recordset::continuesFoundMatches(const QString& criteria) const
{
    // Once the file changed, which rows match is worked out again over all the records.
    return foundAt_ >= 0 && criteria == criteria_.jet && found_.stamp == database_->connection().changeStamp();
}

void Recordset::FindFirst(const QString& criteria)
{
    checkOpen();
    if (!keys_->filled())
        findAmongMatches(criteria, 1, false);
    else
        find(criteria, 0, 1);
}

void Recordset::FindLast(const QString& criteria)
{
    checkOpen();
    if (!keys_->filled())
        findAmongMatches(criteria, -1, false);
    else
        find(criteria, keys_->size() - 1, -1);
}

void Recordset::FindNext(const QString& criteria)
{
    checkOpen();
    if (continuesFoundMatches(criteria))
        return findAmongMatches(criteria, 1, true);
    place();
    find(criteria, std::max<qint64>(position_ + 1, 0), 1);
}

void Recordset::FindPrevious(const QString& criteria)
{
    checkOpen();
    if (continuesFoundMatches(criteria))
        return findAmongMatches(criteria, -1, true);
    place();
    // At EOF position_ equals size(), so the search starts with the last record: with 5 entries,
    // at 4. From the first record it starts at -1 and finds nothing.
    find(criteria, std::min(position_, keys_->size()) - 1, -1);
}

void Recordset::setIndex(const QString& name)
{
    checkOpen();
    if (type_ != dbOpenTable)
        throw DaoError(err::NotSupportedForType);
    const IndexPtr index = database_->TableDefs(name_)->Indexes(name);
    QStringList order;
    for (const QString& field : index->Fields().names())
        order << QuoteName(field);
    const QString select = database_->translate(QStringLiteral("SELECT * FROM [%1]").arg(name_))
                           + QStringLiteral(" ORDER BY ") + order.join(',');
    // A new order needs a new source and keyset; clones made before keep the old ones. The family
    // number stays, because a bookmark names a row by its rowid and not by its place in the order.
    source_ = std::make_shared<RecordSource>(*database_, select);
    keys_ = std::make_shared<Keyset>(source_, database_->connection(), Keyset::Fill::Now);
    index_ = index->Name;
    settle(0, 1);
}

void Recordset::Seek(const QString& comparison, const QVariantList& keys)
{
    checkOpen();
    if (type_ != dbOpenTable)
        throw DaoError(err::NotSupportedForType);
    static const QStringList comparisons = {"=", ">=", ">", "<=", "<"};
    if (index_.isEmpty() || !comparisons.contains(comparison.trimmed()) || keys.isEmpty())
        throw DaoError(err::InvalidArgument);
    dropPendingEdit();
    // Fewer keys than the index has fields are compared with its leading fields, and keys beyond
    // the fields are ignored.
    const QStringList fields = database_->TableDefs(name_)->Indexes(index_)->Fields().names().mid(0, keys.size());
    QStringList columns, parameters;
    for (int i = 0; i < fields.size(); ++i) {
        columns << QuoteName(fields[i]);
        parameters << QStringLiteral("?%1").arg(i + 1);
    }
    // For "<" and "<=" the order is turned round, so that LIMIT 1 gives the nearest row below and
    // not the lowest of all. Among 10, 20 and 30, seeking "<" 25 gives 20; in ascending order it
    // would give 10.
    const bool backwards = comparison.trimmed().startsWith('<');
    // Several fields are compared as one row value, the first deciding and the next only on a tie:
    // (2, 1) is greater than (1, 9). Giving all five parts to one arg call keeps a percent sign in
    // a name from being taken for a later placeholder.
    const QString sql =
        QStringLiteral("SELECT rowid FROM %1 WHERE (%2) %3 (%4) ORDER BY %5 LIMIT 1")
            .arg(QuoteName(name_), columns.join(','), comparison.trimmed(), parameters.join(','),
                 columns.join(backwards ? QStringLiteral(" DESC,") : QStringLiteral(",")) + (backwards ? " DESC" : ""));
    Statement seek = database_->connection().prepare(sql);
    for (int i = 0; i < fields.size(); ++i)
        seek.bind(i + 1, keys[i]);
    // The statement reads the table as it is now, so it may find a row that the keyset does not
    // hold; that counts as no match.
    const qint64 entry = seek.step() ? keys_->entryOfKey(seek.int64(0)) : -1;
    noMatch_ = entry < 0;
    if (!noMatch_)
        settle(entry, 1);
}

// --- Bookmarks, clones, requery ------------------------------------------------------------

QByteArray Recordset::Bookmark() const
{
    checkCurrent();
    keys_->noteBookmarked(position_);
    return BookmarkOf(family_, keys_->identity(position_));
}

qint64 Recordset::entryOfBookmark(const QByteArray& bookmark) const
{
    checkOpen();
    constexpr qsizetype head = sizeof(quint32);
    constexpr qsizetype width = sizeof(qint64);
    // A bookmark needs the family number and at least one whole key, so 12, 20 or 28 bytes pass
    // and 16 do not. The length is tested before the family number is read from the bytes.
    if (bookmark.size() < head + width || (bookmark.size() - head) % width != 0
        || qFromLittleEndian<quint32>(bookmark.constData()) != family_)
        throw DaoError(err::InvalidBookmark);  // another recordset's bookmark, or none at all
    std::vector<qint64> identity;
    for (qsizetype at = head; at < bookmark.size(); at += width)
        identity.push_back(qFromLittleEndian<qint64>(bookmark.constData() + at));
    const qint64 entry = keys_->entryOfIdentity(identity);
    if (entry < 0)
        throw DaoError(err::InvalidBookmark);  // a row a requery no longer found
    if (keys_->isDeleted(entry))
        throw DaoError(err::RecordDeleted);
    return entry;
}

void Recordset::setBookmark(const QByteArray& bookmark)
{
    // The bookmark is resolved before the watcher is asked and the edit dropped, so a bookmark
    // that is refused changes nothing.
    const qint64 entry = entryOfBookmark(bookmark);
    if (!aboutToMove(9))
        return;
    dropPendingEdit();
    position_ = entry;
    foundAt_ = -1;
    keys_->checkForChanges();
    moved();
}

RecordsetPtr Recordset::Clone()
{
    checkOpen();
    // A walk reads the shared keys for one position that goes forward record by record. A clone
    // brings a second position, so the rest of the keys is read first.
    keys_->letGoOfWalk();
    RecordsetPtr clone(new Recordset(database_, source_, keys_, type_, readOnly_, name_));
    clone->index_ = index_;
    // The clone takes over the family number in place of the new one its constructor drew, which
    // lets bookmarks pass between the two.
    clone->family_ = family_;
    database_->registerRecordset(clone);
    return clone;
}

void Recordset::FillCache(qint32 rows, const QByteArray& start)
{
    checkOpen();
    place();
    const qint64 first = start.isEmpty() ? position_ : entryOfBookmark(start);
    if (first >= 0 && rows > 0)
        keys_->readWhole(first, std::min(keys_->size(), first + rows));
}

void Recordset::Requery()
{
    checkOpen();
    dropPendingEdit();
    if (source_->copiedQuery()) {
        // The copy is made again from the query it came from, not from the old copy, which would
        // give the old rows back. With the new family number, bookmarks into the old copy are
        // refused instead of naming some other row by the same key. For other types the family
        // stays and bookmarks go on working by key.
        source_ = RecordSource::CopyOfRows(*database_, source_->copiedQuery());
        family_ = NewFamily();  // the rows are new copies
    }
    keys_ = std::make_shared<Keyset>(source_, database_->connection(), KeysetFill(type_, *source_));
    if (!keys_->filled())
        database_->registerPendingKeys(keys_);
    // The entry number belonged to the keyset just replaced and would name another record in the
    // new one.
    lastModified_ = -1;
    ++requeries_;
    settle(0, 1);
    moved();  // the record it stands on now is the first: what is bound to it follows
}

bool Recordset::RecordsCurrent() const { return !closed_ && keys_ && keys_->keysCurrent(); }

// --- Changes -----------------------------------------------------------------------------------

void Recordset::setMoveWatcher(std::function<bool(int action)> before, std::function<void()> after)
{
    // The first function may forbid a move by returning false. MoveFirst, MovePrevious, MoveNext
    // and MoveLast pass it 1 to 4, the finds 8, and Move, setAbsolutePosition and setBookmark 9.
    beforeMove_ = std::move(before);
    afterMove_ = std::move(after);
}

bool Recordset::aboutToMove(int action) { return !beforeMove_ || beforeMove_(action); }

void Recordset::moved()
{
    // A copy: the watcher may be replaced while it runs.
    if (const std::function<void()> after = afterMove_)
        after();
}

QByteArray Recordset::LastModified() const
{
    checkOpen();
    if (lastModified_ < 0)
        throw DaoError(err::NoCurrentRecord);
    return BookmarkOf(family_, keys_->identity(lastModified_));
}

void Recordset::dropPendingEdit()
{
    editMode_ = dbEditNone;
    buffer_.clear();
    editedFrom_.clear();
    changed_.clear();
}

void Recordset::Edit()
{
    checkCurrent();
    if (readOnly_)
        throw DaoError(err::ReadOnly);
    // The record as this recordset read it, which is what its user saw: another writer's change
    // since then is found at Update.
    const auto row = keys_->row(position_, Keyset::AllColumns);
    if (!row)
        throw RecordDeletedSinceRead();
    // The whole row is taken, since every field is read from the buffer while the edit lasts. The
    // second list keeps the values as they were read, for changedSinceEdit to compare with.
    buffer_ = row->values();
    editedFrom_ = buffer_;
    changed_.assign(size_t(buffer_.size()), false);
    editMode_ = dbEditInProgress;
}

void Recordset::AddNew()
{
    checkOpen();
    if (readOnly_)
        throw DaoError(err::ReadOnly);
    const int count = int(source_->columns().size());
    // The fields begin as Null and unmarked. Those never set are left out of the INSERT, so the
    // table's defaults apply to them. The position does not change.
    buffer_ = QVariantList(count);
    changed_.assign(size_t(count), false);
    editMode_ = dbEditAdd;
}

void Recordset::CancelUpdate()
{
    checkOpen();
    if (editMode_ == dbEditNone)
        throw DaoError(err::UpdateWithoutEdit);
    dropPendingEdit();
}

void Recordset::Update()
{
    checkOpen();
    if (editMode_ == dbEditNone)
        throw DaoError(err::UpdateWithoutEdit);
    if (editMode_ == dbEditAdd)
        insertBuffer();
    else
        updateBuffer();
    // Reached only when the write succeeded: after an error the edit is still pending, so its
    // values can be corrected and Update called again, or CancelUpdate can drop it.
    dropPendingEdit();
}

bool Recordset::changedSinceEdit(const QVariantList& stored) const
{
    // Only fields this edit writes can conflict. If another writer changed B while this edit sets
    // A, both changes are kept; if both set A, the update is refused.
    for (size_t c = 0; c < changed_.size(); ++c)
        if (changed_[c] && stored[int(c)] != editedFrom_[int(c)])
            return true;
    return false;
}

void Recordset::updateBuffer()
{
    const auto& columns = source_->columns();
    database_->atomically([&](Connection& connection) {
        // Another writer's change since Edit to a field this edit writes is never written over;
        // the record as stored is read into this recordset, so that an Edit after the refusal
        // starts from it.
        const auto row = keys_->storedRow(position_);
        if (!row)
            throw RecordDeletedSinceRead();
        if (changedSinceEdit(row->values()))
            throw DaoError(err::WriteConflict);
        const std::vector<qint64> rowKeys = row->keys(source_->keyWidth());
        // Each changed field goes to its own table, by that table's key.
        for (size_t table = 0; table < source_->tables().size(); ++table) {
            QStringList assignments;
            QVariantList values;
            for (size_t c = 0; c < columns.size(); ++c) {
                if (!changed_[c] || columns[c].table != int(table))
                    continue;
                assignments << QuoteName(columns[c].baseColumn) + QStringLiteral(" = ?");
                values << buffer_[int(c)];
            }
            if (assignments.isEmpty())
                continue;
            // A table joined by LEFT JOIN has no row, and so no rowid, where nothing matched;
            // there is then nothing to update. This may come up after an earlier table was
            // written, which is why the whole loop runs inside atomically.
            if (rowKeys[table] == Keyset::NoKey)
                throw DaoError(err::FieldNotUpdatable, source_->tables()[table].alias);
            const auto& target = source_->tables()[table];
            values << rowKeys[table];
            Statement update = connection.prepare(
                QStringLiteral("UPDATE %1.%2 SET %3 WHERE rowid = ?")
                    .arg(QuoteName(target.schema), QuoteName(target.name), assignments.join(QLatin1String(", "))));
            if (update.bindAll(values).run() == 0)
                throw RecordDeletedSinceRead();
        }
    });
    lastModified_ = position_;
}

void Recordset::insertBuffer()
{
    const auto& columns = source_->columns();
    QStringList names, parameters;
    QVariantList values;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!changed_[c])
            continue;
        // This refuses fields of joined tables and computed columns (-1) alike.
        if (columns[c].table != 0)  // a new record is a row of the first table
            throw DaoError(err::FieldNotUpdatable, columns[c].name);
        names << QuoteName(columns[c].baseColumn);
        parameters << QStringLiteral("?");
        values << buffer_[int(c)];
    }
    const auto& target = source_->tables().front();
    const QString into = QuoteName(target.schema) + QLatin1Char('.') + QuoteName(target.name);
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(into)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(into, names.join(','), parameters.join(','));
    Connection& connection = database_->connection();
    // Pending keys are read before the row exists. Read afterwards they would already include it,
    // and append would enter it a second time.
    database_->readPendingKeys();
    connection.prepare(sql).bindAll(values).run();
    // SQLite keeps the last rowid per connection, so it is fetched before another insert can
    // replace it. The new entry goes to the end whatever the order is, and the current record
    // stays; LastModified gives the bookmark to reach the new one.
    lastModified_ = keys_->append(sqlite3_last_insert_rowid(connection.handle()));
}

void Recordset::Delete()
{
    checkCurrent();
    if (readOnly_)
        throw DaoError(err::ReadOnly);
    dropPendingEdit();
    // The keys must be read while the row is still there: the deletion is noted by entry number,
    // and in keys read afterwards that number would belong to the record that followed.
    database_->readPendingKeys();
    // In a join, only the row of the first table is deleted; the rows joined to it stay.
    const auto& target = source_->tables().front();
    Statement remove = database_->connection().prepare(
        QStringLiteral("DELETE FROM %1.%2 WHERE rowid = ?1").arg(QuoteName(target.schema), QuoteName(target.name)));
    if (remove.bind(1, keys_->firstKey(position_)).run() == 0)
        throw DaoError(err::RecordDeleted);
    // The position stays on the deleted entry: reading a field raises RecordDeleted until a move
    // leaves it, and MoveNext goes to the record that followed. The entry keeps its number, so the
    // positions of clones remain right.
    keys_->markDeleted(position_);
}

}  // namespace dao
