/*
 * Shapes one grid in stages: the hidden data columns first, then the visual columns appended after
 * them for a view type, then fonts, widths and row heights. The data columns stay the source for
 * the later stages, which read colours and the piece mask from them. A line piece is a picture as
 * wide as its column, so the width pass takes pieces off, sizes the columns and draws them again.
 * The init and width functions log an exception and return false.
 */
#include "schematic/window/SchemGridLayout.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <map>

#include "core/data/M_ErrorLog.h"
#include "core/data/StatusLine.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColour.h"
#include "schematic/model/M_SchemRows.h"

namespace {

// The line piece of an M or Q cell: a plain line across the column's width, drawn where the
// cable-arrow picture draws its shaft.
QPixmap LinePiece(int widthTwips, qint32 lineColour, qint32 backColour)
{
    // Drawing coordinates are pixels of 15 twips. At 12 twips per pixel the scale is 1.25, so the
    // line thickens and moves down with the display.
    const double scale = 15.0 / TwipsPerPixelX();
    // At least one pixel wide, because a painter cannot draw on an empty image.
    QImage piece(qMax(1, TwipsToPixelsX(widthTwips)), TwipsToPixelsY(kArrowBoxHeightTwips), QImage::Format_RGB32);
    piece.fill(VbColorToQColor(backColour));
    QPainter painter(&piece);
    painter.scale(scale, scale);
    painter.setPen(QPen(VbColorToQColor(lineColour), 3, Qt::SolidLine, Qt::FlatCap));
    // The painter multiplies by the scale, so the end is divided by it first: a 100 pixel piece at
    // 1.25 ends at 80, which lands on 100.
    painter.drawLine(QPointF(0, 7), QPointF(piece.width() / scale, 7));
    painter.end();
    return QPixmap::fromImage(piece);
}

// Redraws the pieces of the rows whose mask has `bit`, in the slot's column, from the colours
// of the given data columns; the rows that carried a piece lose their old picture first.  The
// pieces of one colour pair are drawn once.
void RedrawLinePieces(FlexGrid& grid, char slotLetter, int bit, int lineCol, int backCol, bool widthsSet)
{
    int col = -1;
    // The colour pair is enough as a key because every piece of one call shares the same column
    // and width.
    std::map<std::pair<qint32, qint32>, QPixmap> pieces;
    for (int row = 1; row < grid.Rows(); ++row) {
        const auto line = qint32(grid.ValueMatrix(row, lineCol)), back = qint32(grid.ValueMatrix(row, backCol));
        if (line <= 0 && back <= 0)
            continue;
        // The column is looked up once, at the first row with a colour. Callers check beforehand
        // that the layout has it, as the index is used unchecked.
        if (col < 0)
            col = grid.ColIndex(kSchemVisualSlots[size_t(SchemSlotOfLetter(slotLetter))].key);
        // The clearing pass ignores the mask, so a row whose bit has since gone off loses its
        // picture too.
        if (!widthsSet) {
            grid.setCell(FlexCellSetting::Picture, row, col, QPixmap());
        } else if (qint32(grid.ValueMatrix(row, kColPieceMask)) & bit) {
            auto piece = pieces.find({line, back});
            if (piece == pieces.end())
                piece = pieces.emplace(std::pair{line, back}, LinePiece(grid.ColWidth(col), line, back)).first;
            grid.setCell(FlexCellSetting::Picture, row, col, piece->second);
            grid.setCell(FlexCellSetting::PictureAlignment, row, col, flexAlignCenterCenter);
        }
    }
}

}  // namespace

bool SchemGridInitDataVSG(FlexGrid& grid)
{
    try {
        grid.setRedraw(false);
        grid.setFixedCols(1);
        grid.setFixedRows(1);
        grid.setCols(kSchemDataCols);
        grid.setRows(1);
        static const char* const headers[kSchemDataCols] = {"",      "",      "",      "",      "",      "",   "E2",
                                                            "E2-E1", "E1",    "E1-E3", "E3",    "E1-E0", "E0", "E0-E4",
                                                            "E5",    "E5-E4", "E4",    "E4-E6", "E6"};
        for (int col = 0; col < kSchemDataCols; ++col) {
            grid.setTextMatrix(0, col, headers[col]);
            QString key;
            if (col == kColRowNumber)
                key = kSchemRowNumberField;
            else if (col >= kColE2)
                key = kSchemSlotFields[col - kColE2];
            // Columns before kColE2 other than the row number get an empty key, so they are
            // reached by index only.
            grid.setColKey(col, key);
            grid.setColHidden(col, col != kColRowNumber);
        }
        grid.setRedraw(true);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "SchemGridInitDataVSG");
        return false;
    }
}

