/*
 * Puts the state of the active child window onto the main window's shared menus and toolbar. A
 * ChildMenuStates object reacts when its window is activated or resized: it refreshes its two
 * records, then passes them to MenuStateApply, MenuRecordCaptionSet and TBarStateApply. When the
 * last child closes or the active one is minimised, the no-child records are applied instead, so
 * MenuBarInitAll has to fill those beforehand. The Record caption takes a detour through
 * gMenuRecordCaption and a timer.
 */
#include "core/M_MainMenu.h"

#include <QAction>
#include <QByteArrayView>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "core/ChildCommands.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/ChildWindow.h"
#include "core/MainServices.h"

MenuState gMenuStateNone;
ToolbarState gToolbarStateNone;
qint16 gMenuChildCount = 0;
QString gMenuRecordCaption;

namespace {

using enum Command;

// The commands whose state a child window's menu record gives: those a child carries out.
bool childCommand(const CommandDesign& row) { return IsCommandRow(row) && row.receiver != CommandReceiver::Main; }

bool editCommand(const CommandDesign& row) { return QByteArrayView(row.menu) == "ME_"; }

// The view buttons of a database slot, by group: a window of a slot starts with all shown.
struct ViewButtons {
    // A pointer to member, so that the loops below can set or read the field of a group without
    // naming it.
    qint16 ToolbarState::*field;
    std::initializer_list<Command> buttons;
};

// The four views of the last group share BtnObjects and so appear and vanish together. The init
// and apply functions loop over this array, so a new group needs just a field and a row.
const ViewButtons kViewButtons[] = {
    {&ToolbarState::BtnSingle, {ShowSingleLabel}},
    {&ToolbarState::BtnMultiple, {ShowLabelGrid}},
    {&ToolbarState::BtnLayouts, {ShowLayouts}},
    {&ToolbarState::BtnProps, {ShowProperties}},
    {&ToolbarState::BtnWiring, {ShowWiring}},
    {&ToolbarState::BtnObjects, {ShowSchematic, ShowNotes, ShowSignals, ShowEquipment}},
};

QAction* action(Command command) { return XCommandSurface()->commandAction(command); }

QToolButton* button(Command command) { return XCommandSurface()->commandButton(command); }

void setEnabled(Command command, bool enabled) { action(command)->setEnabled(enabled); }

// The child commands, or the Edit commands alone, as `enabled` says.
void applyCommands(const std::function<bool(Command)>& enabled, bool editOnly)
{
    for (const CommandDesign& row : CommandTable())
        if (childCommand(row) && (!editOnly || editCommand(row)))
            setEnabled(row.command, enabled(row.command));
}

void applyAllowEditCheck(bool checked)
{
    // An action shows a check mark only while it is checkable, so that is set first.
    action(AllowEdit)->setCheckable(true);
    action(AllowEdit)->setChecked(checked);
}

// Callers test XMainWindow() first, because TBarStateApply uses it without a test.
void applyNoChildState()
{
    MenuStateApply(gMenuStateNone);
    MenuRecordCaptionSet(gMenuStateNone);
    TBarStateApply(gToolbarStateNone);
}

// The frame of a child window in the main window's MDI area.
QWidget* frameOf(QWidget* window)
{
    // The cast gives null for a window not yet placed in the MDI area and for one that is itself
    // the frame; both then stand for themselves.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return frame ? frame : window;
}

// Only the active child's records stand on the main window: another child, resized by a tiling
// or by the main window, keeps its records to itself.
bool ownsTheMainMenus(QWidget* window)
{
    return !XMainWindow() || frameOf(window) == XMainWindow()->mdiArea()->currentSubWindow();
}

}  // namespace

void MenuBarInitAll()
{
    MenuStateInit(gMenuStateNone);
    // Slot 0 counts as a database slot and turns the view groups on; the loop after it turns them
    // off again, as no child means no view to switch.
    TBarStateInit(gToolbarStateNone, 0);
    for (const ViewButtons& group : kViewButtons)
        gToolbarStateNone.*group.field = 0;
}

void MenuChildOpened() { ++gMenuChildCount; }

void MenuChildClosed()
{
    --gMenuChildCount;
    // The main window may already be gone when the last child is destroyed, and then there is
    // nothing to reset.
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
    // The groups get -1, which setVisible later takes as true. A slot outside the range, such as
    // 10, keeps the 0 of the fresh record.
    if (slot >= 0 && slot <= kTempStoreSlot)
        for (const ViewButtons& group : kViewButtons)
            state.*group.field = -1;
}

void MenuStateApply(const MenuState& state)
{
    if (!XMainWindow())
        return;  // a window standing without the main window has no menus to set
    // No record enables the Find/Goto items that match another view of the slot: the window's
    // MenuMatchViewsSet does, after this.
    applyCommands([&state](Command command) { return state.enables(command); }, false);
    applyAllowEditCheck(state.AllowEditChecked);
}

void MenuStateApply(const ChildWindow& window)
{
    if (!XMainWindow())
        return;
    applyCommands([&window](Command command) { return CommandEnabled(window, command); }, false);
    const MenuState* record = MenuRecordOf(window);
    applyAllowEditCheck(record && record->AllowEditChecked);
}

void MenuEditStateApply(const ChildWindow& window)
{
    // Has no test for the main window; applyEditItems makes it before calling.
    applyCommands([&window](Command command) { return CommandEnabled(window, command); }, true);
}

