/*
 * Checks how a label window's state becomes menu and toolbar flags, and how the window reacts when
 * its data changes here or in another window. The flag tests pass a plain LabelWindowState to
 * LabelWindowFlagsCompute. The others drive SetLabChanged, SyncFix and ChangeStatus through a fake
 * window that counts the calls made on it. Windows of a slot learn of each other's changes through
 * the global counters of that slot, which each window compares with its own copy.
 */
#include <gmock/gmock.h>

#include "core/data/M_SlotRecord.h"
#include "labels/base/LabelWindowState.h"
#include "platform/dao/Database.h"
#include "support/LabelDatabase.h"
#include "support/ToolbarFlags.h"

namespace {

// The last four fields are expected flags in the toolbar's form, -1 for on and 0 for off; the menu
// answers with a bool, so it is compared with "!= 0".
struct EditFlagsCase {
    LabelWindowKind kind;
    bool currentVis, hasSelected, recsNone, changed;
    qint16 print, report, save, copy;
};

constexpr qint16 kSlot = 2;

// A label window without widgets: it records what the bookkeeping asks of it.
class FakeLabelWindow : public LabelStateWindow {
public:
    explicit FakeLabelWindow(LabelWindowKind kind) : kind_(kind) {}

    LabelWindowKind labelWindowKind() const override { return kind_; }
    qint16 labelSlot() const override { return kSlot; }
    LabelWindowState& editState() override { return state; }
    int highlightedLabels() override { return highlighted; }
    void SetMenuBar() override { ++menuBars; }
    void clearPrintedReported() override { ++cleared; }
    dao::Database* labelDatabase() override { return db; }
    // Reports success without writing anything, so SyncFix goes on as after a good save.
    bool saveCurrentLabel() override
    {
        ++saves;
        return true;
    }
    void dropPendingEdit() override { ++drops; }
    // Keeps the keys in call order, so a test can check both how often and at which label the
    // window was read again.
    void requeryAt(qint32 key) override { requeries.push_back(key); }
    void syncRefreshLists() override { ++listRefreshes; }
    // A fixed column that differs from restoredColumn's initial -1, so a restore that never
    // happened can be told from a correct one.
    int currentColumn() const override { return 4; }
    void restoreColumn(int column) override { restoredColumn = column; }
    void redrawCurrentLabel() override { ++redraws; }

