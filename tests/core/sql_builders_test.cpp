/*
 * Checks the text of the SQL statements and of the default label values, character by character
 * where the result is fixed and by pattern where it holds the current date and time.
 */
#include <QRegularExpression>
#include <gmock/gmock.h>

#include "core/data/M_CIDRecord.h"
#include "core/data/M_SQL.h"

namespace {

TEST(SqlBuilders, StatementsReadExactlyAsTheSystemWritesThem)
{
    const QString& columns = gSQL_LabelColumns;
    // An apostrophe inside a value is doubled, so O'Neil becomes 'O''Neil'; left single, it would
    // end the literal early.
    const std::pair<QString, QString> cases[] = {
        {gSQL_UpdTextByPC("LZZC1", "O'Neil", 17, "A"), "UPDATE A SET LZZC1 = 'O''Neil' WHERE G_TZZPC = 17"},
        {gSQL_DelWhere("NIL_", "NL", -12), "DELETE * FROM NIL_ WHERE NL = -12"},
        {gSQL_DelByPC("TEQ", 9), "DELETE * FROM TEQ WHERE G_TZZPC = 9"},
        {gSQL_DelByPC2("TEQ", 9), "DELETE * FROM TEQ WHERE G_TZZPC = 9"},
        {gSQL_DelAll("SD_"), "DELETE * FROM SD_"},
        {gSQL_SelLabelEnds() + "3",
         "SELECT LZZAD,LZZAC,LZZAA,LZZBD,LZZBC,LZZBA,LZZC1,LZZC2,LZZC3,LZZC4,LZZC5,LZZCL,LZZCT FROM A WHERE G_TZZPC = 3"},
        {gSQL_DupRecord("TEQ", "TEQNA,TEQDOC", 3),
         "INSERT INTO TEQ SELECT TEQNA,TEQDOC FROM TEQ WHERE TEQ.G_TZZPC = 3"},
        {gSQL_UpdLongByPC("LZZST", -1, 7, "A"), "UPDATE A SET LZZST = -1 WHERE G_TZZPC = 7"},
        {gSQL_UpdLongAll("LZZPS", 0, "A"), "UPDATE A SET LZZPS = 0"},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
    EXPECT_EQ(columns.split(',').size(), 41);
}

TEST(SqlBuilders, DefaultLabelValuesTakeTheCableIDDefaultsOfStartUp)
{
    // The defaults are global, so they are kept here and put back at the end. The second gSQL_Init
    // is needed because restoring the variable alone would leave the built values as they were.
    const CIDDefaults before = gCIDDefault;
    gCIDDefault = CIDDefaults();
    gCIDDefault.Text1 = "Cab'le ";
    gCIDDefault.Number = 7;
    gCIDDefault.Text2 = "'";
    gSQL_Init();
    // Changed after gSQL_Init on purpose: the values are fixed at that call, so this text must not
    // appear.
    gCIDDefault.Text1 = "changed later";
    QStringList literals;
    for (const QVariant& value : gSQL_DefaultLabelValues())
        literals << gSQL_Literal(value);
    gCIDDefault = before;
    gSQL_Init();

    const QString values = literals.join(u',');
    // The label text joins "Cab'le " with the number 7 padded to six digits, giving 000007.
    const QRegularExpression form(
        "^0,'\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d',-1,0,'','','',0,' ','','','',0,' ',0,0,0,0,"
        "'Cab''le 000007',1,6,'Cab''le ',7,'''','','','','','','','','','\\d\\d/\\d\\d/\\d{4}','\\d\\d:\\d\\d:\\d\\d',"
        "False,False,False,False,'CLASSIC','KT7-W',''$");
    EXPECT_TRUE(form.match(values).hasMatch()) << values.toStdString();
    // Values and columns are matched by position, so their counts must agree.
    EXPECT_EQ(literals.size(), gSQL_LabelColumns.split(u',').size());
}

}  // namespace
