/*
 * Drives the Signals window through its grids, lists and commands over a small slot database, then
 * checks the outcome in the window's view, in the widgets and by SQL on the same file. The start
 * state has to be in place before openWindow(): gSignalGotoPC picks the signal to show, and
 * gDBSlots[kSlot] supplies the path and the sort orders. Editing has to be switched on with
 * Command::AllowEdit before a cell, a colour or a preset can change. Handlers for modal dialogs,
 * popups and prompts are set up ahead of the action that raises them. Events are processed after
 * many row moves and closings, before the results are read.
 */
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gmock/gmock.h>

#include "core/M_ColourPick.h"
#include "core/data/M_ErrorLog.h"
#include "platform/ui/FlexGrid.h"
#include "signals/M_Signal.h"
#include "shell/F_Main.h"
#include "signals/window/SignalsWindowFixture.h"
#include "support/ModalAnswer.h"
#include "support/X11Keys.h"

namespace {

TEST_F(SignalsWindowTest, OpeningWithAPendingSignalShowsItOnTheFirstPageWithItsMembers)
{
    // The key is set before opening because opening uses it up: the window goes to that signal and
    // puts gSignalGotoPC back to 0, so a later opening is not sent there again.
    gSignalGotoPC = video;
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_EQ(window->windowTitle(), "'Signals': " + file);
    EXPECT_EQ(window->C1Tab1_Main->currentIndex(), 0);
    EXPECT_EQ(window->view().signal().pc, video);
    EXPECT_EQ(window->view().signal().name, "Video");
    EXPECT_EQ(gSignalGotoPC, 0);
    EXPECT_TRUE(window->tdbg_VirtInSig->isVisible());
    EXPECT_EQ(window->tdbg_VirtInSig->Caption(), "Virtual Signals included in Video");
    // The member grid names each member's virtual signal; one that is gone shows nothing.
    db->Execute("DELETE FROM SDB_ WHERE G_TZZPC = " + QString::number(chroma));
    // The window is already on Video, so after the list is reopened the row goes to 1 and back to
    // 0. The return is then a real row change, and the member grid is read after the DELETE.
    window->OpenSortSigs(0);
    window->tdbg_signals->setRow(1);
    window->tdbg_signals->setRow(0);
    QApplication::processEvents();
    DBGrid& members = *window->tdbg_VirtInSig;
    // Deleting the virtual signal leaves the member itself in place: there are still two rows, and
    // just the name in column 3 of the second is blank.
    ASSERT_EQ(members.gridModel()->rowCount(), 2);
    EXPECT_EQ(members.Columns(3).CellText(members.RowBookmark(0)), "[Y]");
    EXPECT_EQ(members.Columns(3).CellText(members.RowBookmark(1)), "");

    // A signal without members still shows the (empty) member grid.
    window->tdbg_signals->setRow(1);
    QApplication::processEvents();
    EXPECT_EQ(window->view().signal().pc, audio);
    EXPECT_TRUE(window->tdbg_VirtInSig->isVisible());
    EXPECT_EQ(window->tdbg_VirtInSig->gridModel()->rowCount(), 0);
}

// Signals another program renamed or deleted while the window is open, reached with Down: the
// window names what the file holds, and a deleted signal is no current signal with members.
TEST_F(SignalsWindowTest, SignalsAnotherProgramChangedOrDeletedShowWhatTheFileHolds)
{
    // The new signal lands on the row below Audio, so the first Down reaches the renamed signal
    // and the second reaches the deleted one.
    const qint32 zone = addSignal("Zone", "", 0, 0xF0F0F0);
    gSignalGotoPC = video;
    ASSERT_NE(openWindow(), nullptr);
    ASSERT_EQ(window->view().signal().name, "Video");

    // The test's own connection stands for the other program.
    db->Execute("UPDATE SD_ SET NA = 'Audio 2' WHERE G_TZZPC = " + QString::number(audio));
    db->Execute("DELETE FROM SD_ WHERE G_TZZPC = " + QString::number(zone));
    QWidget* keys = window->tdbg_signals->splitView(0);
    QTest::keyClick(keys, Qt::Key_Down);
    QApplication::processEvents();
    // The window was open before the UPDATE ran, so the name "Audio 2" can only come from a read
    // made on arriving at the row.
    EXPECT_EQ(window->view().signal().pc, audio);
    EXPECT_EQ(window->view().signal().name, "Audio 2");
    EXPECT_EQ(window->tdbg_VirtInSig->Caption(), "Virtual Signals included in Audio 2");

    // Zone still has a row in the grid, which was filled before the DELETE, so Down can land on a
    // signal the file no longer holds.
    QTest::keyClick(keys, Qt::Key_Down);
    QApplication::processEvents();
    // Keys of existing signals start at 1, so a key below 1 stands for no current signal. The
    // member grid is hidden then, unlike for a signal that merely has no members.
    EXPECT_LT(window->view().signal().pc, 1) << "a deleted signal is no current signal";
    EXPECT_FALSE(window->tdbg_VirtInSig->isVisible());
}

// Printing all signals after another program deleted one of them: the list shows, of the signals
// the file holds.
TEST_F(SignalsWindowTest, PrintingAllSignalsPassesOverOneAnotherProgramDeleted)
{
    // Audio is deleted after the window has read its list, so the printing starts from a grid that
    // still shows a signal the file lacks.
    gSignalGotoPC = video;
    ASSERT_NE(openWindow(), nullptr);
    // The test's own connection stands for the other program.
    db->Execute("DELETE FROM SD_ WHERE G_TZZPC = " + QString::number(audio));
    window->tdbg_signals->setFocus();
    QApplication::setActiveWindow(main.get());
    bool previewed = false;
    // The handler has to be waiting before the command is given, because the modal preview holds
    // up the command until it is closed. It rejects whatever dialog appears, but only one named
    // GridListPreview sets previewed.
    WhenModal<QDialog>([&previewed](QDialog& dialog) {
        previewed = dialog.objectName() == "GridListPreview";
        dialog.reject();
    });
    // The popup's answer is also arranged beforehand, since the menu opens while the print command
    // is running.
    answerPopup("Print All Items");
    command(Command::PrintLabels);
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(main->promptLabel()->text().contains("Record is deleted"))
        << main->promptLabel()->text().toStdString();
    // An empty log shows that the missing signal was passed over and not handled as an error.
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

// Checks which colours occur in the cell, not where they are, so the test does not depend on the
// exact place or thickness of the line.
TEST_F(SignalsWindowTest, ThePreviewDrawsTheLineColourAcrossTheBackColour)
{
    // With both colours NULL, Audio has to be drawn in the default pair, while Video keeps its
    // stored colours for comparison.
    db->Execute("UPDATE SD_ SET AC = NULL, BC = NULL WHERE G_TZZPC = " + QString::number(audio));
    openWindow();
    QApplication::processEvents();
    DBGrid& grid = *window->tdbg_signals;
    const QImage image = grid.viewport()->grab().toImage();
    // Collects the distinct colours in the column 4 cell of a row. Cell positions are used
    // directly as image pixels, which needs a device pixel ratio of 1.
    const auto coloursIn = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 4));
        QSet<QRgb> colours;
        // QRect's bottom() and right() are the last pixels inside the rectangle, so both loops run
        // up to and including them. The mask drops the alpha byte, which would otherwise make the
        // value differ from a plain 0xRRGGBB.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                colours.insert(image.pixel(x, y) & 0xFFFFFF);
        return colours;
    };
    // Video: a red line (BGR 0x0000FF) on green; Audio, with no colours stored: black on light grey.
    EXPECT_TRUE(coloursIn(0).contains(0xFF0000));
    // The image gives red in the high byte and the file stores it in the low byte, so the stored
    // 0x0000FF is looked for as 0xFF0000; green reads the same either way.
    EXPECT_TRUE(coloursIn(0).contains(0x00FF00));
    EXPECT_TRUE(coloursIn(1).contains(0x000000));
    EXPECT_TRUE(coloursIn(1).contains(0xF0F0F0));
}

