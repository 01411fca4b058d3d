/*
 * Checks how sort and find settings are kept in the SZZGFS_ columns of table C: adding the
 * columns, saving a slot, loading it back and coping with damaged values. GetSortDB_Upgrade has to
 * run before a load or save can work, and the fixture does so for each test. A load also rebuilds
 * the SQL texts of the slot, so the tests check RecordSource and FindWhere as well as the
 * settings. Failures and repaired values are read from the global gErrRec.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "labels/cid/M_SortFind.h"
#include "labels/cid/M_SortFindDB.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"

namespace {

// The update damages a column, and column is the name that the logged description must contain.
struct DamagedCase {
    const char* what;
    QString update;
    QString column;
};

class SortFindSettingsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        std::fill(gSortFind.begin(), gSortFind.end(), SortFindState());
        file = makeDatabase("settings.CLD");
        ASSERT_TRUE(GetSortDB_Upgrade(file));
    }

    // The SZZGFS_ columns of table C in table order, each with its type and size.
    QStringList settingsColumns()
    {
        dao::DatabasePtr db = open("settings.CLD");
        QStringList columns;
        for (int i = 0; i < db->TableDefs("C")->Fields().Count(); ++i) {
            const dao::FieldPtr field = db->TableDefs("C")->Fields(i);
            if (field->Name.startsWith("SZZGFS_"))
                columns << QString("%1 %2 %3").arg(field->Name).arg(field->Type).arg(field->Size);
        }
        return columns;
    }

    // Opens its own connection and reads the first record of C, so it sees only what an earlier
    // save has committed.
    bool load(qint16 slot)
    {
        dao::DatabasePtr db = open("settings.CLD");
        dao::RecordsetPtr rs = db->OpenRecordset("C", dao::dbOpenDynaset);
        return GetSortDB_StatLoad(*rs, slot);
    }

    bool save(qint16 slot)
    {
        dao::DatabasePtr db = open("settings.CLD");
        dao::RecordsetPtr rs = db->OpenRecordset("C", dao::dbOpenDynaset);
        // The record must be in edit mode before its fields are set. Update follows only a
        // complete save; after a failure CancelUpdate drops the fields already set, so no
        // half-saved settings remain.
        rs->Edit();
        if (!GetSortDB_StatSave(*rs, slot)) {
            rs->CancelUpdate();
            return false;
        }
        rs->Update();
        return true;
    }

    void execute(const QString& sql) { open("settings.CLD")->Execute(sql, dao::dbFailOnError); }

    QString file;
};

TEST_F(SortFindSettingsTest, UpgradeAddsTheColumnsOnceInTableOrder)
{
    const QStringList columns = settingsColumns();
    // The 74 columns are 29 reserved ones, then 16 for the sort (tab, four keys of three values,
    // three preset values) and 29 for the find settings (tab, four rows of six values, four preset
    // values).
    ASSERT_EQ(columns.size(), 74);
    EXPECT_EQ(columns[0], QString("SZZGFS_LTI %1 2").arg(dao::dbInteger));
    EXPECT_EQ(columns[2], QString("SZZGFS_LATI00 %1 4").arg(dao::dbLong));
    EXPECT_EQ(columns[3], QString("SZZGFS_LAMS00 %1 255").arg(dao::dbText));
    EXPECT_EQ(columns[28], QString("SZZGFS_LPTI %1 2").arg(dao::dbInteger));
    EXPECT_EQ(columns[29].section(' ', 0, 0), "SZZGFS_STI");
    EXPECT_EQ(columns[44].section(' ', 0, 0), "SZZGFS_SPADI");
    EXPECT_EQ(columns[45].section(' ', 0, 0), "SZZGFS_FTI");
    EXPECT_EQ(columns[73].section(' ', 0, 0), "SZZGFS_FPTI");

    // A second upgrade must succeed and add nothing.
    EXPECT_TRUE(GetSortDB_Upgrade(file));
    EXPECT_EQ(settingsColumns(), columns);
}

TEST_F(SortFindSettingsTest, ADatabaseNeverSortedListsByNumberWithoutCriteria)
{
    // A load has to replace criteria left in the slot, not merely skip them when there are none.
    gSortFind[3].FindWhere = "stale";
    ASSERT_TRUE(load(3));
    EXPECT_EQ(gSortFind[3].OrderText, "ORDER BY LZZIN ASC  ,A.G_TZZPC ASC");
    EXPECT_EQ(gSortFind[3].RecordSource, SortSelectSQL() + gSortFind[3].OrderText);
    EXPECT_EQ(gSortFind[3].FindWhere, "");
}

TEST_F(SortFindSettingsTest, SavedSettingsLoadUnchangedAndLeaveTheReservedColumns)
{
    SortFindState& saved = gSortFind[1];
    saved.Sort.TabIndex = 1;
    saved.Sort.Keys = {SortKey{10, 0, 1}, SortKey{14, 1, 1}, SortKey{22, 1, 0}, SortKey{3, 0, 1}};
    saved.Sort.PresetKind = 2;
    saved.Sort.PresetField = 12;
    saved.Sort.PresetDir = 1;
    saved.Find.TabIndex = 1;
    // Values differ from row to row, so mixed-up columns would show. Match mode stays 0, which
    // lets row 2 hold text although field 12 is the number field.
    for (qint16 row = 0; row < 4; ++row)
        saved.Find.Rows[row] = FindRow{qint16(10 + row), 1 + row, "it's " + QString::number(row),
                                       qint16(row % 2),  0,       qint16(row == 3 ? 2 : 1)};
    saved.Find.PresetMode = 1;
    saved.Find.PresetText = "rack";
    saved.Find.PresetStatus = 9;
    saved.Find.PresetType = 11;
    SortSQLBuild(gSortFind[1]);
    FindSQLBuild(gSortFind[1]);
    const SortFindState before = saved;

    ASSERT_TRUE(save(1));
    // Loads into another slot, still at its defaults, so equal values can only have come from the
    // database.
    ASSERT_TRUE(load(2));
    const SortFindState& loaded = gSortFind[2];
    EXPECT_EQ(loaded.Sort, before.Sort);
    EXPECT_EQ(loaded.Find, before.Find);
    EXPECT_EQ(loaded.RecordSource, before.RecordSource);
    EXPECT_EQ(loaded.FindWhere, before.FindWhere);

    dao::DatabasePtr db = open("settings.CLD");
    EXPECT_EQ(scalar(*db, "SELECT SZZGFS_LTI + SZZGFS_LAFI02 + SZZGFS_LATI03 + SZZGFS_LPSI FROM C").toInt(), 0);
    EXPECT_EQ(scalar(*db, "SELECT SZZGFS_LAMS01 || SZZGFS_LPT FROM C").toString(), "");
}

TEST_F(SortFindSettingsTest, DamagedSettingsLoadAsTheirDefaultsWithALogLine)
{
    // A Null text loads as an empty one and must overwrite what the slot held before.
    execute("UPDATE C SET SZZGFS_FAMS01 = Null, SZZGFS_FPT = Null");
    gSortFind[0].Find.Rows[1].MatchText = "old";
    ASSERT_TRUE(load(0));
    EXPECT_EQ(gSortFind[0].Find.Rows[1].MatchText, "");
    EXPECT_EQ(gSortFind[0].Find.PresetText, "");

    // Only the damaged value falls back to its default, and the load still succeeds.
    const DamagedCase cases[] = {
        {"a Null number", "SZZGFS_SPSI = Null, SZZGFS_SPADI = 1", "SZZGFS_SPSI"},
        {"a field outside its list", "SZZGFS_SPSI = 2, SZZGFS_SPFI = 30, SZZGFS_SPADI = 1", "SZZGFS_SPFI"},
        {"a status outside its list", "SZZGFS_FPSI = 10, SZZGFS_SPADI = 1", "SZZGFS_FPSI"},
        {"a test outside its list", "SZZGFS_FATI02 = 16, SZZGFS_SPADI = 1", "SZZGFS_FATI02"},
    };
    for (const DamagedCase& c : cases) {
        // Repairs the columns damaged by earlier cases, so that each case has one fault and its
        // log entry names the right column.
        execute("UPDATE C SET SZZGFS_SPSI = 0, SZZGFS_SPFI = 0, SZZGFS_FPSI = 0, SZZGFS_FATI02 = 0");
        execute("UPDATE C SET " + c.update);
        // Cleared so that the entry checked below comes from this load.
        gErrRec = ErrorRecord();
        ASSERT_TRUE(load(0)) << c.what;
        EXPECT_EQ(gErrRec.Source, "GetSortDB_StatLoad") << c.what;
        EXPECT_TRUE(gErrRec.Description.contains(c.column)) << c.what << " " << gErrRec.Description.toStdString();
        EXPECT_EQ(gSortFind[0].Sort.PresetDir, 1) << c.what << ": the sound settings are kept";
        EXPECT_FALSE(gSortFind[0].RecordSource.isEmpty()) << c.what;
    }
    EXPECT_EQ(gSortFind[0].Find.Rows[2].TestIndex, 0);
}

TEST_F(SortFindSettingsTest, ANumberRowWithoutANumberResetsTheFindSettings)
{
    // Here each value is within its list, but building the criteria fails on the text of the
    // number row. The find settings are then reset as a whole, so even the preset text 'kept?' is
    // lost.
    execute(
        "UPDATE C SET SZZGFS_FTI = 1, SZZGFS_FAFI00 = 12, SZZGFS_FAMM00 = 1, SZZGFS_FAMS00 = '1 OR 1=1', "
        "SZZGFS_FPT = 'kept?'");
    ASSERT_TRUE(load(0));
    EXPECT_EQ(gSortFind[0].Find, FindSettings());
    EXPECT_EQ(gSortFind[0].FindWhere, "");
    EXPECT_EQ(gErrRec.Number, 13);
}

TEST_F(SortFindSettingsTest, SettingsThatCannotBeStoredFail)
{
    // One character more than the 255 that the text columns hold.
    gSortFind[0].Find.PresetText = QString(256, 'x');
    EXPECT_FALSE(save(0));
    EXPECT_EQ(gErrRec.Source, "GetSortDB_StatSave");
}

// Missing columns make the load return false, whereas damaged values are replaced and the load
// returns true.
TEST_F(SortFindSettingsTest, TableWithoutTheColumnsFailsTheLoad)
{
    makeDatabase("bare.CLD");
    dao::DatabasePtr db = open("bare.CLD");
    dao::RecordsetPtr rs = db->OpenRecordset("C", dao::dbOpenDynaset);
    EXPECT_FALSE(GetSortDB_StatLoad(*rs, 0));
    EXPECT_EQ(gErrRec.Source, "GetSortDB_StatLoad");
}

}  // namespace
