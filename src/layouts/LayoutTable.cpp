/*
 * Creates table B, in which a row holds one layout. The definition is built up first, fields
 * before the indexes that name them, and joins the database only in the last step, so a failure on
 * the way leaves no half-made table behind. Element columns take their names from
 * LayElementColumns, which the reading and writing code uses too.
 */
#include "core/data/M_ErrorLog.h"
#include "layouts/LayoutColumns.h"
#include "layouts/M_Layout.h"
#include "platform/dao/Database.h"

namespace {

void appendField(dao::TableDef& table, const QString& name, int type, qint32 size = 0)
{
    dao::FieldPtr field = table.CreateField(name, type, size);
    field->Attributes |= dao::dbUpdatableField;
    // Text and memo columns must take an empty string: a new layout is written with an empty
    // YZZCB.
    field->AllowZeroLength = type == dao::dbText || type == dao::dbMemo;
    table.Fields().Append(field);
}

// Appends the eight columns of one element to a table definition not yet appended.
bool DBNewBLine(dao::TableDef& table, const QString& code)
{
    try {
        // The types pair by position with the suffixes of LayElementColumns, BT first and FC last,
        // so both lists must change together.
        static constexpr int kTypes[] = {dao::dbLong,    dao::dbInteger, dao::dbInteger, dao::dbInteger,
                                         dao::dbInteger, dao::dbText,    dao::dbSingle,  dao::dbLong};
        constexpr qint32 kFontNameSize = 31;
        const QStringList names = LayElementColumns(code);
        for (int column = 0; column < names.size(); ++column)
            appendField(table, names[column], kTypes[column], kTypes[column] == dao::dbText ? kFontNameSize : 0);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBNewBLine");
        return false;
    }
}

void appendIndex(dao::TableDef& table, const QString& name, const QString& column, bool primary)
{
    dao::IndexPtr index = table.CreateIndex(name);
    // True makes the primary key; false makes a plain index that accepts repeated values, so YZZNA
    // alone does not keep layout names unique.
    index->Primary = index->Required = index->Unique = primary;
    index->Fields().Append(index->CreateField(column));
    table.Indexes().Append(index);
}

}  // namespace

bool CreateNewBTable(dao::Database& db, std::span<const DBFieldSpec> addedColumns)
{
    try {
        dao::TableDefPtr table = db.CreateTableDef("B");
        dao::FieldPtr key = table->CreateField("G_TZZPC", dao::dbLong);
        // The engine numbers the rows itself, so code that adds or copies a row leaves this column
        // out.
        key->Attributes |= dao::dbAutoIncrField;
        key->Required = true;
        table->Fields().Append(key);

        appendField(*table, "G_TZZSD", dao::dbDate);
        appendField(*table, "G_TZZV", dao::dbLong);
        appendField(*table, "YZZLI", dao::dbLong);
        appendField(*table, "YZZNA", dao::dbText, 30);
        appendField(*table, "YZZMO", dao::dbInteger);
        appendField(*table, "YZZGD", dao::dbLongBinary);
        appendField(*table, "YZZGDA", dao::dbInteger);
        for (const char* name : {"YZZGPL", "YZZGPT", "YZZGPW", "YZZGPH"})
            appendField(*table, name, dao::dbSingle);
        appendField(*table, "YZZCB", dao::dbMemo);

        // This takes the codes AC to TI; the last four, AE, BE, FL and SD, have their columns
        // described in LayoutUpgradeColumns.
        for (const QString& code : LayTableElementOrder().mid(0, LayNewTableElementGroups))
            if (!DBNewBLine(*table, code))
                return false;
        if (!DBAppendAddedColumns(*table, addedColumns))
            return false;

        appendIndex(*table, "G_TZZPK", "G_TZZPC", true);
        appendIndex(*table, "YIZZUPI", "YZZNA", false);
        db.TableDefs().Append(table);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "CreateNewBTable");
        return false;
    }
}
