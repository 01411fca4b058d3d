#pragma once
#include <exception>
#include <functional>

namespace dao {

class Database;

// One unit of work on a database: all of it or nothing.  It begins a transaction (within the
// caller's, when one is open) that is taken back unless committed.  A commit that fails takes the
// unit back too, before its failure goes on to the caller; what cannot be taken back while the
// program runs (a failing disk) closes the connection as broken, and the journal left beside the
// file takes it back at the next open.  Either way the unit leaves no transaction of its own open
// on the connection, and a later write through it reaches the file or is refused.
class UnitOfWork {
public:
    // `brokenConnection` hears of a rollback that failed, just before the connection is closed;
    // it must not throw.
    explicit UnitOfWork(Database& db, std::function<void(const std::exception&)> brokenConnection = {});
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Makes the unit's writes part of the file (or of the enclosing transaction).  On failure the
    // unit is taken back and the failure raised.
    void commit();

private:
    void takeBack() noexcept;

    Database& db_;
    std::function<void(const std::exception&)> brokenConnection_;
    bool open_ = true;
};

}  // namespace dao
