/*
 * Follows the toggle partner stored in a layout's flag word when the elements are numbered anew,
 * first on bare words and then in whole databases. The level passed to LayoutUpgrade decides the
 * path: 3 renumbers from sixteen elements, 50 from nineteen, and 20 leaves the partners alone. The
 * databases are built, closed, upgraded by path and read back through fresh handles, so the checks
 * see what reached the file.
 */
#include "LayoutDatabase.h"
#include "layouts/LayoutUpgrade.h"

namespace {

// The other members are fixed and non-zero, so comparing whole words after a renumbering also
// shows that the neighbouring flags were kept.
qint32 wordWithToggle(qint16 toggleWith)
{
    LayoutFlags flags;
    flags.Visible = -1;
    flags.Bold = -1;
    flags.Align = 2;
    flags.ShowAs = 7;
    flags.Horizontal = -1;
    flags.RightArrow = -1;
    flags.ToggleWith = toggleWith;
    flags.ToggleOption = 1;
    return LayFlagsPack(flags);
}

qint16 toggleOf(qint32 word)
{
    LayoutFlags flags;
    LayFlagsUnpack(word, flags);
    return flags.ToggleWith;
}

// From sixteen elements, 3 becomes 7, while 14 and 15 swap their order and become 19 and 18. The
// number one past the last element moves too: 16 or 19 becomes 20. Numbers beyond that, such as 17
// from sixteen or 31, are kept.
TEST(LayoutToggleRenumbering, PartnersMoveToTheCurrentNumberingAndOtherItemsStay)
{
    const std::pair<qint16, qint16> from16[] = {{0, 1},   {1, 2},   {2, 3},   {3, 7},   {5, 9},  {13, 17},
                                                {14, 19}, {15, 18}, {16, 20}, {17, 17}, {31, 31}};
    for (const auto& [old, renumbered] : from16) {
        EXPECT_EQ(LayToggleFrom16(wordWithToggle(old)), wordWithToggle(renumbered)) << "from 16: " << old;
    }
    const std::pair<qint16, qint16> from19[] = {{0, 1}, {18, 19}, {19, 20}, {20, 20}, {31, 31}};
    for (const auto& [old, renumbered] : from19) {
        EXPECT_EQ(LayToggleFrom19(wordWithToggle(old)), wordWithToggle(renumbered)) << "from 19: " << old;
    }
}

TEST(LayoutToggleRenumbering, BitsOfNoItemAreCleared)
{
    // Sets bits 5, 14, 18 and 25 to 31 on top of a good word. Partner 4 must still become 8 from
    // sixteen and 5 from nineteen, with these bits gone from both results.
    const qint32 strayBits = qint32((1u << 5) | (1u << 14) | (1u << 18) | 0xFE000000u);
    const qint32 word = wordWithToggle(4);
    EXPECT_EQ(LayToggleFrom16(word | strayBits), wordWithToggle(8));
    EXPECT_EQ(LayToggleFrom19(word | strayBits), wordWithToggle(5));
}

class LayoutUpgradeTest : public LayoutDatabaseTest {
protected:
    // A database with CLASSIC and a user layout "Old" whose flag words carry toggle partners
    // written under an older numbering; with `nineteen`, table B also has the AE, BE, FL and SD
    // groups.
    void makeOldDatabase(bool nineteen)
    {
        dao::DatabasePtr db = createWithClassic("old.CLD");
        if (nineteen)
            appendNewerElementGroups(*db);
        // The first column is left out so that the copied row draws a key of its own; as the row
        // whose key is not 1, it is then named Old. The element order is cut to the groups the
        // table has, or the INSERT would name unknown columns.
        QStringList columns = LayLayoutColumnNames().mid(1);
        for (const QString& code : LayTableElementOrder().mid(0, nineteen ? LayElementCount : LayNewTableElementGroups))
            columns += LayElementColumns(code);
        db->Execute("INSERT INTO B (" + columns.join(",") + ") SELECT " + columns.join(",") + " FROM B",
                    dao::dbFailOnError);
        db->Execute("UPDATE B SET YZZNA = 'Old', YZZMO = True WHERE G_TZZPC <> 1", dao::dbFailOnError);
        setToggle(*db, "A", 5);
        setToggle(*db, "CL", 14);
        setToggle(*db, "TI", 16);
        if (nineteen) {
            setToggle(*db, "AE", 18);
            setToggle(*db, "SD", 5);
            // 99 differs from the 28 that the upgrade writes into a left position it adds, so a
            // column filled anew would show.
            db->Execute("UPDATE B SET YZZAEPL = 99", dao::dbFailOnError);
        }
        // LayoutUpgrade fails on a file that is held open, so the handle is closed here.
        db->Close();
    }

    static void setToggle(dao::Database& db, const QString& element, qint16 toggle)
    {
        db.Execute(QString("UPDATE B SET YZZ%1BT = %2 WHERE YZZNA = 'Old'").arg(element).arg(wordWithToggle(toggle)),
                   dao::dbFailOnError);
    }

    qint16 toggle(const QString& element, const QString& layout = "Old")
    {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(path("old.CLD"), false, true);
        return toggleOf(value(*db, "SELECT YZZ" + element + "BT FROM B WHERE YZZNA = '" + layout + "'").toInt());
    }

