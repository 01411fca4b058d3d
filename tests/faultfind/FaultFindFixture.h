#pragma once
#include <gmock/gmock.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_SlotRecord.h"
#include "faultfind/M_QzfRun.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "support/CableFlow.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

// A label database with the signal, virtual-signal, equipment and adjacency tables, in slot 0,
// with helpers that add records and run the assistant's steps over it.
class FaultFindTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("ff.CLD");
        for (const char* table : {"TEQ", "SD_", "SDB_", "TEAL_"})
            ASSERT_TRUE(DBUpgradeTableCreate(file_, table)) << table;
        db_ = open("ff.CLD");
        gSlots[0].Reset();
        gDBSlots[0].Path = file_;
    }
    void TearDown() override
    {
        gSlots[0].Reset();
        db_->Close();
        LabelDatabaseTest::TearDown();
    }

    qint32 insert(const QString& sql, const QVariantList& values)
    {
        db_->Execute(sql, values, dao::dbFailOnError);
        return qint32(db_->LastInsertedKey());
    }
    qint32 addEquipment(const QString& name)
    {
        return insert("INSERT INTO TEQ (TEQNA, TEQEQBC, TEQEQFC) VALUES (?, ?, ?)", {name, 0xC0FFFF, 0});
    }
    qint32 addSignal(const QString& name) { return insert("INSERT INTO SD_ (NA, CA) VALUES (?, 0)", {name}); }
    qint32 addVirtual(const QString& name, std::initializer_list<qint32> members)
    {
        const qint32 key = insert("INSERT INTO SDB_ (NA) VALUES (?)", {name});
        for (const qint32 member : members)
            insert("INSERT INTO SD_ (NA, CA, CPC, BPC) VALUES ('-', 1, ?, ?)", {member, key});
        return key;
    }
    qint32 addCable(qint32 endA, qint32 endB, qint32 flow = kAtoB, qint32 signal = 0, const QString& id = "C")
    {
        return insert(
            "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZST, LZZEXCL, LZZEXCL_T) VALUES (?, ?, ?, ?, ?, "
            "0, 0)",
            {id, endA, endB, flow, signal});
    }
    void rebuild() { ASSERT_TRUE(EAL_ReBuildAdjList(db_.get())); }

    // One column of a table by key, as "key=value" texts in key order.
    QStringList marks(const QString& table, const QString& column, const QString& where = "1 = 1")
    {
        QStringList texts;
        dao::RecordsetPtr rows =
            db_->OpenRecordset("SELECT G_TZZPC, " + column + " FROM " + table + " WHERE " + where + " ORDER BY G_TZZPC",
                               dao::dbOpenSnapshot);
        for (; !rows->EOF_(); rows->MoveNext())
            texts << rows->Fields(0).Value().toString() + "=" + rows->Fields(1).Value().toString();
        return texts;
    }
    // The keys of the rows of `table` that meet `where` and whose `column` is 1.
    std::vector<qint32> keysMarked(const QString& table, const QString& column, const QString& where = "1 = 1")
    {
        std::vector<qint32> keys;
        dao::RecordsetPtr rows = db_->OpenRecordset(
            "SELECT G_TZZPC FROM " + table + " WHERE " + column + " = 1 AND " + where + " ORDER BY G_TZZPC",
            dao::dbOpenSnapshot);
        for (; !rows->EOF_(); rows->MoveNext())
            keys.push_back(rows->Fields(0).Value().toInt());
        return keys;
    }

    QzfRun makeRun(const QzfChoice& choice)
    {
        return QzfRun{.Db = *db_, .Slot = 0, .Choice = choice, .Paths = &paths_};
    }
    // A path-mode choice from `start` to `end` for `paths` paths, every filter off.
    static QzfChoice pathChoice(qint32 start, qint32 end, qint32 paths = 1)
    {
        QzfChoice choice;
        choice.PathMode = true;
        choice.StartPC = start;
        choice.StartName = "S" + QString::number(start);
        choice.EndPC = end;
        choice.EndName = "E" + QString::number(end);
        choice.Depth = paths - 1;
        return choice;
    }
    // The equipment keys of the path of `pass`, from the start to the end, and its cables.
    std::vector<qint32> pathEquipment(qint32 pass, std::vector<qint32>* cables = nullptr) const
    {
        std::vector<qint32> equipment;
        for (qint32 i = paths_.I_GetBFS_Index(pass); i != -1; i = paths_.Parent(i).Equ_Parent(pass)) {
            equipment.insert(equipment.begin(), paths_.Parent(i).ToEquipPC);
            if (cables && paths_.Parent(i).Equ_Parent(pass) != -1)
                cables->insert(cables->begin(), paths_.Parent(i).CablePCToHere(pass));
        }
        return equipment;
    }

    QString file_;
    dao::DatabasePtr db_;
    BFSPathResults paths_;
};
