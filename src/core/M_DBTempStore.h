#pragma once
#include <optional>

#include "platform/dao/Database.h"

// Keeps the temporary files of the statements through `db` (their statement journals, their
// sorts) in memory while it lives, for a run of many writes within one transaction, where each
// statement that may fail halfway journals the pages it changes.  A connection that holds
// temporary tables, which a change of the setting would drop, is left as it is.
class DBTempInMemory {
public:
    explicit DBTempInMemory(dao::Database& db);
    ~DBTempInMemory();
    DBTempInMemory(const DBTempInMemory&) = delete;
    DBTempInMemory& operator=(const DBTempInMemory&) = delete;

private:
    dao::Database& db_;
    // The setting to restore; none when it was left.
    std::optional<qint64> restore_;
};
