/*
 * Builds a fresh label database for each test and holds one open connection to it, shared by the
 * helpers and the tests derived from it. Setup makes the file and adds the tables before opening
 * it; teardown closes it before the base class runs its own. The insert helpers return the new
 * row's key and write no adjacency rows themselves; rebuild() derives those from the cables.
 */
#pragma once
#include <gmock/gmock.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "support/CableFlow.h"
#include "support/LabelDatabase.h"

// A label database with the equipment, signal, adjacency, drawing and note tables as the upgrade makes
// them, and helpers that add equipment and cables.
class SchematicTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        const QString file = makeDatabase("schem.CLD");
        for (const char* table : {"TEQ", "SD_", "SDB_", "TEAL_", "S_C_H_", "TSER", "NOD_", "NIL_"})
            ASSERT_TRUE(DBUpgradeTableCreate(file, table)) << table;
        db_ = open("schem.CLD");
    }
    void TearDown() override
    {
        db_->Close();
        LabelDatabaseTest::TearDown();
    }

    qint32 addEquipment(const QString& name, qint32 foreColour = 0, qint32 backColour = 0xC0FFFF, bool excluded = false)
    {
        // The excluded flag goes into two columns, so that both start with the same value.
        db_->Execute("INSERT INTO TEQ (TEQNA, TEQEQFC, TEQEQBC, TEQGPL2, TEQGPL2_T) VALUES (?, ?, ?, ?, ?)",
                     {name, foreColour, backColour, excluded ? 1 : 0, excluded ? 1 : 0}, dao::dbFailOnError);
        // The key is that of the last insert on this connection, so it is read before anything
        // else is inserted.
        return qint32(db_->LastInsertedKey());
    }
    qint32 addSignal(const QString& name, qint32 lineColour, qint32 backColour)
    {
        db_->Execute("INSERT INTO SD_ (NA, CA, AC, BC) VALUES (?, 0, ?, ?)", {name, lineColour, backColour},
                     dao::dbFailOnError);
        return qint32(db_->LastInsertedKey());
    }

    // Values for one row of A. The defaults give a cable free at both ends; designated
    // initializers must name fields in the order declared here.
    struct Cable {
        qint32 endA = 0;
        qint32 endB = 0;
        qint32 flow = kAtoB;
        qint32 excluded = 0;
        QString id = "C";
        QString termA = "TA";
        QString termB = "TB";
        qint32 signal = 0;
        bool deleted = false;
    };
    qint32 addCable(const Cable& cable)
    {
        // LZZPS is fixed at 0, so placedMark() returns 0 until something else sets it.
        db_->Execute(
            "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, LZZAD, LZZBD, LZZST, "
            "LZZDE) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
            {cable.id, cable.endA, cable.endB, cable.flow, cable.excluded, cable.excluded, cable.termA, cable.termB,
             cable.signal, cable.deleted},
            dao::dbFailOnError);
        return qint32(db_->LastInsertedKey());
    }
    qint32 addCable(qint32 endA, qint32 endB, qint32 flow = kAtoB)
    {
        return addCable(Cable{.endA = endA, .endB = endB, .flow = flow});
    }
    void rebuild() { ASSERT_TRUE(EAL_ReBuildAdjList(db_.get())); }

    qint32 placedMark(qint32 cable)
    {
        return scalar(*db_, "SELECT LZZPS FROM A WHERE G_TZZPC = " + QString::number(cable)).toInt();
    }

    dao::DatabasePtr db_;
};