TEST_F(SignalsWindowTest, TheColourButtonWorksOnlyWhileEditingAndStoresTheChosenColours)
{
    openWindow();
    int asked = 0;
    // The handler takes the place of the colour dialog. It first checks what the window passes in,
    // including Video's stored line colour, then fills in the answer; OCancel = false makes that
    // answer count as accepted.
    ColourPickerSet([&asked](ColourPickRequest& request) {
        ++asked;
        EXPECT_EQ(request.ICaption, "Set Colours for Video");
        EXPECT_EQ(request.IMode, 1);
        EXPECT_EQ(request.IOFGColour, 0x0000FF);
        EXPECT_EQ(request.IMatchWithStr, "Match with Existing Signal");
        request.IOFGColour = 0x123456;
        request.IOBGColour = 0xFFFFFF;
        request.IOMatchWithPC = 77;
        request.OCancel = false;
    });
    // While browsing, the button must not lead to the picker at all, so the handler's count stays
    // at 0.
    emit window->tdbg_signals->ButtonClick(3);
    EXPECT_EQ(asked, 0);
    // Counter 11 is followed by difference, so its starting value does not matter: switching to
    // editing adds one and storing the colours adds another.
    const qint32 changes = counter(11);
    command(Command::AllowEdit);
    EXPECT_TRUE(window->view().editMode());
    EXPECT_EQ(counter(11), changes + 1);
    emit window->tdbg_signals->ButtonClick(4);
    // The handler holds a reference to the local variable asked, so it is taken out before the
    // test returns.
    ColourPickerSet({});
    EXPECT_EQ(asked, 1);
    // count() returns the single number a query yields, so it serves here to read a stored colour
    // as well as to count rows.
    EXPECT_EQ(count("SELECT AC FROM SD_ WHERE G_TZZPC = " + QString::number(video)), 0x123456);
    EXPECT_EQ(count("SELECT BC FROM SD_ WHERE G_TZZPC = " + QString::number(video)), 0xFFFFFF);
    // The match key the picker handed back is kept in the slot as it came, beside the key of the
    // signal whose colours were set.
    EXPECT_EQ(gDBSlots[kSlot].SignalColourMatchPC, 77);
    EXPECT_EQ(gDBSlots[kSlot].CSIG, video);
    EXPECT_EQ(counter(11), changes + 2);
    // Storing the colours must not move the window off the signal being edited.
    EXPECT_EQ(window->view().signal().pc, video);
}

