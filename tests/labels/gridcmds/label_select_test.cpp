/*
 * Exercises how the label view's selection is written to the LZZPF column of table A, read back as
 * highlighted rows, and used to tag labels. Each test fills a fresh database, places the recordset
 * on a current label, adds bookmarks to the highlight list and hands all of it over as one view.
 * The results are read back from the table, the highlight list and the recorded status texts. In
 * LZZPF, 1 marks the current label, 2 a highlighted one and -1 one that is neither.
 */
#include <gtest/gtest.h>

#include <map>

#include "labels/base/M_LabelSelect.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "support/LabelDatabase.h"
#include "support/StatusRecorder.h"

namespace {

// A database of labels whose Cable IDs are L0, L1 ...; the view's recordset is in key order.
class LabelSelectTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        XSetMainServices(&status);
        makeDatabase("sel.CLD");
        db = open("sel.CLD");
    }
    void TearDown() override
    {
        // The recordset goes before the database it was opened on, and both go before the base
        // fixture's teardown.
        recordset.reset();
        db.reset();
        // The services pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        XSetMainServices(nullptr);
        LabelDatabaseTest::TearDown();
    }

    // Both extra strings are pasted straight after the last column and the last value, so a
    // non-empty one must begin with its own comma.
    void addLabels(int count, const QString& extraColumns = QString(), const QString& extraValues = QString())
    {
        db->BeginTrans();
        for (int i = 0; i < count; ++i)
            db->Execute(QStringLiteral("INSERT INTO A (LZZIC, LZZTA, LZZPR%1) VALUES ('L%2', False, False%3)")
                            .arg(extraColumns)
                            .arg(i)
                            .arg(extraValues),
                        dao::dbFailOnError);
        db->CommitTrans();
        // Opened after the commit, so the dynaset holds the new rows; a recordset from an earlier
        // call is replaced.
        recordset = db->OpenRecordset("SELECT * FROM A ORDER BY G_TZZPC", dao::dbOpenDynaset);
    }

    // The view borrows the fixture's objects, and its empty flag is worked out at the call. Build
    // a new view after replacing the recordset or changing whether it has rows.
    LabelSelectionView view()
    {
        return {db.get(), recordset.get(), recordset->BOF() && recordset->EOF_(), &highlighted};
    }

    // The bookmark of the label at `position` (0 = first) of the view.
    QByteArray bookmarkAt(int position)
    {
        // A clone has its own position but shares bookmarks with its source, so the current label
        // stays where the test put it.
        auto clone = recordset->Clone();
        clone->MoveFirst();
        clone->Move(position);
        return clone->Bookmark();
    }

    // Cable ID -> value of `column`, for every label.
    std::map<QString, int> column(const QString& name)
    {
        std::map<QString, int> values;
        // Reads the table itself, not the view's recordset, so labels outside the view are checked
        // too.
        auto rows = db->OpenRecordset("SELECT LZZIC, " + name + " FROM A", dao::dbOpenSnapshot);
        for (; !rows->EOF_(); rows->MoveNext())
            values[rows->Fields(0).Value().toString()] = rows->Fields(1).Value().toInt();
        return values;
    }

    StatusRecorder status;
    dao::DatabasePtr db;
    dao::RecordsetPtr recordset;
    DBGridSelBookmarks highlighted;
};

TEST_F(LabelSelectTest, MarksTheCurrentLabelAndTheHighlightedRows)
{
    addLabels(6);
    recordset->MoveFirst();
    recordset->Move(3);  // current: L3, itself highlighted too
    highlighted.Add(bookmarkAt(1));
    highlighted.Add(bookmarkAt(3));
    highlighted.Add(bookmarkAt(4));
    ASSERT_TRUE(RecordSelStatusSet(view(), true));
    // L1, L3 and L4 are highlighted and L3 is also current: the current mark wins, giving L3 1
    // rather than 2.
    const std::map<QString, int> expected{{"L0", -1}, {"L1", 2}, {"L2", -1}, {"L3", 1}, {"L4", 2}, {"L5", -1}};
    EXPECT_EQ(column("LZZPF"), expected);
    EXPECT_TRUE(status.texts.contains("Saving Vosta Labels Selection Status"));
    EXPECT_EQ(recordset->Fields("LZZIC").Value().toString(), "L3");  // the view did not move
}

TEST_F(LabelSelectTest, RestoringHighlightsExactlyTheMarkedRowsCurrentLast)
{
    addLabels(6);
    recordset->MoveFirst();
    recordset->Move(2);  // current: L2
    highlighted.Add(bookmarkAt(0));
    highlighted.Add(bookmarkAt(5));
    ASSERT_TRUE(RecordSelStatusSet(view(), true));

    highlighted.Clear();
    highlighted.Add(bookmarkAt(3));  // a stray highlight the restore drops
    ASSERT_TRUE(RecordRestoreSelBMarks(view()));
    ASSERT_EQ(highlighted.Count(), 3);
    EXPECT_EQ(highlighted.Item(0), bookmarkAt(0));
    EXPECT_EQ(highlighted.Item(1), bookmarkAt(5));
    // L2 precedes L5 in key order but comes last here, because the current label is added after
    // the highlighted ones.
    EXPECT_EQ(highlighted.Item(2), bookmarkAt(2));

    // With no row marked, the restore still succeeds and empties the list.
    db->Execute("UPDATE A SET LZZPF = -1", dao::dbFailOnError);
    EXPECT_TRUE(RecordRestoreSelBMarks(view()));
    EXPECT_EQ(highlighted.Count(), 0);
}

