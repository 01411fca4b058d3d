// The flex grid's texts, cell settings, columns and rows.
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <algorithm>

#include "platform/ui/FlexGridInternal.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

using namespace flexgrid;

namespace {

// Generic order: numbers by value, other texts alphabetically without regard to case.
int GenericCompare(const QString& a, const QString& b)
{
    // Numeric order applies only when both texts are numbers: "10" against "9" gives 1, although
    // as plain text "10" would come first.
    if (IsNumeric(a) && IsNumeric(b)) {
        const double x = Val(a), y = Val(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One text that is not a number is enough to bring both here, so "10" and "B" are compared
    // letter by letter. Texts that differ only in case count as equal, which leaves the decision
    // to the next key column in setSort.
    return a.compare(b, Qt::CaseInsensitive);
}

}  // namespace

// ---- texts ----

QString FlexGrid::TextMatrix(int row, int col) const
{
    // Both indexes are checked before the model is touched, so a bad one raises the grid's own
    // index error here. Methods that go through TextMatrix, such as Text and ValueMatrix, rely on
    // these checks.
    checkRow(row);
    checkCol(col);
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    m_model->setText(row, col, text);
}

double FlexGrid::ValueMatrix(int row, int col) const { return Val(TextMatrix(row, col)); }

QString FlexGrid::Text() const { return TextMatrix(Row(), Col()); }

// Goes through applyToSelection rather than setTextMatrix, because FillStyle may spread the text
// over the selection.
void FlexGrid::setText(const QString& text) { applyToSelection(FlexCellSetting::Text, text); }

QString FlexGrid::TextArray(int index) const
{
    // Without columns there is no row to work out, and the division below would be by zero, so the
    // index error is raised first.
    if (Cols() == 0)
        throw VbError(kInvalidIndexError, QStringLiteral("Invalid property array index"));
    // With 5 columns, index 13 is row 2, column 3. A negative index needs no test of its own: -1
    // gives column -1, which TextMatrix refuses.
    return TextMatrix(index / Cols(), index % Cols());
}

void FlexGrid::setTextArray(int index, const QString& text)
{
    if (Cols() == 0)
        throw VbError(kInvalidIndexError, QStringLiteral("Invalid property array index"));
    setTextMatrix(index / Cols(), index % Cols(), text);
}

QString FlexGrid::Clip() const
{
    // The selection may extend up or left of the current cell, so RowSel and ColSel can be the
    // smaller ends. A -1 in either pair means there is no selection to read.
    const int top = std::min(Row(), m_rowSel), bottom = std::max(Row(), m_rowSel);
    const int left = std::min(Col(), m_colSel), right = std::max(Col(), m_colSel);
    if (top < 0 || left < 0)
        return QString();
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << m_model->text(r, c);
        // Separators stand only between cells and between rows, never at the end: two rows of two
        // cells give a TAB b CR c TAB d.
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}

void FlexGrid::setClip(const QString& text)
{
    const int top = std::min(Row(), m_rowSel), bottom = std::max(Row(), m_rowSel);
    const int left = std::min(Col(), m_colSel), right = std::max(Col(), m_colSel);
    if (top < 0 || left < 0)
        return;
    const QStringList lines = text.split(QLatin1Char('\r'));
    for (int r = top; r <= bottom; ++r) {
        const int line = r - top;
        // A row past the last line of the text gets an empty list, so the inner loop empties all
        // its selected cells. Setting "a TAB b" over two rows of three columns writes a, b and an
        // empty text, then three empty texts.
        const QStringList cells = line < lines.size() ? lines[line].split(QLatin1Char('\t')) : QStringList();
        for (int c = left; c <= right; ++c) {
            const int piece = c - left;
            m_model->setText(r, c, piece < cells.size() ? cells[piece] : QString());
        }
    }
}

// ---- cell settings ----

QVariant FlexGrid::Cell(FlexCellSetting setting, int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_model->cellSetting(setting, row, col);
}

void FlexGrid::setCell(FlexCellSetting setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    checkRow(row1);
    checkCol(col1);
    // The -1 shorthand must be replaced before the second pair of checks, which would refuse it.
    // All four indexes are checked before the model is called, so a bad range changes nothing.
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    checkRow(row2);
    checkCol(col2);
    m_model->setCellSetting(setting, row1, col1, row2, col2, value);
}

void FlexGrid::setCell(FlexCellSetting setting, int row, int col, const QVariant& value)
{
    setCell(setting, row, col, row, col, value);
}

void FlexGrid::applyToSelection(FlexCellSetting setting, const QVariant& value)
{
    // The range runs from the current cell to RowSel, ColSel and is passed on unsorted: a
    // selection extended upward gives a row2 smaller than row1. With no current cell, setCell
    // raises the index error.
    if (m_fillStyle == flexFillRepeat)
        setCell(setting, Row(), Col(), m_rowSel, m_colSel, value);
    else
        setCell(setting, Row(), Col(), value);
}

// The getters from here on read the current cell through Cell and convert the QVariant to their
// own type. Without a current cell they raise the index error instead of returning a default,
// unlike Clip, which returns an empty text.
QColor FlexGrid::CellBackColor() const { return Cell(FlexCellSetting::BackColor, Row(), Col()).value<QColor>(); }

void FlexGrid::setCellBackColor(const QColor& color) { applyToSelection(FlexCellSetting::BackColor, color); }

QColor FlexGrid::CellForeColor() const { return Cell(FlexCellSetting::ForeColor, Row(), Col()).value<QColor>(); }

void FlexGrid::setCellForeColor(const QColor& color) { applyToSelection(FlexCellSetting::ForeColor, color); }

QString FlexGrid::CellFontName() const { return Cell(FlexCellSetting::FontName, Row(), Col()).toString(); }

void FlexGrid::setCellFontName(const QString& name) { applyToSelection(FlexCellSetting::FontName, name); }

double FlexGrid::CellFontSize() const { return Cell(FlexCellSetting::FontSize, Row(), Col()).toDouble(); }

void FlexGrid::setCellFontSize(double points) { applyToSelection(FlexCellSetting::FontSize, points); }

bool FlexGrid::CellFontBold() const { return Cell(FlexCellSetting::FontBold, Row(), Col()).toBool(); }

void FlexGrid::setCellFontBold(bool bold) { applyToSelection(FlexCellSetting::FontBold, bold); }

bool FlexGrid::CellFontItalic() const { return Cell(FlexCellSetting::FontItalic, Row(), Col()).toBool(); }

void FlexGrid::setCellFontItalic(bool italic) { applyToSelection(FlexCellSetting::FontItalic, italic); }

bool FlexGrid::CellFontUnderline() const { return Cell(FlexCellSetting::FontUnderline, Row(), Col()).toBool(); }

void FlexGrid::setCellFontUnderline(bool underline) { applyToSelection(FlexCellSetting::FontUnderline, underline); }

bool FlexGrid::CellFontStrikethru() const { return Cell(FlexCellSetting::FontStrikethru, Row(), Col()).toBool(); }

void FlexGrid::setCellFontStrikethru(bool strikethru) { applyToSelection(FlexCellSetting::FontStrikethru, strikethru); }

int FlexGrid::CellAlignment() const { return Cell(FlexCellSetting::Alignment, Row(), Col()).toInt(); }

void FlexGrid::setCellAlignment(int alignment) { applyToSelection(FlexCellSetting::Alignment, alignment); }

QPixmap FlexGrid::CellPicture() const { return Cell(FlexCellSetting::Picture, Row(), Col()).value<QPixmap>(); }

void FlexGrid::setCellPicture(const QPixmap& picture) { applyToSelection(FlexCellSetting::Picture, picture); }

int FlexGrid::CellPictureAlignment() const { return Cell(FlexCellSetting::PictureAlignment, Row(), Col()).toInt(); }

void FlexGrid::setCellPictureAlignment(int alignment)
{
    applyToSelection(FlexCellSetting::PictureAlignment, alignment);
}

// ---- columns ----

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    // The width is asked of the pane that shows the column in the first scrolling row, because a
    // Qt view reports 0 for a column it hides.
    return Twips(paneShowing(FixedRows(), col)->columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips)
{
    // Negative widths become 0. A negative column, on the other hand, is the request to set every
    // column.
    const int pixels = std::max(TwipsToPixelsX(twips), 0);
    if (col < 0) {
        m_defaultColPixels = pixels;
        // This overwrites widths given to single columns earlier. The header default set next
        // serves columns added later, while the loop after it resizes those already there.
        std::fill(m_colPixels.begin(), m_colPixels.end(), pixels);
        for (QTableView* view : allViews())
            view->horizontalHeader()->setDefaultSectionSize(pixels);
        for (int c = 0; c < Cols(); ++c)
            for (QTableView* view : allViews())
                view->setColumnWidth(c, pixels);
    } else {
        checkCol(col);
        m_colPixels[col] = pixels;
        // Every view gets the width, since the same column is drawn by more than one pane and its
        // fixed and scrolling cells must line up.
        for (QTableView* view : allViews())
            view->setColumnWidth(col, pixels);
    }
    layoutPanes();
}

bool FlexGrid::ColHidden(int col) const
{
    checkCol(col);
    // The answer comes from the grid's own flag, not from a view, as a pane can hide a column for
    // reasons of its own.
    return m_colHidden[col];
}

void FlexGrid::setColHidden(int col, bool hidden)
{
    checkCol(col);
    m_colHidden[col] = hidden;
    applyColHidden(col);
    layoutPanes();
}

QString FlexGrid::ColKey(int col) const
{
    checkCol(col);
    return m_colKeys[col];
}

void FlexGrid::setColKey(int col, const QString& key)
{
    checkCol(col);
    m_colKeys[col] = key;
}

int FlexGrid::ColIndex(const QString& key) const
{
    // Keys are compared with regard to case. setColKey accepts duplicates, and the leftmost column
    // with the key wins.
    const auto found = std::find(m_colKeys.begin(), m_colKeys.end(), key);
    return found == m_colKeys.end() ? -1 : int(found - m_colKeys.begin());
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_model->colAlignment(col);
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    m_model->setColAlignment(col, alignment);
}

int FlexGrid::FixedAlignment(int col) const
{
    checkCol(col);
    return m_model->fixedAlignment(col);
}

void FlexGrid::setFixedAlignment(int col, int alignment)
{
    checkCol(col);
    m_model->setFixedAlignment(col, alignment);
}

QString FlexGrid::ColComboList(int col) const
{
    checkCol(col);
    return m_colComboLists[col];
}

void FlexGrid::setColComboList(int col, const QString& list)
{
    checkCol(col);
    m_colComboLists[col] = list;
    // The new list may be the one that calls for an ellipsis button, or may replace it, so the
    // button of the current cell is looked at again.
    placeCellButton();
}

QString FlexGrid::ColFormat(int col) const
{
    checkCol(col);
    return m_model->colFormat(col);
}

void FlexGrid::setColFormat(int col, const QString& format)
{
    checkCol(col);
    m_model->setColFormat(col, format);
}

bool FlexGrid::ColTicks(int col) const
{
    checkCol(col);
    return m_model->colTicks(col);
}

void FlexGrid::setColTicks(int col, bool ticks)
{
    checkCol(col);
    m_model->setColTicks(col, ticks);
}

int FlexGrid::ColSort(int col) const
{
    checkCol(col);
    return m_colSort[col];
}

void FlexGrid::setColSort(int col, int order)
{
    checkCol(col);
    // Only stored: the order takes effect at the next setSort with flexSortUseColSort.
    m_colSort[col] = order;
}

void FlexGrid::setSort(int order)
{
    if (order == flexSortNone || Row() < 0)
        return;
    int top = std::min(Row(), m_rowSel), bottom = std::max(Row(), m_rowSel);
    // A selection on one row gives nothing to sort, so it stands for all rows below the fixed
    // ones. A selection of several rows is taken exactly as it is.
    if (top == bottom) {
        top = FixedRows();
        bottom = Rows() - 1;
    }
    const int left = std::min(Col(), m_colSel), right = std::max(Col(), m_colSel);
    if (top >= bottom)
        return;
    // Row numbers are sorted, not the rows themselves. If rows 3 to 5 hold "10", "9" and "B", the
    // list starts as 3, 4, 5 and an ascending sort leaves 4, 3, 5: the old row number for each new
    // place.
    std::vector<int> rows(bottom - top + 1);
    std::iota(rows.begin(), rows.end(), top);
    // The sort is stable, so rows equal in all key columns keep their present order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (int c = left; c <= right; ++c) {
            const int columnOrder = order == flexSortUseColSort ? m_colSort[c] : order;
            // A column without a generic order is no key and is passed over. If no selected column
            // has one, all rows compare equal and stay where they are.
            if (columnOrder != flexSortGenericAscending && columnOrder != flexSortGenericDescending)
                continue;
            const int compared = GenericCompare(m_model->text(a, c), m_model->text(b, c));
            if (compared != 0)
                return columnOrder == flexSortGenericAscending ? compared < 0 : compared > 0;
        }
        return false;
    });
    // The MergeRow flags travel with their rows. They are gathered in a separate list first,
    // because writing them straight back would overwrite flags still to be read.
    std::vector<bool> mergeFlags;
    for (int row : rows)
        mergeFlags.push_back(m_mergeRow[row]);
    std::copy(mergeFlags.begin(), mergeFlags.end(), m_mergeRow.begin() + top);
    m_model->reorderRows(top, rows);
    // Rows now have other neighbours, so the merged cells have to be worked out again.
    scheduleMerges();
}