void MenuRecordCaptionSet(const MenuState& state)
{
    gMenuRecordCaption = state.RecordCaption;
    // Starting a running timer begins its wait again, so several captions in quick succession end
    // in one change of the menu title.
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
    for (const CommandDesign& row : CommandTable())
        if (QToolButton* shown = childCommand(row) ? button(row.command) : nullptr)
            shown->setVisible(state.shows(row.command));
    button(PrintLabels)->setToolTip(state.BtnPrintTip);
    // Runs after the loop over the commands, so for a view button the group field has the last
    // word.
    for (const ViewButtons& group : kViewButtons)
        for (Command command : group.buttons)
            button(command)->setVisible(state.*group.field);
    XMainWindow()->ShowEdit(state.EditModeOn);
}

void TBarDBButtonSet(qint16 slot, const QString& tip, bool shown)
{
    struct SlotView {
        qint16 slot;
        Command view;
    };
    static const SlotView kSlotViews[] = {
        {0, ViewUser1},
        {1, ViewUser2},
        {2, ViewUser3},
        {3, ViewUser4},
        {kTempStoreSlot, ViewTempStore},
        {kPrintQueueSlot, ViewPrintQueue},
    };
    if (!XMainWindow())
        return;
    for (const SlotView& entry : kSlotViews) {
        if (entry.slot != slot)
            continue;
        button(entry.view)->setVisible(shown);
        button(entry.view)->setToolTip(tip);
        action(entry.view)->setEnabled(shown);
        // A user slot's View-menu item names the database open in it beside its number.
        if (slot >= 0 && slot < kTempStoreSlot) {
            const QString number = QString::fromLatin1(CommandDesignOf(entry.view).caption);
            // With slot 0 and the tip "Plant" the text is "&1. Plant", with 1 as the access key.
            // The tip is filled in last, so a "%1" inside it stays as it is. A closed slot gets
            // back its caption from the command table.
            action(entry.view)->setText(shown ? QStringLiteral("&%1. %2").arg(slot + 1).arg(tip) : number);
        }
    }
}

void TBarOpenButtonShow(bool shown)
{
    if (XMainWindow())
        button(CreateDatabase)->setVisible(shown);
}

void TBarLibButtonSet(bool shown)
{
    if (!XMainWindow())
        return;
    button(ViewLibrary)->setVisible(shown);
    action(ViewLibrary)->setEnabled(shown);
}

void MenuMatchViewsSet(qint16 slot, qint16 kind)
{
    // `slot` is used as an index without a test, so the caller must pass a slot that gSlotForms
    // has.
    const DBSlotForms& forms = gSlotForms[slot];
    // With the single label and the grid open, a call from the grid enables MatchSingleLabel and
    // leaves MatchLabelGrid and MatchWiring disabled.
    setEnabled(MatchSingleLabel, !forms.SingleLabel.isNull() && kind != kKindSingleLabel);
    setEnabled(MatchLabelGrid, !forms.LabelGrid.isNull() && kind != kKindLabelGrid);
    setEnabled(MatchWiring, !forms.Wiring.isNull() && kind != kKindWiring);
}

// ---- the protocol kept for one child window ----

ChildMenuStates::ChildMenuStates(ChildWindow* owner, qint16 slot) : QObject(owner), owner_(owner)
{
    // The registered pointer leads to this object's own record, through which MenuStateApply finds
    // the check mark.
    RegisterMenuRecord(*owner, &menu);
    MenuStateInit(menu);
    TBarStateInit(toolbar, slot);
    MenuChildOpened();
    if (XMainWindow())
        connect(XMainWindow()->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
            // The signal comes for whichever subwindow is activated, and with null when none is,
            // so other frames are passed over.
            if (!frame || frame->widget() != owner_)
                return;
            // The filter goes on at activation, when the frame is sure to exist. Installing it
            // again does not double it, as Qt moves a filter already present.
            frame->installEventFilter(this);
            applyAll();
        });
}

ChildMenuStates::~ChildMenuStates() { MenuChildClosed(); }

void ChildMenuStates::applyMenu()
{
    if (!ownsTheMainMenus(owner_))
        return;
    // Has to come before the records are applied, or the menus would show the window's previous
    // situation.
    if (refresh)
        refresh();
    MenuStateApply(*owner_);
    MenuRecordCaptionSet(menu);
}

void ChildMenuStates::applyAll()
{
    // The order matters: MenuResetIfMinimised may apply the no-child state, so it is asked last,
    // once the window is known to be the active child.
    if (!XMainWindow() || !ownsTheMainMenus(owner_) || MenuResetIfMinimised(owner_))
        return;
    // Also runs `refresh`, so the toolbar record applied next is up to date.
    applyMenu();
    TBarStateApply(toolbar);
}

void ChildMenuStates::applyEditItems()
{
    // Asks isMinimized directly, because a change of the current control should not apply the
    // no-child state again.
    if (!XMainWindow() || !ownsTheMainMenus(owner_) || frameOf(owner_)->isMinimized())
        return;
    if (refresh)
        refresh();
    MenuEditStateApply(*owner_);
}

// Minimising the active child brings back the no-child state; restoring or resizing it applies
// its records again.
bool ChildMenuStates::eventFilter(QObject* watched, QEvent* event)
{
    const bool sized = event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange;
    if (sized && XMainWindow() && watched == frameOf(owner_) && XMainWindow()->mdiArea()->currentSubWindow() == watched)
        applyAll();
    // False lets the frame handle the event itself; the filter just listens.
    return false;
}
