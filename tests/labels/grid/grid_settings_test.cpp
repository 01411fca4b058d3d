/*
 * Checks how one slot's grid settings travel between the global array gSlotGridCfg and the system
 * row of table C. A test prepares one side, either by filling an array entry or by running SQL on
 * the row, then calls load or save and inspects the other side. The helpers open the database anew
 * for each call, so the array entry and the file are all that carries values from one step to the
 * next. The columns for the settings must exist first, which SetUp sees to.
 */
#include <gtest/gtest.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "labels/grid/M_GridSettings.h"
#include "platform/dao/Recordset.h"
#include "support/LabelDatabase.h"

namespace {

class GridSettingsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The array is global and outlives a test, so without this reset a Loaded flag or font
        // left by one test would change the next.
        std::fill(std::begin(gSlotGridCfg), std::end(gSlotGridCfg), GridSettings());
        const QString file = makeDatabase("grid.CLD");
        // Loading and saving need these columns. A failed assertion in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(DBUpgradeColumnsAdd(file, "C", DBUpgradeSystemColumns()));
    }

    bool load(qint16 slot)
    {
        dao::DatabasePtr db = open("grid.CLD");
        dao::RecordsetPtr rs = db->OpenRecordset("C", dao::dbOpenDynaset);
        return TDBG_DBStatLoad(*rs, slot);
    }

    // Writes the slot's settings into the system row as the slot record's write-back does.
    void save(qint16 slot)
    {
        dao::DatabasePtr db = open("grid.CLD");
        dao::RecordsetPtr rs = db->OpenRecordset("C", dao::dbOpenDynaset);
        rs->Edit();
        // On failure this returns from the helper alone, before Update, so the row stays unwritten
        // while the calling test goes on.
        ASSERT_TRUE(TDBG_DBStatSave(*rs, slot));
        rs->Update();
    }

    void execute(const QString& sql) { open("grid.CLD")->Execute(sql, dao::dbFailOnError); }
    QVariant stored(const QString& column) { return scalar(*open("grid.CLD"), "SELECT " + column + " FROM C"); }
};

// A layout string of one character per column whose codes are `codes`.
QString codes(std::initializer_list<int> values)
{
    QString text;
    for (int code : values)
        text += QChar(code);
    return text;
}

TEST_F(GridSettingsTest, AFreshlyUpgradedDatabaseLoadsTheSmallestFontAndNoLayout)
{
    // A value other than the default, so that a load which reset the whole entry would be noticed.
    gSlotGridCfg[1].CurrentCol = 4;
    ASSERT_TRUE(load(1));

    const GridSettings& settings = gSlotGridCfg[1];
    EXPECT_TRUE(settings.Loaded);
    EXPECT_EQ(settings.FontSize, 5);
    EXPECT_EQ(settings.FontName, "");
    EXPECT_FALSE(settings.FontBold || settings.FontItalic || settings.FontStrikethrough || settings.FontUnderline);
    // The joined text is empty only if all four strings are.
    EXPECT_EQ(settings.ColVisibility + settings.ColOrder + settings.ColWidthTens + settings.ColWidthUnits, "");
    EXPECT_EQ(settings.LeftCol, 0);
    EXPECT_EQ(settings.CurrentCol, 4) << "memory-only members are the grid's, not the database's";
}

TEST_F(GridSettingsTest, FontSizesBelowSixLoadAsFive)
{
    // The lower bound is tried on both sides: 5 stays 5 and 6 stays 6, while -3 is raised to 5.
    // The 73 shows that a large size is not cut.
    for (const auto& [storedSize, loadedSize] : {std::pair{-3, 5}, {5, 5}, {6, 6}, {73, 73}}) {
        execute(QString("UPDATE C SET SZZGFS = %1").arg(storedSize));
        ASSERT_TRUE(load(0));
        EXPECT_EQ(gSlotGridCfg[0].FontSize, loadedSize) << "stored " << storedSize;
    }
}

