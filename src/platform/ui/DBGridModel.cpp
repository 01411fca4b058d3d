/*
 * Serves a grid's cells from a recordset clone, so reading rows does not move the bound recordset.
 * A view's request goes through data to value or text, which put the pending edit over the cached
 * row, and a row not yet cached brings in a block of rows through readBlock. Field positions, rows
 * and looks are cached separately in mutable members that the const readers fill, so whatever
 * changes the source or the columns must clear the ones it affects. Writing to the recordset is
 * left to the grid: here an edit is only held, shown and dropped.
 */
#include "platform/ui/DBGridModel.h"

#include "platform/ui/DBGridColumns.h"
#include "platform/vb/VbError.h"

namespace {

// The model's own store of a pending edit: the changed cells by column.
class ColumnRowEdit : public DBGridRowEdit {
public:
    bool isEmpty() const override { return cells_.empty(); }
    bool changes(int column) const override { return cells_.count(column) != 0; }
    // A null result can also be a pending null, so changes() has to be asked first to tell the two
    // apart.
    QVariant value(int column) const override
    {
        const auto found = cells_.find(column);
        return found == cells_.end() ? QVariant() : found->second;
    }
    void set(int column, const QVariant& value) override { cells_[column] = value; }
    void clear() override { cells_.clear(); }
    std::map<int, QVariant> cells() const override { return cells_; }

private:
    std::map<int, QVariant> cells_;
};

}  // namespace

// The columns are held by reference and must outlive the model. edit_ takes its pointer from
// ownEdit_, which therefore has to stay declared before it in the class.
DBGridModel::DBGridModel(const DBGridColumns& columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), ownEdit_(std::make_unique<ColumnRowEdit>()), edit_(ownEdit_.get())
{
}

DBGridModel::~DBGridModel() = default;

void DBGridModel::setRowEdit(DBGridRowEdit* edit)
{
    // edit_ is never null, which lets the other methods use it unchecked.
    edit_ = edit ? edit : ownEdit_.get();
    pendingRow_ = -1;
}

// Rows and columns exist only under the invalid root index; a cell of a table has no children.
int DBGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DBGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.Count(); }

void DBGridModel::setRecordset(const dao::RecordsetPtr& recordset)
{
    beginResetModel();
    // Released before the attempt, so a Clone that throws leaves no reader, and the grid shows no
    // rows instead of those of the former recordset.
    reader_.reset();
    try {
        if (recordset)
            reader_ = recordset->Clone();
    } catch (const VbError&) {
        // A closed recordset shows no rows.
    }
    rows_ = reader_ ? reader_->RecordCount() : 0;
    requeries_ = recordset ? recordset->Requeries() : 0;
    clearCache();
    ordinals_.clear();
    looks_.clear();
    // A pending edit belongs to a row number of the former recordset and would otherwise appear
    // over an unrelated record.
    edit_->clear();
    pendingRow_ = -1;
    endResetModel();
}

