#pragma once
#include <QString>
#include <QVariant>
#include <map>

#include "platform/dao/DaoErrors.h"
#include "platform/mdb/JetTables.h"

// A version-1 label database held in memory, as the Jet file reader gives its tables.

// A flag word of a version-1 cable ID.
inline qint32 W1Flags(int mode, bool leadZerosUsed, int leadZeros, int length1, int length2)
{
    return mode | (leadZerosUsed ? 1 << 4 : 0) | leadZeros << 5 | length1 << 9 | length2 << 14;
}

// The tables of a version-1 database held in memory, as the file reader gives them.
class W1Tables : public mdb::JetTables {
public:
    bool HasTable(const QString& name) const override { return tables.count(name.toUpper()) > 0; }
    mdb::JetTable ReadTable(const QString& name) const override
    {
        const auto found = tables.find(name.toUpper());
        if (found == tables.end())
            throw dao::DaoError(dao::err::InputTableNotFound, name);
        return found->second;
    }
    std::map<QString, mdb::JetTable> tables;
};

inline const char* const kGroups[] = {"A", "B", "I", "H1", "H2", "H3", "H4", "H5", "D", "E", "T", "L"};

// A version-1 layout row: every element group shown at 10 mm, 8 point "Arial", with `changes`.
inline QVariantList LayoutRow(mdb::JetTable& table, const QString& name, const std::map<QString, QVariant>& changes)
{
    if (table.Columns.isEmpty()) {
        table.Columns = QStringList{"M2", "M4", "G1", "G2", "G3", "G4", "G5", "G6", "O1", "O2", "O3"};
        for (const char* group : kGroups)
            for (int field = 1; field <= 10; ++field)
                table.Columns << group + QString::number(field);
    }
    QVariantList row;
    for (const QString& column : table.Columns) {
        const QString field = column.mid(column.startsWith('H') ? 2 : 1);
        QVariant value = field == "1" || field == "6" ? QVariant(-1) : QVariant(0);
        if (field == "2" || field == "3")
            value = 10.0;
        else if (field == "4")
            value = "Arial";
        else if (field == "5")
            value = 8.0;
        if (column.startsWith('G') || column.startsWith('O') || column == "M4")
            value = 0;
        row << value;
    }
    row[0] = name;
    for (const auto& [column, value] : changes)
        row[table.Columns.indexOf(column)] = value;
    return row;
}
