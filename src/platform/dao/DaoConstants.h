#pragma once
#include <QString>

// The constants of the database layer, with the values its callers pass.
namespace dao {

// Field data types.
inline constexpr int dbBoolean = 1;
inline constexpr int dbByte = 2;
inline constexpr int dbInteger = 3;
inline constexpr int dbLong = 4;
inline constexpr int dbCurrency = 5;
inline constexpr int dbSingle = 6;
inline constexpr int dbDouble = 7;
inline constexpr int dbDate = 8;
inline constexpr int dbBinary = 9;
inline constexpr int dbText = 10;
inline constexpr int dbLongBinary = 11;
inline constexpr int dbMemo = 12;
inline constexpr int dbGUID = 15;

// Field attributes.
inline constexpr int dbFixedField = 0x1;
inline constexpr int dbVariableField = 0x2;
inline constexpr int dbAutoIncrField = 0x10;
inline constexpr int dbUpdatableField = 0x20;

// Table definition attributes.
inline constexpr qint32 dbAttachedTable = 0x40000000;

// Recordset types.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbOpenForwardOnly = 8;

// Recordset and Execute options.
inline constexpr int dbDenyWrite = 0x1;
inline constexpr int dbDenyRead = 0x2;
inline constexpr int dbReadOnly = 0x4;
inline constexpr int dbAppendOnly = 0x8;
inline constexpr int dbInconsistent = 0x10;
inline constexpr int dbConsistent = 0x20;
inline constexpr int dbFailOnError = 0x80;
inline constexpr int dbForwardOnly = 0x100;
inline constexpr int dbSeeChanges = 0x200;

// Recordset edit modes.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

// Database format options of CreateDatabase and CompactDatabase.
inline constexpr int dbVersion10 = 1;
inline constexpr int dbVersion11 = 8;
inline constexpr int dbVersion20 = 16;
inline constexpr int dbVersion30 = 32;
inline constexpr int dbVersion40 = 64;

// The collating order the system creates its databases with.
inline const QString dbLangGeneral = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");

}  // namespace dao
