/*
 * Runs label-table SQL and table creation against real database files, checking the column values
 * a row ends up with and what a failed creation leaves behind.
 */
#include <gmock/gmock.h>

#include "core/data/M_DBKit.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_NewLabels.h"
#include "labels/grid/M_CLabelRecord.h"
#include "support/LabelDatabase.h"

namespace {

class LabelRecordTest : public LabelDatabaseTest {};

TEST_F(LabelRecordTest, NotesOfRowsFromBeforeTheUpgradeAreEmptyAndOfNewRowsOneBlank)
{
    const QString file = makeDatabase("labels.CLD", false);
    open("labels.CLD")->Execute("INSERT INTO A (LZZIC) VALUES ('old')", dao::dbFailOnError);
    // The columns come after the first row, so that row shows what the upgrade fills in, while
    // LabelInsert's row shows a fresh insert.
    addUpgradeColumns(file);

    auto db = open("labels.CLD");
    LabelInsert(*db);
    EXPECT_EQ(scalar(*db,
                     "SELECT group_concat('[' || LZZAPNO || '|' || LZZBPNO || '|' || ifnull(LZZPF, 'null') "
                     "|| ']', '') FROM A")
                  .toString(),
              "[||-1][ | |null]");
}

TEST_F(LabelRecordTest, AFailedTableLeavesNoTableAndIsLogged)
{
    makeDatabase("labels.CLD", false);
    auto db = open("labels.CLD");
    EXPECT_FALSE(CreateNewATable(*db));
    EXPECT_EQ(gErrRec.Source, "CreateNewATable");
    // A table left behind by the failed call would raise this count.
    EXPECT_EQ(db->TableDefs().Count(), 3);
}

}  // namespace
