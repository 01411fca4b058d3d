#include "reports/engine/ReportData.h"

#include "platform/dao/Recordset.h"

namespace {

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

ReportTableSource ReportTableFromRecordset(dao::Recordset& rs)
{
    QStringList columns;
    const int count = rs.Fields().Count();
    for (int i = 0; i < count; ++i)
        columns << rs.Fields(i).Name();
    std::vector<QStringList> rows;
    if (!(rs.BOF() && rs.EOF_()))
        rs.MoveFirst();
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << rs.Fields(i).Value().toString();
        rows.push_back(std::move(row));
    }
    return ReportTableSource(std::move(columns), std::move(rows));
}
