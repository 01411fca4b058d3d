/*
 * Checks how new label databases come into being: their tables, columns, indexes and first rows,
 * and what is left on disk when making them fails. DBMakeStruct is called directly for the file
 * and its error record, and DBCreateNew for the message and mouse pointer the user sees. A stamped
 * database can come from a prepared file or be built from nothing; RowsOf turns both results into
 * text with the moments masked, so that they can be compared line by line. Several tests change
 * global defaults or the program's own files before the creation, because the new database must
 * follow them as they are at that time.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gmock/gmock.h>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "core/m_crc.h"
#include "labelrows/M_CID.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "session/M_DBCreate.h"
#include "session/M_DBUpgrade.h"
#include "signals/M_Signal.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"

namespace {

using ColumnShape = std::tuple<QString, int, qint32>;

// Keeps the order of the columns, so comparing two shapes checks that as well. The size is taken
// for dbText and set to 0 for the other types, where the expected lists do not state one.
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

    // Starts from a value no database has, so the 2 below must come from the call.
    qint16 major = -1;
    QVariant minor;
    EXPECT_TRUE(DBPropertyCheckSys(*db, major, minor));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor.toInt(), 0);
    // Asking for a property that is not there raises an error, so this shows that the upgrade mark
    // is missing.
    EXPECT_THROW(db->Properties("upg4_0"), VbError);

    using namespace dao;
    const std::vector<ColumnShape> labelColumns = {
        {"G_TZZPC", dbLong, 0},  {"G_TZZSD", dbDate, 0},   {"G_TZZV", dbLong, 0},   {"LZZUN", dbLong, 0},
        {"LZZPS", dbInteger, 0}, {"LZZAC", dbText, 30},    {"LZZAD", dbText, 30},   {"LZZAA", dbText, 30},
        {"LZZBC", dbText, 30},   {"LZZBD", dbText, 30},    {"LZZBA", dbText, 30},   {"LZZIC", dbText, 30},
        {"LZZIM", dbInteger, 0}, {"LZZINZ", dbInteger, 0}, {"LZZIT1", dbText, 30},  {"LZZIN", dbLong, 0},
        {"LZZIT2", dbText, 30},  {"LZZC1", dbText, 30},    {"LZZC2", dbText, 30},   {"LZZC3", dbText, 30},
        {"LZZC4", dbText, 30},   {"LZZC5", dbText, 30},    {"LZZWI", dbMemo, 0},    {"LZZCL", dbText, 30},
        {"LZZCT", dbText, 30},   {"LZZDA", dbText, 10},    {"LZZTI", dbText, 10},   {"LZZPR", dbInteger, 0},
        {"LZZDE", dbInteger, 0}, {"LZZTA", dbInteger, 0},  {"LZZRE", dbInteger, 0}, {"LZZLY", dbText, 30},
        {"LZZTY", dbText, 30},   {"LZZMT", dbMemo, 0},
    };
    auto a = db->TableDefs("A");
    EXPECT_EQ(ShapeOf(*a), labelColumns);
    EXPECT_TRUE(a->Fields("G_TZZPC")->isCounter());
    EXPECT_TRUE(a->Fields("LZZMT")->AllowZeroLength);
    std::vector<std::pair<QString, QString>> indexes;
    for (const auto& index : a->Indexes())
        indexes.emplace_back(index->Name, index->Fields()(0)->Name);
    // Pairs of index name and first column; the order in which the indexes are listed does not
    // matter.
    EXPECT_THAT(indexes, ::testing::UnorderedElementsAre(std::pair<QString, QString>("G_TZZPK", "G_TZZPC"),
                                                         std::pair<QString, QString>("LIZZT1I", "LZZIT1"),
                                                         std::pair<QString, QString>("LIZZT2I", "LZZIT2"),
                                                         std::pair<QString, QString>("LIZZINI", "LZZIN"),
                                                         std::pair<QString, QString>("LIZZIMI", "LZZIM")));
    EXPECT_TRUE(a->Indexes("G_TZZPK")->Primary);
    EXPECT_EQ(a->RecordCount(), 0);

    // The columns of the unstamped database. DZZVW, which a later test finds in the stamped one,
    // is not yet among them.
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
    // In SQL, joining with a Null gives Null, so the match also shows that none of the four values
    // is Null. The last two are empty texts, which leaves the two bars at the end.
    EXPECT_EQ(scalar(*db, "SELECT PUZZAN || '|' || PUZZBN || '|' || PUZZAP || '|' || PUZZBP FROM C").toString(),
              permissions + "|" + permissions + "||");
    // The brackets make blanks visible: LZZIT2 is a single blank. The digits 16 are LZZIM 1 and
    // LZZINZ 6, and the composed ID shows the number 0 written with six digits.
    EXPECT_EQ(scalar(*db,
                     "SELECT '[' || LZZIC || '][' || LZZIT1 || '][' || LZZIN || '][' || LZZIT2 || ']' || LZZIM "
                     "|| LZZINZ || SZZDLA || SZZDCL FROM C")
                  .toString(),
              "[Cable ID - 000000][Cable ID - ][0][ ]16CLASSICKT7-W");
    // True is stored as -1 and False as 0. The text reads as six times -1 for the PUZZ columns,
    // then 0, 0, -1 for SZZUA, SZZUB and SZZUI, then seven zeros.
    EXPECT_EQ(scalar(*db,
                     "SELECT PUZZAA || PUZZAE || PUZZAD || PUZZBA || PUZZBE || PUZZBD || SZZUA || SZZUB || SZZUI "
                     "|| SZZU1 || SZZU2 || SZZU3 || SZZU4 || SZZU5 || SZZUL || SZZUT FROM C")
                  .toString(),
              "-1-1-1-1-1-100-10000000");

    // No column of C has a default of its own: a row added by other code holds Null, or False in
    // a Yes/No, which is never Null.
    db->Execute("INSERT INTO C (SZZUA) VALUES (True)", dao::dbFailOnError);
    // Counts the added row alone, because the record made with the database has a cable ID.
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM C WHERE LZZIC IS NULL AND PUZZAA = 0").toInt(), 1);

    // A second row would show as a further name after a comma.
    EXPECT_EQ(scalar(*db, "SELECT group_concat(YZZNA) FROM B").toString(), "CLASSIC");
}

TEST_F(DatabaseCreationTest, AnExistingPathIsRefusedAndLeftUntouched)
{
    writeFile(path("old.CLD"), "someone's file");
    // DBMakeStruct throws nothing here: it returns false, leaves number and source in gErrRec and
    // writes a log line that ends with its name.
    EXPECT_FALSE(DBMakeStruct(path("old.CLD")));
    EXPECT_EQ(gErrRec.Number, dao::err::DatabaseExists);
    EXPECT_EQ(gErrRec.Source, "DBMakeStruct");
    EXPECT_EQ(contents(path("old.CLD")), "someone's file");
    EXPECT_TRUE(logLines().last().endsWith(" - DBMakeStruct"));
}

TEST_F(DatabaseCreationTest, AFailedCreationRemovesTheFileItBegan)
{
    // Both ways of making a database are tried, since each has its own file to tidy up.
    for (const bool stamped : {false, true}) {
        SCOPED_TRACE(stamped ? "stamped, from the prepared file" : "as the first version made it");
        // A text 1 of 30 characters makes the system record's composed cable ID too long for it.
        gCIDDefault.Text1 = QString(30, 'x');
        // LZZIC takes 30 characters, and 30 letters followed by a number make at least 31. The
        // error comes when the system record is written, after the file was begun, so there is
        // something to remove.
        EXPECT_FALSE(DBMakeStruct(path("new.CLD"), stamped));
        EXPECT_EQ(gErrRec.Number, dao::err::FieldTooSmall);
        EXPECT_EQ(gErrRec.Source, "DBMakeStruct");
        EXPECT_FALSE(QFile::exists(path("new.CLD")));
        EXPECT_FALSE(QFile::exists(path("new.CLD.tmp"))) << "nor the file it was built under";

        // With the defaults back the same path must work, which shows that the failed attempt left
        // nothing in its way.
        gCIDDefault = CIDDefaults();
        EXPECT_TRUE(DBMakeStruct(path("new.CLD"), stamped));
        // The second round uses the same name, and an existing path would be refused.
        QFile::remove(path("new.CLD"));
    }
}

// The definition of every table and index of a label database and every row of its tables, with
// its values, leaving out the moments of its making: the creation and upgrade stamps, the system
// record's creation note and the built-in layout's date.
QStringList RowsOf(dao::Database& db)
{
    // `row` holds what has been read of the row so far: the table name, then its columns. For
    // _dao_properties, entry 1 is "Name=..." by the time Value is read, so this relies on Name
    // being the first column. A row of PSZZDC thus keeps its name and shows "<moment>" as its
    // value.
    const auto moment = [](const QString& table, const QString& column, const QStringList& row) {
        static const QStringList stamps{"Name=PSZZDC", "Name=PUZZDO", "Name=W4_0UPGRADEPROP"};
        return (table == "C" && column == "SZZGN") || (table == "B" && column == "G_TZZSD")
               || (table == "_dao_properties" && column == "Value" && stamps.contains(row.value(1)));
    };
    QStringList rows;
    // Sorted by name, so that the order in which tables and indexes were made does not count as a
    // difference.
    dao::Statement tables = db.connection().prepareOnce("SELECT name, sql, type FROM sqlite_master ORDER BY name");
    while (tables.step()) {
        const QString table = tables.value(0).toString();
        rows << tables.value(1).toString();
        // An index has a definition but no rows of its own to read.
        if (tables.value(2).toString() != "table")
            continue;
        // Rows come in the order of their rowid, so two databases match only if their rows were
        // also numbered in the same sequence.
        dao::Statement read = db.connection().prepareOnce("SELECT * FROM \"" + table + "\" ORDER BY rowid");
        while (read.step()) {
            QStringList row{table};
            for (int column = 0; column < read.columnCount(); ++column)
                row << read.columnName(column) + "="
                           + (moment(table, read.columnName(column), row) ? "<moment>" : read.value(column).toString());
            rows << row.join(u'|');
        }
    }
    return rows;
}

// The prepared file of the program folder spares the making of the tables: a stamped database
// copied from it is the database that building it now makes, under the options and cable-ID
// defaults of now, with the moments of now.
TEST_F(DatabaseCreationTest, ACopyOfThePreparedFileIsTheDatabaseBuildingItNowMakes)
{
    // With the year first and fixed widths, comparing such texts as strings orders them by time;
    // the check of G_TZZSD below depends on it.
    const QString start = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    // These and the options below are set to values that can be recognised, so a copy that kept
    // what the prepared file was made with would differ from the built database.
    gCIDDefault = {3, 4, "QZ-", 41, "-END"};
    gOptCac = -1;
    gOptFc = -1;
    gDefaultView = 3;
    gOptDfl = 2;
    StatusRecorder status;
    XSetMainServices(&status);
    ASSERT_TRUE(DBMakeStruct(path("copied.CLD"), true));
    // This status text appears when the tables are built, which tells the two ways of making a
    // database apart.
    EXPECT_FALSE(status.texts.contains("Creating Label Data")) << "copied";
    // Without the prepared file the next creation has to build its tables. If the removal failed,
    // two copies would be compared, so the test stops here.
    ASSERT_TRUE(QFile::remove(SysAppFile(kPreparedDatabaseFile)));
    ASSERT_TRUE(DBMakeStruct(path("built.CLD"), true));
    EXPECT_TRUE(status.texts.contains("Creating Label Data")) << "built";
    // The recorder is a local variable, so the program must let go of it before the test ends.
    XSetMainServices(nullptr);

    const QStringList built = RowsOf(*open("built.CLD"));
    const QStringList copied = RowsOf(*open("copied.CLD"));
    // The loop below indexes both lists by the length of one, so unequal lengths have to stop the
    // test first.
    ASSERT_EQ(copied.size(), built.size());
    for (qsizetype i = 0; i < built.size(); ++i)
        EXPECT_EQ(copied[i], built[i]);
    // Two equal databases could both have ignored the settings, so the built one is also searched
    // for them, for example 41 in LZZIN.
    const QString all = built.join(u'\n');
    for (const char* expected :
         {"|LZZIT1=QZ-|LZZIN=41|LZZIT2=-END|", "|DZZALT=-1|DZZFIT=-1|", "|DZZVW=3|DZZFLO=2|", "Name=W4_0UPGRADEPROP|"})
        EXPECT_TRUE(all.contains(expected)) << expected;
    auto db = open("copied.CLD");
    EXPECT_GE(scalar(*db, "SELECT G_TZZSD FROM B").toString(), start);
    // RowsOf masked these values, so their presence in the copy is checked here.
    for (const char* stamp : {"PSZZDC", "PUZZDO", "W4_0UPGRADEPROP"})
        EXPECT_NE(db->Properties(stamp)->Value(), QVariant()) << stamp;
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join("\n").toStdString();
}

// A preset file changed since the program folder's prepared file was made is given to new
// databases as it is now.
TEST_F(DatabaseCreationTest, ANewDatabaseTakesThePresetFilesAsTheyAreNow)
{
    const QString line = "S|D|Added Signal|added to the presets|FFFFFF|000000|";
    QString crc;
    QString tail;
    // A preset line ends with a checksum over the text before it; `line` already has the closing
    // bar that the checksum follows.
    Create_CRCFile(line, "", "|", crc, tail);
    // Added after the presets already there, with the line end the next entry would need.
    writeFile(SD_PresetFile(), contents(SD_PresetFile()) + (line + crc + "\r\n").toLatin1());

    ASSERT_TRUE(DBMakeStruct(path("new.CLD"), true));
    auto db = open("new.CLD");
    EXPECT_EQ(scalar(*db, "SELECT NO FROM SD_ WHERE NA = 'Added Signal'").toString(), "added to the presets");
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM _dao_properties WHERE Name = 'PreparedPresets'").toInt(), 0);
}

TEST_F(DatabaseCreationTest, CreateNewShowsTheFailureAndRestoresPromptAndPointer)
{
    writeFile(path("old.CLD"), "x");
    ScriptedResponder responder;
    responder.expectMessage("DBMakeStruct");
    // The same refusal as from DBMakeStruct, but shown to the user: the error's description as
    // text, the routine as title and, with buttons 0, just an OK.
    EXPECT_FALSE(DBCreateNew(path("old.CLD")));
    responder.verifyAllShown();
    ASSERT_EQ(responder.shown.size(), 1u);
    EXPECT_EQ(responder.shown[0].text, gErrRec.Description);
    EXPECT_EQ(responder.shown[0].title, "DBMakeStruct");
    EXPECT_EQ(responder.shown[0].buttons, 0);
    EXPECT_EQ(XScreenMousePointer(), 0);

    EXPECT_TRUE(DBCreateNew(path("new.CLD")));
    // The pointer has to be back at 0, the default, after a success as well as after a failure.
    EXPECT_EQ(XScreenMousePointer(), 0);
}

// The program's own databases are made together: the later ones are copies of the first, and a
// name that cannot be taken leaves none of them.
TEST_F(DatabaseCreationTest, DatabasesMadeTogetherAreAlikeAndAFailureLeavesNone)
{
    ASSERT_TRUE(DBCreateNew(QStringList{path("one.CLD"), path("two.CLD")}));
    // Equal bytes include the moments of creation, as expected of a file copy.
    EXPECT_EQ(contents(path("two.CLD")), contents(path("one.CLD")));
    EXPECT_TRUE(DBUpgradeDone(*open("two.CLD")));

    writeFile(path("taken.CLD"), "someone's file");
    ScriptedResponder responder;
    responder.expectMessage("DBMakeStruct");
    // The first name could be made and the second is taken, so what was made for the first has to
    // be removed again.
    EXPECT_FALSE(DBCreateNew(QStringList{path("three.CLD"), path("taken.CLD")}));
    responder.verifyAllShown();
    EXPECT_EQ(contents(path("taken.CLD")), "someone's file");
    // "three.CLD*" finds the database and anything named after it. "taken.CLD?*" asks for at least
    // one further character, so it finds files beside taken.CLD but not that file, which has to
    // stay.
    EXPECT_EQ(QDir(appDir()).entryList({"three.CLD*", "taken.CLD?*"}, QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
