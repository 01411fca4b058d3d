#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dao {
class Database;
class Recordset;
class RecordSource;
class Statement;
}  // namespace dao

// The records a report prints: named columns of texts, read by row and column.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    // The column of a field name (compared without regard to case), -1 when there is none.
    virtual int ColumnIndex(const QString& name) const = 0;
    virtual int RowCount() const = 0;
    // Is there a record `row`?  Going through the records in order, ask this rather than
    // RowCount: a source that reads its records as they are reached need not count them first.
    virtual bool HasRow(int row) const { return row < RowCount(); }
    virtual QString Value(int row, int column) const = 0;
    // A name of record `row`, asked for as the records are gone through in order, that reaches the
    // same record later however the records changed meanwhile.  Empty for a source whose records
    // do not change: its records are reached again by their place.
    virtual QByteArray Key(int) const { return {}; }
    // The value of `column` in the record `key` names; nothing when that record is gone since.
    virtual std::optional<QString> KeyedValue(const QByteArray&, int) const { return std::nullopt; }
    // Was record `row` deleted elsewhere since the records were read?  A walk in order passes it by.
    virtual bool Gone(int) const { return false; }
    // Reads the records of the same query again when the file changed since they were read, so
    // that they are what the file holds now: records deleted elsewhere go, those added come, and the
    // rows and keys given before reach nothing.  False when nothing was read again.
    virtual bool Reread() const { return false; }
};

// Rows held in memory.
class ReportTableSource : public ReportDataSource {
public:
    ReportTableSource() = default;
    ReportTableSource(QStringList columns, std::vector<QStringList> rows)
        : columns_(std::move(columns)), rows_(std::move(rows))
    {
    }
    int ColumnIndex(const QString& name) const override;
    int RowCount() const override { return int(rows_.size()); }
    QString Value(int row, int column) const override { return rows_[size_t(row)].value(column); }

private:
    QStringList columns_;
    std::vector<QStringList> rows_;
};

// Rows computed on demand, for reports over records that are not held anywhere.
class ReportGeneratedSource : public ReportDataSource {
public:
    ReportGeneratedSource(QStringList columns, int rows, std::function<QString(int row, int column)> value)
        : columns_(std::move(columns)), rows_(rows), value_(std::move(value))
    {
    }
    int ColumnIndex(const QString& name) const override;
    int RowCount() const override { return rows_; }
    QString Value(int row, int column) const override { return value_(row, column); }

private:
    QStringList columns_;
    int rows_;
    std::function<QString(int, int)> value_;
};

// The records of a query read from its database as they are reached, so that a report over any
// number of them holds only the current one: only the fields asked for are read.  Going through
// them in order reads each once; going back to the first reads the query again from the start,
// and any other step reaches its record by position.  A record's key is its bookmark, which
// reaches it (or tells it deleted) whatever was added or deleted elsewhere since; a walk by keys
// must not go back to the first record by place, which opens the query anew.
class ReportRecordsetSource : public ReportDataSource {
public:
    // Opens the query (a Jet SELECT) on `database`, raising its VbError when it cannot.
    ReportRecordsetSource(std::shared_ptr<dao::Database> database, QString query);
    ~ReportRecordsetSource() override;
    int ColumnIndex(const QString& name) const override;
    int RowCount() const override;
    bool HasRow(int row) const override;
    QString Value(int row, int column) const override;
    QByteArray Key(int row) const override;
    std::optional<QString> KeyedValue(const QByteArray& key, int column) const override;
    bool Gone(int row) const override;
    bool Reread() const override;

private:
    void openAtFirst() const;
    bool reach(int row) const;

    std::shared_ptr<dao::Database> database_;
    QString query_;
    QStringList columns_;
    mutable std::shared_ptr<dao::Recordset> records_;
    mutable int row_ = 0;     // the record the record set stands on (or the end, past the last)
    mutable QByteArray key_;  // the bookmark it was last moved to, empty after a move by place
};

// The records of a query read once, in order, through one statement, for a writer that goes
// through every record once and asks nothing of one it has left (a delimited export): a record
// is reached only from the one before it.  The values read as a record set's fields read.
class ReportStreamSource : public ReportDataSource {
public:
    // Opens the query (a Jet SELECT) on `database`, raising its VbError when it cannot.
    ReportStreamSource(std::shared_ptr<dao::Database> database, const QString& query);
    ~ReportStreamSource() override;
    int ColumnIndex(const QString& name) const override;
    // Counted by a statement of its own.
    int RowCount() const override;
    // The next record or the current one; raises error 3219 for any other.
    bool HasRow(int row) const override;
    QString Value(int row, int column) const override;

private:
    std::shared_ptr<dao::Database> database_;
    std::shared_ptr<dao::RecordSource> source_;
    QStringList columns_;
    std::unique_ptr<dao::Statement> rows_;
    mutable int row_ = -1;  // the record the statement stands on
    mutable bool more_ = true;
};

// The columns `columns` (those `source` has, by name) of every record of `source`, read in order
// into memory.
ReportTableSource ReportTableOf(const ReportDataSource& source, const QStringList& columns);
