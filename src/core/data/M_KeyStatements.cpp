#include "core/data/M_KeyStatements.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <functional>

#include "core/data/M_SQL.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"

namespace {

constexpr size_t kKeysPerStatement = 5000;

size_t RowCount(dao::Database& db, const QString& table)
{
    dao::Statement count = db.connection().prepare("SELECT count(*) FROM " + table);
    count.step();
    return size_t(count.int64(0));
}

// Runs `statement` (its "%1" standing for a list of keys) once per few thousand of `keys`, with
// those keys bound first and then `values`, and hands `run` each statement's text and values.
void ForKeyLists(const QString& statement, const std::vector<qint32>& keys, const QVariantList& values,
                 const std::function<void(const QString&, const QVariantList&)>& run)
{
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        const size_t count = std::min(keys.size() - first, kKeysPerStatement);
        QVariantList bound;
        bound.reserve(qsizetype(count) + values.size());
        for (size_t i = first; i < first + count; ++i)
            bound << keys[i];
        run(statement.arg(QStringList(qsizetype(count), "?").join(',')), bound + values);
    }
}

}  // namespace

qint32 DBExecuteForKeys(dao::Database& db, const QString& statement, const std::vector<qint32>& keys, int options,
                        const QVariantList& values)
{
    qint32 changed = 0;
    ForKeyLists(statement, keys, values, [&](const QString& sql, const QVariantList& bound) {
        db.Execute(sql, bound, options);
        changed += db.RecordsAffected();
    });
    return changed;
}

void DBWriteByKey(dao::Database& db, const QString& statement, const QVariantList& values, const QString& what)
{
    db.Execute(statement, values, dao::dbFailOnError);
    if (db.RecordsAffected() == 0)
        throw VbError(dao::err::RecordDeleted,
                      "The " + what + " was deleted by another user since it was shown; the change was not saved.");
}

void DBDeleteKeys(dao::Database& db, const QString& table, std::vector<qint32> keys)
{
    if (!keys.empty() && keys.size() == RowCount(db, table)) {
        db.Execute(gSQL_DelAll(table), dao::dbFailOnError);
        return;
    }
    const QString sql = "DELETE * FROM " + table + " WHERE G_TZZPC BETWEEN ? AND ?";
    std::sort(keys.begin(), keys.end());
    for (auto first = keys.begin(); first != keys.end();) {
        auto last = first;
        while (last + 1 != keys.end() && *(last + 1) == *last + 1)
            ++last;
        db.Execute(sql, {*first, *last}, dao::dbFailOnError);
        first = last + 1;
    }
}
