/*
 * Exercises adding and deleting notes straight against a database file, with no window involved.
 * SetUp builds the two tables in slot 1; the tests call the NI_ functions and read the rows back
 * through fresh connections, so they see what was really stored. One test repeats an add in a
 * child process that is killed at each write in turn. The last test needs no database and checks
 * the names of object types.
 */
#include <gmock/gmock.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "notes/m_noteit.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "support/KillSwitch.h"
#include "support/LabelDatabase.h"

namespace {

// The padded text of a single kind is filled with spaces to ten characters; "Database" and "All
// NoteIts" are the same in both forms.
struct ObjectTypeCase {
    qint32 type;
    const char* padded;
    const char* trimmed;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A label database in slot 1 with the notes tables as the upgrade makes them.
class NotesStoreTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("notes.CLD", false);
        ASSERT_TRUE(DBUpgradeTableCreate(file_, "NOD_"));
        ASSERT_TRUE(DBUpgradeTableCreate(file_, "NIL_"));
        // NI_Add is given only a slot number and finds the file through this path.
        gDBSlots[1].Path = file_;
    }

    void TearDown() override
    {
        // gDBSlots is global, so a path left here would reach the next test.
        gDBSlots[1] = {};
        LabelDatabaseTest::TearDown();
    }

    // Rows as "NL,OL,OT" for NIL_, in key order.
    QStringList links()
    {
        // With no rows group_concat yields null, which becomes an empty string and, with empty
        // parts skipped, an empty list.
        auto db = open("notes.CLD");
        return scalar(*db,
                      "SELECT group_concat(NL || ',' || OL || ',' || OT, ' ') FROM (SELECT * FROM NIL_ ORDER BY "
                      "G_TZZPC)")
            .toString()
            .split(' ', Qt::SkipEmptyParts);
    }

    qint32 count(const char* table)
    {
        auto db = open("notes.CLD");
        return scalar(*db, QString("SELECT count(*) FROM ") + table).toInt();
    }

    QString file_;
};

TEST_F(NotesStoreTest, AddStoresAnEmptyNoteMadeNowAndItsLink)
{
    // The second of slack allows for a stored time that has lost its fraction of a second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    qint32 unlinked = -1, linked = -1;
    // Object key 0 asks for a note without a link, so links() below finds only the second note's
    // row.
    ASSERT_TRUE(NI_Add(1, 0, NI_Cable, unlinked));
    ASSERT_TRUE(NI_Add(1, 15, NI_Equipment, linked));

    EXPECT_GT(unlinked, 0);
    EXPECT_GT(linked, unlinked);
    EXPECT_THAT(links(), ElementsAre(QString("%1,15,8").arg(linked)));
    auto db = open("notes.CLD");
    auto note = db->OpenRecordset("SELECT * FROM NOD_ WHERE G_TZZPC = " + QString::number(linked));
    ASSERT_FALSE(note->EOF_());
    const QDateTime created = note->Fields("O").Value().toDateTime();
    EXPECT_GE(created, before);
    EXPECT_LE(created, QDateTime::currentDateTime());
    EXPECT_EQ(note->Fields("M").Value().toDateTime(), created);
    for (const char* text : {"C", "T", "S", "D"})
        EXPECT_EQ(note->Fields(text).Value().toString(), "") << text;
    EXPECT_THAT(logLines(), IsEmpty());
}

TEST_F(NotesStoreTest, AddReportsANoteItCouldNotStore)
{
    gDBSlots[1].Path = path("missing.CLD");
    // Starts at -1 so that the 0 checked below must have been written by the failed call.
    qint32 key = -1;
    EXPECT_FALSE(NI_Add(1, 15, NI_Equipment, key));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(gErrRec.Source, "NI_Add");
    EXPECT_FALSE(NI_Add(7, 15, NI_Equipment, key));
    EXPECT_EQ(count("NOD_"), 0);
}

TEST_F(NotesStoreTest, ANoteWhoseLinkCannotBeStoredIsNotKept)
{
    // Without the link table the note itself could still be written, so an add that did not undo
    // its first half would leave a row in NOD_.
    open("notes.CLD")->Execute("DROP TABLE NIL_", dao::dbFailOnError);
    qint32 key = -1;
    EXPECT_FALSE(NI_Add(1, 15, NI_Equipment, key));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(count("NOD_"), 0) << "no note linked to nothing";
}

