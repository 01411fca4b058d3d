/*
 * Checks the database properties window against both places it writes to: the system row in table
 * C and the slot's record in gDBSlots. SetUp gives an ordinary slot and the temporary store a
 * database of their own with every right granted; show() opens the window for one of them, and
 * closing it stores the edits. Tests then compare the row, the record, the slot's sync counters
 * and the recorded status texts. Locking and unlocking act at once, without a close, through
 * prompts scripted in the order they must appear.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/M_DBUpgradeTables.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "platform/dao/Recordset.h"
#include "stock/M_CLTypes.h"
#include "shell/F_Props.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"
#include "support/StatusRecorder.h"

namespace {

// Permission members of the slot record, in the order of the window's permission boxes.
constexpr qint16 DBSlotInfo::*kRights[10] = {
    &DBSlotInfo::PUZZAA, &DBSlotInfo::PUZZAE, &DBSlotInfo::PUZZAD, &DBSlotInfo::PUZZBD, &DBSlotInfo::PUZZBE,
    &DBSlotInfo::PUZZBA, &DBSlotInfo::PUZZTE, &DBSlotInfo::PUZZTA, &DBSlotInfo::PUZZTD, &DBSlotInfo::PUZZSE};

class PropsWindow : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The status line is routed to the recorder so that tests can read the messages the window
        // reports.
        XSetMainServices(&status);
        for (qint16 slot : {qint16(0), kTempStoreSlot}) {
            gDBSlots[slot] = {};
            gDBSlots[slot].Path = makeLabelDatabase(slot == 0 ? "props.CLD" : "_WCLDBTS._TS");
            for (qint16 DBSlotInfo::*right : kRights)
                gDBSlots[slot].*right = -1;
            gDBSlots[slot].SZZDLA = "CLASSIC";
            gDBSlots[slot].SZZDCL = "KT7-W";
            // The counters start afresh for each slot, so one test's changes do not carry over
            // into the next.
            SYNC_Reset(slot);
        }
        // Texts reported during the set-up are dropped, because one test compares the whole list.
        status.texts.clear();
    }
    void TearDown() override
    {
        // The window is destroyed first, while its slot record and the status recorder are still
        // in place.
        window.reset();
        for (DBSlotInfo& slot : gDBSlots)
            slot = {};
        // The recorder is a member of the fixture, so the global pointer must be cleared before it
        // is destroyed.
        XSetMainServices(nullptr);
        LabelDatabaseTest::TearDown();
    }

    // A label database with the system record's full set of columns; `lockSize` sets the width of
    // the view lock's column.
    QString makeLabelDatabase(const QString& name, qint16 lockSize = 30)
    {
        const QString file = makeDatabase(name);
        DBUpgradeColumns columns = DBUpgradeSystemColumns();
        // Only the lock's column changes width; a narrow one gives a database in which a lock does
        // not fit.
        for (DBUpgradeColumn& column : columns)
            if (column.name == "PUZZSP")
                column.size = lockSize;
        EXPECT_TRUE(DBUpgradeColumnsAdd(file, "C", columns));
        return file;
    }

    F_Props& show(qint16 slot)
    {
        window = std::make_unique<F_Props>();
        // The constructor is not told the slot, so the index has to be set before the window is
        // shown and loads its values.
        window->IMyIndex = slot;
        window->show();
        return *window;
    }
    void closeWindow() { control<QPushButton>("Cmd_Action(0)")->click(); }

    template <class Control>
    Control* control(const QString& name) const
    {
        auto* found = window->findChild<Control*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // The index follows the order of kRights, so box i stands for member kRights[i].
    QCheckBox* right(int index) const { return control<QCheckBox>(QString("Chk_Per(%1)").arg(index)); }
    // Button 0 is the normal mode and button 1 the view mode.
    QRadioButton* mode(int index) const { return control<QRadioButton>(QString("opt_lockmode(%1)").arg(index)); }
    QString lockState() const { return control<QLabel>("lbl_lockstat")->text(); }

    // Opens the database again and reads the stored row, so a value that only reached the slot
    // record does not pass.
    QVariant systemValue(const QString& column)
    {
        return open("props.CLD")->OpenRecordset("C")->Fields(column).Value();
    }

    StatusRecorder status;
    ScriptedResponder prompts;
    std::unique_ptr<F_Props> window;
};

TEST_F(PropsWindow, OutOfRangeDefaultsShowTheFirstChoicesAndAreStoredAsSuchOnClose)
{
    // The view list has six entries, 0 to 5, so 7 is past its end. The flow is stored from 1,
    // which is why its first choice "A to B" comes back as 1 and the first view as 0.
    gDBSlots[0].DZZVW = 7;
    gDBSlots[0].DZZFLO = 5;
    show(0);
    EXPECT_EQ(control<QComboBox>("Cmb_DefaultView")->currentText(), "None");
    EXPECT_EQ(control<QComboBox>("Cmb_DefaultView")->count(), 6);
    EXPECT_EQ(control<QComboBox>("Cmb_DefFlow")->currentText(), "A to B");
    EXPECT_EQ(control<QLabel>("Lbl_DefData(0)")->text(), "CLASSIC");
    // The counters are copied after the window is up, so the comparison covers the close alone.
    SyncCounters before;
    SYNC_GetAll(0, before);

    closeWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(gDBSlots[0].DZZVW, 0);
    EXPECT_EQ(gDBSlots[0].DZZFLO, 1);
    EXPECT_FALSE(SYNC_Same(kSyncProperties, 0, before)) << "windows of the slot re-read their settings";
    // The mask leaves out the properties counter; no other part of the slot may be reported as
    // changed.
    EXPECT_TRUE(SYNC_Same(kSyncAll & ~kSyncProperties, 0, before));
}

TEST_F(PropsWindow, NotesAndPermissionsReachTheSystemRowAndTheSlotRecordOnClose)
{
    show(0);
    control<QPlainTextEdit>("Txt_Notes")->setPlainText("Studio B\nrack 4");
    control<QPlainTextEdit>("Txt_Per(3)")->setPlainText("only the lead");
    // All boxes start ticked, so each click withdraws a right. Boxes 1 and 9 are PUZZAE and
    // PUZZSE, which must be 0 in both the row and the record while the other eight stay -1.
    right(1)->click();  // labels: edit
    right(9)->click();  // schematic: edit
    control<QCheckBox>("Chk_GridMode(1)")->click();
    closeWindow();

    EXPECT_EQ(systemValue("SZZGN").toString(), "Studio B\nrack 4");
    EXPECT_EQ(systemValue("PUZZSCN").toString(), "only the lead");
    EXPECT_EQ(systemValue("PUZZAE").toInt(), 0);
    EXPECT_EQ(systemValue("PUZZSE").toInt(), 0);
    EXPECT_EQ(systemValue("PUZZAA").toInt(), -1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(gDBSlots[0].*kRights[i], i == 1 || i == 9 ? 0 : -1) << "box " << i;
    // Grid box 1 belongs to DZZALT; DZZFIT belongs to the other box, which was not touched.
    EXPECT_EQ(gDBSlots[0].DZZALT, -1);
    EXPECT_EQ(gDBSlots[0].DZZFIT, 0);
}

// The typing limit of the notes never cuts a longer note stored in the database; typing and
// pasting stop at the limit without losing what was there.
TEST_F(PropsWindow, StoredNotesLongerThanTheTypingLimitSurviveTheWindow)
{
    // 10 characters 2000 times plus 3 make 20003, well past the typing limit of 16384.
    const QString longNote = QString("0123456789").repeated(2000) + "end";
    {
        // The inner block releases the database before the window opens it.
        const dao::DatabasePtr db = open("props.CLD");
        db->Execute("UPDATE C SET SZZGN = '" + longNote + "'");
    }
    show(0);
    auto* notes = control<QPlainTextEdit>("Txt_Notes");
    EXPECT_EQ(notes->toPlainText().size(), 20003);
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, "xy");
    EXPECT_EQ(notes->toPlainText(), longNote) << "a note past the limit takes no more";
    closeWindow();
    EXPECT_EQ(systemValue("SZZGN").toString(), longNote);

    show(0);
    notes = control<QPlainTextEdit>("Txt_Notes");
    // One character below the limit: "b" brings the note to 16384 and "c" is refused. The
    // Backspace then makes room for one more, so only the "x" of "xyz" goes in.
    notes->setPlainText(QString(16383, 'a'));
    notes->moveCursor(QTextCursor::Start);
    QTest::keyClicks(notes, "bc");
    EXPECT_EQ(notes->toPlainText(), "b" + QString(16383, 'a')) << "typing stops at the limit";
    notes->moveCursor(QTextCursor::End);
    QTest::keyClick(notes, Qt::Key_Backspace);
    notes->insertPlainText("xyz");
    EXPECT_EQ(notes->toPlainText(), "b" + QString(16382, 'a') + "x");
}

// The window has no cancel path: Escape closes it as Close does, keeping the edits.
TEST_F(PropsWindow, EscapeClosesTheWindowAsCloseDoes)
{
    show(0);
    control<QPlainTextEdit>("Txt_Notes")->setPlainText("kept");
    control<QCheckBox>("Chk_GridMode(1)")->click();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(systemValue("SZZGN").toString(), "kept");
    EXPECT_EQ(gDBSlots[0].DZZALT, -1);
}

TEST_F(PropsWindow, DefaultsCaptionsNameTheirSettings)
{
    show(0);
    QStringList captions;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->text().startsWith("Default"))
            captions << label->text();
    // Sorted because findChildren goes by the order of the child objects, which is of no interest
    // here.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Default Layout", "Default Signal Flow", "Default View", "Default Vosta Label"}));
}

TEST_F(PropsWindow, ViewModeTakesEveryRightAndNormalModeGivesThemBack)
{
    // -1 in this member is the view mode, in which all boxes appear cleared and disabled although
    // the record still holds every right.
    gDBSlots[0].DZZMOD = -1;
    show(0);
    EXPECT_TRUE(mode(1)->isChecked());
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(right(i)->isChecked()) << i;
        EXPECT_FALSE(right(i)->isEnabled()) << i;
    }
    EXPECT_FALSE(control<QPlainTextEdit>("Txt_Notes")->isEnabled());
    EXPECT_FALSE(control<QPlainTextEdit>("Txt_Per(0)")->isEnabled());

    // The rights come back from what the window kept, not from the cleared boxes, so all ten are
    // ticked again.
    mode(0)->click();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(right(i)->isChecked() && right(i)->isEnabled()) << i;
    // One right is withdrawn before going back to the view mode. The close then stores 0 for all
    // ten, so the mode overrides the single boxes.
    right(2)->click();
    mode(1)->click();
    closeWindow();
    EXPECT_EQ(gDBSlots[0].DZZMOD, -1);
    for (qint16 DBSlotInfo::*member : kRights)
        EXPECT_EQ(gDBSlots[0].*member, 0);
    EXPECT_EQ(systemValue("PUZZTA").toInt(), 0);
}

TEST_F(PropsWindow, TempStoreKeepsItsRightsWithoutModeLockOrFirstView)
{
    // A view other than 0 is set beforehand, so the 0 after closing shows that the store's only
    // choice, "None", was written back.
    gDBSlots[kTempStoreSlot].DZZVW = 2;
    show(kTempStoreSlot);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(right(i)->isEnabled()) << i;
    EXPECT_FALSE(control<QWidget>("sspan_auto")->isEnabled());
    auto* view = control<QComboBox>("Cmb_DefaultView");
    EXPECT_EQ(view->count(), 1);
    EXPECT_EQ(view->currentText(), "None");
    EXPECT_FALSE(view->isEnabled());
    closeWindow();
    EXPECT_EQ(gDBSlots[kTempStoreSlot].DZZVW, 0);
    EXPECT_EQ(gDBSlots[kTempStoreSlot].DZZMOD, 0);
}

TEST_F(PropsWindow, LockKeepsOnlyAHashOfTheFirstThirtyCharactersAndUnlockIgnoresCase)
{
    const QString typed = "  Zebra crossing at the studio door 1234567  ";  // 40 characters
    // Spaces are trimmed before the cut to 30, which leaves "Zebra crossing at the studio d".
    // Cutting first would count the two leading spaces.
    const QString password = typed.trimmed().left(30);
    show(0);
    EXPECT_EQ(lockState(), "Database Mode: UNLOCKED");
    EXPECT_EQ(control<QPushButton>("cmd_lock")->text(), "Lock");

    // The prompts must come in this order: confirm, enter, and a last message that repeats the
    // shortened password so the user can note it.
    prompts.expectMessage("Are you sure you wish to Lock this Database.", vb::vbOK)
        .expectInput("Enter a 30 Character Password.", typed)
        .expectMessage("Your PASSWORD is:\r\n" + password + "\r\n\r\n", vb::vbOK);
    control<QPushButton>("cmd_lock")->click();
    prompts.verifyAllShown();
    for (const ScriptedResponder::Shown& prompt : prompts.shown)
        EXPECT_EQ(prompt.hidden, prompt.kind == "input") << "the password is not shown as it is typed";
    // What is kept must fit the 30 character column and show no part of the typed word, whatever
    // its case.
    const QString stored = gDBSlots[0].PUZZSP;
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_LE(stored.size(), 30);
    EXPECT_FALSE(stored.contains("ebra", Qt::CaseInsensitive));
    EXPECT_EQ(lockState(), "Database Mode: LOCKED");
    EXPECT_EQ(control<QPushButton>("cmd_lock")->text(), "Un-Lock");
    // While the lock is on, the mode cannot be changed; unlocking gives both buttons back.
    EXPECT_FALSE(mode(0)->isEnabled());
    EXPECT_FALSE(mode(1)->isEnabled());

    // Three attempts follow: one character short, cancelled, and right apart from its case and
    // outer spaces. The first two must leave the stored lock as it was.
    prompts.expectInput("Enter your 30 Character Password.", password.chopped(1))
        .expectInput("Enter your 30 Character Password.", std::nullopt)
        .expectInput("Enter your 30 Character Password.", " " + password.toLower() + " ");
    control<QPushButton>("cmd_lock")->click();
    EXPECT_EQ(status.texts.last(), "Incorrect Password - Un-Lock Aborted!");
    control<QPushButton>("cmd_lock")->click();
    EXPECT_EQ(status.texts.last(), "Un-Lock Aborted!");
    EXPECT_EQ(gDBSlots[0].PUZZSP, stored);
    control<QPushButton>("cmd_lock")->click();
    prompts.verifyAllShown();
    EXPECT_TRUE(gDBSlots[0].PUZZSP.isEmpty());
    EXPECT_EQ(lockState(), "Database Mode: UNLOCKED");
    EXPECT_TRUE(mode(0)->isEnabled() && mode(1)->isEnabled());
}

TEST_F(PropsWindow, EveryAbortedLockStepLeavesTheDatabaseUnlockedWithItsStatus)
{
    show(0);
    // Each of the four clicks gets one step further: confirmation refused, blank password, entry
    // cancelled, and final message refused. The blank and the cancelled entry report the same
    // status.
    prompts.expectMessage("Are you sure you wish to Lock", vb::vbCancel)
        .expectMessage("Are you sure you wish to Lock", vb::vbOK)
        .expectInput("Enter a 30 Character Password.", "   ")
        .expectMessage("Are you sure you wish to Lock", vb::vbOK)
        .expectInput("Enter a 30 Character Password.", std::nullopt)
        .expectMessage("Are you sure you wish to Lock", vb::vbOK)
        .expectInput("Enter a 30 Character Password.", "secret")
        .expectMessage("Your PASSWORD is:", vb::vbCancel);
    for (int i = 0; i < 4; ++i)
        control<QPushButton>("cmd_lock")->click();
    prompts.verifyAllShown();
    // The whole list is compared, so an extra message fails as well as a missing one.
    EXPECT_EQ(status.texts, QStringList({"Lock Aborted!", "Invalid Password - Lock Aborted!",
                                         "Invalid Password - Lock Aborted!", "Lock Aborted!"}));
    EXPECT_TRUE(gDBSlots[0].PUZZSP.isEmpty());
    EXPECT_EQ(lockState(), "Database Mode: UNLOCKED");
}

TEST_F(PropsWindow, LockThatTheDatabaseCannotStoreIsRefused)
{
    // The column holds 20 characters. "secret" itself would fit, so it is the stored form of the
    // lock that has no room.
    gDBSlots[0].Path = makeLabelDatabase("narrow.CLD", 20);
    show(0);
    prompts.expectMessage("Are you sure you wish to Lock", vb::vbOK)
        .expectInput("Enter a 30 Character Password.", "secret")
        .expectMessage("Your PASSWORD is:", vb::vbOK)
        .expectMessage("no room to store a Password", vb::vbOK);
    control<QPushButton>("cmd_lock")->click();
    prompts.verifyAllShown();
    EXPECT_TRUE(gDBSlots[0].PUZZSP.isEmpty());
    EXPECT_EQ(lockState(), "Database Mode: UNLOCKED");
    EXPECT_EQ(status.texts.last(), "Lock Aborted!");
}

TEST_F(PropsWindow, ReactivationRefreshesTheLockButKeepsAnUnsavedGridTick)
{
    show(0);
    QApplication::setActiveWindow(window.get());
    control<QCheckBox>("Chk_GridMode(0)")->click();
    // A second window takes the activation away, so that the properties window can be activated
    // again below.
    QWidget picker;
    picker.show();
    QApplication::setActiveWindow(&picker);
    // Any text in this member counts as a lock. It is set behind the window's back, so only a
    // refresh on activation can show it, and reloading everything would lose the tick made above.
    gDBSlots[0].PUZZSP = "!locked elsewhere";
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(lockState(), "Database Mode: LOCKED");
    EXPECT_TRUE(control<QCheckBox>("Chk_GridMode(0)")->isChecked());
}

TEST_F(PropsWindow, PickedDefaultsAreKeptWithAnUnsavedGridTick)
{
    show(0);
    control<QCheckBox>("Chk_GridMode(1)")->click();
    QString picked;
    // The click on Cmd_Opts(1) waits for the picker to close, so the choice is queued first and
    // runs in the picker's event loop.
    QTimer::singleShot(0, [&] {
        auto* picker = window->findChild<QDialog*>("FM_LabType");
        ASSERT_TRUE(picker && picker->isVisible());
        auto* stock = picker->findChild<QAbstractButton*>("Cmd_Lab(3)");
        picked = stock->text();
        stock->click();
        picker->findChild<QPushButton*>("Cmd_Buttons(0)")->click();
    });
    control<QPushButton>("Cmd_Opts(1)")->click();
    // A failed assertion inside the timer leaves only the lambda; the empty text stops the test
    // here.
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(control<QLabel>("Lbl_DefData(1)")->text(), picked);
    EXPECT_TRUE(control<QCheckBox>("Chk_GridMode(1)")->isChecked());
    closeWindow();
    EXPECT_EQ(gDBSlots[0].SZZDCL, picked);
    EXPECT_EQ(gDBSlots[0].DZZALT, -1);
}

TEST_F(PropsWindow, UnreadableDatabaseClosesTheWindowWithoutTouchingTheSlot)
{
    // There is no file of this name in the test folder, so loading fails and the window has
    // nothing it may store.
    gDBSlots[0].Path = path("missing.CLD");
    gDBSlots[0].DZZVW = 3;
    show(0);
    // Gives the event loop time to carry out the close, which may not have happened yet when
    // show() returns.
    QTest::qWait(10);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(gErrRec.Source, "Data Admin Error");
    EXPECT_TRUE(gErrRec.Description.contains("missing.CLD"))
        << "the database's own cause: " << gErrRec.Description.toStdString();
    // View and rights keep their earlier values: closing after a failed load must not write the
    // unfilled controls back to the slot.
    EXPECT_EQ(gDBSlots[0].DZZVW, 3);
    EXPECT_EQ(gDBSlots[0].PUZZAA, -1);
}

}  // namespace
