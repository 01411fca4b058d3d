#pragma once
#include "platform/dao/Database.h"

// A transaction on a database that is rolled back unless committed, so that a write of several
// statements that fails part-way leaves the database as it was.
class DBTransaction {
public:
    explicit DBTransaction(dao::Database& db) : db_(db) { db_.BeginTrans(); }
    // Rolls back what was not committed.  A rollback that fails (a failing disk) is logged and the
    // connection closed as broken: the journal left beside the file rolls it back at the next open.
    ~DBTransaction();
    DBTransaction(const DBTransaction&) = delete;
    DBTransaction& operator=(const DBTransaction&) = delete;

    void commit()
    {
        db_.CommitTrans();
        open_ = false;
    }

private:
    dao::Database& db_;
    bool open_ = true;
};
