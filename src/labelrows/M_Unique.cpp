#include "labelrows/M_Unique.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

const char* const gUniqueFieldNames[kUniqueFieldCount] = {"LZZAD", "LZZAC", "LZZAA", "LZZBD", "LZZBC",
                                                          "LZZBA", "LZZIC", "LZZC1", "LZZC2", "LZZC3",
                                                          "LZZC4", "LZZC5", "LZZCT", "LZZCL"};

namespace {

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
        const bool wildcard = c == '*' || c == '?' || c == '#' || c == '[';
        if (wildcard)
            literal += '[';
        literal += c;
        if (wildcard)
            literal += ']';
    }
    return literal;
}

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

QString normalFormOf(const QString& value, qint16 spacesMode, qint16 ignoreCase)
{
    QString normalised;
    QString pattern;
    UniqueNormalise(value, normalised, pattern, spacesMode, ignoreCase);
    return normalised;
}

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The condition that preselects the rows whose `column` may equal the tested value in normal
// form, and the value it binds.  Where case is ignored, the column is compared in upper case as
// the normal form has it, so that a letter whose upper case is another text ("ß" and "SS", "ﬁ"
// and "FI", "ı" and "I") is found whichever way it is stored.  Otherwise, where spaces count, an
// equal value is an equal text in the column's own order, which the column's index answers where
// it has one; and the pattern of UniqueNormalise finds the values with other spaces.
struct Preselection {
    QString condition;
    QString bound;
};
Preselection preselectionOf(const QString& column, const QString& value, const QString& normalised,
                            const QString& pattern, qint16 spacesMode, qint16 ignoreCase)
{
    const bool spacesIgnored = spacesMode == 1 || spacesMode == 2;
    if (ignoreCase == -1)
        return spacesIgnored ? Preselection{"UCase(" + column + ") LIKE ?", pattern}
                             : Preselection{"UCase(" + column + ") = ?", normalised};
    if (spacesIgnored)
        return {column + " LIKE ?", pattern};
    return {column + " = ?", value};
}

// A statement that reads `columns` of the rows of `table` that meet `condition`, for a
// recordset that reads them once.  DISTINCT makes it one the layer does not key: it reads the
// rows as they come instead of describing the table and keying its rows for later edits, which
// costs more than the whole test.  Every statement made here selects distinct rows anyway (the
// columns hold the row's key, or the condition names one row).
QString distinctRows(const QString& columns, const QString& table, const QString& condition)
{
    return "SELECT DISTINCT " + columns + " FROM " + table + " WHERE " + condition;
}

// Opens a read-only dynaset rather than a snapshot: a snapshot copies its rows into a table of
// the connection, which changes its schema and makes every kept statement compile again.
dao::RecordsetPtr readRows(dao::Database& db, const QString& sql, const QVariantList& values)
{
    return db.OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly, values);
}

// The test of one flagged column, as one part of the statement that tests every flagged column
// of a label at once: the rows of `table` that meet `condition` (the preselection, its values
// bound) are the candidates, of which three `values` columns are read ("Null" for one not
// used), and `duplicates` compares them with the label's in normal form.  A test whose outcome
// needs no query holds it in `settled`.
struct ColumnTest {
    int flag = 0;
    std::optional<UniqueAnswer> settled;
    QString table;
    QString values[3];
    QString condition;
    QVariantList bound;
    std::function<bool(const QVariant&, const QVariant&, const QVariant&)> duplicates;
};

ColumnTest settledTest(int flag, UniqueAnswer answer)
{
    ColumnTest test;
    test.flag = flag;
    test.settled = answer;
    return test;
}

ColumnTest textTest(int flag, const QString& value, const QString& column, const QString& table, qint16 spacesMode,
                    qint16 ignoreCase)
{
    QString normalised;
    QString pattern;
    UniqueNormalise(value, normalised, pattern, spacesMode, ignoreCase);
    if (normalised.isEmpty())
        return settledTest(flag, UniqueAnswer::Unique);
    const Preselection candidates = preselectionOf(column, value, normalised, pattern, spacesMode, ignoreCase);
    const auto duplicates = [=](const QVariant& stored, const QVariant&, const QVariant&) {
        return normalFormOf(textOf(stored), spacesMode, ignoreCase) == normalised;
    };
    return {flag, std::nullopt, table, {column, "Null", "Null"}, candidates.condition, {candidates.bound}, duplicates};
}

