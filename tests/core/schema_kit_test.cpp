/*
 * Tests the functions that bring a label database up to date: adding tables, columns and
 * properties, checking system properties, linking tables and finding an open file among the slots.
 * Most of them take a path and need the file to themselves, so a test must let go of its own
 * connection before calling them and open a new one to look at the result. Others, such as
 * DBPropertyCheckSys and DBAttachJet, work on a database that is already open. Failures are
 * followed through gErrRec and the lines of the error log.
 */
#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoErrors.h"
#include "support/LabelDatabase.h"

namespace {

// The value is what the caller passes as the default, and stored is what a query must then find.
// They differ where the file keeps another form: true is found as -1 and a date and time as text.
// A null stored value means the column must hold Null.
struct SchemaKitCase {
    const char* column;
    qint16 type;
    qint16 size;
    QVariant value;
    QVariant stored;
};

class SchemaKitTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("kit.CLD", false);
        // This connection is local, so it is gone when SetUp returns. Kept open, it would make the
        // path functions fail with FileInUse.
        auto db = open("kit.CLD");
        // Two rows give a new column something to fill, and their numbers 1 and 2 show later
        // whether existing values were left alone.
        db->Execute("INSERT INTO A (LZZIC, LZZIN) VALUES ('one', 1)", dao::dbFailOnError);
        db->Execute("INSERT INTO A (LZZIC, LZZIN) VALUES ('two', 2)", dao::dbFailOnError);
    }

    QString file_;
};

