// How the flex grid looks: the drawing of its cells, merged cells, sizes fitted to their texts,
// and its colours.
#include "platform/ui/FlexGrid.h"

#include <QHash>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/ui/FlexGridInternal.h"

namespace {

constexpr int kTextPaddingPx = 8;  // room left and right of a cell's text when fitting
constexpr int kRowPaddingPx = 4;   // room above and below a line of text when fitting
constexpr int kFocusFramePx = 2;

}  // namespace

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem look(option);
    const bool current = index == m_grid->currentIndex();
    if (!m_grid->m_highLight) {
        look.state &= ~QStyle::State_Selected;
        look.state &= ~QStyle::State_HasFocus;
    }
    QStyledItemDelegate::paint(painter, look, index);
    const QPixmap picture = m_grid->m_model->cellPicture(index.row(), index.column());
    if (!picture.isNull()) {
        const Qt::Alignment alignment =
            FlexToQtAlignment(m_grid->m_model->cellPictureAlignment(index.row(), index.column()));
        const QRect target =
            QStyle::alignedRect(Qt::LeftToRight, alignment, picture.size() / picture.devicePixelRatio(), option.rect);
        painter->drawPixmap(target, picture);
    }
    if (!m_grid->m_highLight && m_grid->m_focusRect && current) {
        painter->save();
        painter->setPen(QPen(m_grid->m_model->foreColor(), kFocusFramePx));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

// ---- merging ----

void FlexGrid::setMergeCells(int mode)
{
    m_mergeCells = mode;
    scheduleMerges();
}

bool FlexGrid::MergeCol(int col) const
{
    checkCol(col);
    return m_mergeCol[col];
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    checkCol(col);
    m_mergeCol[col] = merge;
    scheduleMerges();
}

bool FlexGrid::MergeRow(int row) const
{
    checkRow(row);
    return m_mergeRow[row];
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    checkRow(row);
    m_mergeRow[row] = merge;
    scheduleMerges();
}

// Merges are worked out once the event that changed the cells has returned, so that a fill
// of many cells lays them out once.
void FlexGrid::scheduleMerges()
{
    if (m_mergePending || (m_mergeCells == flexMergeNever && !m_hasSpans))
        return;
    m_mergePending = true;
    QTimer::singleShot(0, this, [this] {
        m_mergePending = false;
        if (m_redraw)
            applyMerges();
    });
}

// Equal, non-empty neighbours merge down the columns that allow it, then along the rows that
// allow it where no column merge took the cell; a merge never crosses from fixed to
// scrolling cells.
void FlexGrid::applyMerges()
{
    for (QTableView* view : allViews())
        view->clearSpans();
    m_hasSpans = false;
    if (m_mergeCells == flexMergeNever)
        return;
    const int rows = Rows(), cols = Cols();
    std::vector<bool> taken(size_t(rows) * cols, false);
    auto span = [this, &taken, cols](int row, int col, int rowSpan, int colSpan) {
        for (QTableView* view : allViews())
            view->setSpan(row, col, rowSpan, colSpan);
        for (int r = row; r < row + rowSpan; ++r)
            for (int c = col; c < col + colSpan; ++c)
                taken[size_t(r) * cols + c] = true;
        m_hasSpans = true;
    };
    for (int c = 0; c < cols; ++c) {
        if (!m_mergeCol[c])
            continue;
        for (int r = 0; r < rows;) {
            const QString& text = m_model->text(r, c);
            int end = r + 1;
            while (end < rows && !text.isEmpty() && m_model->text(end, c) == text
                   && (end < FixedRows()) == (r < FixedRows()))
                ++end;
            if (end - r > 1)
                span(r, c, end - r, 1);
            r = end;
        }
    }
    for (int r = 0; r < rows; ++r) {
        if (!m_mergeRow[r])
            continue;
        for (int c = 0; c < cols;) {
            const QString& text = m_model->text(r, c);
            int end = c + 1;
            while (end < cols && !text.isEmpty() && !taken[size_t(r) * cols + c] && !taken[size_t(r) * cols + end]
                   && m_model->text(r, end) == text && (end < FixedCols()) == (c < FixedCols()))
                ++end;
            if (end - c > 1)
                span(r, c, 1, end - c);
            c = end;
        }
    }
}

// ---- fitting ----

namespace {

// The height of one line of text in `font`, whatever the text: measured once per font.
int LineHeight(const QFont& font, const QFontMetrics& metrics)
{
    static QHash<QFont, int> heights;
    auto known = heights.constFind(font);
    if (known == heights.cend())
        known = heights.insert(font, metrics.size(0, QStringLiteral("X")).height());
    return *known;
}

// Whether a text lies on one line without tabs, so that its width is its advance.
bool IsPlainLine(const QString& text)
{
    return !text.contains(u'\n') && !text.contains(u'\t') && !text.contains(QChar::LineSeparator);
}

// The widths of the texts measured in `font`, kept while the program runs: a grid filled again
// shows mostly the texts it showed before.  Beyond MaxKeptWidths texts a font's are let go.
constexpr qsizetype MaxKeptWidths = 50000;

QHash<QString, int>& KeptWidths(const QFont& font)
{
    struct FontHash {
        size_t operator()(const QFont& font) const { return qHash(font); }
    };
    static std::unordered_map<QFont, QHash<QString, int>, FontHash> widths;
    return widths[font];
}

// The metrics of one font, with the widths of the texts measured in it.
struct FontMeasures {
    FontMeasures(const FontMeasures&) = delete;
    explicit FontMeasures(const QFont& font)
        : metrics(font), advances(font), lineHeight(LineHeight(font, metrics)), widths(KeptWidths(font))
    {
    }
    QFontMetrics metrics;
    QFontMetricsF advances;
    int lineHeight;
    QHash<QString, int>& widths;
};

// The metrics of the cells being fitted, looked up again only when a cell's font differs from
// the one before: the cells of a grid mostly share one font or two.  Each text is measured once
// per font (KeptWidths), and a text on one line is as tall as any other line of its font.
class FittingMetrics {
public:
    void of(const QFont& font)
    {
        if (m_current && font == m_font)
            return;
        m_font = font;
        auto known = m_fonts.find(font);
        if (known == m_fonts.end())
            known = m_fonts.try_emplace(font, font).first;
        m_current = &known->second;
    }
    int width(const QString& text)
    {
        if (text.isEmpty())
            return 0;
        auto known = m_current->widths.constFind(text);
        if (known == m_current->widths.cend()) {
            if (m_current->widths.size() >= MaxKeptWidths)
                m_current->widths.clear();
            known = m_current->widths.insert(text, IsPlainLine(text)
                                                       ? int(std::ceil(m_current->advances.horizontalAdvance(text)))
                                                       : m_current->metrics.size(0, text).width());
        }
        return *known;
    }
    int height(const QString& text) const
    {
        if (text.isEmpty())
            return m_current->metrics.height();
        if (text.contains(u'\n') || text.contains(QChar::LineSeparator))
            return m_current->metrics.size(0, text).height();
        return m_current->lineHeight;
    }

private:
    QFont m_font;
    FontMeasures* m_current = nullptr;
    struct FontHash {
        size_t operator()(const QFont& font) const { return qHash(font); }
    };
    std::unordered_map<QFont, FontMeasures, FontHash> m_fonts;
};

int FittedColWidth(const FlexGridModel& model, int col, FittingMetrics& fitting)
{
    int widest = 0;
    for (int r = 0; r < model.rowCount(); ++r) {
        fitting.of(model.cellFont(r, col));
        int width = fitting.width(model.data(model.index(r, col), Qt::DisplayRole).toString()) + kTextPaddingPx;
        const QPixmap picture = model.cellPicture(r, col);
        if (!picture.isNull())
            width = std::max(width, int(picture.width() / picture.devicePixelRatio()));
        widest = std::max(widest, width);
    }
    return widest;
}

int FittedRowHeight(const FlexGridModel& model, int row, int col1, int col2, FittingMetrics& fitting)
{
    int tallest = 0;
    for (int c = col1; c <= col2; ++c) {
        fitting.of(model.cellFont(row, c));
        int height = fitting.height(model.text(row, c)) + kRowPaddingPx;
        const QPixmap picture = model.cellPicture(row, c);
        if (!picture.isNull())
            height = std::max(height, int(picture.height() / picture.devicePixelRatio()));
        tallest = std::max(tallest, height);
    }
    return tallest;
}

}  // namespace

void FlexGrid::AutoSize(int col1, int col2)
{
    if (col2 < 0)
        col2 = col1;
    checkCol(col1);
    checkCol(col2);
    const int first = std::min(col1, col2), last = std::max(col1, col2);
    FittingMetrics fitting;
    if (m_autoSizeMode == flexAutoSizeRowHeight) {
        for (int r = 0; r < Rows(); ++r) {
            const int height = FittedRowHeight(*m_model, r, first, last, fitting);
            for (QTableView* view : allViews())
                view->setRowHeight(r, height);
        }
    } else {
        const int limit = m_colWidthMax > 0 ? TwipsToPixelsX(m_colWidthMax) : 0;
        for (int c = first; c <= last; ++c) {
            int width = FittedColWidth(*m_model, c, fitting);
            if (limit > 0)
                width = std::min(width, limit);
            m_colPixels[c] = width;
            for (QTableView* view : allViews())
                view->setColumnWidth(c, width);
        }
    }
    layoutPanes();
}

// ---- drawing and colours ----

void FlexGrid::setRedraw(bool redraw)
{
    if (m_redraw == redraw)
        return;
    m_redraw = redraw;
    setUpdatesEnabled(redraw);
    m_model->holdChanges(!redraw);
    if (redraw) {
        applyMerges();
        layoutPanes();
    }
}

QColor FlexGrid::BackColor() const { return m_model->backColor(); }

void FlexGrid::setBackColor(const QColor& color) { m_model->setBackColor(color); }

QColor FlexGrid::ForeColor() const { return m_model->foreColor(); }

void FlexGrid::setForeColor(const QColor& color) { m_model->setForeColor(color); }

QColor FlexGrid::BackColorFixed() const { return m_model->backColorFixed(); }

void FlexGrid::setBackColorFixed(const QColor& color) { m_model->setBackColorFixed(color); }

QColor FlexGrid::ForeColorFixed() const { return m_model->foreColorFixed(); }

void FlexGrid::setForeColorFixed(const QColor& color) { m_model->setForeColorFixed(color); }