// Follows the name column through both modes: a browsing grid answers typing with a beep and no
// change, an editing grid writes the typed name on leaving the row.
TEST_F(SignalsWindowTest, BrowsingRefusesTypingButTabStillMoves)
{
    openWindow();
    ScriptedResponder responder;
    DBGrid& grid = *window->tdbg_signals;
    grid.setFocus();
    grid.setCol(3);
    QTest::keyClicks(&grid, "xy");
    QApplication::processEvents();
    // One beep for each of the two refused letters. The count is still 2 after Tab, which shows
    // that moving is not refused along with typing.
    EXPECT_EQ(responder.beeps, 2);
    EXPECT_FALSE(grid.DataChanged());
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE NA = 'Video'"), 1);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(responder.beeps, 2);

    // Editing, a typed name is written when the row changes.
    command(Command::AllowEdit);
    grid.setFocus();
    grid.setCol(3);
    QTest::keyClicks(&grid, "Z");
    // Return goes to the cell editor when one is open, since the editor and not the grid holds the
    // typed text.
    QTest::keyClick(grid.editorWidget() ? grid.editorWidget() : &grid, Qt::Key_Return);
    // Return only ends the cell edit; moving to another row is what sends the changed record to
    // the file.
    grid.setRow(1);
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE NA = 'Z'"), 1);
}