// The parts of a cable ID that its mode (0 to 4) compares.
struct CableIdParts {
    bool text1;
    bool text2;
    bool number;
};
CableIdParts partsComparedIn(qint16 mode)
{
    return {mode == 0 || mode == 1 || mode == 4, mode == 1 || mode == 2, mode != 4};
}

bool isCableIdMode(qint16 mode) { return mode >= 0 && mode <= 4; }

ColumnTest cableIdTest(const QString& table, const QString& text1, const QString& text2, qint16 mode, qint32 number,
                       qint16 spacesMode, qint16 ignoreCase)
{
    if (!isCableIdMode(mode))
        return settledTest(kCIDFlag, UniqueAnswer::NotUnique);
    const CableIdParts parts = partsComparedIn(mode);
    QString normal1;
    QString pattern1;
    QString normal2;
    QString pattern2;
    UniqueNormalise(text1, normal1, pattern1, spacesMode, ignoreCase);
    UniqueNormalise(text2, normal2, pattern2, spacesMode, ignoreCase);

    const auto duplicates = [=](const QVariant& candidateMode, const QVariant& stored1, const QVariant& stored2) {
        if (candidateMode.isNull() || candidateMode.toInt() != mode)
            return false;
        if (parts.text1 && normalFormOf(textOf(stored1), spacesMode, ignoreCase) != normal1)
            return false;
        return !parts.text2 || normalFormOf(textOf(stored2), spacesMode, ignoreCase) == normal2;
    };
    // The number's index finds the few labels that share it; the mode's index, whose one value
    // most labels hold, is left to the modes without a number, and the mode is checked on the
    // candidates.
    ColumnTest test{kCIDFlag,
                    std::nullopt,
                    table,
                    {"LZZIM", "LZZIT1", "LZZIT2"},
                    parts.number ? "LZZIN = ?" : "LZZIM = ?",
                    {parts.number ? number : qint32(mode)},
                    duplicates};
    // An empty part matches only the empty part: no preselection by pattern for it.
    const auto preselect = [&](bool used, const QString& column, const QString& value, const QString& normalised,
                               const QString& pattern) {
        if (!used || pattern.isEmpty())
            return;
        const Preselection candidates = preselectionOf(column, value, normalised, pattern, spacesMode, ignoreCase);
        test.condition += " AND " + candidates.condition;
        test.bound << candidates.bound;
    };
    preselect(parts.text1, "LZZIT1", text1, normal1, pattern1);
    preselect(parts.text2, "LZZIT2", text2, normal2, pattern2);
    return test;
}

// The failure bits of `tests`, found by one statement: the candidates of every test that needs
// a query, each row led by the number of its test and its key.  The statement's text is the
// same for every label tested alike, its values bound.  Raises when the statement fails.
qint32 failuresOf(dao::Database& db, const std::vector<ColumnTest>& tests, qint32 recordId)
{
    qint32 failures = 0;
    QStringList parts;
    QVariantList bound;
    for (size_t i = 0; i < tests.size(); ++i) {
        const ColumnTest& test = tests[i];
        if (test.settled) {
            if (*test.settled == UniqueAnswer::NotUnique)
                failures |= bitOf(test.flag);
            continue;
        }
        const QString columns = QString("%1 AS T, G_TZZPC AS K, %2 AS V1, %3 AS V2, %4 AS V3")
                                    .arg(QString::number(i), test.values[0], test.values[1], test.values[2]);
        parts << distinctRows(columns, test.table, test.condition + " AND G_TZZPC <> ?");
        bound << test.bound << recordId;
    }
    if (parts.isEmpty())
        return failures;
    // The candidates are stepped through as the statement finds them, so that the test ends at
    // the first duplicate of each column however many labels share its value.
    qsizetype open = parts.size();
    dao::Statement rows = db.connection().prepare(db.translate(parts.join(" UNION ALL ")));
    rows.bindParameters(bound);
    while (open > 0 && rows.step()) {
        const ColumnTest& test = tests[size_t(rows.int64(0))];
        if ((failures & bitOf(test.flag)) == 0 && test.duplicates(rows.value(2), rows.value(3), rows.value(4))) {
            failures |= bitOf(test.flag);
            --open;
        }
    }
    return failures;
}

// Is the cable ID flagged and tested part by part?
bool testsCableIdByParts(const UniqueSettings& settings)
{
    return settings.FieldFlags[kCIDFlag] == -1 && settings.CIDTestMode != kCIDTestSimple;
}

