#include <gmock/gmock.h>

#include "core/data/M_DBKit.h"
#include "session/M_DBCreate.h"
#include "session/M_DBUpgrade.h"
#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/TableDef.h"
#include "support/LabelDatabase.h"
#include "support/StatusRecorder.h"

namespace {

struct SystemCase {
    const char* column;
    QVariant expected;
};

struct MarkerCase {
    const char* marker;
    qint32 level;
};

class UpgradeRunTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        XSetMainServices(&status_);
        file_ = makeDatabase("old.CLD", false);
        sqlite("INSERT INTO A (LZZIC, LZZIN) VALUES ('one', 1), ('two', 2)");
    }
    void TearDown() override
    {
        XSetMainServices(nullptr);
        LabelDatabaseTest::TearDown();
    }

    // Runs a SQLite statement past the layer, as another program could have changed the file.
    void sqlite(const QString& statement, const QString& name = "old.CLD") { open(name)->connection().exec(statement); }
    QVariant value(const QString& sqliteSql, const QString& name = "old.CLD") { return scalar(*open(name), sqliteSql); }
    QString marker(const QString& file)
    {
        QString text;
        return DBPropertyGet(file, "upg4_0", text) ? text : QStringLiteral("<none>");
    }
    QStringList tables(const QString& name = "old.CLD")
    {
        auto db = open(name);
        QStringList names;
        for (int i = 0; i < db->TableDefs().Count(); ++i)
            names << db->TableDefs(i)->Name;
        return names;
    }

    StatusRecorder status_;
    QString file_;
};

