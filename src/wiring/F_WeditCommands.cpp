// The wiring grid's commands: the cells and rows of the "Rows/Cells" menu, the "Columns" menu with
// the whole-table clipboard and the columns filled from the library.  They change the grid only;
// the window's save step stores the label once the window is marked changed.
#include <QLineEdit>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_Misc.h"
#include "core/M_XScreen.h"
#include "labels/grid/M_VsgLib.h"
#include "library/M_CCDB.h"
#include "library/M_CCDBLists.h"
#include "wiring/F_Wedit.h"
#include "wiring/M_WiringMemo.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Grid columns, counted from 0. Columns 3 to 5 also carry the label's own connector and cable
// names in row 1, so LoadListBox relies on these three numbers staying next to each other.
constexpr int kEndAJumper = 2;
constexpr int kEndAConn = 3;
constexpr int kCable = 4;
constexpr int kEndBConn = 5;
constexpr int kEndBJumper = 6;
// The same length the cell editor allows in the wiring rows of columns 3 to 5.
constexpr int kLibraryTextLimit = 60;

// Keeps the grid from drawing while a command changes many cells.
class RedrawOff {
public:
    // The destructor turns drawing back on at every way out of the scope, an exception included.
    // It does so without regard to an outer RedrawOff, so a helper called inside one, such as
    // clearColumn, takes none of its own.
    explicit RedrawOff(FlexGrid& grid) : grid_(grid) { grid_.setRedraw(false); }
    ~RedrawOff() { grid_.setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    FlexGrid& grid_;
};

}  // namespace

void F_Wedit::registerGridCommands()
{
    // The lambdas capture the command by value because they run long after the loop variable is
    // gone.
    for (const Command command :
         {Command::CellInsert, Command::CellClear, Command::CellCopy, Command::CellPaste, Command::CellDelete,
          Command::CellMoveUp, Command::CellMoveDown, Command::RowInsert, Command::RowClear, Command::RowCopy,
          Command::RowPaste, Command::RowDelete, Command::RowMoveUp, Command::RowMoveDown})
        RegisterCommand(*this, command, [this, command] { cellCommandGiven(command); });
    for (const Command command :
         {Command::CopyAllWiring, Command::PasteAllWiring, Command::ColumnClear, Command::ColumnAutoSize,
          Command::ColumnsAutoSize, Command::ColumnsReset, Command::ColumnsFont, Command::InsertCableData,
          Command::InsertAConnectorData, Command::InsertBConnectorData, Command::CopyAConnectorToB,
          Command::CopyBConnectorToA, Command::SwapConnectors, Command::CopyAJumperingToB, Command::CopyBJumperingToA,
          Command::SwapJumpering, Command::InsertDefaultWiringId})
        RegisterCommand(*this, command, [this, command] { columnCommandGiven(command); });
}

void F_Wedit::cellCommandGiven(Command command)
{
    if (!commandEnabled(command))
        return;
    // Closing the editor writes its text into the current cell, so it has to happen before the
    // command changes that cell. RowCopy changes no cell and leaves the editor open.
    if (command != Command::RowCopy)
        floatersHide();
    cellCommand(command);
}

void F_Wedit::columnCommandGiven(Command command)
{
    if (!commandEnabled(command))
        return;
    // The editor's text goes into its cell first, so that the command's result is not written
    // over when the editor closes.
    if (command != Command::CopyAllWiring)
        floatersHide();
    columnCommand(command);
}

