#include "app/JetFileReading.h"

#include <QFile>
#include <mdbtools.h>
#include <memory>
#include <vector>

#include "platform/vb/VbDateValue.h"
#include "platform/vb/VbError.h"

namespace {

// The bound value of one column of the row last fetched.
struct BoundColumn {
    MdbColumn* column = nullptr;
    std::vector<char> text;
    int length = 0;
};

// A number as libmdb writes it, with either decimal separator.
double NumberOf(const char* text) { return QString::fromUtf8(text).replace(u',', u'.').toDouble(); }

// A Date/Time value as the system writes one, from the day count the file stores (a double: days
// from 30/12/1899, negative before it, the fraction the time of day), converted as the engine
// converts it: "dd/MM/yyyy", then " hh:mm:ss" when it has a time of day; a time without a date is
// "hh:mm:ss" alone.  No value, and a count no date can stand for, read as no value.
QVariant DateTimeValue(MdbHandle* handle, const MdbColumn& column)
{
    constexpr int kDaysSize = 8;
    if (column.cur_value_len < kDaysSize || column.cur_value_start < 0
        || column.cur_value_start > int(sizeof(handle->pg_buf)) - kDaysSize)
        return {};
    try {
        return VbDateText(CDateFromDays(mdb_get_double(handle->pg_buf, column.cur_value_start)));
    } catch (const VbError&) {
        return {};
    }
}

QVariant ValueOf(MdbHandle* handle, BoundColumn& bound)
{
    const char* text = bound.text.data();
    switch (bound.column->col_type) {
    case MDB_BOOL:
        // A Yes/No column has a value in every row: a null mark is its No.
        return qint16(bound.length > 0 && text[0] == '1' ? -1 : 0);
    case MDB_DATETIME:
        return DateTimeValue(handle, *bound.column);
    case MDB_OLE:
    case MDB_BINARY: {
        if (bound.length == 0)
            return {};
        size_t size = 0;
        void* bytes = mdb_ole_read_full(handle, bound.column, &size);
        const QByteArray value(static_cast<const char*>(bytes), qsizetype(size));
        free(bytes);
        return value;
    }
    default:
        break;
    }
    if (bound.length == 0)
        return {};
    switch (bound.column->col_type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QString::fromUtf8(text).toInt();
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return NumberOf(text);
    default:
        return QString::fromUtf8(text);
    }
}

bool ReadTable(MdbHandle* handle, const QString& name, mdb::JetTable& result)
{
    const QByteArray stored = name.toUtf8();
    MdbTableDef* table = mdb_read_table_by_name(handle, const_cast<char*>(stored.constData()), MDB_TABLE);
    if (!table)
        return false;
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owned(table, mdb_free_tabledef);
    if (!mdb_read_columns(table))
        return false;
    mdb_rewind_table(table);
    std::vector<BoundColumn> bound(table->num_cols);
    for (unsigned int index = 0; index < table->num_cols; ++index) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index));
        result.Columns << QString::fromUtf8(column->name);
        bound[index].column = column;
        bound[index].text.assign(MDB_BIND_SIZE, '\0');
        mdb_bind_column(table, int(index + 1), bound[index].text.data(), &bound[index].length);
    }
    while (mdb_fetch_row(table)) {
        QVariantList row;
        for (BoundColumn& column : bound)
            row << ValueOf(handle, column);
        result.Rows << row;
    }
    return true;
}

}  // namespace

bool ReadJetFile(const QString& path, const QStringList& tables, mdb::JetReaderOutput& output)
{
    std::unique_ptr<MdbHandle, void (*)(MdbHandle*)> handle(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS),
                                                            mdb_close);
    if (!handle || !mdb_read_catalog(handle.get(), MDB_TABLE))
        return false;
    mdb_set_boolean_fmt_numbers(handle.get());
    for (unsigned int index = 0; index < handle->num_catalog; ++index) {
        const auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(handle->catalog, index));
        if (entry->object_type == MDB_TABLE)
            output.TableNames << QString::fromUtf8(entry->object_name);
    }
    for (const QString& name : tables) {
        mdb::JetTable table;
        if (!ReadTable(handle.get(), name, table))
            return false;
        output.Tables << table;
    }
    return true;
}
