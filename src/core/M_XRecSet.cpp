/*
 * Opens, tests, copies and converts record set data for callers that work with DAO-style records.
 * The functions that return a flag catch their exceptions and log them, while the value helpers
 * let theirs reach the caller.
 */
#include "core/M_XRecSet.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "platform/dao/DaoConstants.h"
#include "platform/ui/DataControl.h"
#include "platform/vb/VbConvert.h"

bool XRSHasRecords(const dao::Recordset* recordset)
{
    try {
        return recordset && !(recordset->BOF() && recordset->EOF_());
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral(" M_XRecSet - XRSHasRecords"));
        return false;
    }
}

bool XCallerRSOK(const DataControl& labels, dao::DatabasePtr& database, dao::RecordsetPtr& recordset,
                 const QString& sql)
{
    try {
        // The database is handed out before the query is opened, so after a failing query the
        // caller still holds it, and `recordset` keeps what it had before.
        database = FileConnection(labels.DatabaseName, FileUse::Shared, true);
        recordset = database->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly | dao::dbReadOnly);
        return XRSHasRecords(recordset.get());
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral(" M_XRecSet - XCallerRSOK"));
        return false;
    }
}

bool XRecSetCopy(dao::Recordset& source, dao::Recordset& target)
{
    try {
        const int count = source.Fields().Count();
        // A skipped auto-increment field still uses up its index, so both record sets need the
        // same fields in the same order.
        for (int index = 0; index < count; ++index) {
            const dao::RecordsetField field = source.Fields(index);
            if (field.Attributes() & dao::dbAutoIncrField)
                continue;
            target.Fields(index).setValue(field.Value());
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral(" M_XRecSet - XRecSetCopy"));
        return false;
    }
}

QVariant XRequiredValue(const dao::Recordset& recordset, const QString& column)
{
    QVariant value = recordset.Fields(column).Value();
    if (value.isNull())
        throw VbError(vbErr::InvalidUseOfNull);
    return value;
}

void XSetTextCut(dao::Recordset& recordset, const QString& column, const QString& text, int longest)
{
    dao::RecordsetField field = recordset.Fields(column);
    // Here 0 means no limit. For a Text column of size 50, a `longest` of 0 or 80 becomes 50, and
    // one of 30 stays 30.
    const int columnSize = field.Type() == dao::dbText ? int(field.Size()) : 0;
    if (columnSize > 0 && (longest == 0 || columnSize < longest))
        longest = columnSize;
    if (longest == 0 || text.size() <= longest) {
        field.setValue(text);
        return;
    }
    // With a limit of 10 whose tenth unit is the first half of a surrogate pair, 9 units are
    // stored.
    QString cut = text.left(longest);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    field.setValue(cut);
}

qint32 XNullToLong(const QVariant& value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        return text.isEmpty() ? 0 : CLng(text);
    }
    case QMetaType::Bool:
        // True counts as -1, as in Visual Basic; the default branch would make it 1.
        return value.toBool() ? -1 : 0;
    default:
        return CLng(value.toDouble());
    }
}
