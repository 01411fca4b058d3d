#pragma once
#include "platform/dao/Database.h"
#include "platform/dao/UnitOfWork.h"

#include <functional>
#include <type_traits>
#include <utility>

// A unit of work on a database (see dao::UnitOfWork): rolled back unless committed, and rolled
// back when its commit fails, so that a write of several statements that fails part-way leaves
// the database as it was and no transaction open.  A rollback that fails (a failing disk) is
// logged and the connection closed as broken: the journal left beside the file rolls it back at
// the next open.
class DBTransaction : public dao::UnitOfWork {
public:
    explicit DBTransaction(dao::Database& db);
};

// Commits what a run wrote before a failure stopped it; false when it could not be kept: the
// commit failed too (logged, and the transaction rolled back), or the failure had taken the
// transaction with it.  The caller goes on with the first failure.
bool DBKeepWhatWasDone(DBTransaction& transaction) noexcept;

// Runs `work` in a transaction that keeps what it wrote however it ends: a run that a failure
// stops keeps the rows written before the failure, which then goes on to the caller.  For runs
// whose every step is whole on its own (each label added, each copy queued).  `nothingKept` is
// told when nothing the run wrote reached the file: the commit after its failure, or its own
// final commit, was refused and the transaction rolled back.
template <typename Work>
auto InTransactionKeepingWhatWasDone(dao::Database& db, Work&& work, const std::function<void()>& nothingKept = {})
    -> decltype(work())
{
    DBTransaction transaction(db);
    const auto tellNothingKept = [&nothingKept] {
        if (nothingKept)
            nothingKept();
    };
    auto runKeepingOnFailure = [&]() -> decltype(work()) {
        try {
            return std::forward<Work>(work)();
        } catch (...) {
            if (!DBKeepWhatWasDone(transaction))
                tellNothingKept();
            throw;
        }
    };
    const auto commit = [&] {
        try {
            transaction.commit();
        } catch (...) {
            tellNothingKept();
            throw;
        }
    };
    if constexpr (std::is_void_v<decltype(work())>) {
        runKeepingOnFailure();
        commit();
    } else {
        auto result = runKeepingOnFailure();
        commit();
        return result;
    }
}