// Keeps the pending edit and the reader. A changed row count, say 120 to 119, needs a full model
// reset; with the same count dataChanged is enough, which leaves the view's selection and scroll
// position alone.
void DBGridModel::reload()
{
    int rows = 0;
    try {
        rows = reader_ ? reader_->RecordCount() : 0;
    } catch (const VbError&) {
        // A recordset closed under the grid shows no rows.
    }
    if (rows != rows_) {
        beginResetModel();
        rows_ = rows;
        clearCache();
        endResetModel();
        return;
    }
    clearCache();
    looks_.clear();
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void DBGridModel::requeried(const dao::RecordsetPtr& recordset)
{
    try {
        // A fresh clone is taken for the requeried rows. If that fails the reader is dropped, and
        // reload then counts 0 rows.
        reader_ = recordset ? recordset->Clone() : nullptr;
        requeries_ = recordset ? recordset->Requeries() : 0;
    } catch (const VbError&) {
        reader_.reset();
    }
    // Field positions were looked up through the former reader, so they are found again on the
    // next read.
    ordinals_.clear();
    reload();
}

void DBGridModel::forgetRow(int row)
{
    if (const auto cached = cache_.find(row); cached != cache_.end()) {
        // The bookmark entry goes first, since its key is stored in the cached row erased next.
        // The two maps must always cover the same rows.
        rowOfCached_.remove(cached->second.bookmark);
        cache_.erase(cached);
    }
    looks_.clear();
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DBGridModel::columnsChanged()
{
    beginResetModel();
    forgetEverything();
    endResetModel();
}

void DBGridModel::beginColumnInsert(int first, int count)
{
    // Qt expects the last column inclusive: first 3 with count 2 announces columns 3 to 4. The
    // columns themselves must be changed between this call and endColumnInsert.
    beginInsertColumns(QModelIndex(), first, first + count - 1);
}

void DBGridModel::forgetEverything()
{
    clearCache();
    ordinals_.clear();
    looks_.clear();
}

void DBGridModel::endColumnInsert()
{
    // Cleared before the end signal, because views may ask for cells while it is handled, and the
    // cached rows still have the former column layout.
    forgetEverything();
    endInsertColumns();
}

void DBGridModel::beginColumnRemove(int column) { beginRemoveColumns(QModelIndex(), column, column); }

void DBGridModel::endColumnRemove()
{
    // As with an insert, the caches must be empty before views hear of the new layout.
    forgetEverything();
    endRemoveColumns();
}

void DBGridModel::setGridFont(const QFont& font)
{
    // Prepared once here, so data() need not build a bold font for each cell it is asked about.
    boldFont_ = font;
    boldFont_.setBold(true);
}

const std::vector<int>& DBGridModel::fieldOrdinals() const
{
    // The list counts as current while its length matches the number of columns. A change that
    // keeps the number, such as another field for a column, is noticed only after columnsChanged
    // has cleared it.
    if (ordinals_.size() == size_t(columns_.Count()))
        return ordinals_;
    ordinals_.clear();
    for (int column = 0; column < columns_.Count(); ++column) {
        int ordinal = -1;
        try {
            const QString field = columns_(column).DataField();
            // Needs a reader; cachedRow has checked for one before readBlock gets here. Columns
            // without a field, or with one the source lacks, get -1 and keep their place in the
            // list.
            if (!field.isEmpty())
                ordinal = reader_->Fields(field).OrdinalPosition();
        } catch (const VbError&) {
            // A field the source lacks: the column shows nothing.
        }
        ordinals_.push_back(ordinal);
    }
    return ordinals_;
}

// The block starts at the row asked for and is cut at the end: with 50 rows a block and 200 in
// all, asking for row 180 reads 180 to 199.
void DBGridModel::readBlock(int first) const
{
    const std::vector<int>& ordinals = fieldOrdinals();
    // The whole cache is emptied instead of single rows being evicted: 1960 cached rows plus a
    // block of 50 would pass 2000. setBlockRows holds a block to half the limit, so one always
    // fits.
    if (cache_.size() + size_t(blockRows_) > CacheLimit)
        clearCache();
    const int last = std::min(rows_, first + blockRows_);
    try {
        // The block's records are read whole in one go rather than field by field.
        reader_->setAbsolutePosition(first);
        reader_->FillCache(last - first);
    } catch (const VbError&) {
        // Rows gone since the count was taken are skipped below.
    }
    for (int row = first; row < last; ++row) {
        // Blocks can overlap, for instance when scrolling up by one row; rows already held are
        // kept as they are.
        if (cache_.count(row))
            continue;
        CachedRow cached;
        try {
            reader_->setAbsolutePosition(row);
            cached.bookmark = reader_->Bookmark();
        } catch (const VbError&) {
            // The row is left out of the cache, so it is tried again when next asked for.
            continue;  // gone since the count was taken
        }
        cached.values.reserve(ordinals.size());
        cached.texts.reserve(ordinals.size());
        for (size_t column = 0; column < ordinals.size(); ++column) {
            QVariant value;
            try {
                if (ordinals[column] >= 0)
                    value = reader_->Fields(ordinals[column]).Value();
            } catch (const VbError&) {
                // A record deleted elsewhere: the cell shows nothing.
            }
            // The text is made first because the value is moved away on the next line. Both lists
            // get one entry per column even if the field failed, so column numbers index them
            // directly.
            cached.texts.push_back(columns_(int(column)).displayText(value));
            cached.values.push_back(std::move(value));
        }
        rowOfCached_.insert(cached.bookmark, row);
        cache_.emplace(row, std::move(cached));
    }
}

// Gives nullptr without a reader, for a row out of range or for one that could not be read. The
// pointer holds only until the cache is next cleared, which a later call for another row can
// cause, so it must not be kept.
const DBGridModel::CachedRow* DBGridModel::cachedRow(int row) const
{
    if (!reader_ || row < 0 || row >= rows_)
        return nullptr;
    auto found = cache_.find(row);
    if (found == cache_.end()) {
        readBlock(row);
        found = cache_.find(row);
    }
    return found == cache_.end() ? nullptr : &found->second;
}

QByteArray DBGridModel::bookmarkOf(int row) const
{
    const CachedRow* cached = cachedRow(row);
    return cached ? cached->bookmark : QByteArray();
}

int DBGridModel::rowOfBookmark(const QByteArray& bookmark) const
{
    if (!reader_ || bookmark.isEmpty())
        return -1;
    try {
        // This moves the reader, which does no harm to later reads because readBlock places it
        // anew for each row.
        reader_->setBookmark(bookmark);
        return reader_->AbsolutePosition();
    } catch (const VbError&) {
        return -1;
    }
}

int DBGridModel::shownRowOfBookmark(const QByteArray& bookmark) const
{
    // A row already read is found without moving the reader; only a bookmark not in the cache
    // takes the slower way through the recordset.
    const auto cached = rowOfCached_.constFind(bookmark);
    return cached != rowOfCached_.cend() ? cached.value() : rowOfBookmark(bookmark);
}

void DBGridModel::clearCache() const
{
    cache_.clear();
    rowOfCached_.clear();
}

// A pending value hides the stored one for its own cell alone; the other cells of that row still
// come from the cache. Anything out of range or unreadable gives a null value.
QVariant DBGridModel::value(int row, int column) const
{
    if (row == pendingRow_ && edit_->changes(column))
        return edit_->value(column);
    const CachedRow* cached = cachedRow(row);
    if (!cached || column < 0 || size_t(column) >= cached->values.size())
        return {};
    return cached->values[size_t(column)];
}

QString DBGridModel::text(int row, int column) const
{
    // Stored cells reuse the text made when the row was read. A pending cell is formatted here on
    // each call, since the cached text still belongs to the stored value.
    if (row != pendingRow_ || !edit_->changes(column))
        if (const CachedRow* cached = cachedRow(row); cached && size_t(column) < cached->texts.size())
            return cached->texts[size_t(column)];
    return columns_(column).displayText(value(row, column));
}

void DBGridModel::setPendingValue(int row, int column, const QVariant& value)
{
    // Only one row can be pending. Setting a cell of row 5 while row 3 has changes discards those
    // of row 3, so the grid has to write or drop them beforehand.
    if (row != pendingRow_)
        edit_->clear();
    pendingRow_ = row;
    edit_->set(column, value);
    emit dataChanged(index(row, column), index(row, column));
    // Repaints the record selector, whose mark depends on whether the row has changes.
    emit headerDataChanged(Qt::Vertical, row, row);
    emit pendingEditChanged();
}

void DBGridModel::dropPendingEdit()
{
    // Both are noted before the clearing below wipes them. The row may also lie beyond rows_ if
    // records have gone since, in which case there is nothing to repaint.
    const int row = pendingRow_;
    const bool had = !edit_->isEmpty();
    edit_->clear();
    pendingRow_ = -1;
    if (row >= 0 && row < rows_) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, row, row);
    }
    if (had)
        emit pendingEditChanged();
}

