#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dao {
class Recordset;
}

// The records a report prints: named columns of texts, read by row and column.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    // The column of a field name (compared without regard to case), -1 when there is none.
    virtual int ColumnIndex(const QString& name) const = 0;
    virtual int RowCount() const = 0;
    virtual QString Value(int row, int column) const = 0;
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

// Reads every record of `rs` from its first on, each field as the text the report prints
// (an empty text for Null); the column names are the record set's field names.
ReportTableSource ReportTableFromRecordset(dao::Recordset& rs);
