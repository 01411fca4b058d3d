/*
 * Tests whether a label's values also occur in other labels of the same table and stores the
 * outcome as a bit mask in LZZUN, one set bit for each tested column that failed. CLabelUniqueDB
 * reads the label and its slot's settings, UniqueMaskOf walks the flagged columns, and
 * DBTxtFieldUnique or CIDUniqueCheck answers for one column. Both answer in two steps: SQL narrows
 * the table to candidates, then the code compares normal forms made by the same rules on both
 * sides. A database error is logged and becomes NotTested, and then no mask is written.
 */
#include "labels/cid/M_Unique.h"

#include <QVariant>
#include <functional>

#include "core/M_ErrorLog.h"
#include "core/M_SlotRecord.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

// The position of a name is its bit number in the mask and its index in FieldFlags and Text.
// Reordering the names would change the meaning of masks already stored in LZZUN.
const char* const gUniqueFieldNames[kUniqueFieldCount] = {"LZZAD", "LZZAC", "LZZAA", "LZZBD", "LZZBC",
                                                          "LZZBA", "LZZIC", "LZZC1", "LZZC2", "LZZC3",
                                                          "LZZC4", "LZZC5", "LZZCT", "LZZCL"};

namespace {

// The index of LZZIC in gUniqueFieldNames, the one column that can also be tested part by part.
constexpr int kCIDFlag = 6;

// The failure bit of tested column i.
constexpr qint32 bitOf(int i) { return qint32(1) << i; }
constexpr qint16 kCIDTestSimple = 1;

// The value's characters, with the engine's wildcards made literal.
QString likeLiteral(const QString& text)
{
    QString literal;
    literal.reserve(text.size());
    for (const QChar c : text) {
        // Each wildcard is put in brackets of its own, so "50#" becomes "50[#]" and matches the
        // sign itself instead of a digit.
        const bool wildcard = c == '*' || c == '?' || c == '#' || c == '[';
        if (wildcard)
            literal += '[';
        literal += c;
        if (wildcard)
            literal += ']';
    }
    return literal;
}

// Strips the space character alone; QString::trimmed would also take tabs and line breaks. A text
// of nothing but spaces comes back empty.
QString trimSpaces(const QString& value)
{
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && value[first] == ' ')
        ++first;
    while (last > first && value[last - 1] == ' ')
        --last;
    return value.mid(first, last - first);
}

// Stored values pass through the same UniqueNormalise as the tested one, so the two sides cannot
// drift apart; the pattern is not needed here.
QString normalFormOf(const QString& value, qint16 spacesMode, qint16 ignoreCase)
{
    QString normalised;
    QString pattern;
    UniqueNormalise(value, normalised, pattern, spacesMode, ignoreCase);
    return normalised;
}

// A Null column counts as an empty text, so Null and "" compare as equal.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// The condition that preselects the rows whose `column` may equal `value` in normal form, and
// the value it binds.  When spaces count, an equal value is an equal text in the column's own
// order, which ignores case and which the column's index answers where it has one; otherwise
// the pattern of UniqueNormalise finds the values with other spaces.
struct Preselection {
    QString condition;
    QString bound;
};
Preselection preselectionOf(const QString& column, const QString& value, const QString& pattern, qint16 spacesMode)
{
    // The value is bound to the question mark, so quotes in a label's text cannot break the
    // statement. The column name goes into the SQL as it stands and must come from the code.
    if (spacesMode == 1 || spacesMode == 2)
        return {column + " LIKE ?", pattern};
    return {column + " = ?", value};
}

// Opens a read-only dynaset: its rows are read where they lie, with no copy of them made (a
// copy would change the connection's schema and make every kept statement compile again).
dao::RecordsetPtr readRows(dao::Database& db, const QString& sql, const QVariantList& values)
{
    return db.OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly, values);
}

// Reads the candidate rows of `sql` until `matches` accepts one.
UniqueAnswer scanCandidates(dao::Database& db, const QString& sql, const QVariantList& values,
                            const std::function<bool(dao::Recordset&)>& matches)
{
    const dao::RecordsetPtr rs = readRows(db, sql, values);
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The first match settles the answer, so the remaining candidates are not read.
        if (matches(*rs))
            return UniqueAnswer::NotUnique;
    }
    return UniqueAnswer::Unique;
}

}  // namespace

bool UniqueAnyFlagSet(const qint16 (&flags)[kUniqueFieldCount])
{
    for (const qint16 flag : flags) {
        // Only -1 counts as set; another nonzero number does not switch a column on.
        if (flag == -1)
            return true;
    }
    return false;
}

