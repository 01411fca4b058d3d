#include "shell/F_Main.h"

#include <QMenu>
#include <QMdiSubWindow>

#include "conversion/CW1Utils.h"
#include "conversion/fm_dbutils.h"
#include "core/ChildWindow.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_Help.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_System.h"
#include "platform/prompts/UserAction.h"
#include "designtools/decibel/FM_DBTables.h"
#include "designtools/designer/FM_BlockBlder.h"
#include "labels/base/LabelsPrint.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Yields.h"
#include "shell/FM_HelpAbout.h"
#include "shell/FM_Options.h"
#include "shell/ImportWindows.h"
#include "shell/ToolbarDesign.h"
#include "shell/f_CVNotepad.h"

using enum Command;

namespace {

// Help topics of the Help menu's pages.
constexpr int kQuickStartTopic = 22;
constexpr int kQuestionsTopic = 7;
constexpr int kSupportTopic = 8;

// The window kind each view button of the toolbar opens for the active child's database.
constexpr std::pair<Command, SlotWindowKind> kViewButtons[] = {
    {ShowSingleLabel, kKindSingleLabel}, {ShowLabelGrid, kKindLabelGrid}, {ShowLayouts, kKindLayouts},
    {ShowWiring, kKindWiring},           {ShowSchematic, kKindSchematic}, {ShowProperties, kKindProperties},
    {ShowEquipment, kKindEquipment},     {ShowNotes, kKindNotes},         {ShowSignals, kKindSignals},
};

// The preset each preset item of the library popup opens the preset editor on.
constexpr std::pair<Command, qint16> kPresets[] = {
    {PresetCableTechnical, 4}, {PresetCablePairs, 5},    {PresetConnectorTechnical, 6},
    {PresetConnectorPins, 7},  {PresetWiringSignals, 8}, {PresetEndAttributes, 3},
};

template <typename Value, std::size_t N>
const Value* lookUp(const std::pair<Command, Value> (&table)[N], Command command)
{
    for (const auto& [key, value] : table)
        if (key == command)
            return &value;
    return nullptr;
}

int recentIndex(Command command) { return int(command) - int(Recent1); }

}  // namespace

// One action per command, in its menu at its place in the command table; separators and
// submenus stand between them.  The actions of the toolbar's own commands are in no menu.
void F_Main::buildCommandActions()
{
    for (const CommandDesign& row : CommandTable()) {
        QMenu* menu = *row.menu ? topMenu(row.menu) : nullptr;
        if (!IsCommandRow(row)) {
            QAction* item = *row.submenu ? menu->addMenu(topMenu(row.submenu)) : menu->addSeparator();
            item->setEnabled(row.enabled);
            continue;
        }
        auto* action = new QAction(row.caption, this);
        action->setShortcut(QKeySequence(row.shortcut));
        action->setEnabled(row.enabled);
        action->setVisible(row.visible);
        if (menu)
            menu->addAction(action);
        connect(action, &QAction::triggered, this, [this, command = row.command] { giveCommand(command); });
        actions_[int(row.command)] = action;
    }
}

QToolButton* F_Main::commandButton(Command command) const
{
    const int button = ToolbarButtonOf(command);
    return button < 0 ? nullptr : Img_TBar[button];
}

// The one entry of the user's commands: a menu item, its shortcut, a toolbar button.  While a
// command yields (a progress, a question it waits on) another command is refused, and a close
// asked meanwhile waits until the running command has ended (YieldScope): the windows take no
// input but the running command's Cancel and what it opened.  A failure while the command runs
// is said on the status line once, by the command's name (UserAction).
void F_Main::giveCommand(Command command, bool fromToolbar)
{
    if (Yielding())
        return;
    const UserAction action(CommandActionName(command));
    if (fromToolbar)
        runToolbarButton(ToolbarButtonOf(command));
    else
        runCommand(command);
}

void F_Main::runCommand(Command command)
{
    const CommandReceiver receiver = CommandDesignOf(command).receiver;
    if (receiver != CommandReceiver::Main) {
        forwardToChild(command, receiver == CommandReceiver::Child);
        return;
    }
    for (auto run :
         {&F_Main::runFileCommand, &F_Main::runImportCommand, &F_Main::runViewCommand, &F_Main::runToolsCommand,
          &F_Main::runWindowCommand, &F_Main::runHelpCommand, &F_Main::runLibraryCommand, &F_Main::runSlotViewCommand})
        if ((this->*run)(command))
            return;
}

// A data command goes to the active child; without one the main window beeps, or with
// `beepWithoutChild` false does nothing at all.
void F_Main::forwardToChild(Command command, bool beepWithoutChild)
{
    ChildWindow* child = activeChild();
    if (!child) {
        if (beepWithoutChild)
            Beep();
        return;
    }
    TriggerCommand(*child, command);
}

