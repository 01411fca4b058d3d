#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

#include "core/data/M_DBTransaction.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoConstants.h"
#include "platform/vb/VbError.h"
#include "support/FailingWrites.h"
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
    EXPECT_EQ(InTransactionKeepingWhatWasDone(*db,
                                              [&] {
                                                  db->Execute("INSERT INTO A (LZZIC) VALUES ('C1')",
                                                              dao::dbFailOnError);
                                                  return 7;
                                              }),
              7);
    EXPECT_THROW(InTransactionKeepingWhatWasDone(*db,
                                                 [&] {
                                                     db->Execute("INSERT INTO A (LZZIC) VALUES ('C2')",
                                                                 dao::dbFailOnError);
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

// Each write of a unit's commit failed once in turn, for both ways of running a unit: the unit
// raises the failure and keeps nothing, no transaction stays open on the connection, and the next
// write through it reaches the file, where another connection reads it, or is refused.
TEST_F(Transaction, AUnitWhoseCommitFailsLeavesNoTransactionOpenAndTheNextWriteReachesTheFile)
{
    makeDatabase("Plant.CLD");
    const std::pair<const char*, std::function<void(dao::Database&, const QString&)>> units[] = {
        {"atomically",
         [](dao::Database& db, const QString& label) {
             db.atomically([&](dao::Connection&) {
                 db.Execute("INSERT INTO A (LZZIC) VALUES (?)", QVariantList{label}, dao::dbFailOnError);
             });
         }},
        {"DBTransaction",
         [](dao::Database& db, const QString& label) {
             DBTransaction transaction(db);
             db.Execute("INSERT INTO A (LZZIC) VALUES (?)", QVariantList{label}, dao::dbFailOnError);
             transaction.commit();
         }},
    };
    FailingWrites writes;
    for (const auto& [name, unit] : units) {
        SCOPED_TRACE(name);
        dao::DatabasePtr db = open("Plant.CLD");
        writes.arm(0, 0);
        unit(*db, "counted");
        const qint64 total = FailingWrites::count();
        ASSERT_GT(total, 0);
        for (qint64 failAt = 1; failAt <= total; ++failAt) {
            SCOPED_TRACE(failAt);
            const QString failed = QString("%1 failed %2").arg(name).arg(failAt);
            const QString after = QString("%1 after %2").arg(name).arg(failAt);
            writes.arm(failAt, EIO);
            EXPECT_THROW(unit(*db, failed), VbError);
            writes.arm(0, 0);
            if (db->isOpen()) {
                EXPECT_TRUE(sqlite3_get_autocommit(db->connection().handle())) << "a transaction is left open";
                EXPECT_FALSE(db->inTransaction());
                db->Execute("INSERT INTO A (LZZIC) VALUES (?)", QVariantList{after}, dao::dbFailOnError);
            } else {
                EXPECT_THROW(db->Execute("INSERT INTO A (LZZIC) VALUES (?)", QVariantList{after}), VbError);
                db = open("Plant.CLD");
                db->Execute("INSERT INTO A (LZZIC) VALUES (?)", QVariantList{after}, dao::dbFailOnError);
            }
            const dao::DatabasePtr reader = open("Plant.CLD");
            EXPECT_EQ(scalar(*reader, "SELECT COUNT(*) FROM A WHERE LZZIC = '" + after + "'").toInt(), 1);
            EXPECT_EQ(scalar(*reader, "SELECT COUNT(*) FROM A WHERE LZZIC = '" + failed + "'").toInt(), 0);
        }
    }
}

}  // namespace

// A unit of two statements of 150 rows each, whose second is tried again when it fails, with each
// write of the unit failing once in turn.  SQLite may answer a failed write by taking the whole
// transaction back: then nothing the unit goes on to run reaches the file, its commit raises and
// the file holds neither statement's rows; otherwise it holds both.  No transaction stays open.
TEST_F(Transaction, AStatementThatFailsInsideAUnitEndsItAndNothingOfItReachesTheFileAfter)
{
    makeDatabase("Plant.CLD");
    const dao::DatabasePtr db = open("Plant.CLD");
    constexpr int kRows = 150;
    // Rows that fill pages of their own, so that each statement changes pages of its own.
    db->atomically([&](dao::Connection&) {
        for (int n = 0; n < 2 * kRows; ++n)
            db->Execute("INSERT INTO A (LZZIC, LZZWI) VALUES (?, ?)",
                        QVariantList{QString("C%1").arg(n), QString(400, 'w')}, dao::dbFailOnError);
    });
    const QString half[] = {"G_TZZPC <= " + QString::number(kRows), "G_TZZPC > " + QString::number(kRows)};
    const auto unit = [&](int round) {
        DBTransaction transaction(*db);
        db->Execute("UPDATE A SET LZZC1 = ? WHERE " + half[0], QVariantList{QString("first %1").arg(round)},
                    dao::dbFailOnError);
        const auto second = [&] {
            db->Execute("UPDATE A SET LZZC2 = ? WHERE " + half[1], QVariantList{QString("second %1").arg(round)},
                        dao::dbFailOnError);
        };
        try {
            second();
        } catch (const VbError&) {
            second();
        }
        transaction.commit();
    };
    FailingWrites writes;
    writes.arm(0, 0);
    unit(0);
    const qint64 total = FailingWrites::count();
    ASSERT_GT(total, 2);
    for (int failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        writes.arm(failAt, EIO);
        bool committed = true;
        try {
            unit(failAt);
        } catch (const VbError&) {
            committed = false;
        }
        writes.arm(0, 0);
        EXPECT_TRUE(sqlite3_get_autocommit(db->connection().handle())) << "a transaction is left open";
        EXPECT_FALSE(db->inTransaction());
        const dao::DatabasePtr reader = open("Plant.CLD");
        const int written = committed ? kRows : 0;
        EXPECT_EQ(scalar(*reader, QString("SELECT COUNT(*) FROM A WHERE LZZC1 = 'first %1'").arg(failAt)).toInt(),
                  written);
        EXPECT_EQ(scalar(*reader, QString("SELECT COUNT(*) FROM A WHERE LZZC2 = 'second %1'").arg(failAt)).toInt(),
                  written);
    }
}
