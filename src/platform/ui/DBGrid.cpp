/*
 * Shows a recordset as a table and keeps its current cell, row edits and columns in step with a
 * data control. Movement runs both ways: a cell change goes through currentChanged to
 * moveRecordsetTo, which sets the recordset's bookmark, while a Reposition comes back through
 * followRecordset, which sets the current cell. The flags writing_, following_ and restoring_ mark
 * changes the grid makes itself, so that one path does not answer the other. An open cell editor
 * is settled before its row is written, and both before the grid is bound or read again. For
 * painting, the model asks lookOf for the look of a cell, and the caches behind it are dropped at
 * every paint and by restyle.
 */
#include "platform/ui/DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <utility>

#include "platform/dao/DaoErrors.h"
#include "platform/prompts/UserAction.h"
#include "platform/ui/ControlAction.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

// --- Painting of cells -------------------------------------------------------------------------

// Paints a cell with the look the model gives it, then the marquee of the current cell and its
// cell button.
class DBGridDelegate : public QStyledItemDelegate {
public:
    explicit DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell(option);
        // Selection and focus are taken out of the copied option so that the style does not draw
        // its own over the cell: the highlight comes from lookOf as colours, and the focus mark is
        // the marquee drawn below.
        cell.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        QStyledItemDelegate::paint(painter, cell, index);
        if (index != grid_->currentIndex())
            return;
        painter->save();
        const int marquee = grid_->MarqueeStyle();
        if (marquee == dbgSolidCellBorder || marquee == dbgFloatingEditor || marquee == dbgDottedCellBorder
            || marquee == dbgHighlightRowRaiseCell) {
            QPen pen(option.palette.color(QPalette::WindowText), 2);
            if (marquee == dbgDottedCellBorder)
                pen = QPen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // The rectangle is drawn one pixel in so that the two-pixel pen stays inside the cell:
            // for a cell 100 wide it is 98 wide, and the pen adds one pixel on either side. Drawn
            // on the cell's own edge, the line would spill into the neighbours, which do not
            // repaint it away.
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        if (grid_->buttonShown(index)) {
            QStyleOptionButton button;
            button.rect = DBGrid::buttonArea(option.rect);
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.text = QStringLiteral("...");
            grid_->style()->drawControl(QStyle::CE_PushButton, &button, painter);
        }
        painter->restore();
    }

    // The grid opens and commits its own cell editors.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }

private:
    DBGrid* grid_;
};

// --- The grid ----------------------------------------------------------------------------------

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DBGridModel(columns_, this))
{
    setModel(model_);
    setItemDelegate(new DBGridDelegate(this));
    // Qt's own selection is off because selected rows and columns are kept in selBookmarks_ and
    // selStartCol_/selEndCol_. Bookmarks let a selected row be found again after the rows are
    // re-read, where a row number could point at another record.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setWordWrap(false);
    model_->setLookUp([this](int row, int column) { return lookOf(row, column); });
    connect(model_, &DBGridModel::pendingEditChanged, this, &DBGrid::PendingEditChanged);
    model_->setGridFont(font());
    selBookmarks_.onChange = [this] { restyle(); };
    edgeScroll_.setInterval(50);
    connect(&edgeScroll_, &QTimer::timeout, this, &DBGrid::scrollDragEdge);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    // A twip is 1/1440 inch, so 225 twips come to 15 pixels at 96 dots per inch.
    rows->setFixedWidth(TwipsToPixelsX(225));
    // The presses, drags and releases on the record selectors arrive at the row header's viewport,
    // not at the grid, so eventFilter picks them up there.
    rows->viewport()->installEventFilter(this);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        selectColumns(column, QApplication::keyboardModifiers() & Qt::ShiftModifier);
        emit HeadClick(column);
    });
    // The header reports a move after making it, so a cancelled one is undone by moving the
    // section from its new place back to the old. That second move raises the same signal, and
    // restoring_ keeps it from asking the owner again.
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        if (restoring_)
            return;
        bool cancel = false;
        emit ColMove(newVisual, cancel);
        if (cancel) {
            restoring_ = true;
            horizontalHeader()->moveSection(newVisual, oldVisual);
            restoring_ = false;
        }
    });
    // Widths set by applyColumn arrive here too and are told from the user's by restoring_, or by
    // being the width the column should show anyway. The owner is asked after the header has
    // resized, so a cancel puts oldSize back and an accepted width is stored in twips.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        if (restoring_ || column >= columns_.Count() || newSize == shownWidth(column))
            return;
        bool cancel = false;
        emit ColResize(column, cancel);
        restoring_ = true;
        if (cancel)
            horizontalHeader()->resizeSection(column, oldSize);
        else
            columns_(column).width_ = int(PixelsToTwipsX(newSize));
        restoring_ = false;
    });
    updateHeaderHeight();
}

DBGrid::~DBGrid()
{
    // The views must not ask the model for the columns once they are gone.
    // An edit still pending is the owner's to write before the grid goes (DataChanged tells).
    // Nothing the grid's own teardown stirs (a scroll, a resize) reaches its owner, and the
    // event filter no longer sees the editor and the split while they are destroyed.
    blockSignals(true);
    selBookmarks_.onChange = nullptr;
    if (dataSource_)
        disconnect(dataSource_, nullptr, this, nullptr);
    delete std::exchange(editor_, nullptr);
    delete std::exchange(frozen_, nullptr);
    setModel(nullptr);
}

// --- Binding -----------------------------------------------------------------------------------