TEST_F(LabelSelectTest, AViewWithoutRecordsResetsEveryMark)
{
    addLabels(2);
    db->Execute("UPDATE A SET LZZPF = 2", dao::dbFailOnError);
    // The view matches no label, yet the marks of the whole table are reset.
    recordset = db->OpenRecordset("SELECT * FROM A WHERE LZZIC = 'none'", dao::dbOpenDynaset);
    ASSERT_TRUE(RecordSelStatusSet(view(), true));
    const std::map<QString, int> expected{{"L0", -1}, {"L1", -1}};
    EXPECT_EQ(column("LZZPF"), expected);
}

TEST_F(LabelSelectTest, TaggingTheSelectionTagsExactlyTheMarkedLabels)
{
    addLabels(5);
    recordset->MoveFirst();  // current L0
    highlighted.Add(bookmarkAt(2));
    highlighted.Add(bookmarkAt(4));
    ASSERT_TRUE(LabelsTagSelected(view(), kSelMarkHighlighted, kSelMarkCurrent, true));
    const std::map<QString, int> tagged{{"L0", -1}, {"L1", 0}, {"L2", -1}, {"L3", 0}, {"L4", -1}};
    EXPECT_EQ(column("LZZTA"), tagged);
    EXPECT_EQ(status.texts.last(), "Tagging Complete");

    // Untagging the unselected ones leaves the selected ones as they are.
    db->Execute("UPDATE A SET LZZTA = True", dao::dbFailOnError);
    // Both mark arguments name the unselected state, so from all tagged only L1 and L3 lose their
    // tag.
    ASSERT_TRUE(LabelsTagSelected(view(), kSelMarkNone, kSelMarkNone, false));
    const std::map<QString, int> untagged{{"L0", -1}, {"L1", 0}, {"L2", -1}, {"L3", 0}, {"L4", -1}};
    EXPECT_EQ(column("LZZTA"), untagged);

    // With nothing highlighted only the current label is the selection.
    highlighted.Clear();
    db->Execute("UPDATE A SET LZZTA = False", dao::dbFailOnError);
    // The marks are written anew on each call: L2 and L4, marked 2 before, no longer count as
    // selected.
    ASSERT_TRUE(LabelsTagSelected(view(), kSelMarkHighlighted, kSelMarkCurrent, true));
    EXPECT_EQ(column("LZZTA").at("L0"), -1);
    EXPECT_EQ(column("LZZTA").at("L2"), 0);
}

TEST_F(LabelSelectTest, AFailedMarkWriteLeavesTheEarlierMarksAndStopsTagging)
{
    addLabels(3);
    db->Execute("UPDATE A SET LZZPF = 2", dao::dbFailOnError);
    recordset->MoveFirst();
    // This bookmark belongs to no row, so writing the marks fails; the old 2s must survive and L0,
    // though current, must stay untagged.
    highlighted.Add(QByteArray("no such bookmark"));
    EXPECT_FALSE(LabelsTagSelected(view(), kSelMarkHighlighted, kSelMarkCurrent, true));
    const std::map<QString, int> marks{{"L0", 2}, {"L1", 2}, {"L2", 2}};
    EXPECT_EQ(column("LZZPF"), marks);
    EXPECT_EQ(column("LZZTA").at("L0"), 0);
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().contains("RecordSelStatusSet"));
}

TEST_F(LabelSelectTest, SelectAllCountsInHundredsAndKeepsEarlierHighlights)
{
    addLabels(250);
    recordset->MoveFirst();
    highlighted.Add(bookmarkAt(0));
    int notices = 0;
    // Attached after the first highlight is added, so that addition is not counted.
    highlighted.onChange = [&] { ++notices; };
    LabelsSelectAll(view(), QString());
    // Row 0 was highlighted already and is not added twice, or the count would be 251.
    EXPECT_EQ(highlighted.Count(), 250);
    EXPECT_EQ(notices, 3) << "the window hears of the highlight at 100, 200 and the end, not per row";
    EXPECT_TRUE(status.texts.contains("100 Vosta Labels Selected"));
    EXPECT_TRUE(status.texts.contains("200 Vosta Labels Selected"));
    EXPECT_EQ(status.texts.last(), "250 Vosta Labels Selected");
}

TEST_F(LabelSelectTest, SelectByCriteriaHighlightsTheMatchingRowsOnly)
{
    addLabels(6);
    db->Execute("UPDATE A SET LZZPR = True WHERE LZZIC IN ('L1', 'L4')", dao::dbFailOnError);
    // The update went through the database, so the open recordset is refreshed before its rows are
    // selected.
    recordset->Requery();
    LabelsSelectAll(view(), "LZZPR= 0");
    // L1 and L4 have LZZPR set, which leaves L0, L2, L3 and L5.
    ASSERT_EQ(highlighted.Count(), 4);
    for (int position : {1, 4})
        EXPECT_FALSE(highlighted.contains(bookmarkAt(position)));

    status.texts.clear();
    highlighted.Clear();
    LabelsSelectAll(view(), "LZZTA= -1");  // nothing tagged
    EXPECT_EQ(highlighted.Count(), 0);
    EXPECT_EQ(status.texts.last(), "0 Vosta Labels Selected");
}

TEST_F(LabelSelectTest, DeselectAllReportsTheCountItStartedWith)
{
    addLabels(3);
    for (int position = 0; position < 3; ++position)
        highlighted.Add(bookmarkAt(position));
    LabelsDeSelectAll(view());
    EXPECT_EQ(highlighted.Count(), 0);
    // The number reported is the count before clearing, 3, not the 0 left afterwards.
    EXPECT_EQ(status.texts.last(), "3 Vosta Labels Deselected");
}

}  // namespace
