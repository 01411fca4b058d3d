// Every command of the command table, driven through its action and toolbar button, against the
// state of the window it goes to: a recording window, the label grid, the single-label window,
// the wiring, equipment and schematic windows, the library editors, and no child at all.
#include <QApplication>
#include <functional>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "core/ChildCommands.h"
#include "core/ChildWindow.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_MainMenu.h"
#include "core/M_SlotForms.h"
#include "equipment/f_Equipment.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/view/F_CLabel.h"
#include "layouts/editor/F_Layout.h"
#include "librarywin/editor/LibraryEditorFixture.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "wiring/F_Wedit.h"
#include "platform/dao/DaoConstants.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Yields.h"
#include "schematic/window/SchemWindowFixture.h"
#include "session/M_SlotWindows.h"
#include "shell/MenuFixture.h"
#include "shell/ToolbarDesign.h"
#include "support/LabelSlotTest.h"

namespace {

struct WindowCase {
    qint16 kind;
    std::function<bool(QWidget*)> editing;
};

bool childCommand(const CommandDesign& row) { return IsCommandRow(row) && row.receiver != CommandReceiver::Main; }

// The child commands whose items another rule than the window's own record enables: the ones
// that match another view of the slot.
bool matchesAView(Command command)
{
    return command == Command::MatchSingleLabel || command == Command::MatchLabelGrid
           || command == Command::MatchWiring;
}

// Each command's action stands in its menu at its place in the table, with its caption and key.
void expectActionsInTheirMenus(const F_Main& main)
{
    for (const CommandDesign& row : CommandTable()) {
        if (!IsCommandRow(row) || !*row.menu)
            continue;
        QAction* action = main.commandAction(row.command);
        ASSERT_TRUE(action) << row.caption;
        EXPECT_EQ(main.menuItem(row.menu, CommandMenuPosition(row.command)), action) << row.caption;
        EXPECT_EQ(action->shortcut(), QKeySequence(row.shortcut)) << row.caption;
    }
    for (int button = 0; button < kToolbarButtonCount; ++button)
        EXPECT_EQ(main.commandButton(kToolbarDesign[button].command), main.toolbarButton(button)) << button;
}

// The menu item of every child command is enabled exactly when the active window's state enables
// it; with no child, none is.
void expectItemsFollowTheWindow(const F_Main& main, const ChildWindow* window)
{
    for (const CommandDesign& row : CommandTable()) {
        if (!childCommand(row) || matchesAView(row.command))
            continue;
        const bool expected = window && CommandEnabled(*window, row.command);
        EXPECT_EQ(main.commandAction(row.command)->isEnabled(), expected) << row.caption;
    }
}

// Every item the window's state enables gives its command to a handler the window registered by
// name, none to the handlers by menu position.
void expectEnabledItemsReachTheWindowsHandlers(const F_Main& main, const ChildWindow& window)
{
    int enabled = 0;
    for (const CommandDesign& row : CommandTable()) {
        if (!childCommand(row) || !main.commandAction(row.command)->isEnabled())
            continue;
        ++enabled;
        EXPECT_TRUE(HandlesCommand(window, row.command)) << row.caption;
    }
    EXPECT_GT(enabled, 10);
}

// A command given through its menu item, and what shows that the window carried it out.
struct ItemEffect {
    Command command;
    std::function<bool()> done;
};

void expectItemsCarriedOut(F_Main& main, const std::vector<ItemEffect>& effects)
{
    for (const ItemEffect& effect : effects) {
        const char* caption = CommandDesignOf(effect.command).caption;
        QAction* item = main.commandAction(effect.command);
        ASSERT_TRUE(item->isEnabled()) << caption;
        item->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(effect.done()) << caption;
    }
}

// Every item that the window's state offers is carried out by a handler the window registered,
// none by a window that would do nothing with it.
void expectOfferedItemsAreTheWindows(const F_Main& main, const ChildWindow& window)
{
    for (const CommandDesign& row : CommandTable()) {
        if (childCommand(row) && !matchesAView(row.command) && main.commandAction(row.command)->isEnabled()) {
            EXPECT_TRUE(HandlesCommand(window, row.command)) << row.caption;
        }
    }
}

// The window's items follow its state and are its own, and its Allow Editing item switches its
// edit mode, the item's check and the items with it, and back.
void expectEditModeFollowsTheItem(const F_Main& main, const ChildWindow& window, const std::function<bool()>& editing)
{
    expectItemsFollowTheWindow(main, &window);
    expectOfferedItemsAreTheWindows(main, window);
    QAction* allowEdit = main.commandAction(Command::AllowEdit);
    ASSERT_TRUE(allowEdit->isEnabled());
    const bool before = editing();
    for (const bool expected : {!before, before}) {
        allowEdit->trigger();
        QApplication::processEvents();
        EXPECT_EQ(editing(), expected);
        EXPECT_EQ(allowEdit->isChecked(), expected);
        expectItemsFollowTheWindow(main, &window);
        expectOfferedItemsAreTheWindows(main, window);
    }
}

// A window that registers a handler for every command and records the commands it is given.
class CommandRecorder : public ChildWindow {
public:
    explicit CommandRecorder(qint16 slot)
    {
        IMyIndex = slot;
        states = new ChildMenuStates(this, slot);
        for (const CommandDesign& row : CommandTable())
            if (childCommand(row))
                RegisterCommand(*this, row.command, [this, command = row.command] { given.push_back(command); });
    }
    void SetMenuBar() override { states->applyMenu(); }