bool SchemGridInitVisualVSG_3(FlexGrid& grid, qint32 viewType, VisualSlotColumns& slotColumns)
{
    try {
        XPromptPercent(0);
        XPromptPercent(5);
        const QByteArray layout = SchemViewLetters(viewType);
        // The count takes in the data columns, as the visual ones start at index kSchemDataCols.
        grid.setCols(SchemViewColumnCount(viewType));
        grid.setMergeCells(flexMergeFree);
        grid.setRedraw(false);
        qint16 percent = 5;
        for (int col = kSchemDataCols; col < grid.Cols(); ++col) {
            percent = qint16(qMin(90, percent + 1));
            XPromptPercent(percent);
            const int index = col - kSchemDataCols;
            // Columns past the end of the layout, or with a letter that has no slot, become blank
            // and unmerged.
            const int slot = index < layout.size() ? SchemSlotOfLetter(layout[index]) : -1;
            if (slot < 0) {
                grid.setTextMatrix(0, col, "");
                grid.setColKey(col, "");
                grid.setMergeCol(col, false);
                continue;
            }
            const SchemVisualSlot& visual = kSchemVisualSlots[size_t(slot)];
            grid.setTextMatrix(0, col, QString(QChar(visual.header)));
            grid.setColKey(col, visual.key);
            grid.setMergeCol(col, visual.merges);
            // Only slots in this layout are written; the entries of the others keep what the
            // caller put there.
            slotColumns[size_t(slot)] = col;
        }
        grid.setRedraw(true);
        XPromptPercent(100);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "SchemGridInitVisualVSG_3");
        return false;
    }
}

bool SchemSetRowNumWidthVSG(FlexGrid& grid)
{
    try {
        grid.setAutoSizeMode(flexAutoSizeColWidth);
        grid.AutoSize(kColRowNumber);
        // A view may lack either column, which gives a negative index and skips both passes for
        // it.
        const bool hasM = grid.ColIndex(kSchemVisualSlots[size_t(SchemSlotOfLetter('M'))].key) >= 0;
        const bool hasQ = grid.ColIndex(kSchemVisualSlots[size_t(SchemSlotOfLetter('Q'))].key) >= 0;
        if (hasM)
            RedrawLinePieces(grid, 'M', 1, kColMLine, kColMBack, false);
        if (hasQ)
            RedrawLinePieces(grid, 'Q', 2, kColQLine, kColQBack, false);
        for (int col = kSchemDataCols; col < grid.Cols(); ++col) {
            const QString header = grid.TextMatrix(0, col);
            // Line slots take the fixed arrow box width; the remaining columns fit their contents.
            if (header.size() == 1 && SchemIsLineSlot(header[0].toLatin1()))
                grid.setColWidth(col, kArrowBoxWidthTwips);
            else
                grid.AutoSize(col);
        }
        // Redrawing waits until widths are final, since each piece is cut to its column. The bits
        // are independent: a mask of 3 puts a piece in both M and Q.
        if (hasM)
            RedrawLinePieces(grid, 'M', 1, kColMLine, kColMBack, true);
        if (hasQ)
            RedrawLinePieces(grid, 'Q', 2, kColQLine, kColQBack, true);
        // Row heights are measured last, with the final widths and pieces in place.
        grid.setAutoSizeMode(flexAutoSizeRowHeight);
        grid.AutoSize(0, grid.Cols() - 1);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "SchemSetRowNumWidthVSG");
        return false;
    }
}

// Covers the fixed row and column as well, then sizes everything anew because text extents change
// with the font. The current cell moves to row 0, column 1, so a caller that needs the old
// selection must restore it.
void SchemSetGridFont(FlexGrid& grid, const QString& fontName, qint32 fontSize)
{
    const int lastRow = grid.Rows() - 1, lastCol = grid.Cols() - 1;
    grid.setCell(FlexCellSetting::FontName, 0, 0, lastRow, lastCol, fontName);
    grid.setCell(FlexCellSetting::FontSize, 0, 0, lastRow, lastCol, double(fontSize));
    grid.Select(0, 1);
    SchemSetRowNumWidthVSG(grid);
}
