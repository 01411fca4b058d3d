/*
 * Moves the attribute presets between the SDP_ table and an unbound grid, and edits and sorts the
 * grid's cells. A load spreads each table row over the columns whose flags it carries; a save goes
 * the other way with one row per filled cell, so a preset flagged for two attributes comes back as
 * two rows. setUp has to run first, because it makes the columns and the header row that a load
 * writes under. Typing and clearing raise PstChanged, and a finished load or save lowers it.
 */
#include "signals/SignalPresetsGrid.h"

#include <algorithm>
#include <vector>

#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "core/data/M_XStrings.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbString.h"

namespace {

constexpr int kFirstAttributeCol = 1;
constexpr int kLastAttributeCol = 5;

struct PresetColumn {
    const char* header;
    int width;
};
constexpr PresetColumn kColumns[] = {
    {"", 285}, {"Type", 1845}, {"System", 2025}, {"Format/Coding", 1785}, {"Modulation", 1875}, {"Transport", 2310},
};

}  // namespace

SignalPresetsGrid::SignalPresetsGrid(FlexGrid& grid) : grid_(grid) {}

void SignalPresetsGrid::setUp()
{
    grid_.setCols(int(std::size(kColumns)));
    grid_.setFixedCols(1);
    grid_.setFixedRows(1);
    grid_.setRows(kRowsLoaded);
    for (int col = 0; col < grid_.Cols(); ++col) {
        grid_.setTextMatrix(0, col, kColumns[col].header);
        grid_.setColWidth(col, kColumns[col].width);
    }
}

bool SignalPresetsGrid::Sig_PstData_LoadSave(bool load, dao::Database& db)
{
    try {
        if (load)
            this->load(db);
        else
            save(db);
        grid_.setRedraw(true);
        return true;
    } catch (const std::exception& error) {
        // Both load and save turn redraw off and may throw halfway, so this path has to turn it on
        // again as well, or the grid would stop painting.
        grid_.setRedraw(true);
        ELogTrapped(error, "f_signals Sig_PstData_LoadSave");
        return false;
    }
}

void SignalPresetsGrid::load(dao::Database& db)
{
    grid_.setRedraw(false);
    // The names are gathered per column first, since the row count the grid needs is known only
    // once the whole table has been read.
    std::vector<QStringList> names(kSignalAttributeFields.size());
    // The name, then the attribute flags in the grid's column order.
    QStringList columns{"NA"};
    for (const QString& field : kSignalAttributeFields)
        columns << field;
    dao::Statement presets = db.connection().prepare(db.translate("SELECT " + columns.join(", ") + " FROM SDP_"));
    while (presets.step()) {
        const QString name = Trim(presets.text(0));
        // Value 0 is the name, so flag j sits at j + 1. A preset with SY and EN set goes into
        // names[0] and names[2] and shows in columns 1 and 3.
        for (size_t j = 0; j < names.size(); ++j)
            if (presets.value(int(j) + 1).toInt() != 0)
                names[j] << name;
    }
    qsizetype longest = 0;
    for (const QStringList& column : names)
        longest = std::max(longest, column.size());
    // Shrinking to the header row drops the old data rows, so no earlier text stays below a
    // shorter list. A longest column of 12 names then gives 300 rows, one of 310 gives 311.
    grid_.setRows(1);
    grid_.setRows(std::max<int>(kRowsLoaded, int(longest) + 1));
    for (size_t j = 0; j < names.size(); ++j)
        for (int k = 0; k < names[j].size(); ++k)
            grid_.setTextMatrix(k + 1, int(j) + kFirstAttributeCol, names[j][k]);
    PstChanged = false;
}