    ChildMenuStates* states;
    std::vector<Command> given;
};

class CommandTableTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        start();
    }
};

TEST_F(CommandTableTest, EveryCommandStandsInItsMenuAndEveryButtonGivesItsCommand) { expectActionsInTheirMenus(*main); }

TEST_F(CommandTableTest, EveryMenuItemReachesTheWindowByItsCommandExactlyWhenItsStateEnablesIt)
{
    auto* window = addChild(new CommandRecorder(1));
    // A few commands of the record enabled, one in each menu.
    window->states->menu.enable(
        {Command::PrintLabels, Command::EditCopy, Command::RecordSave, Command::AllowEdit, Command::Sort,
         Command::FindNext, Command::GotoLastTagged, Command::GotoLastUnprinted, Command::ColumnHide,
         Command::SwapJumpering, Command::CellPaste, Command::RowMoveDown, Command::IncDecOptions},
        true);
    window->states->applyAll();
    expectItemsFollowTheWindow(*main, window);

    int enabled = 0;
    for (const CommandDesign& row : CommandTable()) {
        if (!childCommand(row))
            continue;
        window->given.clear();
        main->commandAction(row.command)->trigger();
        const bool reaches = CommandEnabled(*window, row.command);
        enabled += reaches;
        EXPECT_EQ(window->given, reaches ? std::vector<Command>{row.command} : std::vector<Command>{}) << row.caption;
    }
    EXPECT_EQ(enabled, 13);
}

// A condition registered beside the handler enables the command's item in place of the menu
// record, until the command is registered again without one.
TEST_F(CommandTableTest, AConditionRegisteredWithTheHandlerEnablesTheItem)
{
    auto* window = addChild(new CommandRecorder(1));
    QAction* sort = main->commandAction(Command::Sort);
    bool sortable = true;
    RegisterCommand(
        *window, Command::Sort, [window] { window->given.push_back(Command::Sort); }, [&sortable] { return sortable; });
    window->states->applyAll();
    EXPECT_TRUE(sort->isEnabled());
    sort->trigger();
    EXPECT_EQ(window->given, std::vector<Command>{Command::Sort});

    sortable = false;
    window->states->menu.enable(Command::Sort, true);
    window->states->applyAll();
    EXPECT_FALSE(sort->isEnabled()) << "the condition, not the record, decides";
    expectItemsFollowTheWindow(*main, window);

    RegisterCommand(*window, Command::Sort, [] {});
    window->states->applyAll();
    EXPECT_TRUE(sort->isEnabled()) << "without a condition the record decides again";
}

// A toolbar button gives its command whatever the state of its menu item, as a click on it.
TEST_F(CommandTableTest, EveryToolbarButtonOfTheChildGivesItsCommand)
{
    auto* window = addChild(new CommandRecorder(1));
    for (int button = 0; button < kToolbarButtonCount; ++button) {
        const Command command = kToolbarDesign[button].command;
        if (!childCommand(CommandDesignOf(command)))
            continue;
        window->given.clear();
        QToolButton* shown = main->toolbarButton(button);
        shown->show();
        QTest::mouseClick(shown, Qt::LeftButton);
        EXPECT_EQ(window->given, std::vector<Command>{command}) << button;
    }
}

