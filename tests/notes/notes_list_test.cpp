/*
 * Checks the data behind the notes list: which records a note applies to, and how the rows are
 * sorted. NotesAppliesOf collects the linked records of one note as rows, a text and kind letters,
 * while NotesAppliesAll does so for the whole database in one map keyed by note. The fixture
 * supplies real labels and an equipment record for the links to point at. The sorting test works
 * on rows in memory and does not read the database.
 */
#include <gmock/gmock.h>

#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_NewLabels.h"
#include "notes/NotesList.h"
#include "platform/dao/Recordset.h"
#include "session/M_DBUpgrade.h"
#include "support/LabelDatabase.h"

namespace {

using ::testing::ElementsAre;

// An upgraded label database with two labels, an equipment record and a signal.
class NotesListTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        ASSERT_TRUE(DBUpgrade(makeDatabase("list.CLD")));
        db = open("list.CLD");
        for (const char* cable : {"CAB-1", "CAB-2"}) {
            LabelInsert(*db);
            db->Execute("UPDATE A SET LZZIC = ? WHERE G_TZZPC = ?", {cable, db->LastInsertedKey()});
            // LastInsertedKey still gives the label's key here, since the UPDATE in between
            // inserts nothing.
            cables.push_back(qint32(db->LastInsertedKey()));
        }
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')");
        rack = qint32(db->LastInsertedKey());
    }

    void TearDown() override
    {
        db.reset();
        LabelDatabaseTest::TearDown();
    }

    qint32 addNote()
    {
        db->Execute("INSERT INTO NOD_ (S) VALUES ('n')");
        return qint32(db->LastInsertedKey());
    }
    qint32 link(qint32 note, qint32 object, qint32 type)
    {
        db->Execute("INSERT INTO NIL_ (NL, OL, OT) VALUES (?, ?, ?)", {note, object, type});
        return qint32(db->LastInsertedKey());
    }

    dao::DatabasePtr db;
    std::vector<qint32> cables;
    qint32 rack = 0;
};

TEST_F(NotesListTest, AppliesToListsTheLinkedRecordsByKindAndLeavesOutThoseThatAreGone)
{
    NoteApplies none;
    EXPECT_FALSE(NotesAppliesOf(*db, 1, none)) << "a database without links";

    // The links are added in an order that differs from the expected one: equipment before cables,
    // and CAB-2 before CAB-1. The signal link points to key 99999, which has no record, so it must
    // leave neither a row nor a letter.
    const qint32 note = addNote();
    const qint32 deletedSignal = link(note, 99999, NI_Signal);
    const qint32 equipment = link(note, rack, NI_Equipment);
    const qint32 second = link(note, cables[1], NI_Cable);
    const qint32 first = link(note, cables[0], NI_Cable);
    const qint32 lonely = addNote();
    (void)deletedSignal;

    NoteApplies applies;
    ASSERT_TRUE(NotesAppliesOf(*db, note, applies));
    // Kinds come in a fixed order, cables before equipment, and within a kind the links keep the
    // order they were added in. The kind name is padded to ten characters so that the names line
    // up.
    EXPECT_EQ(applies.text, "Cable     CAB-2\r\nCable     CAB-1\r\nEquipment Rack 1");
    // Each kind gives one letter, however many records it has: two cables still make a single C.
    EXPECT_EQ(applies.letters, "CE");
    ASSERT_EQ(applies.rows.size(), 3u);
    EXPECT_EQ(applies.rows[0].text, "Cable     : CAB-2");
    EXPECT_EQ(applies.rows[2].text, "Equipment : Rack 1");
    EXPECT_EQ(applies.rows[0].objectKey, cables[1]);
    EXPECT_EQ(applies.rows[2].objectKey, rack);
    std::vector<qint32> linkKeys;
    for (const NoteAppliesRow& row : applies.rows)
        linkKeys.push_back(row.linkKey);
    EXPECT_THAT(linkKeys, ElementsAre(second, first, equipment));

    // The same object is passed again, so this also shows that the result of the previous note is
    // cleared. Once the database has links, a note without any gives true and an empty result.
    ASSERT_TRUE(NotesAppliesOf(*db, lonely, applies));
    EXPECT_TRUE(applies.rows.empty());
    EXPECT_EQ(applies.text, "");
    EXPECT_EQ(applies.letters, "");

    QHash<qint32, NoteApplies> all;
    ASSERT_TRUE(NotesAppliesAll(*db, all));
    EXPECT_EQ(all.value(note).text, "Cable     CAB-2\r\nCable     CAB-1\r\nEquipment Rack 1");
    // The map has no entry for a note without links, so callers must be ready for a missing key.
    EXPECT_FALSE(all.contains(lonely));
}

TEST_F(NotesListTest, SortingByDatesAndTextsKeepsTiesInTableOrder)
{
    const QDateTime early(QDate(2024, 1, 2), QTime(9, 0));
    std::vector<NoteRow> notes{{1, "b", "", "x", "", early.addDays(2), early, {}},
                               {2, "B", "", "y", "", early, early, {}},
                               {3, "a", "", "z", "", early.addDays(1), early, {}}};
    auto order = [&] {
        std::vector<qint32> keys;
        for (const NoteRow& note : notes)
            keys.push_back(note.key);
        return keys;
    };
    // The three sorts run one after another on the same vector, so each starts from the order the
    // last one left. Column 4 compares the second member: "a" comes first, and "b" and "B" tie and
    // stay as 1, 2.
    NotesSort(notes, 4, true);
    EXPECT_THAT(order(), ElementsAre(3, 1, 2)) << "letter case aside, equal subjects keep their order";
    // Descending by the first date, which is two days, no days and one day after early for notes
    // 1, 2 and 3.
    NotesSort(notes, 8, false);
    EXPECT_THAT(order(), ElementsAre(1, 3, 2));
    // Every second date is the same, so the order 1, 3, 2 from the sort before must remain;
    // falling back on the key would give 1, 2, 3.
    NotesSort(notes, 9, true);
    EXPECT_THAT(order(), ElementsAre(1, 3, 2)) << "equal dates";
}

}  // namespace
