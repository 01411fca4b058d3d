#pragma once
#include <QString>
#include <QDateTime>
#include <QVariant>
#include <optional>

struct sqlite3_stmt;

// How the Jet field types are stored in SQLite and converted on their way in and out.
//   Yes/No      BIT          -1 / 0
//   Byte        TINYINT      0..255
//   Integer     SMALLINT     -32768..32767
//   Long        INTEGER      32 bit; a Counter is INTEGER PRIMARY KEY AUTOINCREMENT
//   Currency    CURRENCY     a number
//   Single      REAL,  Double DOUBLE
//   Date/Time   DATETIME     text 'yyyy-MM-dd hh:mm:ss'
//   Text(n)     TEXT(n)      COLLATE JETTEXT (see JetText.h), at most n characters
//   Memo        LONGTEXT     COLLATE JETTEXT
//   Long binary LONGBINARY   a blob
namespace dao {

struct JetColumnType {
    int type = 0;  // dbText ...
    int size = 0;  // characters of a Text field, bytes of the others (0 for Memo, Long binary)
};

// The declared SQLite type of a field of `type` and `size`.
QString DeclaredType(int type, int size);
// The Jet type of a declared SQLite type (unknown types read as Memo-like text or as numbers by
// their SQLite affinity).
JetColumnType ParseDeclaredType(const QString& declared);
// The fixed size of a field of `type`; Text fields report their own size.
int FixedSizeOf(int type);
bool IsTextType(int type);
bool IsIntegerType(int type);
bool IsNumericType(int type);

// A text in one of the date forms a Date/Time field accepts: a #m/d/yyyy# literal, the
// run-time's date text (ISO, dd/mm/yyyy, a time alone) or m/d/yyyy with an optional time and
// AM/PM; nullopt for any other text.
std::optional<QDateTime> ParseDateText(const QString& text);
// The text a Date/Time value is stored as.
QString DateTimeStorageText(const QDateTime& value);

// Binds `value` to parameter `index` of `stmt` (true/false as -1/0, dates as their stored text).
void BindValue(sqlite3_stmt* stmt, int index, const QVariant& value);
// Column `column` of the current row as stored.
QVariant ColumnValue(sqlite3_stmt* stmt, int column);

// A stored value read as a field of `type`: Yes/No, Byte, Integer, Long as int (-1 for True),
// Currency, Single, Double as double, Date/Time as QDateTime, Text and Memo as QString, Long
// binary as QByteArray; Null stays a null QVariant.  A whole number outside the range of its
// Byte, Integer or Long field `field` raises 3349.
QVariant JetValue(QVariant stored, int type, const QString& field = QString());
// A value assigned to a field of `type` named `field`, converted to what is stored.  Raises 3421
// when it cannot be converted (a word into a number field, a non-date into a Date/Time field).
QVariant StorageValue(const QVariant& value, int type, const QString& field);

}  // namespace dao
