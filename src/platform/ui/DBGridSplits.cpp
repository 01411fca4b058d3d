#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <utility>

#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

// The leading split is a second view over the same rows, placed between the record selectors
// and the scrolling split; it shares the current cell and scrolls only with the rows.

void DBGrid::AddSplit()
{
    if (frozen_)
        throw VbError(vbErr::InvalidProcedureCall);
    frozen_ = new QTableView(this);
    frozen_->setObjectName(QStringLiteral("DBGridSplit0"));
    frozen_->setModel(model_);
    frozen_->setSelectionModel(selectionModel());
    frozen_->setItemDelegate(itemDelegate());
    frozen_->setSelectionMode(QAbstractItemView::NoSelection);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setWordWrap(false);
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->verticalHeader()->setMinimumSectionSize(1);
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    splitVisible_.assign(size_t(columns_.Count()), true);
    updateHeaderHeight();
    applyColumns();
    frozen_->show();
    updateGeometries();
}

void DBGrid::RemoveSplit()
{
    if (!frozen_)
        throw VbError(vbErr::InvalidProcedureCall);
    // Forgotten before it goes, so that the events of its own destruction find no split to ask.
    QTableView* split = std::exchange(frozen_, nullptr);
    delete split;
    updateGeometries();
}

QTableView* DBGrid::splitView(int split) const
{
    if (split < 0 || split >= SplitCount())
        throw VbError(vbErr::SubscriptOutOfRange);
    return frozen_ && split == 0 ? frozen_ : const_cast<DBGrid*>(this);
}

void DBGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Rows just bound are laid out first, so that the scroll bars reach them: a row far down is
    // not scrolled to before the range knows it (it would show the first rows instead).
    executeDelayedItemsLayout();
    // A cell of a column the scrolling split does not show (a hidden column, or one the leading
    // split keeps) brings its row into view through the first column the split shows, so that
    // the columns stay where they are; the leading split follows the rows.
    const bool unshown = index.isValid() && isColumnHidden(index.column());
    QTableView::scrollTo(unshown ? index.siblingAtColumn(columnAt(0)) : index, hint);
}

// Up and Down from a cell of a column the scrolling split does not show (one the leading split
// keeps) step to the next shown row in the same column, as from any other cell.
QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const bool vertical = action == MoveUp || action == MoveDown;
    if (!vertical || !current.isValid() || !isColumnHidden(current.column()))
        return QTableView::moveCursor(action, modifiers);
    const int step = action == MoveDown ? 1 : -1;
    for (int row = current.row() + step; row >= 0 && row < model()->rowCount(); row += step)
        if (!isRowHidden(row))
            return current.siblingAtRow(row);
    return current;
}

int DBGrid::SplitSize(int split) const
{
    splitView(split);
    return frozen_ && split == 0 ? frozenTwips_ : int(PixelsToTwipsX(viewport()->width()));
}

void DBGrid::setSplitSize(int split, int twips)
{
    splitView(split);
    if (frozen_ && split == 0) {
        frozenTwips_ = std::max(0, twips);
        updateGeometries();
    }
}

bool DBGrid::SplitColumnVisible(int split, int column) const
{
    splitView(split);
    if (frozen_ && split == 0)
        return size_t(column) < splitVisible_.size() && splitVisible_[size_t(column)];
    return columns_(column).Visible();
}

void DBGrid::setSplitColumnVisible(int split, int column, bool visible)
{
    splitView(split);
    if (frozen_ && split == 0) {
        columns_(column);
        splitVisible_[size_t(column)] = visible;
        frozen_->setColumnHidden(column, !visible);
        return;
    }
    columns_(column).setVisible(visible);
}

// The title line and the leading split take their room beside the record selectors and headers.
void DBGrid::layoutSplits()
{
    const bool titled = captionLabel_ && !captionLabel_->isHidden();
    if (!frozen_ && !titled)
        return;
    const int width = frozen_ ? TwipsToPixelsX(frozenTwips_) : 0;
    const int selectors = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int top = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    const int title = titled ? captionLabel_->sizeHint().height() : 0;
    setViewportMargins(selectors + width, title + top, 0, 0);
    const QRect shown = viewport()->geometry();
    horizontalHeader()->setGeometry(shown.left(), shown.top() - top, shown.width(), top);
    verticalHeader()->setGeometry(shown.left() - width - selectors, shown.top(), selectors, shown.height());
    if (titled)
        captionLabel_->setGeometry(contentsRect().left(), contentsRect().top(), contentsRect().width(), title);
    if (!frozen_)
        return;
    frozen_->setGeometry(shown.left() - width, shown.top() - top, width, shown.height() + top);
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void DBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    layoutSplits();
}
