/*
 * Checks the functions that insert, copy, mark, tag and delete labels of table A. Each test starts
 * from a newly made database whose keys count up from 1, so labels can be named by the order they
 * were added and results compared as lists of keys. One test also attaches a second database and
 * copies labels into it.
 */
#include <gtest/gtest.h>

#include "core/data/M_DBKit.h"
#include "labelrows/M_LabelMarks.h"
#include "labelrows/M_LabelWrite.h"
#include "labelrows/M_NewLabels.h"
#include "support/LabelDatabase.h"

namespace {

// New labels, copies, marks and deletes of table A, through the label-row layer, on a database
// made by the program's own creation.
class NewLabelsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        makeDatabase("labels.CLD");
        db_ = open("labels.CLD");
    }
    qint32 count(const QString& where) { return scalar(*db_, "SELECT count(*) FROM A WHERE " + where).toInt(); }
    // The keys of the matching labels joined by commas; the condition "1" matches every row.
    QString keysWhere(const QString& where)
    {
        return scalar(*db_, "SELECT group_concat(G_TZZPC) FROM A WHERE " + where).toString();
    }

    dao::DatabasePtr db_;
};

TEST_F(NewLabelsTest, DefaultLabelsAreMadeCopiedMarkedTaggedAndDeleted)
{
    EXPECT_EQ(LabelInsert(*db_), 1);
    EXPECT_EQ(LabelInsert(*db_), 2);
    // DISTINCT counts no Nulls, so 1 means that both labels have all three values filled in and
    // that they are the same.
    EXPECT_EQ(scalar(*db_, "SELECT count(DISTINCT G_TZZSD || LZZDA || LZZTI) FROM A").toInt(), 1);
    EXPECT_EQ(count("LZZIC = 'Cable ID - 000000' AND LZZIT1 = 'Cable ID - ' AND LZZIT2 = ' ' AND LZZIN = 0 "
                    "AND LZZIM = 1 AND LZZINZ = 6 AND LZZUN = -1 AND LZZAPNO = ' ' AND LZZPF IS NULL "
                    "AND LZZPR = 0 AND LZZLY = 'CLASSIC' AND LZZTY = 'KT7-W' AND G_TZZV = 0"),
              2);

    db_->Execute("UPDATE A SET LZZC1 = 'O''Neil', G_TZZV = 4 WHERE G_TZZPC = 1", dao::dbFailOnError);
    EXPECT_EQ(LabelsMarkKeys(*db_, LabelMark::Printed, true, {1}), 1);
    EXPECT_EQ(LabelDuplicate(*db_, 1), 3);
    // No label has the key -1. Copy 4 holds O'Neil, so it was made from label 1 or its copy 3, not
    // from label 2.
    EXPECT_EQ(LabelDuplicate(*db_, -1), 4);
    EXPECT_EQ(keysWhere("LZZC1 = 'O''Neil' AND LZZPR = -1 AND G_TZZV = 4"), "1,3,4");

    LabelsTag(*db_, true);
    // Takes the tag back from labels with LZZPR set. The copies 3 and 4 inherited it from label 1,
    // so label 2 alone stays tagged.
    LabelsTag(*db_, false, "LZZPR", true);
    EXPECT_EQ(keysWhere("LZZTA = -1"), "2");
    EXPECT_EQ(LabelsMark(*db_, LabelMark::Placed, 7, "LZZTA = ?", {false}), 3);
    EXPECT_EQ(keysWhere("LZZPS = 7"), "1,3,4");

    // With true the row itself goes; with false, as for label 3 next, it stays and gets LZZDE =
    // -1.
    LabelRemove(*db_, 4, true);
    LabelRemove(*db_, 3, false);
    EXPECT_EQ(keysWhere("1"), "1,2,3");
    EXPECT_EQ(keysWhere("LZZDE = -1"), "3");
    EXPECT_EQ(keysWhere("G_TZZV = 4"), "1,3");  // marks raise no version
}

TEST_F(NewLabelsTest, ACopyTakesItsOwnCableIDAndLosesItsMarks)
{
    LabelInsert(*db_);
    db_->Execute("UPDATE A SET LZZPR = True, LZZEXCL = 1, LZZAPPI = 5", dao::dbFailOnError);
    const qint32 copy = LabelDuplicate(*db_, 1);
    CIDRecord cid{1, 3, "Rack 'A' ", " end", 42, "Rack 'A' 042 end"};
    // A plain duplicate keeps LZZPR, as the test above shows, so it is this call that clears the
    // marks; the link LZZAPPI = 5 stays. The quotes in the text must reach the table unchanged,
    // and 42 at width 3 reads 042.
    LabelCopyTakesCableID(*db_, copy, cid);
    EXPECT_EQ(
        count("G_TZZPC = 2 AND LZZIC = 'Rack ''A'' 042 end' AND LZZIM = 1 AND LZZINZ = 3 AND LZZIT1 = 'Rack ''A'' ' "
              "AND LZZIN = 42 AND LZZIT2 = ' end' AND LZZPR = 0 AND LZZEXCL = 0 AND LZZAPPI = 5"),
        1);
}

TEST_F(NewLabelsTest, ALabelIsCopiedIntoAnotherDatabaseWithANewKeyWithOrWithoutItsLinks)
{
    makeDatabase("queue.CLD");
    // Takes key 1 in the queue, so a copy that kept its source's key would collide; the copies get
    // 2 and 3.
    LabelInsert(*open("queue.CLD"));
    LabelInsert(*db_);
    db_->Execute("UPDATE A SET G_TZZV = 3, LZZUN = 5, LZZMT = 'memo', LZZPF = 1, LZZAPPI = 8, LZZBPPI = 9, LZZST = 2",
                 dao::dbFailOnError);
    ASSERT_TRUE(DBAttachJet(*db_, path("queue.CLD"), "AA", "A"));
    EXPECT_EQ(LabelCopyInto(*db_, 1, "AA"), 2);
    EXPECT_EQ(LabelCopyUnlinked(*db_, 1, "AA"), 3);
    // Lets go of the attached queue file before it is opened on its own.
    db_.reset();

    auto queue = open("queue.CLD");
    const QString copied =
        "SELECT G_TZZPC || ',' || G_TZZV || ',' || LZZUN || ',' || LZZMT || ',' || "
        "ifnull(LZZPF, 'null') || ',' || LZZAPPI || ',' || LZZBPPI || ',' || LZZST FROM A WHERE G_TZZPC = ";
    // LZZPF was 1 in the source but is Null in the copy; version, mask, memo and links are carried
    // over.
    EXPECT_EQ(scalar(*queue, copied + "2").toString(), "2,3,5,memo,null,8,9,2");
    EXPECT_EQ(scalar(*queue, copied + "3").toString(), "3,3,5,memo,null,0,0,0");
}

TEST_F(NewLabelsTest, QueuedLabelsAreDeletedInRunsOrAllAtOnce)
{
    for (int i = 0; i < 6; ++i)
        LabelInsert(*db_);
    // Keys come unsorted and with a gap: 2 and 3 adjoin, 5 stands alone, and 4 between them must
    // survive.
    QueuedLabelsDelete(*db_, {5, 2, 3});
    EXPECT_EQ(keysWhere("1"), "1,4,6");
    QueuedLabelsDelete(*db_, {6, 1, 4});
    EXPECT_EQ(count("1"), 0);
    LabelInsert(*db_);
    QueuedLabelsClear(*db_);
    EXPECT_EQ(count("1"), 0);
}

}  // namespace
