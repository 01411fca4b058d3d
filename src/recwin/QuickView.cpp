/*
 * Mirrors the grid's current record as a scrolling column of captions and read-only boxes. A build
 * makes missing pairs, hides them all, lays out and shows those for visible columns, then fills
 * the boxes; later refreshes and colour changes find a pair by the column index in its Tag. A
 * pair's own hidden state marks it as unused, so refreshes have nothing to fill before the first
 * build. Clicks go the other way, from a caption to the grid's column.
 */
#include "recwin/QuickView.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <numeric>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "platform/ui/DBGrid.h"

namespace {

// Where the first caption stands, where the boxes begin and how wide they are, in pixels.
constexpr int kCaptionLeft = 4;
constexpr int kFirstCaptionTop = 4;
constexpr int kBoxLeft = 20;
constexpr int kBoxWidth = 200;
constexpr int kPairGap = 4;
const QColor kBoxBack(0xE5, 0xE5, 0xE5);

}  // namespace

QuickViewPanel::QuickViewPanel(DBGrid* grid, QuickViewRules rules, QWidget* parent)
    : QScrollArea(parent), grid_(grid), rules_(std::move(rules)), sheet_(new QWidget)
{
    setObjectName("Pic_QView");
    setFrameShape(QFrame::NoFrame);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    sheet_->setPalette(white);
    sheet_->setAutoFillBackground(true);
    // The scroll area takes ownership of the sheet; with resizing off, the sheet keeps the size
    // layOut gives it and can outgrow the panel.
    setWidget(sheet_);
    setWidgetResizable(false);
    setVisible(false);
}

void QuickViewPanel::makePairs(int count)
{
    // Pairs are added but not removed: with 5 pairs and a count of 8 this makes 5, 6 and 7, and a
    // smaller count leaves the extra ones for later builds.
    for (int k = int(captions_.size()); k < count; ++k) {
        auto* caption = new QLabel(sheet_);
        caption->setObjectName(QStringLiteral("Lbl_QView(%1)").arg(k));
        caption->setAttribute(Qt::WA_TranslucentBackground);
        caption->installEventFilter(this);
        auto* box = new QLineEdit(sheet_);
        box->setObjectName(QStringLiteral("Txt_QView(%1)").arg(k));
        box->setReadOnly(true);
        box->setFrame(false);
        QPalette grey = box->palette();
        grey.setColor(QPalette::Base, kBoxBack);
        box->setPalette(grey);
        // Hidden explicitly, or the pair could appear together with the sheet before layOut has
        // placed it.
        caption->hide();
        box->hide();
        captions_.push_back(caption);
        boxes_.push_back(box);
    }
}

bool QuickViewPanel::QuickViewBuild(bool hide)
{
    qint16 savedPointer = 0;
    XHourglass(true, savedPointer);
    try {
        const int count = grid_->Columns().Count();
        makePairs(count);
        setVisible(!hide);
        // Runs over the pairs made so far, not just count of them, since an earlier build may have
        // used more.
        for (int k = 0; k < int(captions_.size()); ++k) {
            captions_[size_t(k)]->hide();
            boxes_[size_t(k)]->hide();
        }
        if (!hide) {
            // Entries are indexed by display order; a hidden column, or an order outside 0 to
            // count - 1, leaves an empty entry, which layOut passes over.
            std::vector<Slot> entries(static_cast<size_t>(count));
            for (int col = 0; col < count; ++col) {
                const DBGridColumn& column = grid_->Columns(col);
                const int order = column.Order();
                if (column.Visible() && order >= 0 && order < count)
                    entries[size_t(order)] = {column.Caption(), column.DataField(), col};
            }
            horizontalScrollBar()->setValue(0);
            verticalScrollBar()->setValue(0);
            layOut(entries);
            claimWidth();
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, rules_.logPrefix + "QuickViewBuild");
    }
    // Reached after a logged exception too, so the saved pointer comes back.
    XHourglass(false, savedPointer);
    if (!hide)
        showCurrentRecord();
    return true;
}

