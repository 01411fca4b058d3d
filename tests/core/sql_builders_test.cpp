#include <QRegularExpression>
#include <gmock/gmock.h>

#include "core/M_DBKit.h"
#include "core/M_ErrorLog.h"
#include "core/M_SQL.h"
#include "labelrows/M_CID.h"
#include "support/LabelDatabase.h"

namespace {

TEST(SqlBuilders, StatementsReadExactlyAsTheSystemWritesThem)
{
    const QString& columns = gSQL_LabelColumns;
    CIDRecord cid;
    cid.Mode = 1;
    cid.LeadZeros = 3;
    cid.Text1 = "Rack 'A' ";
    cid.Text2 = " end";
    cid.Number = 42;
    cid.CableID = "Rack 'A' 042 end";
    const std::pair<QString, QString> cases[] = {
        {gSQL_UpdTextByPC("LZZC1", "O'Neil", 17, "A"), "UPDATE A SET LZZC1 = 'O''Neil' WHERE G_TZZPC = 17"},
        {gSQL_TagWhereBool("LZZPR", true, false), "UPDATE A SET LZZTA = False WHERE LZZPR = True"},
        {gSQL_TagWhereInt("LZZIM", -2, true), "UPDATE A SET LZZTA = True WHERE LZZIM = -2"},
        {gSQL_TagAll(true), "UPDATE A SET LZZTA = True"},
        {gSQL_DelWhere("NIL_", "NL", -12), "DELETE * FROM NIL_ WHERE NL = -12"},
        {gSQL_DelLabel(5), "DELETE * FROM A WHERE G_TZZPC = 5"},
        {gSQL_DelByPC("TEQ", 9), "DELETE * FROM TEQ WHERE G_TZZPC = 9"},
        {gSQL_DelByPC2("TEQ", 9), "DELETE * FROM TEQ WHERE G_TZZPC = 9"},
        {gSQL_DelAll("SD_"), "DELETE * FROM SD_"},
        {gSQL_DupLabelPrefix() + "5", "INSERT INTO A SELECT " + columns + " FROM A WHERE A.G_TZZPC = 5"},
        {gSQL_CopyLabelToAA(8), "INSERT INTO AA SELECT " + columns + " FROM A WHERE A.G_TZZPC = 8"},
        {gSQL_DupLastLabel(),
         "INSERT INTO A SELECT " + columns + " FROM A WHERE G_TZZPC = (SELECT max(G_TZZPC) FROM A)"},
        {gSQL_SelLabelEnds() + "3",
         "SELECT LZZAD,LZZAC,LZZAA,LZZBD,LZZBC,LZZBA,LZZC1,LZZC2,LZZC3,LZZC4,LZZC5,LZZCL,LZZCT FROM A WHERE G_TZZPC = 3"},
        {gSQL_SelLabelFull("AA"),
         "SELECT LZZAD,LZZAC,LZZAA,LZZBD,LZZBC,LZZBA,LZZIC,LZZC1,LZZC2,LZZC3,LZZC4,LZZC5,LZZCL,LZZCT,LZZIM,LZZIT1,LZZIN,"
         "LZZIT2 FROM AA WHERE G_TZZPC = "},
        {gSQL_UpdLabelID(cid, 4),
         "UPDATE A SET LZZIC = 'Rack ''A'' 042 end',LZZIM = 1,LZZINZ = 3,LZZIT1 = 'Rack ''A'' ',LZZIN = 42,"
         "LZZIT2 = ' end' WHERE G_TZZPC = 4"},
        {gSQL_UpdLabelLayout("Bob's", "KT'7", 6), "UPDATE A SET LZZLY = 'Bob''s',LZZTY = 'KT''7' WHERE G_TZZPC = 6"},
        {gSQL_UpdLabelDE(2, true), "UPDATE A SET LZZDE = True WHERE G_TZZPC = 2"},
        {gSQL_UpdLabelPrinted(2, false), "UPDATE A SET LZZPR = False WHERE G_TZZPC = 2"},
        {gSQL_DupRecord("TEQ", "TEQNA,TEQDOC", 3),
         "INSERT INTO TEQ SELECT TEQNA,TEQDOC FROM TEQ WHERE TEQ.G_TZZPC = 3"},
        {gSQL_UpdLongByPC("LZZST", -1, 7, "A"), "UPDATE A SET LZZST = -1 WHERE G_TZZPC = 7"},
        {gSQL_UpdLongWhere("LZZST", 0, "LZZST", 12, "A"), "UPDATE A SET LZZST = 0 WHERE LZZST = 12"},
        {gSQL_UpdLongAll("LZZPS", 0, "A"), "UPDATE A SET LZZPS = 0"},
        {gSQL_UpdIntByPC("LZZPF", -1, 7, "A"), "UPDATE A SET LZZPF = -1 WHERE G_TZZPC = 7"},
        {gSQL_UpdTextWhere("YZZNA", "new", "YZZNA", "it's", "B"),
         "UPDATE B SET YZZNA = 'new' WHERE YZZNA = 'it''s'"},
        {gSQL_UpdEqDoc("a'b", 11), "UPDATE TEQ SET TEQDOC = 'a''b' WHERE G_TZZPC = 11"},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
    EXPECT_EQ(columns.split(',').size(), 41);
}

TEST(SqlBuilders, DefaultLabelInsertTakesTheCableIDDefaultsOfStartUp)
{
    const CIDDefaults before = gCIDDefault;
    gCIDDefault = CIDDefaults();
    gCIDDefault.Text1 = "Cab'le ";
    gCIDDefault.Number = 7;
    gCIDDefault.Text2 = "'";
    gSQL_Init();
    gCIDDefault.Text1 = "changed later";
    const QString insert = gSQL_InsDefaultLabel();
    gCIDDefault = before;
    gSQL_Init();

    const QRegularExpression form(
        "^INSERT INTO A \\(" + gSQL_LabelColumns
        + "\\) VALUES \\(0,'\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d',-1,0,'','','',0,' ','','','',0,' ',0,0,0,0,"
          "'Cab''le 000007',1,6,'Cab''le ',7,'''','','','','','','','','','\\d\\d/\\d\\d/\\d{4}','\\d\\d:\\d\\d:\\d\\d',"
          "False,False,False,False,'CLASSIC','KT7-W',''\\)$");
    EXPECT_TRUE(form.match(insert).hasMatch()) << insert.toStdString();
}

class SqlStatementsRun : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        makeDatabase("labels.CLD");
        db_ = open("labels.CLD");
    }
    qint32 count(const QString& where) { return scalar(*db_, "SELECT count(*) FROM A WHERE " + where).toInt(); }

