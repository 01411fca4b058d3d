/*
 * Checks the commands that tie the notes to the record shown in a view. NI_MenuDriver is given a
 * slot, a database, an object key and a type, and leaves its findings in gSlotNoteIt;
 * NI_DoesNIExistFor_ repeats the check from what the slot remembers. NI_GotoKeySet leaves a key in
 * the slot, which NI_GotoRecord later uses up to move a DataControl. Because this state is global,
 * the fixture resets slot 1 before and after each test.
 */
#include <gmock/gmock.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_SlotRecord.h"
#include "notes/NoteItCommand.h"
#include "platform/dao/DaoConstants.h"
#include "platform/ui/DataControl.h"
#include "support/LabelDatabase.h"
#include "support/StatusRecorder.h"

namespace {

// One row of the table test. Note numbers in links and found are positions counted from 1 among
// the case's notes, not keys; 9 stands for a note that does not exist, and a found of -1 means no
// note.
struct ExistTestCase {
    const char* name;
    int notes;
    std::vector<std::array<qint32, 3>> links;  // note, object, type
    qint32 objKey;
    bool any, typeLinks, hasNote;
    qint32 found;
};

using ::testing::IsEmpty;

// A label database in slot 1 with notes 1 to 3; the links are each case's own.
class NoteItCommandTest : public LabelDatabaseTest {
protected:
    static constexpr qint16 kSlot = 1;

    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        file_ = makeDatabase("noteit.CLD");
        ASSERT_TRUE(DBUpgradeTableCreate(file_, "NOD_"));
        ASSERT_TRUE(DBUpgradeTableCreate(file_, "NIL_"));
        gDBSlots[kSlot].Path = file_;
        db = open("noteit.CLD");
        gSlotNoteIt[kSlot] = {};
    }

    void TearDown() override
    {
        // The slot state is global and would otherwise carry over into the next test. The database
        // handle is released before the base class tears down.
        gSlotNoteIt[kSlot] = {};
        gDBSlots[kSlot] = {};
        db.reset();
        LabelDatabaseTest::TearDown();
    }

    void addNotes(int count)
    {
        for (int i = 0; i < count; ++i)
            db->Execute("INSERT INTO NOD_ (S) VALUES ('note')");
    }
    void link(qint32 note, qint32 object, qint32 type)
    {
        db->Execute("INSERT INTO NIL_ (NL, OL, OT) VALUES (?, ?, ?)", {note, object, type});
    }

    QString file_;
    dao::DatabasePtr db;
};

TEST_F(NoteItCommandTest, ExistTestFindsTheNoteOfTheFirstLinkWhoseNoteIsThere)
{
    const ExistTestCase cases[] = {
        {"no notes at all", 0, {}, 7, false, false, false, -1},
        {"notes, none linked to the type", 2, {{1, 7, NI_Equipment}}, 7, true, false, false, -1},
        {"a link of the type to another label", 2, {{1, 8, NI_Cable}}, 7, true, true, false, -1},
        {"two notes of the label: the first link's", 3, {{3, 7, NI_Cable}, {2, 7, NI_Cable}}, 7, true, true, true, 3},
        {"a deleted note's link, then a live one", 2, {{9, 7, NI_Cable}, {2, 7, NI_Cable}}, 7, true, true, true, 2},
        {"no current object", 2, {{1, 7, NI_Cable}}, 0, true, true, false, -1},
    };
    for (const ExistTestCase& c : cases) {
        db->Execute("DELETE * FROM NOD_");
        db->Execute("DELETE * FROM NIL_");
        addNotes(c.notes);
        // Keys need not restart at 1 after the rows are deleted, so positions are turned into keys
        // from the lowest one: with a first key of 3, note 2 has key 4. Without notes the minimum
        // is Null and firstKey becomes 0, which that case never uses.
        const qint32 firstKey = db->OpenRecordset("SELECT min(G_TZZPC) FROM NOD_")->Fields(0).Value().toInt();
        // 999 lies far above the few keys these cases create, so the link points to no note.
        for (auto [note, object, type] : c.links)
            link(note == 9 ? 999 : firstKey + note - 1, object, type);

        ASSERT_TRUE(NI_MenuDriver(kSlot, false, db, c.objKey, NI_Cable)) << c.name;
        const NoteItState& state = gSlotNoteIt[kSlot];
        EXPECT_EQ(state.AnyNotes, c.any) << c.name;
        EXPECT_EQ(state.TypeHasLinks, c.typeLinks) << c.name;
        EXPECT_EQ(state.ObjHasNote, c.hasNote) << c.name;
        EXPECT_EQ(state.FoundNoteKey, c.found < 0 ? -1 : firstKey + c.found - 1) << c.name;
        EXPECT_EQ(state.ObjKey, c.objKey);
        EXPECT_EQ(state.ObjType, NI_Cable);
    }
    EXPECT_THAT(logLines(), IsEmpty());
}

