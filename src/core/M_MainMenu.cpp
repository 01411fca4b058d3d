#include "core/M_MainMenu.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "core/M_SlotForms.h"
#include "core/M_SlotRecord.h"
#include "core/ChildWindow.h"

MenuState gMenuStateNone;
ToolbarState gToolbarStateNone;
qint16 gMenuChildCount = 0;
QString gMenuRecordCaption;

namespace {

struct MenuFlag {
    qint16 MenuState::*field;
    const char* menu;
    int item;
};

// The Edit part, applied on its own as well.
const MenuFlag kEditFlags[] = {
    {&MenuState::EditUndo, "ME_", 0}, {&MenuState::EditCut, "ME_", 2}, {&MenuState::EditCopy, "ME_", 3},
    {&MenuState::EditPaste, "ME_", 4}, {&MenuState::EditClear, "ME_", 5},
};

const MenuFlag kRecordFlags[] = {
    {&MenuState::RecSave, "MR", 0},        {&MenuState::RecUndo, "MR", 1},
    {&MenuState::RecAllowEdit, "MR", 3},   {&MenuState::RecAddNew, "MR", 4},
    {&MenuState::RecAddCopy, "MR", 5},     {&MenuState::RecCopyTo, "MR", 6},
    {&MenuState::RecDelete, "MR", 7},      {&MenuState::RecSearchReplace, "MR", 8},
    {&MenuState::RecSelectAll, "MR", 10},  {&MenuState::RecSelect, "MR", 11},
    {&MenuState::RecClearSelection, "MR", 12}, {&MenuState::RecTagAll, "MR", 14},
    {&MenuState::RecToggleTag, "MR", 15},  {&MenuState::RecTag, "MR", 16},
    {&MenuState::RecUnTag, "MR", 17},      {&MenuState::RecUnTagAll, "MR", 18},
    {&MenuState::RecSort, "MR", 20},       {&MenuState::RecUnDelete, "MR", 22},
};

const MenuFlag kColumnAndRowFlags[] = {
    {&MenuState::ColAutoSizeCurrent, "MC", 5}, {&MenuState::ColHideCurrent, "MC", 3},
    {&MenuState::ColAutoSizeAll, "MC", 6},     {&MenuState::ColUnhideAll, "MC", 4},
    {&MenuState::ColFont, "MC", 8},            {&MenuState::ColOptions, "MC", 9},
    {&MenuState::ColReset, "MC", 7},           {&MenuState::WirInsertAConn, "MC", 12},
    {&MenuState::WirCopyAConnToB, "MC", 14},   {&MenuState::WirInsertCable, "MC", 11},
    {&MenuState::WirInsertBConn, "MC", 13},    {&MenuState::WirCopyBConnToA, "MC", 15},
    {&MenuState::WirSwapConn, "MC", 16},       {&MenuState::WirInsertDefaultID, "MC", 20},
    {&MenuState::WirCopyAJumpToB, "MC", 17},   {&MenuState::WirCopyBJumpToA, "MC", 18},
    {&MenuState::WirSwapJump, "MC", 19},       {&MenuState::ColClear, "MC", 2},
    {&MenuState::WirCopyAll, "MC", 0},         {&MenuState::WirPasteAll, "MC", 1},
    {&MenuState::CellInsert, "MDE_", 0},       {&MenuState::CellClear, "MDE_", 1},
    {&MenuState::CellCopy, "MDE_", 2},         {&MenuState::CellPaste, "MDE_", 3},
    {&MenuState::CellDelete, "MDE_", 4},       {&MenuState::CellMoveUp, "MDE_", 5},
    {&MenuState::CellMoveDown, "MDE_", 6},     {&MenuState::RowInsert, "MDE_", 7},
    {&MenuState::RowClear, "MDE_", 8},         {&MenuState::RowCopy, "MDE_", 9},
    {&MenuState::RowPaste, "MDE_", 10},        {&MenuState::RowDelete, "MDE_", 11},
    {&MenuState::RowMoveUp, "MDE_", 12},       {&MenuState::RowMoveDown, "MDE_", 13},
    {&MenuState::FindJump, "MI", 0},           {&MenuState::FindDialog, "MI", 2},
    {&MenuState::FindFirst, "MI", 3},          {&MenuState::FindNext, "MI", 5},
    {&MenuState::FindPrevious, "MI", 4},       {&MenuState::FindLast, "MI", 6},
    {&MenuState::GotoTagged, "MI", 8},
    // Tagged navigation, then the unprinted items that follow the same flags.
    {&MenuState::GotoFirst, "MI", 9},          {&MenuState::GotoNext, "MI", 11},
    {&MenuState::GotoPrevious, "MI", 10},      {&MenuState::GotoLast, "MI", 12},
    {&MenuState::GotoFirst, "MI", 14},         {&MenuState::GotoNext, "MI", 16},
    {&MenuState::GotoPrevious, "MI", 15},      {&MenuState::GotoLast, "MI", 17},
};

struct ToolbarFlag {
    qint16 ToolbarState::*field;
    std::initializer_list<int> buttons;
};

const ToolbarFlag kToolbarFlags[] = {
    {&ToolbarState::BtnSingle, {5}},         {&ToolbarState::BtnMultiple, {6}},
    {&ToolbarState::BtnLayouts, {7}},        {&ToolbarState::BtnProps, {28}},
    {&ToolbarState::BtnWiring, {8}},         {&ToolbarState::BtnObjects, {9, 31, 32, 33}},
    {&ToolbarState::BtnAdd, {4}},            {&ToolbarState::BtnAddCopy, {34}},
    {&ToolbarState::BtnAllowChanges, {3}},   {&ToolbarState::BtnSearchReplace, {30}},
    {&ToolbarState::BtnSave, {2}},           {&ToolbarState::BtnSort, {29}},
    {&ToolbarState::BtnFind, {17}},          {&ToolbarState::BtnFindFirst, {18}},
    {&ToolbarState::BtnFindPrevious, {19}},  {&ToolbarState::BtnFindNext, {20}},
    {&ToolbarState::BtnFindLast, {21}},      {&ToolbarState::BtnRowInsert, {22}},
    {&ToolbarState::BtnRowDelete, {23}},     {&ToolbarState::BtnRowUp, {24}},
    {&ToolbarState::BtnRowDown, {25}},       {&ToolbarState::BtnRowCopy, {26}},
    {&ToolbarState::BtnRowPaste, {27}},
};

// The view buttons a window of a database slot starts with.
constexpr qint16 ToolbarState::*kViewFlags[] = {
    &ToolbarState::BtnSingle, &ToolbarState::BtnMultiple, &ToolbarState::BtnLayouts,
    &ToolbarState::BtnProps,  &ToolbarState::BtnWiring,   &ToolbarState::BtnObjects,
};

void setEnabled(const char* menu, int item, bool enabled) { XMainWindow()->menuItem(menu, item)->setEnabled(enabled); }

template <typename Flags>
void applyFlags(const MenuState& state, const Flags& flags)
{
    for (const MenuFlag& flag : flags)
        setEnabled(flag.menu, flag.item, state.*flag.field);
}

void applyNoChildState()
{
    MenuStateApply(gMenuStateNone);
    MenuRecordCaptionSet(gMenuStateNone);
    TBarStateApply(gToolbarStateNone);
}

// The frame of a child window in the main window's MDI area.
QWidget* frameOf(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return frame ? frame : window;
}

}  // namespace

