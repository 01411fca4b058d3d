#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/sheets/SheetTable.h"

namespace dao {
class Recordset;
}

// The sources of the import: the kinds of file it reads, the tables it offers from one, and the
// staging of the chosen table into the scratch database that the preview grid and the run read.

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
// the pre-processor wrote): every sheet of a workbook, else the file's own table.  Raises the
// reader's error.
std::vector<SheetTable> ImportSourceTables(qint16 kind, const QString& path);

// A value of comma-delimited CAD text without one enclosing apostrophe at each end.
QString ImportStripApostrophes(const QString& value);

// Makes the scratch database anew in the data folder with the table `table` as its table
// TEXT_IMPORT (columns F1, F2 ...; for the CAD kind, values without their apostrophes); its path.
QString ImportStage(const SheetTable& table, qint16 kind);

// Records read one at a time, in source order: how many there are, and `Next`, which gives the
// next one's values (false after the last).
struct ImportRecordStream {
    qint32 Count = 0;
    std::function<bool(QStringList& values)> Next;
};

// The values of the fields `fields` of each of the `count` staged records that `chosen` takes (by
// its bookmark; none: every one), read as they are asked for through a second cursor over `staged`.
ImportRecordStream ImportStagedRecords(dao::Recordset& staged, const QStringList& fields, qint32 count,
                                       std::function<bool(const QByteArray& bookmark)> chosen);
