/*
 * Packs the table names and tables a Jet reader took from a file into one byte array, and unpacks
 * them again. Both functions must keep the same order: mark, names, table count, then columns, row
 * count and rows per table.
 */
#include "platform/mdb/JetReaderStream.h"

#include <QDataStream>
#include <QIODevice>

namespace mdb {

namespace {

constexpr quint32 kStreamMark = 0x4a455431;  // "JET1"

}  // namespace

QByteArray JetReaderOutputWrite(const JetReaderOutput& output)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kStreamMark << output.TableNames << quint32(output.Tables.size());
    for (const JetTable& table : output.Tables) {
        out << table.Columns << quint32(table.Rows.size());
        for (const QVariantList& row : table.Rows)
            out << row;
    }
    return bytes;
}

bool JetReaderOutputRead(const QByteArray& bytes, JetReaderOutput& output)
{
    QDataStream in(bytes);
    quint32 mark = 0;
    quint32 count = 0;
    in >> mark;
    if (mark != kStreamMark)
        return false;
    output = {};
    in >> output.TableNames >> count;
    // The counts come from the bytes themselves, so the loops also stop when the stream runs dry.
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        JetTable table;
        quint32 rows = 0;
        in >> table.Columns >> rows;
        for (quint32 row = 0; row < rows && in.status() == QDataStream::Ok; ++row) {
            QVariantList values;
            in >> values;
            // JetTable::value finds a cell by its column's position.
            if (values.size() != table.Columns.size())
                return false;
            table.Rows << values;
        }
        output.Tables << table;
    }
    // Bytes left over fail too.
    return in.status() == QDataStream::Ok && in.atEnd();
}

}  // namespace mdb
