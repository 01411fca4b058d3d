/*
 * Builds Jet SQL text and answers small lookups from a database. The builders only join strings:
 * table and column names go in as given, and text values pass through the quoting helper. Most
 * lookups read one row through FirstRow, turn a missing row or a Null into an empty optional, and
 * log an exception under their own name before returning false. The values of a new label are kept
 * for one second and use the cable-ID defaults that gSQL_Init copies, so it has to run before the
 * first label is made.
 */
#include "core/data/M_SQL.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <optional>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_XStrings.h"
#include "core/data/M_CIDRecord.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbFormat.h"

// The order is a contract: DefaultLabelValuesAt gives its 41 values by position, so a column
// added, removed or moved here needs the same change there. No blanks may follow the commas,
// because gSQL_SelectedColumns splits at them and looks up each piece untrimmed.
const QString gSQL_LabelColumns = QStringLiteral(
    "G_TZZV,G_TZZSD,LZZUN,LZZPS,LZZAC,LZZAD,LZZAA,LZZAPPI,LZZAPNO,LZZBC,LZZBD,LZZBA,LZZBPPI,LZZBPNO,LZZPDIR,"
    "LZZST,LZZEXCL,LZZEXCL_T,LZZIC,LZZIM,LZZINZ,LZZIT1,LZZIN,LZZIT2,LZZC1,LZZC2,LZZC3,LZZC4,LZZC5,LZZWI,LZZCL,"
    "LZZCT,LZZDA,LZZTI,LZZPR,LZZDE,LZZTA,LZZRE,LZZLY,LZZTY,LZZMT");

namespace {

// The cable-ID defaults of a new label, which gSQL_Init fixes for the whole run.
CIDDefaults sInsDefaultCID;
// The second since the epoch that sDefaultLabelValues were made for (-1: none yet).
qint64 sDefaultLabelSecond = -1;
// Valid only for the second held in sDefaultLabelSecond; gSQL_DefaultLabelValues renews the two
// together.
QVariantList sDefaultLabelValues;

// In VB format text nn is always minutes, while mm is the month unless it follows the hours.
const QString kIsoMoment = QStringLiteral("yyyy-mm-dd hh:nn:ss");

QString Num(qint64 value) { return QString::number(value); }

QString Flag(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString Quoted(const QString& text) { return "'" + XStrSQLQuote(text) + "'"; }

// Starts with a blank so that it can be appended straight to a finished statement.
QString WhereKey(qint32 key) { return " WHERE G_TZZPC = " + Num(key); }

// The named columns of the first row of a query, read forward-only; nullopt when it gives no
// row.  Names are matched without regard to letter case.
std::optional<QVariantList> FirstRow(dao::Database& db, const QString& sql, const QStringList& columns)
{
    const dao::RecordsetPtr rows = db.OpenRecordset(sql, dao::dbOpenDynaset, dao::dbForwardOnly | dao::dbReadOnly);
    if (rows->EOF_())
        return std::nullopt;
    QVariantList values;
    for (const QString& column : columns)
        values << rows->Fields(column).Value();
    return values;
}

// Two kinds of nothing stay apart here: no row gives nullopt, while a row whose column is Null
// gives a null QVariant. LongValue merges them for keys and counts; the text lookups rely on the
// difference.
std::optional<QVariant> FirstValue(dao::Database& db, const QString& sql, const QString& column)
{
    const std::optional<QVariantList> row = FirstRow(db, sql, {column});
    return row ? std::optional<QVariant>(row->first()) : std::nullopt;
}

// A key or count read from a row; a null (a maximum over no rows, an empty column) is nullopt.
std::optional<qint32> LongValue(const std::optional<QVariant>& value)
{
    if (!value || value->isNull())
        return std::nullopt;
    return qint32(value->toLongLong());
}

// The maximum a query gives in its column `column` into `value`; false, leaving `value` alone,
// when the query runs over no rows (its maximum is Null), and after a failure logged under
// `source`.
bool ReadMaximum(dao::Database& db, const QString& sql, const QString& column, qint32& value, const char* source)
{
    try {
        const std::optional<qint32> highest = LongValue(FirstValue(db, sql, column));
        if (!highest)
            return false;
        value = *highest;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QString::fromLatin1(source));
        return false;
    }
}

}  // namespace

