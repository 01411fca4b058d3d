#pragma once
#include <QAbstractTableModel>
#include <algorithm>
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/dao/Recordset.h"
#include "platform/ui/DBGridStyle.h"

class DBGridColumns;

// The pending edit of one row of a grid: the values of its changed cells.  The grid keeps them by
// column unless its window gives a store of its own (DBGridModel::setRowEdit) that holds them its
// own way, by field say, and writes them through the grid's row writer.
class DBGridRowEdit {
public:
    virtual ~DBGridRowEdit() = default;
    virtual bool isEmpty() const = 0;
    // Whether `column` has a value pending, and that value.
    virtual bool changes(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    // A second value of a column replaces the first.
    virtual void set(int column, const QVariant& value) = 0;
    virtual void clear() = 0;
    // The pending values by column.
    virtual std::map<int, QVariant> cells() const = 0;
};

// The rows of a data-bound grid: row i is the i-th record of the bound recordset.  The model
// reads through a clone of that recordset (its own position, the same keys), a block of rows at
// a time, and keeps only a bounded cache of rows; the pending edit of one row is shown over its
// stored values until the grid writes it.  Colours and fonts come from a look-up the grid gives, remembered until
// the next paint.
class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DBGridModel(const DBGridColumns& columns, QObject* parent = nullptr);
    ~DBGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shows the records of `recordset` (none for nullptr) from the first.
    void setRecordset(const dao::RecordsetPtr& recordset);
    // Reads the rows again: the row count, and every value when next shown.
    void reload();
    // Whether `recordset` was requeried since the rows shown were read from it.
    bool behindRequery(const dao::Recordset& recordset) const { return recordset.Requeries() != requeries_; }
    // Reads the rows of `recordset` again after it was requeried, keeping the view where it is.
    void requeried(const dao::RecordsetPtr& recordset);
    // Forgets the cached values of one row (after it was written), or of the columns.
    void forgetRow(int row);
    void columnsChanged();
    // Around inserting a column at `column` into the columns, or removing it from them.
    // Columns `first` to `first + count - 1` are being inserted.
    void beginColumnInsert(int first, int count = 1);
    void endColumnInsert();
    void beginColumnRemove(int column);
    void endColumnRemove();

    // The bookmark of a row; empty for a row out of range.
    QByteArray bookmarkOf(int row) const;
    // The row of a bookmark; -1 when the recordset no longer has it.
    int rowOfBookmark(const QByteArray& bookmark) const;
    // The same for a row read since the rows were last forgotten (a row being painted), found
    // among the rows read rather than by placing the recordset.
    int shownRowOfBookmark(const QByteArray& bookmark) const;
    // The value of a cell (with the pending edit) and the text it shows.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;

    // The pending edit: changed cells of one row, by column.
    bool hasPendingEdit() const { return !edit_->isEmpty(); }
    int pendingRow() const { return pendingRow_; }
    std::map<int, QVariant> pendingValues() const { return edit_->cells(); }
    void setPendingValue(int row, int column, const QVariant& value);
    void dropPendingEdit();
    // Holds the pending edit in `edit`, which outlives its use here, instead of the model's own
    // store by column (nullptr: the own store again).  Given before the first edit.
    void setRowEdit(DBGridRowEdit* edit);

    // The look of a cell, asked once per cell and paint.
    using LookUp = std::function<DBGridStyle(int row, int column)>;
    void setLookUp(LookUp lookUp) { lookUp_ = std::move(lookUp); }
    void forgetLooks() const { looks_.clear(); }
    // The font of the view, of which bold cells take a bold copy.
    void setGridFont(const QFont& font);
    // The row whose record selector shows the current-row mark.
    void setCurrentRow(int row);

    // Rows are read a block at a time from the first one asked for: about a screen of them.
    void setBlockRows(int rows) { blockRows_ = std::clamp(rows, 1, int(CacheLimit) / 2); }
    static constexpr size_t CacheLimit = 2000;

private:
    struct CachedRow {
        QByteArray bookmark;
        std::vector<QVariant> values;
        std::vector<QString> texts;
    };
    // The recordset field of each column, -1 for none.
    const std::vector<int>& fieldOrdinals() const;
    const CachedRow* cachedRow(int row) const;
    // Drops the cached rows, field positions and looks.
    void forgetEverything();
    void readBlock(int first) const;
    void clearCache() const;
    const DBGridStyle& look(int row, int column) const;

    const DBGridColumns& columns_;
    dao::RecordsetPtr reader_;
    quint64 requeries_ = 0;  // of the recordset the rows are read from, when they were read
    int rows_ = 0;
    int blockRows_ = 50;
    mutable std::unordered_map<int, CachedRow> cache_;
    mutable QHash<QByteArray, int> rowOfCached_;  // the rows of cache_ by bookmark
    mutable std::vector<int> ordinals_;
    mutable std::unordered_map<qint64, DBGridStyle> looks_;
    std::unique_ptr<DBGridRowEdit> ownEdit_;
    DBGridRowEdit* edit_;
    int pendingRow_ = -1;
    int currentRow_ = -1;
    LookUp lookUp_;
    QFont boldFont_;

signals:
    // A pending edit was set or dropped.
    void pendingEditChanged();
};
