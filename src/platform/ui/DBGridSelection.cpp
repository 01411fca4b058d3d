#include "platform/ui/DBGrid.h"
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

void DBGrid::pressRecordSelector(int row, Qt::KeyboardModifiers modifiers)
{
    if (!allowRowSelect_)
        return;
    const QByteArray bookmark = model_->bookmarkOf(row);
    std::vector<QByteArray> base;
    if (modifiers & Qt::ControlModifier) {
        for (int i = 0; i < selBookmarks_.Count(); ++i)
            if (selBookmarks_.Item(i) != bookmark)
                base.push_back(selBookmarks_.Item(i));
        if (selBookmarks_.contains(bookmark)) {
            selectRows(base, -1, -1);
            return;
        }
    }
    dragBase_ = base;
    dragAnchor_ = row;
    setCurrentIndex(model_->index(row, std::max(0, Col())));
    selectRows(dragBase_, row, row);
}

void DBGrid::dragRecordSelector(int row)
{
    if (dragAnchor_ >= 0)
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