TEST_F(SchemaKitTest, TableCreateAddsAKeyedTableOnlyWhenItIsMissing)
{
    EXPECT_TRUE(DBTableCreate(file_, "SD_"));
    {
        // The inner block closes this connection before DBTableCreate is called again on the same
        // path.
        auto db = open("kit.CLD");
        auto table = db->TableDefs("SD_");
        ASSERT_EQ(table->Fields().Count(), 1);
        EXPECT_TRUE(table->Fields("G_TZZPC")->isCounter());
        ASSERT_EQ(table->Indexes().Count(), 1);
        EXPECT_TRUE(table->Indexes("G_TZZPK")->Primary);
        // The row marks the table: if the second DBTableCreate built it anew, the count below
        // would be 0 and not 1.
        db->Execute("INSERT INTO SD_ (G_TZZPC) VALUES (5)", dao::dbFailOnError);
        EXPECT_TRUE(DBTableExists(db->TableDefs(), "sd_"));
        // Names are compared whole, ignoring case: "sd_" finds SD_, but the shorter "SD" does not.
        EXPECT_FALSE(DBTableExists(db->TableDefs(), "SD"));
    }
    // An existing table is left as it is, even one without the key column.
    EXPECT_TRUE(DBTableCreate(file_, "SD_"));
    // Lower case "c" must be recognised as the existing table C, which has no G_TZZPC column and
    // must not be given one.
    EXPECT_TRUE(DBTableCreate(file_, "c"));
    auto db = open("kit.CLD");
    EXPECT_EQ(db->TableDefs("SD_")->RecordCount(), 1);
    EXPECT_FALSE(DBFieldExists(db->TableDefs("C")->Fields(), "G_TZZPC"));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(SchemaKitTest, FieldCreateFillsEveryRowWithTheDefaultOfItsType)
{
    const SchemaKitCase cases[] = {
        {"FLAG", dao::dbBoolean, 0, true, -1},
        {"SMALL", dao::dbInteger, 0, -7, -7},
        {"BIG", dao::dbLong, 0, 100000, 100000},
        {"RATIO", dao::dbSingle, 0, 2.5, 2.5},
        {"EXACT", dao::dbDouble, 0, 0.125, 0.125},
        {"MOMENT", dao::dbDate, 0, QDateTime(QDate(2026, 12, 24), QTime(18, 30)), "2026-12-24 18:30:00"},
        {"NAME", dao::dbText, 20, "O'Neil", "O'Neil"},
        {"NOTES", dao::dbMemo, 0, "", ""},
        {"PICTURE", dao::dbLongBinary, 0, QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_TRUE(DBFieldCreate(file_, "A", c.column, c.type, c.size, c.value));
        // Opened inside the loop so that it is closed again before the next column is added.
        auto db = open("kit.CLD");
        auto field = db->TableDefs("A")->Fields(c.column);
        EXPECT_EQ(field->Type, c.type);
        EXPECT_FALSE(field->Required);
        if (c.type == dao::dbText) {
            EXPECT_EQ(field->Size, c.size);
        }
        // Only the two text types may hold a zero-length string, which the default "" of NOTES
        // depends on.
        EXPECT_EQ(field->AllowZeroLength, c.type == dao::dbText || c.type == dao::dbMemo);
        const QString column = QString::fromLatin1(c.column);
        // In SQL a comparison with = never matches Null, so a column expected to be Null is tested
        // with IS NULL and nothing is bound. The count of 2 stands for the two rows made in SetUp.
        dao::Statement rows = db->connection().prepareOnce("SELECT count(*) FROM A WHERE " + column
                                                           + (c.stored.isNull() ? " IS NULL" : " = ?"));
        if (!c.stored.isNull())
            rows.bind(1, c.stored);
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.int64(0), 2);
    }
    // A row added later holds Null where the column has no default of its own; a Yes/No is never
    // Null and holds False.
    auto db = open("kit.CLD");
    // The value given to DBFieldCreate fills the rows present at that moment and does not become a
    // default of the column.
    db->Execute("INSERT INTO A (LZZIC) VALUES ('three')", dao::dbFailOnError);
    EXPECT_TRUE(scalar(*db, "SELECT SMALL FROM A WHERE LZZIC = 'three'").isNull());
    EXPECT_EQ(scalar(*db, "SELECT FLAG FROM A WHERE LZZIC = 'three'").toInt(), 0);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(SchemaKitTest, FieldCreateKeepsAnExistingColumnAndItsValues)
{
    // The name differs only in case from LZZIN, while type, size and value all differ. The call
    // still reports success, so callers can repeat it, but success does not mean the column has
    // the type they asked for.
    EXPECT_TRUE(DBFieldCreate(file_, "A", "lzzin", dao::dbText, 10, "changed"));
    auto db = open("kit.CLD");
    EXPECT_EQ(db->TableDefs("A")->Fields("LZZIN")->Type, dao::dbLong);
    EXPECT_EQ(scalar(*db, "SELECT group_concat(LZZIN) FROM A").toString(), "1,2");
}

TEST_F(SchemaKitTest, FieldCreateOnAnEmptyTableAddsTheColumn)
{
    EXPECT_TRUE(DBFieldCreate(file_, "C", "SZZEXTRA", dao::dbInteger, 0, 0));
    // Removing the rows makes sure that the second creation meets a table with nothing to fill.
    open("kit.CLD")->Execute("DELETE * FROM C", dao::dbFailOnError);
    EXPECT_TRUE(DBFieldCreate(file_, "C", "SZZMORE", dao::dbText, 30, "x"));
    EXPECT_TRUE(DBFieldExists(open("kit.CLD")->TableDefs("C")->Fields(), "SZZMORE"));
}

TEST_F(SchemaKitTest, FieldCreateRefusesOtherTypesWithoutTouchingTheFile)
{
    // The bytes are compared at the end, which also catches a column that was added and then taken
    // away again.
    const QByteArray before = contents(file_);
    for (qint16 type : {dao::dbByte, dao::dbCurrency}) {
        EXPECT_FALSE(DBFieldCreate(file_, "A", "ODD", type, 0, 0));
        EXPECT_TRUE(logLines().last().endsWith(": Invalid Exit - DBFieldCreate"));
    }
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_EQ(contents(file_), before);
}

TEST_F(SchemaKitTest, AFailingDefaultLeavesNoColumnBehind)
{
    // The text has eight characters and the column takes three, so the failure comes after the
    // column has been added, while its rows are being filled.
    EXPECT_FALSE(DBFieldCreate(file_, "A", "SHORT", dao::dbText, 3, "too long"));
    EXPECT_EQ(gErrRec.Number, dao::err::FieldTooSmall);
    // The source names the function, then the statement that was running, then the value, each
    // after a line break.
    EXPECT_EQ(gErrRec.Source, "DBFieldCreate\r\nUPDATE [A] SET [SHORT] = 'too long'\r\n'too long'");
    // A column left behind would be taken as finished by the next call, because an existing column
    // is kept as it is, and its rows would never get their value.
    EXPECT_FALSE(DBFieldExists(open("kit.CLD")->TableDefs("A")->Fields(), "SHORT"));

    // The next run adds it.
    EXPECT_TRUE(DBFieldCreate(file_, "A", "SHORT", dao::dbText, 3, "ok"));
    EXPECT_EQ(scalar(*open("kit.CLD"), "SELECT group_concat(SHORT) FROM A").toString(), "ok,ok");
}

TEST_F(SchemaKitTest, PathOperationsFailWhileTheFileIsOpenAndOnFilesOfOtherKinds)
{
    writeFile(path("text.CLD"), "not a database");
    // One path leads to a file that is not a database and the other to no file at all. Both must
    // fail in the same way.
    for (const QString& file : {path("text.CLD"), path("missing.CLD")}) {
        SCOPED_TRACE(file.toStdString());
        QString value = "kept";
        EXPECT_FALSE(DBPropertyGet(file, "PSZZMAV", value));
        // On failure the output keeps what the caller put in, so a default can be set beforehand.
        EXPECT_EQ(value, "kept");
        EXPECT_FALSE(DBTableCreate(file, "T"));
        EXPECT_EQ(gErrRec.Source, "DBTableCreate\r\n");
        EXPECT_FALSE(DBFieldCreate(file, "A", "X", dao::dbLong, 0, 0));
        EXPECT_FALSE(DBPropertyCreate(file, "upg4_0", "x"));
        EXPECT_EQ(gErrRec.Source, "DBPropertyCreate");
    }
    EXPECT_EQ(contents(path("text.CLD")), "not a database");
    // Opening must not create the file, or a mistyped path would leave an empty database behind.
    EXPECT_FALSE(QFile::exists(path("missing.CLD")));

    auto held = open("kit.CLD");
    EXPECT_FALSE(DBTableCreate(file_, "T"));
    EXPECT_EQ(gErrRec.Number, dao::err::FileInUse);
    EXPECT_FALSE(DBFieldCreate(file_, "MISSING", "X", dao::dbLong, 0, 0));
    // Once the file is free, the same call gets as far as looking for the table and fails with
    // ItemNotFound.
    held.reset();
    EXPECT_FALSE(DBFieldCreate(file_, "MISSING", "X", dao::dbLong, 0, 0));
    EXPECT_EQ(gErrRec.Number, dao::err::ItemNotFound);
    // The places for statement and value are empty, since the failure came before any row was to
    // be filled.
    EXPECT_EQ(gErrRec.Source, "DBFieldCreate\r\n\r\n");
}

TEST_F(SchemaKitTest, PropertiesAreReadCreatedAndSet)
{
    QString value = "unchanged";
    EXPECT_FALSE(DBPropertyGet(file_, "upg4_0", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(DBPropertyCreate(file_, "upg4_0", "CLDB111"));
    EXPECT_TRUE(DBPropertyGet(file_, "UPG4_0", value));
    EXPECT_EQ(value, "CLDB111");
    // Creating a property that exists replaces its value. The apostrophe shows that the text need
    // not be escaped by the caller.
    EXPECT_TRUE(DBPropertyCreate(file_, "upg4_0", "it's later"));
    EXPECT_TRUE(DBPropertyGet(file_, "upg4_0", value));
    EXPECT_EQ(value, "it's later");
    EXPECT_EQ(open("kit.CLD")->Properties("upg4_0")->Type, dao::dbText);
    EXPECT_TRUE(DBPropertyGet(file_, "PSZZMAV", value));
    // This property is already in the file made by SetUp, and its number comes back as text.
    EXPECT_EQ(value, "2");
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(SchemaKitTest, SystemPropertiesAreCheckedForVersionIdentityAndStamps)
{
    auto stranger = DBWorkspace().CreateDatabase(path("stranger.CLD"));
    qint16 major = 0;
    QVariant minor;
    // The new database has none of the system properties yet, so the check stops at a missing one
    // and logs it.
    EXPECT_FALSE(DBPropertyCheckSys(*stranger, major, minor));
    EXPECT_EQ(gErrRec.Number, dao::err::PropertyNotFound);
    EXPECT_EQ(gErrRec.Source, "DBPropertyCheckSys");
    EXPECT_EQ(logLines().size(), 1);

    // A file stamped by another system fails without a log line.
    stranger->Properties().Append(stranger->CreateProperty("PSZZMAV", dao::dbInteger, 3, true));
    stranger->Properties().Append(stranger->CreateProperty("PSZZMIV", dao::dbInteger, 1, true));
    stranger->Properties().Append(stranger->CreateProperty("PSZZID", dao::dbText, "someone else", true));
    // All that is wrong now is the identity. The versions are handed out even so, which means that
    // a caller must look at the result before using them.
    EXPECT_FALSE(DBPropertyCheckSys(*stranger, major, minor));
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor.toInt(), 1);
    EXPECT_EQ(logLines().size(), 1);

    // Ours, without its creation stamp: the versions are set, the missing stamp is reported.
    auto ours = DBWorkspace().CreateDatabase(path("ours.CLD"));
    ASSERT_TRUE(DBPropertyCreateSys(*ours, 1, 0));
    EXPECT_TRUE(DBPropertyCheckSys(*ours, major, minor));
    EXPECT_EQ(major, 1);
    EXPECT_NE(ours->Properties("PSZZDC")->Value().toString(), ours->Properties("PUZZDO")->Value().toString());
    ours->Properties().Delete("PSZZDC");
    // Cleared so that the 1 found below can only have been written by the failing call.
    major = 0;
    EXPECT_FALSE(DBPropertyCheckSys(*ours, major, minor));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(gErrRec.Source, "DBPropertyCheckSys");
    EXPECT_EQ(logLines().size(), 2);
}

TEST_F(SchemaKitTest, AttachedTablesArePointedAtTheirFileByNameInAnyCase)
{
    makeDatabase("other.CLD", false);
    makeDatabase("third.CLD", false);
    auto db = open("kit.CLD");
    ASSERT_TRUE(DBAttachJet(*db, path("other.CLD"), "AA", "A"));
    EXPECT_EQ(db->TableDefs("AA")->Connect, ";DATABASE=" + path("other.CLD"));
    EXPECT_EQ(db->TableDefs("AA")->RecordCount(), 0);

    // A link of that name is re-pointed; it keeps its source table.
    ASSERT_TRUE(DBAttachJet(*db, path("third.CLD"), "aa", "C"));
    EXPECT_EQ(db->TableDefs().Count(), 4);
    EXPECT_EQ(db->TableDefs("AA")->Connect, ";DATABASE=" + path("third.CLD"));
    EXPECT_EQ(db->TableDefs("AA")->SourceTableName, "A");

    EXPECT_FALSE(DBAttachJet(*db, path("missing.CLD"), "BB", "A"));
    EXPECT_EQ(gErrRec.Source, "DBAttachJet");
}

TEST_F(SchemaKitTest, FindOpenSearchesTheUserSlotsForTheSameFile)
{
    makeDatabase("other.CLD", false);
    // The slots are global, so paths left by other tests could match. They are emptied again at
    // the end for the tests that follow.
    for (DBSlotInfo& slot : gDBSlots)
        slot = {};
    gDBSlots[2].Path = file_;
    gDBSlots[4].Path = path("other.CLD");
    qint16 slot = -1;
    // The folder has to exist for sub/../kit.CLD to lead anywhere. That path is spelled
    // differently from the one in slot 2 but names the same file.
    ASSERT_TRUE(QDir(appDir()).mkdir("sub"));
    EXPECT_TRUE(DBFindOpen(appDir() + "/sub/../kit.CLD", slot));
    EXPECT_EQ(slot, 2);
    // Set back to -1 to show that a search without a match leaves the output alone.
    slot = -1;
    EXPECT_FALSE(DBFindOpen(path("other.CLD"), slot));  // the Temp Store's slot is not searched
    EXPECT_FALSE(DBFindOpen(path("missing.CLD"), slot));
    EXPECT_EQ(slot, -1);
    for (DBSlotInfo& slot : gDBSlots)
        slot = {};
}

}  // namespace
