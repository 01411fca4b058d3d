#pragma once
#include <QString>

// The label grid's saved layout of each database slot: font, column visibility, order and widths
// and the leftmost column, kept in the slot while the database is open and stored in the system
// row of table C (columns SZZGSFN ... SZZGCLT) between sessions.

namespace dao {
class Recordset;
}

// One slot's grid layout.  The four column strings hold one character per grid column, in
// column-index order:
//   ColVisibility  "+" visible, "-" hidden, "^" the column has an empty caption
//   ColOrder       the character whose code is the column's display position (0 leftmost)
//   ColWidthTens   the character whose code is the tens of the width in whole millimetres
//   ColWidthUnits  the character whose code is the units of the width in whole millimetres
// Order and width codes are small numbers, so these strings are mostly control characters,
// code 0 included.
struct GridSettings {
    // True once the record holds settings (read from table C or taken from a grid); while false
    // nothing is applied to a grid and nothing is written back.
    bool Loaded = false;
    QString FontName;
    qint16 FontSize = 0;  // whole points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontStrikethrough = false;
    bool FontUnderline = false;
    QString ColVisibility;
    QString ColOrder;
    QString ColWidthTens;
    QString ColWidthUnits;
    qint16 LeftCol = 0;  // the leftmost column shown

    // Kept in memory only: the grid's current column and the last global find and replace.
    qint16 CurrentCol = 0;
    QString FindText;
    qint16 FindItem = 0;
    QString ReplaceText;
    qint16 ReplaceItem = 0;
};

// One per database slot (0 to 3 user databases, 4 the Temp Store).
extern GridSettings gSlotGridCfg[5];

// Reads the slot's layout from the current row of a table C recordset and marks it loaded.  A
// Null in a number or flag column is a failure: logged (source " TDBG_DBStatLoad"), false, and
// the slot's layout stays unloaded.
bool TDBG_DBStatLoad(dao::Recordset& rs, qint16 slot);
// Writes the slot's layout into the row of table C that `rs` is editing, without saving it;
// writes nothing while the layout is not loaded.  Errors reach the caller, which then drops the
// edit.
bool TDBG_DBStatSave(dao::Recordset& rs, qint16 slot);
