/*
 * Stores a grid's cells as rows of text with optional styles and answers a Qt view's requests for
 * them, falling back from a cell's own style to the settings of its column or the grid. Edits
 * report through one routine, which either signals at once or, while changes are held, gathers
 * them into one rectangle. Rows can also be filled late: a row source is registered, rows are
 * marked unread, and blocks of text are fetched from it. The source knows rows by position, so
 * inserting, removing, moving or reordering rows first reads everything and lets the source go.
 */
#include "platform/ui/FlexGridModel.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "platform/vb/VbConvert.h"
#include "platform/vb/VbFormat.h"

// Holds only what a cell overrides. An invalid colour, an empty font name, a size of 0 or an unset
// optional means that the column's or grid's value applies. applySetting creates it with the first
// setting other than text, so plain cells have none.
struct FlexGridModel::CellStyle {
    QColor backColor;
    QColor foreColor;
    FontSettings font;
    std::optional<int> alignment;
    QPixmap picture;
    int pictureAlignment = flexAlignCenterCenter;
};

Qt::Alignment FlexToQtAlignment(int flexAlignment)
{
    static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (flexAlignment < flexAlignLeftTop || flexAlignment > flexAlignRightBottom)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // The values run through top, centre and bottom for each horizontal position in turn: 5 gives
    // 5 / 3 = 1, centred across, and 5 % 3 = 2, at the bottom.
    return horizontal[flexAlignment / 3] | vertical[flexAlignment % 3];
}

namespace {

Qt::Alignment ResolvedAlignment(int flexAlignment, const QString& text)
{
    if (flexAlignment != flexAlignGeneral)
        return FlexToQtAlignment(flexAlignment);
    bool numeric = false;
    text.trimmed().toDouble(&numeric);
    return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_gridFont(QApplication::font()),
      m_backColor(QApplication::palette().color(QPalette::Base)),
      m_foreColor(QApplication::palette().color(QPalette::Text)),
      m_backColorFixed(QApplication::palette().color(QPalette::Button)),
      m_foreColorFixed(QApplication::palette().color(QPalette::ButtonText))
{
}

FlexGridModel::~FlexGridModel() = default;

// In a table no cell has children, so a valid parent must report 0 rows.
int FlexGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_cells.size()); }

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = index.column();
    const Cell& c = cell(row, col);
    const bool fixed = isFixed(row, col);
    // A tick column shows a check box in place of its text, except in fixed cells, which keep
    // their headings.
    const bool tick = m_columns[col].ticks && !fixed;
    switch (role) {
    case Qt::DisplayRole:
        return tick ? QVariant() : QVariant(displayText(row, col));
    case Qt::CheckStateRole:
        if (!tick)
            return {};
        // The comparison is exact, so "true" or "1" shows as unchecked.
        return c.text == QLatin1String("True") ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return c.text;
    case Qt::BackgroundRole:
        if (c.style && c.style->backColor.isValid())
            return c.style->backColor;
        return fixed ? m_backColorFixed : m_backColor;
    case Qt::ForegroundRole:
        if (c.style && c.style->foreColor.isValid())
            return c.style->foreColor;
        return fixed ? m_foreColorFixed : m_foreColor;
    case Qt::FontRole:
        return cellFont(row, col);
    case Qt::TextAlignmentRole: {
        const int own = c.style && c.style->alignment ? *c.style->alignment
                        : fixed                       ? m_columns[col].fixedAlignment
                                                      : m_columns[col].alignment;
        // The stored text decides, not the displayed one, so a number stays right-aligned even if
        // its format adds other characters.
        return QVariant::fromValue(ResolvedAlignment(own, c.text));
    }
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells are enabled but can be neither selected nor edited, whatever m_editable says.
    if (isFixed(index.row(), index.column()))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

void FlexGridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    const int current = rowCount();
    if (rows > current) {
        beginInsertRows({}, current, rows - 1);
        // m_unread is not extended, so rows added after setRowSource are not fetched from the
        // source.
        m_cells.resize(rows);
        for (int r = current; r < rows; ++r)
            m_cells[r].resize(m_cols);
        endInsertRows();
    } else if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_cells.resize(rows);
        // readBlock takes its last row from the size of m_unread, so leaving it longer than
        // m_cells would make it write to rows that are gone.
        if (m_unread.size() > std::size_t(rows))
            m_unread.resize(rows);
        endRemoveRows();
    }
}

void FlexGridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        m_cols = cols;
        m_columns.resize(cols);
        // Each row keeps exactly m_cols cells, as cells are reached by column number.
        for (auto& row : m_cells)
            row.resize(cols);
        endInsertColumns();
    } else if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
        m_cols = cols;
        m_columns.resize(cols);
        for (auto& row : m_cells)
            row.resize(cols);
        endRemoveColumns();
    }
}

