#include "core/data/M_DBTransaction.h"

#include "core/data/M_ErrorLog.h"

DBTransaction::DBTransaction(dao::Database& db)
    : dao::UnitOfWork(db, [](const std::exception& error) {
          // The failure that ended the transaction is the caller's to report; this line only adds
          // that its changes could not be taken back while the program runs.
          ELogErrorQuiet(ETrappedRecord(error, QStringLiteral("DBTransaction Rollback")));
      })
{
}

bool DBKeepWhatWasDone(DBTransaction& transaction) noexcept
{
    try {
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ELogErrorQuiet(ETrappedRecord(error, QStringLiteral("DBTransaction Commit")));
        return false;
    }
}