bool F_Main::runFileCommand(Command command)
{
    switch (command) {
    case NewDatabase:
    case OpenDatabase: {
        qint16 savedPointer = 0;
        XHourglass(true, savedPointer);
        DoEvents();
        core.openDatabase(QString());
        XHourglass(false, savedPointer);
        return true;
    }
    case CloseDatabase:
    case SaveDatabaseAs:
        chooseSlot(command == SaveDatabaseAs);
        return true;
    case DatabaseAdmin:
        DBUtilsShowModal(this);
        return true;
    case Exit:
        close();
        return true;
    case CreateDatabase:
        core.openDatabase(QString());
        return true;
    default:
        break;
    }
    const int recent = recentIndex(command);
    if (recent < 0 || recent >= kRecentFiles)
        return false;
    if (!gMRU[recent].isEmpty())
        core.openDatabase(gMRU[recent]);
    return true;
}

// Import and conversion: the only commands with their own error trap.
bool F_Main::runImportCommand(Command command)
{
    if (command != ImportDatabases && command != ImportDistribution && command != ConvertWindows1
        && command != ConvertDos)
        return false;
    try {
        if (command == ImportDatabases)
            ImportDBasesShow();
        else if (command == ImportDistribution)
            ImportCLDFShow();
        else if (command == ConvertWindows1)
            CW1Utils().W1toW2_DBConvert();
        else
            CW1Utils().DOStoW2_DBConvert();
    } catch (const std::exception& error) {
        ELogTrapped(error, "MFC_Cmds_Click");
    }
    return true;
}

// The View menu's entries of the slots, the library and the print queue are enabled exactly
// while what they show is open: their toolbar buttons do nothing meanwhile.
bool F_Main::runViewCommand(Command command)
{
    const bool userSlot = command >= ViewUser1 && command <= ViewUser4;
    if (!userSlot && command != ViewTempStore && command != ViewLibrary && command != ViewPrintQueue)
        return false;
    if (!commandAction(command)->isEnabled())
        return true;
    if (userSlot)
        chooseView(qint16(int(command) - int(ViewUser1)));
    else if (command == ViewTempStore)
        chooseView(kTempStoreSlot);
    else if (command == ViewLibrary)
        popupHiddenMenu("MH3");
    else
        LabelsPrintStart(this, true);
    return true;
}

bool F_Main::runToolsCommand(Command command)
{
    switch (command) {
    case Options: {
        FM_Options options(this);
        options.exec();
        return true;
    }
    case DecibelCalculator:
        DBTablesShowModal(this);
        return true;
    case BlockDesigner:
        BlockBuilderShowModal(this);
        return true;
    case Notepad:
        NotepadShow();
        return true;
    default:
        return false;
    }
}

// Showing, moving and sizing a window runs its handlers, which may yield or close a window: an
// arrangement is one command, so that a close asked meanwhile waits until it has ended.
bool F_Main::runWindowCommand(Command command)
{
    if (command != Cascade && command != TileHorizontal && command != TileVertical && command != ArrangeIcons)
        return false;
    const YieldScope arranging;
    if (command == Cascade)
        mdi_->cascadeSubWindows();
    else if (command == TileHorizontal)
        tileSubWindows(Qt::Vertical);
    else if (command == TileVertical)
        tileSubWindows(Qt::Horizontal);
    else
        arrangeIcons();
    return true;
}

bool F_Main::runHelpCommand(Command command)
{
    switch (command) {
    case HelpContents:
        HelpShowContents();
        return true;
    case HelpSearch:
        HelpShowSearch();
        return true;
    case QuickStart:
        HelpShowTopic(kQuickStartTopic);
        return true;
    case Questions:
        HelpShowTopic(kQuestionsTopic);
        return true;
    case Support:
        HelpShowTopic(kSupportTopic);
        return true;
    case About: {
        FM_HelpAbout about(this);
        about.exec();
        return true;
    }
    default:
        return false;
    }
}

// The library editors, and the preset editor on the preset of the editor's own list.
bool F_Main::runLibraryCommand(Command command)
{
    if (command == CableLibrary || command == ConnectorLibrary) {
        CCDB_ShowEditor(command == CableLibrary ? 1 : 2);
        return true;
    }
    const qint16* preset = lookUp(kPresets, command);
    if (preset)
        PresetEditorShow(*preset);
    return preset != nullptr;
}

// Another view of the active child's database; nothing at all without one.
bool F_Main::runSlotViewCommand(Command command)
{
    const SlotWindowKind* kind = lookUp(kViewButtons, command);
    if (!kind)
        return false;
    ChildWindow* child = activeChild();
    if (child && SlotIsValid(child->IMyIndex))
        core.showWindow(child->IMyIndex, *kind);
    return true;
}

// ---- toolbar ----

void F_Main::SSCmdExternClick(int n)
{
    if (n >= 0 && n < kToolbarButtons)
        runToolbarButton(n);
}

// A button gives its command whatever the state of its menu item, but a view of the active
// child's database needs a child of a database; the keyboard's focus then goes back to the child.
void F_Main::runToolbarButton(int n)
{
    setToolbarPicture(n, ToolbarNormalPicture(n));
    const Command command = kToolbarDesign[n].command;
    if (lookUp(kViewButtons, command)) {
        ChildWindow* child = activeChild();
        if (!child || !SlotIsValid(child->IMyIndex))
            return;
    }
    runCommand(command);
    returnFocusAfterCommand();
}