bool testsAsText(const UniqueSettings& settings, int flag)
{
    return settings.FieldFlags[flag] == -1 && !(flag == kCIDFlag && testsCableIdByParts(settings));
}

// The columns of a label that `settings` test.
QString testedColumns(const UniqueSettings& settings)
{
    QStringList columns;
    if (testsCableIdByParts(settings))
        columns << "LZZIT1"
                << "LZZIT2"
                << "LZZIM"
                << "LZZIN";
    for (int i = 0; i < kUniqueFieldCount; ++i) {
        if (testsAsText(settings, i))
            columns << gUniqueFieldNames[i];
    }
    return columns.join(", ");
}

// The tested values of the label current in `rs`, which reads testedColumns().
void readTestedValues(dao::Recordset& rs, const UniqueSettings& settings, UniqueLabelValues& values)
{
    if (testsCableIdByParts(settings)) {
        values.CIDText1 = textOf(rs.Fields("LZZIT1").Value());
        values.CIDText2 = textOf(rs.Fields("LZZIT2").Value());
        values.CIDMode = qint16(rs.Fields("LZZIM").Value().toInt());
        values.CIDNumber = rs.Fields("LZZIN").Value().toInt();
    }
    for (int i = 0; i < kUniqueFieldCount; ++i) {
        if (testsAsText(settings, i))
            values.Text[i] = textOf(rs.Fields(gUniqueFieldNames[i]).Value());
    }
}

// Reads the values of the stored label `recordId` that `settings` test; false when the label is
// not there.
bool readLabel(dao::Database& db, const QString& table, qint32 recordId, const UniqueSettings& settings,
               UniqueLabelValues& values)
{
    const dao::RecordsetPtr rs = readRows(db, distinctRows(testedColumns(settings), table, "G_TZZPC = ?"), {recordId});
    if (rs->EOF_())
        return false;
    readTestedValues(*rs, settings, values);
    return true;
}

UniqueAnswer answerOf(dao::Database& db, const ColumnTest& test, qint32 recordId)
{
    return failuresOf(db, {test}, recordId) == 0 ? UniqueAnswer::Unique : UniqueAnswer::NotUnique;
}

// --- Labels written together, tested as a set

// A label of the set, and the failure mask it is given.
struct AddedLabel {
    qint32 key = 0;
    UniqueLabelValues values;
    qint32 mask = 0;
};

std::vector<AddedLabel> readAdded(dao::Database& db, const QString& table, qint32 firstKey,
                                  const UniqueSettings& settings)
{
    std::vector<AddedLabel> added;
    const dao::RecordsetPtr rs =
        readRows(db, distinctRows("G_TZZPC, " + testedColumns(settings), table, "G_TZZPC >= ?"), {firstKey});
    for (; !rs->EOF_(); rs->MoveNext()) {
        AddedLabel label;
        label.key = rs->Fields(0).Value().toInt();
        readTestedValues(*rs, settings, label.values);
        added.push_back(label);
    }
    return added;
}

// The lowest key under which each normal form occurs among the candidates read.
class LowestHolders {
public:
    void add(const QString& form, qint32 key)
    {
        const auto found = keys_.constFind(form);
        if (found == keys_.cend() || key < *found)
            keys_.insert(form, key);
    }
    // Does a label before `key` hold `form`?
    bool heldBefore(const QString& form, qint32 key) const { return keys_.value(form, key) < key; }

private:
    QHash<QString, qint32> keys_;
};

// The rows of `table` whose `column` may hold a new label's value in normal form: those whose
// value, trimmed and in upper case as the settings compare, equals a new label's.  No expression
// of the dialect removes every space, so where all spaces are ignored every row with a value is
// a candidate.  Each row is read as its key and value; the new labels are those from a bound key on.
QString textCandidates(const QString& column, const QString& table, qint16 spacesMode, qint16 ignoreCase)
{
    const QString rows = "G_TZZPC, " + column;
    if (spacesMode == 2)
        return distinctRows(rows, table, column + " <> ''");
    QString compared = spacesMode == 1 ? "Trim(" + column + ")" : column;
    if (ignoreCase == -1)
        compared = "UCase(" + compared + ")";
    return distinctRows(rows, table, compared + " In (SELECT " + compared + " FROM " + table + " WHERE G_TZZPC >= ?)");
}