TEST_F(CommandTableTest, WithNoChildNoChildCommandIsEnabled)
{
    expectItemsFollowTheWindow(*main, nullptr);
    int beeps = prompts.beeps;
    for (const CommandDesign& row : CommandTable()) {
        if (!childCommand(row))
            continue;
        main->commandAction(row.command)->setEnabled(true);
        main->commandAction(row.command)->trigger();
        beeps += row.receiver == CommandReceiver::Child;
    }
    EXPECT_EQ(prompts.beeps, beeps) << "a child's command beeps without a child, a print item does not";
}

// While a command yields, a command given by a menu item, its key or a button is refused.
TEST_F(CommandTableTest, WhileACommandYieldsAnotherIsRefused)
{
    auto* window = addChild(new CommandRecorder(1));
    window->states->menu.enable(Command::RecordSave, true);
    window->states->applyAll();
    {
        const YieldScope running;
        main->commandAction(Command::RecordSave)->trigger();
        main->giveCommand(Command::RecordSave, true);
    }
    EXPECT_TRUE(window->given.empty());
    main->commandAction(Command::RecordSave)->trigger();
    EXPECT_EQ(window->given, std::vector<Command>{Command::RecordSave});
}

// A command that fails says so on the status line once, by the command's name and the cause, even
// when the procedures that pass its failure up report it again; the log keeps their lines.
// A caption's doubled ampersand is the name's own ampersand.
TEST_F(CommandTableTest, ACommandThatFailsSaysItOnceByItsName)
{
    struct Case {
        Command command;
        Qt::Key key;
        const char* said;
    };
    const Case cases[] = {
        {Command::RecordSave, Qt::Key_S, "Save: The changes were not saved"},
        {Command::SearchReplace, Qt::Key_M, "Search & Replace: The changes were not saved"},
    };
    gShowPopups = false;
    auto* window = addChild(new CommandRecorder(1));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (const Case& c : cases) {
        window->states->menu.enable(c.command, true);
        window->states->applyAll();
        RegisterCommand(*window, c.command, [] {
            ELogFailure(3022, "The changes were not saved", "DBSysInfoSave");
            ELogFailure(3022, "The changes were not saved", "F_Recorder Save");
        });
        QTest::keyClick(main.get(), c.key, Qt::ControlModifier);
        EXPECT_EQ(main->promptLabel()->text().toStdString(), c.said);
    }
}

// The real windows: the menu items follow each window's own state as it is shown.
class LabelWindowCommands : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("commands.CLD", 3, true);
    }
};

TEST_F(LabelWindowCommands, TheItemsFollowTheLabelGridsState)
{
    F_CLGrid* grid = openGrid();
    QApplication::processEvents();
    expectItemsFollowTheWindow(*main, grid);
    allowEditing(*grid);
    QApplication::processEvents();
    EXPECT_TRUE(main->commandAction(Command::AllowEdit)->isChecked());
    expectItemsFollowTheWindow(*main, grid);
    expectEnabledItemsReachTheWindowsHandlers(*main, *grid);
}

TEST_F(LabelWindowCommands, TheLabelGridCarriesOutItsItemsByCommand)
{
    F_CLGrid* grid = openGrid();
    QApplication::processEvents();
    DBGrid& cells = *grid->TDbG_MLabs;
    const auto tagged = [this] { return scalar(*db, "SELECT COUNT(*) FROM A WHERE LZZTA = -1").toInt(); };
    const int column = cells.Col();
    ASSERT_GE(column, 0);
    expectItemsCarriedOut(
        *main, {
                   {Command::AllowEdit, [this] { return main->commandAction(Command::AllowEdit)->isChecked(); }},
                   {Command::TagAll, [&] { return tagged() == 3; }},
                   {Command::UnTagAll, [&] { return tagged() == 0; }},
                   {Command::ColumnHide, [&] { return !cells.Columns(column).Visible(); }},
                   {Command::ColumnsUnhide, [&] { return cells.Columns(column).Visible(); }},
                   {Command::AllowEdit, [this] { return !main->commandAction(Command::AllowEdit)->isChecked(); }},
               });
}