// True means that the column passed: its bit is clear. With mask 64, index 6 gives false and index
// 5 gives true. An index outside 0 to 31 counts as passed and never reaches the shift.
bool UniqueBitTest(qint16 index, qint32 mask)
{
    return index < 0 || index > 31 || (mask & bitOf(index)) == 0;
}

// Gives the text to compare in code and the LIKE pattern that finds its candidates. In mode 2 with
// ignoreCase -1, " a b" gives "AB" and the pattern "*A*B*". An empty value, or one of spaces alone
// in modes 1 and 2, leaves both results empty.
void UniqueNormalise(const QString& value, QString& normalised, QString& pattern, qint16 spacesMode, qint16 ignoreCase)
{
    normalised.clear();
    pattern.clear();
    if (value.isEmpty())
        return;
    QString source;
    switch (spacesMode) {
    case 1:
        normalised = trimSpaces(value);
        source = likeLiteral(normalised);
        break;
    case 2:
        // Stored values may hold spaces anywhere the tested one has none: any run of characters
        // may stand between two of its characters.
        normalised = trimSpaces(value).remove(' ');
        for (const QChar c : std::as_const(normalised)) {
            source += '*';
            source += likeLiteral(QString(c));
        }
        // Drops the star before the first character, since the closing step puts one at each end.
        source.remove(0, 1);
        break;
    default:
        normalised = value;
        source = likeLiteral(value);
        break;
    }
    // Without this step the normal form keeps its case, so "abc" and "ABC" may both be preselected
    // and are then told apart by the comparison in code.
    if (ignoreCase == -1) {
        normalised = normalised.toUpper();
        source = source.toUpper();
    }
    if (!normalised.isEmpty())
        pattern = "*" + source + "*";
}

UniqueAnswer DBTxtFieldUnique(dao::Database& db, const QString& value, const QString& column, const QString& table,
                              qint32 recordId, qint16 spacesMode, qint16 ignoreCase)
{
    try {
        QString normalised;
        QString pattern;
        UniqueNormalise(value, normalised, pattern, spacesMode, ignoreCase);
        // An empty value is never a duplicate, so labels that leave the column blank do not fail
        // each other.
        if (normalised.isEmpty())
            return UniqueAnswer::Unique;
        const Preselection candidates = preselectionOf(column, value, pattern, spacesMode);
        // The label's own row is excluded by its key; otherwise each stored value would clash with
        // itself.
        const QString sql = "SELECT " + column + " FROM " + table + " WHERE " + candidates.condition
                            + " AND G_TZZPC <> " + QString::number(recordId);
        return scanCandidates(db, sql, {candidates.bound}, [&](dao::Recordset& rs) {
            return normalFormOf(textOf(rs.Fields(0).Value()), spacesMode, ignoreCase) == normalised;
        });
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBTxtFieldUnique");
        return UniqueAnswer::NotTested;
    }
}

// The mode decides which parts make up the cable ID: 0 text1 and number, 1 text1, number and
// text2, 2 number and text2, 3 the number alone, 4 text1 alone. Another mode is answered with
// NotUnique without a query.
UniqueAnswer CIDUniqueCheck(dao::Database& db, qint32 recordId, const QString& table, const QString& text1,
                            const QString& text2, qint16 mode, qint32 number, qint16 spacesMode, qint16 ignoreCase)
{
    try {
        if (mode < 0 || mode > 4)
            return UniqueAnswer::NotUnique;
        const bool usesText1 = mode == 0 || mode == 1 || mode == 4;
        const bool usesText2 = mode == 1 || mode == 2;
        const bool usesNumber = mode != 4;
        QString normal1;
        QString pattern1;
        QString normal2;
        QString pattern2;
        UniqueNormalise(text1, normal1, pattern1, spacesMode, ignoreCase);
        UniqueNormalise(text2, normal2, pattern2, spacesMode, ignoreCase);

        // The number's index finds the few labels that share it; the mode's index, whose one
        // value most labels hold, is left to the modes without a number, and the mode is checked
        // on the candidates.
        QString where = usesNumber ? "LZZIN=" + QString::number(number) : "LZZIM=" + QString::number(mode);
        QVariantList values;
        // An empty part matches only the empty part: no preselection by pattern for it.
        if (usesText1 && !pattern1.isEmpty()) {
            const Preselection candidates = preselectionOf("LZZIT1", text1, pattern1, spacesMode);
            where += " AND " + candidates.condition;
            // The values must be added in the order of their question marks in the condition:
            // text1 before text2.
            values << candidates.bound;
        }
        if (usesText2 && !pattern2.isEmpty()) {
            const Preselection candidates = preselectionOf("LZZIT2", text2, pattern2, spacesMode);
            where += " AND " + candidates.condition;
            values << candidates.bound;
        }
        const QString sql = "SELECT LZZIM,LZZIT1,LZZIT2 FROM " + table + " WHERE " + where
                            + " AND G_TZZPC<>" + QString::number(recordId);
        return scanCandidates(db, sql, values, [&](dao::Recordset& rs) {
            const QVariant candidateMode = rs.Fields("LZZIM").Value();
            // Null is tested by itself because toInt would turn it into 0, which is a valid mode.
            if (candidateMode.isNull() || candidateMode.toInt() != mode)
                return false;
            // This also covers an empty part, for which the SQL has no condition: with text1
            // empty, a candidate with the same mode and number and a Null LZZIT1 still matches.
            if (usesText1 && normalFormOf(textOf(rs.Fields("LZZIT1").Value()), spacesMode, ignoreCase) != normal1)
                return false;
            if (usesText2 && normalFormOf(textOf(rs.Fields("LZZIT2").Value()), spacesMode, ignoreCase) != normal2)
                return false;
            return true;
        });
    } catch (const std::exception& error) {
        ELogTrapped(error, "CIDUniqueCheck");
        return UniqueAnswer::NotTested;
    }
}