void markTextDuplicates(dao::Database& db, const QString& table, int flag, const UniqueSettings& settings,
                        qint32 firstKey, std::vector<AddedLabel>& added)
{
    const QString column = QString::fromLatin1(gUniqueFieldNames[flag]);
    const qint16 spaces = settings.SpacesMode;
    const qint16 ignoreCase = settings.IgnoreCase;
    LowestHolders holders;
    const dao::RecordsetPtr rs = readRows(db, textCandidates(column, table, spaces, ignoreCase),
                                          spaces == 2 ? QVariantList{} : QVariantList{firstKey});
    for (; !rs->EOF_(); rs->MoveNext())
        holders.add(normalFormOf(textOf(rs->Fields(1).Value()), spaces, ignoreCase), rs->Fields(0).Value().toInt());
    for (AddedLabel& label : added) {
        const QString form = normalFormOf(label.values.Text[flag], spaces, ignoreCase);
        if (!form.isEmpty() && holders.heldBefore(form, label.key))
            label.mask |= bitOf(flag);
    }
}

// The parts of a cable ID that its mode compares, in normal form, as one text.
QString cableIdForm(qint16 mode, qint32 number, const QString& text1, const QString& text2,
                    const UniqueSettings& settings)
{
    const CableIdParts parts = partsComparedIn(mode);
    const QChar separator(0x1f);
    return QString::number(mode) + separator + (parts.number ? QString::number(number) : QString()) + separator
           + (parts.text1 ? normalFormOf(text1, settings.SpacesMode, settings.IgnoreCase) : QString()) + separator
           + (parts.text2 ? normalFormOf(text2, settings.SpacesMode, settings.IgnoreCase) : QString());
}

// The candidates of the part-by-part test are found by the numbers of the new labels, or by the
// mode where a new label compares no number.
void markCableIdDuplicates(dao::Database& db, const QString& table, const UniqueSettings& settings, qint32 firstKey,
                           std::vector<AddedLabel>& added)
{
    bool byNumber = false;
    bool byMode = false;
    for (AddedLabel& label : added) {
        const qint16 mode = label.values.CIDMode;
        if (!isCableIdMode(mode))
            label.mask |= bitOf(kCIDFlag);
        else if (partsComparedIn(mode).number)
            byNumber = true;
        else
            byMode = true;
    }
    const QString columns = QStringLiteral("G_TZZPC, LZZIM, LZZIN, LZZIT1, LZZIT2");
    QStringList parts;
    QVariantList bound;
    if (byNumber) {
        parts << distinctRows(columns, table, "LZZIN In (SELECT LZZIN FROM " + table + " WHERE G_TZZPC >= ?)");
        bound << firstKey;
    }
    if (byMode)
        parts << distinctRows(columns, table, "LZZIM = 4");
    if (parts.isEmpty())
        return;
    LowestHolders holders;
    const dao::RecordsetPtr rs = readRows(db, parts.join(" UNION "), bound);
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QVariant mode = rs->Fields(1).Value();
        if (mode.isNull() || !isCableIdMode(qint16(mode.toInt())))
            continue;
        holders.add(cableIdForm(qint16(mode.toInt()), rs->Fields(2).Value().toInt(), textOf(rs->Fields(3).Value()),
                                textOf(rs->Fields(4).Value()), settings),
                    rs->Fields(0).Value().toInt());
    }
    for (AddedLabel& label : added) {
        const UniqueLabelValues& v = label.values;
        if (isCableIdMode(v.CIDMode)
            && holders.heldBefore(cableIdForm(v.CIDMode, v.CIDNumber, v.CIDText1, v.CIDText2, settings), label.key))
            label.mask |= bitOf(kCIDFlag);
    }
}

// Writes the masks: one statement for the labels that passed, one per label that did not.
void writeMasks(dao::Database& db, const QString& table, qint32 firstKey, const std::vector<AddedLabel>& added)
{
    db.Execute("UPDATE " + table + " SET LZZUN = 0 WHERE G_TZZPC >= ?", QVariantList{firstKey});
    for (const AddedLabel& label : added) {
        if (label.mask != 0)
            db.Execute("UPDATE " + table + " SET LZZUN = ? WHERE G_TZZPC = ?", {label.mask, label.key});
    }
}

}  // namespace

bool UniqueAnyFlagSet(const qint16 (&flags)[kUniqueFieldCount])
{
    for (const qint16 flag : flags) {
        if (flag == -1)
            return true;
    }
    return false;
}

