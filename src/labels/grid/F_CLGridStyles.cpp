#include "labels/grid/F_CLGridStyles.h"

#include "core/M_ErrorLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"

namespace {

constexpr qint32 kColourFlags = kSyncEquipChanged | kSyncEquipDeleted | kSyncEquipAdded | kSyncSignalsAdded |
                                kSyncSignalsDeleted | kSyncSignalsChanged;

template <typename Map>
void readColours(dao::Database& db, const QString& sql, Map& colours, qint32 defaultFore, qint32 defaultBack)
{
    colours.clear();
    const dao::RecordsetPtr rows = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rows->EOF_(); rows->MoveNext()) {
        const QVariant fore = rows->Fields(1).Value();
        const QVariant back = rows->Fields(2).Value();
        colours[rows->Fields(0).Value().toInt()] = {fore.isNull() ? defaultFore : fore.toInt(),
                                                    back.isNull() ? defaultBack : back.toInt()};
    }
}

}  // namespace

DBGridStyle LabelRowStyle(const LabelRowMarks& marks)
{
    DBGridStyle style;
    if (marks.current) {
        style.setBackColor(kLabelCurrentBack);
        style.setForeColor(kLabelCurrentFore);
        return style;
    }
    if (marks.deleted)
        style.setForeColor(kLabelDeletedFore);
    else if (marks.printed)
        style.setForeColor(kLabelPrintedFore);
    if (marks.tagged)
        style.setBackColor(kLabelTaggedBack);
    return style;
}

void LabelColourTable::load(dao::Database& db)
{
    readColours(db, "SELECT G_TZZPC, TEQEQFC, TEQEQBC FROM TEQ", equipment_, 0, 0);
    readColours(db, "SELECT G_TZZPC, AC, BC FROM SD_", signals_, kSignalDefaultFore, kSignalDefaultBack);
}

bool LabelColourTable::equipmentStyle(qint32 key, DBGridStyle& style) const
{
    const auto found = key < 1 ? equipment_.end() : equipment_.find(key);
    if (found == equipment_.end())
        return false;
    style.setForeColor(found->second.fore);
    style.setBackColor(found->second.back);
    return true;
}

void LabelColourTable::signalStyle(qint32 key, DBGridStyle& style) const
{
    const auto found = key < 1 ? signals_.end() : signals_.find(key);
    style.setForeColor(found == signals_.end() ? kSignalDefaultFore : found->second.fore);
    style.setBackColor(found == signals_.end() ? kSignalDefaultBack : found->second.back);
}

CLGridStyler::CLGridStyler(DBGrid* grid, std::function<qint16()> slot)
    : QObject(grid), grid_(grid), slot_(std::move(slot))
{
    connect(grid, &DBGrid::FetchRowStyle, this, &CLGridStyler::fetchRowStyle);
    connect(grid, &DBGrid::FetchCellStyle, this, &CLGridStyler::fetchCellStyle);
}

dao::Database* CLGridStyler::database() const
{
    const DataControl* data = grid_->DataSource();
    return data != nullptr ? data->Database().get() : nullptr;
}

void CLGridStyler::reloadColours()
{
    SYNC_Get(kColourFlags, slot_(), seen_);
    loadedFrom_ = database();
    if (loadedFrom_ != nullptr)
        colours_.load(*loadedFrom_);
}

void CLGridStyler::reloadIfChanged()
{
    if (loadedFrom_ != database() || !SYNC_Same(kColourFlags, slot_(), seen_))
        reloadColours();
}

bool CLGridStyler::markSet(int col, const QByteArray& bookmark) const
{
    return grid_->Columns(col).CellValue(bookmark).toInt() == -1;
}

qint32 CLGridStyler::keyIn(int col, const QByteArray& bookmark) const
{
    return grid_->Columns(col).CellValue(bookmark).toInt();
}

void CLGridStyler::fetchRowStyle(int, const QByteArray& bookmark, DBGridStyle& rowStyle)
{
    try {
        LabelRowMarks marks;
        marks.current = bookmark == grid_->Bookmark();
        if (!marks.current) {
            marks.deleted = markSet(kColDeleted, bookmark);
            marks.printed = markSet(kColPrinted, bookmark);
            marks.tagged = markSet(kColTagged, bookmark);
        }
        rowStyle.overlay(LabelRowStyle(marks));
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_FetchRowStyle");
    }
}

void CLGridStyler::fetchCellStyle(int, int, const QByteArray& bookmark, int col, DBGridStyle& cellStyle)
{
    try {
        reloadIfChanged();
        if (col == kColEquipA || col == kColEquipB)
            colours_.equipmentStyle(keyIn(col == kColEquipA ? kColEquipAKey : kColEquipBKey, bookmark), cellStyle);
        else if (col == kColSignalType)
            colours_.signalStyle(keyIn(kColSignalKey, bookmark), cellStyle);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_clgrid - TDbG_MLabs_FetchCellStyle");
    }
}