    LabelWindowState state;
    // Not owned: a test that sets it points it at the fixture's database, which has to outlive the
    // window's use of it.
    dao::Database* db = nullptr;
    int highlighted = 0;
    int menuBars = 0, cleared = 0, saves = 0, drops = 0, listRefreshes = 0, redraws = 0;
    int restoredColumn = -1;
    std::vector<qint32> requeries;

private:
    LabelWindowKind kind_;
};

TEST(LabelEditFlags, WithoutACurrentLabelOnlyTheGridsHighlightedRowsKeepPrinting)
{
    const RecordEditRights all{true, true, true};
    // Every case has unsaved changes and full rights, so only the window kind and the record state
    // decide. With no current label but rows highlighted, the grid gives print and report -1 and
    // save and copy 0, while the single window gives 0 for all four. A single window with RecsNone
    // set keeps only copy, even though CurrentVis is true.
    EditFlagsCase cases[] = {
        {LabelWindowKind::Grid, false, false, false, true, 0, 0, 0, 0},
        {LabelWindowKind::Grid, false, true, false, true, -1, -1, 0, 0},
        {LabelWindowKind::Grid, true, false, false, true, -1, -1, -1, -1},
        {LabelWindowKind::Single, false, true, false, true, 0, 0, 0, 0},
        {LabelWindowKind::Single, true, false, true, true, 0, 0, 0, -1},
        {LabelWindowKind::Single, true, false, false, true, -1, -1, -1, -1},
    };
    for (const EditFlagsCase& c : cases) {
        LabelWindowState s;
        s.CurrentVis = c.currentVis;
        s.RsHasSelected = c.hasSelected;
        s.RecsNone = c.recsNone;
        s.DataChanged = c.changed;
        MenuState menu;
        ToolbarState toolbar;
        LabelWindowFlagsCompute(c.kind, s, all, menu, toolbar);
        EXPECT_EQ(ButtonFlag(toolbar, Command::PrintLabels), c.print);
        EXPECT_EQ(menu.enables(Command::PrintLabels), c.print != 0);
        EXPECT_EQ(menu.enables(Command::PrintReport), c.report != 0);
        EXPECT_EQ(ButtonFlag(toolbar, Command::RecordSave), c.save);
        EXPECT_EQ(menu.enables(Command::RecordUndo), c.save != 0);
        EXPECT_EQ(menu.enables(Command::EditCopy), c.copy != 0);
    }
}

TEST(LabelEditFlags, RightsEditingAndTheDeletedMarkGateTheEditCommands)
{
    LabelWindowState s;
    s.CurrentVis = true;
    s.RecsNone = false;
    s.RecCurrent = true;
    MenuState menu;
    ToolbarState toolbar;

    LabelWindowFlagsCompute(LabelWindowKind::Grid, s, {true, true, false}, menu, toolbar);
    EXPECT_EQ(ButtonFlag(toolbar, Command::RecordAddNew), 0);  // no session right
    EXPECT_EQ(ButtonFlag(toolbar, Command::AllowEdit), 0);
    EXPECT_FALSE(menu.enables(Command::EditCut));    // the grid's Cut, Clear and Undo need an open cell editor
    EXPECT_FALSE(menu.enables(Command::EditPaste));  // and its Paste a cell that takes text
    EXPECT_TRUE(menu.enables(Command::EditCopy));
    s.CellEditing = s.CellTakesText = true;
    // The same menu and toolbar are passed again, so each call has to overwrite the flags of the
    // one before: Cut goes from off to on here.
    LabelWindowFlagsCompute(LabelWindowKind::Grid, s, {true, true, false}, menu, toolbar);
    EXPECT_TRUE(menu.enables(Command::EditCut));  // but no editing mode
    EXPECT_TRUE(menu.enables(Command::EditUndo));
    EXPECT_TRUE(menu.enables(Command::EditPaste));

    // CellEditing and CellTakesText are still set from the grid part, yet they do not turn on the
    // single window's Cut.
    LabelWindowFlagsCompute(LabelWindowKind::Single, s, {true, true, true}, menu, toolbar);
    EXPECT_EQ(ButtonFlag(toolbar, Command::RecordAddCopy), -1);
    EXPECT_FALSE(menu.enables(Command::EditCut));  // the single window's Cut needs editing on
    s.AllowUpdate = true;
    LabelWindowFlagsCompute(LabelWindowKind::Single, s, {true, true, true}, menu, toolbar);
    EXPECT_TRUE(menu.enables(Command::EditCut));
    EXPECT_TRUE(menu.AllowEditChecked);
    EXPECT_EQ(ButtonFlag(toolbar, Command::SearchReplace), -1);
    // Rights and AllowUpdate stay on, so the deleted mark alone switches these commands off.
    s.IsDeleted = true;
    LabelWindowFlagsCompute(LabelWindowKind::Single, s, {true, true, true}, menu, toolbar);
    EXPECT_FALSE(menu.enables(Command::EditPaste));
    EXPECT_EQ(ButtonFlag(toolbar, Command::PrintLabels), 0);
    EXPECT_EQ(ButtonFlag(toolbar, Command::AllowEdit), 0);
}

class LabelEditTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        db = openInSlot(kSlot, "labels.CLD");
        gDBSlots[kSlot].PUZZSE = -1;
        gDBSlots[kSlot].PUZZAE = -1;
    }
    // The slot records are global and would carry over into the next test. The fixture's handle is
    // released before the slot is reset and the base class cleans up.
    void TearDown() override
    {
        db.reset();
        gSlots[kSlot].Reset();
        LabelDatabaseTest::TearDown();
    }
    qint32 addLabel(const QString& comment1, const QString& type)
    {
        db->Execute("INSERT INTO A (LZZC1, LZZCT) VALUES (?, ?)", {comment1, type}, dao::dbFailOnError);
        // Takes the highest key as the new row's, which holds as long as keys rise with each
        // insert.
        return scalar(*db, "SELECT max(G_TZZPC) FROM A").toInt();
    }

    dao::DatabasePtr db;
};