// The old rows are marked, the grid's names added and the marked rows removed, all or nothing.
void SignalPresetsGrid::save(dao::Database& db)
{
    if (grid_.EditActive())
        grid_.setEditActive(false);
    grid_.setRedraw(false);
    DBTransaction transaction(db);
    db.Execute(gSQL_UpdLongAll("LO", 1, "SDP_"), dao::dbFailOnError);
    // New rows carry LO 0, which keeps them out of the closing delete on LO = 1.
    const QString insert = "INSERT INTO SDP_ (LO, NA, NO, SY, FM, EN, MO, TR) VALUES (0, ?, '', ?, ?, ?, ?, ?)";
    for (int row = 1; row < grid_.Rows(); ++row)
        for (int col = kFirstAttributeCol; col <= kLastAttributeCol; ++col) {
            const QString name = Trim(grid_.TextMatrix(row, col)).left(kNameLength);
            if (name.isEmpty())
                continue;
            QVariantList values{name};
            // The cell's own column gets -1 and the others 0: a name in column 2 is stored with FM
            // = -1.
            for (int flag = kFirstAttributeCol; flag <= kLastAttributeCol; ++flag)
                values << (flag == col ? -1 : 0);
            db.Execute(insert, values, dao::dbFailOnError);
        }
    db.Execute(gSQL_DelWhere("SDP_", "LO", 1), dao::dbFailOnError);
    transaction.commit();
    // Reached only after the commit; a failed save leaves the flag up, so the changes still count
    // as unsaved.
    PstChanged = false;
}

bool SignalPresetsGrid::Pst_ColOK() const
{
    return grid_.Col() >= kFirstAttributeCol && grid_.Col() <= kLastAttributeCol;
}

bool SignalPresetsGrid::Pst_RowOK() const { return grid_.Row() >= 1 && grid_.Row() <= grid_.Rows() - 1; }

void SignalPresetsGrid::Pst_CellOK(bool& ok) const { ok = Pst_RowOK() && Pst_ColOK(); }

bool SignalPresetsGrid::holdsText(int row, int col) const { return !Trim(grid_.TextMatrix(row, col)).isEmpty(); }

void SignalPresetsGrid::Pst_ClearCell()
{
    if (!holdsText(grid_.Row(), grid_.Col()))
        return;
    grid_.setTextMatrix(grid_.Row(), grid_.Col(), QString());
    PstChanged = true;
}

bool SignalPresetsGrid::Pst_NextFreeRow(qint32& row) const
{
    if (!Pst_ColOK())
        return false;
    const int col = grid_.Col();
    const int last = grid_.Rows() - 1;
    if (holdsText(last, col))
        return false;
    // The search runs upwards, so gaps are not reused: names in rows 1 and 4 give row 5. The last
    // row was tested before, so r + 1 stays inside the grid.
    for (int r = last - 1; r >= 1; --r)
        if (holdsText(r, col)) {
            row = r + 1;
            break;
        }
    return true;
}

void SignalPresetsGrid::Pst_PutAndEdit(qint32 row, const QString& text)
{
    if (!Pst_ColOK())
        return;
    grid_.setRow(row);
    if (!Trim(text).isEmpty())
        grid_.setTextMatrix(row, grid_.Col(), text);
    grid_.ShowCell(row, grid_.Col());
    grid_.EditCell();
}

void SignalPresetsGrid::Pst_Sort(int col, bool ascending)
{
    const int row = grid_.Row();
    const int current = grid_.Col();
    for (int c = kFirstAttributeCol; c <= kLastAttributeCol; ++c)
        grid_.setColSort(c, ascending ? flexSortGenericAscending : flexSortGenericDescending);
    // The sort works on the selected column, so the selection moves there and back. The row number
    // is restored, not the name that stood in it.
    grid_.Select(1, col, 1, col);
    grid_.setSort(flexSortUseColSort);
    grid_.Select(row, current, row, current);
}

void SignalPresetsGrid::keyPressEdit(int& keyAscii)
{
    PstChanged = true;
    bool isEditKey = false;
    XKeyIsEditKey(keyAscii, isEditKey);
    if (keyAscii > 0 && !isEditKey && grid_.EditText().size() >= kNameLength) {
        keyAscii = 0;
        Beep();
    }
}