void FlexGridModel::setFixedRows(int rows)
{
    m_fixedRows = std::max(rows, 0);
    repaintAll();
}

void FlexGridModel::setFixedCols(int cols)
{
    m_fixedCols = std::max(cols, 0);
    repaintAll();
}

const QString& FlexGridModel::text(int row, int col) const { return cell(row, col).text; }

void FlexGridModel::setText(int row, int col, const QString& text)
{
    // The row is read first; otherwise a later read of its block would replace the new text with
    // the source's.
    readRow(row);
    Cell& c = cell(row, col);
    if (c.text == text)
        return;
    c.text = text;
    changed(row, col, row, col);
}

QString FlexGridModel::displayText(int row, int col) const
{
    const QString& text = cell(row, col).text;
    const QString& format = m_columns[col].format;
    // The format applies only to numeric texts outside the fixed area; headings and words appear
    // as stored.
    if (format.isEmpty() || isFixed(row, col) || !IsNumeric(text))
        return text;
    return Format(Val(text), format);
}

QVariant FlexGridModel::cellSetting(FlexCellSetting setting, int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (setting) {
    case FlexCellSetting::Text:
        return c.text;
    case FlexCellSetting::BackColor:
        // Colours are asked through data(), so the caller gets the one in effect, including the
        // grid's default.
        return data(index(row, col), Qt::BackgroundRole);
    case FlexCellSetting::ForeColor:
        return data(index(row, col), Qt::ForegroundRole);
    case FlexCellSetting::FontName:
        return cellFont(row, col).family();
    case FlexCellSetting::FontSize:
        return cellFont(row, col).pointSizeF();
    case FlexCellSetting::FontBold:
        return cellFont(row, col).bold();
    case FlexCellSetting::FontItalic:
        return cellFont(row, col).italic();
    case FlexCellSetting::FontUnderline:
        return cellFont(row, col).underline();
    case FlexCellSetting::FontStrikethru:
        return cellFont(row, col).strikeOut();
    case FlexCellSetting::Alignment:
        if (c.style && c.style->alignment)
            return *c.style->alignment;
        return isFixed(row, col) ? m_columns[col].fixedAlignment : m_columns[col].alignment;
    case FlexCellSetting::Picture:
        return cellPicture(row, col);
    case FlexCellSetting::PictureAlignment:
        return cellPictureAlignment(row, col);
    }
    return {};
}

// Changes the cell without signalling, which is left to the caller so that an area is reported
// once. Passing an invalid colour, an empty font name or a size of 0 gives the cell back its
// inherited value.
void FlexGridModel::applySetting(Cell& c, FlexCellSetting setting, const QVariant& value)
{
    if (setting == FlexCellSetting::Text) {
        c.text = value.toString();
        return;
    }
    if (!c.style)
        c.style = std::make_unique<CellStyle>();
    CellStyle& style = *c.style;
    switch (setting) {
    case FlexCellSetting::Text:
        break;  // set above: the text needs no style of its own
    case FlexCellSetting::BackColor:
        style.backColor = value.value<QColor>();
        break;
    case FlexCellSetting::ForeColor:
        style.foreColor = value.value<QColor>();
        break;
    case FlexCellSetting::FontName:
        style.font.name = value.toString();
        break;
    case FlexCellSetting::FontSize:
        style.font.size = value.toDouble();
        break;
    case FlexCellSetting::FontBold:
        style.font.bold = value.toBool();
        break;
    case FlexCellSetting::FontItalic:
        style.font.italic = value.toBool();
        break;
    case FlexCellSetting::FontUnderline:
        style.font.underline = value.toBool();
        break;
    case FlexCellSetting::FontStrikethru:
        style.font.strikethru = value.toBool();
        break;
    case FlexCellSetting::Alignment:
        style.alignment = value.toInt();
        break;
    case FlexCellSetting::Picture:
        style.picture = value.value<QPixmap>();
        break;
    case FlexCellSetting::PictureAlignment:
        style.pictureAlignment = value.toInt();
        break;
    }
}

void FlexGridModel::setCellSetting(FlexCellSetting setting, int row1, int col1, int row2, int col2,
                                   const QVariant& value)
{
    // The corners may come in any order and are clipped to the grid: rows 5 to 2 in a grid of 4
    // rows become 2 to 3. An area wholly outside ends with top > bottom or left > right and
    // changes nothing.
    const int top = std::max(std::min(row1, row2), 0);
    const int bottom = std::min(std::max(row1, row2), rowCount() - 1);
    const int left = std::max(std::min(col1, col2), 0);
    const int right = std::min(std::max(col1, col2), m_cols - 1);
    if (top > bottom || left > right)
        return;
    for (int r = top; r <= bottom; ++r) {
        // A text set in a row still to be read is not overwritten when it is read.
        if (setting == FlexCellSetting::Text)
            readRow(r);
        for (int c = left; c <= right; ++c)
            applySetting(cell(r, c), setting, value);
    }
    changed(top, left, bottom, right);
}

