/*
 * Drives the sort and find dialogs through their controls and checks what they show, what they
 * store and which SQL results. A dialog gets its slot number in IMyIndex before it is shown, loads
 * that slot of gSortFind into its controls, and writes back only when it is accepted. The slots
 * are global, so the fixture resets them before each test. The find dialog also reports the chosen
 * command in OFindCmd, and both report in OCancel whether they were cancelled.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "labels/cid/FM_Find.h"
#include "labels/cid/M_SortFind.h"
#include "labels/cid/fm_sort.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"

namespace {

// A way to leave the find dialog, with the OCancel and OFindCmd values it must produce.
struct FindButtonCase {
    const char* what;
    std::function<void(FM_Find&)> press;
    bool cancel;
    Command command;
};

enum Field { CableId = 10, Number = 12, Comment1 = 14, SignalFlow = 4, Printed = 25, Time = 22 };

// Sends the event straight to the control, so its focus handler runs even if the test window never
// becomes active.
void focusIn(QWidget* control)
{
    QFocusEvent event(QEvent::FocusIn);
    QCoreApplication::sendEvent(control, &event);
}

// Chooses a list entry as the user does, raising the list's activation.
void choose(QComboBox* combo, int position)
{
    // Setting the index in code does not raise activated, which Qt emits only for a user's choice,
    // so the signal is emitted by hand for the handlers that depend on it.
    combo->setCurrentIndex(position);
    emit combo->activated(position);
}

class SortFindDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gShowPopups = false;
        gLogOn = false;
        gBeepMode = 3;
        // Clears all slots, since settings stored by one test would otherwise show up in the next.
        for (SortFindState& state : gSortFind)
            state = SortFindState();
        XSetMainServices(&status);
    }
    // The status recorder is a member of the fixture and dies with it, so the global pointer to it
    // must be cleared first.
    void TearDown() override { XSetMainServices(nullptr); }

    StatusRecorder status;
    ScriptedResponder responder;
};

TEST_F(SortFindDialogTest, SortOpensOnTheStoredSettings)
{
    fm_sort dialog;
    // Must be set before show, which is when the slot's settings reach the controls.
    dialog.IMyIndex = 2;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Sort Vosta Labels from the Database");
    EXPECT_EQ(dialog.C1Tab_Sort->currentIndex(), 0);
    EXPECT_TRUE(dialog.Opt_BasicSort[0]->isChecked());
    EXPECT_EQ(dialog.Cmb_SortDBField->currentText(), "END A Equipment");
    EXPECT_EQ(dialog.Cmb_PstSort->currentText(), "Sort Vosta Labels in Ascending Order");
    EXPECT_EQ(dialog.Cmb_ASField[0]->currentText(), "END A Equipment");
    EXPECT_EQ(dialog.Cmb_ASMode[0]->currentText(), "Ascending");
    // A key is shown only if the key above it has a join, and in a fresh slot none has.
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(dialog.Cmb_ASField[k]->isHidden()) << k;

    // Positions a damaged record could hold open on the first entries instead of failing.
    gSortFind[2].Sort.PresetField = 40;
    // One position lies past the end of its list and the other below zero; both must fall back to
    // entry 0.
    gSortFind[2].Sort.Keys[1].DirIndex = -3;
    fm_sort damaged;
    damaged.IMyIndex = 2;
    damaged.show();
    EXPECT_EQ(damaged.Cmb_SortDBField->currentIndex(), 0);
    EXPECT_EQ(damaged.Cmb_ASMode[1]->currentIndex(), 0);
}

TEST_F(SortFindDialogTest, DefaultThenOkStoresTheTextNumberPresetAndKeepsTheKeys)
{
    SortSettings& sort = gSortFind[1].Sort;
    sort.TabIndex = 1;
    sort.Keys[0] = SortKey{CableId, 1, 1};
    sort.PresetDir = 1;
    // A copy is needed because sort refers to the slot itself, which OK writes to.
    const std::array<SortKey, 4> keys = sort.Keys;
    fm_sort dialog;
    dialog.IMyIndex = 1;
    dialog.show();
    // Button 7 puts the controls to the default preset, and button 0, OK, then stores them. The
    // slot began with tab 1 and a descending preset, so both values must change while the keys
    // survive.
    dialog.Cmd_Action[7]->click();
    dialog.Cmd_Action[0]->click();
    EXPECT_FALSE(dialog.OCancel);
    EXPECT_EQ(sort.PresetKind, 1);
    EXPECT_EQ(sort.PresetDir, 0);
    EXPECT_EQ(sort.TabIndex, 0);
    EXPECT_EQ(sort.Keys, keys);
    EXPECT_EQ(gSortFind[1].OrderText, "ORDER BY LZZIT1 ASC , LZZIN ASC , LZZIT2 ASC  ,A.G_TZZPC ASC");
    EXPECT_EQ(gSortFind[1].RecordSource, SortSelectSQL() + gSortFind[1].OrderText);
}

TEST_F(SortFindDialogTest, SortKeysFollowTheJoinAboveThem)
{
    fm_sort dialog;
    dialog.IMyIndex = 0;
    dialog.show();
    dialog.C1Tab_Sort->setCurrentIndex(1);
    // Key 0 still has no join, so key 1 stays hidden, yet its own join brings up key 2. The order
    // text therefore goes from key 0 directly to key 2.
    choose(dialog.Cmb_ASJoin[1], 1);
    EXPECT_TRUE(dialog.Cmb_ASField[1]->isHidden());
    EXPECT_FALSE(dialog.Cmb_ASField[2]->isHidden());
    dialog.Cmb_ASField[0]->setCurrentIndex(CableId);
    dialog.Cmb_ASField[2]->setCurrentIndex(Time);
    dialog.Cmb_ASMode[2]->setCurrentIndex(1);
    dialog.Cmd_Action[0]->click();
    EXPECT_EQ(gSortFind[0].OrderText, "ORDER BY LZZIC ASC, LZZTI DESC");
}

TEST_F(SortFindDialogTest, SortFieldListChoosesItsPresetAndRecordNumberSortsByKey)
{
    fm_sort dialog;
    dialog.IMyIndex = 0;
    dialog.show();
    // Entering the field list selects the preset that uses it, so the user need not click the
    // option first.
    focusIn(dialog.Cmb_SortDBField);
    EXPECT_TRUE(dialog.Opt_BasicSort[2]->isChecked());
    // Option 3 sorts by record number whatever the field list shows; only the direction list still
    // counts, and entry 1 is descending.
    dialog.Opt_BasicSort[3]->setChecked(true);
    dialog.Cmb_PstSort->setCurrentIndex(1);
    dialog.Cmd_Action[0]->click();
    EXPECT_EQ(gSortFind[0].OrderText, "ORDER BY A.G_TZZPC DESC  ,A.G_TZZPC ASC");
}

TEST_F(SortFindDialogTest, SortCancelAndCloseStoreNothing)
{
    const SortFindState before = gSortFind[0];
    fm_sort cancelled;
    cancelled.IMyIndex = 0;
    cancelled.show();
    cancelled.Opt_BasicSort[3]->setChecked(true);
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_TRUE(cancelled.OCancel);
    EXPECT_FALSE(cancelled.isVisible());

    fm_sort closed;
    closed.IMyIndex = 0;
    closed.show();
    closed.Opt_BasicSort[3]->setChecked(true);
    // Closing the window leaves OCancel false, unlike Escape, but the slot must stay unchanged in
    // both cases.
    closed.close();
    EXPECT_FALSE(closed.OCancel);
    EXPECT_EQ(gSortFind[0], before);
}

// The dialog is built together with the fixture, before the test body runs. Tests can still fill
// gSortFind first, because the settings are read only when open() shows the dialog.
class FindDialogTest : public SortFindDialogTest {
protected:
    void open(qint16 slot = 0)
    {
        dialog.IMyIndex = slot;
        dialog.show();
    }
    FM_Find dialog;
};

// The find box keeps the platform's editing keys: Ctrl+A selects the text, so that what is typed
// next replaces it, and a paste passes the box's key filter character by character.
TEST_F(FindDialogTest, TheFindBoxSelectsAllAndPastesThroughItsKeyFilter)
{
    open();
    QLineEdit* box = dialog.Txt_PMatch;
    box->setFocus();
    QTest::keyClicks(box, "Clines");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), "Clines");
    QTest::keyClicks(box, "Port 17");
    EXPECT_EQ(box->text(), "Port 17");

    // The filter drops the quotes, the apostrophe, the * and the ?, so "Racks 2" is what arrives
    // behind the text already typed.
    QApplication::clipboard()->setText("\"Rack*'s\" 2?");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "Port 17Racks 2");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Port 17Racks 2");
}

// Command::Count stands for no command and is what a cancelled dialog reports.
TEST_F(FindDialogTest, FindButtonsGiveTheirCommandsAndStoreTheSettings)
{
    const FindButtonCase cases[] = {
        {"Find First", [](FM_Find& d) { d.Cmd_Action[3]->click(); }, false, Command::FindFirst},
        {"Find Next", [](FM_Find& d) { d.Cmd_Action[4]->click(); }, false, Command::FindNext},
        {"Find Previous", [](FM_Find& d) { d.Cmd_Action[5]->click(); }, false, Command::FindPrevious},
        {"Find Last", [](FM_Find& d) { d.Cmd_Action[6]->click(); }, false, Command::FindLast},
        {"Enter", [](FM_Find& d) { QTest::keyClick(d.Txt_PMatch, Qt::Key_Return); }, false, Command::FindFirst},
        {"Esc", [](FM_Find& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true, Command::Count},
    };
    for (const FindButtonCase& c : cases) {
        // The accepted cases store their settings, so each case needs an empty slot to start from.
        gSortFind[0] = SortFindState();
        FM_Find find;
        find.IMyIndex = 0;
        find.show();
        // The OK button is hidden here; the four find buttons and Enter accept the dialog in its
        // place.
        EXPECT_TRUE(find.Cmd_Action[0]->isHidden());
        find.Opt_PMode[1]->setChecked(true);
        find.Txt_PMatch->setText("rack");
        c.press(find);
        EXPECT_EQ(find.OCancel, c.cancel) << c.what;
        EXPECT_EQ(find.OFindCmd, c.command) << c.what;
        EXPECT_EQ(gSortFind[0].Find.PresetMode, c.cancel ? 0 : 1) << c.what;
        EXPECT_EQ(gSortFind[0].FindWhere.isEmpty(), c.cancel) << c.what;
    }
}

TEST_F(FindDialogTest, ChangingARowsFieldSetsItsTestsAndValueUp)
{
    gSortFind[0].Find.TabIndex = 1;
    // The braces hold field, test, match text, match index, match mode and join, in that order.
    gSortFind[0].Find.Rows[0] = FindRow{Comment1, 1, "A-17", 0, 0, 0};
    gSortFind[0].Find.Rows[1] = FindRow{SignalFlow, 0, "", 2, 3, 0};
    open();
    EXPECT_EQ(dialog.Cmb_ATest[0]->currentText(), "Contains");
    EXPECT_EQ(dialog.Txt_AMatch[0]->text(), "A-17");

    choose(dialog.Cmb_AField[0], CableId);
    EXPECT_EQ(dialog.Cmb_ATest[0]->currentText(), "Contains") << "a text field keeps the test";
    // Number fields have a different list of tests. Contains is missing from it, so the choice
    // falls back to Equals, and text that is not a number is cleared.
    choose(dialog.Cmb_AField[0], Number);
    EXPECT_EQ(dialog.Cmb_ATest[0]->currentText(), "Equals") << "a number field has no Contains";
    EXPECT_EQ(dialog.Txt_AMatch[0]->text(), "") << "A-17 is no number";
    EXPECT_EQ(dialog.Cmb_ATest[0]->count(), 10);

    // Widens the box so that ten digits fit; choosing a number field again must then cut the text
    // to nine.
    dialog.Txt_AMatch[0]->setMaxLength(30);
    dialog.Txt_AMatch[0]->setText("1234567890");
    choose(dialog.Cmb_AField[0], Number);
    EXPECT_EQ(dialog.Txt_AMatch[0]->text(), "123456789");

    // A field with fixed values swaps the text box for a list, which is filled anew for each
    // field: flow directions here, TRUE first among two entries for Printed.
    choose(dialog.Cmb_AField[0], SignalFlow);
    EXPECT_TRUE(dialog.Txt_AMatch[0]->isHidden());
    EXPECT_EQ(dialog.Cmb_AMatch[0]->itemText(1), "A to B");
    choose(dialog.Cmb_AField[0], Printed);
    EXPECT_EQ(dialog.Cmb_AMatch[0]->count(), 2);
    EXPECT_EQ(dialog.Cmb_AMatch[0]->itemText(0), "TRUE");
    // Row 1 was loaded with signal flow and must not be touched when row 0 refills its list.
    EXPECT_EQ(dialog.Cmb_AMatch[1]->itemText(2), "B to A") << "the other rows keep their lists";
}

TEST_F(FindDialogTest, KeyFiltersDropQuotesAndWildcardsAndKeepNumberRowsToDigits)
{
    // Match mode 1 makes this a number row, whose filter lets only digits through: 1a2-3 becomes
    // 123.
    gSortFind[0].Find.Rows[0] = FindRow{Number, 0, "", 0, 1, 0};
    open();
    QTest::keyClicks(dialog.Txt_PMatch, "a'b\"c*d?e");
    EXPECT_EQ(dialog.Txt_PMatch->text(), "abcde");
    QTest::keyClicks(dialog.Txt_AMatch[0], "1a2-3");
    EXPECT_EQ(dialog.Txt_AMatch[0]->text(), "123");
}

TEST_F(FindDialogTest, ANumberRowWithoutAWholeNumberIsRefusedWithAStatusText)
{
    gSortFind[0].Find.TabIndex = 1;
    gSortFind[0].Find.Rows[0] = FindRow{Number, 7, "", 0, 1, 0};
    const SortFindState before = gSortFind[0];
    open();
    dialog.Txt_AMatch[0]->setText("5 OR 1=1");  // pasted: the key filter never saw it
    dialog.Cmd_Action[3]->click();
    // A refusal keeps the dialog open for correction, leaves OCancel at true and stores nothing,
    // so the slot still equals the copy taken before.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.OCancel);
    EXPECT_EQ(gSortFind[0], before);
    EXPECT_EQ(status.texts.value(status.texts.size() - 1), kFindNumberRefused);
    EXPECT_EQ(responder.beeps, 1);

    // The same dialog accepts the corrected value, so the refusal leaves no lasting state behind.
    dialog.Txt_AMatch[0]->setText("5");
    dialog.Cmd_Action[3]->click();
    EXPECT_FALSE(dialog.OCancel);
    EXPECT_EQ(gSortFind[0].FindWhere, " LZZIN  >=  5 ");
}

TEST_F(FindDialogTest, DefaultAndTheControlsOfThePresetsChooseTheirPreset)
{
    gSortFind[0].Find.TabIndex = 1;
    gSortFind[0].Find.PresetText = "kept";
    gSortFind[0].Find.PresetStatus = 12;  // outside its list: a damaged record
    open();
    EXPECT_EQ(dialog.Cmb_PStatus->currentIndex(), 0);
    focusIn(dialog.Cmb_PType);
    EXPECT_TRUE(dialog.Opt_PMode[3]->isChecked());
    // Default goes back to the first tab and the first option but does not clear the text box.
    dialog.Cmd_Action[7]->click();
    EXPECT_EQ(dialog.C1Tab_GetFind->currentIndex(), 0);
    EXPECT_TRUE(dialog.Opt_PMode[0]->isChecked());
    EXPECT_EQ(dialog.Txt_PMatch->text(), "kept");
    // With the preset for all labels chosen, the kept text has no effect and the criteria are
    // empty.
    dialog.Cmd_Action[3]->click();
    EXPECT_EQ(gSortFind[0].FindWhere, "") << "all labels, whatever the rows hold";
}

TEST_F(FindDialogTest, AnEmptyJoinHidesTheRowBelowOnly)
{
    gSortFind[0].Find.TabIndex = 1;
    gSortFind[0].Find.Rows[0] = FindRow{CableId, 0, "x", 0, 0, 1};
    gSortFind[0].Find.Rows[1] = FindRow{Comment1, 0, "y", 0, 0, 2};
    gSortFind[0].Find.Rows[2] = FindRow{Comment1, 0, "z", 0, 0, 0};
    open();
    EXPECT_FALSE(dialog.Cmb_AField[2]->isHidden());
    // Removing row 0's join hides row 1 alone. Row 2 depends on row 1's join, still Or, which is
    // why the criteria read row 0 OR row 2.
    choose(dialog.Cmb_AJoin[0], 0);
    EXPECT_TRUE(dialog.Cmb_AField[1]->isHidden());
    EXPECT_FALSE(dialog.Cmb_AField[2]->isHidden());
    dialog.Cmd_Action[3]->click();
    EXPECT_EQ(gSortFind[0].FindWhere, " LZZIC  =  'x'  OR  LZZC1  =  'z' ");
}

}  // namespace