// Runs one cell or row command at the current cell. A case that ends in break has changed the grid
// and reaches WiringStateRefresh at the end; one that returns leaves the changed state alone.
void F_Wedit::cellCommand(Command command)
{
    FlexGrid& grid = *vsFArr_Wiring;
    const int row = grid.Row(), col = grid.Col();
    const int last = grid.Rows() - 1;
    switch (command) {
    case Command::CellInsert: {
        // The column moves down one row, its last cell lost at 200 rows.
        RedrawOff redraw(grid);
        if (grid.Rows() < kWiringMaxGridRows)
            grid.setRows(grid.Rows() + 1);
        // Works from the bottom up so that each text is read before it is overwritten. With 5 rows
        // and row 2 current, the grid grows to 6, rows 4, 3 and 2 move to 5, 4 and 3, and row 2 is
        // emptied. The row count is read again here because last dates from before the growth.
        for (int r = grid.Rows() - 1; r > row; --r)
            grid.setTextMatrix(r, col, cell(r - 1, col));
        grid.setTextMatrix(row, col, QString());
        break;
    }
    case Command::CellClear:
        grid.setTextMatrix(row, col, QString());
        break;
    case Command::CellCopy:
        // Cell and row copies share cellClip_, so the later copy replaces the earlier one.
        cellClip_ = cell(row, col);
        return;
    case Command::CellPaste:
        // As much of the copied cell as typing into this cell allows.
        setCell(row, col, cellClip_.left(cellLengthLimit(row, col)));
        break;
    case Command::CellDelete: {
        // The column below moves up one row.
        RedrawOff redraw(grid);
        // Works from the top down, the reverse of CellInsert, for the same reason. The grid keeps
        // its row count; on the last row the loop does nothing and the cell is just emptied.
        for (int r = row; r < last; ++r)
            grid.setTextMatrix(r, col, cell(r + 1, col));
        grid.setTextMatrix(last, col, QString());
        break;
    }
    case Command::CellMoveUp:
    case Command::CellMoveDown: {
        const bool up = command == Command::CellMoveUp;
        VSGridCellMove(grid, up);
        // The selection follows the moved cell, so repeating the command carries the same text
        // further.
        grid.Select(up ? row - 1 : row + 1, col);
        break;
    }
    case Command::RowInsert:
        // A full grid of 202 rows (200 wiring rows) refuses the new row and is not marked changed,
        // whereas CellInsert at that size drops the column's last cell.
        if (grid.Rows() >= kWiringMaxGridRows)
            return;
        VSGridRowInsert(grid);
        grid.Select(row, col);
        break;
    case Command::RowClear: {
        RedrawOff redraw(grid);
        for (int c = 0; c < kWiringCols; ++c)
            grid.setTextMatrix(row, c, QString());
        break;
    }
    case Command::RowCopy:
        VSGridRowClipGet(grid, row, cellClip_);
        return;
    case Command::RowPaste:
        VSGridRowClipSet(grid, row, cellClip_);
        break;
    case Command::RowDelete:
        VSGridRowDelete(grid);
        // The old row number may now lie past the end: if row 5 of 6 rows (0 to 5) goes and 5
        // remain, row 4 is selected.
        grid.Select(std::min(row, grid.Rows() - 1), col);
        break;
    case Command::RowMoveUp:
    case Command::RowMoveDown: {
        const bool up = command == Command::RowMoveUp;
        VSGridRowMove(grid, up);
        grid.Select(up ? row - 1 : row + 1, col);
        break;
    }
    default:
        return;
    }
    WiringStateRefresh(true);
}

// Runs one command on whole columns or the whole table. Copying, widths and font return early
// because they leave the wiring texts as they were; the cases that break mark the window changed.
void F_Wedit::columnCommand(Command command)
{
    FlexGrid& grid = *vsFArr_Wiring;
    switch (command) {
    case Command::CopyAllWiring:
        WiringCopyPaste(false);
        return;
    case Command::PasteAllWiring:
        WiringCopyPaste(true);
        break;
    case Command::ColumnClear: {
        RedrawOff redraw(grid);
        clearColumn(grid.Col());
        break;
    }
    case Command::ColumnAutoSize:
        VSGridWidthColumn(grid, 1, grid.Col());
        return;
    case Command::ColumnsAutoSize:
        VSGridWidthColsAll(grid, 1);
        return;
    case Command::ColumnsReset:
        VSGridWidthReset(grid);
        return;
    case Command::ColumnsFont:
        if (VSGridFont(grid)) {
            XCopyFont(&grid, Txt_UsrData);
            VSGridRowHeightSet(grid);
        }
        return;
    case Command::InsertCableData:
        // Returns instead of breaking because LoadListBox marks the change itself, and only when
        // it has filled the column.
        LoadListBox(kCable);
        return;
    case Command::InsertAConnectorData:
        LoadListBox(kEndAConn);
        return;
    case Command::InsertBConnectorData:
        LoadListBox(kEndBConn);
        return;
    case Command::CopyAConnectorToB:
        // copyColumn starts at row 2, so the connector name in row 1 needs its own setCell.
        setCell(1, kEndBConn, endValue(kEndAConn));
        copyColumn(kEndAConn, kEndBConn);
        break;
    case Command::CopyBConnectorToA:
        setCell(1, kEndAConn, endValue(kEndBConn));
        copyColumn(kEndBConn, kEndAConn);
        break;
    case Command::SwapConnectors: {
        // End A's name is kept aside because the next setCell overwrites it.
        const QString endA = endValue(kEndAConn);
        setCell(1, kEndAConn, endValue(kEndBConn));
        setCell(1, kEndBConn, endA);
        swapColumns(kEndAConn, kEndBConn);
        break;
    }
    case Command::CopyAJumperingToB:
        // Jumper columns have no editable cell in row 1, so only the wiring rows are copied.
        copyColumn(kEndAJumper, kEndBJumper);
        break;
    case Command::CopyBJumperingToA:
        copyColumn(kEndBJumper, kEndAJumper);
        break;
    case Command::SwapJumpering:
        swapColumns(kEndAJumper, kEndBJumper);
        break;
    case Command::InsertDefaultWiringId:
        WiringDefaultIDs();
        break;
    default:
        return;
    }
    WiringStateRefresh(true);
}