bool UniqueBitTest(qint16 index, qint32 mask) { return index < 0 || index > 31 || (mask & bitOf(index)) == 0; }

void UniqueNormalise(const QString& value, QString& normalised, QString& pattern, qint16 spacesMode, qint16 ignoreCase)
{
    normalised.clear();
    pattern.clear();
    if (value.isEmpty())
        return;
    switch (spacesMode) {
    case 1:
        normalised = trimSpaces(value);
        break;
    case 2:
        normalised = trimSpaces(value).remove(' ');
        break;
    default:
        normalised = value;
        break;
    }
    if (ignoreCase == -1)
        normalised = normalised.toUpper();
    if (normalised.isEmpty())
        return;
    // The pattern is made from the normal form itself, so that a letter that became two in upper
    // case ("ß" as "SS") is two letters of it.  Where every space is ignored, stored values may
    // hold spaces anywhere the normal form has none: any run of characters may stand between two
    // of its characters.
    QString source;
    if (spacesMode == 2) {
        for (const QChar c : std::as_const(normalised))
            source += likeLiteral(QString(c)) + '*';
        source.chop(1);
    } else {
        source = likeLiteral(normalised);
    }
    pattern = "*" + source + "*";
}

UniqueAnswer DBTxtFieldUnique(dao::Database& db, const QString& value, const QString& column, const QString& table,
                              qint32 recordId, qint16 spacesMode, qint16 ignoreCase)
{
    try {
        return answerOf(db, textTest(0, value, column, table, spacesMode, ignoreCase), recordId);
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBTxtFieldUnique");
        return UniqueAnswer::NotTested;
    }
}

UniqueAnswer CIDUniqueCheck(dao::Database& db, qint32 recordId, const QString& table, const QString& text1,
                            const QString& text2, qint16 mode, qint32 number, qint16 spacesMode, qint16 ignoreCase)
{
    try {
        return answerOf(db, cableIdTest(table, text1, text2, mode, number, spacesMode, ignoreCase), recordId);
    } catch (const std::exception& error) {
        ELogTrapped(error, "CIDUniqueCheck");
        return UniqueAnswer::NotTested;
    }
}

qint32 UniqueMaskOf(dao::Database& db, const QString& table, qint32 recordId, const UniqueLabelValues& values,
                    const UniqueSettings& settings)
{
    std::vector<ColumnTest> tests;
    if (testsCableIdByParts(settings))
        tests.push_back(cableIdTest(table, values.CIDText1, values.CIDText2, values.CIDMode, values.CIDNumber,
                                    settings.SpacesMode, settings.IgnoreCase));
    for (int i = 0; i < kUniqueFieldCount; ++i) {
        if (testsAsText(settings, i))
            tests.push_back(
                textTest(i, values.Text[i], gUniqueFieldNames[i], table, settings.SpacesMode, settings.IgnoreCase));
    }
    return failuresOf(db, tests, recordId);
}

bool CLabelUniqueDB(dao::Database& db, const QString& table, qint16 slot, qint32 recordId)
{
    try {
        if (!SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        const UniqueSettings settings = gSlotUnique[slot];
        UniqueLabelValues values;
        if (UniqueAnyFlagSet(settings.FieldFlags) && !readLabel(db, table, recordId, settings, values))
            return true;
        db.Execute("UPDATE " + table + " SET LZZUN = ? WHERE G_TZZPC = ?",
                   {UniqueMaskOf(db, table, recordId, values, settings), recordId});
    } catch (const std::exception& error) {
        ELogTrapped(error, "CLabelUniqueDB");
    }
    return true;
}

void CLabelUniqueAdded(dao::Database& db, const QString& table, qint16 slot, qint32 firstKey)
{
    try {
        if (!SlotIsValid(slot))
            throw VbError(vbErr::SubscriptOutOfRange);
        const UniqueSettings settings = gSlotUnique[slot];
        std::vector<AddedLabel> added;
        if (UniqueAnyFlagSet(settings.FieldFlags)) {
            added = readAdded(db, table, firstKey, settings);
            if (testsCableIdByParts(settings))
                markCableIdDuplicates(db, table, settings, firstKey, added);
            for (int i = 0; i < kUniqueFieldCount; ++i) {
                if (testsAsText(settings, i))
                    markTextDuplicates(db, table, i, settings, firstKey, added);
            }
        }
        writeMasks(db, table, firstKey, added);
    } catch (const std::exception& error) {
        ELogTrapped(error, "CLabelUniqueDB");
    }
}
