/*
 * Builds table A from two constant tables, one of the columns after the key and one of the
 * secondary indexes, and gives out the column names from the same source. The definition is put
 * together in memory in a fixed order: key column, other columns, indexes. Appending it to the
 * database comes last. A column added to kLabelColumns therefore reaches both new tables and the
 * name list.
 */
#include "labels/grid/M_CLabelRecord.h"

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "platform/dao/Database.h"

namespace {

// The columns after the key, in table order.
constexpr DBColumnSpec kLabelColumns[] = {
    {"G_TZZSD", dao::dbDate, 0},   {"G_TZZV", dao::dbLong, 0},   {"LZZUN", dao::dbLong, 0},
    {"LZZPS", dao::dbInteger, 0},  {"LZZAC", dao::dbText, 30},   {"LZZAD", dao::dbText, 30},
    {"LZZAA", dao::dbText, 30},    {"LZZBC", dao::dbText, 30},   {"LZZBD", dao::dbText, 30},
    {"LZZBA", dao::dbText, 30},    {"LZZIC", dao::dbText, 30},   {"LZZIM", dao::dbInteger, 0},
    {"LZZINZ", dao::dbInteger, 0}, {"LZZIT1", dao::dbText, 30},  {"LZZIN", dao::dbLong, 0},
    {"LZZIT2", dao::dbText, 30},   {"LZZC1", dao::dbText, 30},   {"LZZC2", dao::dbText, 30},
    {"LZZC3", dao::dbText, 30},    {"LZZC4", dao::dbText, 30},   {"LZZC5", dao::dbText, 30},
    {"LZZWI", dao::dbMemo, 0},     {"LZZCL", dao::dbText, 30},   {"LZZCT", dao::dbText, 30},
    {"LZZDA", dao::dbText, 10},    {"LZZTI", dao::dbText, 10},   {"LZZPR", dao::dbInteger, 0},
    {"LZZDE", dao::dbInteger, 0},  {"LZZTA", dao::dbInteger, 0}, {"LZZRE", dao::dbInteger, 0},
    {"LZZLY", dao::dbText, 30},    {"LZZTY", dao::dbText, 30},   {"LZZMT", dao::dbMemo, 0},
};

// The indexes besides the primary one: name and the one column each covers.
constexpr std::pair<const char*, const char*> kLabelIndexes[] = {
    {"LIZZT1I", "LZZIT1"},
    {"LIZZT2I", "LZZIT2"},
    {"LIZZINI", "LZZIN"},
    {"LIZZIMI", "LZZIM"},
};

}  // namespace

QStringList CLabelColumnNames()
{
    QStringList names;
    for (const DBColumnSpec& column : kLabelColumns)
        names << QString::fromLatin1(column.name);
    return names;
}

bool CreateNewATable(dao::Database& db)
{
    try {
        auto table = db.CreateTableDef(QStringLiteral("A"));
        DBAppendKeyColumn(*table);
        DBAppendColumns(*table, kLabelColumns);
        // Each index gets a single field; LIZZT1I, for example, covers LZZIT1. None is marked
        // unique here, so labels may share a value in these columns.
        for (const auto& [name, column] : kLabelIndexes) {
            auto index = table->CreateIndex(QString::fromLatin1(name));
            index->Fields().Append(index->CreateField(QString::fromLatin1(column)));
            table->Indexes().Append(index);
        }
        // Up to this call the database holds nothing of the new table, so an exception in an
        // earlier step leaves no half-built A behind.
        db.TableDefs().Append(table);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CreateNewATable"));
        return false;
    }
}