TEST_F(GridSettingsTest, ALayoutSurvivesSaveAndLoadCharacterForCharacter)
{
    GridSettings& saved = gSlotGridCfg[2];
    // Without this flag the save would leave the stored settings as they are.
    saved.Loaded = true;
    saved.FontName = "Courier New";
    saved.FontSize = 11;
    saved.FontBold = true;
    saved.FontStrikethrough = true;
    saved.ColVisibility = "+-^+";
    // Text handled as null-terminated would lose this whole string, and would cut the tens below
    // after their first character.
    saved.ColOrder = codes({0, 3, 1, 2});  // control characters, code 0 included
    saved.ColWidthTens = codes({5, 0, 30, 1});
    saved.ColWidthUnits = codes({7, 9, 0, 0});
    saved.LeftCol = 3;
    save(2);

    EXPECT_EQ(stored("SZZGFB").toInt(), -1);
    EXPECT_EQ(stored("SZZGFI").toInt(), 0);
    // Loading into another slot leaves slot 2 as the reference, so the comparisons cannot be met
    // by values that were in memory already.
    ASSERT_TRUE(load(3));
    const GridSettings& loaded = gSlotGridCfg[3];
    EXPECT_TRUE(loaded.Loaded);
    EXPECT_EQ(loaded.FontName, saved.FontName);
    EXPECT_EQ(loaded.FontSize, saved.FontSize);
    EXPECT_EQ(loaded.FontBold, true);
    EXPECT_EQ(loaded.FontItalic, false);
    EXPECT_EQ(loaded.FontStrikethrough, true);
    EXPECT_EQ(loaded.FontUnderline, false);
    EXPECT_EQ(loaded.ColVisibility, saved.ColVisibility);
    EXPECT_EQ(loaded.ColOrder, saved.ColOrder);
    EXPECT_EQ(loaded.ColWidthTens, saved.ColWidthTens);
    EXPECT_EQ(loaded.ColWidthUnits, saved.ColWidthUnits);
    EXPECT_EQ(loaded.LeftCol, 3);
}

TEST_F(GridSettingsTest, ALayoutNeverLoadedLeavesTheStoredOneAlone)
{
    execute("UPDATE C SET SZZGCV = '++-', SZZGFS = 14");
    // Loaded is still false from SetUp, so the save succeeds but must not replace the stored
    // layout with this one.
    gSlotGridCfg[0].ColVisibility = "---";
    save(0);
    EXPECT_EQ(stored("SZZGCV").toString(), "++-");
    EXPECT_EQ(stored("SZZGFS").toInt(), 14);
}

TEST_F(GridSettingsTest, AnOverlongFontNameIsCutSoTheRowCanStillBeSaved)
{
    gSlotGridCfg[0].Loaded = true;
    gSlotGridCfg[0].FontName = QString(300, u'F');
    gSlotGridCfg[0].ColVisibility = "+-";
    save(0);
    EXPECT_EQ(stored("SZZGSFN").toString(), QString(255, u'F'));
    EXPECT_EQ(stored("SZZGCV").toString(), "+-");
}

// (A Yes/No flag is never Null: writing Null to one stores False.)
TEST_F(GridSettingsTest, ANullNumberLoadsAsZeroAndIsLoggedSoTheDatabaseOpens)
{
    for (const char* column : {"SZZGFS", "SZZGCLT"}) {
        SCOPED_TRACE(column);
        // Both numbers are restored on each pass, or the Null of the first pass would still be
        // there in the second.
        execute("UPDATE C SET SZZGFS = 9, SZZGFB = 0, SZZGFU = 0, SZZGCLT = 3");
        execute(QString("UPDATE C SET %1 = Null").arg(column));
        const int linesBefore = logLines().size();

        EXPECT_TRUE(load(1));
        EXPECT_TRUE(gSlotGridCfg[1].Loaded);
        // A Null size counts as 0, which the lower bound then raises to 5. The column that is not
        // Null keeps its 9 or 3.
        EXPECT_EQ(gSlotGridCfg[1].FontSize, column == QString("SZZGFS") ? 5 : 9);
        EXPECT_EQ(gSlotGridCfg[1].LeftCol, column == QString("SZZGCLT") ? 0 : 3);
        EXPECT_EQ(logLines().size(), linesBefore + 1);
        EXPECT_TRUE(logLines().last().endsWith(" -  TDBG_DBStatLoad")) << logLines().last().toStdString();
    }
}

TEST_F(GridSettingsTest, NullTextsLoadAsEmpty)
{
    execute("UPDATE C SET SZZGSFN = Null, SZZGCV = Null, SZZGCWM = Null");
    ASSERT_TRUE(load(0));
    EXPECT_TRUE(gSlotGridCfg[0].Loaded);
    // Qt treats a null QString as equal to "", so either form passes.
    EXPECT_EQ(gSlotGridCfg[0].FontName, "");
    EXPECT_EQ(gSlotGridCfg[0].ColVisibility, "");
}

TEST_F(GridSettingsTest, ASlotOutsideTheTableFailsTheLoad)
{
    EXPECT_FALSE(load(5));
    EXPECT_EQ(gErrRec.Source, " TDBG_DBStatLoad");
    EXPECT_EQ(gErrRec.Number, 9);
}

}  // namespace