void DBGrid::setDataSource(DataControl* control)
{
    // The former control is disconnected first. Left connected, its Validate would go on
    // committing this grid's edits and its Reposition would go on moving the current cell.
    if (dataSource_)
        disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = control;
    if (control) {
        connect(control, &DataControl::Validate, this, [this](int& action, int&) {
            // While the grid itself moves the recordset, writing_ is set and this handler stays
            // out: currentChanged has dealt with the pending edit before it calls moveRecordsetTo.
            // For a move started elsewhere, the open editor is committed first, then the row, and
            // a refused row cancels the control's action.
            if (writing_)
                return;
            if (editor_)
                commitCellEdit();
            if (!commitRow())
                action = vb::vbDataActionCancel;
        });
        connect(control, &DataControl::Reposition, this, &DBGrid::followRecordset);
    }
    bindRecordset();
}

void DBGrid::ReBind() { bindRecordset(); }

void DBGrid::bindRecordset()
{
    // Editor and row are committed while boundRecordset_ is still the one they were typed for. The
    // order after that matters too: the new recordset is stored before followRecordset runs, which
    // would otherwise see a difference from the data control's and bind again.
    if (editor_)
        commitCellEdit();
    commitRow();
    boundRecordset_ = dataSource_ ? dataSource_->Recordset() : nullptr;
    // Columns are made from the fields when there are none or when the present ones were made that
    // way. Columns that were inserted, removed or reset clear autoColumns_ and so survive a new
    // binding; holdFields_ keeps the columns in either case.
    if (!holdFields_ && (columns_.Count() == 0 || autoColumns_))
        makeColumnsFromFields();
    model_->setRecordset(boundRecordset_);
    pruneSelection();
    followRecordset();
}

void DBGrid::makeColumnsFromFields()
{
    columns_.Clear();
    // Without a recordset the column set stays empty, and an empty set is enough for the next
    // bindRecordset to try again.
    if (!boundRecordset_)
        return;
    try {
        const int count = boundRecordset_->Fields().Count();
        for (int i = 0; i < count; ++i) {
            DBGridColumn& column = columns_.Add(i, boundRecordset_->Fields(i).Name());
            column.caption_ = column.dataField_;
        }
    } catch (const VbError&) {
        // A closed recordset gives no columns.
    }
    // Set at the end, after the columns have been cleared and added, because columnInserted and
    // columnsReset turn the flag off.
    autoColumns_ = true;
}

void DBGrid::ClearFields()
{
    columns_.Clear();
    // Both flags are put back so that the next bindRecordset makes the columns from the fields;
    // nothing is bound here.
    holdFields_ = false;
    autoColumns_ = true;
}

void DBGrid::Refresh()
{
    if (editor_)
        commitCellEdit();
    commitRow();
    // The first shown row is remembered by bookmark because its number may change when the rows
    // are read again. It is scrolled back to as the last step, since followRecordset sets the
    // current cell and that may scroll the view.
    const QByteArray top = FirstRow();
    model_->setRecordset(boundRecordset_);
    pruneSelection();
    followRecordset();
    // The first row shown stays first while it is still there.
    if (const int row = model_->rowOfBookmark(top); row >= 0)
        verticalScrollBar()->setValue(row);
}

void DBGrid::pruneSelection()
{
    selBookmarks_.retain([this](const QByteArray& bookmark) { return model_->rowOfBookmark(bookmark) >= 0; });
}

void DBGrid::followRecordset()
{
    // During a move or write of the grid's own the recordset is not followed, as the current cell
    // is already where the user put it.
    if (writing_ || !dataSource_)
        return;
    if (dataSource_->Recordset() != boundRecordset_) {
        bindRecordset();
        return;
    }
    if (!boundRecordset_)
        return;
    // Stays -1 if the recordset throws because it is closed. That case and a recordset standing on
    // no record then end alike, in loseCurrentRow.
    int row = -1;
    try {
        // A requeried recordset has new rows: every visible row is read and painted again.
        if (model_->behindRequery(*boundRecordset_))
            model_->requeried(boundRecordset_);
        else if (boundRecordset_->RecordCount() != model_->rowCount())
            model_->reload();
        row = boundRecordset_->AbsolutePosition();
    } catch (const VbError&) {
        // A closed recordset: nothing to follow.
    }
    if (row < 0) {
        loseCurrentRow();
        return;
    }
    // The cached row is dropped so that its cells are read afresh. following_ then tells
    // currentChanged that the recordset already stands there, so it neither commits a row nor
    // moves the recordset; the column is kept if it is still shown.
    model_->forgetRow(row);
    following_ = true;
    setCurrentIndex(model_->index(row, cellColumn(currentIndex().column())));
    following_ = false;
}

bool DBGrid::columnShown(int column) const
{
    // The range test comes first because callers pass -1 when no cell is current, as cellColumn
    // does with its preferred column.
    if (column < 0 || column >= columns_.Count())
        return false;
    return columns_(column).Visible() || (frozen_ && SplitColumnVisible(0, column));
}

int DBGrid::cellColumn(int preferred) const
{
    if (columnShown(preferred))
        return preferred;
    // Columns are tried in the order they appear on screen, not by index, and the first shown one
    // that is not locked wins. With column 0 locked, 1 hidden and 2 open, the answer is 2; were 2
    // locked as well, it would be 0, the first shown. With none shown, the preferred number is
    // returned, raised to 0 if negative.
    const QHeaderView* header = horizontalHeader();
    int firstShown = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!columnShown(column))
            continue;
        if (!columns_(column).Locked())
            return column;
        if (firstShown < 0)
            firstShown = column;
    }
    return firstShown >= 0 ? firstShown : std::max(0, preferred);
}

