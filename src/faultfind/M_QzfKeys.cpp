/*
 * Splits the keys into batches, binds each batch to the IN list of its own statement and adds up
 * the rows changed; without keys nothing runs and the answer is 0.
 */
#include "faultfind/M_QzfKeys.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>

#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"

namespace {

constexpr size_t kKeysPerStatement = 5000;

}  // namespace

qint32 QzfExecuteForKeys(dao::Database& db, const QString& statement, const std::vector<qint32>& keys)
{
    qint32 changed = 0;
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        // The last batch takes the remainder: 12000 keys give 5000, 5000 and 2000.
        const size_t count = std::min(keys.size() - first, kKeysPerStatement);
        QVariantList values;
        values.reserve(qsizetype(count));
        for (size_t i = first; i < first + count; ++i)
            values << keys[i];
        db.Execute(statement.arg(QStringList(qsizetype(count), "?").join(',')), values, dao::dbFailOnError);
        changed += db.RecordsAffected();
    }
    return changed;
}