QFont FlexGridModel::cellFont(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (!c.style || c.style->font == FontSettings{})
        return m_gridFont;
    const FontSettings& own = c.style->font;
    // The last font built is kept, as cells asked for in succession often share their settings. It
    // is valid only for the current m_gridFont.
    if (m_lastCellFont && m_lastCellFont->first == own)
        return m_lastCellFont->second;
    QFont font = m_gridFont;
    if (!own.name.isEmpty())
        font.setFamily(own.name);
    if (own.size > 0)
        font.setPointSizeF(own.size);
    // An unset value differs from false: a cell set to false is not bold even when the grid's font
    // is.
    if (own.bold)
        font.setBold(*own.bold);
    if (own.italic)
        font.setItalic(*own.italic);
    if (own.underline)
        font.setUnderline(*own.underline);
    if (own.strikethru)
        font.setStrikeOut(*own.strikethru);
    m_lastCellFont.emplace(own, font);
    return font;
}

QPixmap FlexGridModel::cellPicture(int row, int col) const
{
    const Cell& c = cell(row, col);
    return c.style ? c.style->picture : QPixmap();
}

int FlexGridModel::cellPictureAlignment(int row, int col) const
{
    const Cell& c = cell(row, col);
    return c.style ? c.style->pictureAlignment : int(flexAlignCenterCenter);
}

void FlexGridModel::insertRowWithText(int row, const QString& text)
{
    // A row outside the grid means append.
    if (row < 0 || row > rowCount())
        row = rowCount();
    readAllRows();
    beginInsertRows({}, row, row);
    std::vector<Cell> cells(m_cols);
    const QStringList pieces = text.split(QLatin1Char('\t'));
    // Tabs separate the cells. "a\tb\tc" in a grid of two columns fills "a" and "b" and drops "c";
    // with too few pieces the remaining cells stay empty.
    for (int c = 0; c < m_cols && c < pieces.size(); ++c)
        cells[c].text = pieces[c];
    m_cells.insert(m_cells.begin() + row, std::move(cells));
    endInsertRows();
}

void FlexGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    readAllRows();
    beginRemoveRows({}, row, row);
    m_cells.erase(m_cells.begin() + row);
    endRemoveRows();
}

void FlexGridModel::moveRowTo(int row, int newPosition)
{
    const int rows = rowCount();
    // Moving a row to its own place must be stopped here, because beginMoveRows refuses such a
    // move.
    if (row < 0 || row >= rows || newPosition < 0 || newPosition >= rows || row == newPosition)
        return;
    readAllRows();
    // The model move names the row the moved one goes before.
    const int destination = newPosition > row ? newPosition + 1 : newPosition;
    // With rows A B C D, moving row 1 to 3 announces destination 4. The erase leaves A C D, and
    // inserting at 3 gives A C D B, so newPosition is the row's final index.
    beginMoveRows({}, row, row, {}, destination);
    std::vector<Cell> moved = std::move(m_cells[row]);
    m_cells.erase(m_cells.begin() + row);
    m_cells.insert(m_cells.begin() + newPosition, std::move(moved));
    endMoveRows();
}

