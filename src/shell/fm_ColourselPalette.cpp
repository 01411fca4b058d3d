/*
 * Builds a grid of preset colours and turns its current cell into a colour choice. The cell
 * backgrounds are themselves the palette data: filling writes them, and both picking and the
 * nearest-colour search read them back. Moving to another cell clears the old mark, then hands the
 * new colour to the host and remembers the cell for the background or the foreground, whichever
 * the host says is chosen. The host must report itself loaded before such moves count.
 */
#include "shell/fm_ColourselPalette.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace {

// In twips, 33 rows of 195 come to 6435, which fits the grid height of 6525 without scrolling.
constexpr int kPaletteRows = 33;
constexpr int kPaletteCols = 13;
constexpr int kPaletteRowHeight = 195;
constexpr int kPaletteWidth = 4590;
constexpr int kPaletteHeight = 6525;
constexpr int kNarrowColWidth = 30;

// A half goes to the even integer.
int nearest(double value) { return int(std::nearbyint(value)); }

// The pure colour of each hue column, one component at a time: 0, 170 or 255.
struct PureColour {
    int red, green, blue;
};
// One entry fewer than there are columns, because column 0 holds the greys.
constexpr PureColour kHues[kPaletteCols - 1] = {
    {255, 0, 0},   {255, 170, 0}, {255, 255, 0}, {170, 255, 0}, {0, 255, 0},   {0, 255, 170},
    {0, 255, 255}, {0, 170, 255}, {0, 0, 255},   {170, 0, 255}, {255, 0, 255}, {255, 0, 170},
};

void fillGreyColumn(FlexGrid& grid, int rows)
{
    grid.setCell(FlexCellSetting::BackColor, 0, 0, XColourToQColor(XRGB(255, 255, 255)));
    for (int i = 1; i <= rows - 2; ++i) {
        // With 33 rows, row 1 is 245 and each further row about 6.7 darker, down to 43 in row 31.
        // White and near-black in the end rows are set separately.
        const int v = nearest(245 - (i - 1) * 215.0 / (rows - 1));
        grid.setCell(FlexCellSetting::BackColor, i, 0, XColourToQColor(XRGB(v, v, v)));
    }
    grid.setCell(FlexCellSetting::BackColor, rows - 1, 0, XColourToQColor(XRGB(1, 1, 1)));
}

// The components of a hue column's cell follow the pure colour's component (0, 170 or 255).
int paleComponent(int pure, int i, int half)
{
    if (pure == 255)
        return 255;
    if (pure == 170)
        return nearest(250 - 80.0 / (half + 1) * i);
    // With half = 16 a zero component falls from 231 in row 1 to 29 in row 15, and the pure
    // colour's 0 follows in row 16.
    return nearest(245 - 245.0 / (half + 1) * i);
}

int darkComponent(int pure, int i, int half, double midStep)
{
    if (pure == 255)
        return nearest(255 - 220.0 * i / half);
    if (pure == 170)
        return nearest(170 - midStep * i / half);
    return 0;
}

// The same values that paleComponent would give for i = 0.
int firstRowComponent(int pure) { return pure == 255 ? 255 : pure == 170 ? 250 : 245; }
int lastRowComponent(int pure) { return pure == 255 ? 35 : pure == 170 ? 17 : 0; }

template <typename Rule>
void setHueCell(FlexGrid& grid, int row, int col, const PureColour& p, Rule rule)
{
    grid.setCell(FlexCellSetting::BackColor, row, col, XColourToQColor(XRGB(rule(p.red), rule(p.green), rule(p.blue))));
}

void fillHueColumn(FlexGrid& grid, int col, int rows)
{
    // Column 1 takes the first hue; the remainder starts the hues over if the grid ever has more
    // columns than hues.
    const PureColour& p = kHues[(col - 1) % std::size(kHues)];
    // For 33 rows this is 16: rows 1 to 15 are pale, row 16 is pure, rows 17 to 31 are dark, and
    // rows 0 and 32 are set on their own. An even row count would not divide this way.
    const int half = rows / 2;
    // The orange column darkens its middle component less, so it stays apart from the yellow.
    const double midStep = col == 2 ? 135.0 : 153.0;
    setHueCell(grid, 0, col, p, firstRowComponent);
    for (int i = 1; i <= half - 1; ++i)
        setHueCell(grid, i, col, p, [&](int c) { return paleComponent(c, i, half); });
    setHueCell(grid, half, col, p, [](int c) { return c; });
    for (int i = 1; i <= half - 1; ++i)
        setHueCell(grid, half + i, col, p, [&](int c) { return darkComponent(c, i, half, midStep); });
    setHueCell(grid, rows - 1, col, p, lastRowComponent);
}

void sizePaletteColumns(FlexGrid& grid)
{
    // A grid width of 4590 over 13 columns gives 343. The fallback covers a grid too narrow to
    // leave a positive width.
    int width = nearest(double(grid.Width()) / grid.Cols() - 10);
    if (width < 1)
        width = kNarrowColWidth;
    grid.setColWidth(-1, width);
}

double colourDistance(qint32 a, qint32 b)
{
    const double dr = XRGBRed(a) - XRGBRed(b);
    const double dg = double(XRGBGreen(a)) - XRGBGreen(b);
    const double db = double(XRGBBlue(a)) - XRGBBlue(b);
    // Straight-line distance between the red, green and blue values: 0 for equal colours, about
    // 441.7 between black and white.
    return std::sqrt(dr * dr + dg * dg + db * db);
}

