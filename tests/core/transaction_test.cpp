#include <gtest/gtest.h>
#include <stdexcept>

#include "core/M_DBTransaction.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoConstants.h"
#include "support/LabelDatabase.h"

namespace {

using Transaction = LabelDatabaseTest;

TEST_F(Transaction, ARollbackThatFailsIsLoggedAndClosesTheConnectionInsteadOfEndingTheProgram)
{
    makeDatabase("Plant.CLD");
    {
        const dao::DatabasePtr db = open("Plant.CLD");
        // The transaction's savepoint goes while another one stays open, so that its rollback
        // fails as one on a failing disk does.
        db->connection().exec("SAVEPOINT elsewhere");
        {
            DBTransaction transaction(*db);
            db->Execute("INSERT INTO A (LZZIC) VALUES ('C1')", dao::dbFailOnError);
            db->connection().exec("RELEASE dao_trans");
        }
        EXPECT_FALSE(db->isOpen()) << "a connection whose rollback failed is closed as broken";
    }
    EXPECT_TRUE(logLines().join('\n').contains("DBTransaction Rollback"));
    const dao::DatabasePtr reopened = open("Plant.CLD");
    EXPECT_EQ(scalar(*reopened, "SELECT COUNT(*) FROM A").toInt(), 0) << "the uncommitted label is not kept";
}

TEST_F(Transaction, ARunKeepingWhatWasDoneKeepsTheRowsBeforeItsFailureAndRaisesTheFailure)
{
    makeDatabase("Plant.CLD");
    const dao::DatabasePtr db = open("Plant.CLD");
    EXPECT_EQ(InTransactionKeepingWhatWasDone(*db, [&] {
                  db->Execute("INSERT INTO A (LZZIC) VALUES ('C1')", dao::dbFailOnError);
                  return 7;
              }),
              7);
    EXPECT_THROW(InTransactionKeepingWhatWasDone(*db,
                                                 [&] {
                                                     db->Execute("INSERT INTO A (LZZIC) VALUES ('C2')", dao::dbFailOnError);
                                                     throw std::runtime_error("stopped");
                                                 }),
                 std::runtime_error);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(scalar(*open("Plant.CLD"), "SELECT COUNT(*) FROM A").toInt(), 2) << "both labels are kept";
}

TEST_F(Transaction, ARunWhoseKeepingCommitFailsTooRaisesItsOwnFailureAndKeepsNothingHalfDone)
{
    makeDatabase("Plant.CLD");
    const dao::DatabasePtr db = open("Plant.CLD");
    // The transaction's savepoint goes while another one stays open, so that its commit and
    // rollback fail as they do on a failing disk.
    db->connection().exec("SAVEPOINT elsewhere");
    const auto failWithTheSavepointGone = [&] {
        db->Execute("INSERT INTO A (LZZIC) VALUES ('C1')", dao::dbFailOnError);
        db->connection().exec("RELEASE dao_trans");
        throw std::invalid_argument("stopped");
    };
    EXPECT_THROW(InTransactionKeepingWhatWasDone(*db, failWithTheSavepointGone), std::invalid_argument);
    EXPECT_TRUE(logLines().join('\n').contains("DBTransaction Commit"));
    EXPECT_FALSE(db->isOpen()) << "a connection whose commit and rollback failed is closed as broken";
    EXPECT_EQ(scalar(*open("Plant.CLD"), "SELECT COUNT(*) FROM A").toInt(), 0);
}

}  // namespace
