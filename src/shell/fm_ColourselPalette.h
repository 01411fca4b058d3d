#pragma once
#include <QString>
#include <QtGlobal>

class FlexGrid;

// The side of the colour picker that its preset palette works on.
class ColourselPaletteHost {
public:
    virtual ~ColourselPaletteHost() = default;
    // False until the picker has finished loading; the palette ignores cell changes until then.
    virtual bool paletteLoaded() const = 0;
    // Whether a palette cell sets the background colour (otherwise the foreground colour).
    virtual bool backgroundChosen() const = 0;
    // The item's current colours (IOBGColour, IOFGColour).
    virtual qint32 currentBackColour() const = 0;
    virtual qint32 currentForeColour() const = 0;
    // The new-colour panel takes a colour as its background, or as its text and line colour.
    virtual void takeNewBackColour(qint32 colour) = 0;
    virtual void takeNewForeColour(qint32 colour) = 0;
};

// The palette cells last given to the background and to the foreground.
struct PaletteCells {
    qint32 BackRow = 0;
    qint32 BackCol = 0;
    qint32 ForeRow = 0;
    qint32 ForeCol = 0;
};

inline const QString kPaletteMark = QStringLiteral(" X ");

// Lays out the palette grid: 33 rows by 13 columns, no headers, lines, scroll bars, editing or
// range selection, rows 195 twips high, 4590 twips wide.
void PresetGridSetup(FlexGrid& grid);
// Colours every cell (a grey ramp, then twelve hue ramps from pale to dark) and sizes the
// columns; ends on cell (0, 0).
void FillPresetColours(FlexGrid& grid);
// The colour a palette cell shows.
qint32 PresetCellColour(const FlexGrid& grid, int row, int col);
// Gives the current cell's colour to the chosen component and remembers the cell.
void SetColour(ColourselPaletteHost& host, bool isBackground, FlexGrid& grid, qint32& backRow, qint32& backCol,
               qint32& foreRow, qint32& foreCol);
// The cell nearest a colour; of equally near cells the first row by row wins.
void FindClosestColour(const FlexGrid& grid, qint32 colour, qint32& row, qint32& col);
// With `match`, remembers the cells nearest the item's current colours.
void GetColourMatches(ColourselPaletteHost& host, const FlexGrid& grid, bool match, PaletteCells& cells);
// Wires the cell-change steps: the mark leaves the old cell, and once the picker has loaded the
// new current cell colours the chosen component and carries the mark.
void ConnectPresetPalette(FlexGrid& grid, ColourselPaletteHost& host, PaletteCells& cells);
