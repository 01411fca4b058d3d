#include "platform/ui/DBGrid.h"

#include <QHeaderView>
#include <QScrollBar>

#include "platform/vb/VbError.h"

// --- Highlighted rows ------------------------------------------------------------------------

QByteArray DBGridSelBookmarks::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw VbError(vbErr::SubscriptOutOfRange);
    return items_[size_t(index)];
}

void DBGridSelBookmarks::Add(const QByteArray& bookmark)
{
    if (bookmark.isEmpty() || set_.contains(bookmark))
        return;
    items_.push_back(bookmark);
    set_.insert(bookmark);
    changed();
}

void DBGridSelBookmarks::Remove(int index)
{
    const QByteArray bookmark = Item(index);
    items_.erase(items_.begin() + index);
    set_.remove(bookmark);
    changed();
}

void DBGridSelBookmarks::Clear()
{
    if (items_.empty())
        return;
    items_.clear();
    set_.clear();
    changed();
}

void DBGridSelBookmarks::retain(const std::function<bool(const QByteArray&)>& keep)
{
    const size_t before = items_.size();
    std::erase_if(items_, [&](const QByteArray& bookmark) {
        if (keep(bookmark))
            return false;
        set_.remove(bookmark);
        return true;
    });
    if (items_.size() != before)
        changed();
}

void DBGridSelBookmarks::changed()
{
    if (onChange)
        onChange();
}

// --- Highlighted rows by the record selectors ---------------------------------------------------

// A press starts a range at its row (Ctrl keeps the rows highlighted before, or takes the pressed
// row out of them); Shift extends the range of the last press to the pressed row.
void DBGrid::pressRecordSelector(int row, Qt::KeyboardModifiers modifiers)
{
    if (!allowRowSelect_)
        return;
    const int anchor = model_->rowOfBookmark(selAnchor_);
    if ((modifiers & Qt::ShiftModifier) && anchor >= 0) {
        dragAnchor_ = anchor;
        setCurrentIndex(model_->index(row, std::max(0, Col())));
        selectRows(dragBase_, anchor, row);
        return;
    }
    const QByteArray bookmark = model_->bookmarkOf(row);
    std::vector<QByteArray> base;
    if (modifiers & Qt::ControlModifier) {
        for (int i = 0; i < selBookmarks_.Count(); ++i)
            if (selBookmarks_.Item(i) != bookmark)
                base.push_back(selBookmarks_.Item(i));
        if (selBookmarks_.contains(bookmark)) {
            selAnchor_.clear();
            selectRows(base, -1, -1);
            return;
        }
    }
    dragBase_ = base;
    dragAnchor_ = row;
    selAnchor_ = bookmark;
    setCurrentIndex(model_->index(row, std::max(0, Col())));
    selectRows(dragBase_, row, row);
}

// A drag over the record selectors extends the range to the row under the pointer; held above or
// below the rows shown, the grid keeps scrolling and the range follows the edge row.
void DBGrid::dragRecordSelector(int y)
{
    if (dragAnchor_ < 0)
        return;
    // The further past the edge, the more rows each step scrolls.
    constexpr int kPixelsPerRowStep = 10;
    const int height = verticalHeader()->viewport()->height();
    edgeStep_ = y < 0 ? -1 + y / kPixelsPerRowStep : y >= height ? 1 + (y - height) / kPixelsPerRowStep : 0;
    if (edgeStep_ != 0) {
        if (!edgeScroll_.isActive())
            edgeScroll_.start();
        scrollDragEdge();
        return;
    }
    edgeScroll_.stop();
    if (const int row = verticalHeader()->logicalIndexAt(y); row >= 0)
        selectRows(dragBase_, dragAnchor_, row);
}

void DBGrid::endRecordSelectorDrag()
{
    dragAnchor_ = -1;
    edgeScroll_.stop();
}

void DBGrid::scrollDragEdge()
{
    if (dragAnchor_ < 0 || edgeStep_ == 0) {
        edgeScroll_.stop();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + edgeStep_);
    const int edgeY = edgeStep_ < 0 ? 0 : verticalHeader()->viewport()->height() - 1;
    int row = verticalHeader()->logicalIndexAt(edgeY);
    if (row < 0)
        row = edgeStep_ < 0 ? 0 : model_->rowCount() - 1;
    if (row >= 0)
        selectRows(dragBase_, dragAnchor_, row);
}

void DBGrid::selectRows(const std::vector<QByteArray>& base, int from, int to)
{
    std::vector<QByteArray> wanted = base;
    if (from >= 0)
        for (int row = std::min(from, to); row <= std::max(from, to); ++row)
            wanted.push_back(model_->bookmarkOf(row));
    bool same = int(wanted.size()) == selBookmarks_.Count();
    for (size_t i = 0; same && i < wanted.size(); ++i)
        same = selBookmarks_.Item(int(i)) == wanted[i];
    if (same)
        return;
    bool cancel = false;
    emit SelChange(cancel);
    if (cancel)
        return;
    auto notify = std::move(selBookmarks_.onChange);
    selBookmarks_.Clear();
    for (const QByteArray& bookmark : wanted)
        selBookmarks_.Add(bookmark);
    selBookmarks_.onChange = std::move(notify);
    restyle();
}
