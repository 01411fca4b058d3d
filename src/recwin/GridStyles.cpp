/*
 * Supplies colours for grid rows and cells from two tables held in memory. ConnectionColours reads
 * both tables whole, so painting a cell costs a map lookup and not a query. GridStyler keeps that
 * copy fresh: colours() reloads it when the grid's database or the sync marks have changed. Its
 * fetch handlers pass the grid's requests on to rowStyle() and cellStyle().
 */
#include "recwin/GridStyles.h"

#include "core/data/M_ErrorLog.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"

namespace {

constexpr qint32 kColourFlags = kSyncEquipChanged | kSyncEquipDeleted | kSyncEquipAdded | kSyncSignalsAdded
                                | kSyncSignalsDeleted | kSyncSignalsChanged;

// The key, fore and back colours of each row of `sql`, read in one pass of one statement.
template <typename Map>
void readColours(dao::Database& db, const QString& sql, Map& colours, qint32 defaultFore, qint32 defaultBack)
{
    // Emptied first, so rows since deleted from the table lose their colours.
    colours.clear();
    dao::Statement rows = db.connection().prepare(db.translate(sql));
    // Columns are read by position, so the query must give key, fore and back in that order. A
    // null colour takes its default.
    while (rows.step())
        colours[qint32(rows.int64(0))] = {rows.isNull(1) ? defaultFore : qint32(rows.int64(1)),
                                          rows.isNull(2) ? defaultBack : qint32(rows.int64(2))};
}

}  // namespace

void ConnectionColours::load(dao::Database& db)
{
    readColours(db, "SELECT G_TZZPC, TEQEQFC, TEQEQBC FROM TEQ", equipment_, 0, 0);
    readColours(db, "SELECT G_TZZPC, AC, BC FROM SD_", signals_, kSignalDefaultFore, kSignalDefaultBack);
}

// An unknown key, or one below 1, returns false with the style untouched, so the caller's colours
// stand.
bool ConnectionColours::equipmentStyle(qint32 key, DBGridStyle& style) const
{
    const auto found = key < 1 ? equipment_.end() : equipment_.find(key);
    if (found == equipment_.end())
        return false;
    style.setForeColor(found->second.fore);
    style.setBackColor(found->second.back);
    return true;
}

// Unlike equipmentStyle(), this sets both colours in every case, using the defaults for an unknown
// key.
void ConnectionColours::signalStyle(qint32 key, DBGridStyle& style) const
{
    const auto found = key < 1 ? signals_.end() : signals_.find(key);
    style.setForeColor(found == signals_.end() ? kSignalDefaultFore : found->second.fore);
    style.setBackColor(found == signals_.end() ? kSignalDefaultBack : found->second.back);
}

GridStyler::GridStyler(DBGrid* grid, std::function<qint16()> slot,
                       std::function<QString(const char* handler)> logSource)
    : QObject(grid), grid_(grid), slot_(std::move(slot)), logSource_(std::move(logSource))
{
    connect(grid, &DBGrid::FetchRowStyle, this, &GridStyler::fetchRowStyle);
    connect(grid, &DBGrid::FetchCellStyle, this, &GridStyler::fetchCellStyle);
}

dao::Database* GridStyler::database() const
{
    const DataControl* data = grid_->DataSource();
    return data != nullptr ? data->Database().get() : nullptr;
}

void GridStyler::reloadColours()
{
    // The marks are taken before the tables are read: a change made during the read then still
    // counts as new at the next check.
    SYNC_Get(kColourFlags, slot_(), seen_);
    loadedFrom_ = database();
    if (loadedFrom_ != nullptr)
        colours_.load(*loadedFrom_);
}

const ConnectionColours& GridStyler::colours()
{
    if (loadedFrom_ != database() || !SYNC_Same(kColourFlags, slot_(), seen_))
        reloadColours();
    return colours_;
}

bool GridStyler::isCurrentRow(const QByteArray& bookmark) const { return bookmark == grid_->Bookmark(); }

bool GridStyler::cellFlag(int col, const QByteArray& bookmark) const
{
    // Jet stores True as -1, so a cell holding 1 does not count as set.
    return grid_->Columns(col).CellValue(bookmark).toInt() == -1;
}

qint32 GridStyler::cellKey(int col, const QByteArray& bookmark) const
{
    // An empty cell gives 0, which both colour lookups treat as no key.
    return grid_->Columns(col).CellValue(bookmark).toInt();
}

void GridStyler::fetchRowStyle(int, const QByteArray& bookmark, DBGridStyle& style)
{
    // An error is logged here and the style keeps whatever was set before it, so the grid can go
    // on painting.
    try {
        rowStyle(bookmark, style);
    } catch (const std::exception& error) {
        ELogTrapped(error, logSource_("FetchRowStyle"));
    }
}

void GridStyler::fetchCellStyle(int, int, const QByteArray& bookmark, int col, DBGridStyle& style)
{
    try {
        cellStyle(bookmark, col, style);
    } catch (const std::exception& error) {
        ELogTrapped(error, logSource_("FetchCellStyle"));
    }
}
