#pragma once
#include <QString>

#include "core/M_DBUpgradeTables.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"

// A label database with the equipment table TEQ, the adjacency table TEAL_ and the signal tables
// as the upgrade makes them, and helpers that add equipment and cables.
class EquipmentDatabaseTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("equip.CLD");
        for (const char* table : {"TEQ", "TEAL_", "SD_", "SDP_", "SDB_"})
            ASSERT_TRUE(DBUpgradeTableCreate(file_, table)) << table;
        db_ = open("equip.CLD");
    }

    void TearDown() override
    {
        db_.reset();
        LabelDatabaseTest::TearDown();
    }

    dao::Database& db() { return *db_; }
    // The database opened again, as a process of its own opens it.
    void reopen() { db_ = open("equip.CLD"); }
    const QString& file() const { return file_; }

    // Adds equipment with its defined inputs, outputs and bidirectional ports; its key.
    qint32 addEquipment(const QString& name, qint32 inputs = 0, qint32 outputs = 0, qint32 bidirectional = 0)
    {
        db_->Execute("INSERT INTO TEQ (TEQNA, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES (?, ?, ?, ?, 255, 65280)",
                     {name, inputs, outputs, bidirectional}, dao::dbFailOnError);
        return scalar(*db_, "SELECT max(G_TZZPC) FROM TEQ").toInt();
    }

    // Adds a cable from equipment endA to endB (0 = none) with flow `flow` (null: none); its key.
    qint32 addCable(qint32 endA, qint32 endB, const QVariant& flow = 0)
    {
        db_->Execute("INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR) VALUES ('C', ?, ?, ?)", {endA, endB, flow},
                     dao::dbFailOnError);
        return scalar(*db_, "SELECT max(G_TZZPC) FROM A").toInt();
    }

    qint32 count(const QString& sqliteSql) { return scalar(*db_, sqliteSql).toInt(); }

private:
    QString file_;
    dao::DatabasePtr db_;
};