// Row oldRows[i] ends at first + i: with first 1 and {3, 1, 2}, old row 3 becomes row 1. The cells
// are moved out, so oldRows must name each row of the range starting at first exactly once.
void FlexGridModel::reorderRows(int first, const std::vector<int>& oldRows)
{
    readAllRows();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::vector<Cell>> ordered;
    ordered.reserve(oldRows.size());
    for (int old : oldRows)
        ordered.push_back(std::move(m_cells[old]));
    std::move(ordered.begin(), ordered.end(), m_cells.begin() + first);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FlexGridModel::clearCells()
{
    // The source goes too, so that rows still unread stay empty and are not filled later. Row and
    // column counts and column settings remain.
    m_rowSource = {};
    m_unread.clear();
    for (auto& row : m_cells)
        for (Cell& c : row) {
            c.text.clear();
            c.style.reset();
        }
    repaintAll();
}

void FlexGridModel::setRowSource(int first, RowSource source, int block)
{
    m_rowSource = std::move(source);
    m_sourceFirst = std::max(first, 0);
    // readBlock divides by the block size, so it must be at least 1.
    m_sourceBlock = std::max(block, 1);
    // 1 marks a row still to be read. Rows before first count as read and keep their own texts,
    // such as headings.
    m_unread.assign(m_cells.size(), 0);
    if (m_rowSource)
        std::fill(m_unread.begin() + std::min(m_sourceFirst, rowCount()), m_unread.end(), 1);
    else
        m_unread.clear();
}

void FlexGridModel::readBlock(int row) const
{
    // Blocks are counted from m_sourceFirst, not from row 0. With first 1 and block 50, row 120
    // gives (120 - 1) / 50 = 2, so the block starts at 101 and ends at 150 or at the last row
    // covered.
    const int start = m_sourceFirst + (row - m_sourceFirst) / m_sourceBlock * m_sourceBlock;
    const int end = std::min(start + m_sourceBlock, int(m_unread.size())) - 1;
    // The rows count as read before the source is asked, so that it may read the grid itself.
    std::vector<int> reading;
    // Only rows still unread are noted for filling; those already read may have been edited since
    // and must keep their texts.
    for (int r = start; r <= end; ++r)
        if (m_unread[r]) {
            m_unread[r] = 0;
            reading.push_back(r);
        }
    // Both ends are included, and texts[0] belongs to row start. If the source returns too few
    // rows or cells, the rest keep what they had. The texts are written without a change signal.
    const std::vector<QStringList> texts = m_rowSource(start, end);
    for (int r : reading) {
        if (std::size_t(r - start) >= texts.size())
            continue;
        const QStringList& row = texts[std::size_t(r - start)];
        for (int c = 0; c < m_cols && c < row.size(); ++c)
            m_cells[r][c].text = row[c];
    }
}

void FlexGridModel::readAllRows()
{
    for (int r = 0; r < int(m_unread.size()); ++r)
        readRow(r);
    // Once all rows are read, positions no longer have to match the source, and rows may be
    // shifted freely.
    m_unread.clear();
    m_rowSource = {};
}

int FlexGridModel::colAlignment(int col) const { return m_columns[col].alignment; }

void FlexGridModel::setColAlignment(int col, int alignment)
{
    // The column is not checked in these setters, so callers must pass one from 0 to m_cols - 1.
    m_columns[col].alignment = alignment;
    repaintAll();
}

int FlexGridModel::fixedAlignment(int col) const { return m_columns[col].fixedAlignment; }

void FlexGridModel::setFixedAlignment(int col, int alignment)
{
    m_columns[col].fixedAlignment = alignment;
    repaintAll();
}

QString FlexGridModel::colFormat(int col) const { return m_columns[col].format; }

void FlexGridModel::setColFormat(int col, const QString& format)
{
    m_columns[col].format = format;
    repaintAll();
}

bool FlexGridModel::colTicks(int col) const { return m_columns[col].ticks; }

void FlexGridModel::setColTicks(int col, bool ticks)
{
    m_columns[col].ticks = ticks;
    repaintAll();
}

void FlexGridModel::setEditable(bool editable) { m_editable = editable; }

void FlexGridModel::setGridFont(const QFont& font)
{
    m_gridFont = font;
    // The kept font was built on the old grid font, so it would show outdated values for whatever
    // a cell does not override.
    m_lastCellFont.reset();
    repaintAll();
}

void FlexGridModel::setBackColor(const QColor& color)
{
    m_backColor = color;
    repaintAll();
}

void FlexGridModel::setForeColor(const QColor& color)
{
    m_foreColor = color;
    repaintAll();
}

void FlexGridModel::setBackColorFixed(const QColor& color)
{
    m_backColorFixed = color;
    repaintAll();
}

void FlexGridModel::setForeColorFixed(const QColor& color)
{
    m_foreColorFixed = color;
    repaintAll();
}

void FlexGridModel::repaintAll()
{
    // An empty grid has no last cell, and its end index would be -1.
    if (rowCount() > 0 && m_cols > 0)
        changed(0, 0, rowCount() - 1, m_cols - 1);
}

void FlexGridModel::changed(int top, int left, int bottom, int right)
{
    if (m_holdingChanges) {
        // Columns are x and rows are y. The union is a bounding box, so held changes at row 2,
        // column 1 and row 5, column 3 are reported as rows 2 to 5, columns 1 to 3, including
        // cells that did not change.
        m_heldChanges |= QRect(QPoint(left, top), QPoint(right, bottom));
        return;
    }
    emit dataChanged(index(top, left), index(bottom, right));
}

// Holds do not nest: the first call with false releases everything gathered so far.
void FlexGridModel::holdChanges(bool hold)
{
    m_holdingChanges = hold;
    if (hold)
        return;
    // Rows and columns may have gone while the changes were held.
    const QRect held = m_heldChanges & QRect(0, 0, m_cols, rowCount());
    m_heldChanges = QRect();
    // m_holdingChanges is already false here, so changed() emits and does not gather again.
    // Nothing is sent if no change was held or all of them lay in removed rows or columns.
    if (!held.isEmpty())
        changed(held.top(), held.left(), held.bottom(), held.right());
}
