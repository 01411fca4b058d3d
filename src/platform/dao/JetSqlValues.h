#pragma once
// What the layer's SQL functions share: reading SQLite values as Jet does, setting results, and
// reporting a run-time error as the statement's error.  For the function files only.
#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include "platform/vb/VbError.h"

namespace jetsql::values {

// The statement fails with "<number>:<text>", which the layer reads back as that error.
[[noreturn]] inline void Fail(qint32 number) { throw VbError(number); }

bool IsNull(sqlite3_value* value);
bool IsText(sqlite3_value* value);
QString TextOf(sqlite3_value* value);
// A number as Jet reads it: a numeric text converts, Null or another text fails.
double NumberOf(sqlite3_value* value);
// A whole number of at least `least` (a length, a count, a start position).
qint32 CountOf(sqlite3_value* value, qint32 least);

// The moment of a stored date text, a Jet date number (days from 30/12/1899) or a text in one
// of the accepted date forms; Null stays invalid; anything else fails with 13.
QDateTime MomentOf(sqlite3_value* value);
// A moment as the stored text 'yyyy-MM-dd hh:mm:ss'.
QString StoredText(const QDateTime& moment);
// Is `text` a stored date text?
bool IsStoredDate(const QString& text);
// The moment as a Jet date number and back.
double DateNumber(const QDateTime& moment);
QDateTime MomentOfNumber(double days);

void ResultText(sqlite3_context* context, const QString& text);
void ResultNumber(sqlite3_context* context, double value);  // a whole value as an integer
void ResultYesNo(sqlite3_context* context, bool value);     // -1 / 0

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// Runs a function's body, turning a run-time error into the statement's error.
void ReportError(sqlite3_context* context, const VbError& error);
template <Body body>
void Guarded(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    try {
        body(context, argc, argv);
    } catch (const VbError& error) {
        ReportError(context, error);
    }
}

struct Function {
    const char* name;
    int arguments;  // -1: any number
    bool deterministic;
    Body body;
};

// Registers the date functions (Year, DateAdd, ...) on `db`.
void RegisterDateFunctions(sqlite3* db);
void Register(sqlite3* db, const Function& function);

}  // namespace jetsql::values
