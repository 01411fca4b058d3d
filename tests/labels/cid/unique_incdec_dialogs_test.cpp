/*
 * Drives two dialogs through their real widgets and checks the slot records they leave behind.
 * FM_Unique has two modes: with IUniqueFails it displays the failed columns and stores nothing,
 * with ISetUniqueMode it edits gSlotUnique[IMyIndex] and stores on OK. FM_IncDec writes rule edits
 * into gSlotIncDec[IMyIndex] while it is open, so cancelling it takes nothing back. Inputs are set
 * before show(), and slots 1 and 2 are reset around the tests that use them so that no setting
 * leaks into the next one.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/data/M_SlotRecord.h"
#include "labels/cid/FM_IncDec.h"
#include "labels/cid/FM_Unique.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "support/LabelDatabase.h"

namespace {

constexpr int kCableIdBox = 6;

// True when the control's caption is drawn in pure red.
bool drawsRed(QWidget* control)
{
    const QImage image = control->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The margins accept near-red shades, so smoothed letter edges do not matter; a single
            // matching pixel is enough.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

class UniqueDialogTest : public ::testing::Test {
protected:
    void SetUp() override { gSlots[1].Reset(); }
    void TearDown() override { gSlots[1].Reset(); }
};

TEST_F(UniqueDialogTest, FailureUseShowsTheFailedColumnsTickedInRed)
{
    FM_Unique dialog;
    // Bit i stands for column i: 64 is bit 6 and 2048 is bit 11, which gives the boxes {6, 11}
    // expected below.
    dialog.IUniqueFails = 64 + 2048;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Unique Failure Status");
    std::vector<int> shown;
    for (int i = 0; i < kUniqueFieldCount; ++i)
        if (!dialog.Chk_Unique[i]->isHidden()) {
            shown.push_back(i);
            EXPECT_TRUE(dialog.Chk_Unique[i]->isChecked());
            EXPECT_TRUE(drawsRed(dialog.Chk_Unique[i])) << i;
        }
    EXPECT_EQ(shown, (std::vector<int>{kCableIdBox, 11}));
    EXPECT_EQ(dialog.Chk_Unique[11]->text(), "Comment &5");
    EXPECT_TRUE(dialog.Frm_CIDTestMode->isHidden());
    EXPECT_TRUE(dialog.Frm_opts->isHidden());
    EXPECT_TRUE(dialog.cmd_action[2]->isHidden());

    // Clicking a box and then OK must leave the stored settings alone, because this mode just
    // reports.
    const UniqueSettings before = gSlotUnique[0];
    dialog.Chk_Unique[11]->click();
    dialog.cmd_action[0]->click();
    EXPECT_EQ(gSlotUnique[0], before);

    // With no failure bits set there is nothing to report, so the whole array of boxes stays
    // hidden.
    FM_Unique none;
    none.show();
    for (QCheckBox* box : none.Chk_Unique)
        EXPECT_TRUE(box->isHidden());

    // The same box in settings mode has no red, which also proves that drawsRed can tell the two
    // modes apart.
    FM_Unique settings;
    settings.ISetUniqueMode = true;
    settings.show();
    EXPECT_FALSE(drawsRed(settings.Chk_Unique[kCableIdBox]));
}

TEST_F(UniqueDialogTest, OkWritesEverySettingAndCancelNone)
{
    UniqueSettings stored;
    // Flags are stored as -1 for ticked and 0 for clear. Columns 0 and 13 start ticked, so the
    // test can untick one and leave the other alone.
    stored.FieldFlags[0] = -1;
    stored.FieldFlags[13] = -1;
    stored.CIDTestMode = 1;
    stored.SpacesMode = 2;
    stored.IgnoreCase = -1;
    gSlotUnique[1] = stored;

    FM_Unique cancelled;
    cancelled.ISetUniqueMode = true;
    cancelled.IMyIndex = 1;
    cancelled.show();
    cancelled.Chk_Unique[3]->click();
    // Button 2 cancels: the tick just given to column 3 is dropped and the slot still equals what
    // was stored.
    cancelled.cmd_action[2]->click();
    EXPECT_EQ(gSlotUnique[1], stored);

    FM_Unique dialog;
    dialog.ISetUniqueMode = true;
    dialog.IMyIndex = 1;
    dialog.show();
    EXPECT_TRUE(dialog.Chk_Unique[0]->isChecked());
    EXPECT_TRUE(dialog.Opt_Spaces[2]->isChecked());
    EXPECT_TRUE(dialog.Chk_Opts0->isChecked());
    dialog.Chk_Unique[3]->click();
    dialog.Chk_Unique[13]->click();
    dialog.Opt_Spaces[0]->click();
    dialog.cmd_action[0]->click();

    // Starting from the stored copy means the untouched values are compared too: column 0,
    // CIDTestMode 1 and IgnoreCase -1 must survive the OK.
    UniqueSettings expected = stored;
    expected.FieldFlags[3] = -1;
    expected.FieldFlags[13] = 0;
    expected.SpacesMode = 0;
    EXPECT_EQ(gSlotUnique[1], expected);
}

TEST_F(UniqueDialogTest, TheCableIdBoxEnablesItsTestModeAndBringsBackTheStoredMode)
{
    gSlotUnique[1].CIDTestMode = 0;
    FM_Unique dialog;
    dialog.ISetUniqueMode = true;
    dialog.IMyIndex = 1;
    dialog.show();
    // The frame is shown but disabled while the box is clear, so the user sees the stored mode
    // without being able to change it.
    EXPECT_TRUE(dialog.Frm_CIDTestMode->isVisible());
    EXPECT_FALSE(dialog.Frm_CIDTestMode->isEnabled());
    EXPECT_TRUE(dialog.Opt_CIDFields[0]->isChecked());

    dialog.Chk_Unique[kCableIdBox]->click();
    EXPECT_TRUE(dialog.Opt_CIDFields[1]->isEnabled());
    dialog.Opt_CIDFields[1]->click();
    // Clearing and ticking the box again drops the unsaved choice of option 1 and selects option
    // 0, the mode held in the slot.
    dialog.Chk_Unique[kCableIdBox]->click();
    dialog.Chk_Unique[kCableIdBox]->click();
    EXPECT_TRUE(dialog.Opt_CIDFields[0]->isChecked());
}

// The dialog over a label whose end A termination is "AB12".
class IncDecDialogTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before makeDatabase and open. The row is inserted
        // before the query runs, because the dialog reads its texts from the record that the query
        // finds.
        LabelDatabaseTest::SetUp();
        gSlots[2].Reset();
        makeDatabase("incdec.CLD");
        db = open("incdec.CLD");
        db->Execute("INSERT INTO A (LZZAD, LZZC1) VALUES ('AB12', 'Rack 7')", dao::dbFailOnError);
        rs = db->OpenRecordset("SELECT * FROM A WHERE LZZAD = 'AB12'", dao::dbOpenDynaset);
        dialog.rs = rs;
        dialog.IMyIndex = 2;
    }
    void TearDown() override
    {
        gSlots[2].Reset();
        LabelDatabaseTest::TearDown();
    }

    QString cell(int row, int col) const { return dialog.Grd_IncDec->TextMatrix(row, col); }
    void clickCell(int row, int col)
    {
        // Select makes the cell current without a mouse event, so Click is emitted by hand. The
        // order matters, since the signal carries no cell.
        dialog.Grd_IncDec->Select(row, col);
        emit dialog.Grd_IncDec->Click();
    }

    dao::DatabasePtr db;
    dao::RecordsetPtr rs;
    FM_IncDec dialog;
};

TEST_F(IncDecDialogTest, ThePreviewFollowsTheRuleAsItIsEdited)
{
    dialog.show();
    EXPECT_EQ(dialog.Lbl_Curr[0]->text(), "AB12");
    EXPECT_EQ(dialog.Lbl_Curr[1]->text(), "AB12");
    // The text is split into runs of letters and digits, one grid row per run: "AB12" gives "AB"
    // in row 0 and "12" in row 1. The columns hold text, mode and amount.
    EXPECT_EQ(cell(0, 0), "AB");
    EXPECT_EQ(cell(1, 0), "12");
    EXPECT_EQ(cell(1, 1), "No INC/DEC");
    EXPECT_EQ(cell(1, 2), " 0");

    // A click in the mode column brings up a button, the button opens the list, and the letter key
    // picks the entry and closes it.
    clickCell(1, 1);
    ASSERT_TRUE(dialog.SSCmd_PopUp->isVisible());
    dialog.SSCmd_PopUp->click();
    ASSERT_TRUE(dialog.Lst_PopUp->isVisible());
    QTest::keyClick(dialog.Lst_PopUp, Qt::Key_I);
    EXPECT_FALSE(dialog.Lst_PopUp->isVisible());
    EXPECT_EQ(cell(1, 1), "INC Up");

    clickCell(1, 2);
    ASSERT_TRUE(dialog.Txt_PopUp->isVisible());
    // Backspace removes the 0 already in the box. The x is refused, so the amount is 1 and the
    // preview goes from 12 to 13 at once.
    QTest::keyClick(dialog.Txt_PopUp, Qt::Key_Backspace);
    QTest::keyClicks(dialog.Txt_PopUp, "1x");
    EXPECT_EQ(dialog.Txt_PopUp->text(), "1");
    EXPECT_EQ(dialog.Lbl_Curr[1]->text(), "AB13");
    EXPECT_EQ(cell(0, 0), "AB");
    EXPECT_EQ(cell(1, 0), "13");
    EXPECT_EQ(cell(1, 2), " 1");

    dialog.Txt_PopUp->selectAll();
    // 12 + 88 = 100 has one digit more than the run it came from, so the grid blanks its run texts
    // while the label still previews "AB100".
    QTest::keyClicks(dialog.Txt_PopUp, "88");
    EXPECT_EQ(dialog.Lbl_Curr[1]->text(), "AB100");
    EXPECT_EQ(cell(0, 0), "") << "a grown run leaves the runs unshown";
    EXPECT_EQ(gSlotIncDec[2][0].Runs[1], (IncDecRunRule{1, 88}));

    dialog.Cmb_IncDec->setCurrentIndex(6);
    // Entry 6 previews another field of the same record, LZZC1, and changing the field also closes
    // the open editor.
    EXPECT_EQ(dialog.Lbl_Curr[0]->text(), "Rack 7");
    EXPECT_FALSE(dialog.Txt_PopUp->isVisible());
}

TEST_F(IncDecDialogTest, ClosingEnablesExactlyTheRulesThatChangeARunAndCancelKeepsEdits)
{
    // Field 5 has a rule on a run that nobody touches in this test. It must still count as a rule
    // when the dialog closes.
    gSlotIncDec[2][5].Runs[3].RunMode = 2;  // a remembered rule of a newly loaded database
    dialog.show();
    for (const IncDecRule& rule : gSlotIncDec[2])
        EXPECT_EQ(rule.RuleEnabled, -1) << "every rule previews while the dialog is open";
    clickCell(0, 1);
    dialog.SSCmd_PopUp->click();
    dialog.Lst_PopUp->setCurrentRow(2);
    // setCurrentRow does not emit itemClicked, so the signal is sent explicitly to act as the
    // user's click.
    emit dialog.Lst_PopUp->itemClicked(dialog.Lst_PopUp->item(2));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.OCancel);
    // On closing, a field stays enabled (-1) if one of its runs has a mode: field 0 from the click
    // above and field 5 from the preset. The others go back to 0.
    for (int field = 0; field < IncDecFieldCount; ++field)
        EXPECT_EQ(gSlotIncDec[2][field].RuleEnabled, field == 0 || field == 5 ? -1 : 0) << field;
    EXPECT_EQ(gSlotIncDec[2][0].Runs[0].RunMode, 2);
}

TEST_F(IncDecDialogTest, WithoutACurrentLabelTheTextsAreEmptyAndTheRulesEditable)
{
    // A null recordset is a valid input: the previews are empty, yet run 4 can still be given an
    // amount although no text reaches that far.
    dialog.rs = nullptr;
    dialog.show();
    EXPECT_EQ(dialog.Lbl_Curr[0]->text(), "");
    EXPECT_EQ(dialog.Lbl_Curr[1]->text(), "");
    clickCell(4, 2);
    QTest::keyClicks(dialog.Txt_PopUp, "7");
    EXPECT_EQ(gSlotIncDec[2][0].Runs[4].RunAmount, 7);
    dialog.Cmd_Action[0]->click();
    EXPECT_FALSE(dialog.OCancel);
}

}  // namespace
