#pragma once
#include <QString>
#include <QtGlobal>

namespace dao {
class Database;
}

// Picking a value that other records already hold: the values of one field of one table, a page
// at a time, in the field-value browser, whose own file carries out the browsing.

// Lists the values of `field` in `table` (each distinct value once; with `recordId` other than -1
// every row, and the chosen row's G_TZZPC comes back in it) in ascending order, `pageSize` a page.
// `criteria` goes after the table name as it stands: empty, or a whole clause such as
// " where CA = 0".  True when a value was chosen, which is then in `value`.
bool FieldBrowse(dao::Database& db, const QString& field, const QString& table, QString& value, qint32 pageSize,
                 const QString& title, bool showOk, qint32& recordId, const QString& criteria);
// The same on the label table A.
bool LabelFieldBrowse(dao::Database& db, const QString& field, QString& value, qint32 pageSize, const QString& title,
                      bool showOk, qint32& recordId, const QString& criteria);

// The statement FieldBrowse lists.
QString FieldBrowseQuery(const QString& field, const QString& table, bool withRecordId, const QString& criteria);