// A wiring column (rows 2 to the last) copied into another as one block.
void F_Wedit::copyColumn(int from, int to)
{
    QString block;
    VSGridColClipGet(*vsFArr_Wiring, kWiringFirstRow, from, block);
    VSGridColClipSet(*vsFArr_Wiring, kWiringFirstRow, to, block);
}

void F_Wedit::swapColumns(int first, int second)
{
    // Both columns are read before either is written; otherwise the second would get back its own
    // text.
    QString firstBlock, secondBlock;
    VSGridColClipGet(*vsFArr_Wiring, kWiringFirstRow, first, firstBlock);
    VSGridColClipGet(*vsFArr_Wiring, kWiringFirstRow, second, secondBlock);
    VSGridColClipSet(*vsFArr_Wiring, kWiringFirstRow, first, secondBlock);
    VSGridColClipSet(*vsFArr_Wiring, kWiringFirstRow, second, firstBlock);
}

// Leaves row 1 alone, so the label keeps its connector or cable name. Callers switch off drawing
// and mark the change.
void F_Wedit::clearColumn(int col)
{
    FlexGrid& grid = *vsFArr_Wiring;
    for (int row = kWiringFirstRow; row < grid.Rows(); ++row)
        grid.setTextMatrix(row, col, QString());
}

void F_Wedit::WiringDefaultIDs()
{
    FlexGrid& grid = *vsFArr_Wiring;
    RedrawOff redraw(grid);
    QStringList numbers;
    // Row 2 gets 1, row 3 gets 2 and so on: a grid of 5 rows gives "1", "2", "3", joined by CR
    // into one block for column 0. IDs already there are replaced.
    for (int row = kWiringFirstRow; row < grid.Rows(); ++row)
        numbers << QString::number(row - 1);
    VSGridColClipSet(grid, kWiringFirstRow, 0, numbers.join(QLatin1Char('\r')));
}

void F_Wedit::WiringCopyPaste(bool paste)
{
    FlexGrid& grid = *vsFArr_Wiring;
    try {
        if (!paste) {
            gWiringClip = {endValue(kEndAConn), endValue(kCable), endValue(kEndBConn), WiringMemoFromGrid(grid)};
            return;
        }
        setCell(1, kEndAConn, gWiringClip.EndAConnector);
        setCell(1, kCable, gWiringClip.Cable);
        setCell(1, kEndBConn, gWiringClip.EndBConnector);
        // Each memo row ends with CR, so a text without one holds no rows, as when nothing has
        // been copied yet.
        if (gWiringClip.Rows.contains(QLatin1Char('\r')))
            WiringMemoIntoGrid(grid, gWiringClip.Rows);
        else
            grid.setRows(kWiringFirstRow + 1);
    } catch (const std::exception& error) {
        ELogTrapped(error, "WiringCopyPaste");
    }
}

// Fills column `col` from the library entry the label names in row 1: the conductors or pairs of
// its cable (column 4) or the pins of its end A or end B connector (columns 3 and 5), one a row
// from row 2, as many rows as the entry has non-empty lines, up to the grid's 200.
bool F_Wedit::LoadListBox(int col)
{
    FlexGrid& grid = *vsFArr_Wiring;
    if (col < kEndAConn || col > kEndBConn)
        return false;
    try {
        QString lines;
        // Without an open library, lines stays empty and the user gets the same prompt as for an
        // entry that has no data.
        if (gLibDB) {
            const QString table = col == kCable ? QStringLiteral("TCCDAB") : QStringLiteral("TCCDON");
            const dao::RecordsetPtr rs =
                gLibDB->OpenRecordset("SELECT CCDCU FROM " + table + " WHERE CCDD = ?", dao::dbOpenSnapshot,
                                      dao::dbForwardOnly, {endValue(col)});
            // The TAB after each record keeps its last line from running into the first line of
            // the next record.
            for (; !rs->EOF_(); rs->MoveNext())
                lines += rs->Fields(0).Value().toString() + QLatin1Char('\t');
        }
        QStringList items = CCDB_ListItems(lines);
        items.removeAll(QString());
        // Checked before the grid is touched, so a name not found in the library leaves the column
        // as it was.
        if (items.isEmpty()) {
            XPrompt(true, "No Data Found");
            return false;
        }
        {
            RedrawOff redraw(grid);
            // The grid only grows here: 10 items in a grid of 5 rows make it 12, while 250 items
            // stop it at 202 and the first 200 are used. Clearing the column afterwards empties
            // the rows below a shorter list.
            while (grid.Rows() < items.size() + kWiringFirstRow && grid.Rows() < kWiringMaxGridRows)
                grid.setRows(grid.Rows() + 1);
            clearColumn(col);
            for (int i = 0; i < items.size() && i + kWiringFirstRow < grid.Rows(); ++i)
                grid.setTextMatrix(i + kWiringFirstRow, col, items[i].left(kLibraryTextLimit));
        }
        WiringStateRefresh(true);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LoadListBox");
        return false;
    }
}
