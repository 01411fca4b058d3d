/*
 * Drives CableSelection through its public calls and checks its results, its signals and the key
 * it leaves in the global slot. The fixture hands it the targets and a recordset of three labels;
 * the tests move that recordset and then read the current label, preview it or search from it.
 * Signal spies count what is told, since a repeated or empty action must stay silent.
 */
#include <QSignalSpy>

#include "core/data/M_SlotRecord.h"
#include "schematic/model/CableSelection.h"
#include "schematic/model/SchematicFixture.h"

// The cable selection's state without its dialog: the current label and its ends, the choice,
// and the find boxes over the slot's labels.
namespace {

class CableSelectionTest : public SchematicTest {
protected:
    void SetUp() override
    {
        SchematicTest::SetUp();
        rack_ = addEquipment("Rack", 0x112233, 0x445566);
        panel_ = addEquipment("Panel");
        first_ = addCable(Cable{.endA = rack_, .endB = panel_, .id = "C1", .termA = "T1", .termB = "P1"});
        free_ = addCable(Cable{.endA = 0, .id = "C2", .termA = "XY-T1"});
        second_ = addCable(Cable{.endA = rack_, .id = "C3", .termA = "T1"});
        // End A of this cable holds 0 and end B holds Null, two cases that readCurrent() tells
        // apart as 0 and -1.
        db_->Execute("UPDATE A SET LZZBPPI = NULL WHERE G_TZZPC = " + QString::number(free_), dao::dbFailOnError);
        selection.setTargets({.slot = 0, .leftPC = rack_, .leftName = "Rack"});
        selection.setLabels(openLabels());
    }
    void TearDown() override
    {
        // The slots are global, so the remembered cable is cleared here or the next test would
        // start with it.
        gDBSlots[0] = DBSlotInfo{};
        SchematicTest::TearDown();
    }
    dao::RecordsetPtr openLabels()
    {
        // The key order makes C1, C2, C3 the sequence that the find steps below count on.
        return db_->OpenRecordset(
            "SELECT A.*, TEQ.TEQNA, TEQ_A.TEQNA FROM (A LEFT JOIN TEQ ON A.LZZAPPI = TEQ.G_TZZPC) LEFT JOIN TEQ AS "
            "TEQ_A ON A.LZZBPPI = TEQ_A.G_TZZPC ORDER BY A.G_TZZPC",
            dao::dbOpenDynaset);
    }
    // Moves the selection's own recordset. preview() and the finds work from that row, while
    // cablePC() and the slot are checked only after readCurrent().
    void goTo(qint32 cable) { selection.labels()->FindFirst("G_TZZPC = " + QString::number(cable)); }
    qint32 current() const { return selection.labels()->Fields("G_TZZPC").Value().toInt(); }

    qint32 rack_ = 0, panel_ = 0, first_ = 0, free_ = 0, second_ = 0;
    CableSelection selection;
};

TEST_F(CableSelectionTest, TheCurrentLabelGivesTheEquipmentAtTheEndItsColumnShowsAndIsRemembered)
{
    struct Case {
        qint32 cable;
        CableSelection::End end;
        qint32 equipment;  // 0 no end shown or none, -1 no equipment connected
    };
    // The last case reads second_, so that is the label the slot remembers when the loop ends.
    const Case cases[] = {
        {first_, CableSelection::End::A, rack_}, {first_, CableSelection::End::B, panel_},
        {first_, CableSelection::End::None, 0},  {free_, CableSelection::End::A, 0},
        {free_, CableSelection::End::B, -1},     {second_, CableSelection::End::None, 0},
    };
    QSignalSpy changed(&selection, &CableSelection::currentChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cable << " end " << int(c.end));
        goTo(c.cable);
        // Cleared after the move, so the count below covers readCurrent() alone.
        changed.clear();
        selection.readCurrent(c.end);
        EXPECT_EQ(selection.cablePC(), c.cable);
        EXPECT_EQ(selection.equipmentPC(), c.equipment);
        // Both 0 and -1 mean that the label is not at equipment; only a real key does.
        EXPECT_EQ(selection.atEquipment(), c.equipment > 0);
        EXPECT_EQ(gDBSlots[0].CableSelPC, c.cable);
        EXPECT_EQ(changed.count(), 1);
    }

    // A selection opened again returns to the label the slot remembers, while it is there.
    CableSelection again;
    // Taking over the targets gives the new selection the same slot, which is its only link to the
    // label read last.
    again.setTargets(selection.targets());
    again.setLabels(openLabels());
    ASSERT_TRUE(again.returnToRemembered());
    EXPECT_EQ(again.labels()->Fields("G_TZZPC").Value().toInt(), second_) << "the last label read";
    db_->Execute("DELETE FROM A WHERE G_TZZPC = " + QString::number(second_), dao::dbFailOnError);
    // The slot still holds the deleted key, but the reopened recordset has no such row, so there
    // is nothing to return to.
    again.setLabels(openLabels());
    EXPECT_FALSE(again.returnToRemembered());
}

