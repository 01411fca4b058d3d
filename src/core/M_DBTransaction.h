#pragma once
#include "platform/dao/Database.h"

// A transaction on a database that is rolled back unless committed, so that a write of several
// statements that fails part-way leaves the database as it was.
class DBTransaction {
public:
    explicit DBTransaction(dao::Database& db) : db_(db) { db_.BeginTrans(); }
    ~DBTransaction()
    {
        if (open_)
            db_.Rollback();
    }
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