QString gSQL_ValueText(const QVariant& value)
{
    // Only a QVariant without a type is written as Null. A null QString still has the type QString
    // and comes out as empty text.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("Null");
    case QMetaType::Bool:
        return Flag(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(value.toDouble());
    case QMetaType::QDateTime:
        return Format(value.toDateTime(), kIsoMoment);
    default:
        return value.toString();
    }
}

QString gSQL_Literal(const QVariant& value)
{
    // The type decides, not the content: the text 5 becomes '5' and the number 5 stays 5. A value
    // without a type stays the bare word Null, which apostrophes would turn into a text.
    const bool quoted = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QDateTime;
    return quoted ? Quoted(gSQL_ValueText(value)) : gSQL_ValueText(value);
}

void gSQL_Init()
{
    sInsDefaultCID = gCIDDefault;
    // Forces the next label to rebuild its values; otherwise one made within the same second would
    // still carry the former cable-ID defaults.
    sDefaultLabelSecond = -1;
}

QString gSQL_SelLabelEnds()
{
    return QStringLiteral(
        "SELECT LZZAD,LZZAC,LZZAA,LZZBD,LZZBC,LZZBA,LZZC1,LZZC2,LZZC3,LZZC4,LZZC5,LZZCL,LZZCT FROM A WHERE G_TZZPC = ");
}

QString gSQL_LabelDateText(const QDateTime& moment) { return Format(moment, QStringLiteral("dd/mm/yyyy")); }

// Here mm means minutes because it follows hh; in the date text above it is the month.
QString gSQL_LabelTimeText(const QDateTime& moment) { return Format(moment, QStringLiteral("hh:mm:ss")); }

namespace {

// Values stand in the order of gSQL_LabelColumns and are matched by position alone: the 19th, the
// composed cable ID, falls on LZZIC, and the 33rd, the date text, on LZZDA. A value put in the
// wrong place shifts all that follow it.
QVariantList DefaultLabelValuesAt(const QDateTime& now)
{
    const CIDDefaults& cid = sInsDefaultCID;
    const QString none;
    // Goes into LZZAPNO and LZZBPNO, which start as a single blank, unlike the other text columns,
    // which start empty.
    const QString space = QStringLiteral(" ");
    return {
        0,
        Format(now, kIsoMoment),
        -1,
        0,
        none,
        none,
        none,
        0,
        space,
        none,
        none,
        none,
        0,
        space,
        0,
        0,
        0,
        0,
        cid.Text1 + "00000" + Num(cid.Number),
        cid.Mode,
        cid.LeadZeros,
        cid.Text1,
        cid.Number,
        cid.Text2,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        none,
        gSQL_LabelDateText(now),
        gSQL_LabelTimeText(now),
        false,
        false,
        false,
        false,
        QStringLiteral("CLASSIC"),
        QStringLiteral("KT7-W"),
        none,
    };
}

}  // namespace

// Labels made in one second share their values: the local time is read once a second rather than
// once a label, which an import making thousands a second would feel.
QVariantList gSQL_DefaultLabelValues()
{
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    // Tests for a different second rather than a later one, so a clock that is set back also
    // renews the values.
    if (second != sDefaultLabelSecond) {
        sDefaultLabelValues = DefaultLabelValuesAt(QDateTime::fromSecsSinceEpoch(second));
        // Set only after the values are built: if building them throws, the old second stays and
        // the next call tries again.
        sDefaultLabelSecond = second;
    }
    return sDefaultLabelValues;
}

// Only the first SELECT names the columns, as a union takes its names from there. With names K and
// V and 3 rows the text is "SELECT ? AS K,? AS V UNION ALL SELECT ?,? UNION ALL SELECT ?,?", so
// the caller binds 6 values, row by row. UNION ALL keeps equal rows, which a plain UNION would
// merge. The number of rows must be at least 1; for 1 the repeated part is empty.
QString gSQL_BoundRows(const QStringList& names, int rows)
{
    QStringList firstRow;
    for (const QString& name : names)
        firstRow << "? AS " + name;
    const QString otherRow = " UNION ALL SELECT " + QStringList(names.size(), "?").join(u',');
    return "SELECT " + firstRow.join(u',') + otherRow.repeated(rows - 1);
}

