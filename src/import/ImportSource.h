#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/sheets/SheetTable.h"

// The sources of the import: the kinds of file it reads, the tables it offers from one, the
// staging of the chosen table into the scratch database, and the import source over it, whose
// records the preview grid shows and the run reads.

enum ImportKind : qint16 {
    kImportDelimited = 0,
    kImportFixedWidth = 1,
    kImportExcel = 2,
    kImportCommaSeparated = 3,
    kImportAcad = 4,
};

extern const QString kImportFileFilter;
// The scratch database and its table.
extern const QString kImportScratchName;
extern const QString kImportScratchTable;

// A table offered from the loaded file.
struct ImportTableEntry {
    QString TableName;
    qint32 RecordCount = 0;
};
// Its text in the table list.
QString ImportTableText(const ImportTableEntry& entry);

// The tables of the file `path` of kind `kind` (for the text kinds, the comma-separated file
// the pre-processor wrote): every sheet of a workbook, else the file's own table, whose rows stay
// in the file until it is staged.  Raises the reader's error.
std::vector<SheetTable> ImportSourceTables(qint16 kind, const QString& path);

// A value of comma-delimited CAD text without one enclosing apostrophe at each end.
QString ImportStripApostrophes(const QString& value);

// Makes the scratch database anew in the data folder with the table `table` as its table
// TEXT_IMPORT (columns F1, F2 ...; for the CAD kind, values without their apostrophes); its path.
// A text table's rows are read from its file as they are written.
QString ImportStage(const SheetTable& table, qint16 kind);

// Records read one at a time, in source order: how many there are, and `Next`, which gives the
// next one's values and its place among the source's records, from 1 (false after the last).
struct ImportRecordStream {
    qint32 Count = 0;
    std::function<bool(QStringList& values, qint32& place)> Next;
};

// The values of the fields `fields` of each of the `count` staged records that `chosen` takes (by
// its bookmark; none: every one), read as they are asked for through a second cursor over `staged`.
ImportRecordStream ImportStagedRecords(dao::Recordset& staged, const QStringList& fields, qint32 count,
                                       std::function<bool(const QByteArray& bookmark)> chosen);

// The chosen table of the loaded file, staged: its records with their columns, in source order.
// The preview shows its records; the run reads them from here.
class ImportSource {
public:
    ImportSource() = default;
    ImportSource(const ImportSource&) = delete;
    ImportSource& operator=(const ImportSource&) = delete;
    ~ImportSource();

    // Stages `table` of a file of kind `kind` (ImportStage) and opens its records; what was
    // loaded before is closed first.  Raises the staging's or the database's error, leaving
    // nothing loaded.
    void Load(const SheetTable& table, qint16 kind);
    // Closes the records and their database.
    void Close();
    bool IsLoaded() const { return records_ != nullptr; }

    // The staged records, one field per column of the table (F1, F2 ...); none when nothing is
    // loaded.  Their bookmarks are those that Chosen takes.
    dao::RecordsetPtr Records() const { return records_; }
    // The field names of the columns, in column order.
    const QStringList& Columns() const { return columns_; }
    qint32 RecordCount() const;

    // Every record's values, column by column, read one at a time as they are asked for.
    ImportRecordStream All() const;
    // The same for the records of `bookmarks` alone, in source order.
    ImportRecordStream Chosen(const QSet<QByteArray>& bookmarks) const;

private:
    dao::DatabasePtr database_;
    dao::RecordsetPtr records_;
    QStringList columns_;
};
