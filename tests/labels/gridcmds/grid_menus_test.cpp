/*
 * Checks which label grid commands are enabled in the menu and on the toolbar for a table of
 * window states, without opening a window or a database. Each case passes through compute(), which
 * derives the common flags first and the grid's own menu state second. The result is compared with
 * the expected row at the same index, so the two tables must be kept in the same order.
 */
#include <gtest/gtest.h>

#include "labels/base/LabelWindowState.h"
#include "labels/grid/M_CLGridMenus.h"
#include "support/ToolbarFlags.h"

namespace {

// Holds 1 for enabled and 0 for disabled. The expected rows fill it by position, so adding or
// moving a field means changing each row. Some fields stand for several commands: select, for one,
// covers seven selecting and tagging commands.
struct MenuRow {
    int print, report, save, allowChanges, add, addCopy, copyTo, del, searchReplace, select, clearSel, unDelete, jump,
        find, first, next, hideCol, columnsAll, tools, sort;
};

// One state of the window and its slot, and the items it must enable.
struct MenuCase {
    const char* name;
    LabelWindowState state;
    CLGridPosition position;
    CLGridRights rights;
    // Stays 0 unless a case names a slot, as the Temp Store case does.
    qint16 slot = 0;
};

struct Computed {
    MenuState menu;
    ToolbarState toolbar;
};

// The order of the calls matters, because the second is given the toolbar that the first has
// filled. The first gets only the add, edit and session rights; the delete right reaches the
// second through c.rights.
Computed compute(const MenuCase& c)
{
    Computed out;
    LabelWindowFlagsCompute(LabelWindowKind::Grid, c.state, {c.rights.Add, c.rights.Edit, c.rights.Session}, out.menu,
                            out.toolbar);
    CLGridMenuStateSet(c.state, out.toolbar, c.position, c.rights, c.slot, out.menu);
    return out;
}

// A loaded window on a visible current label with others before and after it. The cases start from
// this state and change just the fields they are about.
LabelWindowState onLabel()
{
    LabelWindowState s;
    s.CurrentVis = true;
    s.RecsNone = false;
    s.RecCurrent = true;
    s.RsLoaded = true;
    s.DBLoaded = true;
    s.RecBFirst = false;
    s.RecALast = false;
    return s;
}

// The order is add, edit, delete, session, so {true, true, false, true} takes away the delete
// right.
const CLGridRights kAllRights{true, true, true, true};

TEST(CLGridMenus, AvailabilityFollowsTheStateAndTheRights)
{
    LabelWindowState none;  // no labels at all
    LabelWindowState plain = onLabel();
    LabelWindowState deleted = onLabel();
    deleted.IsDeleted = true;
    LabelWindowState busy = onLabel();
    busy.RsIsEditing = true;
    // The current label is out of view and the window stands at the first record: the commands
    // going back are off, those going forward stay on, and clearing the selection becomes
    // possible.
    LabelWindowState selectedOnly = onLabel();
    selectedOnly.CurrentVis = false;
    selectedOnly.RsHasSelected = true;
    selectedOnly.RecBFirst = true;
    LabelWindowState editing = onLabel();
    editing.AllowUpdate = true;
    editing.DataChanged = true;

    CLGridPosition middle{true, true};
    CLGridPosition atFirst{false, false};

    // Neighbouring cases differ in little, so that a changed result points to its cause. The three
    // deleted-label cases, for example, differ only in und: 1 with all rights in slot 0, and 0 in
    // the Temp Store or without the delete right.
    const MenuCase cases[] = {
        {"no labels", none, {}, kAllRights},
        {"a label, all rights", plain, middle, kAllRights},
        {"a label, no rights", plain, middle, {}},
        {"deleted label", deleted, middle, kAllRights},
        {"deleted label in the Temp Store", deleted, middle, kAllRights, kTempStoreSlot},
        {"deleted label without the delete right", deleted, middle, {true, true, false, true}},
        {"recordset busy", busy, middle, kAllRights},
        {"highlighted rows, no current label", selectedOnly, atFirst, kAllRights},
        {"editing with a change", editing, middle, kAllRights},
        {"editing without the edit right", editing, middle, {true, false, true, true}},
    };

    // Expected, per case, in the order of `cases`; each row lists the items named
    // in its header.
    const MenuRow expected[] = {
        // prt rep sav alw add cpy cto del s&r sel clr und jmp fnd fst nxt hid all
        // tls srt
        {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    // Catches a case added without its expected row, or the reverse, but not rows in a different
    // order.
    static_assert(std::size(cases) == std::size(expected));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Computed got = compute(cases[i]);
        const MenuState& m = got.menu;
        const ToolbarState& t = got.toolbar;
        const MenuRow& e = expected[i];
        // Toolbar flags are numbers in which any nonzero value means on, so -1 and 1 both become 1
        // before the comparison.
        auto on = [](qint16 value) { return value != 0 ? 1 : 0; };
        auto enables = [&m](Command command) { return m.enables(command) ? 1 : 0; };
        SCOPED_TRACE(cases[i].name);
        // Commands that also have a toolbar flag are checked in both places, so menu and toolbar
        // cannot drift apart. Undo has no expected field of its own and must follow save.
        EXPECT_EQ(on(ButtonFlag(t, Command::PrintLabels)), e.print);
        EXPECT_EQ(enables(Command::PrintLabels), e.print);
        EXPECT_EQ(enables(Command::PrintReport), e.report);
        EXPECT_EQ(on(ButtonFlag(t, Command::RecordSave)), e.save);
        EXPECT_EQ(enables(Command::RecordSave), e.save);
        EXPECT_EQ(enables(Command::RecordUndo), e.save);
        EXPECT_EQ(on(ButtonFlag(t, Command::AllowEdit)), e.allowChanges);
        EXPECT_EQ(enables(Command::AllowEdit), e.allowChanges);
        EXPECT_EQ(on(ButtonFlag(t, Command::RecordAddNew)), e.add);
        EXPECT_EQ(enables(Command::RecordAddNew), e.add);
        EXPECT_EQ(on(ButtonFlag(t, Command::RecordAddCopy)), e.addCopy);
        EXPECT_EQ(enables(Command::RecordAddCopy), e.addCopy);
        EXPECT_EQ(enables(Command::RecordCopyTo), e.copyTo);
        EXPECT_EQ(enables(Command::RecordDelete), e.del);
        EXPECT_EQ(enables(Command::SearchReplace), e.searchReplace);
        for (Command item : {Command::SelectAll, Command::Select, Command::TagAll, Command::ToggleTag, Command::Tag,
                             Command::UnTag, Command::UnTagAll})
            EXPECT_EQ(enables(item), e.select);
        EXPECT_EQ(enables(Command::ClearSelection), e.clearSel);
        EXPECT_EQ(enables(Command::UnDelete), e.unDelete);
        EXPECT_EQ(enables(Command::JumpTo), e.jump);
        EXPECT_EQ(enables(Command::GotoTagged), e.jump);
        EXPECT_EQ(enables(Command::Find), e.find);
        for (Command item :
             {Command::FindFirst, Command::FindPrevious, Command::GotoFirstTagged, Command::GotoPreviousTagged})
            EXPECT_EQ(enables(item), e.first);
        for (Command item : {Command::FindNext, Command::FindLast, Command::GotoNextTagged, Command::GotoLastTagged})
            EXPECT_EQ(enables(item), e.next);
        EXPECT_EQ(enables(Command::ColumnHide), e.hideCol);
        EXPECT_EQ(enables(Command::ColumnAutoSize), e.hideCol);
        for (Command item : {Command::ColumnsUnhide, Command::ColumnsAutoSize, Command::ColumnsReset,
                             Command::ColumnsFont, Command::ColumnsOptions})
            EXPECT_EQ(enables(item), e.columnsAll);
        EXPECT_EQ(enables(Command::UniqueOptions), e.tools);
        EXPECT_EQ(enables(Command::IncDecOptions), e.tools);
        EXPECT_EQ(enables(Command::Sort), e.sort);
        // The check mark follows AllowUpdate and not the rights: in the last case the item is
        // disabled yet still checked.
        EXPECT_EQ(int(m.AllowEditChecked), cases[i].state.AllowUpdate ? 1 : 0);
        // These row, cell and wiring commands must stay disabled in each case, whatever the state
        // or rights.
        for (Command item :
             {Command::RowInsert, Command::RowDelete, Command::RowMoveUp, Command::RowMoveDown, Command::RowCopy,
              Command::RowPaste, Command::CellInsert, Command::CellClear, Command::ColumnClear, Command::CopyAllWiring,
              Command::PasteAllWiring, Command::InsertCableData})
            EXPECT_EQ(enables(item), 0);
    }
}

}  // namespace