void MenuBarInitAll()
{
    MenuStateInit(gMenuStateNone);
    TBarStateInit(gToolbarStateNone, 0);
    for (auto flag : kViewFlags)
        gToolbarStateNone.*flag = 0;
}

void MenuChildOpened() { ++gMenuChildCount; }

void MenuChildClosed()
{
    --gMenuChildCount;
    if (gMenuChildCount <= 0 && XMainWindow())
        applyNoChildState();
}

bool MenuResetIfMinimised(QWidget* window)
{
    QWidget* frame = frameOf(window);
    if (!frame->isMinimized())
        return false;
    if (XMainWindow() && frame == XMainWindow()->mdiArea()->currentSubWindow())
        applyNoChildState();
    return true;
}

void MenuStateInit(MenuState& state)
{
    state = MenuState();
    state.RecordCaption = "Vosta&Label";
}

void TBarStateInit(ToolbarState& state, qint16 slot)
{
    state = ToolbarState();
    state.BtnPrintTip = "Print";
    if (slot >= 0 && slot <= kTempStoreSlot)
        for (auto flag : kViewFlags)
            state.*flag = -1;
}

void MenuStateApply(const MenuState& state)
{
    if (!XMainWindow())
        return;  // a window standing without the main window has no menus to set
    setEnabled("MF", 8, state.FilePrint);
    setEnabled("MF", 9, state.FileReport);
    MenuEditStateApply(state);
    applyFlags(state, kRecordFlags);
    XMainWindow()->menuItem("MR", 3)->setCheckable(true);
    XMainWindow()->menuItem("MR", 3)->setChecked(state.RecAllowEditOn);
    applyFlags(state, kColumnAndRowFlags);
    for (int item : {19, 20, 21})
        setEnabled("MI", item, false);
    setEnabled("MT", 0, state.ToolsUnique);
    setEnabled("MT", 1, state.ToolsIncDec);
}