// Each of the window's three grids, given the focus with no cell chosen: a typed key opens its
// editor on a column the user sees and may change, and Down stores what was typed there.
class SignalsTypingTest : public SignalsWindowTest {
protected:
    // Runs the same steps on the three grids, given the focus by mouse or as if by Tab. An ASSERT
    // in here ends only this helper, which does no harm because the tests that call it do nothing
    // afterwards.
    void typeIntoEachGrid(bool byClick)
    {
        // One grid to type into: the tab page it is on, the window member that points to it, and a
        // query that counts the rows holding the typed Q. Members and signals share the table SD_
        // and are told apart by CA, 1 for members and 0 for signals.
        struct GridCase {
            const char* name;
            int page;
            // A pointer to member, because the table of cases is built before the window exists;
            // it is resolved against the open window inside the loop.
            DBGrid* f_signals::*grid;
            const char* storedCount;
        };
        // The members first: Down in the signals grid moves on to a signal without members.
        const GridCase cases[] = {
            {"members", 0, &f_signals::tdbg_VirtInSig, "SELECT count(*) FROM SD_ WHERE CA = 1 AND NO = 'Q'"},
            {"signals", 0, &f_signals::tdbg_signals, "SELECT count(*) FROM SD_ WHERE CA = 0 AND NA = 'Q'"},
            {"virtual signals", 1, &f_signals::tdbg_virtuals, "SELECT count(*) FROM SDB_ WHERE NA = 'Q'"},
        };
        ScriptedResponder prompts;
        gSignalGotoPC = video;
        ASSERT_NE(openWindow(), nullptr);
        command(Command::AllowEdit);
        QApplication::setActiveWindow(main.get());
        for (const GridCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The page has to be in front first, as a grid on a page behind is not visible and
            // cannot take the focus.
            window->C1Tab1_Main->setCurrentIndex(c.page);
            QApplication::processEvents();
            DBGrid& grid = *(window->*c.grid);
            ASSERT_TRUE(grid.isVisible());
            // The click falls 5 pixels from the left and 3 above the bottom of the viewport,
            // beside the cells, so it gives the focus without choosing a cell.
            if (byClick)
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, grid.viewport()->height() - 3));
            else
                grid.setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(grid.hasFocus());
            QTest::keyClick(&grid, Qt::Key_Q, Qt::NoModifier);
            ASSERT_NE(grid.editorWidget(), nullptr) << "no editor opened";
            // Without a chosen cell the current column could be a hidden or locked one, where the
            // typed text would be out of sight or not allowed. The grid has to settle on a usable
            // column before its editor opens.
            EXPECT_TRUE(grid.Columns(grid.Col()).Visible()) << "the editor opened on hidden column " << grid.Col();
            EXPECT_FALSE(grid.Columns(grid.Col()).Locked());
            EXPECT_TRUE(grid.editorWidget()->isVisible());
            // The key goes to the editor, as it would for a user who is typing. Down has to end
            // the edit and leave the row, which writes the record that the query then counts.
            QTest::keyClick(grid.editorWidget(), Qt::Key_Down);
            QApplication::processEvents();
            EXPECT_EQ(count(c.storedCount), 1);
        }
    }
};

TEST_F(SignalsTypingTest, TypingAfterTabLandsInAShownColumn) { typeIntoEachGrid(false); }

TEST_F(SignalsTypingTest, TypingAfterAClickBesideTheCellsLandsInAShownColumn) { typeIntoEachGrid(true); }