TEST_F(CableSelectionTest, ASwapTurnsThePreviewAndIsToldOnce)
{
    goTo(first_);
    CableSelPreview shown = selection.preview();
    EXPECT_EQ(shown.cableId, "C1");
    EXPECT_EQ(shown.leftTerm, "T1");
    EXPECT_EQ(shown.leftEquip, "Rack");
    EXPECT_EQ(shown.rightEquip, "Panel");
    EXPECT_FALSE(shown.swapped);

    QSignalSpy told(&selection, &CableSelection::choiceChanged);
    // A swap exchanges left and right in the preview as well as the choice: the left side goes
    // from T1 on Rack to P1 on Panel, and a second swap restores Connect.
    selection.swapEnds();
    shown = selection.preview();
    EXPECT_EQ(selection.choice(), CableSelection::ConnectSwapped);
    EXPECT_EQ(shown.leftTerm, "P1");
    EXPECT_EQ(shown.leftEquip, "Panel");
    EXPECT_EQ(shown.rightTerm, "T1");
    EXPECT_TRUE(shown.swapped);
    selection.swapEnds();
    EXPECT_EQ(selection.choice(), CableSelection::Connect);
    selection.setChoice(CableSelection::Connect);
    // The two swaps account for both signals; setting Connect while it is already the choice adds
    // none.
    EXPECT_EQ(told.count(), 2) << "a choice made again is not told";

    // A label without equipment shows none at its ends; the targets' colours come from theirs.
    goTo(free_);
    EXPECT_EQ(selection.preview().leftEquip, "");
    EXPECT_EQ(selection.targetColours(), (std::array<qint32, 4>{0, 0xFFFFFF, 0, 0xFFFFFF}))
        << "no equipment table, no colours";
    selection.setTargets(
        {.slot = 0, .equipment = db_->OpenRecordset("SELECT * FROM TEQ", dao::dbOpenDynaset), .leftPC = rack_});
    // The order is text and background colour for the left target, then the same for the right.
    // Only the left target has a key here, so the right pair keeps the defaults 0 and 0xFFFFFF.
    EXPECT_EQ(selection.targetColours(), (std::array<qint32, 4>{0x112233, 0x445566, 0, 0xFFFFFF}));
}

TEST_F(CableSelectionTest, AFindMakesTheFoundLabelCurrentAndTellsItsBox)
{
    using Found = CableSelection::Found;
    struct Step {
        const char* typed;  // null: the step below
        int step;
        bool withoutEquipment;
        Found found;
        qint32 current;  // the label current after it
    };
    // The steps build on each other, as each starts from the row and text left by the one before.
    // "t1" finds C1, the next match is C2 through "XY-T1", and the last is C3. With connected
    // cables left out, the first match is C2 again. A failed search for "zz" stays on C2, and the
    // control character leaves the box with nothing to search or step by.
    const Step steps[] = {
        {"t1", 0, false, Found::Yes, first_},
        {nullptr, CableFinder::kNext, false, Found::Yes, free_},
        {nullptr, CableFinder::kLast, false, Found::Yes, second_},
        {nullptr, CableFinder::kFirst, true, Found::Yes, free_},
        {"zz", 0, false, Found::No, free_},
        {"a\x07", 0, false, Found::Nothing, free_},
        {nullptr, CableFinder::kNext, false, Found::Nothing, free_},
    };
    QSignalSpy told(&selection, &CableSelection::findEnded);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed ? s.typed : QByteArray::number(s.step).constData());
        told.clear();
        selection.setWithoutEquipment(s.withoutEquipment);
        const Found found = s.typed ? selection.findTyped(1, s.typed) : selection.findStep(1, s.step);
        EXPECT_EQ(found, s.found);
        EXPECT_EQ(current(), s.current);
        // A search that ran is told once, whether or not it found a label; one that had nothing to
        // search for is not told.
        ASSERT_EQ(told.count(), s.found == Found::Nothing ? 0 : 1);
        if (!told.isEmpty()) {
            // The signal carries the number of the box and then the result, so a listener knows
            // which box to mark.
            EXPECT_EQ(told[0][0].toInt(), 1);
            EXPECT_EQ(told[0][1].value<Found>(), s.found);
        }
    }

    // A box entered on a label takes the label's text and finds from it.
    goTo(second_);
    // The comparison ignores case, so "c3" already stands for the label's "C3" and the box is left
    // as typed.
    EXPECT_EQ(selection.boxTextToShow(2, "c3"), std::nullopt) << "the box shows it already";
    EXPECT_EQ(selection.boxTextToShow(2, "x"), QString("C3"));
    goTo(first_);
    // Nothing was typed into box 2: it searches with the "C3" it took from the label above.
    // Starting on C1 shows that the find really moves to another row.
    EXPECT_EQ(selection.findStep(2, CableFinder::kFirst), Found::Yes);
    EXPECT_EQ(current(), second_);
}

}  // namespace
