#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dao {
class Database;
}

// The SQL statements that several subsystems share, and the lookups that answer one number or
// text from a database.  Statements are Jet SQL: integers in decimal, flags as True and False,
// texts between apostrophes with their apostrophes doubled, names as given, deletes written
// "DELETE * FROM".  A builder whose statement ends in "WHERE ... = " leaves the key to the caller.

// The label columns that copies and the default label fill: every column of table A but the key
// G_TZZPC and the selection mark LZZPF.
extern const QString gSQL_LabelColumns;

// A value as statements write it: a flag as True or False, a number in decimal (as CStr writes
// it), a moment as yyyy-mm-dd hh:nn:ss, a text as it stands, Null as Null.
QString gSQL_ValueText(const QVariant& value);
// The same as a literal: texts and moments between apostrophes, their apostrophes doubled.
QString gSQL_Literal(const QVariant& value);

// Prepares the cable-ID part of the default-label insert from gCIDDefault; start-up calls it once,
// after the cable-ID defaults have been read.
void gSQL_Init();

// Label statements (table A unless a table is given).
QString gSQL_SelLabelEnds();
// The values of a new label with the cable-ID defaults prepared by gSQL_Init, made now, in the
// order of gSQL_LabelColumns.
QVariantList gSQL_DefaultLabelValues();
// `columns` (a comma-separated list) with each column named in `replaced` selected as the
// expression given for it, and each other one qualified with `table` when one is given.
QString gSQL_SelectedColumns(const QString& columns, const QHash<QString, QString>& replaced,
                             const QString& table = {});
// Rows of bound values as a table to select from: `rows` rows of the columns `names`, each value
// a `?`, in their order.
QString gSQL_BoundRows(const QStringList& names, int rows);
// The rows of bound values a writer of many rows puts in one statement: a statement of many rows
// takes longer to prepare than several of fewer, and every full one has the same text, so that a
// run of them is prepared once.
constexpr int gSQL_RowsPerStatement = 100;
// The date (LZZDA) and time (LZZTI) texts of a label, in the one form every label of a table
// gets them: the default label's.
QString gSQL_LabelDateText(const QDateTime& moment);
QString gSQL_LabelTimeText(const QDateTime& moment);

// Statements on any table.
QString gSQL_DupRecord(const QString& table, const QString& columns, qint32 key);
QString gSQL_DelByPC(const QString& table, qint32 key);
QString gSQL_DelByPC2(const QString& table, qint32 key);
QString gSQL_DelWhere(const QString& table, const QString& column, qint32 value);
QString gSQL_DelAll(const QString& table);
QString gSQL_UpdLongByPC(const QString& column, qint32 value, qint32 key, const QString& table);
QString gSQL_UpdLongAll(const QString& column, qint32 value, const QString& table);
QString gSQL_UpdTextByPC(const QString& column, const QString& text, qint32 key, const QString& table);

// Lookups.  Each sets its outputs to their starting values first, and returns false when nothing
// was found (silently) or after a logged failure.

// The highest key of `table`; false, `key` unchanged, when the table has no rows.
bool gSQL_GetMax_PC(dao::Database& db, qint32& key, const QString& table);
// The highest key of `table`, -1 first.
bool gSQL_GetMaxPC_DB(dao::Database& db, const QString& table, qint32& key);
// The highest cable-ID number of `table`, -1 first.
bool gSQL_GetMyMax_DB(dao::Database& db, const QString& table, qint32& number);
// The equipment keys of the label's two ends, -1 first and for an empty column.
bool gSQL_GetAEqPCBEqPC(dao::Database& db, const QString& table, qint32 key, qint32& aKey, qint32& bKey);
// The equipment name of the row `key` of `table`, empty first.
bool gSQL_GetEqStr(dao::Database& db, const QString& table, const QVariant& key, QString& name);
// The documents list of the equipment `key`, empty first.
bool gSQL_GetEqDocStr(dao::Database& db, const QVariant& key, QString& documents);
// The key of the first row whose `column` holds `text`, or -1; true also when none matches.
bool gSQL_GetPCByText(dao::Database& db, const QString& table, const QString& column, const QString& text, qint32& key);
bool gSQL_PCExists(dao::Database& db, const QString& table, qint32 key);
bool gSQL_LayoutExists(dao::Database& db, const QString& layoutName);
// The number of rows of `table`, 0 first.
bool gSQLCountRecs(dao::Database& db, const QString& table, qint32& count);
// The number of rows whose `column` equals `valueText`, 0 first.  `valueText` is SQL as it
// stands: a text value comes with its apostrophes, quoted by the caller with XStrSQLQuote.
bool gSQLCountRecsWhere(dao::Database& db, const QString& table, const QString& column, const QString& valueText,
                        qint32& count);
