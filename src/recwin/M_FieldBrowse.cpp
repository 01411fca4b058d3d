#include "recwin/M_FieldBrowse.h"

QString FieldBrowseQuery(const QString& field, const QString& table, bool withRecordId, const QString& criteria)
{
    if (!withRecordId)
        return "SELECT DISTINCT [" + field + "] FROM [" + table + "] " + criteria + " ORDER BY [" + field + "] ASC";
    return "SELECT " + field + ",G_TZZPC FROM [" + table + "] " + criteria + " ORDER BY [" + field + "] ASC";
}