void DBGrid::focusInEvent(QFocusEvent* event)
{
    // Read before the base class runs, since that picks a cell itself when none is current.
    // Afterwards a cell the user had chosen could not be told from one Qt picked; the picked one
    // is replaced by the first column that takes typing.
    const bool chosen = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // The focus given without a cell chosen (Tab, a click beside the cells) lands where typing
    // shows and is kept.
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int column = cellColumn(chosen ? current.column() : -1);
    if (column != current.column())
        setCurrentIndex(current.siblingAtColumn(column));
}

void DBGrid::moveRecordsetTo(int row)
{
    if (!boundRecordset_)
        return;
    const QByteArray bookmark = model_->bookmarkOf(row);
    // The row is read again as it becomes current, before the data control tells its owner of
    // the move: what another program changed or deleted since the block was read is what the
    // row's cells, and whatever shows the current record from them, show.
    model_->forgetRow(row);
    // setBookmark makes the data control raise its events at once. With writing_ set, the Validate
    // handler and followRecordset return early, so the move is not answered from inside itself.
    // The flag is cleared on the failing path too, or later moves of the recordset would be
    // ignored.
    writing_ = true;
    try {
        boundRecordset_->setBookmark(bookmark);
    } catch (const VbError& error) {
        writing_ = false;
        reportError(error);
        return;
    }
    writing_ = false;
    // The data control may have refused the move.
    QByteArray standing;
    try {
        standing = boundRecordset_->Bookmark();
    } catch (const VbError&) {
    }
    if (standing != bookmark) {
        following_ = true;
        setCurrentIndex(model_->index(model_->rowOfBookmark(standing), currentIndex().column()));
        following_ = false;
    }
}

// --- Columns -----------------------------------------------------------------------------------

void DBGrid::applyColumn(int index)
{
    if (index < 0 || index >= columns_.Count())
        return;
    const DBGridColumn& column = columns_(index);
    // Hiding and sizing sections raises sectionResized; restoring_ keeps those changes from being
    // offered to the owner as the user's resizing.
    restoring_ = true;
    setColumnHidden(index, !column.Visible());
    setColumnWidth(index, shownWidth(index));
    if (frozen_) {
        // The frozen view has its own visibility flags, and its columns take their plain width:
        // fitting to the viewport applies to the main view alone.
        frozen_->setColumnHidden(index, !SplitColumnVisible(0, index));
        frozen_->setColumnWidth(index, TwipsToPixelsX(column.Width()));
    }
    restoring_ = false;
    restyle();
}

int DBGrid::shownWidth(int index) const
{
    const int width = TwipsToPixelsX(columns_(index).Width());
    if (!fitColumns_)
        return width;
    int total = 0;
    for (int column = 0; column < columns_.Count(); ++column)
        if (columns_(column).Visible())
            total += TwipsToPixelsX(columns_(column).Width());
    // Each column gets its share of the viewport: columns of 100 and 300 pixels in a viewport of
    // 800 show as 200 and 600. The division rounds down, so three equal columns in 500 pixels get
    // 166 each and leave 2 over. The product is taken in 64 bits against overflow, and a total of
    // 0, with no visible column, falls back to the plain width.
    return total > 0 ? int(qint64(width) * viewport()->width() / total) : width;
}

void DBGrid::setFitColumns(bool fit)
{
    fitColumns_ = fit;
    applyColumns();
}

void DBGrid::autoSizeColumn(int index)
{
    DBGridColumn& column = columns_(index);
    int width = horizontalHeader()->fontMetrics().horizontalAdvance(column.Caption()) + 12;
    // Just the rows on screen are measured, so a longer text further down does not count. A
    // caption of 60 pixels asks for 72 and a widest text of 90 for 98, so the column becomes 98
    // pixels wide. With no rows the loop does not run and the caption decides.
    const int top = std::max(0, rowAt(0));
    const int visible = VisibleRows();
    for (int row = top; row < top + visible; ++row)
        width = std::max(width, fontMetrics().horizontalAdvance(model_->text(row, index)) + 8);
    column.setWidth(int(PixelsToTwipsX(width)));
}

void DBGrid::applyColumns()
{
    for (int i = 0; i < columns_.Count(); ++i)
        applyColumn(i);
    layoutSplits();
}

void DBGrid::columnRemoving()
{
    // The editor is cancelled, not committed: its text is given up before the column set changes
    // under it.
    if (editor_)
        cancelCellEdit();
    autoColumns_ = false;
}

void DBGrid::columnInserted(int index)
{
    autoColumns_ = false;
    // splitVisible_ holds one flag per column in the same order. Inserting at the column's own
    // index shifts the later flags along with their columns; appending would hand them to the
    // wrong ones.
    splitVisible_.insert(splitVisible_.begin() + index, true);
    applyColumn(index);
    if (!currentIndex().isValid())
        followRecordset();
}

void DBGrid::columnsReset()
{
    // The model is told before the widths are applied, because applyColumns works on header
    // sections and the view takes those from the model.
    model_->columnsChanged();
    autoColumns_ = false;
    // Flags of columns that keep their position are kept, and added columns start out shown in the
    // frozen split.
    splitVisible_.resize(size_t(columns_.Count()), true);
    applyColumns();
    followRecordset();  // a new column set loses the current cell
}

QVariant DBGrid::cellValue(int column) const
{
    // Text still in the open editor counts as the cell's value, so a caller sees what the user
    // sees before the edit is committed. Other columns of the row come from the model.
    if (editor_ && currentIndex().column() == column) {
        if (auto* line = qobject_cast<QLineEdit*>(editor_))
            return valueOfText(column, line->text());
        if (auto* combo = qobject_cast<QComboBox*>(editor_))
            return valueOfText(column, combo->currentText());
    }
    return model_->value(currentIndex().row(), column);
}

