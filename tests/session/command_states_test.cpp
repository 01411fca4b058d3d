/*
 * Pins, for eight situations of the program, which commands of the active window are enabled,
 * which toolbar buttons are shown and how the Record menu is titled. Each row of kCases is one run
 * of the test: open brings the program into the situation, then enabledCommands and shownButtons
 * write the main window's state as comma-separated names to compare with the row's strings. The
 * strings depend on order, the first following the command table and the second the Command
 * values, so moving, adding or renaming a command can change the expected text.
 */
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <map>
#include <gtest/gtest.h>

#include "core/ChildCommands.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "labels/grid/F_CLGrid.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"

namespace {

// The main situations of the program, each with the commands of the active window it enables.
enum class Situation {
    // The main window alone, with no child window opened.
    NoDatabase,
    LabelGrid,
    // The same grid as LabelGrid, with editing switched on after it has opened.
    LabelGridEditing,
    // The same grid opened while four fields of the slot are 0, which takes away the commands that
    // change labels.
    ReadOnlyLabelGrid,
    SingleLabel,
    Equipment,
    Signals,
    Schematic
};

// One parameter of the test: the situation to open and the three things expected of the main
// window afterwards.
struct SituationCase {
    Situation situation;
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The commands of the active window that are enabled, by name; "[x]" after the one checked.
    const char* enabled;
    // The toolbar buttons of commands that are shown.
    const char* buttons;
    // The title is compared as it is stored, with the ampersand that marks its shortcut letter.
    const char* recordCaption;
};

// Adjacent literals are joined by the compiler, so a piece that continues on the next line must
// end in a comma and a space. LabelGridEditing differs from LabelGrid by the check mark on Allow
// Editing and Changes and by Search & Replace, which is in both of its lists. The two lists of a
// row need not agree: Signals shows the button for Sort Vosta Labels without enabling that
// command.
const SituationCase kCases[] = {
    {Situation::NoDatabase, "NoDatabase", "",
     "Cable and Connector Library, Temp Store, Label Print Queue, New/Create Database", "&Record"},
    {Situation::LabelGrid, "LabelGrid",
     "Print Vosta Labels, Print Report/Export, Copy, Allow Editing and Changes, Add New/Blank, Add Copy, "
     "Copy current To, Delete, Select All, Select, Tag All Vosta Labels, Toggle Current Tag Setting, Tag, "
     "UnTag, UnTag All Vosta Labels, Sort Vosta Labels, Jump to Vosta Label, Find, Find First, "
     "Find Previous, Find Next, Find Last, Go To Specific Tagged Vosta Label, "
     "Go To First Tagged Vosta Label, Go To Previous Tagged Vosta Label, Go To Next Tagged Vosta Label, "
     "Go To Last Tagged Vosta Label, Go To First UnPrinted Vosta Label, "
     "Go To Previous UnPrinted Vosta Label, Go To Next UnPrinted Vosta Label, "
     "Go To Last UnPrinted Vosta Label, Hide Current Column, Un Hide all Columns, "
     "Auto Size Current Column, Auto Size all Columns, Reset all Columns, Set Column Font (all), "
     "Set Column Options (All), Set Unique Options, Set Inc/Dec Options",
     "Print Vosta Labels, Cable and Connector Library, Temp Store, Label Print Queue, "
     "Allow Editing and Changes, Add New/Blank, Add Copy, Sort Vosta Labels, Find, Find First, "
     "Find Previous, Find Next, Find Last, New/Create Database, 1 Vosta Label, Multiple Vosta Labels, "
     "Vosta Label Layouts, Wiring, Zepora, Properties, Equipment Editor, Notes, Signals",
     "Vosta&Label"},
    {Situation::LabelGridEditing, "LabelGridEditing",
     "Print Vosta Labels, Print Report/Export, Copy, Allow Editing and Changes[x], Add New/Blank, "
     "Add Copy, Copy current To, Delete, Search & Replace, Select All, Select, Tag All Vosta Labels, "
     "Toggle Current Tag Setting, Tag, UnTag, UnTag All Vosta Labels, Sort Vosta Labels, "
     "Jump to Vosta Label, Find, Find First, Find Previous, Find Next, Find Last, "
     "Go To Specific Tagged Vosta Label, Go To First Tagged Vosta Label, "
     "Go To Previous Tagged Vosta Label, Go To Next Tagged Vosta Label, Go To Last Tagged Vosta Label, "
     "Go To First UnPrinted Vosta Label, Go To Previous UnPrinted Vosta Label, "
     "Go To Next UnPrinted Vosta Label, Go To Last UnPrinted Vosta Label, Hide Current Column, "
     "Un Hide all Columns, Auto Size Current Column, Auto Size all Columns, Reset all Columns, "
     "Set Column Font (all), Set Column Options (All), Set Unique Options, Set Inc/Dec Options",
     "Print Vosta Labels, Cable and Connector Library, Temp Store, Label Print Queue, "
     "Allow Editing and Changes, Add New/Blank, Add Copy, Search & Replace, Sort Vosta Labels, Find, "
     "Find First, Find Previous, Find Next, Find Last, New/Create Database, 1 Vosta Label, "
     "Multiple Vosta Labels, Vosta Label Layouts, Wiring, Zepora, Properties, Equipment Editor, Notes, "
     "Signals",
     "Vosta&Label"},
    {Situation::ReadOnlyLabelGrid, "ReadOnlyLabelGrid",
     "Print Vosta Labels, Print Report/Export, Copy, Copy current To, Select All, Select, "
     "Tag All Vosta Labels, Toggle Current Tag Setting, Tag, UnTag, UnTag All Vosta Labels, "
     "Sort Vosta Labels, Jump to Vosta Label, Find, Find First, Find Previous, Find Next, Find Last, "
     "Go To Specific Tagged Vosta Label, Go To First Tagged Vosta Label, "
     "Go To Previous Tagged Vosta Label, Go To Next Tagged Vosta Label, Go To Last Tagged Vosta Label, "
     "Go To First UnPrinted Vosta Label, Go To Previous UnPrinted Vosta Label, "
     "Go To Next UnPrinted Vosta Label, Go To Last UnPrinted Vosta Label, Hide Current Column, "
     "Un Hide all Columns, Auto Size Current Column, Auto Size all Columns, Reset all Columns, "
     "Set Column Font (all), Set Column Options (All), Set Unique Options, Set Inc/Dec Options",
     "Print Vosta Labels, Cable and Connector Library, Temp Store, Label Print Queue, Sort Vosta Labels, "
     "Find, Find First, Find Previous, Find Next, Find Last, New/Create Database, 1 Vosta Label, "
     "Multiple Vosta Labels, Vosta Label Layouts, Wiring, Zepora, Properties, Equipment Editor, Notes, "
     "Signals",
     "Vosta&Label"},
    {Situation::SingleLabel, "SingleLabel",
     "Print Vosta Labels, Print Report/Export, Copy, Allow Editing and Changes, Add New/Blank, Add Copy, "
     "Copy current To, Delete, Tag All Vosta Labels, Toggle Current Tag Setting, Tag, UnTag, "
     "UnTag All Vosta Labels, Sort Vosta Labels, Find, Find First, Find Previous, Find Next, Find Last, "
     "Go To Specific Tagged Vosta Label, Go To First Tagged Vosta Label, "
     "Go To Previous Tagged Vosta Label, Go To Next Tagged Vosta Label, Go To Last Tagged Vosta Label, "
     "Go To First UnPrinted Vosta Label, Go To Previous UnPrinted Vosta Label, "
     "Go To Next UnPrinted Vosta Label, Go To Last UnPrinted Vosta Label, "
     "Match with Multiple Vosta Label View, Set Unique Options, Set Inc/Dec Options",
     "Print Vosta Labels, Cable and Connector Library, Temp Store, Label Print Queue, "
     "Allow Editing and Changes, Add New/Blank, Add Copy, Sort Vosta Labels, Find, Find First, "
     "Find Previous, Find Next, Find Last, New/Create Database, 1 Vosta Label, Multiple Vosta Labels, "
     "Vosta Label Layouts, Wiring, Zepora, Properties, Equipment Editor, Notes, Signals",
     "Vosta&Label"},
    {Situation::Equipment, "Equipment", "Allow Editing and Changes, Add New/Blank, Add Copy, Delete, Search & Replace",
     "Print Vosta Labels, Cable and Connector Library, Temp Store, Label Print Queue, "
     "Allow Editing and Changes, Add New/Blank, Add Copy, Search & Replace, Sort Vosta Labels, Find, "
     "New/Create Database, 1 Vosta Label, Multiple Vosta Labels, Vosta Label Layouts, Wiring, Zepora, "
     "Properties, Equipment Editor, Notes, Signals",
     "Equipment"},
    {Situation::Signals, "Signals", "Allow Editing and Changes, Add New/Blank, Add Copy, Delete",
     "Print Vosta Labels, Cable and Connector Library, Temp Store, Label Print Queue, "
     "Allow Editing and Changes, Add New/Blank, Add Copy, Sort Vosta Labels, New/Create Database, "
     "1 Vosta Label, Multiple Vosta Labels, Vosta Label Layouts, Wiring, Zepora, Properties, "
     "Equipment Editor, Notes, Signals",
     "Signals"},
    {Situation::Schematic, "Schematic", "Print Vosta Labels, Allow Editing and Changes, Find",
     "Print Vosta Labels, Cable and Connector Library, Temp Store, Label Print Queue, "
     "Allow Editing and Changes, Find, New/Create Database, 1 Vosta Label, Multiple Vosta Labels, "
     "Vosta Label Layouts, Wiring, Zepora, Properties, Equipment Editor, Notes, Signals",
     "Zepora"},
};

// Runs on the slot fixture, whose kSlot and main it uses, with one row of kCases as its parameter.
class CommandStates : public LabelSlotTest, public ::testing::WithParamInterface<SituationCase> {
protected:
    void open(Situation situation)
    {
        // This case creates and shows the main window itself and returns before the slot is
        // touched, so no database or child window is involved.
        if (situation == Situation::NoDatabase) {
            main = std::make_unique<F_Main>();
            main->show();
            QApplication::processEvents();
            return;
        }
        // A reference, so the assignments here and the clearing of the rights below go straight
        // into the global slot. These values are in place before a window opens on it.
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.EQCORVIS = "ABCDEFGHIJKLMNOPQRSTUVWXY";
        slot.EquipCurrentPC = -1;
        // Lists the situations that have a window kind of their own. The three label grid
        // situations are left out on purpose: the lookup fails for them and they go on to the grid
        // below. A new situation that is in neither group would open a plain label grid.
        const std::map<Situation, qint16> windowKinds = {
            {Situation::SingleLabel, kKindSingleLabel},
            {Situation::Equipment, kKindEquipment},
            {Situation::Signals, kKindSignals},
            {Situation::Schematic, kKindSchematic},
        };
        if (const auto window = windowKinds.find(situation); window != windowKinds.end()) {
            openLargeSlotWindow(window->second);
            return;
        }
        openLargeSlotDatabase("large.CLD");
        // Done after the database is opened and before the grid is, so the grid finds the four
        // fields already 0 when it is created.
        if (situation == Situation::ReadOnlyLabelGrid)
            slot.PUZZAA = slot.PUZZAE = slot.PUZZAD = slot.PUZZSE = 0;
        F_CLGrid* grid = openGrid();
        // Editing needs an open grid to act on, so this comes last.
        if (situation == Situation::LabelGridEditing)
            allowEditing(*grid);
    }

