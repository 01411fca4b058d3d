#include <gmock/gmock.h>

#include "core/M_DBUpgradeTables.h"
#include "core/M_ErrorLog.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "schematic/model/m_AdjList.h"
#include "support/LabelDatabase.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

struct AdjRow {
    qint32 repc, oepc, cpc, lflg;
    bool operator==(const AdjRow&) const = default;
};

void PrintTo(const AdjRow& row, std::ostream* os)
{
    *os << "(" << row.repc << ", " << row.oepc << ", cable " << row.cpc << ", LFLG " << row.lflg << ")";
}

// A label database with the equipment table and the adjacency table as the upgrade makes them.
class AdjListTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("adj.CLD");
        ASSERT_TRUE(DBUpgradeTableCreate(file_, "TEQ"));
        ASSERT_TRUE(DBUpgradeTableCreate(file_, "TEAL_"));
    }

    // Adds equipment and returns its key.
    qint32 addEquipment(dao::Database& db, const QString& name)
    {
        db.Execute("INSERT INTO TEQ (TEQNA) VALUES ('" + name + "')", dao::dbFailOnError);
        return scalar(db, "SELECT max(G_TZZPC) FROM TEQ").toInt();
    }

    // Adds a label from end A to end B (equipment keys, 0 = free) and returns its key.
    qint32 addLabel(dao::Database& db, qint32 endA, qint32 endB, bool deleted = false)
    {
        db.Execute(QString("INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZDE) VALUES ('C', %1, %2, %3)")
                       .arg(endA)
                       .arg(endB)
                       .arg(deleted ? "True" : "False"),
                   dao::dbFailOnError);
        return scalar(db, "SELECT max(G_TZZPC) FROM A").toInt();
    }

    static std::vector<AdjRow> adjRows(dao::Database& db)
    {
        std::vector<AdjRow> rows;
        auto rs = db.OpenRecordset("SELECT * FROM TEAL_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext())
            rows.push_back({rs->Fields("REPC").Value().toInt(), rs->Fields("OEPC").Value().toInt(), rs->Fields("CPC").Value().toInt(),
                            rs->Fields("LFLG").Value().toInt()});
        return rows;
    }

    QString file_;
};

TEST_F(AdjListTest, RebuildListsEveryConnectedCableFromBothEndsInLabelOrder)
{
    auto db = open("adj.CLD");
    const qint32 x = addEquipment(*db, "X"), y = addEquipment(*db, "Y");
    const qint32 missing = y + 100;
    // Rows of an earlier state, to be replaced.
    db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (7, 8, 9, 1)", dao::dbFailOnError);
    db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (7, 8, 10, 0)", dao::dbFailOnError);

    const qint32 aToB = addLabel(*db, x, y);
    const qint32 aOnly = addLabel(*db, x, 0);
    addLabel(*db, 0, 0);              // free at both ends
    addLabel(*db, missing, missing);  // ends name equipment that does not exist
    const qint32 bOnlyWithMissingA = addLabel(*db, missing, y);
    addLabel(*db, x, y, true);  // marked deleted
    const qint32 loop = addLabel(*db, x, x);
    db->Execute("UPDATE A SET LZZDE = Null WHERE G_TZZPC = " + QString::number(loop), dao::dbFailOnError);

    ASSERT_TRUE(EAL_ReBuildAdjList(db.get())) << gErrRec.Description.toStdString();

    EXPECT_THAT(adjRows(*db), ElementsAreArray<AdjRow>({
                                  {x, y, aToB, 0},
                                  {y, x, aToB, 0},
                                  {x, 0, aOnly, 0},
                                  {0, x, aOnly, 0},
                                  {0, y, bOnlyWithMissingA, 0},
                                  {y, 0, bOnlyWithMissingA, 0},
                                  {x, x, loop, 0},
                                  {x, x, loop, 0},
                              }));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(AdjListTest, RebuildWithoutEquipmentEmptiesTheTable)
{
    auto db = open("adj.CLD");
    addLabel(*db, 1, 2);
    db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (1, 2, 1, 0)", dao::dbFailOnError);

    ASSERT_TRUE(EAL_ReBuildAdjList(db.get()));
    EXPECT_TRUE(adjRows(*db).empty());
}

TEST_F(AdjListTest, FailedRebuildLeavesTheTableAsItWasAndLogsThePath)
{
    // A table without the rebuild mark cannot take the new rows.
    auto db = open("adj.CLD");
    db->Execute("DROP TABLE TEAL_", dao::dbFailOnError);
    db->Execute("CREATE TABLE TEAL_ (G_TZZPC COUNTER CONSTRAINT G_TZZPK PRIMARY KEY, REPC LONG, OEPC LONG, CPC LONG)",
                dao::dbFailOnError);
    const qint32 x = addEquipment(*db, "X");
    addLabel(*db, x, 0);
    db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC) VALUES (5, 6, 7)", dao::dbFailOnError);

    EXPECT_FALSE(EAL_ReBuildAdjList(db.get()));
    EXPECT_EQ(scalar(*db, "SELECT count(*) || ':' || min(CPC) FROM TEAL_").toString(), "1:7");
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_ReBuildAdjList " + file_);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(EAL_ReBuildAdjList(nullptr));
}