void DBGridModel::setCurrentRow(int row)
{
    const int previous = currentRow_;
    currentRow_ = row;
    // The former row has to lose its mark and the new one gain it. Either may be -1 or past the
    // end and is then skipped.
    for (const int changed : {previous, row})
        if (changed >= 0 && changed < rows_)
            emit headerDataChanged(Qt::Vertical, changed, changed);
}

const DBGridStyle& DBGridModel::look(int row, int column) const
{
    // Row and column are packed into one key: row 3, column 2 gives 3 * 65536 + 2 = 196610. Keys
    // stay distinct as long as column numbers lie between 0 and 65535.
    const qint64 key = (qint64(row) << 16) | qint64(column);
    auto found = looks_.find(key);
    // The look-up runs once per cell until looks_ is cleared; the returned reference is good for
    // just as long. Without a look-up a default style is remembered.
    if (found == looks_.end())
        found = looks_.emplace(key, lookUp_ ? lookUp_(row, column) : DBGridStyle()).first;
    return found->second;
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const DBGridColumn& column = columns_(index.column());
    const bool checkBox = column.valueItems().Presentation == ValuePresentation::CheckBox;
    switch (role) {
    case Qt::DisplayRole:
        // A check box or a picture takes the place of the text, so no text is given for such a
        // cell.
        if (checkBox || !look(index.row(), index.column()).ForegroundPicture.isNull())
            return {};
        return text(index.row(), index.column());
    case Qt::DecorationRole: {
        const QPixmap& picture = look(index.row(), index.column()).ForegroundPicture;
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::CheckStateRole:
        if (!checkBox)
            return {};
        // Any nonzero value shows as checked, so both -1 and 1 do, while null shows as unchecked.
        return value(index.row(), index.column()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        int alignment = column.Alignment();
        // General alignment goes by the value's type: the number 12.5 goes right, while the string
        // "12" stays left although it could be converted, and so does null.
        if (alignment == dbgGeneral) {
            const QVariant shown = value(index.row(), index.column());
            const bool number = shown.typeId() != QMetaType::QString && shown.canConvert<double>() && !shown.isNull();
            alignment = number ? dbgRight : dbgLeft;
        }
        const Qt::Alignment horizontal = alignment == dbgRight    ? Qt::AlignRight
                                         : alignment == dbgCenter ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        const QColor color = look(index.row(), index.column()).BackColor;
        // A null result leaves the colour to the view.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = look(index.row(), index.column()).ForeColor;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::FontRole:
        // Cells take the view's font; only a bold style gives one of its own.
        return look(index.row(), index.column()).FontBold ? QVariant(boldFont_) : QVariant();
    default:
        return {};
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < columns_.Count() ? columns_(section).Caption() : QString();
    // The record selector of the current row shows a pencil while the row has changes.
    if (section != currentRow_)
        return QString();
    return section == pendingRow_ ? QStringLiteral("\u270E") : QStringLiteral("\u25B8");
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A locked column can still be selected; it only lacks the editable flag.
    if (!columns_(index.column()).Locked())
        flags |= Qt::ItemIsEditable;
    return flags;
}
