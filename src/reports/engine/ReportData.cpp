/*
 * Serves a report's records from memory, from a record set or from one forward statement, and
 * copies chosen columns of a source into memory. The record set source keeps its place in row_ and
 * key_: reach moves by place and KeyedValue by bookmark, and each drops what the other left. Its
 * const methods move that shared place, so reading a value can change where the record set stands.
 * The stream source steps its statement in HasRow, which Value calls too.
 */
#include "reports/engine/ReportData.h"

#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetTypes.h"
#include "platform/dao/RecordSource.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace {

// The first match wins: of two columns whose names differ only in case, the later one is not found
// by name.
int FindColumn(const QStringList& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

}  // namespace

int ReportTableSource::ColumnIndex(const QString& name) const { return FindColumn(columns_, name); }

int ReportGeneratedSource::ColumnIndex(const QString& name) const { return FindColumn(columns_, name); }

ReportRecordsetSource::ReportRecordsetSource(std::shared_ptr<dao::Database> database, QString query)
    : database_(std::move(database)), query_(std::move(query))
{
    openAtFirst();
    const int count = records_->Fields().Count();
    for (int i = 0; i < count; ++i)
        columns_ << records_->Fields(i).Name();
}

ReportRecordsetSource::~ReportRecordsetSource() { records_->Close(); }

int ReportRecordsetSource::ColumnIndex(const QString& name) const { return FindColumn(columns_, name); }

int ReportRecordsetSource::RowCount() const { return records_->RecordCount(); }

bool ReportRecordsetSource::HasRow(int row) const { return reach(row); }

QString ReportRecordsetSource::Value(int row, int column) const
{
    if (row != row_)
        reach(row);
    return records_->Fields(column).Value().toString();
}

QByteArray ReportRecordsetSource::Key(int row) const
{
    if (row != row_)
        reach(row);
    return records_->Bookmark();
}

std::optional<QString> ReportRecordsetSource::KeyedValue(const QByteArray& key, int column) const
{
    try {
        if (key != key_) {
            // Emptied before the move and set only after it, so that when setBookmark raises, no
            // later call takes this key for one already reached.
            key_.clear();
            // From here record 0 opens the query again and record 5 is reached by its position.
            row_ = -2;  // a place from which no step by place goes on to the next record
            records_->setBookmark(key);
            key_ = key;
        }
        return records_->Fields(column).Value().toString();
    } catch (const VbError& error) {
        if (error.Number != dao::err::RecordDeleted)
            throw;
        return std::nullopt;
    }
}

bool ReportRecordsetSource::Gone(int row) const
{
    // A place past the end holds no record, so it does not count as deleted.
    if (row != row_ && !reach(row))
        return false;
    key_.clear();
    try {
        // Read for its error alone: RecordDeleted means the record is gone, and any other error
        // goes on to the caller.
        records_->Fields(0).Value();
        return false;
    } catch (const VbError& error) {
        if (error.Number != dao::err::RecordDeleted)
            throw;
        return true;
    }
}

bool ReportRecordsetSource::Reread() const
{
    if (records_->RecordsCurrent())
        return false;
    key_.clear();
    openAtFirst();
    return true;
}

ReportStreamSource::ReportStreamSource(std::shared_ptr<dao::Database> database, const QString& query)
    : database_(std::move(database)),
      source_(std::make_shared<dao::RecordSource>(*database_, database_->translate(query))),
      columns_(source_->fieldNames()),
      rows_(std::make_unique<dao::Statement>(database_->connection().prepareOnce(source_->select())))
{
    source_->bindValues(*rows_);
}

// Defined here because the header only declares dao::Statement, and unique_ptr needs the whole
// type to destroy it.
ReportStreamSource::~ReportStreamSource() = default;

int ReportStreamSource::ColumnIndex(const QString& name) const { return FindColumn(columns_, name); }

int ReportStreamSource::RowCount() const
{
    // The count has its own statement, bound to the same values, so the walk in rows_ does not
    // move.
    dao::Statement count = database_->connection().prepareOnce("SELECT count(*) FROM (" + source_->select() + ")");
    source_->bindValues(count);
    return count.step() ? int(count.int64(0)) : 0;
}

bool ReportStreamSource::HasRow(int row) const
{
    // row_ starts at -1, so HasRow(0) makes the first step. With 3 records, HasRow(3) steps to the
    // end and gives false, also when asked again; HasRow(4) raises.
    if (row == row_ + 1 && more_) {
        more_ = rows_->step();
        row_ = row;
    } else if (row != row_) {
        throw dao::DaoError(dao::err::InvalidOperation);
    }
    return more_;
}

QString ReportStreamSource::Value(int row, int column) const
{
    if (!HasRow(row))
        throw dao::DaoError(dao::err::NoCurrentRecord);
    const dao::SourceColumn& field = source_->columns()[size_t(column)];
    return dao::JetValue(rows_->value(column), field.type, field.name).toString();
}

// A new record set reads its records with a walk that holds only the page it stands on.
void ReportRecordsetSource::openAtFirst() const
{
    if (records_)
        records_->Close();
    records_ = database_->OpenRecordset(query_, dao::dbOpenDynaset);
    // An empty record set is at BOF and EOF at once and has no first record to move to; reach(0)
    // then gives false.
    if (!(records_->BOF() && records_->EOF_()))
        records_->MoveFirst();
    row_ = 0;
}

bool ReportRecordsetSource::reach(int row) const
{
    key_.clear();
    // From record 4, reach(5) is one MoveNext. When 4 was the last, row_ becomes 5, the end, and
    // the result is false. The EOF test keeps a further step from moving past the end.
    if (row == row_ + 1 && !records_->EOF_()) {
        records_->MoveNext();
        row_ = row;
    } else if (row == 0 && row_ != 0) {
        openAtFirst();
    } else if (row != row_) {
        // A place out of range is refused before anything moves, so row_ still tells where the
        // record set stands.
        if (row < 0 || row >= records_->RecordCount())
            return false;
        records_->setAbsolutePosition(row);
        row_ = row;
    }
    return !records_->EOF_();
}

ReportTableSource ReportTableOf(const ReportDataSource& source, const QStringList& columns)
{
    QStringList kept;
    std::vector<int> from;
    for (const QString& name : columns) {
        const int column = source.ColumnIndex(name);
        // Asked for "Name", "NAME" and a column the source lacks, this keeps "Name" alone, spelled
        // as asked for.
        if (column >= 0 && FindColumn(kept, name) < 0) {
            kept << name;
            from.push_back(column);
        }
    }
    std::vector<QStringList> rows;
    // HasRow comes before the values of each row and rows go up by one, the order a stream source
    // needs.
    for (int row = 0; source.HasRow(row); ++row) {
        QStringList values;
        values.reserve(qsizetype(from.size()));
        for (const int column : from)
            values << source.Value(row, column);
        rows.push_back(std::move(values));
    }
    return ReportTableSource(std::move(kept), std::move(rows));
}