TEST_F(AdjListTest, RebuildByPathOpensAndClosesTheFile)
{
    {
        auto db = open("adj.CLD");
        const qint32 x = addEquipment(*db, "X");
        addLabel(*db, 0, x);
    }
    ASSERT_TRUE(EAL_ReBuildAdjListDB(file_));
    auto db = open("adj.CLD", true);  // nothing holds the file any more
    EXPECT_EQ(adjRows(*db).size(), 2u);
    db->Close();

    EXPECT_FALSE(EAL_ReBuildAdjListDB(path("missing.CLD")));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_ReBuildAdjListDB");
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_THAT(logLines().last().toStdString(), HasSubstr("EAL_ReBuildAdjListDB"));
}

// Adjacency rows with their keys, as "key:REPC,OEPC,CPC".
QStringList KeyedRows(dao::Database& db)
{
    QStringList rows;
    auto rs = db.OpenRecordset("SELECT * FROM TEAL_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
    for (; !rs->EOF_(); rs->MoveNext())
        rows << QString("%1:%2,%3,%4")
                    .arg(rs->Fields("G_TZZPC").Value().toInt())
                    .arg(rs->Fields("REPC").Value().toInt())
                    .arg(rs->Fields("OEPC").Value().toInt())
                    .arg(rs->Fields("CPC").Value().toInt());
    return rows;
}

TEST_F(AdjListTest, CableUpdateRewritesAPairInPlaceAndReplacesAnyOtherCount)
{
    auto db = open("adj.CLD");
    const qint32 x = addEquipment(*db, "X");
    const qint32 paired = addLabel(*db, x, 0);
    const qint32 single = addLabel(*db, 0, x);
    const qint32 tripled = addLabel(*db, x, x);
    const qint32 unlisted = addLabel(*db, 0, 0);
    const qint32 missingEnd = addLabel(*db, x + 50, 0);
    const QString rowsBefore = QString("1:0,0,%1;2:0,0,%1;3:0,0,%2;4:0,0,%3;5:0,0,%3;6:0,0,%3;7:9,9,%4")
                                   .arg(paired)
                                   .arg(single)
                                   .arg(tripled)
                                   .arg(missingEnd);
    for (const QString& row : rowsBefore.split(';')) {
        const QStringList values = row.section(':', 1).split(',');
        db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC, LTT) VALUES (" + values.join(", ") + ", 5)",
                    dao::dbFailOnError);
    }

    for (const qint32 cable : {paired, single, tripled, unlisted, missingEnd})
        ASSERT_TRUE(EAL_UpdateCable(db.get(), cable)) << cable;

    // The pair keeps its keys and working marks; the others get fresh rows at the end.
    EXPECT_THAT(KeyedRows(*db), ElementsAreArray({
                                    QString("1:%1,0,%2").arg(x).arg(paired),
                                    QString("2:0,%1,%2").arg(x).arg(paired),
                                    QString("8:0,%1,%2").arg(x).arg(single),
                                    QString("9:%1,0,%2").arg(x).arg(single),
                                    QString("10:%1,%1,%2").arg(x).arg(tripled),
                                    QString("11:%1,%1,%2").arg(x).arg(tripled),
                                    QString("12:0,0,%1").arg(unlisted),
                                    QString("13:0,0,%1").arg(unlisted),
                                    QString("14:%1,0,%2").arg(x + 50).arg(missingEnd),
                                    QString("15:0,%1,%2").arg(x + 50).arg(missingEnd),
                                }));
    EXPECT_EQ(scalar(*db, "SELECT group_concat(ifnull(LTT, 'null')) FROM TEAL_").toString(),
              "5,5,null,null,null,null,null,null,null,null");
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

TEST_F(AdjListTest, CableUpdateLeavesDeletedAndUnknownLabelsAlone)
{
    auto db = open("adj.CLD");
    const qint32 x = addEquipment(*db, "X");
    const qint32 deleted = addLabel(*db, x, 0, true);
    db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC) VALUES (7, 7, " + QString::number(deleted) + ")",
                dao::dbFailOnError);

    EXPECT_TRUE(EAL_UpdateCable(db.get(), deleted));
    EXPECT_TRUE(EAL_UpdateCable(db.get(), deleted + 100));
    EXPECT_THAT(KeyedRows(*db), ElementsAre(QString("1:7,7,%1").arg(deleted)));

    EXPECT_FALSE(EAL_UpdateCable(nullptr, deleted));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_UpdateCable");
}

TEST_F(AdjListTest, DeletesRemoveTheRowsOfACableOrOfAnEquipment)
{
    auto db = open("adj.CLD");
    for (const char* row : {"1, 2, 10", "2, 1, 10", "2, 3, 11", "3, 2, 11", "3, 0, 12", "0, 3, 12"})
        db->Execute(QString("INSERT INTO TEAL_ (REPC, OEPC, CPC) VALUES (") + row + ")", dao::dbFailOnError);

    ASSERT_TRUE(EAL_DeleteCable(db.get(), 12));
    EXPECT_THAT(KeyedRows(*db), ElementsAre("1:1,2,10", "2:2,1,10", "3:2,3,11", "4:3,2,11"));
    ASSERT_TRUE(EAL_DeleteEquip(db.get(), 1));
    EXPECT_THAT(KeyedRows(*db), ElementsAre("3:2,3,11", "4:3,2,11"));

    db->Execute("DROP TABLE TEAL_", dao::dbFailOnError);
    EXPECT_FALSE(EAL_DeleteCable(db.get(), 11));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_DeleteCable");
    EXPECT_FALSE(EAL_DeleteEquip(db.get(), 2));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_DeleteEquip");
}

}  // namespace