    // The commands the active window's state drives that are enabled.
    QString enabledCommands() const
    {
        QStringList enabled;
        // The table also has rows that are not commands, which are skipped. So are commands the
        // main window receives itself, as they are not the active window's; this is why NoDatabase
        // expects an empty string although its toolbar shows buttons.
        for (const CommandDesign& row : CommandTable()) {
            if (!IsCommandRow(row) || row.receiver == CommandReceiver::Main)
                continue;
            // The action is used at once, so each row that passes the filter must have one in the
            // main window.
            const QAction* action = main->commandAction(row.command);
            if (action->isEnabled())
                enabled << CommandActionName(row.command) + (action->isChecked() ? "[x]" : "");
        }
        return enabled.join(", ");
    }

    QString shownButtons() const
    {
        QStringList shown;
        // Goes through the Command values from 0 instead of the table, and includes the main
        // window's own commands. Not each command needs a button, hence the test for null below.
        for (int c = 0; c < kCommandCount; ++c) {
            const QToolButton* button = main->commandButton(Command(c));
            // isHidden tells whether the button itself has been hidden; isVisible would also be
            // false when a parent is not on screen.
            if (button && !button->isHidden())
                shown << CommandActionName(Command(c));
        }
        return shown.join(", ");
    }
};

// Each situation enables the same commands of the menus, shows the same buttons and names the
// Record menu alike.
TEST_P(CommandStates, EnableTheCommandsOfTheActiveWindow)
{
    const SituationCase& expected = GetParam();
    open(expected.situation);
    // Gives the event loop 100 ms to deliver pending activations and updates, so that the states
    // read below have settled.
    QTest::qWait(100);
    EXPECT_EQ(enabledCommands(), expected.enabled);
    EXPECT_EQ(shownButtons(), expected.buttons);
    EXPECT_EQ(main->topMenu("MR")->title(), expected.recordCaption);
}

// Names each run after its case, for example
// Situations/CommandStates.EnableTheCommandsOfTheActiveWindow/LabelGrid, so a failure shows the
// situation instead of an index.
INSTANTIATE_TEST_SUITE_P(Situations, CommandStates, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
