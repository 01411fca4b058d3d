/*
 * Runs the end commands (tie, swap, copy, menu items, pickers) against a real label record and
 * checks the fields, the version count, the sync counters and the adjacency table together.
 * Commands act on LabelRow, whose edits may stay pending, or on LabelBoxes, which keeps its fields
 * in a map and writes the label on request. Where a test changes the table by SQL for a row in
 * use, it calls reopen() before the next command, because the row reads through its own recordset.
 * Equipment keys and adjacency rows have to agree after each command that moves an end.
 */
#include <gmock/gmock.h>

#include "labels/ends/LabelEndsFixture.h"
#include "signals/M_Signal.h"

namespace {

// One menu item with its expected result: the grid column, the item's bit, the field written, its
// text and the resulting LZZPDIR. field is a reference, so it must name something that outlives
// the case, as the CLField constants do.
struct TerminationCase {
    int column;
    qint32 bit;
    const QString& field;
    QString text;
    int flow;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EndCommandsTest : public LabelEndsTest {
protected:
    void SetUp() override
    {
        LabelEndsTest::SetUp();
        rack_ = addTerminatedEquipment("Rack");
        panel_ = addTerminatedEquipment("Panel");
        // The cable starts with no equipment at either end. Distinct texts per field show which
        // value went where, and G_TZZV = 5 gives the version checks a known start.
        cable_ = addCable(0, 0, 0);
        db().Execute(
            "UPDATE A SET LZZAD = 'ta', LZZBD = 'tb', LZZAC = 'ca', LZZBC = 'cb', LZZAA = 'aa', LZZBA = 'ab', "
            "LZZAPNO = 'na', LZZBPNO = 'nb', G_TZZV = 5",
            dao::dbFailOnError);
        // Built after the update, so that the row's recordset already holds these values.
        row_ = std::make_unique<LabelRow>(db(), cable_, 0);
    }

    // Ties both ends through the type-ahead editors' apply step.
    void tieEnds(qint32 endA, qint32 endB)
    {
        // Two separate commits: each call raises G_TZZV by one and empties the note of its end, so
        // tests that need notes set them again afterwards.
        EquipEndSet(*row_, LabelEnd::A, endA, 0, false, true);
        EquipEndSet(*row_, LabelEnd::B, endB, 0, false, true);
    }

    // Takes a snapshot of the stored end fields for before and after comparisons. It reads through
    // stored(), so a pending edit is lost; commit first if it matters.
    QStringList endFields()
    {
        QStringList values;
        for (const char* field : {"LZZAD", "LZZBD", "LZZAC", "LZZBC", "LZZAA", "LZZBA", "LZZAPPI", "LZZBPPI", "LZZAPNO",
                                  "LZZBPNO", "LZZPDIR"})
            values << row_->stored(field).toString();
        return values;
    }

    qint32 rack_ = 0, panel_ = 0, cable_ = 0;
    std::unique_ptr<LabelRow> row_;
};

TEST_F(EndCommandsTest, TyingAnEndWritesKeyEmptiesNoteCountsOnceAndRewritesAdjacency)
{
    // The counters are read before and after, because only their difference is meaningful: one tie
    // must raise C[3] by exactly one.
    SyncCounters before;
    SYNC_GetAll(0, before);
    EquipEndSet(*row_, LabelEnd::A, rack_, 0, false, true);
    EXPECT_EQ(row_->stored("LZZAPPI").toInt(), rack_);
    EXPECT_EQ(row_->stored("LZZAPNO").toString(), "");
    EXPECT_EQ(row_->stored("LZZBPNO").toString(), "nb");
    EXPECT_EQ(row_->stored("LZZAD").toString(), "ta");  // no port kind: the termination stays
    // One commit takes the version from 5 to 6; a second write for the same command would show up
    // here as 7.
    EXPECT_EQ(row_->stored("G_TZZV").toInt(), 6);
    EXPECT_EQ(row_->commits, 1);
    SyncCounters after;
    SYNC_GetAll(0, after);
    EXPECT_EQ(after.C[3], before.C[3] + 1);
    EXPECT_THAT(row_->refreshed, ElementsAre(CLField::EquipAName));
    // With one end tied there are still two rows, one seen from each side, and 0 stands for the
    // open end. Tying end B replaces both rows instead of adding more.
    EXPECT_THAT(adjRows(cable_), ElementsAre(AdjRow{rack_, 0}, AdjRow{0, rack_}));

    EquipEndSet(*row_, LabelEnd::B, panel_, 0, false, true);
    EXPECT_THAT(adjRows(cable_), ElementsAre(AdjRow{rack_, panel_}, AdjRow{panel_, rack_}));
}

TEST_F(EndCommandsTest, TerminationItemsWriteTextAndFlowOfTheirPortKind)
{
    tieEnds(rack_, panel_);
    // Column 1 is end A and column 8 is end B. The flow depends on the end as well as the port: an
    // input at A and an output at B both give 2, the reverse gives 1, and a two-way port gives 0.
    const TerminationCase cases[] = {
        {1, 0x400000, CLField::TermA, "LOC - NAME - IN", 2},  {8, 0x400000, CLField::TermB, "LOC - NAME - IN", 1},
        {1, 0x800000, CLField::TermA, "LOC - NAME - OUT", 1}, {8, 0x800000, CLField::TermB, "LOC - NAME - OUT", 2},
        {8, 0x1000000, CLField::TermB, "LOC - NAME - IO", 0},
    };
    for (const TerminationCase& c : cases) {
        // 9 is a flow that no case expects, so a command that fails to write it cannot pass by
        // accident. The note shows that these items, unlike tying an end, leave it alone.
        db().Execute("UPDATE A SET LZZPDIR = 9, LZZBPNO = 'keep'", dao::dbFailOnError);
        row_->reopen();
        FieldMenuApply(*row_, c.column, c.bit);
        EXPECT_EQ(row_->stored(c.field).toString(), c.text) << c.column << " " << c.bit;
        EXPECT_EQ(row_->stored("LZZPDIR").toInt(), c.flow) << c.column << " " << c.bit;
        EXPECT_EQ(row_->stored("LZZBPNO").toString(), "keep");
        EXPECT_EQ(row_->termSynced.back(), c.field);
    }
    // Choosing terminations does not alter which equipment is connected, so the adjacency rows are
    // the same as after the ties.
    EXPECT_THAT(adjRows(cable_), ElementsAre(AdjRow{rack_, panel_}, AdjRow{panel_, rack_}));

    FieldMenuApply(*row_, 8, 0x200000);
    // Committed here because stored() reopens the record and would lose an edit that is still
    // pending.
    row_->commitEnds();
    EXPECT_EQ(row_->stored("LZZBD").toString(), "Panel");
}

TEST_F(EndCommandsTest, SwapAllTwiceRestoresEveryEndFieldAndKeepsAdjacencyInStep)
{
    tieEnds(rack_, panel_);
    // The ties emptied both notes, so they are filled again; otherwise swapping them would prove
    // nothing.
    db().Execute("UPDATE A SET LZZAPNO = 'na', LZZBPNO = 'nb', LZZPDIR = 1", dao::dbFailOnError);
    row_->reopen();
    const QStringList original = endFields();

    SwapFields(*row_, kEndSwapAll);
    EXPECT_EQ(row_->stored("LZZAPPI").toInt(), panel_);
    EXPECT_EQ(row_->stored("LZZAD").toString(), "tb");
    EXPECT_EQ(row_->stored("LZZAPNO").toString(), "nb");
    // The flow value is not part of the swap: it stays 1 although the equipment changes sides.
    EXPECT_EQ(row_->stored("LZZPDIR").toInt(), 1);
    EXPECT_THAT(adjRows(cable_), ElementsAre(AdjRow{panel_, rack_}, AdjRow{rack_, panel_}));
    SwapFields(*row_, kEndSwapAll);
    // Swapping is its own inverse, so the second run must restore the complete snapshot, and
    // labChanged rises once per swap.
    EXPECT_EQ(endFields(), original);
    EXPECT_EQ(row_->labChanged, 2);
}

TEST_F(EndCommandsTest, CopyAToBWithNoEquipmentAtADisconnectsB)
{
    // End A has key 0, so copying it to B overwrites B's key with 0. With no equipment at either
    // end, no adjacency row may remain.
    tieEnds(0, panel_);
    db().Execute("UPDATE A SET LZZAPNO = 'note a'", dao::dbFailOnError);
    row_->reopen();
    SwapFields(*row_, kEndCopyAToB);
    EXPECT_EQ(row_->stored("LZZBPPI").toInt(), 0);
    EXPECT_EQ(row_->stored("LZZBPNO").toString(), "note a");
    EXPECT_EQ(row_->stored("LZZBD").toString(), row_->stored("LZZAD").toString());
    EXPECT_THAT(adjRows(cable_), IsEmpty());

    SwapFields(*row_, kEndCopyBToA);
    EXPECT_EQ(row_->stored("LZZAPPI").toInt(), 0);
}

TEST_F(EndCommandsTest, SwapOfOnePairLeavesTheRowPendingAndUnknownCodesDoNothing)
{
    const int commits = row_->commits;
    SwapFields(*row_, kEndSwapConnector);
    EXPECT_TRUE(row_->dataChanged);
    EXPECT_EQ(row_->commits, commits);
    // Swapping one pair stays in the edit buffer, so the result is read with endValue; stored()
    // would still show the old texts.
    EXPECT_EQ(row_->endValue(CLField::ConnA).toString(), "cb");
    EXPECT_EQ(row_->endValue(CLField::ConnB).toString(), "ca");

    row_->commitEnds();
    row_->dataChanged = false;
    const QStringList before = endFields();
    // Code 2 matches no swap or copy command. It must neither mark the row as changed nor alter a
    // field.
    SwapFields(*row_, 2);
    EXPECT_FALSE(row_->dataChanged);
    EXPECT_EQ(endFields(), before);
}

TEST_F(EndCommandsTest, EquipmentMenuItemsRunTheirCommands)
{
    tieEnds(rack_, panel_);
    EquipMenuApply(*row_, LabelEnd::B, 7, 3);  // disconnect end B
    EXPECT_EQ(row_->stored("LZZBPPI").toInt(), 0);
    EXPECT_EQ(row_->stored("LZZBPNO").toString(), "");
    // The version started at 5, two ties make it 7 and the disconnect makes it 8, so each command
    // counts once.
    EXPECT_EQ(row_->stored("G_TZZV").toInt(), 8);
    EXPECT_THAT(adjRows(cable_), ElementsAre(AdjRow{rack_, 0}, AdjRow{0, rack_}));

    // End B is empty after the disconnect, so the swap moves the rack there and leaves A with key
    // 0. The items that follow act on B for that reason.
    EquipMenuApply(*row_, LabelEnd::A, 0, 8);  // swap equipment
    EXPECT_EQ(row_->stored("LZZAPPI").toInt(), 0);
    EXPECT_EQ(row_->stored("LZZBPPI").toInt(), rack_);

    EquipMenuApply(*row_, LabelEnd::B, 7, 0);  // schematic around end B
    EXPECT_EQ(gDBSlots[0].DZZCEPC, rack_);
    EquipMenuApply(*row_, LabelEnd::B, 106, 1);
    EXPECT_EQ(row_->gotoKey, rack_);
    // View 4 comes from the schematic item and view 3 from item 1, which also sets the key to go
    // to.
    EXPECT_THAT(row_->views, ElementsAre(4, 3));
    EquipMenuApply(*row_, LabelEnd::B, 106, 2);
    EquipMenuApply(*row_, LabelEnd::A, 4, 2);
    // Column 106 lies outside the grid, so its editor opens with fromGrid false; column 4 is a
    // grid cell and passes true.
    EXPECT_THAT(row_->floaters, ElementsAre(std::pair<qint16, bool>{106, false}, std::pair<qint16, bool>{4, true}));
}

TEST(EndMenus, MasksFollowTheEndsEquipmentAndTheEditState)
{
    EXPECT_EQ(FieldMenuMask(1, false), 0xCC02);
    // Equipment at the end adds 0x1E00000, which is the sum of 0x200000, 0x400000, 0x800000 and
    // 0x1000000, the four termination items applied in the test above.
    EXPECT_EQ(FieldMenuMask(8, true), 0xCC02 | 0x1E00000);
    EXPECT_EQ(FieldMenuMask(2, true), 0xD40A);
    EXPECT_EQ(FieldMenuMask(10, false), 0xE412);
    EXPECT_EQ(FieldMenuMask(24, false), 6);
    // Editing off: only the schematic and show items, and only with equipment.
    EXPECT_EQ(EquipMenuMask(true, false), 0b10011);
    EXPECT_EQ(EquipMenuMask(false, false), 0b10000);
    // Bit n enables item n. With editing on but no equipment, items 2 to 8 are available, while
    // items 0 and 1 need equipment to go to.
    EXPECT_EQ(EquipMenuMask(false, true), 0b111111100);
    EXPECT_EQ(EquipMenuCaptions("").at(3), "Disconnect Cable from: ");
}

TEST_F(EndCommandsTest, WithEditingOffOnlyTheConnectionButtonsReact)
{
    row_->allowUpdate = false;
    const QStringList before = endFields();
    // The loop mixes grid columns with numbers above 100. None of them may change a stored field,
    // finish a cell or open the flow menu while editing is off.
    for (int column : {1, 2, 3, 8, 14, 25, 31, 32, 104})
        TDbG_MLabs_ButtonClick(*row_, column);
    EXPECT_EQ(endFields(), before);
    EXPECT_TRUE(row_->finished.empty());
    EXPECT_EQ(row_->flowMenu.first, "");

    row_->allowUpdate = true;
    TDbG_MLabs_ButtonClick(*row_, 102);
    EXPECT_THAT(row_->views, ElementsAre(4));
}

TEST_F(EndCommandsTest, PickersWriteTheirChoiceAndCancelsOrDetailsChangeNothing)
{
    // The row answers every picker with browseValue, so this text stands for the user's choice.
    row_->browseValue = "RG59";
    FieldMenuApply(*row_, 24, 4);
    EXPECT_EQ(row_->endValue(CLField::CableType).toString(), "RG59");
    EXPECT_THAT(row_->libraryKinds, ElementsAre(1));

    // The details flag means that the user asked for the entry's details, so the returned "BNC"
    // must not be written.
    row_->pickDetails = true;
    row_->browseValue = "BNC";
    FieldMenuApply(*row_, 2, 8);
    EXPECT_EQ(row_->endValue(CLField::ConnA).toString(), "ca");

    row_->pickDetails = false;
    // From here the pickers report a cancel. They are still opened, as the browsed field and the
    // stock picker's start value prove, but nothing is written.
    row_->browseOk = false;
    FieldMenuApply(*row_, 3, 16);
    FieldMenuApply(*row_, 3, 2);
    StockTypePick(*row_);
    EXPECT_EQ(row_->stockStart, "KT7-W");
    EXPECT_THAT(row_->browsed, ElementsAre(CLField::AttrA));
    // Just the first choice finished its cell; the details request and the cancels must not add to
    // this list.
    EXPECT_THAT(row_->finished, ElementsAre(24));

    row_->browseOk = true;
    row_->browseValue = "KT7-B/L";
    StockTypePick(*row_);
    EXPECT_EQ(row_->endValue(CLField::LabelType).toString(), "KT7-B/L");
    LayoutMenuApply(*row_, 256);
    EXPECT_THAT(row_->views, ElementsAre(7));
}

TEST_F(EndCommandsTest, EntireCableIdIsCopiedAsStored)
{
    const qint32 other = addCable(0, 0);
    // The source label holds the full text and its separate parts, so a copy that misses one of
    // them leaves the target inconsistent.
    db().Execute(
        "UPDATE A SET LZZIC = 'X-0042-Y', LZZIT1 = 'X', LZZIN = 42, LZZIT2 = 'Y', LZZINZ = 4, LZZIM = 1 WHERE "
        "G_TZZPC = ?",
        {other}, dao::dbFailOnError);
    ASSERT_TRUE(CableIdCopyFrom(*row_, other));
    // The copied parts are pending until this commit; reading them with stored() before it would
    // show the old ID.
    row_->commitEnds();
    EXPECT_EQ(row_->stored("LZZIC").toString(), "X-0042-Y");
    EXPECT_EQ(row_->stored("LZZIN").toInt(), 42);
    EXPECT_EQ(row_->stored("LZZIM").toInt(), 1);
    // No label has this key, so the source lookup fails and the copy reports false.
    EXPECT_FALSE(CableIdCopyFrom(*row_, other + 100));
}

TEST(EndMenus, InsertedDatesAreMonthDayYearWithHyphensAndTimesHaveColons)
{
    // Month and day differ and are below ten, so a swapped order or a missing zero would show: 7
    // March gives "03-07", and 19:05:02 proves the 24-hour form.
    const QDateTime moment(QDate(2026, 3, 7), QTime(19, 5, 2));
    EXPECT_EQ(DateTimeCellText(CLField::Date, moment), "03-07-2026");
    EXPECT_EQ(DateTimeCellText(CLField::Time, moment), "19:05:02");
}

TEST_F(EndCommandsTest, SignalIsSetAndRemovedWithoutTouchingAdjacency)
{
    qint32 signal = 0;
    ASSERT_TRUE(SI_IMP_FindAddSignal(db(), "Video", 0, signal));
    tieEnds(rack_, panel_);
    // Captured after the ties, because the signal commands must leave exactly these rows in place.
    const auto adjacency = adjRows(cable_);
    SignalPCSet(*row_, signal);
    EXPECT_EQ(row_->stored("LZZST").toInt(), signal);
    EXPECT_EQ(row_->cellText(CLField::SignalName), "Video");
    // Item 2 of the signal column clears the key to 0, and the signal record itself is not checked
    // here.
    SignalMenuApply(*row_, 6, 2);
    EXPECT_EQ(row_->stored("LZZST").toInt(), 0);
    EXPECT_EQ(adjRows(cable_), adjacency);
}

// The single-label window's end fields, kept in a map and written into the label by writeLabel.
class LabelBoxes : public LabelEndBoxes {
public:
    LabelBoxes(dao::Database& db, qint32 label) : db_(db), label_(label) {}
    QString endText(const QString& field) const override { return boxes.value(field); }
    void setEndText(const QString& field, const QString& text) override { boxes[field] = text; }
    bool boxesDataChanged() const override { return false; }
    // Saves just the two equipment keys, which is enough for the adjacency rows to be rebuilt; the
    // other boxes live in the map. writes lets a test confirm that a command saves once.
    void writeLabel() override
    {
        ++writes;
        LabelWriter(db_, 0, LabelUniqueRule::Keep)
            .write({"LZZAPPI = ?, LZZBPPI = ?",
                    {boxes.value(CLField::EquipAPC).toInt(), boxes.value(CLField::EquipBPC).toInt()}},
                   {label_});
    }

