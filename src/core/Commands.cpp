#include "core/Commands.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace {

using enum Command;
constexpr bool kOff = false;
constexpr CommandReceiver kMain = CommandReceiver::Main;
constexpr CommandReceiver kChild = CommandReceiver::Child;
constexpr CommandReceiver kChildQuiet = CommandReceiver::ChildQuiet;

CommandDesign separator(const char* menu) { return {Count, menu, "-"}; }
CommandDesign submenu(const char* menu, const char* caption, const char* name)
{
    return {Count, menu, caption, "", kMain, true, true, name};
}
// A command of the active child window, disabled until a window's state enables it.
CommandDesign child(Command command, const char* menu, const char* caption, const char* shortcut = "")
{
    return {command, menu, caption, shortcut, kChild, kOff};
}

std::vector<CommandDesign> buildTable()
{
    std::vector<CommandDesign> t = {
        {NewDatabase, "MF", "&New Database...", "Ctrl+N"},
        {OpenDatabase, "MF", "&Open Database...", "Ctrl+O"},
        {CloseDatabase, "MF", "&Close Database...", "", kMain, kOff},
        {SaveDatabaseAs, "MF", "Rena&me/SaveAs...", "", kMain, kOff},
        separator("MF"),
        submenu("MF", "Database &Import/Convert", "MFC"),
        {DatabaseAdmin, "MF", "Database &Admin"},
        separator("MF"),
        {PrintLabels, "MF", "&Print Vosta Labels...", "Ctrl+P", kChildQuiet, kOff},
        {PrintReport, "MF", "Print &Report/Export...", "", kChildQuiet, kOff},
        separator("MF"),
        {Recent1, "MF", "&1.", "", kMain, kOff},
        {Recent2, "MF", "&2.", "", kMain, kOff},
        {Recent3, "MF", "&3.", "", kMain, kOff},
        {Recent4, "MF", "&4.", "", kMain, kOff},
        {Recent5, "MF", "&5."},
        {Recent6, "MF", "&6."},
        {Recent7, "MF", "&7."},
        {Recent8, "MF", "&8."},
        {Recent9, "MF", "&9."},
        {Recent10, "MF", "&10."},
        separator("MF"),
        {Exit, "MF", "E&xit"},

        {ImportDatabases, "MFC", "Import Text, Ascii, E&xcel and Common Databases"},
        {ImportDistribution, "MFC", "Import Vosta Labels Distribution Format", "", kMain, kOff},
        {ConvertWindows1, "MFC", "Convert Vosta Labels Windows Ver. &1..."},
        {ConvertDos, "MFC", "Convert Vosta Labels DOS &Database..."},

        child(EditUndo, "ME_", "&Undo", "Ctrl+Z"),
        separator("ME_"),
        child(EditCut, "ME_", "Cu&t", "Ctrl+X"),
        child(EditCopy, "ME_", "&Copy", "Ctrl+C"),
        child(EditPaste, "ME_", "&Paste", "Ctrl+V"),
        child(EditClear, "ME_", "Cle&ar"),

        {ViewUser1, "MV", "&1.", "", kMain, kOff},
        {ViewUser2, "MV", "&2", "", kMain, kOff},
        {ViewUser3, "MV", "&3", "", kMain, kOff},
        {ViewUser4, "MV", "&4", "", kMain, kOff},
        separator("MV"),
        {ViewLibrary, "MV", "Cable and Connector L&ibrary", "", kMain, kOff},
        separator("MV"),
        {ViewTempStore, "MV", "&Temp Store", "", kMain, kOff},
        {ViewPrintQueue, "MV", "&Label Print Queue", "", kMain, kOff},

        child(RecordSave, "MR", "&Save", "Ctrl+S"),
        child(RecordUndo, "MR", "&Undo Changes"),
        separator("MR"),
        child(AllowEdit, "MR", "Allow &Editing and Changes", "Ctrl+E"),
        child(RecordAddNew, "MR", "&Add New/Blank", "Ctrl+A"),
        child(RecordAddCopy, "MR", "Add Copy", "Ctrl+Y"),
        child(RecordCopyTo, "MR", "&Copy current To", "Ctrl+B"),
        child(RecordDelete, "MR", "&Delete", "Ctrl+D"),
        child(SearchReplace, "MR", "&Search && Replace...", "Ctrl+M"),
        separator("MR"),
        child(SelectAll, "MR", "Select All"),
        child(Select, "MR", "Select ..."),
        child(ClearSelection, "MR", "Clear Selection"),
        separator("MR"),
        child(TagAll, "MR", "Tag All Vosta Labels"),
        child(ToggleTag, "MR", "Toggle Current Tag Setting", "Ctrl+T"),
        child(Tag, "MR", "Tag ..."),
        child(UnTag, "MR", "UnTag ..."),
        child(UnTagAll, "MR", "UnTag All Vosta Labels"),
        separator("MR"),
        child(Sort, "MR", "So&rt Vosta Labels", "Ctrl+G"),
        separator("MR"),
        child(UnDelete, "MR", "UnDelete"),

        child(JumpTo, "MI", "Jump to Vosta Label", "Ctrl+J"),
        separator("MI"),
        child(Find, "MI", "F&ind...", "Ctrl+F"),
        child(FindFirst, "MI", "Find &First"),
        child(FindPrevious, "MI", "Find &Previous"),
        child(FindNext, "MI", "Find &Next"),
        child(FindLast, "MI", "Find &Last"),
        separator("MI"),
        child(GotoTagged, "MI", "Go To Specific Tagged Vosta Label", "Ctrl+Q"),
        child(GotoFirstTagged, "MI", "Go To First Tagged Vosta Label", "Shift+F1"),
        child(GotoPreviousTagged, "MI", "Go To Previous Tagged Vosta Label", "Shift+F2"),
        child(GotoNextTagged, "MI", "Go To Next Tagged Vosta Label", "Shift+F3"),
        child(GotoLastTagged, "MI", "Go To Last Tagged Vosta Label", "Shift+F4"),
        separator("MI"),
        child(GotoFirstUnprinted, "MI", "Go To First UnPrinted Vosta Label", "Shift+F5"),
        child(GotoPreviousUnprinted, "MI", "Go To Previous UnPrinted Vosta Label", "Shift+F6"),
        child(GotoNextUnprinted, "MI", "Go To Next UnPrinted Vosta Label", "Shift+F7"),
        child(GotoLastUnprinted, "MI", "Go To Last UnPrinted Vosta Label", "Shift+F8"),
        separator("MI"),
        child(MatchSingleLabel, "MI", "Match with &Single Vosta Label View", "F2"),
        child(MatchLabelGrid, "MI", "Match with &Multiple Vosta Label View", "F3"),
        child(MatchWiring, "MI", "Match with &Wiring View", "F4"),

        child(CopyAllWiring, "MC", "Cop&y All Wiring Data", "F5"),
        child(PasteAllWiring, "MC", "Pas&te All Wiring Data", "F6"),
        child(ColumnClear, "MC", "Clear Column"),
        child(ColumnHide, "MC", "&Hide Current Column"),
        child(ColumnsUnhide, "MC", "Un Hide all Columns"),
        child(ColumnAutoSize, "MC", "Auto Size Current Column"),
        child(ColumnsAutoSize, "MC", "Auto Size all Columns"),
        child(ColumnsReset, "MC", "Reset all Columns"),
        child(ColumnsFont, "MC", "Set Column Font (all)"),
        child(ColumnsOptions, "MC", "Set Column Options (All)"),
        separator("MC"),
        child(InsertCableData, "MC", "Insert &Cable Data"),
        child(InsertAConnectorData, "MC", "Insert &A Connector Data"),
        child(InsertBConnectorData, "MC", "Insert &B Connector Data"),
        child(CopyAConnectorToB, "MC", "Copy A Connector Data to B"),
        child(CopyBConnectorToA, "MC", "Copy B Connector Data to A"),
        child(SwapConnectors, "MC", "Swap A and B Connector Data"),
        child(CopyAJumperingToB, "MC", "Copy A Jumpering to B"),
        child(CopyBJumperingToA, "MC", "Copy B Jumpering to A"),
        child(SwapJumpering, "MC", "Swap A and B Jumpering"),
        child(InsertDefaultWiringId, "MC", "Insert Default Wiring &ID"),

        child(CellInsert, "MDE_", "Insert Cell", "Shift+Ins"),
        child(CellClear, "MDE_", "Clear Cell", "F7"),
        child(CellCopy, "MDE_", "Copy Cell", "F8"),
        child(CellPaste, "MDE_", "Paste Cell", "F9"),
        child(CellDelete, "MDE_", "Delete Cell", "Shift+Del"),
        child(CellMoveUp, "MDE_", "Move Cell Up", "F11"),
        child(CellMoveDown, "MDE_", "Move Cell Down", "F12"),
        child(RowInsert, "MDE_", "Insert Row", "Ctrl+I"),
        child(RowClear, "MDE_", "Clear Row", "Ctrl+L"),
        child(RowCopy, "MDE_", "Copy Row", "Ctrl+R"),
        child(RowPaste, "MDE_", "Paste Row", "Ctrl+W"),
        child(RowDelete, "MDE_", "Delete Row", "Ctrl+K"),
        child(RowMoveUp, "MDE_", "Move Row Up", "Ctrl+U"),
        child(RowMoveDown, "MDE_", "Move Row Down", "Ctrl+H"),

        child(UniqueOptions, "MT", "Set &Unique Options"),
        child(IncDecOptions, "MT", "Set &Inc/Dec Options"),
        separator("MT"),
        {Options, "MT", "&Options/Setup"},

        {DecibelCalculator, "CV", "Corvanta\u00AE &Decibel Calculator"},
        {BlockDesigner, "CV", "Corvanta\u00AE &Block Designer"},
        {Notepad, "CV", "Corvanta\u00AE &Notes"},

        {Cascade, "MW", "&Cascade"},
        {TileHorizontal, "MW", "Tile &Horizontal"},
        {TileVertical, "MW", "Tile &Vertical"},
        {ArrangeIcons, "MW", "&Arrange Icons"},
        separator("MW"),
        submenu("MW", "&Windows", "MWL"),

        {HelpContents, "MHLP", "&Contents and Search"},
        {HelpSearch, "MHLP", "&Search", "", kMain, true, false},
        {QuickStart, "MHLP", "&Zepora Quick Start"},
        {Questions, "MHLP", "&Frequently Asked Questions"},
        {Support, "MHLP", "&Technical Support"},
        separator("MHLP"),
        {About, "MHLP", "&About...."},

        {CableLibrary, "MH3", "C&able Library"},
        {ConnectorLibrary, "MH3", "C&onnector Library"},
        separator("MH3"),
        {PresetCableTechnical, "MH3", "Preset: Cable Technical Data"},
        {PresetCablePairs, "MH3", "Preset: Cable Pair/Conductor Data"},
        separator("MH3"),
        {PresetConnectorTechnical, "MH3", "Preset: Connector Technical Data"},
        {PresetConnectorPins, "MH3", "Preset: Connector Pin Data"},
        separator("MH3"),
        {PresetWiringSignals, "MH3", "Preset: Wiring Signals"},
        {PresetEndAttributes, "MH3", "Preset: End A/B Attributes"},

        {CreateDatabase, "", "New/Create Database"},
        {ShowSingleLabel, "", "1 Vosta Label"},
        {ShowLabelGrid, "", "Multiple Vosta Labels"},
        {ShowLayouts, "", "Vosta Label Layouts"},
        {ShowWiring, "", "Wiring"},
        {ShowSchematic, "", "Zepora"},
        {ShowProperties, "", "Properties"},
        {ShowEquipment, "", "Equipment Editor"},
        {ShowNotes, "", "Notes"},
        {ShowSignals, "", "Signals"},
    };
    return t;
}

