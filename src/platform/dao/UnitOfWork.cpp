#include "platform/dao/UnitOfWork.h"

#include "platform/dao/Database.h"

namespace dao {

UnitOfWork::UnitOfWork(Database& db, std::function<void(const std::exception&)> brokenConnection)
    : db_(db), brokenConnection_(std::move(brokenConnection))
{
    db_.readPendingKeys();
    db_.BeginTrans();
}

UnitOfWork::~UnitOfWork()
{
    if (open_)
        takeBack();
}

void UnitOfWork::commit()
{
    open_ = false;
    try {
        db_.CommitTrans();
    } catch (...) {
        // A commit the disk refused may leave the transaction open: it is taken back here, so
        // that no later write of the connection joins it and is lost with it.
        takeBack();
        throw;
    }
}

void UnitOfWork::takeBack() noexcept
{
    open_ = false;
    if (!db_.isOpen())
        return;
    try {
        db_.Rollback();
    } catch (const std::exception& error) {
        if (brokenConnection_)
            brokenConnection_(error);
        db_.Close();
    }
}

}  // namespace dao
