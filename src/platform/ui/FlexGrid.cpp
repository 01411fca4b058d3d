#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/ui/Twips.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

constexpr qint32 kInvalidIndexError = 381;
constexpr int kTextPaddingPx = 8;     // room left and right of a cell's text when fitting
constexpr int kRowPaddingPx = 4;      // room above and below a line of text when fitting
constexpr int kFocusFramePx = 2;

int MouseButtonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int Twips(int pixels)
{
    return qRound(PixelsToTwipsX(pixels));
}

int TwipsY(int pixels)
{
    return qRound(PixelsToTwipsY(pixels));
}

// The single character a key press types, 0 for keys that type nothing.
int TypedCharacter(const QKeyEvent* event)
{
    const QString text = event->text();
    return text.size() == 1 ? text.at(0).unicode() : 0;
}

// Generic order: numbers by value, other texts alphabetically without regard to case.
int GenericCompare(const QString& a, const QString& b)
{
    if (IsNumeric(a) && IsNumeric(b)) {
        const double x = Val(a), y = Val(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.compare(b, Qt::CaseInsensitive);
}

}  // namespace

// Keeps the current cell from changing when the grid's BeforeRowColChange cancels the move.
class FlexSelectionModel : public QItemSelectionModel {
public:
    FlexSelectionModel(QAbstractItemModel* model, FlexGrid* grid)
        : QItemSelectionModel(model, grid), m_grid(grid)
    {
    }
    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        if (index != currentIndex() && !m_grid->allowCurrentChange(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    FlexGrid* m_grid;
};

// Draws cell pictures at their alignment and the current cell's frame, and routes editing
// through the grid's edit events.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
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
            const Qt::Alignment alignment = FlexToQtAlignment(
                m_grid->m_model->cellPictureAlignment(index.row(), index.column()));
            const QRect target = QStyle::alignedRect(Qt::LeftToRight, alignment,
                                                     picture.size() / picture.devicePixelRatio(),
                                                     option.rect);
            painter->drawPixmap(target, picture);
        }
        if (!m_grid->m_highLight && current) {
            painter->save();
            painter->setPen(QPen(m_grid->m_model->foreColor(), kFocusFramePx));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        return m_grid->createCellEditor(parent, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = m_grid->m_model->text(index.row(), index.column());
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(text));
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override
    {
        m_grid->commitCellEditor(editor, index);
    }

private:
    FlexGrid* m_grid;
};

namespace {

// The grid draws no headers of its own, and its rows and columns may be as narrow as the caller
// sets them (Qt's headers keep a minimum section size otherwise).
void hideHeaders(QTableView* view)
{
    for (QHeaderView* header : {view->horizontalHeader(), view->verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(0);
    }
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent),
      m_model(new FlexGridModel(this)),
      m_selection(nullptr),
      m_topPane(nullptr),
      m_leftPane(nullptr),
      m_cornerPane(nullptr),
      m_cellButton(new QToolButton(viewport()))
{
    setModel(m_model);
    m_selection = new FlexSelectionModel(m_model, this);
    QItemSelectionModel* initial = selectionModel();
    setSelectionModel(m_selection);
    delete initial;
    setItemDelegate(new FlexGridDelegate(this));
    hideHeaders(this);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(ContiguousSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);

    m_topPane = makePane();
    m_leftPane = makePane();
    m_cornerPane = makePane();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged,
            m_topPane->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged,
            m_leftPane->verticalScrollBar(), &QScrollBar::setValue);

    m_cellButton->setText(kFlexCellButtonList);
    m_cellButton->setFocusPolicy(Qt::NoFocus);
    m_cellButton->hide();
    connect(m_cellButton, &QToolButton::clicked, this,
            [this] { emit CellButtonClick(Row(), Col()); });

    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                m_mergeRow.erase(m_mergeRow.begin() + first, m_mergeRow.begin() + last + 1);
                if (first < FixedRows())
                    applyFixedRowsHidden();
                m_rowSel = std::min(m_rowSel, Rows() - 1);
                ensureCurrentCell();
                scheduleMerges();
            });
    connect(m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int from, int, const QModelIndex&, int destination) {
                const int to = destination > from ? destination - 1 : destination;
                const bool flag = m_mergeRow[from];
                m_mergeRow.erase(m_mergeRow.begin() + from);
                m_mergeRow.insert(m_mergeRow.begin() + to, flag);
                if (std::min(from, to) < FixedRows())
                    applyFixedRowsHidden();
                scheduleMerges();
            });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { scheduleMerges(); });
}