    int columnCount()
    {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(path("old.CLD"), false, true);
        return db->TableDefs("B")->Fields().Count();
    }
};

// The 141 columns and 4 new groups of 8 make 173. The flag word 10518528 is 0xA08000, the one that
// elements with a negative top carry in a new CLASSIC.
TEST_F(LayoutUpgradeTest, ANewDatabaseGainsTheFourElementsHiddenAboveTheLabel)
{
    createWithClassic("old.CLD")->Close();
    ASSERT_TRUE(LayoutUpgrade(path("old.CLD"), 0));
    EXPECT_EQ(columnCount(), 173);

    dao::DatabasePtr db = DBWorkspace().OpenDatabase(path("old.CLD"), false, true);
    dao::RecordsetPtr classic = layoutRow(*db, "CLASSIC");
    for (LayoutElement element : {LayoutElement::AE, LayoutElement::BE, LayoutElement::FL, LayoutElement::SD}) {
        LayoutLine line;
        ASSERT_TRUE(LayLineGet(*classic, qint16(element), line));
        EXPECT_EQ(LayFlagsPack(line.Flags), 10518528);
        EXPECT_EQ(line.PL, 28);
        EXPECT_EQ(line.PT, -1547);
        EXPECT_EQ(line.EW, 1);
        EXPECT_EQ(line.EH, 1);
        EXPECT_EQ(line.FN, "Arial");
        EXPECT_EQ(line.FS, 7.0f);
        EXPECT_EQ(line.FC, 0);
    }
    LayoutLine cableId;
    ASSERT_TRUE(LayLineGet(*classic, qint16(LayoutElement::I), cableId));
    EXPECT_EQ(cableId.Flags.ToggleWith, LayNoElement);
}

// A goes from 5 to 9, CL from 14 to 19 and TI from 16 to 20. The second call passes the same level
// 3, so the level alone cannot decide on renumbering: partners that are already current must stay
// as they are.
TEST_F(LayoutUpgradeTest, SixteenElementPartnersAreRenumberedOnlyOnce)
{
    makeOldDatabase(false);
    ASSERT_TRUE(LayoutUpgrade(path("old.CLD"), 3));
    EXPECT_EQ(toggle("A"), 9);
    EXPECT_EQ(toggle("CL"), 19);
    EXPECT_EQ(toggle("TI"), 20);
    EXPECT_EQ(toggle("I", "CLASSIC"), 20);
    EXPECT_EQ(toggle("SD"), 20);

    // The database upgrade stopped later and runs again from the start.
    ASSERT_TRUE(LayoutUpgrade(path("old.CLD"), 3));
    EXPECT_EQ(toggle("A"), 9);
    EXPECT_EQ(toggle("CL"), 19);
}

TEST_F(LayoutUpgradeTest, NineteenElementPartnersMoveUpAndExistingColumnsKeepTheirValues)
{
    makeOldDatabase(true);
    ASSERT_TRUE(LayoutUpgrade(path("old.CLD"), 50));
    EXPECT_EQ(toggle("A"), 6);
    EXPECT_EQ(toggle("AE"), 19);
    EXPECT_EQ(toggle("TI"), 17);
    EXPECT_EQ(toggle("I", "CLASSIC"), 20);
    EXPECT_EQ(toggle("SD"), 5) << "never renumbered";
    dao::DatabasePtr db = DBWorkspace().OpenDatabase(path("old.CLD"), false, true);
    EXPECT_EQ(value(*db, "SELECT YZZAEPL FROM B WHERE YZZNA = 'Old'").toInt(), 99);
}

TEST_F(LayoutUpgradeTest, LevelsWithTheCurrentNumberingOnlyGainColumns)
{
    makeOldDatabase(false);
    ASSERT_TRUE(LayoutUpgrade(path("old.CLD"), 20));
    EXPECT_EQ(toggle("A"), 5);
    EXPECT_EQ(toggle("CL"), 14);
    EXPECT_EQ(columnCount(), 173);
}

TEST_F(LayoutUpgradeTest, AnEmptyTableGainsTheColumns)
{
    createWithTableB("old.CLD")->Close();
    ASSERT_TRUE(LayoutUpgrade(path("old.CLD"), 3));
    EXPECT_EQ(columnCount(), 173);
}

// The Null flag word of CL cannot be renumbered, and the file must then stay as it was: A still
// reads 5, and 141 columns show that no new group was left behind either.
TEST_F(LayoutUpgradeTest, AFailedRenumberingChangesNoRow)
{
    makeOldDatabase(false);
    {
        dao::DatabasePtr db = DBWorkspace().OpenDatabase(path("old.CLD"), false, false);
        db->Execute("UPDATE B SET YZZCLBT = Null WHERE YZZNA = 'Old'", dao::dbFailOnError);
    }
    EXPECT_FALSE(LayoutUpgrade(path("old.CLD"), 3));
    EXPECT_EQ(gErrRec.Source, "M_Layout LayoutUpgrade");
    EXPECT_EQ(toggle("A"), 5);
    EXPECT_EQ(toggle("I", "CLASSIC"), 20);
    EXPECT_EQ(columnCount(), 141);

    // Nineteen-element levels need the AE, BE and FL columns.
    EXPECT_FALSE(LayoutUpgrade(path("old.CLD"), 50));
    EXPECT_EQ(toggle("A"), 5);
}

TEST_F(LayoutUpgradeTest, AFileHeldOpenElsewhereIsNotUpgraded)
{
    makeOldDatabase(false);
    dao::DatabasePtr held = DBWorkspace().OpenDatabase(path("old.CLD"), false, false);
    EXPECT_FALSE(LayoutUpgrade(path("old.CLD"), 3));
    EXPECT_EQ(gErrRec.Source, "M_Layout LayoutUpgrade");
    held->Close();
    EXPECT_EQ(toggle("A"), 5);
}

}  // namespace