struct Index {
    std::array<int, kCommandCount> row{};
    std::array<qint16, kCommandCount> position{};
};

const Index& index()
{
    static const Index built = [] {
        Index result;
        result.row.fill(-1);
        result.position.fill(-1);
        const std::vector<CommandDesign>& table = CommandTable();
        for (int i = 0; i < int(table.size()); ++i) {
            if (!IsCommandRow(table[i]))
                continue;
            const int c = int(table[i].command);
            result.row[c] = i;
            if (!*table[i].menu)
                continue;
            qint16 position = 0;
            for (int j = 0; j < i; ++j)
                position += QByteArray(table[j].menu) == table[i].menu;
            result.position[c] = position;
        }
        return result;
    }();
    return built;
}

}  // namespace

const std::vector<CommandDesign>& CommandTable()
{
    static const std::vector<CommandDesign> table = buildTable();
    return table;
}

bool IsCommandRow(const CommandDesign& row) { return row.command != Command::Count; }

const CommandDesign& CommandDesignOf(Command command) { return CommandTable()[index().row[int(command)]]; }

qint16 CommandMenuPosition(Command command) { return index().position[int(command)]; }

std::vector<Command> CommandsFromTo(Command first, Command last)
{
    std::vector<Command> commands;
    for (int c = int(first); c <= int(last); ++c)
        commands.push_back(Command(c));
    return commands;
}

QString CommandActionName(Command command)
{
    if (command >= Recent1 && command <= Recent10)
        return QStringLiteral("Open Database");
    if (command >= ViewUser1 && command <= ViewUser4)
        return QStringLiteral("View Database");
    // An ampersand marks the access key; a doubled one is the name's own ampersand.
    const QString caption = QString::fromLatin1(CommandDesignOf(command).caption);
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size())
            break;
        name += caption[i];
    }
    while (name.endsWith(u'.'))
        name.chop(1);
    return name.trimmed();
}