// The list in `columns` should leave out G_TZZPC: selecting it would ask for a second row with the
// key of the first.
QString gSQL_DupRecord(const QString& table, const QString& columns, qint32 key)
{
    return "INSERT INTO " + table + " SELECT " + columns + " FROM " + table + " WHERE " + table
           + ".G_TZZPC = " + Num(key);
}

// The text from gSQL_DelAll is a complete statement that empties the table; the condition appended
// here is what limits it to one row.
QString gSQL_DelByPC(const QString& table, qint32 key) { return gSQL_DelAll(table) + WhereKey(key); }

QString gSQL_DelByPC2(const QString& table, qint32 key) { return gSQL_DelByPC(table, key); }

QString gSQL_DelWhere(const QString& table, const QString& column, qint32 value)
{
    return gSQL_DelAll(table) + " WHERE " + column + " = " + Num(value);
}

QString gSQL_DelAll(const QString& table) { return "DELETE * FROM " + table; }

QString gSQL_UpdLongByPC(const QString& column, qint32 value, qint32 key, const QString& table)
{
    return gSQL_UpdLongAll(column, value, table) + WhereKey(key);
}

QString gSQL_UpdLongAll(const QString& column, qint32 value, const QString& table)
{
    return "UPDATE " + table + " SET " + column + " = " + Num(value);
}

// Only the text is quoted, so It's is written as 'It''s'; the column and table names go in
// unchanged.
QString gSQL_UpdTextByPC(const QString& column, const QString& text, qint32 key, const QString& table)
{
    return "UPDATE " + table + " SET " + column + " = " + Quoted(text) + WhereKey(key);
}

bool gSQL_GetMax_PC(dao::Database& db, qint32& key, const QString& table)
{
    return ReadMaximum(db, "SELECT max(G_TZZPC) as LastPC FROM " + table, "LastPC", key, "gSQL_GetMax_PC");
}

// Unlike gSQL_GetMax_PC, this overwrites the caller's key even when nothing is found, so an old
// value cannot pass for an answer.
bool gSQL_GetMaxPC_DB(dao::Database& db, const QString& table, qint32& key)
{
    key = -1;
    return ReadMaximum(db, "SELECT MAX(G_TZZPC) AS MaxPC FROM " + table, "MaxPC", key, "gSQL_GetMaxPC_DB");
}

bool gSQL_GetMyMax_DB(dao::Database& db, const QString& table, qint32& number)
{
    number = -1;
    return ReadMaximum(db, "SELECT MAX(LZZIN) AS MaxN FROM " + table, "maxn", number, "gSQL_GetMyMax_DB");
}

bool gSQL_GetAEqPCBEqPC(dao::Database& db, const QString& table, qint32 key, qint32& aKey, qint32& bKey)
{
    aKey = -1;
    bKey = -1;
    try {
        const QString sql = "SELECT " + table + ".LZZAPPI as APC, " + table + ".LZZBPPI as BPC from " + table
                            + " WHERE " + table + ".G_TZZPC = " + Num(key);
        const std::optional<QVariantList> row = FirstRow(db, sql, {QStringLiteral("APC"), QStringLiteral("BPC")});
        if (!row)
            return false;
        // An end without equipment is Null in the row and becomes -1, still with a true result;
        // false means that the label is missing or the read failed.
        aKey = LongValue(row->at(0)).value_or(-1);
        bKey = LongValue(row->at(1)).value_or(-1);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQL_GetAEqPCBEqPC"));
        return false;
    }
}

bool gSQL_GetEqStr(dao::Database& db, const QString& table, const QVariant& key, QString& name)
{
    name.clear();
    try {
        // The key is written as its plain text, so it must hold a number; a null one would leave
        // the comparison without a right-hand side.
        const QString sql =
            "SELECT " + table + ".TEQNA as Eq from " + table + " WHERE " + table + ".G_TZZPC = " + key.toString();
        const std::optional<QVariant> value = FirstValue(db, sql, QStringLiteral("eq"));
        if (!value)
            return false;
        // A Null name gives an empty text and true, which tells a row without a name from a
        // missing row.
        name = value->toString();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQL_GetEqStr"));
        return false;
    }
}

