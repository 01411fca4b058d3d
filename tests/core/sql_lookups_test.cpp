/*
 * Tests the lookups that read single values from a label database: highest keys and numbers,
 * equipment keys and names, rows found by text, and row counts. The lookups differ in what they
 * leave in the output when nothing is found, which is what a caller must know, so outputs are
 * usually filled with an odd value first. Finding nothing is silent, while a missing table or
 * column is logged under the name of the lookup.
 */
#include <gmock/gmock.h>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_NewLabels.h"
#include "support/LabelDatabase.h"

namespace {

class SqlLookupsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        makeDatabase("labels.CLD");
        db_ = open("labels.CLD");
    }
    void addLabels(int count)
    {
        for (int label = 0; label < count; ++label)
            LabelInsert(*db_);
    }

    // Kept open for the whole test, so a test that calls a function taking the path has to release
    // it first.
    dao::DatabasePtr db_;
};

TEST_F(SqlLookupsTest, MaximaAreFalseWithoutRowsAndSilent)
{
    // Without rows gSQL_GetMax_PC leaves the caller's 99 in place, while the other two overwrite
    // their output with -1.
    qint32 key = 99;
    EXPECT_FALSE(gSQL_GetMax_PC(*db_, key, "A"));
    EXPECT_EQ(key, 99);
    EXPECT_FALSE(gSQL_GetMaxPC_DB(*db_, "A", key));
    EXPECT_EQ(key, -1);
    qint32 number = 99;
    EXPECT_FALSE(gSQL_GetMyMax_DB(*db_, "A", number));
    EXPECT_EQ(number, -1);

    addLabels(40);
    // Keys run from 1 to 40. After the rows above 30 are gone, the highest key is 30 and the
    // highest number is 30 * 10 = 300.
    db_->Execute("UPDATE A SET LZZIN = G_TZZPC * 10", dao::dbFailOnError);
    db_->Execute("DELETE * FROM A WHERE G_TZZPC > 30", dao::dbFailOnError);
    EXPECT_TRUE(gSQL_GetMax_PC(*db_, key, "A"));
    EXPECT_EQ(key, 30);
    EXPECT_TRUE(gSQL_GetMaxPC_DB(*db_, "A", key));
    EXPECT_EQ(key, 30);
    EXPECT_TRUE(gSQL_GetMyMax_DB(*db_, "A", number));
    EXPECT_EQ(number, 300);

    // Emptied after keys up to 40 were used.
    db_->Execute("DELETE * FROM A", dao::dbFailOnError);
    key = 7;
    // The answer comes from the rows present and not from the last key handed out.
    EXPECT_FALSE(gSQL_GetMax_PC(*db_, key, "A"));
    EXPECT_EQ(key, 7);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(SqlLookupsTest, EquipmentKeysOfALabelComeBackAsStored)
{
    addLabels(2);
    // One key is set and the other made Null, to show that Null is read as -1 while 0 and 12 come
    // back as they are.
    db_->Execute("UPDATE A SET LZZBPPI = 12, LZZAPPI = Null WHERE G_TZZPC = 2", dao::dbFailOnError);
    qint32 aKey = 5;
    qint32 bKey = 5;
    EXPECT_TRUE(gSQL_GetAEqPCBEqPC(*db_, "A", 1, aKey, bKey));
    EXPECT_EQ(std::pair(aKey, bKey), std::pair(0, 0));  // never connected: the default row's 0
    EXPECT_TRUE(gSQL_GetAEqPCBEqPC(*db_, "A", 2, aKey, bKey));
    EXPECT_EQ(std::pair(aKey, bKey), std::pair(-1, 12));
    // A missing row also gives -1 for both keys, so only the result tells it apart from a row
    // holding Null.
    EXPECT_FALSE(gSQL_GetAEqPCBEqPC(*db_, "A", 3, aKey, bKey));
    EXPECT_EQ(std::pair(aKey, bKey), std::pair(-1, -1));
}

TEST_F(SqlLookupsTest, EquipmentNamesAndDocumentsAreReadByKey)
{
    // DBTableCreate and DBFieldCreate open the file by path and fail while it is in use, so the
    // connection is dropped here and opened again afterwards.
    db_.reset();
    ASSERT_TRUE(DBTableCreate(path("labels.CLD"), "TEQ"));
    ASSERT_TRUE(DBFieldCreate(path("labels.CLD"), "TEQ", "TEQNA", dao::dbText, 60, ""));
    ASSERT_TRUE(DBFieldCreate(path("labels.CLD"), "TEQ", "TEQDOC", dao::dbMemo, 0, ""));
    db_ = open("labels.CLD");
    db_->Execute("INSERT INTO TEQ (TEQNA, TEQDOC) VALUES ('Rack 1', 'plan.pdf')", dao::dbFailOnError);
    db_->Execute("INSERT INTO TEQ (TEQNA, TEQDOC) VALUES ('Rack 2', Null)", dao::dbFailOnError);

    QString text = "x";
    EXPECT_TRUE(gSQL_GetEqStr(*db_, "TEQ", 1, text));
    EXPECT_EQ(text, "Rack 1");
    // A missing row clears the text and gives false. A row whose document is Null, as below, also
    // gives empty text but counts as found.
    EXPECT_FALSE(gSQL_GetEqStr(*db_, "TEQ", 3, text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(gSQL_GetEqDocStr(*db_, 1, text));
    EXPECT_EQ(text, "plan.pdf");
    text = "x";
    EXPECT_TRUE(gSQL_GetEqDocStr(*db_, 2, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(gSQL_GetEqDocStr(*db_, 3, text));
}

TEST_F(SqlLookupsTest, RowsAreFoundByTextAndKey)
{
    addLabels(3);
    db_->Execute("UPDATE A SET LZZC1 = 'it''s' WHERE G_TZZPC >= 2", dao::dbFailOnError);
    db_->Execute("INSERT INTO B (YZZNA) VALUES ('O''Brien')", dao::dbFailOnError);

    qint32 key = 0;
    // Rows 2 and 3 both hold the text, and the lower key is returned. Case is ignored, and the
    // apostrophe is passed as it is.
    EXPECT_TRUE(gSQL_GetPCByText(*db_, "A", "LZZC1", "IT'S", key));
    EXPECT_EQ(key, 2);
    // Finding no row is still a success here, so the caller has to test the key for -1 and not the
    // result.
    EXPECT_TRUE(gSQL_GetPCByText(*db_, "A", "LZZC1", "nobody's", key));
    EXPECT_EQ(key, -1);
    EXPECT_TRUE(gSQL_PCExists(*db_, "A", 3));
    EXPECT_FALSE(gSQL_PCExists(*db_, "A", 4));
    EXPECT_TRUE(gSQL_LayoutExists(*db_, "O'Brien"));
    // This layout comes with the database made in SetUp and is matched without regard to case.
    EXPECT_TRUE(gSQL_LayoutExists(*db_, "classic"));
    // A part of a name is not enough.
    EXPECT_FALSE(gSQL_LayoutExists(*db_, "Brien"));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(SqlLookupsTest, RowsAreCounted)
{
    qint32 count = 5;
    EXPECT_TRUE(gSQLCountRecs(*db_, "A", count));
    EXPECT_EQ(count, 0);
    addLabels(3);
    // Changes rows 1 and 3 and leaves row 2, hence the count of 2 in both conditions below.
    db_->Execute("UPDATE A SET LZZC1 = 'x', LZZIN = 5 WHERE G_TZZPC <> 2", dao::dbFailOnError);
    EXPECT_TRUE(gSQLCountRecs(*db_, "A", count));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(gSQLCountRecsWhere(*db_, "A", "LZZIN", "5", count));
    EXPECT_EQ(count, 2);
    // The value goes in as an SQL literal, so text must bring its own quotes, whereas the number
    // above is passed bare.
    EXPECT_TRUE(gSQLCountRecsWhere(*db_, "A", "LZZC1", "'X'", count));
    EXPECT_EQ(count, 2);
}

TEST_F(SqlLookupsTest, AMissingTableIsOneLogLineNamingTheLookup)
{
    qint32 number = 5;
    QString text = "x";
    // gSQL_GetEqDocStr takes no table name and fails because this database has no equipment table.
    // The last entry uses the existing table A and a column that is missing.
    const std::pair<std::function<bool()>, QString> lookups[] = {
        {[&] { return gSQL_GetMax_PC(*db_, number, "NOPE"); }, "gSQL_GetMax_PC"},
        {[&] { return gSQL_GetMaxPC_DB(*db_, "NOPE", number); }, "gSQL_GetMaxPC_DB"},
        {[&] { return gSQL_GetMyMax_DB(*db_, "NOPE", number); }, "gSQL_GetMyMax_DB"},
        {[&] { return gSQL_GetAEqPCBEqPC(*db_, "NOPE", 1, number, number); }, "gSQL_GetAEqPCBEqPC"},
        {[&] { return gSQL_GetEqStr(*db_, "NOPE", 1, text); }, "gSQL_GetEqStr"},
        {[&] { return gSQL_GetEqDocStr(*db_, 1, text); }, "gSQL_GetEqDocStr"},
        {[&] { return gSQL_GetPCByText(*db_, "NOPE", "X", "y", number); }, "gSQL_GetPCByText"},
        {[&] { return gSQL_PCExists(*db_, "NOPE", 1); }, "gSQL_PCExists"},
        {[&] { return gSQLCountRecs(*db_, "NOPE", number); }, "gSQLCountRecs"},
        {[&] { return gSQLCountRecsWhere(*db_, "A", "NOPE", "1", number); }, "gSQLCountRecsWhere"},
    };
    int expectedLines = 0;
    for (const auto& [lookup, source] : lookups) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_FALSE(lookup());
        ++expectedLines;
        EXPECT_EQ(gErrRec.Source, source);
        // The log must grow by exactly one line per lookup. The assertion ends the test on a
        // mismatch, as the following counts would be off as well.
        ASSERT_EQ(logLines().size(), expectedLines);
        EXPECT_TRUE(logLines().last().endsWith(" - " + source));
    }
}

}  // namespace