void DBGrid::setCellValue(int column, const QVariant& value)
{
    const int row = currentIndex().row();
    if (row < 0)
        throw VbError(vbErr::InvalidProcedureCall);
    // With the editor open on this cell the value goes into it as display text and becomes part of
    // the row when the editor is committed. Writing to the model instead would let the editor's
    // older text replace it.
    if (editor_ && currentIndex().column() == column) {
        const QString text = columns_(column).displayText(value);
        if (auto* line = qobject_cast<QLineEdit*>(editor_))
            line->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(editor_))
            combo->setCurrentText(text);
        return;
    }
    // One row at a time holds a pending edit. An edit waiting on another row is written first, and
    // if that is refused the new value is not taken.
    if (model_->hasPendingEdit() && model_->pendingRow() != row && !commitRow())
        return;
    model_->setPendingValue(row, column, value);
}

QVariant DBGrid::valueOfText(int column, const QString& text) const
{
    // An emptied cell becomes a null value, not an empty string. Otherwise a translated column
    // maps the text back: with an item of value 1 shown as "Yes", "Yes" gives 1, while "Maybe",
    // matching no item, stays as typed. If two items show the same text, the first one counts.
    if (text.isEmpty())
        return QVariant();
    const ValueItems& items = columns_(column).valueItems();
    if (items.Translate)
        for (const ValueItem& item : items.Items)
            if (item.DisplayValue == text)
                return item.Value;
    return text;
}

// --- Position ----------------------------------------------------------------------------------

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A step made to put the current cell back is passed to the base class and nothing more: no
    // commit, no move of the recordset and no RowColChange.
    if (restoring_) {
        QTableView::currentChanged(current, previous);
        return;
    }
    if (editor_ && previous.isValid()) {
        // The open editor's text belongs to the cell it was typed in: the grid steps back there
        // to keep it (a click has already moved the current cell), then moves on.
        restoring_ = true;
        setCurrentIndex(previous);
        restoring_ = false;
        commitCellEdit();
        // This enters the method again for the move the user asked for, so the row commit, the
        // recordset move and the event below happen in that inner call; the outer one has nothing
        // left to do.
        setCurrentIndex(current);
        return;
    }
    if (editor_)
        commitCellEdit();
    const bool rowChanged = current.row() != previous.row();
    if (rowChanged && !following_) {
        // A refused row write keeps the user on the row: the current cell returns to the previous
        // one and the method ends before the recordset moves or the owner is told.
        if (model_->hasPendingEdit() && !commitRow()) {
            restoring_ = true;
            setCurrentIndex(previous);
            restoring_ = false;
            return;
        }
        if (current.isValid())
            moveRecordsetTo(current.row());
    }
    QTableView::currentChanged(current, previous);
    model_->setCurrentRow(current.row());
    restyle();
    // Raised for a change of column within a row as well as for a change of row. Coming from no
    // cell, the owner gets an empty bookmark and column -1.
    tellRowColChange(previous.isValid() ? model_->bookmarkOf(previous.row()) : QByteArray(), previous.column());
}

void DBGrid::tellRowColChange(const QByteArray& lastRow, int lastCol)
{
    const QModelIndex current = currentIndex();
    // The row announced is remembered before the event goes out, and no value means that the owner
    // was last told of no row. loseCurrentRow relies on this to report the loss once and not at
    // every further reposition.
    toldRow_ = current.isValid() ? std::optional(model_->bookmarkOf(current.row())) : std::nullopt;
    const UserActionUnlessRunning action(QStringLiteral("Go to Row"));
    emit RowColChange(lastRow, lastCol);
}

// The recordset stands on no record (its last one deleted, a list read again empty): the owner
// hears that the grid has no current row, though re-reading the rows left no current cell to leave.
void DBGrid::loseCurrentRow()
{
    // While a cell is still current, clearing it is enough, as currentChanged then reports the
    // change. If re-reading the rows has already taken the current cell, the report is made by
    // hand below.
    if (currentIndex().isValid()) {
        following_ = true;
        setCurrentIndex(QModelIndex());
        following_ = false;
        return;
    }
    if (!toldRow_)
        return;
    // A copy is needed: tellRowColChange takes the bookmark by reference and overwrites toldRow_
    // before it emits, so passing the member's own value would leave a dangling reference.
    const QByteArray lastRow = *toldRow_;
    model_->setCurrentRow(-1);
    restyle();
    tellRowColChange(lastRow, currentIndex().column());
}

int DBGrid::Row() const
{
    const QModelIndex index = currentIndex();
    // Rows are counted from the first one on screen: with row 10 at the top, a current row 12
    // gives 2. A current row scrolled off above gives a negative number, such as -5 for row 5.
    return index.isValid() ? index.row() - std::max(0, rowAt(0)) : -1;
}

void DBGrid::setRow(int row)
{
    const int target = std::max(0, rowAt(0)) + row;
    if (row < 0 || target >= model_->rowCount())
        throw VbError(vbErr::SubscriptOutOfRange);
    setCurrentIndex(model_->index(target, cellColumn(Col())));
}

int DBGrid::Col() const { return currentIndex().column(); }

void DBGrid::setCol(int col)
{
    if (col < 0 || col >= columns_.Count())
        throw VbError(vbErr::SubscriptOutOfRange);
    setCurrentIndex(model_->index(std::max(0, currentIndex().row()), col));
}

int DBGrid::LeftCol() const { return columnAt(0); }