    QMap<QString, QString> boxes;
    int writes = 0;

private:
    dao::Database& db_;
    qint32 label_;
};

TEST_F(EndCommandsTest, SingleWindowSwapsBoxesAndCopiesWithTheLabelWritten)
{
    LabelBoxes boxes(db(), cable_);
    boxes.boxes = {{CLField::TermA, "ta"},
                   {CLField::TermB, "tb"},
                   {CLField::ConnA, "ca"},
                   {CLField::ConnB, "cb"},
                   {CLField::AttrA, "aa"},
                   {CLField::AttrB, "ab"},
                   {CLField::NoteA, "na"},
                   {CLField::NoteB, "nb"},
                   {CLField::EquipAPC, QString::number(rack_)},
                   {CLField::EquipBPC, QString::number(panel_)}};
    // A copy of the whole map, so the double swap is checked for added or missing entries as well
    // as for changed values.
    const auto original = boxes.boxes;

    SwapFields(boxes, kEndSwapAll);
    EXPECT_EQ(boxes.boxes.value(CLField::TermA), "tb");
    EXPECT_EQ(boxes.boxes.value(CLField::NoteB), "na");
    EXPECT_EQ(boxes.boxes.value(CLField::EquipAPC).toInt(), panel_);
    EXPECT_EQ(boxes.writes, 1);
    EXPECT_THAT(adjRows(cable_), ElementsAre(AdjRow{panel_, rack_}, AdjRow{rack_, panel_}));
    SwapFields(boxes, kEndSwapAll);
    EXPECT_EQ(boxes.boxes, original);

    // "0" in the box means no equipment at A. Copying to B must carry that over, and with both
    // ends open the adjacency rows disappear.
    boxes.boxes[CLField::EquipAPC] = "0";
    SwapFields(boxes, kEndCopyAToB);
    EXPECT_EQ(boxes.boxes.value(CLField::EquipBPC), "0");
    EXPECT_EQ(boxes.boxes.value(CLField::NoteB), "na");
    EXPECT_THAT(adjRows(cable_), IsEmpty());
}

}  // namespace
