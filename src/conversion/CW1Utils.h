#pragma once
#include <QString>
#include <QtGlobal>

#include "core/data/M_XStrings.h"

namespace dao {
class Database;
}
namespace mdb {
class JetTables;
}

// The conversions of the earlier generations' label databases into new label databases: the
// version-1 databases and the DOS label files.  The main window makes one for one menu command.
// A conversion asks for the old file and the new database's name, makes the new database and
// fills it; the old file is only read, and a conversion that fails leaves no new database.
class CW1Utils {
public:
    bool DOStoW2_DBConvert();
    bool W1toW2_DBConvert();

    // Makes the new database `newPath` and fills it from the version-1 file's tables; false after
    // a reported failure, which leaves no new database.
    bool W1ConvertInto(const mdb::JetTables& old, const QString& newPath);
    // The steps of the version-1 conversion, from the old file's tables into the new database
    // held open alone; each raises the error that stops it.
    // The permissions, notes and cable-ID defaults into the one row of table C.
    void W1ToW2SysConvert(const mdb::JetTables& old, dao::Database& db);
    // One label of table A for each old label.
    void W1ToW2LabelConvert(const mdb::JetTables& old, dao::Database& db);
    // One layout of table B for each old layout but "CLASSIC".
    void W1ToW2LayoutConvert(const mdb::JetTables& old, dao::Database& db);

    qint32 layoutsConverted() const { return layoutsConverted_; }

private:
    // The layout names that the conversion had to change to store them, the labels' references
    // to them changed alike.
    NameChanges layoutNames_;
    qint32 labelsConverted_ = 0;
    qint32 layoutsConverted_ = 0;
    qint16 savedPointer_ = 0;
};

// True when the file is a version-1 label database; never reports anything.  A read of the file
// that the user ended raises its cancel.
bool W1VersionTest(const QString& path);

// The length of a layout name, as the database's layout table defines it.
int LayoutNameLength(dao::Database& db);
