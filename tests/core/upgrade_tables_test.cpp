/*
 * Checks that an upgrade brings the tables of a label file up to date without losing their rows.
 * DBUpgradeTableCreate makes a missing table or completes an existing one, and DBUpgradeColumnsAdd
 * adds columns to a table already there. Both take a path and need the file to themselves, so a
 * test must let go of its own connections before calling them and open a new one to look at the
 * result.
 */
#include <gmock/gmock.h>

#include "core/data/M_DBKit.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "platform/dao/Connection.h"
#include "support/LabelDatabase.h"

namespace {

// The column count leaves out the key, which the test adds: 21 for SD_ means 22 fields.
struct TableCase {
    const char* table;
    int columns;
};

// position counts from the key at 0, so 21 is the last field of SD_. size is compared for text
// columns only.
struct SampleCase {
    const char* table;
    const char* column;
    int position;
    int type;
    int size;
};

class UpgradeTablesTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("tables.CLD", false);
    }

    // Runs a SQLite statement past the layer, as another program could have changed the file.
    void sqlite(const QString& statement) { open("tables.CLD")->connection().exec(statement); }

    // Lists the columns in field order. Its connection ends with the call, so the next upgrade can
    // open the file exclusively.
    QStringList columnNames(const QString& table)
    {
        auto db = open("tables.CLD");
        QStringList names;
        auto& fields = db->TableDefs(table)->Fields();
        for (int i = 0; i < fields.Count(); ++i)
            names << fields(i)->Name;
        return names;
    }

    QString file_;
};

TEST_F(UpgradeTablesTest, EachTableGetsItsKeyAndColumnsWithNoOtherIndex)
{
    const TableCase tables[] = {
        {"SD_", 21},    {"SDP_", 8}, {"SDB_", 10}, {"NIL_", 3},  {"NOD_", 6},       {"NOP_", 3},
        {"S_C_H_", 14}, {"TSER", 9}, {"TEQ", 32},  {"TEAL_", 7}, {"TWIRPRTWIR", 8},
    };
    // Ties this list to the upgrade's own, so a table added there fails here until it gets a case.
    ASSERT_EQ(DBUpgradeTableNames().size(), std::size(tables));
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        EXPECT_TRUE(DBUpgradeTableCreate(file_, t.table));
        // Declared inside the loop so that it is released before the next table is created; a
        // connection still held would make that creation fail.
        auto db = open("tables.CLD");
        auto table = db->TableDefs(t.table);
        ASSERT_EQ(table->Fields().Count(), t.columns + 1);
        EXPECT_TRUE(table->Fields(0)->isCounter());
        EXPECT_EQ(table->Fields(0)->Name, "G_TZZPC");
        ASSERT_EQ(table->Indexes().Count(), 1);
        EXPECT_TRUE(table->Indexes("G_TZZPK")->Primary);
    }

    const SampleCase samples[] = {
        {"SD_", "BC", 8, dao::dbLong, 0},
        {"SD_", "ST", 10, dao::dbMemo, 0},
        {"SD_", "SIGS_AT", 21, dao::dbLong, 0},
        {"SDP_", "TR", 7, dao::dbBoolean, 0},
        {"NOD_", "M", 3, dao::dbDate, 0},
        {"NOD_", "D", 6, dao::dbText, 255},
        {"TEQ", "TEQDOC", 2, dao::dbMemo, 0},
        {"TEQ", "TEQSELEC_T", 32, dao::dbLong, 0},
        {"TWIRPRTWIR", "WIRPRTAC", 5, dao::dbText, 60},
        {"TWIRPRTWIR", "WIRPRTBJ", 8, dao::dbText, 30},
    };
    auto db = open("tables.CLD");
    for (const auto& s : samples) {
        SCOPED_TRACE(std::string(s.table) + "." + s.column);
        auto field = db->TableDefs(s.table)->Fields(s.position);
        EXPECT_EQ(field->Name, s.column);
        EXPECT_EQ(field->Type, s.type);
        EXPECT_FALSE(field->Required);
        EXPECT_EQ(field->AllowZeroLength, s.type == dao::dbText || s.type == dao::dbMemo);
        if (s.type == dao::dbText) {
            EXPECT_EQ(field->Size, s.size);
        }
    }
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(UpgradeTablesTest, AnExistingTableKeepsItsRowsAndGainsTheMissingColumnsFilled)
{
    // Leaves TEQ with its key and two of its 32 columns. These keep their places and the missing
    // ones follow, so TEQDOC, at position 2 in a new table, comes at 3 here.
    ASSERT_TRUE(DBTableCreate(file_, "TEQ"));
    ASSERT_TRUE(DBFieldCreate(file_, "TEQ", "TEQNA", dao::dbText, 30, ""));
    ASSERT_TRUE(DBFieldCreate(file_, "TEQ", "TEQPP", dao::dbText, 30, ""));
    sqlite("INSERT INTO TEQ (TEQNA, TEQPP) VALUES ('Desk', 'p1'), ('Rack', 'p2')");

    EXPECT_TRUE(DBUpgradeTableCreate(file_, "TEQ"));

    const QStringList names = columnNames("TEQ");
    ASSERT_EQ(names.size(), 33);
    EXPECT_EQ(names.mid(0, 4), QStringList({"G_TZZPC", "TEQNA", "TEQPP", "TEQDOC"}));
    EXPECT_EQ(names.last(), "TEQSELEC_T");
    auto db = open("tables.CLD");
    // In SQLite a null operand makes the whole || expression null, and group_concat skips nulls. A
    // column left unfilled would therefore drop its row from the text, so this also proves that
    // TEQDOC is empty and not null.
    EXPECT_EQ(scalar(*db,
                     "SELECT group_concat(TEQNA || '/' || TEQPP || '/' || TEQEQBC || '/' || TEQAIN || '/' || "
                     "TEQAOUT || '/' || TEQABI || '/' || TEQDOC || '/' || TEQGPL, ',') FROM TEQ")
                  .toString(),
              "Desk/p1/12648447/IN/OUT/IO//0,Rack/p2/12648447/IN/OUT/IO//0");
}

