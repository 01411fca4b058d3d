/*
 * Drives the equipment window through its grid, buttons, popups and keys, and checks the result in
 * the database, the slot record and the widgets beside the grid. A test adds its equipment and
 * cables before openWindow, because the grid reads its rows at opening. A later change made in SQL
 * reaches the window through a refresh, an activation after a counter was bumped, or a move to the
 * changed row. Answers to popups and modal dialogs are set up before the action that opens them,
 * since that action does not return until they have closed.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

#include "core/M_ColourPick.h"
#include "core/data/M_Sync.h"
#include "equipment/window/EquipmentWindowFixture.h"
#include "equipment/M_EQGrid.h"
#include "equipment/fm_EqProp.h"
#include "equipment/fm_equdoc.h"
#include "equipment/m_equipment.h"
#include "labels/grid/F_CLGrid.h"
#include "notes/NoteItCommand.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"
#include "support/X11Keys.h"
#include "shell/F_Main.h"

namespace {

// One value typed into a cell, with the value the database must hold afterwards. The type of
// `stored` picks the comparison: a QString is compared as text, anything else as a whole number. A
// null `prompt` means that the status prompt must stay empty.
struct CellCheckCase {
    int column;
    QString typed;
    QVariant stored;
    const char* prompt;
};

// Makes the window's grid editable, as Allow Editing does, and stands it on equipment `key`.
DBGrid& editOn(f_Equipment& window, qint32 key)
{
    DBGrid& grid = *window.tdbg_Equip;
    window.model().setEditing(true);
    window.EQGridEditColours();
    // The click comes last, so the caller gets a grid that already stands on `key` and has just a
    // column to choose.
    clickRowOf(grid, key);
    return grid;
}

// Row 0 is the panel's heading row; its back colour carries the state of the count in that column.
QColor headingColour(FlexGrid& panel, int col)
{
    return panel.Cell(FlexCellSetting::BackColor, 0, col).value<QColor>();
}

// Three ratios of used to defined give three states: 2 of 1 is over, 1 of 1 is full and 1 of 3
// leaves ports to spare. Each has its own colour, so a mix-up of columns shows as well.
TEST_F(EquipmentWindowTest, TheIOPanelShowsUsedAndDefinedCountsInTheColoursOfTheirStates)
{
    // The last three arguments are the defined inputs, outputs and bidirectional ports, which row
    // 2 of the panel must show as 1, 1 and 3.
    const qint32 amp = addEquipment("Amp", "", 1, 1, 3);
    const qint32 source = addEquipment("Source");
    const qint32 empty = addEquipment("Spare");
    // With flow 1 a cable counts as an output of its first item and an input of its second, so the
    // amp's place in the call decides which count grows. Flow 0 counts as bidirectional.
    addCable(source, amp, 1);  // two inputs used of one: over
    addCable(source, amp, 1);
    addCable(amp, source, 1);  // one output of one: full
    addCable(amp, source, 0);  // one bidirectional port of three: spare
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "equip.CLD");

    clickRowOf(*window->tdbg_Equip, amp);
    EXPECT_EQ(window->model().current().pc, amp);
    EXPECT_EQ(window->model().current().name, "Amp");
    FlexGrid& panel = *window->VSFG_IOData;
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(window->lbl_statEqName->isVisible());
    EXPECT_EQ(window->lbl_statEqName->text(), "Amp");
    const char* const used[] = {"2", "1", "1"};
    const char* const defined[] = {"1", "1", "3"};
    // Colours are in VB order, red in the lowest byte: 0x5BCDFF is red FF, green CD and blue 5B,
    // and 0xE8 is a plain red.
    const qint32 colours[] = {0xE8, 0x5BCDFF, 0x00CE00};
    // Column 0 holds the row captions, so count i stands in column i + 1, with the used figures in
    // row 1 and the defined ones in row 2.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel.TextMatrix(1, i + 1), used[i]) << i;
        EXPECT_EQ(panel.TextMatrix(2, i + 1), defined[i]) << i;
        EXPECT_EQ(headingColour(panel, i + 1), VbColorToQColor(colours[i])) << i;
    }
    EXPECT_EQ(panel.TextMatrix(1, 0), "QZF:");
    EXPECT_EQ(panel.TextMatrix(2, 0), "Defined:");
    // The figures show without a frame around the panel's current cell.
    const QImage picture = panel.viewport()->grab().toImage();
    // The point probed lies one pixel inside the cell's left edge at mid height, which a frame
    // around the cell would cross.
    const QRect cell = panel.visualRect(panel.currentIndex());
    EXPECT_NE(picture.pixelColor(cell.left() + 1, cell.center().y()), QColor(Qt::black));
    // The insert-mode frame's title and label show whole.
    const QFontMetrics metrics(window->Frm_AudioAdd->font());
    // The metrics come from the frame's font and measure the label too, so the second check holds
    // as long as the label shares that font.
    EXPECT_LT(metrics.horizontalAdvance(window->Frm_AudioAdd->title()), window->Frm_AudioAdd->width());
    EXPECT_LE(metrics.horizontalAdvance(window->lbl_auto->text()), window->lbl_auto->width());

    // Nothing connected and nothing defined: full.
    clickRowOf(*window->tdbg_Equip, empty);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(headingColour(panel, i), VbColorToQColor(0x5BCDFF));
}

// A cable tied to the current item in another window shows in the panel's counts when the
// equipment window is active again.
TEST_F(EquipmentWindowTest, TheIOPanelFollowsACableTiedInAnotherWindow)
{
    const qint32 amp = addEquipment("Amp", "", 2);
    const qint32 source = addEquipment("Source");
    // Both ends are 0, so the cable is tied to nothing and the amp starts with no used input.
    addCable(0, 0, 1);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    clickRowOf(*window->tdbg_Equip, amp);
    FlexGrid& panel = *window->VSFG_IOData;
    ASSERT_EQ(panel.TextMatrix(1, 1), "0");

    // Another window has to be active in between; activating a subwindow that is active already
    // would be no change and would bring no activation.
    F_CLGrid* grid = openGrid();
    ASSERT_NE(grid, nullptr);
    // The tie is written in SQL behind the window's back, so the counter bumped next is the sign
    // that its figures are out of date.
    db->Execute("UPDATE A SET LZZAPPI = ?, LZZBPPI = ?", {source, amp}, dao::dbFailOnError);
    SyncCounters gridCopy;
    // The bump goes through a counter copy of the test's own, not the window's. The window's copy
    // therefore falls behind, as it would after a change made in another window.
    SYNC_Bump(kSyncLabelFields, kSlot, gridCopy);
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(SlotWindowFrame(window)));
    QApplication::processEvents();
    EXPECT_EQ(panel.TextMatrix(1, 1), "1");
}

// With no rows the model's current key is below 1, and the name label and I/O panel stay hidden.
// The schematic button then writes -1 to EquipCurrentPC, while DZZCEPC keeps the 42 put there
// before opening.
TEST_F(EquipmentWindowTest, AnEmptyListHasNoCurrentItemAndTheSchematicButtonForgetsTheRemembered)
{
    gDBSlots[kSlot].DZZCEPC = 42;
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_LT(window->model().current().pc, 1);
    EXPECT_FALSE(window->lbl_statEqName->isVisible());
    EXPECT_FALSE(window->VSFG_IOData->isVisible());
    window->cmd_local[0]->click();
    EXPECT_EQ(gDBSlots[kSlot].EquipCurrentPC, -1);
    EXPECT_EQ(gDBSlots[kSlot].DZZCEPC, 42);
}

// The mend rules of typed values: a defined count that is no number becomes 0, characters the
// key filter refuses in a text become blanks; each says so in the status prompt.
// The help button shows the question mark that the program's other help buttons show, not
// the style's ringed help picture.
TEST_F(EquipmentWindowTest, TheHelpButtonShowsAQuestionMark)
{
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    // QIcon offers no comparison, so both icons are drawn at 32 by 32 and their pixels compared.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    // cmd_local holds the schematic button at 0, the settings button at 1 and the help button at
    // 2.
    QToolButton* help = window->cmd_local[2];
    EXPECT_EQ(picture(help->icon()), picture(help->style()->standardIcon(QStyle::SP_MessageBoxQuestion)));
}

// Update must succeed in each case, because the check mends a bad value and lets the save go on.
// "12x" becomes 0, not 12; thirteen digits become 0; twelve digits still pass, so "000000000042"
// is stored as 42; and "a*b?c" keeps its length, with a blank for each refused character.
TEST_F(EquipmentWindowTest, TheCellCheckMendsValuesInsteadOfRefusingThem)
{
    const qint32 rack = addEquipment("Rack", "", 4);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    DBGrid& grid = editOn(*window, rack);

    const CellCheckCase cases[] = {
        {7, "", 0, "Please enter a number"},
        {7, "12x", 0, "Please enter a number"},
        {9, "1234567890123", 0, "Too many digits in number"},
        {11, "000000000042", 42, nullptr},
        {2, "a*b?c", "a b c", "Invalid characters replaced with spaces"},
    };
    for (const CellCheckCase& c : cases) {
        // A message left by the case before could pass for this one's, or spoil the case that
        // expects none.
        main->promptLabel()->clear();
        grid.setCol(c.column);
        grid.setEditActive(true);
        // The text is set in one go and not typed, so characters that the key filter would stop
        // still reach the cell check.
        grid.Columns(c.column).setText(c.typed);
        QTest::keyClick(grid.editorWidget(), Qt::Key_Return);
        ASSERT_TRUE(grid.Update()) << c.column;
        // gEQColField gives the database field behind a grid column; the check reads the stored
        // row, not what the grid shows.
        const QVariant stored = equipmentValue(gEQColField[size_t(c.column)], rack);
        if (c.stored.typeId() == QMetaType::QString)
            EXPECT_EQ(stored.toString(), c.stored.toString()) << c.typed.toStdString();
        else
            EXPECT_EQ(stored.toLongLong(), c.stored.toLongLong()) << c.typed.toStdString();
        if (c.prompt)
            EXPECT_EQ(main->promptLabel()->text(), c.prompt) << c.typed.toStdString();
        else
            EXPECT_EQ(main->promptLabel()->text(), "");
    }
}

// A name typed over a cell and ended with Enter is kept pending as leaving the cell keeps it: the
// next Down, Up or Save (Ctrl+S, through the main window) stores it, and Save is offered while
// it is pending.
TEST_F(EquipmentWindowTest, ANameEndedWithEnterIsStoredByDownUpOrSave)
{
    addEquipment("Alpha");
    // The edited item sorts between two others, so both Down and Up have a row to move to. Leaving
    // the row is what stores the name in those two cases.
    const qint32 middle = addEquipment("Bravo");
    addEquipment("Charlie");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ends[] = {{"Down", Qt::Key_Down, Qt::NoModifier},
                {"Up", Qt::Key_Up, Qt::NoModifier},
                {"Ctrl+S", Qt::Key_S, Qt::ControlModifier}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        DBGrid& grid = editOn(*window, middle);
        // The keys go to the application's focus widget, which is null unless the window is active
        // and one of its widgets has the focus.
        QApplication::setActiveWindow(window->window());
        grid.setCol(0);
        grid.setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The focus widget is asked for again at each key, because the first one opens the cell's
        // editor and the rest belong there.
        for (const char typed : QByteArray("Bravo 2"))
            QTest::keyClick(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(main->menuItem("MR", 0)->isEnabled()) << "Save is offered for the pending name";
        QTest::keyClick(QApplication::focusWidget(), end.key, end.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(equipmentValue("TEQNA", middle).toString(), QString("Bravo 2"));
        EXPECT_FALSE(grid.DataChanged());
        // The old name goes back into the table and the grid is read again. Otherwise "Bravo 2"
        // would already be stored when the next ending is tried, and its check would pass without
        // any save.
        db->Execute("UPDATE TEQ SET TEQNA = 'Bravo' WHERE G_TZZPC = ?", {middle}, dao::dbFailOnError);
        window->dat_equip->Refresh();
    }
}

// A name still being typed in its cell is a pending change too: Save is offered from the first key
// and Ctrl+S stores what the cell shows.
TEST_F(EquipmentWindowTest, ANameStillBeingTypedIsStoredBySave)
{
    const qint32 rack = addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    DBGrid& grid = editOn(*window, rack);
    QApplication::setActiveWindow(window->window());
    grid.setCol(0);
    grid.setFocus();
    for (const char typed : QByteArray("Rack 2"))
        QTest::keyClick(QApplication::focusWidget(), typed);
    QApplication::processEvents();
    // No Return was sent. If the editor had closed, the name would be pending as in the test
    // before, and this case would go untested.
    ASSERT_NE(grid.editorWidget(), nullptr) << "the cell is still being typed in";
    EXPECT_TRUE(main->menuItem("MR", 0)->isEnabled()) << "Save is offered while the name is typed";
    // The shortcut is sent to the cell's editor, which has the focus, and has to reach the main
    // window's Save from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(equipmentValue("TEQNA", rack).toString(), QString("Rack 2"));
    EXPECT_FALSE(grid.DataChanged());
}

// Column 2 stands for the text cells and column 7 for the count cells. With the cursor in front of
// "123", Delete takes the 1 and leaves "23"; a cell that refused the key would still show "123".
TEST_F(EquipmentWindowTest, DeleteEditsTheTextAndTheCountCellsAsBackspaceDoes)
{
    const qint32 rack = addEquipment("Rack", "", 4);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    DBGrid& grid = editOn(*window, rack);
    for (const int column : {2, 7}) {
        grid.setCol(column);
        grid.setEditActive(true);
        grid.Columns(column).setText("123");
        auto* editor = qobject_cast<QLineEdit*>(grid.editorWidget());
        ASSERT_NE(editor, nullptr) << column;
        editor->setCursorPosition(0);
        PressX11Delete(editor);
        EXPECT_EQ(editor->text(), "23") << column;
        // Escape drops the edit, so the next column starts without an open editor or a pending
        // value.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// While browsing, the character key beeps and Tab does not, so the two keys give one beep. The
// colour picker is replaced by a counter, which stays at 0 because the name button opens no picker
// until editing is on.
TEST_F(EquipmentWindowTest, BrowsingBeepsForTypedKeysAndTheNameButtonDoesNothing)
{
    addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    int picks = 0;
    ColourPickerSet([&picks](ColourPickRequest&) { ++picks; });
    ScriptedResponder responder;
    QTest::keyClick(window->tdbg_Equip, Qt::Key_X);
    QTest::keyClick(window->tdbg_Equip, Qt::Key_Tab);
    EXPECT_EQ(responder.beeps, 1);
    emit window->tdbg_Equip->ButtonClick(0);
    EXPECT_EQ(picks, 0);
    // The picker outlives the test, while the lambda refers to a local variable; the empty
    // function takes the lambda away before that variable ends.
    ColourPickerSet({});
}

TEST_F(EquipmentWindowTest, ANewColourIsStoredShownAndCounted)
{
    const qint32 rack = addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->model().setEditing(true);
    clickRowOf(*window->tdbg_Equip, rack);
    ColourPickerSet([](ColourPickRequest& request) {
        EXPECT_EQ(request.ICaption, "Set Equipment Equipment Colours");
        EXPECT_EQ(request.IEquipSigName, "Rack");
        EXPECT_EQ(request.IOBGColour, 0xC0FFFF);
        request.IOBGColour = 0x0000FF;
        request.IOFGColour = 0xFFFFFF;
        request.IOMatchWithPC = 7;
        request.OCancel = false;
    });
    // The counters are copied before the button is pressed, as the checks below compare against
    // their old values.
    SyncCounters before;
    SYNC_GetAll(kSlot, before);
    emit window->tdbg_Equip->ButtonClick(0);
    ColourPickerSet({});
    EXPECT_EQ(equipmentValue("TEQEQBC", rack).toInt(), 0x0000FF);
    EXPECT_EQ(equipmentValue("TEQEQFC", rack).toInt(), 0xFFFFFF);
    EXPECT_EQ(window->model().current().backColour, 0x0000FF);
    EXPECT_EQ(window->model().colourMatchPC(), 7);
    EXPECT_FALSE(SYNC_Same(kSyncEquipChanged, kSlot, before));
    // The window's own copy has to move along by exactly one; a copy left behind would make the
    // window take its own change for one from outside.
    EXPECT_EQ(window->model().syncCopy().C[6], before.C[6] + 1);
}

// Names rise with i while locations fall, so the two orders are each other's reverse: Item 000
// leads by name, and Item 199, at Loc 000, leads by location.
TEST_F(EquipmentWindowTest, SortingByAColumnStandsOnTheRememberedItemInTheMiddle)
{
    qint32 remembered = 0;
    for (int i = 0; i < 200; ++i) {
        const qint32 key = addEquipment(QString("Item %1").arg(i, 3, 10, QChar('0')),
                                        QString("Loc %1").arg(199 - i, 3, 10, QChar('0')));
        // Item 020 is row 20 by name and, at Loc 179, row 179 by location. That leaves 20 rows
        // below it, enough for the grid to bring it to the middle while no more than about 40 rows
        // show.
        if (i == 20)
            remembered = key;
    }
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    DBGrid& grid = *window->tdbg_Equip;
    EXPECT_EQ(grid.gridModel()->value(0, 0).toString(), "Item 000");

    // "Current Sort: " changes nothing.
    choosePopupItem("Current Sort: Equipment Name");
    window->SortAndReload();
    EXPECT_EQ(gDBSlots[kSlot].DZZESIX, 0);

    gDBSlots[kSlot].EquipCurrentPC = remembered;
    choosePopupItem("Equipment Location");
    window->SortAndReload();
    // The slot keeps the choice of order in DZZESIX: 0 for the name and 3 after choosing the
    // location.
    EXPECT_EQ(gDBSlots[kSlot].DZZESIX, 3);
    EXPECT_EQ(grid.gridModel()->value(0, 0).toString(), "Item 199");
    EXPECT_EQ(window->model().current().pc, remembered);
    // Row() counts from the top row shown, not from the first record, so the middle is half of
    // VisibleRows(), with one row allowed for rounding.
    const int shownRow = grid.Row();
    EXPECT_NEAR(shownRow, grid.VisibleRows() / 2, 1);
}

// "b" is added first, so a list in key order would show it on top. "A" in row 0 shows that the
// stored 25 led to the name order.
TEST_F(EquipmentWindowTest, AStoredSortColumnOutsideTheDataColumnsSortsByName)
{
    addEquipment("b");
    addEquipment("A");
    gDBSlots[kSlot].DZZESIX = 25;
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->tdbg_Equip->gridModel()->value(0, 0).toString(), "A");
}

TEST_F(EquipmentWindowTest, ClosingAndReopeningBringsBackOrderHiddenColumnsAndWidths)
{
    addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The settings dialog hides column 3 and moves it down one place.
    WhenModal<fm_EqProp>([](fm_EqProp& dialog) {
        FlexGrid& list = *dialog.VSFG_Props;
        choosePopupItem("Hide");
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(3, 1)).center());
        EXPECT_EQ(list.TextMatrix(3, 1), "Hide");
        list.setRow(3);
        // Button 2 moves the current row down one place, which is why row 3 is made current first;
        // button 5 accepts the dialog.
        dialog.cmd_action[2]->click();
        dialog.cmd_action[5]->click();
    });
    window->cmd_local[1]->click();
    // The string has one letter for each column, in column order. The letter gives the column's
    // place, with A as 0, and lower case means hidden. Column 3 was D; hidden and moved to place 4
    // it becomes e, and column 4 takes over place 3 as D.
    EXPECT_EQ(gDBSlots[kSlot].EQCORVIS, "ABCeDFGHIJKLMNOPQRSTUVWXY");
    EXPECT_FALSE(window->tdbg_Equip->Columns(3).Visible());
    window->tdbg_Equip->Columns(5).setWidth(2300);
    // The width set above is known to the grid alone until the window closes and writes its widths
    // to the slot.
    SlotWindowFrame(window)->close();
    QApplication::processEvents();
    ASSERT_EQ(gDBSlots[kSlot].EQCORWID.size(), kEQColumnCount);

    f_Equipment* again = openWindow();
    ASSERT_NE(again, nullptr);
    // It has to be a new window, or the checks below would read the old grid and prove nothing
    // about the slot.
    ASSERT_NE(again, window);
    DBGrid& grid = *again->tdbg_Equip;
    EXPECT_FALSE(grid.Columns(3).Visible());
    EXPECT_EQ(grid.Columns(3).Order(), 4);
    EXPECT_EQ(grid.Columns(4).Order(), 3);
    EXPECT_EQ(grid.Columns(5).Width(), 2300);
}

TEST_F(EquipmentWindowTest, ADocumentReferenceAddedFromTheGridIsStored)
{
    const qint32 rack = addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    clickRowOf(*window->tdbg_Equip, rack);
    ScriptedResponder responder;
    // The apostrophe, question mark and equals sign are there because they mean something in SQL;
    // the reference must still be stored unchanged.
    responder.expectInput("Web Site", QString("https://example.com/it's?a=1"))
        .expectMessage("Documentation references have changed", vb::vbYes);
    WhenModal<fm_equdoc>([](fm_equdoc& dialog) {
        choosePopupItem("Web Site");
        dialog.buttons["NEW"]->trigger();
        EXPECT_EQ(dialog.lst_docco->currentItem()->text(), "https://example.com/it's?a=1");
        // Escape closes the dialog with a changed list, which brings up the question that the
        // responder answers with Yes.
        QTest::keyClick(dialog.lst_docco, Qt::Key_Escape);
    });
    emit window->tdbg_Equip->ButtonClick(1);
    responder.verifyAllShown();
    // The stored text is the reference followed by a carriage return.
    EXPECT_EQ(equipmentValue("TEQDOC", rack).toString(), "https://example.com/it's?a=1\r");
}

TEST_F(EquipmentWindowTest, TheInsertModeAndSeparatorGoToTheSlot)
{
    // The seven characters are first cut to five, " -*- ", and then lose the refused *, which
    // leaves the four of " -- ". Filtering before cutting would leave five.
    gDBSlots[kSlot].EQDELI = " -*- / ";
    gDBSlots[kSlot].EQIOADD = 2;
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    // Shown and stored back as its first five characters, blanks kept, refused characters gone.
    EXPECT_EQ(window->txt_autodelim->text(), " -- ");
    EXPECT_EQ(gDBSlots[kSlot].EQDELI, " -- ");
    EXPECT_EQ(window->txt_IO_addMode->text(), "Insert: Location, Name");
    choosePopupItem("");
    window->cmd_action->click();
    EXPECT_EQ(gDBSlots[kSlot].EQIOADD, 2);
    choosePopupItem("Insert: I/O, Name");
    window->cmd_action->click();
    // The slot stores a code for the mode and not its position in the popup: 2 stands for "Insert:
    // Location, Name" and 13 for "Insert: I/O, Name".
    EXPECT_EQ(gDBSlots[kSlot].EQIOADD, 13);
    EXPECT_EQ(window->txt_IO_addMode->text(), "Insert: I/O, Name");
}

// Equipment another program renamed or deleted while the window is open, reached with Down:
// the name and the I/O panel are what the file holds, not what the grid read at opening.
TEST_F(EquipmentWindowTest, ItemsAnotherProgramChangedOrDeletedShowWhatTheFileHolds)
{
    // The names sort in the order they are added, so from Amp the first Down reaches Desk and the
    // second Rack.
    const qint32 amp = addEquipment("Amp", "", 1);
    const qint32 desk = addEquipment("Desk", "", 2);
    const qint32 rack = addEquipment("Rack", "", 3);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    clickRowOf(*window->tdbg_Equip, amp);
    ASSERT_EQ(window->lbl_statEqName->text(), "Amp");

    // The test's own connection stands for the other program.
    db->Execute("UPDATE TEQ SET TEQNA = 'Desk 2', TEQIN = 7 WHERE G_TZZPC = ?", {desk}, dao::dbFailOnError);
    db->Execute("DELETE FROM TEQ WHERE G_TZZPC = ?", {rack}, dao::dbFailOnError);
    QWidget* keys = window->tdbg_Equip->splitView(0);
    // The grid still holds Desk with 2 inputs. The new name and the 7 can come only from reading
    // the item again as it becomes current.
    QTest::keyClick(keys, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(window->model().current().pc, desk);
    EXPECT_EQ(window->lbl_statEqName->text(), "Desk 2");
    EXPECT_EQ(window->VSFG_IOData->TextMatrix(2, 1), "7");

    QTest::keyClick(keys, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_LT(window->model().current().pc, 1) << "a deleted item is no current equipment";
    // The label may be hidden or show something else; what must not happen is that it still shows
    // the deleted name.
    EXPECT_FALSE(window->lbl_statEqName->isVisible() && window->lbl_statEqName->text() == "Rack");
}

TEST_F(EquipmentWindowTest, AnOutsideChangeOfEquipmentIsReadAtTheNextActivation)
{
    addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    addEquipment("Added elsewhere");
    SyncCounters other;
    // The counter is bumped through a copy that is not the window's, so at activation the window
    // finds its own copy behind and reads the list again, now with two rows.
    SYNC_Bump(kSyncEquipAdded, kSlot, other);
    window->Form_Activate();
    EXPECT_EQ(window->tdbg_Equip->model()->rowCount(), 2);
}

}  // namespace

// The notes command of the window works on its current item: the NoteIt popup names it as
// equipment, and adding a note links the note to that item.
TEST_F(EquipmentWindowTest, TheNotesCommandAddsANoteToTheCurrentItem)
{
    const qint32 amp = addEquipment("Amp");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->model().current().pc, amp);

    QStringList shown;
    // The answer is set up before the command runs, as the popup blocks until it is answered.
    // Entry 2 is chosen, and the entries are kept so that its text can be checked afterwards.
    AnswerPopup(2, [&](QMenu* menu) { shown = PopupShownItems(menu); });
    EXPECT_TRUE(window->NI_CMds(-1));
    EXPECT_EQ(shown.value(2), "Add NoteIt for this Equipment");
    // A link row holds the key of its object in OL and the kind of object in OT; both must match,
    // since keys of different tables can be equal.
    EXPECT_EQ(scalar(*db, QString("SELECT count(*) FROM NIL_ WHERE OL = %1 AND OT = %2").arg(amp).arg(NI_Equipment)),
              1);
    // No popup answer is set up for this second call. After it, the slot's note state must report
    // the note linked above.
    EXPECT_TRUE(window->NI_CMds(0));
    EXPECT_TRUE(gSlotNoteIt[kSlot].ObjHasNote);
}