FlexGrid::~FlexGrid() = default;

QTableView* FlexGrid::makePane()
{
    auto* pane = new QTableView(this);
    pane->setModel(m_model);
    pane->setItemDelegate(new FlexGridDelegate(this));
    hideHeaders(pane);
    pane->setHorizontalScrollMode(ScrollPerPixel);
    pane->setVerticalScrollMode(ScrollPerPixel);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setSelectionMode(NoSelection);
    pane->setEditTriggers(NoEditTriggers);
    pane->setFocusPolicy(Qt::NoFocus);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWordWrap(false);
    pane->viewport()->setMouseTracking(true);
    pane->viewport()->installEventFilter(this);
    pane->hide();
    return pane;
}

std::vector<QTableView*> FlexGrid::allViews() const
{
    return {const_cast<FlexGrid*>(this), m_topPane, m_leftPane, m_cornerPane};
}

// ---- checks and addressing ----

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        throw VbError(kInvalidIndexError, QStringLiteral("Invalid Row value"));
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        throw VbError(kInvalidIndexError, QStringLiteral("Invalid Col value"));
}

QModelIndex FlexGrid::cellIndex(int row, int col) const
{
    return m_model->index(row, col);
}

QTableView* FlexGrid::paneShowing(int row, int col) const
{
    const bool fixedRow = row < FixedRows();
    const bool fixedCol = col < FixedCols();
    if (fixedRow)
        return fixedCol ? m_cornerPane : m_topPane;
    return fixedCol ? m_leftPane : const_cast<FlexGrid*>(this);
}

// ---- size ----

int FlexGrid::Rows() const
{
    return m_model->rowCount();
}

void FlexGrid::setRows(int rows)
{
    m_model->setRows(rows);
    layoutPanes();
}

int FlexGrid::Cols() const
{
    return m_model->columnCount();
}

void FlexGrid::setCols(int cols)
{
    const int before = Cols();
    m_model->setCols(cols);
    m_colKeys.resize(Cols());
    m_colHidden.resize(Cols(), false);
    m_mergeCol.resize(Cols(), false);
    m_colSort.resize(Cols(), flexSortNone);
    m_colComboLists.resize(Cols());
    for (int c = before; c < Cols(); ++c)
        applyColHidden(c);
    m_colSel = std::min(m_colSel, Cols() - 1);
    ensureCurrentCell();
    layoutPanes();
}

int FlexGrid::FixedRows() const
{
    return m_model->fixedRows();
}

void FlexGrid::setFixedRows(int rows)
{
    m_model->setFixedRows(rows);
    applyFixedLayout();
}

int FlexGrid::FixedCols() const
{
    return m_model->fixedCols();
}

void FlexGrid::setFixedCols(int cols)
{
    m_model->setFixedCols(cols);
    applyFixedLayout();
}

void FlexGrid::onRowsInserted(int first, int last)
{
    m_mergeRow.insert(m_mergeRow.begin() + first, last - first + 1, false);
    if (first <= FixedRows())
        applyFixedRowsHidden();
    ensureCurrentCell();
    scheduleMerges();
}

// The fixed rows and columns show in the panes and hide in the scrolling part.
void FlexGrid::applyFixedLayout()
{
    applyFixedRowsHidden();
    for (int c = 0; c < Cols(); ++c)
        applyColHidden(c);
    ensureCurrentCell(true);
    layoutPanes();
}

// Hides the fixed rows in the scrolling part and in the left pane that scrolls with it; the
// row below them shows again after a change of the fixed rows or an insertion above it.
void FlexGrid::applyFixedRowsHidden()
{
    const int upto = std::min(Rows(), std::max(m_appliedFixedRows, FixedRows()) + 1);
    for (int r = 0; r < upto; ++r) {
        const bool fixed = r < FixedRows();
        setRowHidden(r, fixed);
        m_leftPane->setRowHidden(r, fixed);
    }
    m_appliedFixedRows = FixedRows();
}

void FlexGrid::applyColHidden(int col)
{
    const bool hidden = m_colHidden[col];
    const bool fixed = col < FixedCols();
    setColumnHidden(col, hidden || fixed);
    m_topPane->setColumnHidden(col, hidden || fixed);
    m_leftPane->setColumnHidden(col, hidden || !fixed);
    m_cornerPane->setColumnHidden(col, hidden || !fixed);
}