void DBGrid::setLeftCol(int col)
{
    if (col < 0 || col >= columns_.Count())
        throw VbError(vbErr::SubscriptOutOfRange);
    const QHeaderView* header = horizontalHeader();
    // The horizontal scroll bar counts shown columns, so hidden ones to the left are left out. In
    // the order A, B, C, D with B hidden, bringing D to the left edge means scrolling to 2.
    int shownBefore = 0;
    for (int visual = 0; visual < header->visualIndex(col); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            ++shownBefore;
    horizontalScrollBar()->setValue(shownBefore);
}

QByteArray DBGrid::FirstRow() const { return model_->bookmarkOf(rowAt(0)); }

void DBGrid::setFirstRow(const QByteArray& bookmark)
{
    const int row = model_->rowOfBookmark(bookmark);
    if (row < 0)
        throw dao::DaoError(dao::err::InvalidBookmark);
    verticalScrollBar()->setValue(row);
}

int DBGrid::VisibleRows() const
{
    const int top = rowAt(0);
    if (top < 0)
        return 0;
    // Nothing lies at the bottom edge when the rows end above it, so the last row is used: with
    // row 10 on top and 25 rows, 24 - 10 + 1 gives 15. A row cut off by the bottom edge is
    // counted.
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = model_->rowCount() - 1;
    return bottom - top + 1;
}

int DBGrid::VisibleCols() const
{
    int count = 0;
    for (int column = 0; column < columns_.Count(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int left = columnViewportPosition(column);
        if (left + columnWidth(column) > 0 && left < viewport()->width())
            ++count;
    }
    return count;
}

QByteArray DBGrid::Bookmark() const { return model_->bookmarkOf(currentIndex().row()); }

void DBGrid::setBookmark(const QByteArray& bookmark)
{
    const int row = model_->rowOfBookmark(bookmark);
    if (row < 0)
        throw dao::DaoError(dao::err::InvalidBookmark);
    setCurrentIndex(model_->index(row, cellColumn(Col())));
    // Scrolls to the cell that is current now, which need not be the one asked for: a refused row
    // write or move puts the current cell back.
    scrollTo(currentIndex());
}

QByteArray DBGrid::RowBookmark(int row) const
{
    const int top = rowAt(0);
    return top < 0 || row < 0 ? QByteArray() : model_->bookmarkOf(top + row);
}

QByteArray DBGrid::GetBookmark(int offset) const
{
    const QModelIndex index = currentIndex();
    // The offset counts from the current row, unlike RowBookmark, which counts from the first row
    // on screen. On row 7, an offset of -1 asks for the bookmark of row 6.
    return index.isValid() ? model_->bookmarkOf(index.row() + offset) : QByteArray();
}

int DBGrid::RowTop(int row) const
{
    const int top = std::max(0, rowAt(0));
    return int(PixelsToTwipsY(rowViewportPosition(top + row) + viewport()->y()));
}

int DBGrid::RowContaining(double y) const
{
    const int row = rowAt(TwipsToPixelsY(y) - viewport()->y());
    return row < 0 ? -1 : row - std::max(0, rowAt(0));
}

int DBGrid::ColContaining(double x) const
{
    const int pixels = TwipsToPixelsX(x) - viewport()->x();
    // A point left of the cells, on the record selectors, is in no column. Without the test,
    // columnAt could answer with a column that is scrolled out of view on that side.
    return pixels < 0 ? -1 : columnAt(pixels);
}

void DBGrid::RefreshCol(int) { model_->reload(); }

// --- Keys and mouse ----------------------------------------------------------------------------

int DBGrid::mouseButtons(Qt::MouseButtons buttons)
{
    // The buttons are bits that add up: left 1, right 2, middle 4, so left and right held together
    // give 3. shiftState does the same with Shift, Ctrl and Alt.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

int DBGrid::shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

int DBGrid::asciiOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 3 and Ctrl+M is 13, the same
    // code as Return. Other keys with Ctrl or Alt give 0, for which keyPressEvent raises no
    // KeyPress.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QString text = event->text();
    return text.isEmpty() || text.at(0).unicode() < 32 ? 0 : text.at(0).unicode();
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    int code = event->key();
    emit KeyDown(code, shiftState(event->modifiers()));
    // A KeyDown handler can set the code to 0 to drop the key. A code changed to something else
    // matters for the Delete and F2 tests alone, since the character and the movement below are
    // taken from the event itself.
    if (code == 0)
        return;
    if (code == Qt::Key_Delete && allowDelete_) {
        deleteCurrentRow();
        return;
    }
    if (code == Qt::Key_F2) {
        openEditor(0);
        return;
    }
    const int ascii = asciiOf(event);
    int key = ascii;
    if (ascii != 0) {
        const UserActionUnlessRunning action(DBGridColumnAction(*this, currentIndex().column(), true));
        emit KeyPress(key);
    }
    if (ascii != 0 && key == 0)
        return;  // dropped by the handler
    const bool typed = typesCharacter(key) || key == 8;
    // An "a" opens the editor with 97; if the handler turned it into "A", the editor opens with
    // 65. A key changed into something that types nothing ends here, because the original event no
    // longer says what is wanted. Tab, Return and keys without a character, left unchanged, go on
    // to the movement below.
    if (key != ascii || (typed && ascii != 9 && ascii != 13)) {
        if (typed)
            openEditor(key);  // a typed (or changed) character starts the cell editor with it
        return;
    }
    if (key == 27)
        setDataChanged(false);
    else
        moveByKey(event);
}

void DBGrid::moveByKey(QKeyEvent* event)
{
    const int row = currentIndex().row();
    // A key that leaves the row writes its edit; one that cannot leave it (Down on the last row,
    // Up on the first) writes it too, as the user asked to go on from the row.  A row kept after
    // a refused write is not written again by the same key.
    const int key = event->key();
    // Worked out before the base class handles the key, since that may move the current cell and a
    // row just arrived at would then look like the edge.
    const bool atEdge = ((key == Qt::Key_Down || key == Qt::Key_PageDown) && row == model_->rowCount() - 1)
                        || ((key == Qt::Key_Up || key == Qt::Key_PageUp) && row == 0);
    QTableView::keyPressEvent(event);
    if (!atEdge)
        return;
    // The key stays the grid's, so that no scroll area around the grid scrolls instead.
    event->accept();
    // The row is written here only if the key left it where it was with its edit still pending. On
    // an empty grid row is -1, which equals rowCount() - 1 and so passes for the edge; the test
    // for row >= 0 keeps it from being written.
    if (row >= 0 && currentIndex().row() == row && model_->hasPendingEdit() && model_->pendingRow() == row)
        commitRow();
}

QPointF DBGrid::twipsOf(const QPoint& viewportPos) const
{
    // Positions are measured from the grid's corner, headers included. RowContaining and
    // ColContaining subtract the viewport's offset again, so the coordinates of a mouse event can
    // be passed straight to them.
    const QPoint inGrid = viewport()->mapTo(this, viewportPos);
    return {PixelsToTwipsX(inGrid.x()), PixelsToTwipsY(inGrid.y())};
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = twipsOf(event->position().toPoint());
    emit MouseDown(mouseButtons(event->button()), shiftState(event->modifiers()), at.x(), at.y());
    // The cell current before the click is kept because the floating editor opens on a click in
    // the cell that was already current; the first click on another cell just moves there.
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    pressPos_ = event->position().toPoint();
    pressIndex_ = index;
    dragCellRaised_ = false;
    // If the row could not be left, the clicked cell has not become current, and the click must
    // not then press its button, toggle its check box or open an editor.
    if (event->button() != Qt::LeftButton || !index.isValid() || index != currentIndex())
        return;
    // A plain click on a cell ends the highlight of rows and columns.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (selBookmarks_.Count() > 0)
            selectRows({}, -1, -1);
        selStartCol_ = selEndCol_ = -1;
    }
    if (buttonShown(index) && buttonArea(visualRect(index)).contains(event->position().toPoint())) {
        const UserActionUnlessRunning action(DBGridColumnAction(*this, index.column(), false));
        emit ButtonClick(index.column());
        return;
    }
    const DBGridColumn& column = columns_(index.column());
    if (column.valueItems().Presentation == ValuePresentation::CheckBox && allowUpdate_ && !column.Locked()) {
        bool cancel = false;
        emit BeforeColEdit(index.column(), 0, cancel);
        if (!cancel)
            toggleCheckBox(index);
    } else if (marqueeStyle_ == dbgFloatingEditor && index == before) {
        openEditor(0);
    }
}

void DBGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = twipsOf(event->position().toPoint());
    emit MouseMove(mouseButtons(event->buttons()), shiftState(event->modifiers()), at.x(), at.y());
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Pulling a cell away raises DragCell once; the current cell stays where it is.
    const bool pulled =
        (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance();
    if (!dragCellRaised_ && pressIndex_.isValid() && pulled) {
        dragCellRaised_ = true;
        emit DragCell(SplitCount() - 1, model_->bookmarkOf(pressIndex_.row()), pressIndex_.column());
    }
}

void DBGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = twipsOf(event->position().toPoint());
    emit MouseUp(mouseButtons(event->button()), shiftState(event->modifiers()), at.x(), at.y());
    QTableView::mouseReleaseEvent(event);
    // A drag begun with Drag(1) ends at this release and takes the place of the click. Let go
    // outside the cells, it ends without a DragDrop.
    if (dragging_) {
        dragging_ = false;
        if (viewport()->rect().contains(event->position().toPoint()))
            emit DragDrop(this, at.x(), at.y());
        return;
    }
    if (event->button() == Qt::LeftButton)
        emit Click();
}

