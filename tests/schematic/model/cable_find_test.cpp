/*
 * Checks how CableFinder turns the text of a find box into criteria and moves through the labels
 * with them. Four cables are opened in key order, joined to the equipment at their ends. Searches
 * run on a clone of that recordset, and steps up or down start from a bookmark taken on the
 * original. A box needs setCriteria() before find(), which returns the cable's key, or 0 when
 * there is no match.
 */
#include "schematic/model/CableSelFind.h"

#include "labels/base/M_LabelCmds.h"
#include "schematic/model/SchematicFixture.h"

namespace {

class CableFindTest : public SchematicTest {
protected:
    void SetUp() override
    {
        SchematicTest::SetUp();
        x_ = addEquipment("Rack X");
        first_ = addCable(Cable{.endA = x_, .id = "C1", .termA = "T1"});
        free_ = addCable(Cable{.endA = 0, .id = "C2", .termA = "XY-T1"});
        second_ = addCable(Cable{.endA = x_, .id = "C3", .termA = "T1"});
        odd_ = addCable(Cable{.endA = 0, .id = "C4", .termA = "50%_[a]'s"});
        labels_ = db_->OpenRecordset(
            "SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA FROM (A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) LEFT JOIN TEQ AS "
            "TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC ORDER BY A.G_TZZPC",
            dao::dbOpenDynaset);
        // Bookmarks can be exchanged between a recordset and its clone, so a search can start at a
        // row of labels_ without moving it.
        finder_ = labels_->Clone();
    }
    QByteArray bookmarkOf(qint32 cable)
    {
        labels_->FindFirst("G_TZZPC = " + QString::number(cable));
        return labels_->Bookmark();
    }

    qint32 x_ = 0, first_ = 0, free_ = 0, second_ = 0, odd_ = 0;
    dao::RecordsetPtr labels_, finder_;
    CableFinder finds_;
};

TEST_F(CableFindTest, TerminationBoxWithoutEquipmentFindsOnlyFreeEnds)
{
    finds_.setCriteria(1, "T1");
    EXPECT_EQ(finds_.entry(1).criteria, "LZZAD like '*T1*'");
    EXPECT_EQ(finds_.entry(1).criteriaNoEquip, "LZZAD like '*T1*' AND (LZZAPPI <= 0)");
    EXPECT_EQ(finds_.find(*finder_, {}, 1, CableFinder::kFirst, false), first_);
    EXPECT_EQ(finds_.find(*finder_, {}, 1, CableFinder::kFirst, true), free_);
    EXPECT_EQ(finds_.find(*finder_, {}, 1, CableFinder::kLast, false), second_);

    // The equipment boxes search the names whatever the check box says.
    finds_.setCriteria(0, "rack");
    // Cable C1 is connected, yet it is found with the check box set; "rack" also matches "Rack X",
    // so case does not matter.
    EXPECT_EQ(finds_.find(*finder_, {}, 0, CableFinder::kFirst, true), first_);
}

TEST_F(CableFindTest, TypedPatternCharactersAreFoundLiterally)
{
    for (const char* text : {"%", "_", "[a]", "'s", "0%_[a"}) {
        finds_.setCriteria(1, text);
        EXPECT_EQ(finds_.find(*finder_, {}, 1, CableFinder::kFirst, false), odd_) << text;
    }
    // As a wildcard the underscore would match the 1 of "T1"; taken literally it matches nothing.
    finds_.setCriteria(1, "T_");
    EXPECT_EQ(finds_.find(*finder_, {}, 1, CableFinder::kFirst, false), 0);
    EXPECT_TRUE(CabFindTextValid("50%_[a]'s \"x\""));
    EXPECT_FALSE(CabFindTextValid(QString("a") + QChar(7)));
}

TEST_F(CableFindTest, UpAndDownFromTheCurrentRowNeverFindIt)
{
    // A box that took the current row's text steps to its neighbours with the same text.
    finds_.setCriteria(1, "T1");
    // The rows run C1, C2, C3 and all contain "T1". Up from C3 gives C2, down from C1 gives C2,
    // and up from C1 gives 0, as the search does not wrap round.
    EXPECT_EQ(finds_.find(*finder_, bookmarkOf(second_), 1, CableFinder::kPrevious, false), free_);
    EXPECT_EQ(finds_.find(*finder_, bookmarkOf(first_), 1, CableFinder::kNext, false), free_);
    EXPECT_EQ(finds_.find(*finder_, bookmarkOf(first_), 1, CableFinder::kPrevious, false), 0);
    EXPECT_EQ(finds_.find(*finder_, {}, 3, CableFinder::kNext, false), 0);  // a box without criteria
}

}  // namespace