// A signal's name cell takes what every name box takes: no character past U+00FF, and no more
// characters than the name field holds.
TEST_F(SignalsWindowTest, ASignalNameCellTakesWhatANameCanHold)
{
    // The text has 41 characters, so it runs past the 30 the field holds. The part kept is
    // "Programme feed to the lecture " with its closing blank, which must come back from the file
    // too.
    const QString name40 = QStringLiteral("Programme feed to the lecture hall west 1");
    const int nameLength = 30;  // SD_.NA
    ScriptedResponder prompts;
    gSignalGotoPC = video;
    ASSERT_NE(openWindow(), nullptr);
    command(Command::AllowEdit);
    DBGrid& grid = *window->tdbg_signals;
    grid.setFocus();
    grid.setRow(0);
    grid.setCol(3);
    QTest::keyClicks(&grid, "L");
    auto* editor = qobject_cast<QLineEdit*>(grid.editorWidget());
    ASSERT_NE(editor, nullptr);
    TypeKeys(editor, QString::fromUtf8("\xc5\x81\xc3\xb3\x64\xc5\xba"));
    EXPECT_EQ(editor->text(), "Ld");
    // With everything selected, the first typed character replaces the earlier text, so the length
    // limit is measured from an empty box.
    editor->selectAll();
    QTest::keyClicks(editor, name40);
    EXPECT_EQ(editor->text(), name40.left(nameLength));
    // Down leaves the row, so the name is stored before the query reads it.
    QTest::keyClick(editor, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(scalar(*db, "SELECT NA FROM SD_ WHERE G_TZZPC = " + QString::number(video)).toString(),
              name40.left(nameLength));
}

TEST_F(SignalsWindowTest, DeleteEditsASignalCellAsBackspaceDoes)
{
    // The typed Z is only there to open the editor. Its text is then replaced by Video with the
    // cursor at the start, where Backspace would have nothing to remove but Delete takes the V.
    openWindow();
    command(Command::AllowEdit);
    DBGrid& grid = *window->tdbg_signals;
    grid.setFocus();
    grid.setCol(3);
    QTest::keyClicks(&grid, "Z");
    auto* editor = qobject_cast<QLineEdit*>(grid.editorWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Video");
    editor->setCursorPosition(0);
    PressX11Delete(editor);
    EXPECT_EQ(editor->text(), "ideo");
    // Escape drops the edit, so the shortened name is not left pending when the window goes away.
    QTest::keyClick(editor, Qt::Key_Escape);
}

// lst_data[0] is one list shared by the attribute columns and filled for the column whose button
// was pressed; lst_data[1] holds the virtual signals.
TEST_F(SignalsWindowTest, MemberDropDownsOfferThePresetsOfTheirAttributeOnlyWhileEditing)
{
    openWindow();
    DBGrid& members = *window->tdbg_VirtInSig;
    members.setCol(5);
    emit members.ButtonClick(5);
    EXPECT_FALSE(window->lst_data[0]->isVisible());

    command(Command::AllowEdit);
    members.setRow(0);
    members.setCol(7);
    emit members.ButtonClick(7);
    QListWidget& list = *window->lst_data[0];
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), "PAL");
    // A second press of the same button closes the list again.
    emit members.ButtonClick(7);
    EXPECT_FALSE(list.isVisible());

    members.setCol(5);
    emit members.ButtonClick(5);
    // The same list now holds a different entry: PAL for column 7 has given way to Analog for
    // column 5, so nothing is left over from the last opening.
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), "Analog");
    members.setFocus();
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the list widget itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(members.Columns(5).Text(), "Analog");
    EXPECT_EQ(window->focusWidget(), &members) << "a pick leaves the keys with the grid";

    // The virtual signal list sets the member's virtual signal.
    members.setCol(3);
    emit members.ButtonClick(3);
    QListWidget& virtuals = *window->lst_data[1];
    ASSERT_TRUE(virtuals.isVisible());
    // value(0) gives a null pointer when nothing matches, so a missing entry fails at the check
    // below and not by reading past the end of the result.
    QListWidgetItem* spareItem = virtuals.findItems("[SPARE]", Qt::MatchExactly).value(0);
    ASSERT_NE(spareItem, nullptr);
    QTest::mouseClick(virtuals.viewport(), Qt::LeftButton, {}, virtuals.visualItemRect(spareItem).center());
    // A pick changes only the grid's cell. Update() writes the row, and until then the queries
    // below would read the old values.
    ASSERT_TRUE(members.Update());
    const QString member = QString::number(window->view().member().pc);
    EXPECT_EQ(count("SELECT BPC FROM SD_ WHERE G_TZZPC = " + member), spare);
    EXPECT_EQ(scalar(*db, "SELECT SY FROM SD_ WHERE G_TZZPC = " + member).toString(), "Analog");
}

