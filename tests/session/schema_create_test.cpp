#include <QFile>
#include <gmock/gmock.h>

#include "session/M_DBCreate.h"
#include "core/M_DBKit.h"
#include "core/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "labels/cid/M_CID.h"
#include "platform/dao/DaoErrors.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

using ColumnShape = std::tuple<QString, int, qint32>;

std::vector<ColumnShape> ShapeOf(dao::TableDef& table)
{
    std::vector<ColumnShape> shape;
    for (const auto& field : table.Fields())
        shape.emplace_back(field->Name, field->Type, field->Type == dao::dbText ? field->Size : 0);
    return shape;
}

class DatabaseCreationTest : public LabelDatabaseTest {};

TEST_F(DatabaseCreationTest, NewDatabaseHasItsPropertiesTablesAndFirstRows)
{
    const QString file = makeDatabase("new.CLD", false);
    auto db = DBWorkspace().OpenDatabase(file, true);  // nothing was left open

    qint16 major = -1;
    QVariant minor;
    EXPECT_TRUE(DBPropertyCheckSys(*db, major, minor));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor.toInt(), 0);
    EXPECT_THROW(db->Properties("upg4_0"), VbError);

    using namespace dao;
    const std::vector<ColumnShape> labelColumns = {
        {"G_TZZPC", dbLong, 0},   {"G_TZZSD", dbDate, 0},   {"G_TZZV", dbLong, 0},    {"LZZUN", dbLong, 0},
        {"LZZPS", dbInteger, 0},  {"LZZAC", dbText, 30},    {"LZZAD", dbText, 30},    {"LZZAA", dbText, 30},
        {"LZZBC", dbText, 30},    {"LZZBD", dbText, 30},    {"LZZBA", dbText, 30},    {"LZZIC", dbText, 30},
        {"LZZIM", dbInteger, 0},  {"LZZINZ", dbInteger, 0}, {"LZZIT1", dbText, 30},   {"LZZIN", dbLong, 0},
        {"LZZIT2", dbText, 30},   {"LZZC1", dbText, 30},    {"LZZC2", dbText, 30},    {"LZZC3", dbText, 30},
        {"LZZC4", dbText, 30},    {"LZZC5", dbText, 30},    {"LZZWI", dbMemo, 0},     {"LZZCL", dbText, 30},
        {"LZZCT", dbText, 30},    {"LZZDA", dbText, 10},    {"LZZTI", dbText, 10},    {"LZZPR", dbInteger, 0},
        {"LZZDE", dbInteger, 0},  {"LZZTA", dbInteger, 0},  {"LZZRE", dbInteger, 0},  {"LZZLY", dbText, 30},
        {"LZZTY", dbText, 30},    {"LZZMT", dbMemo, 0},
    };
    auto a = db->TableDefs("A");
    EXPECT_EQ(ShapeOf(*a), labelColumns);
    EXPECT_TRUE(a->Fields("G_TZZPC")->isCounter());
    EXPECT_TRUE(a->Fields("LZZMT")->AllowZeroLength);
    std::vector<std::pair<QString, QString>> indexes;
    for (const auto& index : a->Indexes())
        indexes.emplace_back(index->Name, index->Fields()(0)->Name);
    EXPECT_THAT(indexes, ::testing::UnorderedElementsAre(std::pair<QString, QString>("G_TZZPK", "G_TZZPC"),
                                                         std::pair<QString, QString>("LIZZT1I", "LZZIT1"),
                                                         std::pair<QString, QString>("LIZZT2I", "LZZIT2"),
                                                         std::pair<QString, QString>("LIZZINI", "LZZIN"),
                                                         std::pair<QString, QString>("LIZZIMI", "LZZIM")));
    EXPECT_TRUE(a->Indexes("G_TZZPK")->Primary);
    EXPECT_EQ(a->RecordCount(), 0);

    const std::vector<ColumnShape> systemColumns = {
        {"SZZGN", dbMemo, 0},     {"PUZZAA", dbBoolean, 0}, {"PUZZAE", dbBoolean, 0}, {"PUZZAD", dbBoolean, 0},
        {"PUZZAN", dbText, 255},  {"PUZZAP", dbText, 30},   {"PUZZBA", dbBoolean, 0}, {"PUZZBE", dbBoolean, 0},
        {"PUZZBD", dbBoolean, 0}, {"PUZZBN", dbText, 255},  {"PUZZBP", dbText, 30},   {"LZZIC", dbText, 30},
        {"LZZIM", dbInteger, 0},  {"LZZINZ", dbInteger, 0}, {"LZZIT1", dbText, 30},   {"LZZIN", dbLong, 0},
        {"LZZIT2", dbText, 30},   {"SZZDLA", dbText, 30},   {"SZZDCL", dbText, 30},   {"SZZUA", dbBoolean, 0},
        {"SZZUB", dbBoolean, 0},  {"SZZUI", dbBoolean, 0},  {"SZZU1", dbBoolean, 0},  {"SZZU2", dbBoolean, 0},
        {"SZZU3", dbBoolean, 0},  {"SZZU4", dbBoolean, 0},  {"SZZU5", dbBoolean, 0},  {"SZZUL", dbBoolean, 0},
        {"SZZUT", dbBoolean, 0},
    };
    auto c = db->TableDefs("C");
    EXPECT_EQ(ShapeOf(*c), systemColumns);
    EXPECT_EQ(c->Indexes().Count(), 0);
    EXPECT_EQ(c->RecordCount(), 1);

    const QString permissions = "Permissions enabled when Database Created\r\n";
    EXPECT_TRUE(scalar(*db, "SELECT SZZGN FROM C").toString().startsWith("Database Created: "));
    EXPECT_TRUE(scalar(*db, "SELECT SZZGN FROM C").toString().endsWith("\r\n"));
    EXPECT_EQ(scalar(*db, "SELECT PUZZAN || '|' || PUZZBN || '|' || PUZZAP || '|' || PUZZBP FROM C").toString(),
              permissions + "|" + permissions + "||");
    EXPECT_EQ(scalar(*db, "SELECT '[' || LZZIC || '][' || LZZIT1 || '][' || LZZIN || '][' || LZZIT2 || ']' || LZZIM "
                          "|| LZZINZ || SZZDLA || SZZDCL FROM C")
                  .toString(),
              "[Cable ID - 000000][Cable ID - ][0][ ]16CLASSICKT7-W");
    EXPECT_EQ(scalar(*db, "SELECT PUZZAA || PUZZAE || PUZZAD || PUZZBA || PUZZBE || PUZZBD || SZZUA || SZZUB || SZZUI "
                          "|| SZZU1 || SZZU2 || SZZU3 || SZZU4 || SZZU5 || SZZUL || SZZUT FROM C")
                  .toString(),
              "-1-1-1-1-1-100-10000000");

    // No column of C has a default of its own: a row added by other code holds Null, or False in
    // a Yes/No, which is never Null.
    db->Execute("INSERT INTO C (SZZUA) VALUES (True)", dao::dbFailOnError);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM C WHERE LZZIC IS NULL AND PUZZAA = 0").toInt(), 1);

    EXPECT_EQ(scalar(*db, "SELECT group_concat(YZZNA) FROM B").toString(), "CLASSIC");
}