// Reserves the margins of the fixed rows and columns and lays the panes over them.
void FlexGrid::layoutPanes()
{
    int fixedHeight = 0;
    for (int r = 0; r < std::min(FixedRows(), Rows()); ++r)
        fixedHeight += m_topPane->rowHeight(r);
    int fixedWidth = 0;
    for (int c = 0; c < std::min(FixedCols(), Cols()); ++c)
        if (!m_colHidden[c])
            fixedWidth += m_leftPane->columnWidth(c);
    setViewportMargins(fixedWidth, fixedHeight, 0, 0);
    const QRect area = viewport()->geometry();
    m_topPane->setGeometry(area.left(), area.top() - fixedHeight, area.width(), fixedHeight);
    m_leftPane->setGeometry(area.left() - fixedWidth, area.top(), fixedWidth, area.height());
    m_cornerPane->setGeometry(area.left() - fixedWidth, area.top() - fixedHeight, fixedWidth,
                              fixedHeight);
    m_topPane->setVisible(fixedHeight > 0);
    m_leftPane->setVisible(fixedWidth > 0);
    m_cornerPane->setVisible(fixedHeight > 0 && fixedWidth > 0);
    m_topPane->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_leftPane->verticalScrollBar()->setValue(verticalScrollBar()->value());
    placeCellButton();
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    layoutPanes();
}

void FlexGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_model->setGridFont(font());
    QTableView::changeEvent(event);
}

// ---- texts ----