// Action 1 starts a drag; another value ends it without a drop.
void DBGrid::Drag(int action) { dragging_ = action == 1; }

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (editor_ && watched == editor_ && event->type() == QEvent::KeyPress)
        return filterEditorKey(static_cast<QKeyEvent*>(event));
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
                            || event->type() == QEvent::MouseButtonRelease;
    // Events handled here return true so that the header does not act on them as well. A left
    // press below the last row hits no row but is swallowed all the same, while presses of other
    // buttons go on to the header.
    if (watched == verticalHeader()->viewport() && mouseEvent) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            if (const int row = verticalHeader()->logicalIndexAt(mouse->position().toPoint()); row >= 0)
                pressRecordSelector(row, mouse->modifiers());
            return true;
        }
        if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            dragRecordSelector(mouse->position().toPoint().y());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            endRecordSelectorDrag();
            return true;
        }
    }
    if (frozen_ && watched == frozen_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = frozen_->indexAt(at);
        // buttonShown compares with the grid's own current cell, so the button in the frozen view
        // answers once its cell is current. The release is not swallowed and still reaches the
        // frozen view.
        if (buttonShown(index) && buttonArea(frozen_->visualRect(index)).contains(at)) {
            const UserActionUnlessRunning action(DBGridColumnAction(*this, index.column(), false));
            emit ButtonClick(index.column());
        }
    }
    // The frozen view paints apart from the grid's paintEvent, so the cached looks are dropped
    // here for it in the same way.
    if (frozen_ && watched == frozen_->viewport() && event->type() == QEvent::Paint) {
        model_->forgetLooks();
        rowStyles_.clear();
    }
    if (frozen_ && watched == frozen_ && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// --- Look --------------------------------------------------------------------------------------

const DBGridStyle& DBGrid::rowStyleOf(int row) const
{
    // The owner is asked for a row's style once and the answer serves the row's other cells: ten
    // columns raise FetchRowStyle once, not ten times. The returned reference lasts until
    // rowStyles_ is cleared.
    auto found = rowStyles_.find(row);
    if (found == rowStyles_.end()) {
        DBGridStyle style;
        emit const_cast<DBGrid*>(this)->FetchRowStyle(SplitCount() - 1, model_->bookmarkOf(row), style);
        found = rowStyles_.emplace(row, style).first;
    }
    return found->second;
}

DBGridStyle DBGrid::lookOf(int row, int column) const
{
    // The look is built in layers, later ones laid over earlier ones: the grid's colours, the even
    // or odd row style (the first row is even), the column, the row as answered by FetchRowStyle,
    // and the single cell as answered by FetchCellStyle. The highlight comes last and replaces
    // both colours, whatever the layers gave.
    DBGridStyle style;
    style.BackColor = backColor_;
    style.ForeColor = foreColor_;
    if (alternating_)
        style.overlay(row % 2 == 0 ? evenRowStyle_ : oddRowStyle_);
    const DBGridColumn& gridColumn = columns_(column);
    DBGridStyle columnStyle;
    columnStyle.ForeColor = gridColumn.ForeColor();
    columnStyle.BackColor = gridColumn.BackColor();
    style.overlay(columnStyle);
    if (fetchRowStyle_)
        style.overlay(rowStyleOf(row));
    if (gridColumn.FetchStyle()) {
        DBGridStyle cell;
        const int split = frozen_ && SplitColumnVisible(0, column) ? 0 : SplitCount() - 1;
        emit const_cast<DBGrid*>(this)->FetchCellStyle(0, split, model_->bookmarkOf(row), column, cell);
        style.overlay(cell);
    }
    const QModelIndex current = currentIndex();
    const bool rowMarked =
        row == current.row() && (marqueeStyle_ == dbgHighlightRow || marqueeStyle_ == dbgHighlightRowRaiseCell);
    const bool cellMarked = row == current.row() && column == current.column() && marqueeStyle_ == dbgHighlightCell;
    // The range may run either way: a start of 4 and an end of 2 mark columns 2 to 4. A start of
    // -1 means that no column is selected.
    const bool columnSelected = selStartCol_ >= 0 && column >= std::min(selStartCol_, selEndCol_)
                                && column <= std::max(selStartCol_, selEndCol_);
    if (rowMarked || cellMarked || columnSelected
        || (selBookmarks_.Count() > 0 && selBookmarks_.contains(model_->bookmarkOf(row)))) {
        style.BackColor = palette().color(QPalette::Highlight);
        style.ForeColor = palette().color(QPalette::HighlightedText);
    }
    return style;
}

bool DBGrid::buttonShown(const QModelIndex& index) const
{
    return index.isValid() && index == currentIndex() && columns_(index.column()).Button() && !editor_;
}

QRect DBGrid::buttonArea(const QRect& cell)
{
    // The button is a square at the right end of the cell, narrowed if the cell is. For a cell 100
    // wide and 20 high starting at 0, right() is 99, so the button covers 80 to 99.
    const int width = std::min(cell.height(), cell.width());
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void DBGrid::restyle()
{
    model_->forgetLooks();
    rowStyles_.clear();
    viewport()->update();
    if (frozen_)
        frozen_->viewport()->update();
}

void DBGrid::paintEvent(QPaintEvent* event)
{
    // The caches live for one paint, so that answers of the owner's fetch handlers that have
    // changed since then are seen without a call to restyle.
    model_->forgetLooks();
    rowStyles_.clear();
    QTableView::paintEvent(event);
}

void DBGrid::scrollContentsBy(int dx, int dy)
{
    // The scroll bars already hold their new values when Qt calls this, so a cancelled scroll sets
    // them back to the last accepted ones. Setting them calls this method again, and scrollGuard_
    // stops that call from raising Scroll or moving the cells.
    if (scrollGuard_)
        return;
    bool cancel = false;
    emit Scroll(cancel);
    if (cancel) {
        scrollGuard_ = true;
        verticalScrollBar()->setValue(lastVertical_);
        horizontalScrollBar()->setValue(lastHorizontal_);
        scrollGuard_ = false;
        restyle();
        return;
    }
    lastVertical_ = verticalScrollBar()->value();
    lastHorizontal_ = horizontalScrollBar()->value();
    QTableView::scrollContentsBy(dx, dy);
    // An open editor is a widget of its own and is laid over its cell again after the scroll. Its
    // parent tells which view it sits in: the grid's viewport means the last split, anything else
    // split 0.
    if (editor_)
        editor_->setGeometry(
            splitView(editor_->parentWidget() == viewport() ? SplitCount() - 1 : 0)->visualRect(currentIndex()));
}

void DBGrid::setMarqueeStyle(int style)
{
    marqueeStyle_ = style;
    restyle();
}

void DBGrid::setSelStartCol(int col)
{
    selStartCol_ = col;
    restyle();
}

void DBGrid::setSelEndCol(int col)
{
    selEndCol_ = col;
    restyle();
}

void DBGrid::selectColumns(int column, bool extend)
{
    if (!allowColSelect_)
        return;
    // The start column is the anchor and stays put while Shift extends: a click on 2 and a
    // Shift-click on 5 mark 2 to 5, and a further Shift-click on 1 marks 1 to 2. Shift with
    // nothing selected starts a new range.
    if (!extend || selStartCol_ < 0)
        selStartCol_ = column;
    selEndCol_ = column;
    restyle();
}

DBGridStyle& DBGrid::EvenRowStyle()
{
    // Called before the caller changes the style, which still works: an update is painted later
    // from the event loop, by which time the change has been made.
    restyle();
    return evenRowStyle_;
}

DBGridStyle& DBGrid::OddRowStyle()
{
    restyle();
    return oddRowStyle_;
}

void DBGrid::setAlternatingRowStyle(bool alternating)
{
    alternating_ = alternating;
    restyle();
}

void DBGrid::setFetchRowStyle(bool fetch)
{
    fetchRowStyle_ = fetch;
    restyle();
}

void DBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    model_->setGridFont(font());
    // A new font sets the row height anew from its own size, replacing a height given through
    // setRowHeight.
    setRowPixels(fontMetrics().height() + 4);
    updateHeaderHeight();
}

int DBGrid::RowHeight() const { return int(PixelsToTwipsY(verticalHeader()->defaultSectionSize())); }

void DBGrid::setRowHeight(int twips) { setRowPixels(TwipsToPixelsY(twips)); }

void DBGrid::setRowPixels(int pixels)
{
    verticalHeader()->setDefaultSectionSize(std::max(1, pixels));
    // The frozen view takes the height the main header really accepted, not the one asked for, so
    // that rows in both views stay level.
    if (frozen_)
        frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
}

void DBGrid::setHeadLines(int lines)
{
    headLines_ = std::max(0, lines);
    updateHeaderHeight();
}

void DBGrid::updateHeaderHeight()
{
    // Two lines with a spacing of 15 give 2 * 15 + 6 = 36 pixels. The frozen view's header must be
    // just as high, or its rows would stand higher or lower than the grid's; with 0 lines both
    // headers are hidden.
    const int height = headLines_ * horizontalHeader()->fontMetrics().lineSpacing() + 6;
    horizontalHeader()->setVisible(headLines_ > 0);
    horizontalHeader()->setFixedHeight(height);
    if (frozen_) {
        frozen_->horizontalHeader()->setVisible(headLines_ > 0);
        frozen_->horizontalHeader()->setFixedHeight(height);
    }
}

// Asks whether the header was hidden on purpose. isVisible() would also be false while the grid
// itself is not yet on screen.
bool DBGrid::RecordSelectors() const { return !verticalHeader()->isHidden(); }

void DBGrid::setRecordSelectors(bool shown) { verticalHeader()->setVisible(shown); }

bool DBGrid::ExtendRightColumn() const { return horizontalHeader()->stretchLastSection(); }

void DBGrid::setExtendRightColumn(bool extend) { horizontalHeader()->setStretchLastSection(extend); }

QLabel* DBGrid::captionLabel()
{
    // Made when first needed and kept hidden until setCaption gives it a text. The grid is its
    // parent and deletes it.
    if (!captionLabel_) {
        captionLabel_ = new QLabel(this);
        captionLabel_->setObjectName(QStringLiteral("DBGridCaption"));
        captionLabel_->setAlignment(Qt::AlignCenter);
        captionLabel_->setAutoFillBackground(true);
        captionLabel_->setFrameShape(QFrame::Panel);
        captionLabel_->setFrameShadow(QFrame::Raised);
        captionLabel_->hide();
    }
    return captionLabel_;
}

void DBGrid::setCaption(const QString& caption)
{
    caption_ = caption;
    // A new text in a caption as high as before (the next row's title) leaves the layout as it is:
    // laying the grid out again resizes its rows' area, which then paints anew.
    const bool laidOut = captionLabel_ != nullptr;
    QLabel* label = captionLabel();
    const bool wasShown = !label->isHidden();
    const int wasHigh = laidOut ? label->sizeHint().height() : 0;
    label->setText(caption);
    label->setVisible(!caption.isEmpty());
    // The grid is laid out again when the label is new, when it appears or disappears, or when its
    // height changes; going from one short title to another of equal height does none of these.
    if (!laidOut || wasShown != !caption.isEmpty() || wasHigh != label->sizeHint().height())
        updateGeometries();
}

QFont DBGrid::CaptionFont() const { return captionLabel_ ? captionLabel_->font() : font(); }

void DBGrid::setCaptionFont(const QFont& font)
{
    // A caption not shown takes no room: the grid is laid out when it shows, in this font.
    QLabel* label = captionLabel();
    const int wasHigh = label->sizeHint().height();
    label->setFont(font);
    if (!label->isHidden() && wasHigh != label->sizeHint().height())
        updateGeometries();
}

void DBGrid::setBackColor(const QColor& color)
{
    backColor_ = color;
    restyle();
}

void DBGrid::setForeColor(const QColor& color)
{
    foreColor_ = color;
    restyle();
}

bool DBGrid::AllowColMove() const { return horizontalHeader()->sectionsMovable(); }

void DBGrid::setAllowColMove(bool allow) { horizontalHeader()->setSectionsMovable(allow); }

void DBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The model's block covers the rows that fit, plus two for rows cut off at the edges: 300
    // pixels with rows of 17 give 17 + 2 = 19. The lower bound of 1 guards the division.
    model_->setBlockRows(viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 2);
    // Fitted widths are shares of the viewport's width, so a new size means working them all out
    // again.
    if (fitColumns_)
        applyColumns();
    layoutSplits();
}
