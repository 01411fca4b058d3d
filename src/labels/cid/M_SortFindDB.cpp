#include "labels/cid/M_SortFindDB.h"

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "labels/cid/M_SortFind.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"

namespace {

constexpr qint16 kTextSize = 255;

QString columnName(const QString& stem) { return "SZZGFS_" + stem; }

// The column of key or row `number`: its name ends in the number with two digits.
QString columnName(const QString& stem, std::size_t number)
{
    return columnName(stem) + QString::number(number).rightJustified(2, '0');
}

// Visits the columns of a find set in table order with the fields they hold.  The find set has
// the letter "F"; the reserved set "L" has the same shape.
template <typename Visit>
void visitFindSet(const QString& set, FindSettings& find, Visit&& visit)
{
    visit(columnName(set + "TI"), find.TabIndex);
    for (std::size_t row = 0; row < find.Rows.size(); ++row) {
        FindRow& fields = find.Rows[row];
        visit(columnName(set + "AFI", row), fields.FieldIndex);
        visit(columnName(set + "ATI", row), fields.TestIndex);
        visit(columnName(set + "AMS", row), fields.MatchText);
        visit(columnName(set + "AMI", row), fields.MatchIndex);
        visit(columnName(set + "AMM", row), fields.MatchMode);
        visit(columnName(set + "AJI", row), fields.JoinIndex);
    }
    visit(columnName(set + "PM"), find.PresetMode);
    visit(columnName(set + "PT"), find.PresetText);
    visit(columnName(set + "PSI"), find.PresetStatus);
    visit(columnName(set + "PTI"), find.PresetType);
}

template <typename Visit>
void visitSortSet(SortSettings& sort, Visit&& visit)
{
    visit(columnName("STI"), sort.TabIndex);
    for (std::size_t key = 0; key < sort.Keys.size(); ++key) {
        visit(columnName("SAFI", key), sort.Keys[key].FieldIndex);
        visit(columnName("SAMI", key), sort.Keys[key].DirIndex);
        visit(columnName("SAJI", key), sort.Keys[key].JoinIndex);
    }
    visit(columnName("SPSI"), sort.PresetKind);
    visit(columnName("SPFI"), sort.PresetField);
    visit(columnName("SPADI"), sort.PresetDir);
}

// The stored settings of a slot, column by column in table order.
template <typename Visit>
void visitStoredSettings(SortFindState& state, Visit&& visit)
{
    visitSortSet(state.Sort, visit);
    visitFindSet("F", state.Find, visit);
}

// Reads the stored settings.  A Null in a number column (a damaged system record) reads as the
// column's default 0 and is named in `damaged`; a missing column fails the load.
struct ColumnReader {
    dao::Recordset& rs;
    QStringList& damaged;
    QVariant number(const QString& column) const
    {
        const QVariant value = rs.Fields(column).Value();
        if (value.isNull())
            damaged << column;
        return value;
    }
    void operator()(const QString& column, qint16& field) const { field = qint16(number(column).toInt()); }
    void operator()(const QString& column, qint32& field) const { field = number(column).toInt(); }
    void operator()(const QString& column, QString& field) const { field = rs.Fields(column).Value().toString(); }
};

// A stored position outside the list it names goes back to the list's first entry.
template <typename Index>
void repairIndex(Index& index, int count, const QString& column, QStringList& damaged)
{
    if (index >= 0 && index < count)
        return;
    index = 0;
    damaged << column;
}

void repairSort(SortSettings& sort, QStringList& damaged)
{
    for (std::size_t key = 0; key < sort.Keys.size(); ++key) {
        repairIndex(sort.Keys[key].FieldIndex, SortFindFieldCount, columnName("SAFI", key), damaged);
        repairIndex(sort.Keys[key].DirIndex, int(gSortDirs.size()), columnName("SAMI", key), damaged);
        repairIndex(sort.Keys[key].JoinIndex, int(gSortJoins.size()), columnName("SAJI", key), damaged);
    }
    repairIndex(sort.PresetField, SortFindFieldCount, columnName("SPFI"), damaged);
    repairIndex(sort.PresetDir, int(gSortDirs.size()), columnName("SPADI"), damaged);
}

void repairFind(FindSettings& find, QStringList& damaged)
{
    for (std::size_t row = 0; row < find.Rows.size(); ++row) {
        FindRow& fields = find.Rows[row];
        repairIndex(fields.FieldIndex, SortFindFieldCount, columnName("FAFI", row), damaged);
        repairIndex(fields.TestIndex, int(gFindTests.size()), columnName("FATI", row), damaged);
        repairIndex(fields.JoinIndex, int(gFindJoins.size()), columnName("FAJI", row), damaged);
        if (fields.MatchMode == 2)
            repairIndex(fields.MatchIndex, int(gFindBoolValues.size()), columnName("FAMI", row), damaged);
        else if (fields.MatchMode == 3)
            repairIndex(fields.MatchIndex, int(gFindFlowValues.size()), columnName("FAMI", row), damaged);
    }
    repairIndex(find.PresetStatus, int(gFindStatusPresets.size()), columnName("FPSI"), damaged);
    repairIndex(find.PresetType, int(gFindTypePresets.size()), columnName("FPTI"), damaged);
}

void logReset(qint32 number, const QString& what)
{
    ELogFailure(number, "Damaged sort/find setting reset to its default: " + what, "GetSortDB_StatLoad");
}

// Builds the slot's texts; find settings that still give no criteria (a number row without a
// whole number) go back to their defaults as a whole.
void buildTexts(SortFindState& state)
{
    try {
        FindSQLBuild(state);
    } catch (const VbError& error) {
        logReset(error.Number, "the find settings (" + error.Description + ")");
        state.Find = FindSettings();
        FindSQLBuild(state);
    }
    SortSQLBuild(state);
}

struct ColumnWriter {
    dao::Recordset& rs;
    void operator()(const QString& column, qint16 field) const { rs.Fields(column).setValue(field); }
    void operator()(const QString& column, qint32 field) const { rs.Fields(column).setValue(field); }
    // A text the column cannot hold fails here, before the caller saves the row.
    void operator()(const QString& column, const QString& field) const
    {
        if (field.size() > kTextSize)
            throw dao::DaoError(dao::err::FieldTooSmall, column);
        rs.Fields(column).setValue(field);
    }
};

// Lists each visited column with the type of the field it holds and its default.
struct ColumnLister {
    DBUpgradeColumns& columns;
    void operator()(const QString& column, qint16&) const { columns.push_back({column, dao::dbInteger, 0, 0}); }
    void operator()(const QString& column, qint32&) const { columns.push_back({column, dao::dbLong, 0, 0}); }
    void operator()(const QString& column, QString&) const
    {
        columns.push_back({column, dao::dbText, kTextSize, QString()});
    }
};

}  // namespace

