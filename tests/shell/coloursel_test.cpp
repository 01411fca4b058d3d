/*
 * Drives the colour picker form through its widgets and checks the colours, record key and cancel
 * flag it hands back. A test builds a picker over a small equipment table or over the palette
 * alone, shows it, clicks or selects as a user would, then reads the form's public fields. The
 * fixture keeps one live picker at a time, and building another destroys the one before. Input
 * fields are filled before show(), and the buttons are found by object name: cmd_Action(0)
 * accepts, (2) cancels and (3) matches the palette to the current colours.
 */
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "shell/fm_Coloursel.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

// A picker mode and the pair of colours expected back when the chosen record has NULL in both
// colour columns.
struct NoColoursCase {
    qint32 mode;
    qint32 back, fore;
};

// One way to press OK with nothing picked; `list` selects between a picker with records and one
// with the palette alone.
struct OkCase {
    const char* what;
    bool list;
    qint32 mode;
};

// Equipment records in an order that is not alphabetical; two share a name.
struct Equipment {
    const char* name;
    // Goes into the INSERT without quotes, so the text NULL becomes a database null and not a
    // string.
    const char* back;  // SQL literal, NULL allowed
    const char* fore;
};
// Back colours run from 1001 and fore colours from 2001 in step, so a colour seen in a test names
// its record: 1005 can only be the second Desk. Patch is the one record without colours.
const Equipment kEquipment[] = {
    {"Mixer", "1001", "2001"}, {"amp", "1002", "2002"},  {"Zeta", "1003", "2003"},
    {"Desk", "1004", "2004"},  {"Desk", "1005", "2005"}, {"Patch", "NULL", "NULL"},
};

class ColourPicker : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        const QString file = makeDatabase("colours.CLD");
        ASSERT_TRUE(DBUpgradeTableCreate(file, "TEQ"));
        db_ = open("colours.CLD");
        for (const Equipment& e : kEquipment)
            db_->Execute(
                QString("INSERT INTO TEQ (TEQNA, TEQEQBC, TEQEQFC) VALUES ('%1', %2, %3)").arg(e.name, e.back, e.fore));
        rs_ = db_->OpenRecordset("SELECT * FROM TEQ ORDER BY G_TZZPC", dao::dbOpenDynaset);
    }

    // Releases in order of dependence: the picker may hold a clone of the recordset, and the
    // recordset came from the database, so each goes before what it rests on and all go before the
    // base class cleans up.
    void TearDown() override
    {
        picker.reset();
        rs_.reset();
        db_.reset();
        LabelDatabaseTest::TearDown();
    }

    // Looks the key up by name and by which of the equal names is meant, counting from 0 in key
    // order. It moves rs_'s cursor and leaves it on the record found, or at the end when there is
    // none; a miss fails the test and returns -1.
    qint32 keyOf(const QString& name, int occurrence = 0)
    {
        int seen = 0;
        // `seen` grows only on a name match, because && skips the right side otherwise. For
        // ("Desk", 1) the first Desk compares 0 with 1 and moves on, and the second compares 1
        // with 1 and is returned.
        for (rs_->MoveFirst(); !rs_->EOF_(); rs_->MoveNext())
            if (rs_->Fields("TEQNA").Value().toString() == name && seen++ == occurrence)
                return rs_->Fields("G_TZZPC").Value().toInt();
        ADD_FAILURE() << "no record " << name.toStdString();
        return -1;
    }

    // A picker over the equipment, as the equipment window sets it up.
    fm_Coloursel& withList(qint32 matchKey, qint32 mode = 0)
    {
        fm_Coloursel& p = palette(mode);
        p.IMatchWithVis = true;
        p.IMatchWithStr = "Make same as existing Equipment's Colour";
        // A clone has its own cursor over the same records, so the picker can move through them
        // without shifting rs_, which keyOf uses.
        p.IRsBrowse = rs_->Clone();
        p.IRsNameFldName = "TEQNA";
        p.IRsBGCFldName = "TEQEQBC";
        p.IRsFGCFldName = "TEQEQFC";
        p.IOMatchWithPC = matchKey;
        return p;
    }

    fm_Coloursel& palette(qint32 mode = 0)
    {
        // Replacing the pointer destroys the previous picker, so a reference from an earlier
        // palette() or withList() call must not be used afterwards.
        picker = std::make_unique<fm_Coloursel>();
        picker->ICaption = "Equipment Colour";
        picker->IEquipSigName = "Rack 4";
        picker->IMode = mode;
        picker->IOBGColour = kCurrentBack;
        picker->IOFGColour = kCurrentFore;
        return *picker;
    }

    QListWidget* list() const { return picker->findChild<QListWidget*>("lst_Browse"); }
    QTabWidget* tabs() const { return picker->findChild<QTabWidget*>("SSTab_Mode"); }
    FlexGrid* grid() const { return picker->findChild<FlexGrid*>("vsfg_presetcol"); }
    ColourPanel* newPanel() const { return picker->findChild<ColourPanel*>("sspan_equipcab_m"); }
    void press(const char* button) const { picker->findChild<QPushButton*>(button)->click(); }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }

    // The colours the picker starts from; tests compare against them to see whether it wrote
    // anything back.
    static constexpr qint32 kCurrentBack = XRGB(10, 20, 30);
    static constexpr qint32 kCurrentFore = XRGB(200, 100, 50);

    ScriptedResponder prompts;
    std::unique_ptr<fm_Coloursel> picker;
    dao::DatabasePtr db_;
    dao::RecordsetPtr rs_;
};

