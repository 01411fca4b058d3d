#pragma once
#include <QString>

#include "core/M_SlotRecord.h"

// The label grid's saved layout of each database slot: font, column visibility, order and widths
// and the leftmost column, kept in the slot while the database is open and stored in the system
// row of table C (columns SZZGSFN ... SZZGCLT) between sessions.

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