TEST_F(LabelWindowCommands, TheItemsFollowTheSingleLabelWindowsState)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    expectItemsFollowTheWindow(*main, window);
    main->giveCommand(Command::AllowEdit);
    QApplication::processEvents();
    EXPECT_TRUE(window->EditingAllowed());
    expectItemsFollowTheWindow(*main, window);
    expectEnabledItemsReachTheWindowsHandlers(*main, *window);

    const auto tagged = [this] { return scalar(*db, "SELECT COUNT(*) FROM A WHERE LZZTA = -1").toInt(); };
    expectItemsCarriedOut(*main, {
                                     {Command::TagAll, [&] { return tagged() == 3; }},
                                     {Command::UnTagAll, [&] { return tagged() == 0; }},
                                     {Command::AllowEdit, [&] { return !window->EditingAllowed(); }},
                                 });
}

// The wiring and equipment windows of the slot, each the active child in turn.
TEST_F(LabelWindowCommands, TheItemsOfTheWiringAndEquipmentWindowsAreTheirOwn)
{
    grantTableRights();
    // An item of equipment to stand on: its edit mode is shown only on a current item.
    db->Execute("INSERT INTO TEQ (TEQNA, TEQEQBC, TEQEQFC) VALUES ('Rack', 0, 0)", {}, dao::dbFailOnError);
    const WindowCase windows[] = {
        {kKindWiring, [](QWidget* window) { return qobject_cast<F_Wedit*>(window)->EditMode(); }},
        {kKindEquipment, [](QWidget* window) { return qobject_cast<f_Equipment*>(window)->tdbg_Equip->AllowUpdate(); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.kind);
        DBShowWIn(kSlot, w.kind);
        QApplication::processEvents();
        auto* window = qobject_cast<ChildWindow*>(main->mdiArea()->activeSubWindow()->widget());
        ASSERT_TRUE(window);
        expectEditModeFollowsTheItem(*main, *window, [&w, window] { return w.editing(window); });
    }
}

// The layout editor says beside each command's handler when it is enabled; its items follow that.
TEST_F(LabelWindowCommands, TheItemsOfTheLayoutEditorAreItsOwn)
{
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.PUZZBA = slot.PUZZBE = slot.PUZZBD = -1;
    DBShowWIn(kSlot, kKindLayouts);
    QApplication::processEvents();
    auto* window = qobject_cast<F_Layout*>(main->mdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(window);
    expectItemsFollowTheWindow(*main, window);
    expectOfferedItemsAreTheWindows(*main, *window);
    EXPECT_TRUE(main->commandAction(Command::RecordAddNew)->isEnabled());
    EXPECT_TRUE(main->commandAction(Command::RecordCopyTo)->isEnabled());
    EXPECT_FALSE(main->commandAction(Command::RecordSave)->isEnabled()) << "nothing changed";

    slot.PUZZBA = 0;
    window->SetMenuBar();
    EXPECT_FALSE(main->commandAction(Command::RecordAddNew)->isEnabled()) << "no right to add";
    expectItemsFollowTheWindow(*main, window);
}

class SchematicCommands : public SchemWindowTest {};

TEST_F(SchematicCommands, TheItemsFollowTheSchematicsState)
{
    F_Schematic* window = openWindow();
    expectEditModeFollowsTheItem(*main, *window, [window] { return window->view().editMode() != 0; });
}

// The library editors: their items are their own, and the Edit menu's Clear empties the focused
// box and offers the entry's save.
class LibraryEditorCommands : public LibraryEditorTest {};

TEST_F(LibraryEditorCommands, TheItemsOfTheLibraryEditorsAreTheirOwn)
{
    addEntry("TCCDAB", "Coax", true);
    F_CabCon* cables = openCables();
    ASSERT_TRUE(cables);
    QLineEdit* name = nameBox(*cables);
    name->setFocus();
    expectItemsFollowTheWindow(*main, cables);
    expectOfferedItemsAreTheWindows(*main, *cables);
    ASSERT_TRUE(run(Command::EditClear));
    EXPECT_EQ(name->text(), "");
    EXPECT_TRUE(enabled(Command::RecordSave));
    expectOfferedItemsAreTheWindows(*main, *cables);

    PresetEditorShow(5);
    QApplication::processEvents();
    auto* presets = qobject_cast<F_PstEdit*>(gPresetForm.data());
    ASSERT_TRUE(presets);
    presets->Txt_UsrData->setFocus();
    QTest::keyClicks(presets->Txt_UsrData, "Quad");
    expectItemsFollowTheWindow(*main, presets);
    expectOfferedItemsAreTheWindows(*main, *presets);
    ASSERT_TRUE(run(Command::EditClear));
    EXPECT_EQ(presets->Txt_UsrData->toPlainText(), "");
    EXPECT_TRUE(enabled(Command::RecordSave));
}

}  // namespace