void MenuEditStateApply(const MenuState& state) { applyFlags(state, kEditFlags); }

void MenuRecordCaptionSet(const MenuState& state)
{
    gMenuRecordCaption = state.RecordCaption;
    if (XMainWindow())
        XMainWindow()->menuCaptionTimer()->start();
}

void MenuRecordCaptionApply()
{
    XMainWindow()->menuCaptionTimer()->stop();
    XMainWindow()->topMenu("MR")->setTitle(gMenuRecordCaption);
}

void TBarStateApply(const ToolbarState& state)
{
    MainServices* main = XMainWindow();
    main->toolbarButton(1)->setVisible(state.BtnPrint);
    main->toolbarButton(1)->setToolTip(state.BtnPrintTip);
    for (const ToolbarFlag& flag : kToolbarFlags)
        for (int button : flag.buttons)
            main->toolbarButton(button)->setVisible(state.*flag.field);
    main->ShowEdit(state.EditModeOn);
}

void TBarDBButtonSet(qint16 slot, const QString& tip, bool shown)
{
    struct SlotButton {
        qint16 slot;
        int button;
        int viewItem;
    };
    static const SlotButton kSlotButtons[] = {
        {0, 10, 0}, {1, 11, 1}, {2, 12, 2}, {3, 13, 3}, {kTempStoreSlot, 15, 7}, {kPrintQueueSlot, 16, 8},
    };
    MainServices* main = XMainWindow();
    if (!main)
        return;
    for (const SlotButton& entry : kSlotButtons) {
        if (entry.slot != slot)
            continue;
        main->toolbarButton(entry.button)->setVisible(shown);
        main->toolbarButton(entry.button)->setToolTip(tip);
        main->menuItem("MV", entry.viewItem)->setEnabled(shown);
    }
}

void TBarOpenButtonShow(bool shown)
{
    if (XMainWindow())
        XMainWindow()->toolbarButton(0)->setVisible(shown);
}

void TBarLibButtonSet(bool shown)
{
    if (!XMainWindow())
        return;
    XMainWindow()->toolbarButton(14)->setVisible(shown);
    XMainWindow()->menuItem("MV", 5)->setEnabled(shown);
}

void MenuMatchViewsSet(qint16 slot, qint16 kind)
{
    const DBSlotForms& forms = gSlotForms[slot];
    setEnabled("MI", 19, !forms.SingleLabel.isNull() && kind != kKindSingleLabel);
    setEnabled("MI", 20, !forms.LabelGrid.isNull() && kind != kKindLabelGrid);
    setEnabled("MI", 21, !forms.Wiring.isNull() && kind != kKindWiring);
}

// ---- the protocol kept for one child window ----

ChildMenuStates::ChildMenuStates(ChildWindow* owner, qint16 slot) : QObject(owner), owner_(owner)
{
    MenuStateInit(menu);
    TBarStateInit(toolbar, slot);
    MenuChildOpened();
    if (XMainWindow())
        connect(XMainWindow()->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
            if (!frame || frame->widget() != owner_)
                return;
            frame->installEventFilter(this);
            applyAll();
        });
}

ChildMenuStates::~ChildMenuStates() { MenuChildClosed(); }

void ChildMenuStates::applyMenu()
{
    if (refresh)
        refresh();
    MenuStateApply(menu);
    MenuRecordCaptionSet(menu);
}

void ChildMenuStates::applyAll()
{
    if (!XMainWindow() || MenuResetIfMinimised(owner_))
        return;
    applyMenu();
    TBarStateApply(toolbar);
}

void ChildMenuStates::applyEditItems()
{
    QWidget* frame = frameOf(owner_);
    if (!XMainWindow() || frame != XMainWindow()->mdiArea()->currentSubWindow() || frame->isMinimized())
        return;
    if (refresh)
        refresh();
    MenuEditStateApply(menu);
}

// Minimising the active child brings back the no-child state; restoring or resizing it applies
// its records again.
bool ChildMenuStates::eventFilter(QObject* watched, QEvent* event)
{
    const bool sized = event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange;
    if (sized && XMainWindow() && watched == frameOf(owner_) && XMainWindow()->mdiArea()->currentSubWindow() == watched)
        applyAll();
    return false;
}