bool GetSortDB_StatLoad(dao::Recordset& rs, qint16 slot)
{
    try {
        if (slot < 0 || slot >= qint16(gSortFind.size()))
            throw VbError(vbErr::SubscriptOutOfRange);
        SortFindState& state = gSortFind[slot];
        QStringList nulls;
        visitStoredSettings(state, ColumnReader{rs, nulls});
        if (!nulls.isEmpty())
            logReset(vbErr::InvalidUseOfNull, nulls.join(", "));
        QStringList outside;
        repairSort(state.Sort, outside);
        repairFind(state.Find, outside);
        if (!outside.isEmpty())
            logReset(vbErr::SubscriptOutOfRange, outside.join(", "));
        buildTexts(state);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "GetSortDB_StatLoad");
        return false;
    }
}

bool GetSortDB_StatSave(dao::Recordset& rs, qint16 slot)
{
    try {
        if (slot < 0 || slot >= qint16(gSortFind.size()))
            throw VbError(vbErr::SubscriptOutOfRange);
        visitStoredSettings(gSortFind[slot], ColumnWriter{rs});
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "GetSortDB_StatSave");
        return false;
    }
}

bool GetSortDB_Upgrade(const QString& path)
{
    try {
        return DBUpgradeColumnsAdd(path, "C", GetSortDB_Columns());
    } catch (const std::exception& error) {
        ELogTrapped(error, "GetSortDB_Upgrade");
        return false;
    }
}

DBUpgradeColumns GetSortDB_Columns()
{
    DBUpgradeColumns columns;
    const ColumnLister list{columns};
    FindSettings reserved;
    SortFindState stored;
    visitFindSet("L", reserved, list);
    visitStoredSettings(stored, list);
    return columns;
}

QStringList GetSortDB_ColumnNames()
{
    QStringList names;
    for (const DBUpgradeColumn& column : GetSortDB_Columns())
        names << column.name;
    return names;
}
