#include "labelrows/M_LabelMarks.h"

#include <iterator>

#include "core/data/M_KeyStatements.h"
#include "core/data/M_SQL.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"

namespace {

// The column of each mark, in the order of LabelMark.
QString ColumnOf(LabelMark mark)
{
    static const char* const kColumns[] = {"LZZPR", "LZZDE", "LZZTA", "LZZPF", "LZZPS", "LZZEXCL", "LZZEXCL_T"};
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
    return DBExecuteForKeys(
        db, "UPDATE A SET " + Assignment(mark, value) + " WHERE G_TZZPC IN (%1) AND " + ColumnOf(mark) + " IS NOT ?",
        keys, dao::dbFailOnError, {value});
}

void LabelsMarkFrom(dao::Database& db, LabelMark mark, LabelMark source)
{
    LabelsAssign(db, ColumnOf(mark) + " = " + ColumnOf(source));
}

void LabelsTag(dao::Database& db, bool tag, const QString& column, const QVariant& value)
{
    const QString condition = column.isEmpty() ? QString() : column + " = " + gSQL_Literal(value);
    LabelsMark(db, LabelMark::Tagged, tag, condition, {}, FailingLabels::PassOver);
}
