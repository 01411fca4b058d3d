#pragma once
#include <QString>

#include "core/data/M_SlotRecord.h"

// The label grid's saved layout of each database slot: font, column visibility, order and widths
// and the leftmost column, kept in the slot while the database is open and stored in the system
// row of table C (columns SZZGSFN ... SZZGCLT) between sessions.

class DBGrid;
namespace dao {
class Recordset;
}

// Reads the slot's layout from the current row of a table C recordset and marks it loaded.  A
// Null in a number or flag column is a failure: logged (source " TDBG_DBStatLoad"), false, and
// the slot's layout stays unloaded.
bool TDBG_DBStatLoad(dao::Recordset& rs, qint16 slot);
// Writes the slot's layout into the row of table C that `rs` is editing, without saving it;
// writes nothing while the layout is not loaded.  Errors reach the caller, which then drops the
// edit.
bool TDBG_DBStatSave(dao::Recordset& rs, qint16 slot);

// Applies a loaded layout to a label grid whose columns are set up: font, then visibility (a
// column the set-up hides stays hidden), widths (when both width strings are as long) and order.
// A 37-column layout is widened first.  False when the layout is not loaded or after a logged
// failure (source " TDBG_ConfigLoad"), with what was applied before it kept.
bool TDBG_ConfigLoad(DBGrid& grid, GridSettings& settings);
// Takes the layout from a label grid and marks it loaded; false after a logged failure.
bool TDBG_ConfigSave(DBGrid& grid, GridSettings& settings);
// Widens a layout of the earlier 37-column grid to 39 columns: the new column 6 shows last with
// the width of column 1, the new column 37 is hidden and comes after it.  Other lengths, or
// strings of unequal lengths, stay as they are.
bool ShuffleColumns(GridSettings& settings);
