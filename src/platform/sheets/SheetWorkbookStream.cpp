/*
 * Packs tables into one run of bytes and unpacks them again, so that they can pass between two
 * processes. The bytes hold a mark and the number of tables, then each table's name, number of
 * rows and rows. Both functions must keep the same order and integer widths.
 */
#include "platform/sheets/SheetWorkbookStream.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint32 kStreamMark = 0x53574231;  // "SWB1"

}  // namespace

QByteArray SheetTablesWrite(const std::vector<SheetTable>& tables)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kStreamMark << quint32(tables.size());
    for (const SheetTable& table : tables) {
        out << table.Name << quint32(table.Rows.size());
        for (const QStringList& row : table.Rows)
            out << row;
    }
    return bytes;
}

bool SheetTablesRead(const QByteArray& bytes, std::vector<SheetTable>& tables)
{
    QDataStream in(bytes);
    quint32 mark = 0;
    quint32 count = 0;
    in >> mark >> count;
    if (mark != kStreamMark)
        return false;
    tables.clear();
    // Testing the status on each turn ends the loop at the first failed read, however large a
    // damaged count is.
    for (quint32 index = 0; index < count && in.status() == QDataStream::Ok; ++index) {
        SheetTable table;
        quint32 rows = 0;
        in >> table.Name >> rows;
        for (quint32 row = 0; row < rows && in.status() == QDataStream::Ok; ++row) {
            QStringList values;
            in >> values;
            table.Rows.push_back(values);
        }
        tables.push_back(std::move(table));
    }
    // Bytes left over fail too; after false, `tables` may hold a part.
    return in.status() == QDataStream::Ok && in.atEnd();
}