TEST_F(UpgradeTablesTest, AFailureInsideATableUndoesAllOfItsColumnsAndTheNextRunFinishes)
{
    ASSERT_TRUE(DBTableCreate(file_, "SD_"));
    // The trigger runs for each updated row, so without a row the fill would succeed and nothing
    // would fail.
    sqlite("INSERT INTO SD_ (G_TZZPC) VALUES (1)");
    // Filling the fifth added column is refused.
    sqlite(
        "CREATE TRIGGER refuse BEFORE UPDATE ON SD_ "
        "WHEN NEW.SFI IS NOT NULL BEGIN SELECT RAISE(ABORT, 'refused'); END");

    EXPECT_FALSE(DBUpgradeTableCreate(file_, "SD_"));
    // The columns added before SFI are gone as well: the table is completed as a whole or left as
    // it was.
    EXPECT_EQ(columnNames("SD_"), QStringList({"G_TZZPC"}));
    EXPECT_TRUE(gErrRec.Source.startsWith("DBFieldCreate\r\nUPDATE [SD_] SET [SFI] = 0"));

    sqlite("DROP TRIGGER refuse");
    EXPECT_TRUE(DBUpgradeTableCreate(file_, "SD_"));
    EXPECT_EQ(columnNames("SD_").size(), 22);
    // The empty text before the bar shows that NA was filled, since a null would have made the
    // result null.
    EXPECT_EQ(scalar(*open("tables.CLD"), "SELECT NA || '|' || BC FROM SD_").toString(), "|15790320");
}

TEST_F(UpgradeTablesTest, ColumnsAreAddedOnlyToAFileThatCanBeOpenedExclusively)
{
    auto held = open("tables.CLD");
    EXPECT_FALSE(DBUpgradeColumnsAdd(file_, "A", DBUpgradeLabelColumns()));
    EXPECT_EQ(gErrRec.Source, "DBFieldCreate\r\n\r\n") << "logged as the kit logs a file it cannot open";
    // Here the creation of the table is refused before any column is tried, so the source names
    // DBTableCreate, not DBFieldCreate.
    EXPECT_FALSE(DBUpgradeTableCreate(file_, "SD_"));
    EXPECT_EQ(gErrRec.Source, "DBTableCreate\r\n");
    // Releasing the last hold on the file is what lets the same call succeed.
    held.reset();
    EXPECT_TRUE(DBUpgradeColumnsAdd(file_, "A", DBUpgradeLabelColumns()));
    // Skips the 34 columns that A had before; the nine added ones follow in this order.
    EXPECT_EQ(columnNames("A").mid(34), QStringList({"LZZPF", "LZZAPPI", "LZZAPNO", "LZZBPPI", "LZZBPNO", "LZZPDIR",
                                                     "LZZST", "LZZEXCL", "LZZEXCL_T"}));
}

}  // namespace
