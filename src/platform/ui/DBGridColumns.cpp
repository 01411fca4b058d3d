/*
 * Grid columns keep their own settings but not their position or their cell values: a column finds
 * its index by searching the collection, and reads and writes cells through the grid and its
 * model. A setter stores its value and then, where needed, asks the grid for the matching refresh:
 * layout, repaint or reread of the cells. The collection owns the columns and changes its vector
 * in step with the model and the grid's per-column state.
 */
#include "platform/ui/DBGridColumns.h"

#include <QHeaderView>
#include <QLineEdit>

#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbFormat.h"

// Looked up on each call, so it stays right after columns are inserted or removed before this one;
// -1 once the column is not in the collection.
int DBGridColumn::ColIndex() const { return grid_->columns_.indexOf(this); }

void DBGridColumn::changed() { grid_->applyColumn(ColIndex()); }

void DBGridColumn::setCaption(const QString& caption)
{
    caption_ = caption;
    const int index = ColIndex();
    emit grid_->model_->headerDataChanged(Qt::Horizontal, index, index);
}

void DBGridColumn::setDataField(const QString& field)
{
    dataField_ = field;
    grid_->model_->columnsChanged();
    grid_->applyColumns();
}

int DBGridColumn::Width() const { return width_; }

void DBGridColumn::setWidth(int twips)
{
    // A negative width is stored as 0.
    width_ = std::max(0, twips);
    changed();
}

void DBGridColumn::setVisible(bool visible)
{
    visible_ = visible;
    changed();
}

void DBGridColumn::setLocked(bool locked) { locked_ = locked; }

void DBGridColumn::setButton(bool button)
{
    button_ = button;
    grid_->restyle();
}

void DBGridColumn::setAlignment(int alignment)
{
    alignment_ = alignment;
    grid_->restyle();
}

void DBGridColumn::setNumberFormat(const QString& format)
{
    numberFormat_ = format;
    // The format changes the cells' texts and not just their look, so the model reloads where the
    // colour setters only restyle.
    grid_->model_->reload();
}

void DBGridColumn::setFetchStyle(bool fetch)
{
    fetchStyle_ = fetch;
    grid_->restyle();
}

void DBGridColumn::setBackColor(const QColor& color)
{
    backColor_ = color;
    grid_->restyle();
}

void DBGridColumn::setForeColor(const QColor& color)
{
    foreColor_ = color;
    grid_->restyle();
}

int DBGridColumn::Order() const { return grid_->horizontalHeader()->visualIndex(ColIndex()); }

void DBGridColumn::setOrder(int position)
{
    QHeaderView* header = grid_->horizontalHeader();
    if (position < 0 || position >= header->count())
        throw VbError(vbErr::SubscriptOutOfRange);
    // moveSection takes display positions, so the index is converted first. With columns A, B, C,
    // moving A to 2 shows B, C, A, while A's ColIndex stays 0.
    header->moveSection(header->visualIndex(ColIndex()), position);
}

int DBGridColumn::Left() const
{
    // The column position counts from the viewport's edge; adding the viewport's own x makes it
    // relative to the grid.
    return int(PixelsToTwipsX(grid_->columnViewportPosition(ColIndex()) + grid_->viewport()->x()));
}

void DBGridColumn::AutoSize() { grid_->autoSizeColumn(ColIndex()); }

void DBGridColumn::ValueItemsChanged() { grid_->model_->reload(); }

QVariant DBGridColumn::Value() const { return grid_->cellValue(ColIndex()); }

void DBGridColumn::setValue(const QVariant& value) { grid_->setCellValue(ColIndex(), value); }

QString DBGridColumn::Text() const
{
    // Text still being typed in this column wins over the cell's value; an editor that is not a
    // line edit falls through to the value.
    if (grid_->editor_ && grid_->currentIndex().column() == ColIndex())
        if (auto* line = qobject_cast<QLineEdit*>(grid_->editor_))
            return line->text();
    return displayText(Value());
}

void DBGridColumn::setText(const QString& text) { setValue(grid_->valueOfText(ColIndex(), text)); }

QVariant DBGridColumn::CellValue(const QByteArray& bookmark) const
{
    const int row = grid_->model_->shownRowOfBookmark(bookmark);
    // A bookmark without a shown row gives a null value, which CellText turns into an empty
    // string.
    return row < 0 ? QVariant() : grid_->model_->value(row, ColIndex());
}

QString DBGridColumn::CellText(const QByteArray& bookmark) const { return displayText(CellValue(bookmark)); }

QString DBGridColumn::displayText(const QVariant& value) const
{
    if (value.isNull())
        return QString();
    // The value list goes before the number format.
    if (valueItems_.Translate)
        return valueItems_.displayText(value);
    // Strings skip the format even when they hold digits, but a Boolean converts to double, so
    // with a format set True is formatted as 1.
    if (!numberFormat_.isEmpty() && value.typeId() != QMetaType::QString && value.canConvert<double>())
        return Format(value.toDouble(), numberFormat_);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

// --- The collection --------------------------------------------------------------------------

void DBGridColumns::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw VbError(vbErr::SubscriptOutOfRange);
}

DBGridColumn& DBGridColumns::operator()(int index) const
{
    checkIndex(index);
    return *columns_[size_t(index)];
}

DBGridColumn& DBGridColumns::Add(int index, const QString& dataField)
{
    // Count itself is allowed and appends: with 3 columns, 3 is accepted and 4 raises.
    if (index < 0 || index > Count())
        throw VbError(vbErr::SubscriptOutOfRange);
    grid_->model_->beginColumnInsert(index);
    columns_.insert(columns_.begin() + index, std::make_unique<DBGridColumn>(grid_, dataField));
    grid_->model_->endColumnInsert();
    grid_->columnInserted(index);
    return *columns_[size_t(index)];
}

void DBGridColumns::Append(const QStringList& dataFields)
{
    if (dataFields.isEmpty())
        return;
    const int first = Count();
    grid_->model_->beginColumnInsert(first, int(dataFields.size()));
    for (const QString& dataField : dataFields)
        columns_.push_back(std::make_unique<DBGridColumn>(grid_, dataField));
    grid_->model_->endColumnInsert();
    for (int index = first; index < Count(); ++index)
        grid_->columnInserted(index);
}

void DBGridColumns::Remove(int index)
{
    checkIndex(index);
    grid_->columnRemoving();
    grid_->model_->beginColumnRemove(index);
    // Destroys the column, so references to it from operator() or Add end here; those to other
    // columns stay good, as only their pointers move.
    columns_.erase(columns_.begin() + index);
    grid_->model_->endColumnRemove();
    // Holds one flag per column by index; without this the flags of later columns would shift by
    // one.
    grid_->splitVisible_.erase(grid_->splitVisible_.begin() + index);
    grid_->followRecordset();
}

void DBGridColumns::Clear()
{
    grid_->columnRemoving();
    columns_.clear();
    grid_->columnsReset();
}

int DBGridColumns::indexOf(const DBGridColumn* column) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].get() == column)
            return int(i);
    return -1;
}