// True when `texts` holds `expected` in that order, other texts between them allowed.
bool InOrder(const QStringList& texts, const QStringList& expected)
{
    qsizetype at = 0;
    for (const QString& text : expected) {
        at = texts.indexOf(text, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

TEST_F(UpgradeRunTest, AnOldDatabaseGetsTheWholeSchemaItsDefaultsAndTheMarker)
{
    gDefaultView = 3;
    gOptCac = -1;
    gOptFc = 0;
    gOptDfl = 2;

    EXPECT_TRUE(DBUpgrade(file_));

    EXPECT_EQ(marker(file_), "CLDB111");
    for (const QString& table : DBUpgradeTableNames())
        EXPECT_TRUE(tables().contains(table)) << table.toStdString();
    EXPECT_EQ(value("SELECT group_concat(LZZPF || '/' || LZZAPNO || '/' || LZZEXCL_T, ',') FROM A").toString(),
              "-1//0,-1//0");
    const SystemCase system[] = {
        {"SZZDS", -1},     {"SZZUIM", 1},
        {"SZZUISM", 2},    {"SZZUAC", 0},
        {"PUZZSP", ""},    {"DZZALT", -1},
        {"DZZFIT", 0},     {"DZZVW", 3},
        {"DZZFLO", 2},     {"DSFNT", "Arial"},
        {"DSFNTS", 7},     {"ST", " order by NA asc"},
        {"FFFINF", ""},    {"EQCORVIS", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"EQDELI", " - "}, {"EQIOADD", 0},
    };
    for (const auto& s : system) {
        SCOPED_TRACE(s.column);
        const QVariant stored = value(QStringLiteral("SELECT %1 FROM C").arg(s.column));
        EXPECT_FALSE(stored.isNull());
        EXPECT_EQ(stored.toString(), s.expected.toString());
    }
    EXPECT_EQ(value("SELECT count(*) FROM C").toInt(), 1);
    // Its 29 columns of creation, the 64 of the upgrade and the 74 of sort and find.
    EXPECT_EQ(open("old.CLD")->TableDefs("C")->Fields().Count(), 167);
    // The schematic reads table A by the placed mark and by each end's equipment.
    for (const char* index : {"LIZZPSI", "LIZZAPPII", "LIZZBPPII"})
        EXPECT_NE(open("old.CLD")->TableDefs("A")->Indexes().find(index), nullptr) << index;
    // The presets of the files shipped in the program folder.
    EXPECT_GT(value("SELECT count(*) FROM SDP_").toInt(), 0);
    EXPECT_GT(value("SELECT count(*) FROM NOP_").toInt(), 0);

    EXPECT_TRUE(
        InOrder(status_.texts,
                {"Upgrading Database", "Upgrading - Vosta Label Data", "Upgrading - Vosta Label Data - Connections #1",
                 "Upgrading - Vosta Label Data - Signals #1", "Upgrading - Vosta Label Data - Signals #4",
                 "Upgrading - Vosta Label Data - NoteIts #1", "Upgrading - Vosta Label Data - NoteIts #4",
                 "Upgrading - Vosta Label Data - Layouts #1", "Upgrading - Vosta Label Data - System Data #3",
                 "Upgrading - Schematic System Data", "Upgrading - Vosta Label Data - System Data #4",
                 "Upgrading - Vosta Label Data - System Data #7",
                 QString::fromUtf8("Upgrading - Vosta Label Data - Zepora™ from Corvanta® #2"),
                 "Upgrading - Vosta Label Data - Equipment #1", "Upgrading - Vosta Label Data - QZF/Equipment #1",
                 "Upgrading - Search/Sort Data", "Upgrading - Wiring Data"}))
        << status_.texts.join(" | ").toStdString();
    EXPECT_EQ(status_.texts.last(), "");
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join("\n").toStdString();
}

TEST_F(UpgradeRunTest, OnlyTheExactMarkerEndsTheUpgradeAtOnce)
{
    ASSERT_TRUE(DBUpgrade(file_));
    sqlite("DROP TABLE TWIRPRTWIR");
    status_.texts.clear();

    // A marked file is left alone after the property read, and the status line does not go on
    // saying it is being upgraded.
    EXPECT_TRUE(DBUpgrade(file_));
    EXPECT_EQ(status_.texts, QStringList({"Upgrading Database", ""}));
    EXPECT_FALSE(tables().contains("TWIRPRTWIR"));

    // The marker in other letter case is an older value: everything runs again.
    ASSERT_TRUE(DBPropertyCreate(file_, "upg4_0", "cldb111"));
    EXPECT_TRUE(DBUpgrade(file_));
    EXPECT_TRUE(tables().contains("TWIRPRTWIR"));
    EXPECT_EQ(marker(file_), "CLDB111");
    EXPECT_EQ(value("SELECT count(*) FROM C").toInt(), 1);
}

TEST(UpgradeLevel, IsTheNumberTheLastThreeCharactersOfTheOldMarkerBeginWith)
{
    const MarkerCase cases[] = {
        {"CLDB105", 105}, {"CLDB111", 111}, {"CLDB1x5", 1}, {"V 42", 42}, {"CLDBabc", 0}, {"", 0}, {"7", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBUpgradeLevel(c.marker), c.level) << c.marker;
}

TEST_F(UpgradeRunTest, AStoppedUpgradeKeepsItsStepsAndFinishesOnTheNextRun)
{
    const QString straight = makeDatabase("straight.CLD", false);
    ASSERT_TRUE(DBUpgrade(straight));
    // A view of that name stops the notes table from being made.
    sqlite("CREATE VIEW NOD_ AS SELECT 1 AS X");

    EXPECT_FALSE(DBUpgrade(file_));
    // The stage it stopped at, then its failure.
    ASSERT_GE(status_.texts.size(), 2);
    EXPECT_EQ(status_.texts.at(status_.texts.size() - 2), "Upgrading - Vosta Label Data - NoteIts #2");
    // Its failure in the user's words: the action and the file it worked on.
    EXPECT_TRUE(status_.texts.last().startsWith("Upgrade Database: old.CLD: ")) << status_.texts.last().toStdString();
    EXPECT_EQ(marker(file_), "<none>");
    EXPECT_THAT(tables(), testing::IsSupersetOf({"SD_", "SDP_", "SDB_", "NIL_"}));
    EXPECT_FALSE(tables().contains("NOP_"));
    EXPECT_TRUE(gErrRec.Source.startsWith("DBTableCreate\r\nCREATE TABLE [NOD_]"));

    sqlite("DROP VIEW NOD_");
    EXPECT_TRUE(DBUpgrade(file_));
    EXPECT_EQ(marker(file_), "CLDB111");
    EXPECT_EQ(tables(), tables("straight.CLD"));
    for (const char* table : {"SD_", "SDP_", "SDB_", "NOP_", "B"}) {
        const QString count = QStringLiteral("SELECT count(*) FROM %1").arg(table);
        EXPECT_EQ(value(count), value(count, "straight.CLD")) << table;
    }
}

TEST_F(UpgradeRunTest, TheAdjacencyTableIsRebuiltAndItsFailureOnlyLogged)
{
    // Two connected labels of equipment made by an earlier, interrupted upgrade.
    ASSERT_TRUE(DBUpgradeColumnsAdd(file_, "A", DBUpgradeLabelColumns()));
    ASSERT_TRUE(DBUpgradeTableCreate(file_, "TEQ"));
    ASSERT_TRUE(DBUpgradeTableCreate(file_, "TEAL_"));
    sqlite("INSERT INTO TEQ (G_TZZPC, TEQNA) VALUES (1, 'Desk'), (2, 'Rack')");
    sqlite("UPDATE A SET LZZAPPI = 1, LZZBPPI = 2");
    ASSERT_TRUE(QFile::copy(file_, path("refused.CLD")));
    sqlite("CREATE TRIGGER refuse BEFORE INSERT ON TEAL_ BEGIN SELECT RAISE(ABORT, 'refused'); END", "refused.CLD");

    EXPECT_TRUE(DBUpgrade(file_));
    EXPECT_EQ(value("SELECT count(*) FROM TEAL_").toInt(), 4);
    EXPECT_TRUE(logLines().isEmpty());

    EXPECT_TRUE(DBUpgrade(path("refused.CLD")));
    EXPECT_EQ(marker(path("refused.CLD")), "CLDB111");
    EXPECT_EQ(value("SELECT count(*) FROM TEAL_", "refused.CLD").toInt(), 0);
    EXPECT_TRUE(logLines().last().endsWith("refused.CLD: Failed to Rebuild QZF DATA  - DBUpgrade"))
        << logLines().join("\n").toStdString();
}

// A database the program makes for its own use is made with the columns the upgrade adds: once
// upgraded, it has the schema and the values of an old database upgraded, apart from the moments
// written at each making.
TEST_F(UpgradeRunTest, ANewDatabaseIsMadeAtTheSchemaAndValuesOfAnUpgradedOne)
{
    ASSERT_TRUE(DBMakeStruct(path("new.CLD"), true));
    sqlite("DELETE FROM A");
    ASSERT_TRUE(DBUpgrade(file_));
    ASSERT_TRUE(DBUpgrade(path("new.CLD")));

    const QString schema = "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master ORDER BY name)";
    EXPECT_EQ(value(schema, "new.CLD").toString(), value(schema).toString());
    for (const char* table : {"B", "C"}) {
        SCOPED_TRACE(table);
        auto db = open("new.CLD");
        for (const auto& field : db->TableDefs(table)->Fields()) {
            if (field->Type == dao::dbDate || field->Name == "SZZGN")
                continue;
            const QString column =
                QStringLiteral("SELECT group_concat(quote(%1), ',') FROM %2").arg(field->Name, table);
            EXPECT_EQ(value(column, "new.CLD"), value(column)) << field->Name.toStdString();
        }
    }
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join("\n").toStdString();
}

}  // namespace
