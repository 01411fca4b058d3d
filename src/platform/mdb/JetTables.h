#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// Reading the tables of a database file of the earlier Jet generations, which only the
// conversion reads and nothing here writes.

namespace mdb {

// A table read whole: its column names and its rows in the order the file yields them.  A value
// is null (an invalid QVariant) where the file holds none; Yes/No values read -1 and 0, whole
// numbers as integers, fractions as doubles, texts as text, pictures and binary data as bytes,
// and dates as text in the system's form: "dd/MM/yyyy", with " hh:mm:ss" after it for a time of
// day, and "hh:mm:ss" alone for a time without a date.
struct JetTable {
    QStringList Columns;
    QList<QVariantList> Rows;

    // The value of the column `name` (letter case aside) in row `row`; raises the engine's
    // error "Item not found in this collection" for a column the table lacks.
    QVariant value(int row, const QString& name) const;
};

// The tables of one file.  Each failure raises a VbError with the engine's number.
class JetTables {
public:
    virtual ~JetTables() = default;
    // True when the file has a table of that name (letter case aside).
    virtual bool HasTable(const QString& name) const = 0;
    // Reads the table; a missing table raises error 3078.
    virtual JetTable ReadTable(const QString& name) const = 0;
};

// Opens the Jet database file `path` read-only.  A missing file raises 3024, a file that is no
// Jet database 3343.  The file is read by the Jet reader of the program's folder, a process of
// its own for the catalogue and for each table read: a file on which that reader crashes or
// hangs raises 3343 too.
std::unique_ptr<JetTables> OpenJetFile(const QString& path);

}  // namespace mdb
