#include <gtest/gtest.h>

#include "labels/grid/M_CLGridMenus.h"
#include "labels/base/M_LabEdit.h"

namespace {

struct MenuRow {
    int print, report, save, allowChanges, add, addCopy, copyTo, del, searchReplace, select, clearSel, unDelete, jump,
        find, first, next, hideCol, columnsAll, tools, sort;
};

// One state of the window and its slot, and the items it must enable.
struct MenuCase {
    const char* name;
    LabelEditState state;
    CLGridPosition position;
    CLGridRights rights;
    qint16 slot = 0;
};

struct Computed {
    MenuState menu;
    ToolbarState toolbar;
};

Computed compute(const MenuCase& c)
{
    Computed out;
    LabelEditFlagsCompute(LabelWindowKind::Grid, c.state, {c.rights.Add, c.rights.Edit, c.rights.Session}, out.menu,
                          out.toolbar);
    CLGridMenuStateSet(c.state, out.toolbar, c.position, c.rights, c.slot, out.menu);
    return out;
}

LabelEditState onLabel()
{
    LabelEditState s;
    s.CurrentVis = true;
    s.RecsNone = false;
    s.RecCurrent = true;
    s.RsLoaded = true;
    s.DBLoaded = true;
    s.RecBFirst = false;
    s.RecALast = false;
    return s;
}

const CLGridRights kAllRights{true, true, true, true};

TEST(CLGridMenus, AvailabilityFollowsTheStateAndTheRights)
{
    LabelEditState none;  // no labels at all
    LabelEditState plain = onLabel();
    LabelEditState deleted = onLabel();
    deleted.IsDeleted = true;
    LabelEditState busy = onLabel();
    busy.RsIsEditing = true;
    LabelEditState selectedOnly = onLabel();
    selectedOnly.CurrentVis = false;
    selectedOnly.RsHasSelected = true;
    selectedOnly.RecBFirst = true;
    LabelEditState editing = onLabel();
    editing.AllowUpdate = true;
    editing.DataChanged = true;

    CLGridPosition middle{true, true};
    CLGridPosition atFirst{false, false};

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

    // Expected, per case, in the order of `cases`; each row lists the items named in its header.
    const MenuRow expected[] = {
        // prt rep sav alw add cpy cto del s&r sel clr und jmp fnd fst nxt hid all tls srt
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
    static_assert(std::size(cases) == std::size(expected));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Computed got = compute(cases[i]);
        const MenuState& m = got.menu;
        const ToolbarState& t = got.toolbar;
        const MenuRow& e = expected[i];
        auto on = [](qint16 value) { return value != 0 ? 1 : 0; };
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(on(t.BtnPrint), e.print);
        EXPECT_EQ(on(m.FilePrint), e.print);
        EXPECT_EQ(on(m.FileReport), e.report);
        EXPECT_EQ(on(t.BtnSave), e.save);
        EXPECT_EQ(on(m.RecSave), e.save);
        EXPECT_EQ(on(m.RecUndo), e.save);
        EXPECT_EQ(on(t.BtnAllowChanges), e.allowChanges);
        EXPECT_EQ(on(m.RecAllowEdit), e.allowChanges);
        EXPECT_EQ(on(t.BtnAdd), e.add);
        EXPECT_EQ(on(m.RecAddNew), e.add);
        EXPECT_EQ(on(t.BtnAddCopy), e.addCopy);
        EXPECT_EQ(on(m.RecAddCopy), e.addCopy);
        EXPECT_EQ(on(m.RecCopyTo), e.copyTo);
        EXPECT_EQ(on(m.RecDelete), e.del);
        EXPECT_EQ(on(m.RecSearchReplace), e.searchReplace);
        for (qint16 item :
             {m.RecSelectAll, m.RecSelect, m.RecTagAll, m.RecToggleTag, m.RecTag, m.RecUnTag, m.RecUnTagAll})
            EXPECT_EQ(on(item), e.select);
        EXPECT_EQ(on(m.RecClearSelection), e.clearSel);
        EXPECT_EQ(on(m.RecUnDelete), e.unDelete);
        EXPECT_EQ(on(m.FindJump), e.jump);
        EXPECT_EQ(on(m.GotoTagged), e.jump);
        EXPECT_EQ(on(m.FindDialog), e.find);
        for (qint16 item : {m.FindFirst, m.FindPrevious, m.GotoFirst, m.GotoPrevious})
            EXPECT_EQ(on(item), e.first);
        for (qint16 item : {m.FindNext, m.FindLast, m.GotoNext, m.GotoLast})
            EXPECT_EQ(on(item), e.next);
        EXPECT_EQ(on(m.ColHideCurrent), e.hideCol);
        EXPECT_EQ(on(m.ColAutoSizeCurrent), e.hideCol);
        for (qint16 item : {m.ColUnhideAll, m.ColAutoSizeAll, m.ColReset, m.ColFont, m.ColOptions})
            EXPECT_EQ(on(item), e.columnsAll);
        EXPECT_EQ(on(m.ToolsUnique), e.tools);
        EXPECT_EQ(on(m.ToolsIncDec), e.tools);
        EXPECT_EQ(on(m.RecSort), e.sort);
        EXPECT_EQ(on(m.RecAllowEditOn), cases[i].state.AllowUpdate ? 1 : 0);
        for (qint16 item : {m.RowInsert, m.RowDelete, m.RowMoveUp, m.RowMoveDown, m.RowCopy, m.RowPaste, m.CellInsert,
                            m.CellClear, m.ColClear, m.WirCopyAll, m.WirPasteAll, m.WirInsertCable})
            EXPECT_EQ(item, 0);
    }
}

}  // namespace