TEST_F(DatabaseCreationTest, AnExistingPathIsRefusedAndLeftUntouched)
{
    writeFile(path("old.CLD"), "someone's file");
    EXPECT_FALSE(DBMakeStruct(path("old.CLD")));
    EXPECT_EQ(gErrRec.Number, dao::err::DatabaseExists);
    EXPECT_EQ(gErrRec.Source, "DBMakeStruct");
    EXPECT_EQ(contents(path("old.CLD")), "someone's file");
    EXPECT_TRUE(logLines().last().endsWith(" - DBMakeStruct"));
}

TEST_F(DatabaseCreationTest, AFailedCreationRemovesTheFileItBegan)
{
    // A text 1 of 30 characters makes the system record's composed cable ID too long for it.
    gCIDDefault.Text1 = QString(30, 'x');
    EXPECT_FALSE(DBMakeStruct(path("new.CLD")));
    EXPECT_EQ(gErrRec.Number, dao::err::FieldTooSmall);
    EXPECT_EQ(gErrRec.Source, "DBMakeStruct");
    EXPECT_FALSE(QFile::exists(path("new.CLD")));
    EXPECT_FALSE(QFile::exists(path("new.CLD.tmp"))) << "nor the file it was built under";

    gCIDDefault = CIDDefaults();
    EXPECT_TRUE(DBMakeStruct(path("new.CLD")));
}

TEST_F(DatabaseCreationTest, CreateNewShowsTheFailureAndRestoresPromptAndPointer)
{
    writeFile(path("old.CLD"), "x");
    ScriptedResponder responder;
    responder.expectMessage("DBMakeStruct");
    EXPECT_FALSE(DBCreateNew(path("old.CLD")));
    responder.verifyAllShown();
    ASSERT_EQ(responder.shown.size(), 1u);
    EXPECT_EQ(responder.shown[0].text, "DBMakeStruct");
    EXPECT_EQ(responder.shown[0].title, gErrRec.Description);
    EXPECT_EQ(responder.shown[0].buttons, 0);
    EXPECT_EQ(XScreenMousePointer(), 0);

    EXPECT_TRUE(DBCreateNew(path("new.CLD")));
    EXPECT_EQ(XScreenMousePointer(), 0);
}

}  // namespace
