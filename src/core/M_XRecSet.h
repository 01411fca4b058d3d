#pragma once
#include <QString>
#include <QVariant>

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

class DataControl;

// Record set helpers.  The three that return a success flag log a failure and give false.

// True when the record set exists and has records: it is not at its beginning and at its end at
// the same time (a record set moved past its last record still has records).
bool XRSHasRecords(const dao::Recordset* recordset);

// Opens the database of a window's label data control a second time, shared and read-only, and
// on it `sql` as a forward-only, read-only snapshot; both are handed back even when the query
// gives no rows (the caller closes them).  True when the snapshot has records.
bool XCallerRSOK(const DataControl& labels, dao::DatabasePtr& database, dao::RecordsetPtr& recordset,
                 const QString& sql);

// Copies the current record of `source` into the record of `target` that is being added or
// edited, field by field by position, leaving out the source's auto-increment fields so that the
// target's counter comes from its own table.  The caller starts the add or edit and saves it.  A
// failure is logged and gives false; fields copied before it stay in the edit buffer.
bool XRecSetCopy(dao::Recordset& source, dao::Recordset& target);

// The value of the current record's column `column`, which must hold one: Null throws VbError 94.
QVariant XRequiredValue(const dao::Recordset& recordset, const QString& column);

// Sets the text field `column` of the record being edited to `text`, cut to what a Text column
// holds and to `longest` when that is set and less, never ending in half a character; so that
// one over-long value cannot fail the saving of the whole record.
void XSetTextCut(dao::Recordset& recordset, const QString& column, const QString& text, int longest = 0);

// A field or cell value as a 32-bit number: 0 for Null and the empty text.  A text that is no
// number throws VbError 13, a number beyond 32 bits VbError 6.
qint32 XNullToLong(const QVariant& value);