// The returned Unique means that the test was completed, not that the label passed; the failures
// are in mask. If LZZAD (bit 0) and LZZIC (bit 6) fail, mask is 65. On NotTested the caller's mask
// stays as it was.
UniqueAnswer UniqueMaskOf(dao::Database& db, const QString& table, qint32 recordId, const UniqueLabelValues& values,
                          const UniqueSettings& settings, qint32& mask)
{
    qint32 failures = 0;
    if (UniqueAnyFlagSet(settings.FieldFlags)) {
        for (int i = 0; i < kUniqueFieldCount; ++i) {
            if (settings.FieldFlags[i] != -1)
                continue;
            const UniqueAnswer answer =
                i == kCIDFlag && settings.CIDTestMode != kCIDTestSimple
                    ? CIDUniqueCheck(db, recordId, table, values.CIDText1, values.CIDText2, values.CIDMode,
                                     values.CIDNumber, settings.SpacesMode, settings.IgnoreCase)
                    : DBTxtFieldUnique(db, values.Text[i], gUniqueFieldNames[i], table, recordId,
                                       settings.SpacesMode, settings.IgnoreCase);
            if (answer == UniqueAnswer::NotTested)
                return UniqueAnswer::NotTested;
            if (answer == UniqueAnswer::NotUnique)
                failures |= bitOf(i);
        }
    }
    mask = failures;
    return UniqueAnswer::Unique;
}

// Returns true on every path, also for a missing record or a logged error, so the result does not
// tell whether LZZUN was written.
bool CLabelUniqueDB(dao::Database& db, const QString& table, qint16 slot, qint32 recordId)
{
    try {
        // The check comes before the array access; the error thrown is logged by the catch below.
        if (!SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        const UniqueSettings settings = gSlotUnique[slot];
        UniqueLabelValues values;
        // With no column flagged the label is not read, and the mask 0 written below clears
        // earlier failures.
        if (UniqueAnyFlagSet(settings.FieldFlags)) {
            QString columns = "LZZIT1, LZZIT2, LZZIM, LZZIN";
        for (const char* column : gUniqueFieldNames)
            columns += QString(", ") + column;
        const dao::RecordsetPtr rs = readRows(db, "SELECT " + columns + " FROM " + table + " WHERE G_TZZPC = ?", {recordId});
            if (rs->EOF_())
                return true;
            for (int i = 0; i < kUniqueFieldCount; ++i)
                values.Text[i] = textOf(rs->Fields(gUniqueFieldNames[i]).Value());
            values.CIDText1 = textOf(rs->Fields("LZZIT1").Value());
            values.CIDText2 = textOf(rs->Fields("LZZIT2").Value());
            values.CIDMode = qint16(rs->Fields("LZZIM").Value().toInt());
            values.CIDNumber = rs->Fields("LZZIN").Value().toInt();
        }
        qint32 mask = 0;
        if (UniqueMaskOf(db, table, recordId, values, settings, mask) == UniqueAnswer::NotTested)
            return true;
        db.Execute("UPDATE " + table + " SET LZZUN = ? WHERE G_TZZPC = ?", {mask, recordId});
    } catch (const std::exception& error) {
        ELogTrapped(error, "CLabelUniqueDB");
    }
    return true;
}