// ---- rows ----

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    // As in ColWidth, the pane that shows the row is asked, here by way of the first scrolling
    // column.
    return TwipsY(paneShowing(row, FixedCols())->rowHeight(row));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    const int pixels = std::max(TwipsToPixelsY(twips), 0);
    if (row < 0) {
        // Unlike column widths, the heights of single rows are not kept in the grid: they live in
        // the views' headers, and only the default is remembered.
        m_defaultRowPixels = pixels;
        for (QTableView* view : allViews())
            view->verticalHeader()->setDefaultSectionSize(pixels);
        for (int r = 0; r < Rows(); ++r)
            for (QTableView* view : allViews())
                view->setRowHeight(r, pixels);
    } else {
        checkRow(row);
        for (QTableView* view : allViews())
            view->setRowHeight(row, pixels);
    }
    layoutPanes();
}

int FlexGrid::RowPos(int row) const
{
    checkRow(row);
    // The first scrolling column is used to locate the row. When all columns are fixed it does not
    // exist, so the last one is taken: with 2 columns, both fixed, that is column 1.
    return TwipsY(cellRectInGrid(row, std::min(FixedCols(), Cols() - 1)).top());
}

void FlexGrid::AddItem(const QString& text, int row)
{
    // A row equal to Rows() is allowed and inserts after the last row, but checkRow would refuse
    // it, so it is called only for values that are really out of range. With 5 rows, 5 passes and
    // 6 raises the error.
    if (row != -1 && (row < 0 || row > Rows()))
        checkRow(row);
    m_model->insertRowWithText(row, text);
    layoutPanes();
}

