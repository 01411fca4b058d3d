/*
 * Builds and runs the UPDATE and COUNT statements that set or count marks in table A. Writes by
 * condition end in LabelsAssign, writes by key list go to DBExecuteForKeys, and the share forms
 * walk the key range through InShares. Conditions and assignments enter the SQL as given, so
 * callers must pass well-formed text. No transaction is opened here: when `between` raises,
 * undoing the shares already written is up to a transaction of the caller.
 */
#include "labelrows/M_LabelMarks.h"

#include <algorithm>
#include <iterator>

#include "core/data/M_KeyStatements.h"
#include "core/data/M_SQL.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"

namespace {

// The column of each mark, in the order of LabelMark.
QString ColumnOf(LabelMark mark)
{
    static const char* const kColumns[] = {"LZZPR", "LZZDE", "LZZTA", "LZZPF", "LZZPS", "LZZEXCL", "LZZEXCL_T"};
    // This checks the number of columns, not their order: two swapped entries would compile and
    // write the wrong mark.
    static_assert(std::size(kColumns) == size_t(LabelMark::SearchExcluded) + 1);
    return QString::fromLatin1(kColumns[int(mark)]);
}

int OptionsOf(FailingLabels failing) { return failing == FailingLabels::Raise ? dao::dbFailOnError : 0; }

QString Assignment(LabelMark mark, const QVariant& value) { return ColumnOf(mark) + " = " + gSQL_Literal(value); }

}  // namespace

qint32 LabelsAssign(dao::Database& db, const QString& assignments, const QString& condition, const QVariantList& bound,
                    FailingLabels failing)
{
    const QString sql = "UPDATE A SET " + assignments + (condition.isEmpty() ? QString() : " WHERE " + condition);
    if (bound.isEmpty())
        db.Execute(sql, OptionsOf(failing));
    else
        db.Execute(sql, bound, OptionsOf(failing));
    // Read straight after the Execute, since the count belongs to the last statement run on `db`.
    return db.RecordsAffected();
}

qint32 LabelsMark(dao::Database& db, LabelMark mark, const QVariant& value, const QString& condition,
                  const QVariantList& bound, FailingLabels failing)
{
    return LabelsAssign(db, Assignment(mark, value), condition, bound, failing);
}

qint32 LabelsMarkKeys(dao::Database& db, LabelMark mark, const QVariant& value, const std::vector<qint32>& keys,
                      FailingLabels failing)
{
    return DBExecuteForKeys(db, "UPDATE A SET " + Assignment(mark, value) + " WHERE G_TZZPC IN (%1)", keys,
                            OptionsOf(failing));
}

qint32 LabelsMarkKeysWhereDifferent(dao::Database& db, LabelMark mark, const QVariant& value,
                                    const std::vector<qint32>& keys)
{
    // IS NOT treats Null as a value, so a label whose mark is Null is written too; with "<>" the
    // comparison would be Null and the label passed over.
    return DBExecuteForKeys(
        db, "UPDATE A SET " + Assignment(mark, value) + " WHERE G_TZZPC IN (%1) AND " + ColumnOf(mark) + " IS NOT ?",
        keys, dao::dbFailOnError, {value});
}

namespace {

// Runs `share` over the labels a share of their keys at a time (the condition "G_TZZPC >= ? AND
// G_TZZPC <= ?" and the share's bounds), with `between` run after each share; the sum of what the
// shares answer.
qint32 InShares(dao::Database& db, const std::function<qint32(const QVariantList& bounds)>& share,
                const std::function<void()>& between)
{
    constexpr qint64 kShare = 5000;
    // These bounds make the loop run no times, which is the result for an empty table, where MIN
    // answers a row holding Null.
    qint64 first = 0;
    qint64 last = -1;
    {
        // The inner block ends this statement before the first share runs, so no read is left open
        // during the writes.
        dao::Statement keys =
            db.connection().prepare(db.translate(QStringLiteral("SELECT MIN(G_TZZPC), MAX(G_TZZPC) FROM A")));
        if (keys.step() && !keys.isNull(0)) {
            first = keys.int64(0);
            last = keys.int64(1);
        }
    }
    qint32 sum = 0;
    // Keys 1 to 12000 give the shares 1-5000, 5001-10000 and 10001-12000. Shares are ranges of
    // keys, not numbers of labels, so one falling in a gap writes nothing and `between` still
    // runs. The range is fixed beforehand: a label added later with a higher key is not visited.
    for (qint64 from = first; from <= last; from += kShare) {
        sum += share({from, std::min(last, from + kShare - 1)});
        if (between)
            between();
    }
    return sum;
}

QString WithinShare(const QString& condition)
{
    // The parentheses keep an OR in the condition from reaching outside the share. Only the two
    // bounds are bound, so the condition can have no "?" of its own.
    return "G_TZZPC >= ? AND G_TZZPC <= ?" + (condition.isEmpty() ? QString() : " AND (" + condition + ")");
}

}  // namespace

qint32 LabelsAssignInShares(dao::Database& db, const QString& assignments, const QString& condition,
                            const std::function<void()>& between)
{
    const QString within = WithinShare(condition);
    return InShares(
        db, [&](const QVariantList& bounds) { return LabelsAssign(db, assignments, within, bounds); }, between);
}

qint32 LabelsCountInShares(dao::Database& db, const QString& condition, const std::function<void()>& between)
{
    const QString count = "SELECT COUNT(*) FROM A WHERE " + WithinShare(condition);
    return InShares(
        db,
        [&](const QVariantList& bounds) {
            dao::Statement rows = db.connection().prepare(db.translate(count));
            rows.bindAll(bounds);
            return rows.step() ? qint32(rows.int64(0)) : 0;
        },
        between);
}

qint32 LabelsMarkInShares(dao::Database& db, LabelMark mark, const QVariant& value, const QString& condition,
                          const std::function<void()>& between)
{
    // Written as a literal because the share statements have no place for a further bound value.
    const QString differs = ColumnOf(mark) + " IS NOT " + gSQL_Literal(value);
    return LabelsAssignInShares(db, Assignment(mark, value),
                                condition.isEmpty() ? differs : "(" + condition + ") AND " + differs, between);
}

void LabelsMarkFromInShares(dao::Database& db, LabelMark mark, LabelMark source, const std::function<void()>& between)
{
    // Two Nulls count as equal here, so such a label is not written.
    LabelsAssignInShares(db, ColumnOf(mark) + " = " + ColumnOf(source), ColumnOf(mark) + " IS NOT " + ColumnOf(source),
                         between);
}

void LabelsTag(dao::Database& db, bool tag, const QString& column, const QVariant& value)
{
    const QString condition = column.isEmpty() ? QString() : column + " = " + gSQL_Literal(value);
    LabelsMark(db, LabelMark::Tagged, tag, condition, {}, FailingLabels::PassOver);
}
