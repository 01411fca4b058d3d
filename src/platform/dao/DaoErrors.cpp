/*
 * Turns error numbers and failed SQLite calls into the VbError that callers catch. SqliteError
 * narrows a failure down in steps: the extended code for broken constraints, then the message for
 * a table redesigned elsewhere, then the primary code, and last the wording of the message in
 * ErrorOfMessage. The layer's own constraints, triggers and SQL functions send their errors
 * through SQLite as text of the form number:subject, which is taken apart again here. Nearly all
 * paths end in DaoError, which puts the subject into the text of the number.
 */
#include "platform/dao/DaoErrors.h"
#include "platform/dao/RecordSource.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

namespace dao {

QString DaoErrorText(qint32 number)
{
    // Built once, at the first call. A text without %1 drops whatever subject the error is raised
    // with.
    static const QHash<qint32, QString> texts = {
        {err::Reserved, "Database engine error: %1"},
        {err::InvalidArgument, "Invalid argument."},
        {err::TableExists, "Table '%1' already exists."},
        {err::UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
        {err::NoCurrentRecord, "No current record."},
        {err::DuplicateKey, "The change would create a duplicate value in a unique index or primary key (%1)."},
        {err::FileNotFound, "Could not find file '%1'."},
        {err::DiskFull, "Not enough space on disk."},
        {err::ReadOnly, "Cannot update. Database or object is read-only."},
        {err::CommitWithoutBegin, "Commit or rollback without a transaction having begun."},
        {err::DiskError, "Disk or file error: %1"},
        {err::InvalidPath, "'%1' is not a valid path."},
        {err::FileInUse, "Could not use '%1'; file already in use."},
        {err::Corrupt, "Cannot open database '%1'. The file may be damaged."},
        {err::CannotOpen,
         "Cannot open the file '%1'. It is opened exclusively by another user, or you need permission to use it."},
        {err::TooFewParameters, "Unknown name in the statement: %1"},
        {err::CannotExecuteSelect, "Cannot execute a select query."},
        {err::UnknownFieldName, "'%1' is not a valid field name or expression."},
        {err::SyntaxError, "Syntax error in query expression: %1"},
        {err::CriteriaSyntax, "Syntax error in expression: %1"},
        {err::InputTableNotFound, "Cannot find the input table or query '%1'."},
        {err::UndefinedFunction, "Undefined function '%1' in expression."},
        {err::InvalidSqlStatement, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'SELECT' or 'UPDATE'."},
        {err::SyntaxErrorInFrom, "Syntax error in FROM clause."},
        {err::SyntaxErrorInInsertInto, "Syntax error in INSERT INTO statement."},
        {err::CharactersAfterEnd, "Characters found after end of SQL statement."},
        {err::InvalidBookmark, "Not a valid bookmark."},
        {err::FieldTooSmall, "The value is too long for the field '%1'."},
        {err::FieldNotUpdatable, "Field '%1' cannot be updated."},
        {err::RecordDeleted, "Record is deleted."},
        {err::FieldDefinedTwice, "Field '%1' is defined more than once."},
        {err::WriteConflict, "The record was changed by another user since it was read; the change was not saved."},
        {err::DatabaseExists, "Database '%1' already exists."},
        {err::Locked, "Could not update; currently locked."},
        {err::InvalidOperation, "Invalid operation."},
        {err::NotSupportedForType, "Operation is not supported for this type of object."},
        {err::NoFieldDefined, "No field defined; cannot append the table definition %1."},
        {err::ItemNotFound, "Item '%1' not found in this collection."},
        {err::PropertyNotFound, "Property '%1' not found."},
        {err::SyntaxErrorInCreateTable, "Syntax error in CREATE TABLE statement."},
        {err::SyntaxErrorInAlterTable, "Syntax error in ALTER TABLE statement."},
        {err::RequiredIsNull, "The field '%1' cannot contain a Null value because it is required."},
        {err::ZeroLengthNotAllowed, "Field '%1' cannot be a zero-length string."},
        {err::UnrecognizedFormat, "Unrecognized database format '%1'."},
        {err::NumericOverflow, "Numeric field overflow in field '%1'."},
        {err::OpenedExclusively, "The database '%1' is opened exclusively by another user."},
        {err::AlreadyInCollection, "Cannot append. An object named '%1' already exists in the collection."},
        {err::ObjectInvalid, "Object invalid or no longer set."},
        {err::ConversionError, "Data type conversion error in field '%1'."},
        {err::ActionCancelled, "The action was cancelled by an associated object."},
        {err::TypeMismatch, "Data type mismatch in field '%1'."},
    };
    // A number without an entry still gets a text: 3999 gives "Database engine error 3999."
    return texts.value(number, QStringLiteral("Database engine error %1.").arg(number));
}

VbError DaoError(qint32 number, const QString& subject)
{
    QString text = DaoErrorText(number);
    // QString::arg prints a warning when there is no marker to replace, so texts such as that of
    // 3021 skip it. With a marker, 3010 about Orders becomes "Table 'Orders' already exists."
    if (text.contains(QLatin1String("%1")))
        text = text.arg(subject);
    return VbError(number, text);
}

namespace {

// "CHECK constraint failed: 3163:LZZIC" -> 3163 about LZZIC.
std::optional<VbError> NamedCheckFailure(const QString& message)
{
    // Exactly four digits and a colon are required after the prefix. A constraint named in another
    // way gives no match, and the caller then reports 3000 with the whole message.
    static const QRegularExpression named(QStringLiteral("CHECK constraint failed: (\\d{4}):(.+)$"));
    const auto match = named.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    return DaoError(match.captured(1).toInt(), match.captured(2));
}

// "3164:CZZID" from a rule trigger or "13:Type mismatch" from a function of the layer's SQL:
// that number about that field, or with that text.
std::optional<VbError> NumberedFailure(const QString& message)
{
    // Anchored at the start, so a number further inside an ordinary SQLite message is not taken
    // for an error number. The part after the colon may be empty.
    static const QRegularExpression numbered(QStringLiteral("^(\\d{1,5}):(.*)$"));
    const auto match = numbered.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    const qint32 number = match.captured(1).toInt();
    // From 3000 up the rest is a subject for the layer's own text, so "3164:CZZID" reads "Field
    // 'CZZID' cannot be updated." Below that the rest is itself the message, so "13:Type mismatch"
    // becomes error 13 with the text "Type mismatch".
    return number >= err::Reserved ? DaoError(number, match.captured(2)) : VbError(number, match.captured(2));
}

VbError ErrorOfMessage(const QString& message)
{
    // Must come before the patterns, whose last entry would take a numbered message as a plain
    // 3000.
    if (auto numbered = NumberedFailure(message))
        return *numbered;
    // The first match wins, so the pattern that accepts any line has to stay last. For "no such
    // table: main.Orders" the schema prefix is skipped and 3078 is raised about Orders, while a
    // syntax error keeps its whole message as the subject.
    static const QList<QPair<QRegularExpression, qint32>> patterns = {
        {QRegularExpression("^no such table: (?:\\w+\\.)?(.+)$"), err::InputTableNotFound},
        {QRegularExpression("^no such column: (.+)$"), err::TooFewParameters},
        {QRegularExpression("^table \"?(.+?)\"? already exists$"), err::TableExists},
        {QRegularExpression("^duplicate column name: (.+)$"), err::FieldDefinedTwice},
        {QRegularExpression("^(.*syntax error.*)$"), err::SyntaxError},
        {QRegularExpression("^(.*)$"), err::Reserved},
    };
    for (const auto& [pattern, number] : patterns) {
        const auto match = pattern.match(message);
        if (match.hasMatch())
            return DaoError(number, match.captured(1));
    }
    // Reached by a message with a line break inside, which the dot of the patterns does not match.
    return DaoError(err::Reserved, message);
}

}  // namespace

VbError SqliteError(sqlite3* db, int resultCode)
{
    // The message and extended code belong to the latest call on the connection, so they are read
    // before anything else can use it. Without a connection there is just the general text of the
    // code.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(resultCode));
    // The extended code is asked for separately because resultCode may hold no more than the
    // primary one.
    const int extended = db ? sqlite3_extended_errcode(db) : resultCode;
    switch (extended) {
    case SQLITE_CONSTRAINT_CHECK:
        if (auto named = NamedCheckFailure(message))
            return *named;
        return DaoError(err::Reserved, message);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        // Keeps what follows the first ": ", so "UNIQUE constraint failed: Orders.ID" is reported
        // about Orders.ID.
        return DaoError(err::DuplicateKey, message.section(QLatin1String(": "), 1));
    case SQLITE_CONSTRAINT_NOTNULL:
        return DaoError(err::RequiredIsNull, message.section(QLatin1String(": "), 1));
    default:
        break;
    }
    // A table of the file that another program made a view, or gave a column more: statements made
    // for the table as it was no longer fit it.
    static const QRegularExpression redesigned(
        QStringLiteral("because it is a view|has \\d+ columns but \\d+ values were supplied"));
    // Has to precede the switch below, where these messages would end as a plain 3000.
    if ((resultCode & 0xff) == SQLITE_ERROR && redesigned.match(message).hasMatch())
        return ChangedElsewhereError();
    // The low byte of an extended code is its primary code: 517, SQLITE_BUSY_SNAPSHOT, gives 5,
    // SQLITE_BUSY.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DaoError(err::Locked);
    case SQLITE_READONLY:
        return DaoError(err::ReadOnly);
    case SQLITE_FULL:
        return DaoError(err::DiskFull);
    case SQLITE_IOERR:
        return DaoError(err::DiskError, message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DaoError(err::Corrupt, message);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DaoError(err::CannotOpen, message);
    case SQLITE_MISMATCH:
        return DaoError(err::TypeMismatch, message);
    case SQLITE_TOOBIG:
        return DaoError(err::FieldTooSmall, message);
    default:
        // Errors raised by triggers arrive here too: SQLITE_CONSTRAINT_TRIGGER is 1811, whose low
        // byte 19 has no case above, so their numbered message decides.
        return ErrorOfMessage(message);
    }
}

}  // namespace dao