TEST_F(LabelEditTest, AChangeClearsPrintedAndReportedAndRecomputesTheMenus)
{
    FakeLabelWindow grid(LabelWindowKind::Grid);
    grid.state.CurrentVis = true;
    grid.highlighted = 3;
    // RsHasSelected starts out unset by the test; it becomes true from the three rows that
    // highlightedLabels reports.
    SetLabChanged(grid, true);
    EXPECT_TRUE(grid.state.DataChanged);
    EXPECT_TRUE(grid.state.RsHasSelected);
    EXPECT_EQ(ButtonFlag(grid.state.Toolbar, Command::RecordSave), -1);
    EXPECT_EQ(grid.cleared, 1);
    EXPECT_EQ(grid.menuBars, 1);

    // Taking the change back recomputes the flags and rebuilds the menu a second time, but does
    // not clear the printed and reported marks again.
    SetLabChanged(grid, false);
    EXPECT_EQ(ButtonFlag(grid.state.Toolbar, Command::RecordSave), 0);
    EXPECT_EQ(grid.cleared, 1);
    EXPECT_EQ(grid.menuBars, 2);
}

TEST_F(LabelEditTest, SyncFixCatchesUpOnlyAfterAnotherWindowChangedData)
{
    const qint32 key = addLabel("a", "b");
    FakeLabelWindow grid(LabelWindowKind::Grid);
    grid.db = db.get();
    grid.state.OCurrentPC = key;
    grid.state.DataChanged = true;
    // Brings the window level with the slot's counters, so the first SyncFix has no difference to
    // act on even though an edit is pending.
    SYNC_GetAll(kSlot, grid.state.Sync);

    SyncFix(grid);  // nothing changed elsewhere
    EXPECT_EQ(grid.listRefreshes, 1);
    EXPECT_TRUE(grid.requeries.empty());
    EXPECT_EQ(grid.saves, 0);

    // Stands for the other window's own counters. Bumping through it moves the slot ahead while
    // the grid's copy stays behind, which is what SyncFix detects.
    SyncCounters other;
    SYNC_Bump(kSyncEquipChanged, kSlot, other);
    SyncFix(grid);
    EXPECT_EQ(grid.saves, 1);
    EXPECT_EQ(grid.requeries, std::vector<qint32>{key});
    EXPECT_EQ(grid.restoredColumn, 4);
    EXPECT_FALSE(grid.state.DataChanged);
    EXPECT_EQ(gSyncCounters[kSlot].C[3], 1);  // the save counts as a label-field change
    // The window has also taken in the count from its own save; otherwise its next SyncFix would
    // see that save as a change made elsewhere.
    EXPECT_TRUE(SYNC_SameData(kSlot, grid.state.Sync));

    // The label was deleted elsewhere: the pending edit is dropped, nothing counted.
    grid.state.DataChanged = true;
    // OCurrentPC still names the removed row, so the pending edit has no label left to be saved
    // to.
    db->Execute("DELETE * FROM A");
    SYNC_Bump(kSyncLabelsDeleted, kSlot, other);
    SyncFix(grid);
    // Still 1 from the earlier save, so this SyncFix did not try to save.
    EXPECT_EQ(grid.saves, 1);
    EXPECT_EQ(grid.drops, 1);
    EXPECT_EQ(gSyncCounters[kSlot].C[3], 1);
}

TEST_F(LabelEditTest, TheSingleWindowRedrawsAfterALayoutChangeWithoutARequery)
{
    FakeLabelWindow single(LabelWindowKind::Single);
    SYNC_GetAll(kSlot, single.state.Sync);
    SyncCounters other;
    SYNC_Bump(kSyncLayoutChanged, kSlot, other);
    SyncFix(single);
    EXPECT_EQ(single.redraws, 1);
    EXPECT_TRUE(single.requeries.empty());
    // The first call took over the layout counter, so a second one without a new bump finds
    // nothing to redraw.
    SyncFix(single);
    EXPECT_EQ(single.redraws, 1);
}

TEST_F(LabelEditTest, ChangeStatusNeedsALoadedLabel)
{
    FakeLabelWindow single(LabelWindowKind::Single);
    // A pending change alone is not enough: the call succeeds once the database and record set are
    // marked loaded and RecsNone is false.
    single.state.DataChanged = true;
    EXPECT_FALSE(ChangeStatus(single));
    single.state.DBLoaded = single.state.RsLoaded = true;
    single.state.RecsNone = false;
    EXPECT_TRUE(ChangeStatus(single));
}

}  // namespace