TEST_F(ColourPicker, ListsNamesAlphabeticallyAndOkCopiesThePreselectedRecord)
{
    const qint32 zeta = keyOf("Zeta");
    fm_Coloursel& p = withList(zeta);
    // keyOf left the cursor on Zeta, the third record; going back to the first gives the position
    // check below a known start of 0.
    rs_->MoveFirst();
    p.show();

    // The order ignores case: a plain character-code sort would put "amp" after "Zeta".
    EXPECT_EQ(listed(), QStringList({"amp", "Desk", "Desk", "Mixer", "Patch", "Zeta"}));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(tabs()->tabText(0), p.IMatchWithStr);
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems().first()->text(), "Zeta");
    EXPECT_EQ(newPanel()->BackColour(), 1003);
    EXPECT_EQ(newPanel()->Caption(), "Zeta");
    EXPECT_FALSE(p.findChild<QRadioButton*>("opt_BackFore(0)")->isVisible());
    // The caller's own recordset stays where it was.
    EXPECT_EQ(rs_->AbsolutePosition(), 0);

    press("cmd_Action(0)");
    EXPECT_FALSE(p.OCancel);
    EXPECT_EQ(p.IOBGColour, 1003);
    EXPECT_EQ(p.IOFGColour, 2003);
    EXPECT_EQ(p.IOMatchWithPC, zeta);
}

TEST_F(ColourPicker, EachOfTwoEqualNamesPicksItsOwnRecord)
{
    const qint32 first = keyOf("Desk", 0);
    const qint32 second = keyOf("Desk", 1);
    fm_Coloursel& p = withList(second);
    p.show();
    const int selected = list()->currentRow();
    // The two Desks fill rows 1 and 2, after amp, and either order between them is accepted.
    ASSERT_TRUE(selected == 1 || selected == 2);
    EXPECT_EQ(list()->item(selected)->data(Qt::UserRole).toInt(), second);
    EXPECT_EQ(newPanel()->BackColour(), 1005);
    // Picks the other Desk: 3 - 1 is 2 and 3 - 2 is 1.
    list()->setCurrentRow(3 - selected);
    EXPECT_EQ(p.IOMatchWithPC, first);
    EXPECT_EQ(newPanel()->BackColour(), 1004);
}

TEST_F(ColourPicker, CancelAfterAPickLeavesTheColoursAsGiven)
{
    fm_Coloursel& p = withList(keyOf("Zeta"));
    p.show();
    list()->setCurrentRow(0);  // amp
    press("cmd_Action(2)");
    EXPECT_TRUE(p.OCancel);
    EXPECT_EQ(p.IOBGColour, kCurrentBack);
    EXPECT_EQ(p.IOFGColour, kCurrentFore);
    // The key follows the selection at once, so Cancel keeps the colours but not the key that was
    // passed in.
    EXPECT_EQ(p.IOMatchWithPC, keyOf("amp"));
}

TEST_F(ColourPicker, EnterPressesCancel)
{
    fm_Coloursel& p = withList(keyOf("Zeta"));
    p.show();
    QTest::keyClick(&p, Qt::Key_Return);
    EXPECT_TRUE(p.OCancel);
    EXPECT_EQ(p.IOBGColour, kCurrentBack);
}

TEST_F(ColourPicker, RecordWithoutColoursGivesTheColoursOfTheMode)
{
    // Mode 0 falls back on these two globals; mode 1 is expected to give fixed colours that don't
    // depend on them.
    gDefBackColour = XRGB(1, 2, 3);
    gDefForeColour = XRGB(4, 5, 6);
    for (const NoColoursCase& c : {NoColoursCase{0, XRGB(1, 2, 3), XRGB(4, 5, 6)}, NoColoursCase{1, 0xF0F0F0, 0}}) {
        fm_Coloursel& p = withList(keyOf("Patch"), c.mode);
        p.show();
        press("cmd_Action(0)");
        EXPECT_EQ(p.IOBGColour, c.back) << "mode " << c.mode;
        EXPECT_EQ(p.IOFGColour, c.fore) << "mode " << c.mode;
    }
}

