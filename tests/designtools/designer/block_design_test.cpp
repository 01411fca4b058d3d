/*
 * Tests the block designer's state object directly, with no window, and watches its signals to see
 * what a view would be told. The fixture saves an empty drawing and loads it back, so a test
 * starts from a stored drawing with no block chosen. Tests place blocks, choose them through the
 * list or by a press on the page, and check the slots, the list and the mark for unsaved changes.
 * Where a test needs a state the design would not reach by itself, it writes to the drawing
 * through editDrawing, which sends no signal, and clears the change mark there before the step it
 * checks.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/M_XScreen.h"
#include "designtools/designer/BlockDesign.h"
#include "designtools/designer/BlockStoreFixture.h"

// The block designer's state without its window: a design over the shipped stores with a new
// drawing loaded.
namespace {

// Holds a design with stores of its own, separate from the base fixture's stores member, over the
// same data folder.
class BlockDesignTest : public BlockStoreTest {
protected:
    void SetUp() override
    {
        // The base class creates the store files, so it must run before the design is activated on
        // them.
        BlockStoreTest::SetUp();
        ASSERT_TRUE(design.activate("test"));
        design.clearForNew();
        // Saving gives the new drawing the DrawingPC by which the next line loads it.
        ASSERT_TRUE(design.save("Plan"));
        ASSERT_TRUE(design.load(design.drawing().DrawingPC));
        // Zoom entry n stands for (n + 1) x 10 per cent, so entry 9 is full size and page
        // positions equal block positions.
        design.setZoomEntry(9);
    }
    void TearDown() override
    {
        // The design outlives this method as a member, so its stores are closed by hand before the
        // base class takes its turn.
        design.stores().Close();
        BlockStoreTest::TearDown();
    }

    // Places a block `name` of 960 by 600 twips at `left`, `top`; its slot.
    qint16 place(const QString& name, float left = 0, float top = 0)
    {
        const qint16 slot = design.drawing().freeSlot();
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(Qt::black);
        design.place(slot, NewBlockElement(name, 1, false, picture, left, top, 960, 600));
        return slot;
    }
    // The names in list order. A negative slot is the first entry, which stands for no block, and
    // is written as "-".
    QStringList listed() const
    {
        QStringList names;
        for (const qint16 slot : design.entries())
            names << (slot < 0 ? QString("-") : design.drawing().Elements[slot].EN);
        return names;
    }

    BlockDesign design;
};

TEST_F(BlockDesignTest, TheListKeepsNameOrderAndTheChosenBlockThroughPlacesDeletesAndALoad)
{
    EXPECT_EQ(listed(), QStringList{"-"});
    const qint16 monitor = place("Monitor");
    place("Camera");
    // The list now reads "-", Camera, Monitor, so entry 2 is Monitor although it was placed first.
    design.selectEntry(2);
    ASSERT_EQ(design.drawing().CurElement, monitor);
    QSignalSpy entries(&design, &BlockDesign::entriesChanged);
    place("Amplifier");
    place("Monitor");
    EXPECT_EQ(entries.count(), 2);
    EXPECT_EQ(listed(), (QStringList{"-", "Amplifier", "Camera", "Monitor", "Monitor"}));
    // Amplifier is listed before Monitor and pushes the chosen entry from 2 to 3, while the second
    // Monitor goes in at 4 and leaves it there.
    EXPECT_EQ(design.currentEntry(), 3) << "the chosen entry moves with its block";
    EXPECT_EQ(design.entries()[3], monitor) << "an equal name goes after the one listed";

    QSignalSpy current(&design, &BlockDesign::currentChanged);
    design.deleteCurrent();
    EXPECT_FALSE(design.drawing().Elements[monitor].InUse);
    EXPECT_EQ(listed(), (QStringList{"-", "Amplifier", "Camera", "Monitor"}));
    // Deleting falls back to entry 0, the one for no block. That differs from the -1 after a load,
    // where not even that entry is chosen.
    EXPECT_EQ(design.currentEntry(), 0);
    EXPECT_EQ(design.drawing().CurElement, -1);
    EXPECT_EQ(current.count(), 1);
    EXPECT_TRUE(design.drawing().DataChanged);

    ASSERT_TRUE(design.save(QString()));
    QSignalSpy fields(&design, &BlockDesign::fieldsChanged);
    // The load announces the fields once and clears the change mark, and the list is built again
    // from the stored blocks.
    ASSERT_TRUE(design.load(design.drawing().DrawingPC));
    EXPECT_EQ(listed(), (QStringList{"-", "Amplifier", "Camera", "Monitor"}));
    EXPECT_EQ(design.currentEntry(), -1) << "a loaded drawing has no entry chosen";
    EXPECT_EQ(fields.count(), 1);
    EXPECT_FALSE(design.drawing().DataChanged);
}

TEST_F(BlockDesignTest, APressChoosesTheTopBlockAndADragMovesItOnlyWhenTheDrawingMayBeEdited)
{
    for (const bool canEdit : {true, false}) {
        SCOPED_TRACE(canEdit);
        design.setZoomEntry(1);  // 20 per cent: a move of 20 twips on the page is 100 at full size
        // At 20 per cent Camera covers 0 to 192 across the page and Monitor 100 to 292, both 0 to
        // 120 down, so the press at (150, 50) hits both. On the second pass two new blocks lie
        // over those left from the first, in later slots.
        const qint16 under = place("Camera", 0, 0);
        const qint16 over = place("Monitor", 500, 0);
        design.editDrawing()->CanEdit = canEdit;
        design.editDrawing()->DataChanged = false;
        design.press(QPointF(150, 50));  // both blocks hold the point at 20 per cent
        EXPECT_EQ(design.drawing().CurElement, over);
        // The press starts a drag even without the edit right; it is moveTo that refuses and
        // returns false.
        EXPECT_EQ(design.dragState(), 2);
        QSignalSpy layout(&design, &BlockDesign::layoutChanged);
        EXPECT_EQ(design.moveTo(QPointF(170, 60)), canEdit);
        design.release();
        EXPECT_EQ(design.dragState(), 0);
        // The pointer moves 20 across and 10 down on the page, which at 20 per cent is 100 and 50
        // at full size: 500 becomes 600 and 0 becomes 50.
        EXPECT_FLOAT_EQ(design.drawing().Elements[over].EL, canEdit ? 600 : 500);
        EXPECT_FLOAT_EQ(design.drawing().Elements[over].ET, canEdit ? 50 : 0);
        EXPECT_FLOAT_EQ(design.drawing().Elements[under].EL, 0);
        EXPECT_EQ(design.drawing().DataChanged, canEdit);
        EXPECT_EQ(layout.count(), canEdit ? 1 : 0) << "a drag is laid out again when it ends";

        design.press(QPointF(5000, 5000));
        EXPECT_EQ(design.drawing().CurElement, -1) << "a press on no block chooses none";
        EXPECT_EQ(design.currentEntry(), 0);
        EXPECT_EQ(design.moveTo(QPointF(5100, 5100)), false);
        design.editDrawing()->CanEdit = true;
    }
}

TEST_F(BlockDesignTest, SharingALabelSettingCopiesOnlyThatSettingToEveryBlock)
{
    // One setting to share, with the values the other block must hold afterwards. Only the shared
    // one takes the source's value (visible, size 14, position 7); the rest keep the other block's
    // own hidden, 8 and 5.
    struct Case {
        BlockDesign::Shared what;
        bool visible;
        float size;
        qint16 position;
    };
    for (const Case& c :
         {Case{BlockDesign::Shared::Visibility, true, 8, 5}, Case{BlockDesign::Shared::Font, false, 14, 5},
          Case{BlockDesign::Shared::Position, false, 8, 7}}) {
        SCOPED_TRACE(int(c.what));
        // The blocks of the previous case were never saved, so loading the stored drawing drops
        // them and each case begins with an empty one.
        ASSERT_TRUE(design.load(design.drawing().DrawingPC));
        const qint16 other = place("Camera");
        const qint16 source = place("Monitor");
        design.editDrawing()->Elements[other].EUFP = 5;
        design.selectEntry(2);
        ASSERT_EQ(design.drawing().CurElement, source);
        design.editDrawing()->Elements[source].EUNV = true;
        design.editDrawing()->Elements[source].EUFS = 14;
        design.placeLabel(7);
        design.editDrawing()->DataChanged = false;
        design.shareWithAll(c.what);
        const BlockElement& e = design.drawing().Elements[other];
        EXPECT_EQ(e.EUNV, c.visible);
        EXPECT_FLOAT_EQ(e.EUFS, c.size);
        EXPECT_EQ(e.EUFP, c.position);
        EXPECT_TRUE(design.drawing().DataChanged);
    }
}

TEST_F(BlockDesignTest, TheZoomSizesThePageAndTheDrawingsFieldsAreChangesToSave)
{
    QSignalSpy layout(&design, &BlockDesign::layoutChanged);
    design.setZoomEntry(4);
    // Entry 4 is (4 + 1) x 10 = 50 per cent, and the page is A4, 210 by 297 mm, turned into twips
    // and halved.
    EXPECT_FLOAT_EQ(design.zoom(), 0.5f);
    EXPECT_NEAR(design.pageSize().width(), XMMToTwips(210) * 0.5, 0.5);
    EXPECT_NEAR(design.pageSize().height(), XMMToTwips(297) * 0.5, 0.5);
    EXPECT_EQ(layout.count(), 1);

    QSignalSpy changed(&design, &BlockDesign::drawingChanged);
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"name", [&] { design.setName("Rack 2"); }},
        {"notes", [&] { design.setNotes("n"); }},
        {"project information", [&] { design.setProjectInfo(4, "Acme"); }},
        {"title block", [&] { design.setTitleBlockShown(true); }},
    };
    for (const auto& [what, edit] : edits) {
        // Both the mark and the spy are reset for each edit, so that one which reports nothing
        // cannot pass on the strength of the one before.
        design.editDrawing()->DataChanged = false;
        changed.clear();
        edit();
        EXPECT_TRUE(design.drawing().DataChanged) << what;
        EXPECT_EQ(changed.count(), 1) << what;
    }
    EXPECT_EQ(design.drawing().MN, "Rack 2");
    EXPECT_EQ(design.drawing().PI[4], "Acme");
    EXPECT_TRUE(design.drawing().MTB);

    // Without a chosen block the block's own edits change nothing.
    design.editDrawing()->DataChanged = false;
    // The fixture's load leaves no block chosen and this test places none, so these two calls have
    // no block to act on.
    design.setUserName("x");
    design.setLabelVisible(true);
    EXPECT_FALSE(design.drawing().DataChanged);
}

}  // namespace
