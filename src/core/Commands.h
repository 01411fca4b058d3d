#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

// Every command the main window's menus, toolbar and shortcuts give, in the user's terms.
enum class Command : qint16 {
    // File
    NewDatabase,
    OpenDatabase,
    CloseDatabase,
    SaveDatabaseAs,
    DatabaseAdmin,
    PrintLabels,
    PrintReport,
    Recent1,
    Recent2,
    Recent3,
    Recent4,
    Recent5,
    Recent6,
    Recent7,
    Recent8,
    Recent9,
    Recent10,
    Exit,
    // File > Database Import/Convert
    ImportDatabases,
    ImportDistribution,
    ConvertWindows1,
    ConvertDos,
    // Edit
    EditUndo,
    EditCut,
    EditCopy,
    EditPaste,
    EditClear,
    // View
    ViewUser1,
    ViewUser2,
    ViewUser3,
    ViewUser4,
    ViewLibrary,
    ViewTempStore,
    ViewPrintQueue,
    // Record
    RecordSave,
    RecordUndo,
    AllowEdit,
    RecordAddNew,
    RecordAddCopy,
    RecordCopyTo,
    RecordDelete,
    SearchReplace,
    SelectAll,
    Select,
    ClearSelection,
    TagAll,
    ToggleTag,
    Tag,
    UnTag,
    UnTagAll,
    Sort,
    UnDelete,
    // Find/Goto
    JumpTo,
    Find,
    FindFirst,
    FindPrevious,
    FindNext,
    FindLast,
    GotoTagged,
    GotoFirstTagged,
    GotoPreviousTagged,
    GotoNextTagged,
    GotoLastTagged,
    GotoFirstUnprinted,
    GotoPreviousUnprinted,
    GotoNextUnprinted,
    GotoLastUnprinted,
    MatchSingleLabel,
    MatchLabelGrid,
    MatchWiring,
    // Columns
    CopyAllWiring,
    PasteAllWiring,
    ColumnClear,
    ColumnHide,
    ColumnsUnhide,
    ColumnAutoSize,
    ColumnsAutoSize,
    ColumnsReset,
    ColumnsFont,
    ColumnsOptions,
    InsertCableData,
    InsertAConnectorData,
    InsertBConnectorData,
    CopyAConnectorToB,
    CopyBConnectorToA,
    SwapConnectors,
    CopyAJumperingToB,
    CopyBJumperingToA,
    SwapJumpering,
    InsertDefaultWiringId,
    // Rows/Cells
    CellInsert,
    CellClear,
    CellCopy,
    CellPaste,
    CellDelete,
    CellMoveUp,
    CellMoveDown,
    RowInsert,
    RowClear,
    RowCopy,
    RowPaste,
    RowDelete,
    RowMoveUp,
    RowMoveDown,
    // Tools
    UniqueOptions,
    IncDecOptions,
    Options,
    // The product family
    DecibelCalculator,
    BlockDesigner,
    Notepad,
    // Window
    Cascade,
    TileHorizontal,
    TileVertical,
    ArrangeIcons,
    // Help
    HelpContents,
    HelpSearch,
    QuickStart,
    Questions,
    Support,
    About,
    // The library popup of View > Cable and Connector Library
    CableLibrary,
    ConnectorLibrary,
    PresetCableTechnical,
    PresetCablePairs,
    PresetConnectorTechnical,
    PresetConnectorPins,
    PresetWiringSignals,
    PresetEndAttributes,
    // The toolbar's own: a new or existing database, and the views of the active child's database
    CreateDatabase,
    ShowSingleLabel,
    ShowLabelGrid,
    ShowLayouts,
    ShowWiring,
    ShowSchematic,
    ShowProperties,
    ShowEquipment,
    ShowNotes,
    ShowSignals,
    Count
};

inline constexpr int kCommandCount = int(Command::Count);

// Who carries a command out: the main window, or the active child window (the main window beeps
// when there is none, or with ChildQuiet does nothing).
enum class CommandReceiver { Main, Child, ChildQuiet };

// One row of the command table: a command, or a separator ("-" caption) or submenu of a menu.
// The rows of a menu stand in its order; a command of no menu (a toolbar button's) has menu "".
// Separator and submenu rows carry Command::Count.
struct CommandDesign {
    Command command;
    const char* menu;
    const char* caption;
    const char* shortcut = "";
    CommandReceiver receiver = CommandReceiver::Main;
    bool enabled = true;  // at design, before any state is applied
    bool visible = true;
    const char* submenu = "";
};

// The command table: the one place where a command meets its menu position.
const std::vector<CommandDesign>& CommandTable();
// The command's row.
const CommandDesign& CommandDesignOf(Command command);
// The position of the command's item in its menu, separators counted; -1 for no menu.
qint16 CommandMenuPosition(Command command);
// The command as the user names what it does: its caption without its access key and dots
// ("Print Vosta Labels"); the recent files' and the view slots' items by what they do.
QString CommandActionName(Command command);
// True for the rows that are commands (not separators or submenus).
bool IsCommandRow(const CommandDesign& row);
// The commands from `first` to `last`, both included, in their order.
std::vector<Command> CommandsFromTo(Command first, Command last);
