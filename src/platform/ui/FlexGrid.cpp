// The flex grid: its panes and their layout, the current cell and the selection, the places of
// its cells on the screen, and the mouse and keys.  Its texts, cell settings, columns and rows
// are in FlexGridCells.cpp, its drawing and fitting in FlexGridPaint.cpp, its cell editors in
// FlexGridEdit.cpp.
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "platform/ui/FlexGridInternal.h"
#include "platform/prompts/UserAction.h"
#include "platform/vb/VbError.h"

using namespace flexgrid;

namespace {

int MouseButtonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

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

    m_cellButton->setText(kFlexCellButtonList);
    m_cellButton->setFocusPolicy(Qt::NoFocus);
    m_cellButton->hide();
    connect(m_cellButton, &QToolButton::clicked, this, [this] { emit CellButtonClick(Row(), Col()); });

    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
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

// The panes of the fixed rows and columns, made when the grid first has one: as wide and high as
// the scrolling part's cells, and with its merges.  No rows are hidden until then.
void FlexGrid::makePanes()
{
    if (m_topPane)
        return;
    m_topPane = makePane();
    m_leftPane = makePane();
    m_cornerPane = makePane();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_topPane->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_leftPane->verticalScrollBar(), &QScrollBar::setValue);
    const int rowDefault = verticalHeader()->defaultSectionSize();
    for (QTableView* pane : {m_topPane, m_leftPane, m_cornerPane}) {
        if (m_defaultColPixels >= 0)
            pane->horizontalHeader()->setDefaultSectionSize(m_defaultColPixels);
        if (m_defaultRowPixels >= 0)
            pane->verticalHeader()->setDefaultSectionSize(m_defaultRowPixels);
        for (int c = 0; c < Cols(); ++c)
            if (m_colPixels[c] >= 0)
                pane->setColumnWidth(c, m_colPixels[c]);
        for (int r = 0; r < Rows(); ++r)
            if (rowHeight(r) != rowDefault)
                pane->setRowHeight(r, rowHeight(r));
    }
    if (m_hasSpans)
        applyMerges();
}

std::vector<QTableView*> FlexGrid::allViews() const
{
    if (!m_topPane)
        return {const_cast<FlexGrid*>(this)};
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

QModelIndex FlexGrid::cellIndex(int row, int col) const { return m_model->index(row, col); }

QTableView* FlexGrid::paneShowing(int row, int col) const
{
    const bool fixedRow = row < FixedRows();
    const bool fixedCol = col < FixedCols();
    if (!m_topPane)
        return const_cast<FlexGrid*>(this);
    if (fixedRow)
        return fixedCol ? m_cornerPane : m_topPane;
    return fixedCol ? m_leftPane : const_cast<FlexGrid*>(this);
}

// ---- size ----

int FlexGrid::Rows() const { return m_model->rowCount(); }

void FlexGrid::setRows(int rows)
{
    m_model->setRows(rows);
    layoutPanes();
}

int FlexGrid::Cols() const { return m_model->columnCount(); }

void FlexGrid::setCols(int cols)
{
    const int before = Cols();
    m_model->setCols(cols);
    m_colKeys.resize(Cols());
    m_colPixels.resize(Cols(), -1);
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

int FlexGrid::FixedRows() const { return m_model->fixedRows(); }

void FlexGrid::setFixedRows(int rows)
{
    m_model->setFixedRows(rows);
    applyFixedLayout();
}

int FlexGrid::FixedCols() const { return m_model->fixedCols(); }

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
    if (FixedRows() > 0 || FixedCols() > 0)
        makePanes();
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
        if (m_leftPane)
            m_leftPane->setRowHidden(r, fixed);
    }
    m_appliedFixedRows = FixedRows();
}

void FlexGrid::applyColHidden(int col)
{
    const bool hidden = m_colHidden[col];
    const bool fixed = col < FixedCols();
    setColumnHidden(col, hidden || fixed);
    if (!m_topPane)
        return;
    m_topPane->setColumnHidden(col, hidden || fixed);
    m_leftPane->setColumnHidden(col, hidden || !fixed);
    m_cornerPane->setColumnHidden(col, hidden || !fixed);
}

