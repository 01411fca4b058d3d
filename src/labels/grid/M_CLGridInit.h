#pragma once
#include <QFont>

class DBGrid;

// The label grid's columns: one per entry of the label column model, in its order, each with
// its caption, field, longest typed text, cell button, lock, first visibility and value list;
// and the Columns menu's sizing and font commands.

// Column numbers of the label grid: where the user's key or click is.  A label's value in a
// column is read and set by its field (CLField, LabelEdit), never by its column number.
namespace CLCol {
inline constexpr int EquipA = 0;
inline constexpr int TermA = 1;
inline constexpr int SignalFlow = 5;
inline constexpr int Signal = 6;
inline constexpr int EquipB = 7;
inline constexpr int TermB = 8;
inline constexpr int CableID = 12;
inline constexpr int CIDMode = 13;
inline constexpr int CIDText1 = 14;
inline constexpr int CIDNumber = 15;
inline constexpr int CIDText2 = 16;
inline constexpr int CIDZeros = 17;
inline constexpr int Printed = 27;
inline constexpr int Reported = 28;
inline constexpr int Deleted = 29;
inline constexpr int Tagged = 30;
inline constexpr int Unique = 33;
inline constexpr int Version = 34;
inline constexpr int EquipAPC = 35;
inline constexpr int EquipBPC = 36;
inline constexpr int SignalPC = 37;
inline constexpr int RecID = 38;
}  // namespace CLCol

// Builds the 39 columns of the label grid of database slot `slot` and the grid-wide settings
// (floating editor, alternating rows when the slot's option is on, fitted columns when that
// option is on, row colours asked from the window).  False (gErrRec filled, source "CLGridInit",
// nothing logged) when it failed; the columns set up before the failure stay.
bool CLGridInit(DBGrid& grid, qint16 slot);
// Lets the user choose the grid's font; false when cancelled.
bool GridFont(DBGrid& grid);
// Sizes every visible column to "WWWWW" or its widest text (with "W1W") among the rows shown.
bool GridWidth(DBGrid& grid);
// The same for the current column when it is visible.
bool Grid1ColWidth(DBGrid& grid);