TEST_F(ColourPicker, OkBeforeAnyPickKeepsTheCurrentColours)
{
    const OkCase cases[] = {
        {"palette only, equipment", false, 0},
        {"palette only, signal", false, 1},
        {"list with no matching record", true, 0},
    };
    for (const OkCase& c : cases) {
        // 99999 is no record's key, so the list is shown with nothing preselected.
        fm_Coloursel& p = c.list ? withList(99999, c.mode) : palette(c.mode);
        p.show();
        EXPECT_EQ(tabs()->currentIndex(), c.list ? 0 : 1) << c.what;
        press("cmd_Action(0)");
        EXPECT_FALSE(p.OCancel) << c.what;
        EXPECT_EQ(p.IOBGColour, kCurrentBack) << c.what;
        EXPECT_EQ(p.IOFGColour, kCurrentFore) << c.what;
    }
}

TEST_F(ColourPicker, EmptyRecordsetShowsOnlyThePalette)
{
    fm_Coloursel& p = withList(0);
    // Takes the place of the clone before show(); its condition matches no record, which leaves
    // the list tab nothing to offer.
    p.IRsBrowse = db_->OpenRecordset("SELECT * FROM TEQ WHERE G_TZZPC < 0", dao::dbOpenDynaset);
    p.show();
    EXPECT_FALSE(tabs()->isTabVisible(0));
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(list()->count(), 0);
}

TEST_F(ColourPicker, PaletteCellsSetTheChosenComponentOfASignal)
{
    fm_Coloursel& p = palette(1);
    p.show();
    EXPECT_EQ(p.findChild<QLabel*>("lbl_misc(0)")->text(), "Rack 4's Current colour");
    EXPECT_EQ(p.findChild<QRadioButton*>("opt_BackFore(1)")->text(), "Signal Type");

    // The background is the component chosen at the start, so this cell sets it. After the radio
    // button is clicked the next cell sets the other component, and the check after OK shows that
    // the first pick survived.
    grid()->Select(20, 4);
    p.findChild<QRadioButton*>("opt_BackFore(1)")->click();
    grid()->Select(5, 9);
    EXPECT_EQ(grid()->TextMatrix(5, 9), kPaletteMark);
    // For a signal the second component appears as the panel's line colour; for equipment the
    // tests read it as the fore colour.
    EXPECT_EQ(newPanel()->LineColour(), PresetCellColour(*grid(), 5, 9));
    press("cmd_Action(0)");
    EXPECT_EQ(p.IOBGColour, PresetCellColour(*grid(), 20, 4));
    EXPECT_EQ(p.IOFGColour, PresetCellColour(*grid(), 5, 9));
}

TEST_F(ColourPicker, MatchButtonReturnsToThePaletteColoursNearestTheCurrentOnes)
{
    fm_Coloursel& p = palette(0);
    p.show();
    grid()->Select(20, 4);
    p.findChild<QRadioButton*>("opt_BackFore(1)")->click();
    grid()->Select(5, 9);
    press("cmd_Action(3)");
    qint32 row = 0, col = 0;
    FindClosestColour(*grid(), kCurrentBack, row, col);
    EXPECT_EQ(newPanel()->BackColour(), PresetCellColour(*grid(), row, col));
    // This lookup has to come last: it overwrites row and col, and the cell check below needs
    // those of the foreground, the component chosen when the match button was pressed.
    FindClosestColour(*grid(), kCurrentFore, row, col);
    EXPECT_EQ(newPanel()->ForeColour(), PresetCellColour(*grid(), row, col));
    // The chosen component's cell is the current one.
    EXPECT_EQ(std::make_pair(grid()->Row(), grid()->Col()), std::make_pair(int(row), int(col)));
    // Matching changes the colours but, unlike OK and Cancel, leaves the picker open.
    EXPECT_TRUE(p.isVisible());
}

TEST_F(ColourPicker, SwitchingTabsShowsEachWaysColours)
{
    fm_Coloursel& p = withList(keyOf("Mixer"));
    p.show();
    tabs()->setCurrentIndex(1);
    // The palette's cells nearest the current colours.
    qint32 row = 0, col = 0;
    // Here row and col belong to the background, which is still the chosen component, so the
    // grid's current cell must be this one.
    FindClosestColour(*grid(), kCurrentBack, row, col);
    EXPECT_EQ(newPanel()->BackColour(), PresetCellColour(*grid(), row, col));
    EXPECT_EQ(newPanel()->Caption(), "Rack 4");
    EXPECT_EQ(std::make_pair(grid()->Row(), grid()->Col()), std::make_pair(int(row), int(col)));

    // Going back to the list brings back the selected record's colour and name in place of the
    // palette's.
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(newPanel()->BackColour(), 1001);
    EXPECT_EQ(newPanel()->Caption(), "Mixer");
}

TEST_F(ColourPicker, DoubleClickOnAnEmptyListPlaceCancels)
{
    fm_Coloursel& p = withList(99999);
    p.show();
    // Aims 3 pixels above the bottom of the list's viewport, below its six short rows, so the
    // double click lands on no item.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, QPoint(5, list()->viewport()->height() - 3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(p.OCancel);
    EXPECT_TRUE(p.isHidden());
}

}  // namespace