// Reserves the margins of the fixed rows and columns and lays the panes over them.
void FlexGrid::layoutPanes()
{
    if (!m_topPane) {
        setViewportMargins(0, 0, 0, 0);
        placeCellButton();
        return;
    }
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
    m_cornerPane->setGeometry(area.left() - fixedWidth, area.top() - fixedHeight, fixedWidth, fixedHeight);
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

// ---- current cell and selection ----

int FlexGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

int FlexGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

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

// Shift with an arrow key moves the selection's far corner over the scrolling cells.  Left and
// Right step over hidden columns; Up and Down keep the corner's column, hidden or not (the
// windows stand on hidden columns to read them).
bool FlexGrid::extendSelectionByKey(const QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ShiftModifier) || !m_allowSelection || Row() < 0 || Rows() <= FixedRows())
        return false;
    int rowStep = 0, colStep = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        rowStep = -1;
        break;
    case Qt::Key_Down:
        rowStep = 1;
        break;
    case Qt::Key_Left:
        colStep = -1;
        break;
    case Qt::Key_Right:
        colStep = 1;
        break;
    default:
        return false;
    }
    const int row = std::clamp(m_rowSel + rowStep, FixedRows(), Rows() - 1);
    int col = m_colSel + colStep;
    while (colStep != 0 && col >= FixedCols() && col < Cols() && m_colHidden[col])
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

void FlexGrid::setFocusRect(bool shown)
{
    m_focusRect = shown;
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
    m_selection->setCurrentIndex(cellIndex(std::max(current.row(), row), std::max(current.column(), col)),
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
    const UserActionUnlessRunning action(QStringLiteral("Go to Row"));
    emit RowColChange();
    if (previous.isValid())
        emit AfterRowColChange(previous.row(), previous.column(), current.row(), current.column());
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
        scrollTo(cellIndex(row, std::min(std::max(Col(), FixedCols()), Cols() - 1)), PositionAtTop);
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

int FlexGrid::CellLeft() const { return Twips(cellRectInGrid(Row(), Col()).left()); }

int FlexGrid::CellTop() const { return TwipsY(cellRectInGrid(Row(), Col()).top()); }

int FlexGrid::CellWidth() const { return Twips(cellRectInGrid(Row(), Col()).width()); }

int FlexGrid::CellHeight() const { return TwipsY(cellRectInGrid(Row(), Col()).height()); }

int FlexGrid::Width() const { return Twips(width()); }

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
        const int button =
            event->type() == QEvent::MouseMove ? MouseButtonCode(mouse->buttons()) : MouseButtonCode(mouse->button());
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
    if ((event->modifiers() & Qt::ShiftModifier) && m_allowSelection && index.isValid() && Row() >= 0) {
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
    if (key == 0) {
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
    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(QChar(key)));
    QTableView::keyPressEvent(&replaced);
}

// Typing never jumps to a row that starts with the typed text: keys start edits or reach the
// window's own KeyPress handler.
void FlexGrid::keyboardSearch(const QString&) {}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    const bool chosen = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // The focus given without a cell chosen (Tab, a click beside the cells), or on a fixed or hidden
    // cell, lands on a cell that is neither, where typing shows: the chosen row and column where
    // they are such, else the first.
    const int row = chosen ? Row() : -1, col = chosen ? Col() : -1;
    const bool rowTakes = row >= FixedRows(), colTakes = col >= FixedCols() && !ColHidden(col);
    if ((!rowTakes || !colTakes) && Rows() > FixedRows()) {
        int shown = colTakes ? col : -1;
        for (int c = FixedCols(); shown < 0 && c < Cols(); ++c)
            if (!ColHidden(c))
                shown = c;
        if (shown >= 0)
            setCurrentCell(rowTakes ? row : FixedRows(), shown);
    }
    emit GotFocus();
}
