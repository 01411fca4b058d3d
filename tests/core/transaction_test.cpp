#include <gtest/gtest.h>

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

}  // namespace