void FlexGrid::RemoveItem(int row)
{
    checkRow(row);
    m_model->removeRowAt(row);
    layoutPanes();
}

void FlexGrid::setRowPosition(int row, int newPosition)
{
    // Both positions must be existing rows, so the way to move a row to the end is Rows() - 1, not
    // -1 as in AddItem.
    checkRow(row);
    checkRow(newPosition);
    m_model->moveRowTo(row, newPosition);
}

void FlexGrid::Clear() { m_model->clearCells(); }

void FlexGrid::setRowSource(int first, FlexGridModel::RowSource source, int block)
{
    m_model->setRowSource(first, std::move(source), block);
}

int FlexGrid::FindRow(const QString& text, int startRow, int col, bool caseSensitive, bool fullMatch) const
{
    checkCol(col);
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A start past the last row simply finds nothing and raises no error. Rows fed by a row source
    // are loaded as the search reaches them, so a text that is not found loads them all from the
    // start row on.
    for (int r = startRow < 0 ? FixedRows() : startRow; r < Rows(); ++r) {
        const QString& cell = m_model->text(r, col);
        // An empty search text with fullMatch finds the first empty cell; without it, every cell
        // contains the empty text and the start row itself is returned.
        const bool match = fullMatch ? cell.compare(text, sensitivity) == 0 : cell.contains(text, sensitivity);
        if (match)
            return r;
    }
    return -1;
}