// The member's virtual signal cell takes no text of its own: typed letters open its list on the
// first virtual signal they begin (brackets or not), letters that begin none are said and dropped,
// Esc closes the list with the cell as it was, Enter picks, and Save stores the pick.
TEST_F(SignalsWindowTest, TheVirtualSignalCellFindsAVirtualSignalByTypedLetters)
{
    openWindow();
    command(Command::AllowEdit);
    QApplication::setActiveWindow(main.get());
    DBGrid& members = *window->tdbg_VirtInSig;
    members.setRow(0);
    members.setCol(3);
    members.setFocus();
    const QString before = members.Columns(3).Text();
    QListWidget& list = *window->lst_data[1];

    // A small c without its bracket is enough to find "[C]", so both the case and the opening
    // bracket can be left out.
    QTest::keyClicks(&members, "c");
    ASSERT_TRUE(list.isVisible()) << "a typed letter opened no list";
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.currentItem()->text(), "[C]");
    QTest::keyClick(&members, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(members.Columns(3).Text(), before);
    EXPECT_FALSE(members.DataChanged());

    // Typed letters add up to one search text: "[sp" is matched as a whole against the start of
    // the names.
    QTest::keyClicks(&members, "[sp");
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.currentItem()->text(), "[SPARE]");
    // The label is emptied first, so that the message read afterwards can only come from the next
    // key.
    main->promptLabel()->clear();
    // The message quotes the text with the refused x in it, "[spx", while the list stays on the
    // entry that "[sp" had found.
    QTest::keyClick(&members, Qt::Key_X);
    EXPECT_TRUE(main->promptLabel()->text().contains("No Virtual Signal begins with \"[spx\""))
        << main->promptLabel()->text().toStdString();
    EXPECT_EQ(list.currentItem()->text(), "[SPARE]");
    QTest::keyClick(&members, Qt::Key_Return);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(members.Columns(3).Text(), "[SPARE]");
    // Save is sent to whichever widget has the focus after the pick, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    const QString member = QString::number(window->view().member().pc);
    EXPECT_EQ(count("SELECT BPC FROM SD_ WHERE G_TZZPC = " + member), spare);
}

// SyncFix() is called directly in place of an activation. The current signal is followed by its
// key, not by its row, so added signals must not change it.
TEST_F(SignalsWindowTest, AnotherWindowsChangeIsReadAtEveryActivationKeepingTheCurrentSignal)
{
    openWindow();
    window->tdbg_signals->setRow(1);
    QApplication::processEvents();
    ASSERT_EQ(window->view().signal().pc, audio);
    addSignal("Aardvark", "", 0, 0);
    SyncCounters other;
    SYNC_GetAll(kSlot, other);
    // The first added signal is announced through the sync counters, as another window would do
    // it.
    SYNC_Bump(kSyncSignalsAdded, kSlot, other);
    window->SyncFix();
    EXPECT_EQ(window->tdbg_signals->gridModel()->rowCount(), 3);
    EXPECT_EQ(window->view().signal().pc, audio);
    addSignal("Zebra", "", 0, 0);
    // This time no counter is raised, yet the new row has to appear: the list is read again
    // whether or not a change was announced.
    window->SyncFix();
    EXPECT_EQ(window->tdbg_signals->gridModel()->rowCount(), 4);
}

