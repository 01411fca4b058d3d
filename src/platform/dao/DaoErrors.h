#pragma once
#include <QString>

#include "platform/vb/VbError.h"

struct sqlite3;

// The error numbers the database layer and its SQL translator raise, declared here only; each
// keeps the number the system's error handling and messages know.
namespace dao::err {
inline constexpr qint32 Reserved = 3000;
inline constexpr qint32 InvalidArgument = 3001;
inline constexpr qint32 TableExists = 3010;
inline constexpr qint32 UpdateWithoutEdit = 3020;
inline constexpr qint32 NoCurrentRecord = 3021;
inline constexpr qint32 DuplicateKey = 3022;
inline constexpr qint32 FileNotFound = 3024;
inline constexpr qint32 DiskFull = 3026;
inline constexpr qint32 ReadOnly = 3027;
inline constexpr qint32 CommitWithoutBegin = 3034;
inline constexpr qint32 DiskError = 3043;
inline constexpr qint32 InvalidPath = 3044;
inline constexpr qint32 FileInUse = 3045;
inline constexpr qint32 Corrupt = 3049;
inline constexpr qint32 CannotOpen = 3051;
inline constexpr qint32 TooFewParameters = 3061;
inline constexpr qint32 CannotExecuteSelect = 3065;
inline constexpr qint32 UnknownFieldName = 3070;
inline constexpr qint32 SyntaxError = 3075;
inline constexpr qint32 CriteriaSyntax = 3077;
inline constexpr qint32 InputTableNotFound = 3078;
inline constexpr qint32 UndefinedFunction = 3085;
inline constexpr qint32 InvalidSqlStatement = 3129;
inline constexpr qint32 SyntaxErrorInFrom = 3131;
inline constexpr qint32 SyntaxErrorInInsertInto = 3134;
inline constexpr qint32 CharactersAfterEnd = 3142;
inline constexpr qint32 InvalidBookmark = 3159;
inline constexpr qint32 FieldTooSmall = 3163;
inline constexpr qint32 FieldNotUpdatable = 3164;
inline constexpr qint32 RecordDeleted = 3167;
inline constexpr qint32 FieldDefinedTwice = 3191;
inline constexpr qint32 WriteConflict = 3197;
inline constexpr qint32 DatabaseExists = 3204;
inline constexpr qint32 Locked = 3218;
inline constexpr qint32 InvalidOperation = 3219;
inline constexpr qint32 NotSupportedForType = 3251;
inline constexpr qint32 NoFieldDefined = 3264;
inline constexpr qint32 ItemNotFound = 3265;
inline constexpr qint32 PropertyNotFound = 3270;
inline constexpr qint32 SyntaxErrorInCreateTable = 3290;
inline constexpr qint32 SyntaxErrorInAlterTable = 3293;
inline constexpr qint32 RequiredIsNull = 3314;
inline constexpr qint32 ZeroLengthNotAllowed = 3315;
inline constexpr qint32 UnrecognizedFormat = 3343;
inline constexpr qint32 NumericOverflow = 3349;
inline constexpr qint32 OpenedExclusively = 3356;
inline constexpr qint32 AlreadyInCollection = 3367;
inline constexpr qint32 ObjectInvalid = 3420;
inline constexpr qint32 ConversionError = 3421;
inline constexpr qint32 ActionCancelled = 3426;
inline constexpr qint32 TypeMismatch = 3464;
}  // namespace dao::err

namespace dao {

// The layer's own text of an error number; "%1" in it stands for the object the error is about.
QString DaoErrorText(qint32 number);

// The error `number` about `subject` (a file, table, field or property name).
VbError DaoError(qint32 number, const QString& subject = QString());

// The error behind a failed SQLite call on `db`, in Jet's numbers.  A CHECK constraint the layer
// named "<number>:<field>" reports that number about that field.
VbError SqliteError(sqlite3* db, int resultCode);

}  // namespace dao