QString FlexGrid::TextMatrix(int row, int col) const
{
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

double FlexGrid::ValueMatrix(int row, int col) const
{
    return Val(TextMatrix(row, col));
}

QString FlexGrid::Text() const
{
    return TextMatrix(Row(), Col());
}

void FlexGrid::setText(const QString& text)
{
    applyToSelection(FlexCellSetting::Text, text);
}

QString FlexGrid::TextArray(int index) const
{
    if (Cols() == 0)
        throw VbError(kInvalidIndexError, QStringLiteral("Invalid property array index"));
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
    const int top = std::min(Row(), m_rowSel), bottom = std::max(Row(), m_rowSel);
    const int left = std::min(Col(), m_colSel), right = std::max(Col(), m_colSel);
    if (top < 0 || left < 0)
        return QString();
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c)
            cells << m_model->text(r, c);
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
        const QStringList cells =
            line < lines.size() ? lines[line].split(QLatin1Char('\t')) : QStringList();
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

void FlexGrid::setCell(FlexCellSetting setting, int row1, int col1, int row2, int col2,
                       const QVariant& value)
{
    checkRow(row1);
    checkCol(col1);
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
    if (m_fillStyle == flexFillRepeat)
        setCell(setting, Row(), Col(), m_rowSel, m_colSel, value);
    else
        setCell(setting, Row(), Col(), value);
}

QColor FlexGrid::CellBackColor() const
{
    return Cell(FlexCellSetting::BackColor, Row(), Col()).value<QColor>();
}

void FlexGrid::setCellBackColor(const QColor& color)
{
    applyToSelection(FlexCellSetting::BackColor, color);
}

QColor FlexGrid::CellForeColor() const
{
    return Cell(FlexCellSetting::ForeColor, Row(), Col()).value<QColor>();
}

void FlexGrid::setCellForeColor(const QColor& color)
{
    applyToSelection(FlexCellSetting::ForeColor, color);
}

QString FlexGrid::CellFontName() const
{
    return Cell(FlexCellSetting::FontName, Row(), Col()).toString();
}

void FlexGrid::setCellFontName(const QString& name)
{
    applyToSelection(FlexCellSetting::FontName, name);
}

double FlexGrid::CellFontSize() const
{
    return Cell(FlexCellSetting::FontSize, Row(), Col()).toDouble();
}

void FlexGrid::setCellFontSize(double points)
{
    applyToSelection(FlexCellSetting::FontSize, points);
}

bool FlexGrid::CellFontBold() const
{
    return Cell(FlexCellSetting::FontBold, Row(), Col()).toBool();
}

void FlexGrid::setCellFontBold(bool bold)
{
    applyToSelection(FlexCellSetting::FontBold, bold);
}

bool FlexGrid::CellFontItalic() const
{
    return Cell(FlexCellSetting::FontItalic, Row(), Col()).toBool();
}

void FlexGrid::setCellFontItalic(bool italic)
{
    applyToSelection(FlexCellSetting::FontItalic, italic);
}

bool FlexGrid::CellFontUnderline() const
{
    return Cell(FlexCellSetting::FontUnderline, Row(), Col()).toBool();
}

void FlexGrid::setCellFontUnderline(bool underline)
{
    applyToSelection(FlexCellSetting::FontUnderline, underline);
}

bool FlexGrid::CellFontStrikethru() const
{
    return Cell(FlexCellSetting::FontStrikethru, Row(), Col()).toBool();
}

void FlexGrid::setCellFontStrikethru(bool strikethru)
{
    applyToSelection(FlexCellSetting::FontStrikethru, strikethru);
}

int FlexGrid::CellAlignment() const
{
    return Cell(FlexCellSetting::Alignment, Row(), Col()).toInt();
}

void FlexGrid::setCellAlignment(int alignment)
{
    applyToSelection(FlexCellSetting::Alignment, alignment);
}

QPixmap FlexGrid::CellPicture() const
{
    return Cell(FlexCellSetting::Picture, Row(), Col()).value<QPixmap>();
}

void FlexGrid::setCellPicture(const QPixmap& picture)
{
    applyToSelection(FlexCellSetting::Picture, picture);
}

int FlexGrid::CellPictureAlignment() const
{
    return Cell(FlexCellSetting::PictureAlignment, Row(), Col()).toInt();
}

void FlexGrid::setCellPictureAlignment(int alignment)
{
    applyToSelection(FlexCellSetting::PictureAlignment, alignment);
}

// ---- columns ----

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    return Twips(paneShowing(FixedRows(), col)->columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips)
{
    const int pixels = std::max(TwipsToPixelsX(twips), 0);
    if (col < 0) {
        for (QTableView* view : allViews())
            view->horizontalHeader()->setDefaultSectionSize(pixels);
        for (int c = 0; c < Cols(); ++c)
            for (QTableView* view : allViews())
                view->setColumnWidth(c, pixels);
    } else {
        checkCol(col);
        for (QTableView* view : allViews())
            view->setColumnWidth(col, pixels);
    }
    layoutPanes();
}

bool FlexGrid::ColHidden(int col) const
{
    checkCol(col);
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

int FlexGrid::ColSort(int col) const
{
    checkCol(col);
    return m_colSort[col];
}

void FlexGrid::setColSort(int col, int order)
{
    checkCol(col);
    m_colSort[col] = order;
}

void FlexGrid::setSort(int order)
{
    if (order == flexSortNone || Row() < 0)
        return;
    int top = std::min(Row(), m_rowSel), bottom = std::max(Row(), m_rowSel);
    if (top == bottom) {
        top = FixedRows();
        bottom = Rows() - 1;
    }
    const int left = std::min(Col(), m_colSel), right = std::max(Col(), m_colSel);
    if (top >= bottom)
        return;
    std::vector<int> rows(bottom - top + 1);
    std::iota(rows.begin(), rows.end(), top);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (int c = left; c <= right; ++c) {
            const int columnOrder = order == flexSortUseColSort ? m_colSort[c] : order;
            if (columnOrder != flexSortGenericAscending && columnOrder != flexSortGenericDescending)
                continue;
            const int compared = GenericCompare(m_model->text(a, c), m_model->text(b, c));
            if (compared != 0)
                return columnOrder == flexSortGenericAscending ? compared < 0 : compared > 0;
        }
        return false;
    });
    std::vector<bool> mergeFlags;
    for (int row : rows)
        mergeFlags.push_back(m_mergeRow[row]);
    std::copy(mergeFlags.begin(), mergeFlags.end(), m_mergeRow.begin() + top);
    m_model->reorderRows(top, rows);
    scheduleMerges();
}

// ---- rows ----

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    return TwipsY(paneShowing(row, FixedCols())->rowHeight(row));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    const int pixels = std::max(TwipsToPixelsY(twips), 0);
    if (row < 0) {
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
    return TwipsY(cellRectInGrid(row, std::min(FixedCols(), Cols() - 1)).top());
}

void FlexGrid::AddItem(const QString& text, int row)
{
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
    checkRow(row);
    checkRow(newPosition);
    m_model->moveRowTo(row, newPosition);
}

void FlexGrid::Clear()
{
    m_model->clearCells();
}

int FlexGrid::FindRow(const QString& text, int startRow, int col, bool caseSensitive,
                      bool fullMatch) const
{
    checkCol(col);
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int r = startRow < 0 ? FixedRows() : startRow; r < Rows(); ++r) {
        const QString& cell = m_model->text(r, col);
        const bool match = fullMatch ? cell.compare(text, sensitivity) == 0
                                     : cell.contains(text, sensitivity);
        if (match)
            return r;
    }
    return -1;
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
            while (end < rows && !text.isEmpty() && m_model->text(end, c) == text &&
                   (end < FixedRows()) == (r < FixedRows()))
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
            while (end < cols && !text.isEmpty() && !taken[size_t(r) * cols + c] &&
                   !taken[size_t(r) * cols + end] && m_model->text(r, end) == text &&
                   (end < FixedCols()) == (c < FixedCols()))
                ++end;
            if (end - c > 1)
                span(r, c, 1, end - c);
            c = end;
        }
    }
}

