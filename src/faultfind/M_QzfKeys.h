#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace dao {
class Database;
}

// Runs `statement` once per few thousand of `keys`, its "%1" standing for their list (bound, not
// written into the text): "UPDATE T SET F = 1 WHERE G_TZZPC IN (%1)".  Answers the number of rows
// changed.
qint32 QzfExecuteForKeys(dao::Database& db, const QString& statement, const std::vector<qint32>& keys);