void clearLeftCell(FlexGrid& grid, int oldRow, int oldCol) { grid.setTextMatrix(oldRow, oldCol, QString()); }

// The mark is black on the pale rows and white on the dark ones.
void markCurrentCell(FlexGrid& grid)
{
    grid.setTextMatrix(grid.Row(), grid.Col(), kPaletteMark);
    // With 33 rows the limit is 11, so rows 0 to 11 get a black mark and the rest a white one.
    const bool paleRow = grid.Row() <= grid.Rows() / 3.0;
    // No cell is named here; one colour is enough because the mark in the cell just left has
    // already been cleared.
    grid.setForeColor(XColourToQColor(paleRow ? XRGB(0, 0, 0) : XRGB(255, 255, 255)));
}

void applyCurrentCell(FlexGrid& grid, ColourselPaletteHost& host, PaletteCells& cells)
{
    // Ignores the cell changes made while the dialog is still filling the grid and restoring its
    // state.
    if (!host.paletteLoaded())
        return;
    try {
        SetColour(host, host.backgroundChosen(), grid, cells.BackRow, cells.BackCol, cells.ForeRow, cells.ForeCol);
        markCurrentCell(grid);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel vsfg_presetcol_RowColChange");
    }
}

}  // namespace

void PresetGridSetup(FlexGrid& grid)
{
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.setRows(kPaletteRows);
    grid.setCols(kPaletteCols);
    grid.setShowGrid(false);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setEditable(flexEDNone);
    grid.setAllowSelection(false);
    grid.setHighLight(false);
    grid.setRowHeight(-1, kPaletteRowHeight);
    grid.setFixedSize(TwipsToPixelsX(kPaletteWidth), TwipsToPixelsY(kPaletteHeight));
    grid.setToolTip(QStringLiteral("Preset Colour Pallete"));
}

void FillPresetColours(FlexGrid& grid)
{
    try {
        grid.setRedraw(false);
        sizePaletteColumns(grid);
        const int rows = grid.Rows();
        const int cols = grid.Cols();
        fillGreyColumn(grid, rows);
        for (int col = 1; col < cols; ++col)
            fillHueColumn(grid, col, rows);
        grid.setRedraw(true);
        // Comes after the fill, so a handler that reads the current cell finds its final colour.
        grid.Select(0, 0);
    } catch (const std::exception& error) {
        // Redrawing is switched back on here as well, or a failure halfway would leave the grid
        // frozen.
        grid.setRedraw(true);
        ELogTrapped(error, "fm_coloursel formload");
    }
}

qint32 PresetCellColour(const FlexGrid& grid, int row, int col)
{
    const QColor colour = grid.Cell(FlexCellSetting::BackColor, row, col).value<QColor>();
    return XRGB(colour.red(), colour.green(), colour.blue());
}

void SetColour(ColourselPaletteHost& host, bool isBackground, FlexGrid& grid, qint32& backRow, qint32& backCol,
               qint32& foreRow, qint32& foreCol)
{
    try {
        const qint32 colour = PresetCellColour(grid, grid.Row(), grid.Col());
        // Only the chosen component's cell is updated; the other keeps its own, so the user can
        // switch between them.
        if (isBackground) {
            host.takeNewBackColour(colour);
            backRow = grid.Row();
            backCol = grid.Col();
        } else {
            host.takeNewForeColour(colour);
            foreRow = grid.Row();
            foreCol = grid.Col();
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel SetColour");
    }
}

void FindClosestColour(const FlexGrid& grid, qint32 colour, qint32& row, qint32& col)
{
    // Set before the search, so a failure leaves the top left cell as a valid answer.
    row = 0;
    col = 0;
    try {
        double smallest = std::numeric_limits<double>::max();
        qint32 keptRow = 0;
        qint32 keptCol = 0;
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int c = 0; c < grid.Cols(); ++c) {
                const double d = colourDistance(colour, PresetCellColour(grid, r, c));
                // The strict comparison keeps the first of equally near cells, going row by row
                // from the left. White matches cell 0, 0 with distance 0.
                if (d < smallest) {
                    smallest = d;
                    keptRow = r;
                    keptCol = c;
                }
            }
        }
        row = keptRow;
        col = keptCol;
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel FindClosestColour");
    }
}

void GetColourMatches(ColourselPaletteHost& host, const FlexGrid& grid, bool match, PaletteCells& cells)
{
    if (!match)
        return;
    try {
        FindClosestColour(grid, host.currentBackColour(), cells.BackRow, cells.BackCol);
        FindClosestColour(grid, host.currentForeColour(), cells.ForeRow, cells.ForeCol);
    } catch (const std::exception& error) {
        ELogTrapped(error, "fm_coloursel GetColourMatches");
    }
}

void ConnectPresetPalette(FlexGrid& grid, ColourselPaletteHost& host, PaletteCells& cells)
{
    QObject::connect(&grid, &FlexGrid::BeforeRowColChange,
                     [&grid](int oldRow, int oldCol, int, int, bool&) { clearLeftCell(grid, oldRow, oldCol); });
    // Both handlers hold references, so the host and the cells must stay alive for as long as the
    // grid can emit these signals.
    QObject::connect(&grid, &FlexGrid::RowColChange, [&grid, &host, &cells] { applyCurrentCell(grid, host, cells); });
}