// ---- fitting ----

namespace {

// The metrics of the cells being fitted, made again only when a cell's font differs from the
// one before: the cells of a grid mostly share one font.
class FittingMetrics {
public:
    const QFontMetrics& of(const QFont& font)
    {
        if (!m_metrics || font != m_font) {
            m_font = font;
            m_metrics.emplace(font);
        }
        return *m_metrics;
    }

private:
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
};

}  // namespace

int FlexGrid::fittedColWidth(int col) const
{
    int widest = 0;
    FittingMetrics fitting;
    for (int r = 0; r < Rows(); ++r) {
        const QFontMetrics& metrics = fitting.of(m_model->cellFont(r, col));
        const QString text = m_model->data(cellIndex(r, col), Qt::DisplayRole).toString();
        int width = metrics.size(0, text).width() + kTextPaddingPx;
        const QPixmap picture = m_model->cellPicture(r, col);
        if (!picture.isNull())
            width = std::max(width, int(picture.width() / picture.devicePixelRatio()));
        widest = std::max(widest, width);
    }
    return widest;
}

int FlexGrid::fittedRowHeight(int row, int col1, int col2) const
{
    int tallest = 0;
    FittingMetrics fitting;
    for (int c = col1; c <= col2; ++c) {
        const QFontMetrics& metrics = fitting.of(m_model->cellFont(row, c));
        const QString& text = m_model->text(row, c);
        int height = (text.isEmpty() ? metrics.height() : metrics.size(0, text).height()) +
                     kRowPaddingPx;
        const QPixmap picture = m_model->cellPicture(row, c);
        if (!picture.isNull())
            height = std::max(height, int(picture.height() / picture.devicePixelRatio()));
        tallest = std::max(tallest, height);
    }
    return tallest;
}

void FlexGrid::AutoSize(int col1, int col2)
{
    if (col2 < 0)
        col2 = col1;
    checkCol(col1);
    checkCol(col2);
    const int first = std::min(col1, col2), last = std::max(col1, col2);
    if (m_autoSizeMode == flexAutoSizeRowHeight) {
        for (int r = 0; r < Rows(); ++r) {
            const int height = fittedRowHeight(r, first, last);
            for (QTableView* view : allViews())
                view->setRowHeight(r, height);
        }
    } else {
        const int limit = m_colWidthMax > 0 ? TwipsToPixelsX(m_colWidthMax) : 0;
        for (int c = first; c <= last; ++c) {
            int width = fittedColWidth(c);
            if (limit > 0)
                width = std::min(width, limit);
            for (QTableView* view : allViews())
                view->setColumnWidth(c, width);
        }
    }
    layoutPanes();
}

// ---- current cell and selection ----

int FlexGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int FlexGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void FlexGrid::setRow(int row)
{
    checkRow(row);
    setCurrentCell(row, std::max(Col(), 0));
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    setCurrentCell(std::max(Row(), 0), col);
}

void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    m_rowSel = row;
    syncSelection();
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    m_colSel = col;
    syncSelection();
}

void FlexGrid::Select(int row, int col, int rowSel, int colSel)
{
    setCurrentCell(row, col);
    if (Row() != row || Col() != col)
        return;  // the move was cancelled
    m_rowSel = rowSel < 0 ? row : rowSel;
    m_colSel = colSel < 0 ? col : colSel;
    checkRow(m_rowSel);
    checkCol(m_colSel);
    syncSelection();
}

void FlexGrid::setCurrentCell(int row, int col)
{
    checkRow(row);
    checkCol(col);
    m_selection->setCurrentIndex(cellIndex(row, col), QItemSelectionModel::NoUpdate);
    if (Row() != row || Col() != col)
        return;
    m_rowSel = row;
    m_colSel = col;
    syncSelection();
}

// Shows the selection from the current cell to (RowSel, ColSel).
void FlexGrid::syncSelection()
{
    if (Row() < 0)
        return;
    m_syncingSelection = true;
    const int rowSel = m_allowSelection ? m_rowSel : Row();
    const int colSel = m_allowSelection ? m_colSel : Col();
    m_selection->select(QItemSelection(cellIndex(Row(), Col()), cellIndex(rowSel, colSel)),
                        QItemSelectionModel::ClearAndSelect);
    m_syncingSelection = false;
}