TEST_F(NoteItCommandTest, ClosingTheSlotForgetsTheBorrowedDatabase)
{
    addNotes(1);
    ASSERT_TRUE(NI_MenuDriver(kSlot, false, db, 1, NI_Cable));
    EXPECT_TRUE(gSlotNoteIt[kSlot].AnyNotes);

    NI_SlotClosed(kSlot);
    EXPECT_TRUE(db->isOpen()) << "the view's database is only borrowed";
    // True means that the check ran without error, not that notes exist; with no database left it
    // succeeds and clears the flags.
    ASSERT_TRUE(NI_DoesNIExistFor_(kSlot));
    EXPECT_FALSE(gSlotNoteIt[kSlot].AnyNotes);

    ASSERT_TRUE(NI_MenuDriver(kSlot, false, db, 1, NI_Cable));
    // This drops the fixture's own handle. The slot must not keep the database alive, and the
    // earlier AnyNotes must not survive the next check.
    db.reset();
    ASSERT_TRUE(NI_DoesNIExistFor_(kSlot)) << "a view that went away takes its database with it";
    EXPECT_FALSE(gSlotNoteIt[kSlot].AnyNotes);
    EXPECT_EQ(gSlotNoteIt[kSlot].FoundNoteKey, -1);
}

TEST_F(NoteItCommandTest, FailuresAreLoggedAndGiveFalse)
{
    EXPECT_FALSE(NI_MenuDriver(5, false, db, 1, NI_Cable));
    // Without the link table the query fails inside NI_DoesNIExistFor_. NI_MenuDriver passes the
    // false on without logging it again, hence two lines for two failures.
    db->Execute("DROP TABLE NIL_");
    addNotes(1);
    EXPECT_FALSE(NI_MenuDriver(kSlot, false, db, 1, NI_Cable));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("NI_MenuDriver")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("NI_DoesNIExistFor_")) << lines[1].toStdString();
}

TEST_F(NoteItCommandTest, PendingKeyIsTakenOnceAndMovesTheViewToItsRecord)
{
    NI_GotoKeySet(kSlot, 42);
    // Taking the key also clears it, so the second take gives -1.
    EXPECT_EQ(NI_GotoKeyTake(kSlot), 42);
    EXPECT_EQ(NI_GotoKeyTake(kSlot), -1);

    addNotes(3);
    DataControl data;
    // The control gets the fixture's open database whatever name it asks for, so it sees the notes
    // just added.
    data.DatabaseOpener = [this](const QString&, bool, bool) { return db; };
    data.DatabaseName = file_;
    data.RecordSource = "SELECT * FROM NOD_ ORDER BY G_TZZPC";
    data.Refresh();
    auto current = [&] { return data.Recordset()->Fields("G_TZZPC").Value().toInt(); };
    const qint32 first = current();

    StatusRecorder status;
    // The services pointer refers to a local object and must be reset before the test returns. The
    // checks in between are EXPECTs, which carry on after a failure, so the reset at the end is
    // reached.
    XSetMainServices(&status);
    for (qint32 none : {0, -1}) {
        NI_GotoKeySet(kSlot, none);
        NI_GotoRecord(data, kSlot, "NoteIt");
        EXPECT_EQ(current(), first);
    }
    EXPECT_THAT(status.texts, IsEmpty()) << "nothing pending says nothing";

    // The notes were added one after another, so first + 2 is the third one. The move uses up the
    // pending key, which is back at -1 afterwards.
    NI_GotoKeySet(kSlot, first + 2);
    NI_GotoRecord(data, kSlot, "NoteIt");
    EXPECT_EQ(current(), first + 2);
    EXPECT_EQ(gDBSlots[kSlot].NoteGotoKey, -1);

    // No note has this key: the view keeps its record and the user gets a status text built from
    // the name passed in.
    NI_GotoKeySet(kSlot, first + 50);
    NI_GotoRecord(data, kSlot, "NoteIt");
    EXPECT_EQ(current(), first + 2) << "the view stays";
    EXPECT_THAT(status.texts, testing::ElementsAre("Unable to locate NoteIt"));
    XSetMainServices(nullptr);
}

}  // namespace