TEST_F(SignalsWindowTest, ClosingKeepsTheOrdersAndWritesEditedPresetsOnly)
{
    gDBSlots[kSlot].SRT = " order by NA desc";
    // The text is no sort order, so the window must not use it: the order in the view stays empty,
    // the refusal is recorded with the text itself, and closing writes the empty order back to the
    // slot. The valid order in SRT is kept.
    gDBSlots[kSlot].ST = "; DROP TABLE SDB_";
    openWindow();
    EXPECT_EQ(window->view().signalOrder(), " order by NA desc");
    EXPECT_EQ(window->view().virtualOrder(), "");
    EXPECT_EQ(window->view().signal().name, "Video");
    EXPECT_EQ(gErrRec.Source, "f_signals ST");
    EXPECT_TRUE(gErrRec.Description.contains("; DROP TABLE SDB_"));
    // The highest preset key stands for "nothing written": it would rise if closing added preset
    // rows under new keys.
    const qint32 before = count("SELECT max(G_TZZPC) FROM SDP_");
    SlotWindowUnload(window);
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT max(G_TZZPC) FROM SDP_"), before);
    EXPECT_EQ(gDBSlots[kSlot].ST, "");
    EXPECT_EQ(gDBSlots[kSlot].CSIG, video);
    EXPECT_TRUE(gSlotForms[kSlot].Signals.isNull());

    openWindow();
    window->C1Tab1_Main->setCurrentIndex(2);
    command(Command::AllowEdit);
    window->VSFG_SigPresets->Select(1, 4);
    command(Command::RecordAddNew);
    window->VSFG_SigPresets->setEditText("Digital");
    // The change mark is set by hand here, since setEditText() puts the text in without a key
    // press. The test that pastes into a cell leaves the mark alone.
    window->presets().PstChanged = true;
    window->VSFG_SigPresets->setEditActive(false);
    SlotWindowUnload(window);
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT count(*) FROM SDP_ WHERE NA = 'Digital' AND MO <> 0"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SDP_"), 4);
    EXPECT_TRUE(gDBSlots[kSlot].Placement[kPlaceSignals].Width > 0);
}

// A paste through the cell editor's own menu is no key press; the preset it makes is kept all the
// same.
TEST_F(SignalsWindowTest, APresetChangedWithoutAKeyPressIsWrittenAtClose)
{
    openWindow();
    window->C1Tab1_Main->setCurrentIndex(2);
    command(Command::AllowEdit);
    FlexGrid& presets = *window->VSFG_SigPresets;
    presets.Select(1, 2);
    presets.EditCell();
    ASSERT_TRUE(presets.EditActive());
    auto* editor = presets.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setText("Pasted");
    editor->paste();
    // Ending the edit moves the pasted text from the editor into the grid, where closing the
    // window finds it.
    presets.setEditActive(false);
    SlotWindowUnload(window);
    QApplication::processEvents();
    // A name entered in column 2 is stored with FM set, where column 4 gave MO.
    EXPECT_EQ(count("SELECT count(*) FROM SDP_ WHERE NA = 'Pasted' AND FM <> 0"), 1);
}

}  // namespace

// A slot's file that no longer opens (its folder gone) is said for each list with its cause, and
// leaves the window open but unloaded instead of working on no connection.
TEST_F(SignalsWindowTest, AFileThatNoLongerOpensIsSaidAndLeavesTheWindowUnloaded)
{
    // The real path is kept and put back at the end, so that whatever runs after the test body
    // finds the slot pointing to its own file.
    const QString kept = gDBSlots[kSlot].Path;
    gDBSlots[kSlot].Path = QDir(QDir::tempPath()).filePath("no such folder/signals.CLD");
    ScriptedResponder responder;
    // The same message is expected twice, once for each of the two lists that fail to load.
    responder.expectMessage("is not a valid path").expectMessage("is not a valid path");
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_FALSE(window->view().loaded());
    // The virtual signals' failure is the one left in gErrRec at the end of opening.
    EXPECT_EQ(gErrRec.Source, "f_signals dat_virtuals_Error");
    gDBSlots[kSlot].Path = kept;
}