    dao::DatabasePtr db_;
};

TEST_F(SqlStatementsRun, DefaultLabelsAreMadeCopiedTaggedAndDeleted)
{
    db_->Execute(gSQL_InsDefaultLabel(), dao::dbFailOnError);
    db_->Execute(gSQL_InsDefaultLabel(), dao::dbFailOnError);
    EXPECT_EQ(scalar(*db_, "SELECT count(DISTINCT G_TZZSD || LZZDA || LZZTI) FROM A").toInt(), 1);
    EXPECT_EQ(scalar(*db_, "SELECT group_concat(G_TZZPC) FROM A").toString(), "1,2");
    EXPECT_EQ(count("LZZIC = 'Cable ID - 000000' AND LZZIT1 = 'Cable ID - ' AND LZZIT2 = ' ' AND LZZIN = 0 "
                    "AND LZZIM = 1 AND LZZINZ = 6 AND LZZUN = -1 AND LZZAPNO = ' ' AND LZZPF IS NULL "
                    "AND LZZPR = 0 AND LZZLY = 'CLASSIC' AND LZZTY = 'KT7-W'"),
              2);

    db_->Execute(gSQL_UpdTextByPC("LZZC1", "O'Neil", 1, "A"), dao::dbFailOnError);
    db_->Execute(gSQL_UpdLabelPrinted(1, true), dao::dbFailOnError);
    db_->Execute(gSQL_DupLabelPrefix() + "1", dao::dbFailOnError);
    db_->Execute(gSQL_DupLastLabel(), dao::dbFailOnError);
    EXPECT_EQ(count("LZZC1 = 'O''Neil' AND LZZPR = -1"), 3);
    EXPECT_EQ(scalar(*db_, "SELECT max(G_TZZPC) FROM A").toInt(), 4);

    db_->Execute(gSQL_TagAll(true), dao::dbFailOnError);
    db_->Execute(gSQL_TagWhereBool("LZZPR", true, false), dao::dbFailOnError);
    EXPECT_EQ(scalar(*db_, "SELECT group_concat(G_TZZPC) FROM A WHERE LZZTA = -1").toString(), "2");

    db_->Execute(gSQL_DelLabel(4), dao::dbFailOnError);
    db_->Execute(gSQL_UpdLabelLayout("Bob's", "KT'7", 3), dao::dbFailOnError);
    EXPECT_EQ(count("LZZLY = 'Bob''s' AND LZZTY = 'KT''7'"), 1);
    EXPECT_EQ(count("1"), 3);
}

TEST_F(SqlStatementsRun, ALabelIsCopiedIntoAnotherDatabaseWithANewKey)
{
    makeDatabase("queue.CLD");
    open("queue.CLD")->Execute(gSQL_InsDefaultLabel(), dao::dbFailOnError);
    db_->Execute(gSQL_InsDefaultLabel(), dao::dbFailOnError);
    db_->Execute("UPDATE A SET G_TZZV = 3, LZZUN = 5, LZZMT = 'memo', LZZPF = 1", dao::dbFailOnError);
    ASSERT_TRUE(DBAttachJet(*db_, path("queue.CLD"), "AA", "A"));
    db_->Execute(gSQL_CopyLabelToAA(1), dao::dbFailOnError);
    db_.reset();

    auto queue = open("queue.CLD");
    EXPECT_EQ(scalar(*queue, "SELECT G_TZZPC || ',' || G_TZZV || ',' || LZZUN || ',' || LZZMT || ',' || "
                             "ifnull(LZZPF, 'null') FROM A WHERE G_TZZPC = 2")
                  .toString(),
              "2,3,5,memo,null");
}

}  // namespace
