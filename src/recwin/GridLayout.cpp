/*
 * Copies a grid's font and column layout into a GridSettings and back. The column strings hold one
 * character per column, in the order of the grid's Columns, so the same index means the same
 * column in each of them. Stored strings may be shorter or longer than the grid's columns; the
 * loops stop at the shorter of the two.
 */
#include "recwin/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DBGrid.h"
#include "platform/ui/ScreenFonts.h"

namespace {

constexpr int kMinAppliedFont = 5;
constexpr int kMaxAppliedFont = 72;
constexpr int kMaxWidthMM = 300;
constexpr double kTwipsPerMM = 1440.0 / 25.4;

int codeAt(const QString& text, int i) { return text.at(i).unicode(); }

void applyFont(DBGrid& grid, const GridSettings& s)
{
    QFont font = grid.font();
    if (!s.FontName.trimmed().isEmpty())
        font.setFamily(s.FontName.trimmed());
    // A size outside 5 to 72 leaves the grid's own size in place.
    if (s.FontSize >= kMinAppliedFont && s.FontSize <= kMaxAppliedFont)
        font.setPointSizeF(ShownPointSize(s.FontName, s.FontSize));
    font.setBold(s.FontBold);
    font.setItalic(s.FontItalic);
    font.setStrikeOut(s.FontStrikethrough);
    font.setUnderline(s.FontUnderline);
    grid.setFont(font);
}

void applyColumns(DBGrid& grid, const GridSettings& s)
{
    const int count = grid.Columns().Count();
    for (int i = 0; i < std::min<int>(count, s.ColVisibility.size()); ++i) {
        if (s.ColVisibility.at(i) != '+')
            grid.Columns(i).setVisible(false);
    }
    if (s.ColWidthTens.size() == s.ColWidthUnits.size()) {
        for (int i = 0; i < std::min<int>(count, s.ColWidthTens.size()); ++i) {
            // The characters' codes are the numbers, not digits: codes 2 and 5 make 25 mm, or 1417
            // twips.
            const int mm = codeAt(s.ColWidthTens, i) * 10 + codeAt(s.ColWidthUnits, i);
            if (mm > 0 && mm <= kMaxWidthMM)
                grid.Columns(i).setWidth(int(mm * kTwipsPerMM));
        }
    }
    // Places columns from position 0 upwards. Codes 2, 0, 1 place column 1 first, then column 2,
    // then column 0. If two columns claim one position, the first gets it.
    for (int position = 0; position < s.ColOrder.size(); ++position) {
        for (int i = 0; i < std::min<int>(count, s.ColOrder.size()); ++i) {
            if (codeAt(s.ColOrder, i) == position) {
                grid.Columns(i).setOrder(position);
                break;
            }
        }
    }
}

}  // namespace

void GridLayoutApply(DBGrid& grid, const GridSettings& layout)
{
    applyFont(grid, layout);
    applyColumns(grid, layout);
}

void GridLayoutTake(DBGrid& grid, GridSettings& s)
{
    const QFont font = grid.font();
    s.FontName = font.family();
    s.FontSize = qint16(std::lround(font.pointSizeF()));
    s.FontBold = font.bold();
    s.FontItalic = font.italic();
    s.FontStrikethrough = font.strikeOut();
    s.FontUnderline = font.underline();
    s.ColVisibility.clear();
    s.ColOrder.clear();
    s.ColWidthTens.clear();
    s.ColWidthUnits.clear();
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        const DBGridColumn& column = grid.Columns(i);
        // '^' marks a column without a caption; applyColumns() hides it just as it does '-'.
        s.ColVisibility += column.Caption().isEmpty() ? '^' : column.Visible() ? '+' : '-';
        s.ColOrder += QChar(column.Order());
        const int mm = int(std::lround(column.Width() / kTwipsPerMM));
        // The tens may pass 9: 127 mm is stored as codes 12 and 7.
        s.ColWidthTens += QChar(mm / 10);
        s.ColWidthUnits += QChar(mm % 10);
    }
    s.LeftCol = qint16(grid.LeftCol());
    // Set last, so an error on the way does not mark a half-taken layout as loaded.
    s.Loaded = true;
}