// The selection grows or shrinks at its far corner; the current cell stays where it is.
void FlexGrid::extendSelection(int rowSel, int colSel)
{
    m_rowSel = rowSel;
    m_colSel = colSel;
    syncSelection();
}

// Shift with an arrow key moves the selection's far corner over the scrolling cells.
bool FlexGrid::extendSelectionByKey(const QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ShiftModifier) || !m_allowSelection || Row() < 0)
        return false;
    int rowStep = 0, colStep = 0;
    switch (event->key()) {
    case Qt::Key_Up: rowStep = -1; break;
    case Qt::Key_Down: rowStep = 1; break;
    case Qt::Key_Left: colStep = -1; break;
    case Qt::Key_Right: colStep = 1; break;
    default: return false;
    }
    const int row = std::clamp(m_rowSel + rowStep, FixedRows(), Rows() - 1);
    int col = m_colSel + colStep;
    while (col >= FixedCols() && col < Cols() && m_colHidden[col])
        col += colStep;
    if (col < FixedCols() || col >= Cols())
        col = m_colSel;
    extendSelection(row, col);
    ShowCell(row, col);
    return true;
}

void FlexGrid::setAllowSelection(bool allow)
{
    m_allowSelection = allow;
    setSelectionMode(allow ? ContiguousSelection : SingleSelection);
    if (!allow) {
        m_rowSel = Row();
        m_colSel = Col();
        syncSelection();
    }
}

void FlexGrid::setHighLight(bool highLight)
{
    m_highLight = highLight;
    viewport()->update();
}

// A grid with cells always has a current cell: the first scrolling one when there is one.  A
// change of the fixed rows or columns that covers the current cell moves it out of them.
void FlexGrid::ensureCurrentCell(bool leaveFixedCells)
{
    if (Rows() == 0 || Cols() == 0)
        return;
    const int row = std::min(FixedRows(), Rows() - 1);
    const int col = std::min(FixedCols(), Cols() - 1);
    const QModelIndex current = currentIndex();
    if (current.isValid() && (!leaveFixedCells || (current.row() >= row && current.column() >= col)))
        return;
    m_quiet = true;
    m_selection->setCurrentIndex(cellIndex(std::max(current.row(), row),
                                           std::max(current.column(), col)),
                                 QItemSelectionModel::NoUpdate);
    m_quiet = false;
    m_rowSel = Row();
    m_colSel = Col();
    syncSelection();
}

// A drag extends the selection from the cell where it started, which stays the current cell.
bool FlexGrid::allowCurrentChange(const QModelIndex& next)
{
    if (m_dragging)
        return false;
    if (m_quiet || !currentIndex().isValid())
        return true;
    bool cancel = false;
    emit BeforeRowColChange(Row(), Col(), next.row(), next.column(), cancel);
    if (cancel)
        return false;
    emit LeaveCell();
    return true;
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_quiet || !current.isValid())
        return;
    m_rowSel = current.row();
    m_colSel = current.column();
    placeCellButton();
    emit EnterCell();
    emit RowColChange();
    if (previous.isValid())
        emit AfterRowColChange(previous.row(), previous.column(), current.row(),
                               current.column());
}

// A selection the user drew: RowSel and ColSel are its corner opposite the current cell.
void FlexGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    const QModelIndex current = currentIndex();
    if (!m_syncingSelection && current.isValid()) {
        for (const QItemSelectionRange& range : m_selection->selection()) {
            if (!range.contains(current))
                continue;
            m_rowSel = range.top() == current.row() ? range.bottom() : range.top();
            m_colSel = range.left() == current.column() ? range.right() : range.left();
            break;
        }
    }
    if (!m_quiet)
        emit SelChange();
}

int FlexGrid::TopRow() const
{
    const int row = rowAt(0);
    return row < 0 ? FixedRows() : row;
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    if (row >= FixedRows())
        scrollTo(cellIndex(row, std::min(std::max(Col(), FixedCols()), Cols() - 1)),
                 PositionAtTop);
}

void FlexGrid::ShowCell(int row, int col)
{
    checkRow(row);
    checkCol(col);
    if (row >= FixedRows() && col >= FixedCols())
        scrollTo(cellIndex(row, col), EnsureVisible);
}

// ---- geometry ----

