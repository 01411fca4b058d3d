/*
 * Lets the user pick a value that a field already holds, through a dialog. Both entry points hand
 * their arguments to one helper, which builds the statement, fills the dialog's inputs, runs it
 * and copies its outputs back; they differ in the table and in the name a failure is logged under.
 */
#include "recwin/M_FieldBrowse.h"

#include "core/data/M_ErrorLog.h"
#include "recwin/FM_LabFBrowse.h"

// The criteria land between the table name and ORDER BY: field CA, table A and "where CA = 0" give
// SELECT DISTINCT [CA] FROM [A] where CA = 0 ORDER BY [CA] ASC.
QString FieldBrowseQuery(const QString& field, const QString& table, bool withRecordId, const QString& criteria)
{
    if (!withRecordId)
        return "SELECT DISTINCT [" + field + "] FROM [" + table + "] " + criteria + " ORDER BY [" + field + "] ASC";
    return "SELECT " + field + ",G_TZZPC FROM [" + table + "] " + criteria + " ORDER BY [" + field + "] ASC";
}

namespace {

bool Browse(dao::Database& db, const QString& field, const QString& table, QString& value, qint32 pageSize, const QString& title,
            bool showOk, qint32& recordId, const QString& criteria, const QString& source)
{
    try {
        FM_LabFBrowse dialog;
        dialog.Idb = &db;
        // The incoming recordId chooses the mode, so a caller must set it first: with -1 only
        // values are listed, and it stays -1.
        const bool withRecordId = recordId != -1;
        dialog.ISQL = FieldBrowseQuery(field, table, withRecordId, criteria);
        dialog.ITitle = "Viewing: " + title;
        dialog.INumEntries = qint16(pageSize);
        dialog.IFldName = field;
        dialog.IShowOkButton = showOk;
        dialog.IGetPC = withRecordId;
        dialog.IPCFldName = withRecordId ? QStringLiteral("G_TZZPC") : QString();
        dialog.exec();
        // Cancelling leaves value and recordId as the caller passed them.
        if (dialog.OCancel)
            return false;
        value = dialog.ONewString;
        if (withRecordId)
            recordId = dialog.ONewPC;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, source);
        return false;
    }
}

}  // namespace

bool FieldBrowse(dao::Database& db, const QString& field, const QString& table, QString& value, qint32 pageSize,
                 const QString& title, bool showOk, qint32& recordId, const QString& criteria)
{
    return Browse(db, field, table, value, pageSize, title, showOk, recordId, criteria, QStringLiteral("FieldBrowse"));
}

bool LabelFieldBrowse(dao::Database& db, const QString& field, QString& value, qint32 pageSize, const QString& title,
                      bool showOk, qint32& recordId, const QString& criteria)
{
    return Browse(db, field, QStringLiteral("A"), value, pageSize, title, showOk, recordId, criteria,
                  QStringLiteral("LabelFieldBrowse"));
}