// A note add killed at any of its writes leaves the note with its link or neither.
TEST_F(NotesStoreTest, ANoteAddKilledAtAnyWriteLeavesTheNoteWithItsLinkOrNeither)
{
    const auto add = [] {
        qint32 key = 0;
        NI_Add(1, 15, NI_Equipment, key);
    };
    // A kill position of 0 lets the add run to its end, and the result is used as the number of
    // writes to try.
    const qint64 total = RunInChild([] {}, add, 0);
    ASSERT_GT(total, 0);
    // The counting run stored a note and a link; both go, so that each round starts from empty
    // tables.
    open("notes.CLD")->Execute("DELETE FROM NOD_", dao::dbFailOnError);
    open("notes.CLD")->Execute("DELETE FROM NIL_", dao::dbFailOnError);
    for (qint64 killAt = 1; killAt <= total; ++killAt) {
        SCOPED_TRACE(killAt);
        RunInChild([] {}, add, killAt);
        auto db = open("notes.CLD");
        EXPECT_EQ(scalar(*db, "PRAGMA integrity_check").toString(), "ok");
        const qint32 notes = count("NOD_");
        // Starting from empty tables, the counts may be 0 and 0 or 1 and 1, but never differ.
        EXPECT_EQ(count("NIL_"), notes) << "every note kept has its link";
        db->Execute("DELETE FROM NOD_", dao::dbFailOnError);
        db->Execute("DELETE FROM NIL_", dao::dbFailOnError);
    }
}

TEST_F(NotesStoreTest, DeletingANoteTakesItsLinksAndNothingElse)
{
    qint32 kept = 0, deleted = 0;
    ASSERT_TRUE(NI_Add(1, 3, NI_Signal, kept));
    ASSERT_TRUE(NI_Add(1, 15, NI_Equipment, deleted));
    {
        auto db = open("notes.CLD");
        auto rs = db->OpenRecordset("NIL_", dao::dbOpenDynaset);
        qint32 link = 0;
        ASSERT_TRUE(NI_AddLinkRec(*rs, deleted, 4, NI_Cable, link));
        ASSERT_TRUE(NI_AddLinkRec(*rs, deleted, 5, NI_Layout, link));
        // The two adds made links 1 and 2 and these calls 3 and 4; deleting 3 removes only the
        // link to cable 4.
        EXPECT_EQ(link, 4);
        ASSERT_TRUE(NI_DelLinkRec(*db, 3));
        EXPECT_THAT(links(), ElementsAre(QString("%1,3,4").arg(kept), QString("%1,15,8").arg(deleted),
                                         QString("%1,5,2").arg(deleted)));
        ASSERT_TRUE(NI_DelNoteItAndLinks(*db, deleted));
    }
    EXPECT_THAT(links(), ElementsAre(QString("%1,3,4").arg(kept)));
    EXPECT_EQ(count("NOD_"), 1);
}

TEST_F(NotesStoreTest, AFailedNoteDeleteKeepsItsLinks)
{
    qint32 note = 0;
    ASSERT_TRUE(NI_Add(1, 15, NI_Equipment, note));
    auto db = open("notes.CLD");
    // With its table gone the note's delete must fail, and the link has to survive whichever
    // delete is tried first.
    db->Execute("DROP TABLE NOD_", dao::dbFailOnError);

    EXPECT_FALSE(NI_DelNoteItAndLinks(*db, note));
    EXPECT_EQ(gErrRec.Source, "NI_DelNoteItAndLinks");
    EXPECT_THAT(links(), ElementsAre(QString("%1,15,8").arg(note)));
}

TEST(NoteObjectTypes, NamesArePaddedUnlessTrimmed)
{
    // The kinds are single bits, and 63 is the sum of 1, 2, 4, 8, 16 and 32; another mix such as 3
    // has no name.
    const ObjectTypeCase cases[] = {
        {0, "Database", "Database"},
        {1, "Cable     ", "Cable"},
        {2, "Layout    ", "Layout"},
        {4, "Signal    ", "Signal"},
        {8, "Equipment ", "Equipment"},
        {16, "Wiring    ", "Wiring"},
        {32, "NoteIt    ", "NoteIt"},
        {63, "All NoteIts", "All NoteIts"},
        {3, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NI_ObjTypeName(c.type, false), c.padded) << c.type;
        EXPECT_EQ(NI_ObjTypeName(c.type, true), c.trimmed) << c.type;
    }
}

}  // namespace