bool gSQL_GetEqDocStr(dao::Database& db, const QVariant& key, QString& documents)
{
    documents.clear();
    try {
        const std::optional<QVariant> value = FirstValue(
            db, "SELECT TEQ.TEQDOC as DocStr from TEQ WHERE TEQ.G_TZZPC = " + key.toString(), QStringLiteral("DocStr"));
        // False means no such equipment or a failure; equipment whose list is Null gives true and
        // an empty text.
        if (!value)
            return false;
        documents = value->toString();
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQL_GetEqDocStr"));
        return false;
    }
}

bool gSQL_GetPCByText(dao::Database& db, const QString& table, const QString& column, const QString& text, qint32& key)
{
    key = -1;
    try {
        // There is no ORDER BY, so among several rows with the same text the database decides
        // which key comes first.
        const QString sql = "SELECT G_TZZPC AS MaxPC FROM " + table + " WHERE " + column + " = " + Quoted(text);
        // A missing match is not a failure here: callers must test the key for -1, and false is
        // left for exceptions alone.
        key = LongValue(FirstValue(db, sql, QStringLiteral("MaxPC"))).value_or(-1);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQL_GetPCByText"));
        return false;
    }
}

bool gSQL_PCExists(dao::Database& db, const QString& table, qint32 key)
{
    try {
        // Having a row is the whole test; the value read from it is not looked at.
        return FirstValue(db, "SELECT G_TZZPC FROM " + table + WhereKey(key), QStringLiteral("G_TZZPC")).has_value();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQL_PCExists"));
        // A failed read looks the same as a missing row, so false alone does not prove that the
        // key is free.
        return false;
    }
}

// Prepares its statement on the connection itself instead of going through FirstValue, so the Jet
// text has to be passed through translate here. The name is bound to the ?, so its apostrophes
// must not be doubled.
bool gSQL_LayoutExists(dao::Database& db, const QString& layoutName)
{
    try {
        dao::Statement layout = db.connection().prepare(db.translate("SELECT G_TZZPC FROM B WHERE YZZNA = ?"));
        return layout.bind(1, layoutName).step();
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQL_LayoutExists"));
        return false;
    }
}

bool gSQLCountRecs(dao::Database& db, const QString& table, qint32& count)
{
    count = 0;
    try {
        // Count(*) gives a row even for an empty table, so 0 with true means empty and 0 with
        // false means a failure.
        count = LongValue(FirstValue(db, "SELECT Count(*) AS [N_RECS] FROM " + table, "n_recs")).value_or(0);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQLCountRecs"));
        return false;
    }
}

bool gSQLCountRecsWhere(dao::Database& db, const QString& table, const QString& column, const QString& valueText,
                        qint32& count)
{
    count = 0;
    try {
        // The text is compared with =, and in SQL nothing equals Null: passing Null as the value
        // counts 0 rows even where the column has Nulls.
        const QString sql = "SELECT Count(*) AS [N_RECS] FROM " + table + " where " + column + " = " + valueText;
        count = LongValue(FirstValue(db, sql, "n_recs")).value_or(0);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("gSQLCountRecsWhere"));
        return false;
    }
}

// Keys of `replaced` must be in capitals, because each column is looked up in capitals while the
// list keeps its own spelling. With "LZZIN,LZZCL", LZZIN replaced by ? and table A, the result is
// "? AS LZZIN,A.LZZCL".
QString gSQL_SelectedColumns(const QString& columns, const QHash<QString, QString>& replaced, const QString& table)
{
    QStringList items = columns.split(u',');
    for (QString& item : items) {
        const QString expression = replaced.value(item.toUpper());
        // An empty expression counts as no replacement. The alias keeps the column's name on the
        // result, so readers and inserts that go by name still find it.
        item = !expression.isEmpty() ? expression + " AS " + item : table.isEmpty() ? item : table + '.' + item;
    }
    return items.join(u',');
}
