/*
 * Runs statements on records picked by key. A key list is passed as one JSON array parameter, or,
 * for deletion, cut into runs of consecutive keys with one statement for each run.
 */
#include "core/data/M_KeyStatements.h"

#include <QVariantList>
#include <algorithm>

#include "core/data/M_SQL.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Database.h"

namespace {

size_t RowCount(dao::Database& db, const QString& table)
{
    dao::Statement count = db.connection().prepare("SELECT count(*) FROM " + table);
    count.step();
    return size_t(count.int64(0));
}

// The keys as one array text, which the statement's list reads as a table of its own.
QString KeyArray(const std::vector<qint32>& keys)
{
    QString text;
    text.reserve(qsizetype(keys.size()) * 8 + 2);
    text += u'[';
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0)
            text += u',';
        text += QString::number(keys[i]);
    }
    text += u']';
    return text;
}

}  // namespace

// `statement` needs %1 where the key list goes, and its placeholders for `values` must come after
// that, because the key array is bound first.
qint32 DBExecuteForKeys(dao::Database& db, const QString& statement, const std::vector<qint32>& keys, int options,
                        const QVariantList& values)
{
    if (keys.empty())
        return 0;
    // One text for any number of keys: translated and prepared once, however many keys it takes.
    db.Execute(statement.arg(QStringLiteral("SELECT value FROM json_each(?)")), QVariantList{KeyArray(keys)} + values,
               options);
    return db.RecordsAffected();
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
    // Equal counts stand for the whole table only when the keys are distinct and all present in
    // it.
    if (!keys.empty() && keys.size() == RowCount(db, table)) {
        db.Execute(gSQL_DelAll(table), dao::dbFailOnError);
        return;
    }
    const QString sql = "DELETE * FROM " + table + " WHERE G_TZZPC BETWEEN ? AND ?";
    std::sort(keys.begin(), keys.end());
    for (auto first = keys.begin(); first != keys.end();) {
        auto last = first;
        // Keys 7, 3, 5, 4 sort to 3, 4, 5, 7 and give the ranges 3 to 5 and 7 to 7.
        while (last + 1 != keys.end() && *(last + 1) == *last + 1)
            ++last;
        // A failure here raises with the earlier ranges already deleted, unless a transaction of
        // the caller rolls them back.
        db.Execute(sql, {*first, *last}, dao::dbFailOnError);
        first = last + 1;
    }
}