QRect FlexGrid::cellRectInGrid(int row, int col) const
{
    const QTableView* view = paneShowing(row, col);
    const QRect rect = view->visualRect(cellIndex(row, col));
    return QRect(view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

int FlexGrid::CellLeft() const
{
    return Twips(cellRectInGrid(Row(), Col()).left());
}

int FlexGrid::CellTop() const
{
    return TwipsY(cellRectInGrid(Row(), Col()).top());
}

int FlexGrid::CellWidth() const
{
    return Twips(cellRectInGrid(Row(), Col()).width());
}

int FlexGrid::CellHeight() const
{
    return TwipsY(cellRectInGrid(Row(), Col()).height());
}

int FlexGrid::Width() const
{
    return Twips(width());
}

// ---- drawing and colours ----

void FlexGrid::setRedraw(bool redraw)
{
    if (m_redraw == redraw)
        return;
    m_redraw = redraw;
    setUpdatesEnabled(redraw);
    if (redraw) {
        applyMerges();
        layoutPanes();
    }
}

QColor FlexGrid::BackColor() const
{
    return m_model->backColor();
}

void FlexGrid::setBackColor(const QColor& color)
{
    m_model->setBackColor(color);
}

QColor FlexGrid::ForeColor() const
{
    return m_model->foreColor();
}

void FlexGrid::setForeColor(const QColor& color)
{
    m_model->setForeColor(color);
}

QColor FlexGrid::BackColorFixed() const
{
    return m_model->backColorFixed();
}

void FlexGrid::setBackColorFixed(const QColor& color)
{
    m_model->setBackColorFixed(color);
}

QColor FlexGrid::ForeColorFixed() const
{
    return m_model->foreColorFixed();
}

void FlexGrid::setForeColorFixed(const QColor& color)
{
    m_model->setForeColorFixed(color);
}

// ---- scrolling, mouse and keys ----

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    emit BeforeScroll();
    QTableView::scrollContentsBy(dx, dy);
    placeCellButton();
    emit AfterScroll();
}

void FlexGrid::trackMouse(QTableView* view, const QPoint& viewportPos)
{
    m_mouseRow = view->rowAt(viewportPos.y());
    m_mouseCol = view->columnAt(viewportPos.x());
    if (m_mouseRow < 0 || m_mouseCol < 0)
        m_mouseRow = m_mouseCol = -1;
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* editor = qobject_cast<QWidget*>(watched);
        editor && editor == m_activeEditor && event->type() == QEvent::KeyPress)
        return filterEditorKey(editor, static_cast<QKeyEvent*>(event));

    QTableView* view = nullptr;
    for (QTableView* candidate : allViews())
        if (watched == candidate->viewport())
            view = candidate;
    if (!view)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        trackMouse(view, pos);
        const QPoint inGrid = view->viewport()->mapTo(this, pos);
        const int button = event->type() == QEvent::MouseMove ? MouseButtonCode(mouse->buttons())
                                                               : MouseButtonCode(mouse->button());
        const double x = PixelsToTwipsX(inGrid.x()), y = PixelsToTwipsY(inGrid.y());
        if (event->type() == QEvent::MouseMove)
            emit MouseMove(button, ShiftCode(mouse->modifiers()), x, y);
        else
            emit MouseDown(button, ShiftCode(mouse->modifiers()), x, y);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        emit Click();
        break;
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

// Shift with a click extends the selection to the clicked cell; a plain press makes the cell
// current and starts a drag that extends the selection from it.
void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if ((event->modifiers() & Qt::ShiftModifier) && m_allowSelection && index.isValid() &&
        Row() >= 0) {
        extendSelection(index.row(), index.column());
        return;
    }
    QTableView::mousePressEvent(event);
    m_dragging = event->button() == Qt::LeftButton;
}

// The grid's own tool tip shows over the cells.
bool FlexGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(), this);
        return true;
    }
    return QTableView::viewportEvent(event);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    if (extendSelectionByKey(event)) {
        event->accept();
        return;
    }
    int key = TypedCharacter(event);
    if (key == 0 || m_replayingKey) {
        QTableView::keyPressEvent(event);
        return;
    }
    const int typed = key;
    emit KeyPress(key);
    if (key == 0) {
        event->accept();
        return;
    }
    if (key == typed) {
        QTableView::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(),
                       QString(QChar(key)));
    QTableView::keyPressEvent(&replaced);
}

// Typing never jumps to a row that starts with the typed text: keys start edits or reach the
// window's own KeyPress handler.
void FlexGrid::keyboardSearch(const QString&)
{
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit GotFocus();
}

// ---- editing ----

