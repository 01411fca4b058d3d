#pragma once
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <vector>

#include "platform/dao/DaoConstants.h"

namespace dao {
class Database;
}

// Runs `statement` once, its "%1" standing for the list of `keys` (bound as one value, not written
// into the text): "UPDATE T SET F = 1 WHERE G_TZZPC IN (%1)".  Answers the number of rows
// changed.  `options` are those of Database::Execute; the parameters after the list are bound to
// `values`.
qint32 DBExecuteForKeys(dao::Database& db, const QString& statement, const std::vector<qint32>& keys,
                        int options = dao::dbFailOnError, const QVariantList& values = {});
// Runs `statement`, a write of the one row whose key it binds; a write that changed no row (the
// row was deleted by another user since it was read) raises that, naming `what` ("note"), and
// writes nothing.
void DBWriteByKey(dao::Database& db, const QString& statement, const QVariantList& values, const QString& what);
// Deletes the rows of `table` whose keys are `keys` (each a row of it, none twice): the whole
// table at once when they are all its rows, else a statement for each run of consecutive keys.
void DBDeleteKeys(dao::Database& db, const QString& table, std::vector<qint32> keys);
