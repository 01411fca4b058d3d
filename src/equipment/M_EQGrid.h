#pragma once
#include <QString>
#include <QtGlobal>

class DBGrid;
struct ValueItems;

// The equipment grid's columns: the 28 columns of the equipment column tables, the name alone in
// a leading split that does not scroll, the rest ordered and shown as the slot's column layout
// string says and as wide as its width string says.

inline constexpr qint32 kEQReadOnlyColour = 0xE5E5E5;
inline constexpr qint32 kEQEditableColour = 0xFFFFFF;
// The width of the leading split when the grid is built, in twips.
inline constexpr int kEQNameSplitTwips = 500;

// True when the layout string's letters, case ignored, are the first letters of the alphabet,
// each once (the full string: A to Y); an empty string is valid too.
bool EQ_ColLayoutValid(const QString& layout);
// The slot's layout string, replaced by the default (and logged) when it is damaged.
QString EQ_SlotColLayout(qint16 slot);

// Builds (rebuild) or re-applies the grid's columns for `slot`: layout and widths.  A width string
// whose length is not the column count is dropped (and logged); the grid keeps its widths.
bool EQGridInit(DBGrid& grid, bool rebuild, qint16 slot);
// The I/O connect mode values: 0 "Ignore Errors", 1 "Warn if Error", 2 "Stop on Error".
bool VItemEQIOMode(ValueItems& column);
// One character a column, (width in twips / 100) + 48, rounded half to even, "0" to "z".
QString EQGridWidthString(DBGrid& grid);