void FlexGrid::setEditable(int editable)
{
    m_editable = editable;
    m_model->setEditable(editable != flexEDNone);
    EditTriggers triggers = NoEditTriggers;
    if (editable != flexEDNone)
        triggers = EditKeyPressed | AnyKeyPressed;
    if (editable == flexEDKbdMouse)
        triggers |= DoubleClicked | SelectedClicked;
    setEditTriggers(triggers);
    placeCellButton();
}

void FlexGrid::setComboList(const QString& list)
{
    m_comboList = list;
    placeCellButton();
}

QString FlexGrid::effectiveComboList(int col) const
{
    if (!m_comboList.isEmpty() || col < 0 || col >= Cols())
        return m_comboList;
    return m_colComboLists[col];
}

// The ellipsis button sits at the right edge of the current cell when its list asks for it.
void FlexGrid::placeCellButton()
{
    const int row = Row(), col = Col();
    const bool wanted = m_editable != flexEDNone && row >= FixedRows() && col >= FixedCols() &&
                        effectiveComboList(col) == kFlexCellButtonList;
    if (!wanted) {
        m_cellButton->hide();
        return;
    }
    const QRect cell = visualRect(cellIndex(row, col));
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        m_cellButton->hide();
        return;
    }
    const int side = std::min(cell.height(), cell.width());
    m_cellButton->setGeometry(cell.right() - side + 1, cell.top(), side, cell.height());
    m_cellButton->show();
    m_cellButton->raise();
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool starts = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!starts || !index.isValid() || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    if (m_model->isFixed(index.row(), index.column()) || m_editable == flexEDNone)
        return false;
    if (trigger == AnyKeyPressed && (!event || event->type() != QEvent::KeyPress ||
                                     TypedCharacter(static_cast<QKeyEvent*>(event)) < 32))
        return false;
    bool cancel = false;
    emit BeforeEdit(index.row(), index.column(), cancel);
    if (cancel)
        return false;
    return QTableView::edit(index, trigger, event);
}

void FlexGrid::EditCell()
{
    if (currentIndex().isValid())
        edit(currentIndex(), AllEditTriggers, nullptr);
}

QWidget* FlexGrid::createCellEditor(QWidget* parent, const QModelIndex& index)
{
    m_comboIndex = -1;
    const QString list = effectiveComboList(index.column());
    QWidget* editor = nullptr;
    if (!list.isEmpty() && list != kFlexCellButtonList) {
        auto* combo = new QComboBox(parent);
        combo->addItems(list.split(QLatin1Char('|')));
        connect(combo, &QComboBox::activated, this,
                [this, combo](int item) { onComboChosen(combo, item); });
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    }
    editor->setFont(m_model->cellFont(index.row(), index.column()));
    editor->installEventFilter(this);
    m_activeEditor = editor;
    return editor;
}

void FlexGrid::onComboChosen(QWidget* editor, int item)
{
    m_comboIndex = item;
    const QModelIndex index = currentIndex();
    emit ComboCloseUp(index.row(), index.column());
    emit itemDelegate()->commitData(editor);
    emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QString FlexGrid::EditText() const
{
    if (m_committing)
        return m_editText;
    if (auto* combo = qobject_cast<QComboBox*>(m_activeEditor.data()))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(m_activeEditor.data()))
        return line->text();
    return QString();
}

void FlexGrid::setEditText(const QString& text)
{
    if (m_committing)
        m_editText = text;
    else if (auto* line = qobject_cast<QLineEdit*>(m_activeEditor.data()))
        line->setText(text);
}

// The edit reaches the cell unless ValidateEdit cancels it; AfterEdit follows a commit.
void FlexGrid::commitCellEditor(QWidget*, const QModelIndex& index)
{
    m_editText = EditText();
    m_committing = true;
    bool cancel = false;
    emit ValidateEdit(index.row(), index.column(), cancel);
    m_committing = false;
    if (cancel)
        return;
    m_model->setText(index.row(), index.column(), m_editText);
    emit AfterEdit(index.row(), index.column());
}

bool FlexGrid::filterEditorKey(QWidget* editor, QKeyEvent* event)
{
    int key = TypedCharacter(event);
    if (key == 0 || m_replayingKey)
        return false;
    const int typed = key;
    const QModelIndex index = currentIndex();
    emit KeyPressEdit(index.row(), index.column(), key);
    if (key == typed)
        return false;
    if (key != 0) {
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(),
                           QString(QChar(key)));
        m_replayingKey = true;
        QApplication::sendEvent(editor, &replaced);
        m_replayingKey = false;
    }
    return true;
}