void QuickViewPanel::layOut(const std::vector<Slot>& entries)
{
    const QFont font = grid_->font();
    int top = kFirstCaptionTop;
    int right = kBoxLeft + kBoxWidth;
    for (int k = 0; k < int(entries.size()); ++k) {
        const Slot& entry = entries[size_t(k)];
        if (entry.caption.isEmpty() || entry.dataField.isEmpty())
            continue;
        QLabel* caption = captions_[size_t(k)];
        QLineEdit* box = boxes_[size_t(k)];
        caption->setText(entry.caption + ": ");
        caption->setProperty("Tag", QString::number(entry.colIndex));
        caption->setFont(font);
        caption->adjustSize();
        caption->move(kCaptionLeft, top);
        box->setProperty("Tag", QString::number(entry.colIndex));
        box->setFont(font);
        // With a caption 16 high at top 4, the box stands at 21 and is 20 high, so the next
        // caption starts at 45.
        box->setGeometry(kBoxLeft, top + caption->height() + 1, kBoxWidth, caption->height() + 4);
        setPositionColour(k, Qt::black);
        caption->show();
        box->show();
        right = std::max(right, kCaptionLeft + caption->width());
        top = box->y() + box->height() + kPairGap;
    }
    // The sheet is as tall as its pairs and half as wide again as the panel, so that long
    // captions can be scrolled into view.
    sheet_->resize(std::max(right + kPairGap, width() * 3 / 2), top);
    verticalScrollBar()->setSingleStep(std::max(1, top / 20));
    verticalScrollBar()->setPageStep(std::max(1, top / 5));
}

void QuickViewPanel::claimWidth()
{
    // A panel shown beside the grid takes room for its boxes from the grid's side.
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    const int wanted = kBoxLeft + kBoxWidth + 2 * kPairGap + verticalScrollBar()->sizeHint().width();
    if (splitter == nullptr || width() >= wanted)
        return;
    QList<int> sizes = splitter->sizes();
    const int own = splitter->indexOf(this);
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // The split below needs exactly two panes, because 1 - own is the other one's index. With
    // wanted at 244, sizes 600 and 100 become 456 and 244.
    if (own < 0 || sizes.size() != 2 || total <= wanted)
        return;
    sizes[own] = wanted;
    sizes[1 - own] = total - wanted;
    splitter->setSizes(sizes);
}

int QuickViewPanel::positionOf(int col) const
{
    // Unused pairs may still carry the Tag of an earlier layout, so hidden boxes must not match.
    for (int k = 0; k < int(boxes_.size()); ++k)
        if (!boxes_[size_t(k)]->isHidden() && boxes_[size_t(k)]->property("Tag").toString() == QString::number(col))
            return k;
    return -1;
}

QString QuickViewPanel::valueText(int col) const
{
    const DBGridColumn& column = grid_->Columns(col);
    return rules_.text ? rules_.text(column, col) : column.Text();
}

void QuickViewPanel::showCurrentRecord()
{
    if (isHidden())
        return;
    try {
        const bool onRecord = grid_->currentRecord() >= 0;
        for (QLineEdit* box : boxes_)
            if (!box->isHidden())
                box->setText(onRecord ? valueText(box->property("Tag").toString().toInt()) : QString());
    } catch (const std::exception& error) {
        ELogTrapped(error, rules_.logPrefix + "QuickViewBuild");
    }
}

void QuickViewPanel::QViewRefresh(int colIndex)
{
    if (isHidden())
        return;
    try {
        // The group replaces colIndex, so a rule has to return that column as well if its box is
        // to change.
        const std::vector<int> group = rules_.group ? rules_.group(colIndex) : std::vector<int>{colIndex};
        for (int col : group) {
            const int position = positionOf(col);
            if (position >= 0)
                boxes_[size_t(position)]->setText(valueText(col));
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, rules_.logPrefix + "QViewRefresh");
    }
}

void QuickViewPanel::setPairColour(int col, const QColor& colour)
{
    const int position = positionOf(col);
    if (position >= 0)
        setPositionColour(position, colour);
}

void QuickViewPanel::setPositionColour(int position, const QColor& colour)
{
    for (QWidget* part :
         {static_cast<QWidget*>(captions_[size_t(position)]), static_cast<QWidget*>(boxes_[size_t(position)])}) {
        // A label draws its text with WindowText and a line edit with Text, so setting both serves
        // either part.
        QPalette palette = part->palette();
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        part->setPalette(palette);
    }
}

void QuickViewPanel::markCurrentColumn(int lastCol, int col)
{
    // Black goes first so that the pair ends up red when both columns are the same.
    if (lastCol >= 0)
        setPairColour(lastCol, Qt::black);
    setPairColour(col, Qt::red);
}

bool QuickViewPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a caption makes its column the grid's current column.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* caption = qobject_cast<QLabel*>(watched)) {
            bool ok = false;
            const int col = caption->property("Tag").toString().toInt(&ok);
            // The grid may have fewer columns now than when the Tag was written.
            if (ok && col >= 0 && col < grid_->Columns().Count())
                grid_->setCol(col);
        }
    }
    // The press is passed on, and the base class needs this call for its own watch on the sheet's
    // size.
    return QScrollArea::eventFilter(watched, event);
}
