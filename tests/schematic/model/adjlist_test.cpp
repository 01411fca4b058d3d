/*
 * Checks how the adjacency table TEAL_ follows the label table A through a full rebuild, the
 * update of one cable and the deletes by cable or equipment. The tests fill the tables, often
 * plant stale adjacency rows, call an EAL function and compare what is left. A connected cable has
 * two mirrored rows, one for each end, with 0 standing for an end that is free or names no
 * equipment. Failures show as a false result and in gErrRec.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "labelrows/m_AdjList.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// One adjacency row without its key: the equipment at one end, the equipment at the opposite end,
// the cable and the rebuild mark. Leaving the key out lets rows compare equal however they are
// numbered.
struct AdjRow {
    qint32 repc, oepc, cpc, lflg;
    bool operator==(const AdjRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of AdjRow
// for failures to print readable rows.
void PrintTo(const AdjRow& row, std::ostream* os)
{
    *os << "(" << row.repc << ", " << row.oepc << ", cable " << row.cpc << ", LFLG " << row.lflg << ")";
}

// A label database with the equipment table and the adjacency table as the upgrade makes them.
class AdjListTest : public LabelDatabaseTest {
protected:
    // Only TEQ and TEAL_ are added here; the label table A that addLabel() writes to has to come
    // with the made database.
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
        // Keys count upwards, so the highest one belongs to the row just inserted.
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

    // Reads the rows in key order, which is the order they were inserted in; the rebuild test
    // relies on this to check the label order.
    static std::vector<AdjRow> adjRows(dao::Database& db)
    {
        std::vector<AdjRow> rows;
        auto rs = db.OpenRecordset("SELECT * FROM TEAL_ ORDER BY G_TZZPC", dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext())
            rows.push_back({rs->Fields("REPC").Value().toInt(), rs->Fields("OEPC").Value().toInt(),
                            rs->Fields("CPC").Value().toInt(), rs->Fields("LFLG").Value().toInt()});
        return rows;
    }

    // Full path of the database, needed to open it by path and to check the path in the error
    // source.
    QString file_;
};

TEST_F(AdjListTest, RebuildListsEveryConnectedCableFromBothEndsInLabelOrder)
{
    auto db = open("adj.CLD");
    const qint32 x = addEquipment(*db, "X"), y = addEquipment(*db, "Y");
    // Lies above both keys just handed out, so no equipment has it.
    const qint32 missing = y + 100;
    // Rows of an earlier state, to be replaced.
    db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (7, 8, 9, 1)", dao::dbFailOnError);
    // The two old rows differ in LFLG, so the rebuild has to clear rows with either mark.
    db->Execute("INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (7, 8, 10, 0)", dao::dbFailOnError);

    const qint32 aToB = addLabel(*db, x, y);
    const qint32 aOnly = addLabel(*db, x, 0);
    addLabel(*db, 0, 0);              // free at both ends
    addLabel(*db, missing, missing);  // ends name equipment that does not exist
    // The missing A end counts as 0, but equipment Y still makes this a connected cable.
    const qint32 bOnlyWithMissingA = addLabel(*db, missing, y);
    addLabel(*db, x, y, true);  // marked deleted
    const qint32 loop = addLabel(*db, x, x);
    // A Null deletion flag counts as not deleted, so the loop must still be listed.
    db->Execute("UPDATE A SET LZZDE = Null WHERE G_TZZPC = " + QString::number(loop), dao::dbFailOnError);

    ASSERT_TRUE(EAL_ReBuildAdjList(db.get())) << gErrRec.Description.toStdString();

    // Four of the seven labels are listed, each with the row seen from end A first and its mirror
    // second. A loop on X gives the same row twice, because both of its ends are at X.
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

// The label names equipment 1 and 2, but TEQ is empty, so neither end counts as connected. The old
// row must go even though nothing replaces it.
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
    // The planted row is still the only one: a count of 1 and the cable 7 give "1:7". The old rows
    // must therefore survive a rebuild that fails after it has begun to replace them.
    EXPECT_EQ(scalar(*db, "SELECT count(*) || ':' || min(CPC) FROM TEAL_").toString(), "1:7");
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_ReBuildAdjList " + file_);
    // A failed rebuild has to end its own transaction, or later work on this connection would run
    // inside it.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(EAL_ReBuildAdjList(nullptr));
}

// The inner block releases the test's connection before the function opens the file by its path.
// One cable with a single connected end is enough to give two rows.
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

    // When the file cannot be opened, the error source carries the function name alone, without a
    // path, and the last log line names the function too.
    EXPECT_FALSE(EAL_ReBuildAdjListDB(path("missing.CLD")));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_ReBuildAdjListDB");
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_THAT(logLines().last().toStdString(), HasSubstr("EAL_ReBuildAdjListDB"));
}

// Adjacency rows with their keys, as "key:REPC,OEPC,CPC".
QStringList KeyedRows(dao::Database& db)
{
    // The keys are part of the text so that a test can see that a delete left the remaining rows
    // in place and did not write them anew.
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

// Each cable starts with a different number of rows, and one update must bring it to two rows or
// to none, just as a full rebuild would.
TEST_F(AdjListTest, CableUpdateMakesTheRowsTheRebuildWouldWhateverWasThere)
{
    auto db = open("adj.CLD");
    const qint32 x = addEquipment(*db, "X");
    const qint32 paired = addLabel(*db, x, 0);
    const qint32 single = addLabel(*db, 0, x);
    const qint32 tripled = addLabel(*db, x, x);
    const qint32 unlisted = addLabel(*db, 0, 0);
    const qint32 missingEnd = addLabel(*db, x + 50, 0);
    const qint32 missingAtA = addLabel(*db, x + 50, x);
    const qint32 deleted = addLabel(*db, x, 0, true);
    // No label has this key, so its planted row belongs to a cable that no longer exists.
    const qint32 gone = deleted + 100;
    // Repeats in the list set the starting count: two rows for paired, one for single, three for
    // tripled and none for missingAtA. All carry 9 at both ends, so a row that was not updated
    // would stand out in the result.
    for (const qint32 cable : {paired, paired, single, tripled, tripled, tripled, unlisted, missingEnd, deleted, gone})
        db->Execute(QString("INSERT INTO TEAL_ (REPC, OEPC, CPC) VALUES (9, 9, %1)").arg(cable), dao::dbFailOnError);

    for (const qint32 cable : {paired, single, tripled, unlisted, missingEnd, missingAtA, deleted, gone})
        ASSERT_TRUE(EAL_UpdateCable(db.get(), cable)) << cable;

    // Ends that name no equipment count as 0; a cable with no equipment, marked deleted or no
    // longer a label has no rows.
    std::vector<AdjRow> rows = adjRows(*db);
    // Sorted by cable and then by ends, so the check does not depend on the order in which the
    // update reused or added rows.
    std::sort(rows.begin(), rows.end(), [](const AdjRow& l, const AdjRow& r) {
        return std::tie(l.cpc, l.repc, l.oepc) < std::tie(r.cpc, r.repc, r.oepc);
    });
    // The three rows of tripled shrink to two equal ones for its loop, and missingAtA gains two
    // from nothing. The other four keys must not appear.
    EXPECT_THAT(rows, ElementsAre(AdjRow{0, x, paired, 0}, AdjRow{x, 0, paired, 0}, AdjRow{0, x, single, 0},
                                  AdjRow{x, 0, single, 0}, AdjRow{x, x, tripled, 0}, AdjRow{x, x, tripled, 0},
                                  AdjRow{0, x, missingAtA, 0}, AdjRow{x, 0, missingAtA, 0}));
    EXPECT_THAT(logLines(), ::testing::IsEmpty());

    EXPECT_FALSE(EAL_UpdateCable(nullptr, paired));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_UpdateCable");
}

TEST_F(AdjListTest, DeletesRemoveTheRowsOfACableOrOfAnEquipment)
{
    auto db = open("adj.CLD");
    // Planted directly in a new table, the rows get the keys 1 to 6 in this order, which the
    // checks below refer to.
    for (const char* row : {"1, 2, 10", "2, 1, 10", "2, 3, 11", "3, 2, 11", "3, 0, 12", "0, 3, 12"})
        db->Execute(QString("INSERT INTO TEAL_ (REPC, OEPC, CPC) VALUES (") + row + ")", dao::dbFailOnError);

    ASSERT_TRUE(EAL_DeleteCable(db.get(), 12));
    EXPECT_THAT(KeyedRows(*db), ElementsAre("1:1,2,10", "2:2,1,10", "3:2,3,11", "4:3,2,11"));
    // Cables 10 and 11 are no labels: the rows at equipment 1 go, the others stay.
    ASSERT_TRUE(EAL_DeleteEquip(db.get(), 1));
    // Row 1 has equipment 1 in REPC and row 2 has it in OEPC, so a match in either column removes
    // a row.
    EXPECT_THAT(KeyedRows(*db), ElementsAre("3:2,3,11", "4:3,2,11"));

    // Without the table both deletes must fail, each under its own name in the error source.
    db->Execute("DROP TABLE TEAL_", dao::dbFailOnError);
    EXPECT_FALSE(EAL_DeleteCable(db.get(), 11));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_DeleteCable");
    EXPECT_FALSE(EAL_DeleteEquip(db.get(), 2));
    EXPECT_EQ(gErrRec.Source, "m_adjlist - EAL_DeleteEquip");
}

TEST_F(AdjListTest, EquipmentDeleteLeavesACableItsRowsToTheOtherEnd)
{
    auto db = open("adj.CLD");
    const qint32 x = addEquipment(*db, "X"), y = addEquipment(*db, "Y");
    const qint32 cable = addLabel(*db, x, y);
    addLabel(*db, x, x);  // a loop on X keeps no rows
    ASSERT_TRUE(EAL_ReBuildAdjList(db.get()));
    // The equipment goes first, so that its key already names nothing when the cable's ends are
    // looked up. The label itself still holds the key of X at end A.
    db->Execute("DELETE FROM TEQ WHERE G_TZZPC = " + QString::number(x), dao::dbFailOnError);

    ASSERT_TRUE(EAL_DeleteEquip(db.get(), x));
    // The cable's rows (x, y) and (y, x) become (0, y) and (y, 0), as a rebuild would now make
    // them. The loop has no end left, so it keeps none.
    EXPECT_THAT(adjRows(*db), UnorderedElementsAre(AdjRow{y, 0, cable, 0}, AdjRow{0, y, cable, 0}));
}

}  // namespace
