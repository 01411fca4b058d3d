/*
 * Drives the equipment window's add, copy, delete, find, count, export and print commands through
 * the main window and checks what they leave in the database, the grid, the window's model and the
 * status line. A test fills the database first, opens the window, queues the answers to the popup
 * menu and dialogs it will meet, and then sends the command. That order matters, because a command
 * that shows a menu or dialog does not return until it has been answered. Results are read back
 * with SQL, through grid bookmarks and as differences in the slot's sync counters. A second
 * program is imitated by writing straight to the test's own connection after the window has read
 * its list.
 */
#include <QClipboard>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>

#include "core/ChildCommands.h"
#include "core/FM_Cancel.h"
#include "core/M_MainMenu.h"
#include "core/data/M_Sync.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/EquipmentSchedule.h"
#include "equipment/M_EQMenus.h"
#include "equipment/fm_EqProp.h"
#include "equipment/window/EquipmentWindowFixture.h"
#include "labelrows/m_AdjList.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/Yields.h"
#include "reports/engine/GridListPrint.h"
#include "shell/F_Main.h"
#include "support/ForeignTriggers.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

// One row of a table-driven test: the number passed to the main window's toolbarButton(), the
// prompt the input box must show, and the name that is typed and then looked for in the database.
struct EquipmentCommandCase {
    int button;
    const char* prompt;
    const char* name;
};

// Model column that holds the equipment key. currentKey() and bookmarkOf() compare its value with
// the keys addEquipment() returns, so it has to follow any change in the grid model's column
// order.
constexpr int kKeyColumn = 27;

// The equipment window's record, find and file commands, driven as the main window sends them.
class EquipmentCommandsWindowTest : public EquipmentWindowTest {
protected:
    // Events are processed after the command so that work it has posted is done before the caller
    // checks anything. Whatever the command will ask has to be queued before this call.
    static void command(f_Equipment& window, Command given)
    {
        TriggerCommand(window, given);
        QApplication::processEvents();
    }

    // The toolbar state the window's model gives.
    static ToolbarState toolbarOf(const f_Equipment& window)
    {
        // EQCommandStates fills the menu and toolbar states together; the menu half is dropped
        // here.
        MenuState menu;
        ToolbarState toolbar;
        EQCommandStates(window.model(), menu, toolbar);
        return toolbar;
    }

    // Items A to E, of which A feeds B and C feeds A: D and E have no connections.
    std::vector<qint32> addFiveItemsTwoUnconnected()
    {
        // The keys come back in the order A to E, so callers take items[3] and items[4] as the two
        // unconnected items.
        std::vector<qint32> items;
        for (const char* name : {"A", "B", "C", "D", "E"})
            items.push_back(addEquipment(name));
        addCable(items[0], items[1], 0);
        addCable(items[2], items[0], 1);
        return items;
    }

    // Reads the key from the grid's current row and not from the window's model, so a test can
    // check that the two agree.
    static qint32 currentKey(f_Equipment& window)
    {
        DBGrid& grid = *window.tdbg_Equip;
        return grid.gridModel()->value(grid.currentRecord(), kKeyColumn).toInt();
    }

    // Searches the model's rows for the key. A key that is not listed records a failure without
    // stopping the test, and the caller gets an empty bookmark.
    static QByteArray bookmarkOf(f_Equipment& window, qint32 key)
    {
        DBGrid& grid = *window.tdbg_Equip;
        for (int row = 0; row < grid.gridModel()->rowCount(); ++row)
            if (grid.gridModel()->value(row, kKeyColumn).toInt() == key)
                return grid.gridModel()->bookmarkOf(row);
        ADD_FAILURE() << "no row of equipment " << key;
        return {};
    }

    // Makes the item current by moving the grid, then lets events run and checks that the window's
    // model has followed. The ASSERT leaves this helper alone: after a failure here the calling
    // test still goes on.
    void standOn(f_Equipment& window, qint32 key)
    {
        window.tdbg_Equip->setBookmark(bookmarkOf(window, key));
        QApplication::processEvents();
        ASSERT_EQ(window.model().current().pc, key);
    }

    QString prompt() const { return main->findChild<QLabel*>("Lbl_Prompt")->text(); }

    // Reads the counters afresh on each call. Tests take a value before the command and compare it
    // afterwards, so what the slot had counted earlier does not matter. Index 8 rises with an
    // added item, 7 with a deleted one and 3 when label fields are cleared.
    qint32 counter(int index) const
    {
        SyncCounters counters;
        SYNC_GetAll(kSlot, counters);
        return counters.C[size_t(index)];
    }

    // Returns the first value of the query as a number, which also serves for a sum or a single
    // key.
    qint32 count(const QString& sql) { return scalar(*db, sql).toInt(); }

    // Answers the properties dialog in print mode with the rows chosen by option `rows` and the
    // button `button`.
    static void answerProperties(int rows, int button, const QString& header = QString(),
                                 std::function<void()> then = {})
    {
        // This registers a handler and returns at once, so it must come before the command that
        // opens the dialog. The arguments are captured by value because the handler runs after
        // this function has ended. `then` runs once the button's click() has returned, which gives
        // a test the place to prepare for a dialog that follows this one. A header text also turns
        // the footer on.
        WhenModal<fm_EqProp>([rows, button, header, then](fm_EqProp& dialog) {
            dialog.opt_prtExp[size_t(rows)]->click();
            if (!header.isEmpty()) {
                dialog.txt_header->setText(header);
                dialog.chk_Footer->setChecked(true);
            }
            dialog.cmd_action[size_t(button)]->click();
            if (then)
                then();
        });
    }
};

// Both commands must leave the new row current in the grid and in the model, and raise the
// addition counter by one each.
TEST_F(EquipmentCommandsWindowTest, AddAndCopyStandOnTheNewItemInEditModeAndCountAnAddition)
{
    const qint32 rack = addEquipment("Rack", "Room 2");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, rack);
    ScriptedResponder responder;
    const qint32 added = counter(8);

    // The two leading spaces count towards the 30 characters: the cut leaves them plus the 28 of
    // "Patch panel with a very long", and trimming then removes them. Trimming before the cut
    // would have left a stray "n" at the end.
    responder.expectInput("Add New Equipment", QString("  Patch panel with a very long name beyond thirty  "));
    command(*window, Command::RecordAddNew);
    const qint32 patch = window->model().current().pc;
    EXPECT_GT(patch, rack);
    EXPECT_EQ(equipmentValue("TEQNA", patch).toString(), "Patch panel with a very long");
    EXPECT_EQ(currentKey(*window), patch);
    EXPECT_TRUE(window->tdbg_Equip->AllowUpdate());
    EXPECT_EQ(counter(8), added + 1);

    // The first command has moved the window to the new item. Add Copy works from the current
    // item, so the test goes back to Rack, whose "Room 2" must then turn up in the copy.
    standOn(*window, rack);
    responder.expectInput("Add Copy of existing Equipment", QString("Rack 2"));
    command(*window, Command::RecordAddCopy);
    const qint32 copy = window->model().current().pc;
    EXPECT_EQ(equipmentValue("TEQNA", copy).toString(), "Rack 2");
    EXPECT_EQ(equipmentValue("TEQLOC", copy).toString(), "Room 2");
    EXPECT_EQ(currentKey(*window), copy);
    EXPECT_EQ(counter(8), added + 2);
    responder.verifyAllShown();
}

// The Add New Equipment box takes no character a name cannot hold, typed or pasted, nor any past
// the 30 a name holds: it shows what is stored.
TEST_F(EquipmentCommandsWindowTest, TheNewNameBoxShowsOnlyWhatTheNameWillHold)
{
    // The scripted responder would answer in place of the box, so it is taken out for this test
    // and put back after the command.
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    SetPromptResponder(nullptr);  // the real input box
    QString shown;
    // The handler is registered before the command because the box blocks until Return is pressed
    // inside it.
    WhenModal<QInputDialog>([&shown](QInputDialog& box) {
        auto* line = box.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        for (const QChar typed : QString::fromUtf8("Cam\u00e9ra 1 O'Neill"))
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(typed), Qt::NoModifier);
        // Of this paste " Rgie " remains, six characters with its outer spaces, which brings the
        // line to 20. The next paste has room for ten more, so it ends after "and a very".
        QApplication::clipboard()->setText(QString::fromUtf8(" \"R\u00e9gie\" *?"));
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QApplication::clipboard()->setText("and a very long tail");
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        shown = line->text();
        QTest::keyClick(line, Qt::Key_Return);
    });
    command(*window, Command::RecordAddNew);
    // Puts the scripted answers back, so that later prompts do not open a real box.
    ScriptedResponder::installDefault();

    EXPECT_EQ(shown, "Camra 1 ONeill Rgie and a very");
    // The text read from the box just before Return must equal the stored name, which shows that
    // nothing more was cut or dropped on the way to the database.
    EXPECT_EQ(equipmentValue("TEQNA", window->model().current().pc).toString(), shown);
}

// The toolbar's Add and Add Copy leave the new item, sorted to the end of a long list, in view.
TEST_F(EquipmentCommandsWindowTest, AnItemAddedOrCopiedFromTheToolbarIsScrolledIntoView)
{
    // The numbers are padded to three digits so that the names sort in number order, "Item 002"
    // before "Item 010". 150 rows make the list longer than the view, and "Zulu" sorts after them
    // all.
    db->atomically([this](dao::Connection&) {
        for (int i = 1; i <= 150; ++i)
            addEquipment(QString("Item %1").arg(i, 3, 10, QChar(u'0')));
    });
    const qint32 first = scalar(*db, "SELECT min(G_TZZPC) FROM TEQ").toInt();
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    DBGrid& grid = *window->tdbg_Equip;
    // The rows run in this order against one window, so "Zulu" is already in the list when "Zulu
    // 2" is added as a copy of the first item.
    const EquipmentCommandCase cases[] = {{4, "Add New Equipment", "Zulu"},
                                          {34, "Add Copy of existing Equipment", "Zulu 2"}};
    for (const auto& c : cases) {
        standOn(*window, first);
        // Scrolls back to the top, and the check after it confirms that the first item is there.
        // Without this the second case would start at the end of the list, where the first one
        // left it, and would pass without any scrolling.
        grid.verticalScrollBar()->setValue(0);
        ASSERT_EQ(grid.rowViewportPosition(grid.currentIndex().row()), 0);
        ScriptedResponder responder;
        responder.expectInput(c.prompt, QString(c.name));
        // Clicks the real button, since command() would go round the toolbar.
        QTest::mouseClick(main->toolbarButton(c.button), Qt::LeftButton);
        QApplication::processEvents();
        responder.verifyAllShown();
        ASSERT_EQ(equipmentValue("TEQNA", currentKey(*window)).toString(), c.name);
        const int row = grid.currentIndex().row();
        const int top = grid.rowViewportPosition(row);
        // The row must be wholly visible: its top not above the viewport and its bottom edge not
        // below it.
        EXPECT_GE(top, 0) << c.name;
        EXPECT_LE(top + grid.rowHeight(row), grid.viewport()->height()) << c.name;
    }
}

// Add New makes the grid editable even when the name is cancelled; the item count and the addition
// counter stay as they were.
TEST_F(EquipmentCommandsWindowTest, ACancelledNameAddsNothingButLeavesTheGridEditable)
{
    addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The grid must start out read-only, or the later check that it is editable would prove
    // nothing.
    ASSERT_FALSE(window->tdbg_Equip->AllowUpdate());
    ScriptedResponder responder;
    // An empty optional stands for pressing Cancel, as opposed to entering an empty name.
    responder.expectInput("Add New Equipment", std::nullopt);
    const qint32 added = counter(8);
    command(*window, Command::RecordAddNew);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 1);
    EXPECT_TRUE(window->tdbg_Equip->AllowUpdate());
    EXPECT_EQ(counter(8), added);
}

// Deleting an item keeps the labels of its cables and clears the item and its ports from them.
TEST_F(EquipmentCommandsWindowTest, DeletingAConnectedItemAsksAndClearsEveryCableEndOnIt)
{
    const qint32 rack = addEquipment("Rack");
    const qint32 desk = addEquipment("Desk");
    // Seen from Rack, the first cable is an output, the second an input and the third
    // bi-directional, which gives the 1, 1 and 1 in the expected question.
    addCable(rack, desk, 1);
    addCable(desk, rack, 0);
    addCable(rack, desk, 2);
    // Fills the port fields at both ends and one further field on each label, so that the checks
    // can tell what the delete cleared from what it left alone.
    db->Execute("UPDATE A SET LZZAPNO = 'port', LZZBPNO = 'port', LZZAD = 'term'", dao::dbFailOnError);
    // Comes after the cables are in, so that the adjacency list knows them before the delete has
    // to remove Rack from it.
    ASSERT_TRUE(EAL_ReBuildAdjList(db.get()));
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, rack);
    ScriptedResponder responder;
    // The expected text is a part of the whole message; another test recognises the same question
    // by "Delete Rack".
    responder.expectMessage("Inputs: 1,   Outputs: 1,   Bi-Directional: 1", vb::vbYes);
    choosePopupItem("Delete Current Equipment");
    const qint32 deleted = counter(7);
    const qint32 labelFields = counter(3);

    command(*window, Command::RecordDelete);

    responder.verifyAllShown();
    EXPECT_EQ(responder.shown.back().title, "Confirm Delete");
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM A WHERE LZZAPPI = " + QString::number(rack)
                    + " OR LZZBPPI = " + QString::number(rack)),
              0);
    // Rack is the first end of the first and third cables, so two labels lose that end's port. On
    // the second cable Desk is the first end and keeps 'port'. LZZAD still holds 'term' on the
    // cleared labels.
    EXPECT_EQ(count("SELECT count(*) FROM A WHERE LZZAPNO = '' AND LZZAD = 'term'"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM TEAL_ WHERE REPC = " + QString::number(rack)), 0);
    EXPECT_EQ(counter(7), deleted + 1);
    // One delete counts as one deletion, while the label field counter is only required to rise,
    // whatever number of fields was cleared.
    EXPECT_GT(counter(3), labelFields);
    // The slot must not go on naming the deleted item as its current one.
    EXPECT_EQ(gDBSlots[kSlot].EquipCurrentPC, -1);
    EXPECT_EQ(window->tdbg_Equip->gridModel()->rowCount(), 1);
}

// Ctrl+F4 pressed on the window while its Delete asks about a connected item closes the window
// once the delete has ended: the item goes, and the window is not closed under the question.
TEST_F(EquipmentCommandsWindowTest, ClosingTheWindowWhileItsDeleteAsksClosesItOnceTheDeleteHasEnded)
{
    const qint32 rack = addEquipment("Rack");
    const qint32 desk = addEquipment("Desk");
    addCable(rack, desk, 1);
    ASSERT_TRUE(EAL_ReBuildAdjList(db.get()));
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, rack);
    // Becomes null when the window is destroyed, which is how the test sees the close without
    // touching a dead object.
    const QPointer<f_Equipment> alive(window);
    // The window is activated and the grid focused first, so that the shortcut is handled as it
    // would be for a user working in the grid.
    const auto press = [](f_Equipment& on, Qt::Key key) {
        QApplication::setActiveWindow(on.window());
        on.tdbg_Equip->setFocus();
        QTest::keyClick(on.tdbg_Equip, key, Qt::ControlModifier);
    };
    bool openUnderTheQuestion = false;
    ScriptedResponder responder;
    // The callback runs while the question is still up. The short wait gives a close that was not
    // held back time to take effect, and the frame must still be visible after it.
    responder.expectMessage("Delete Rack", vb::vbYes).whileShown([&] {
        press(*alive, Qt::Key_F4);
        QTest::qWait(20);
        openUnderTheQuestion = alive && SlotWindowFrame(alive)->isVisible();
    });
    choosePopupItem("Delete Current Equipment");
    // The delete is started by its shortcut and not through command(), so both keys take the same
    // way into the window.
    press(*window, Qt::Key_D);
    responder.verifyAllShown();
    EXPECT_TRUE(openUnderTheQuestion);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 1);
    // A widget deleted with deleteLater() goes when its DeferredDelete event is delivered, so
    // these events are sent on each round until the pointer is null. The wait ends in a failure if
    // the window is still there at the timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !alive;
    })) << "the window did not close after its delete";
}

// With no row left, the model must drop its current item and name, and the commands that need an
// item must go from the toolbar.
TEST_F(EquipmentCommandsWindowTest, DeletingTheLastItemLeavesAnEmptyWindowWithItsRecordCommandsOff)
{
    const qint32 rack = addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, rack);
    // Shows that the command was offered while there was an item, so that its absence at the end
    // is due to the delete.
    ASSERT_TRUE(toolbarOf(*window).shows(Command::RecordAddCopy));
    // No message is expected: an item without connections is deleted with no question beyond the
    // popup menu.
    ScriptedResponder responder;
    choosePopupItem("Delete Current Equipment");

    command(*window, Command::RecordDelete);

    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 0);
    // A key below 1 means that there is no current item.
    EXPECT_LT(window->model().current().pc, 1);
    EXPECT_EQ(window->model().current().name, "");
    EXPECT_FALSE(window->lbl_statEqName->isVisible());
    EXPECT_FALSE(toolbarOf(*window).shows(Command::PrintLabels));
    EXPECT_FALSE(toolbarOf(*window).shows(Command::RecordAddCopy));
}

// A cell typed into and left with Enter is an edit not yet written; deleting its item takes the
// edit along without a "Record is deleted." box.
TEST_F(EquipmentCommandsWindowTest, DeletingAnItemWithAnEditInItsRowAsksNothingMore)
{
    const qint32 kept = addEquipment("Kept");
    const qint32 rack = addEquipment("Rack");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    DBGrid& grid = *window->tdbg_Equip;
    // Typing into a cell needs a grid that can be edited, so editing is switched on before the
    // test moves to the row.
    window->model().setEditing(true);
    standOn(*window, rack);
    grid.setCol(2);
    // The first key opens the cell's editor; the rest goes to that editor widget and not to the
    // grid.
    QTest::keyClick(&grid, Qt::Key_R);
    ASSERT_NE(grid.editorWidget(), nullptr);
    QTest::keyClicks(grid.editorWidget(), "K2");
    QTest::keyClick(grid.editorWidget(), Qt::Key_Return);
    // Confirms that Return left the edit pending. If it had been written already, the delete would
    // have no unsaved edit to deal with.
    ASSERT_TRUE(grid.DataChanged());
    ScriptedResponder responder;
    choosePopupItem("Delete Current Equipment");

    command(*window, Command::RecordDelete);

    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 1);
    // The window moves on to the remaining item, and the pending edit goes with the deleted row
    // instead of passing to this one.
    EXPECT_EQ(window->model().current().pc, kept);
    EXPECT_FALSE(grid.DataChanged());
    EXPECT_TRUE(responder.shown.empty());
}

// One confirmation covers the whole selection, and each connected item in it then gets a question
// of its own.
TEST_F(EquipmentCommandsWindowTest, DeletingHighlightedItemsConfirmsAllThenAsksPerConnectedItem)
{
    const qint32 kept = addEquipment("Kept");
    const qint32 gone = addEquipment("Gone");
    const qint32 spare = addEquipment("Spare");
    const qint32 other = addEquipment("Other");
    addCable(kept, other, 0);
    addCable(gone, other, 0);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The current item is not one of the highlighted ones, so the command must work on the
    // selection and not on the current row.
    standOn(*window, other);
    for (const qint32 key : {kept, gone, spare})
        window->tdbg_Equip->SelBookmarks().Add(bookmarkOf(*window, key));
    ScriptedResponder responder;
    // Kept and Gone each have a cable to Other and are asked about; Spare has none and goes on the
    // first Yes alone. The No spares Kept and does not stop the items after it.
    responder.expectMessage("DELETE HIGHLIGHTED EQUIPMENT, 3 Items of Equipment.", vb::vbYes)
        .expectMessage("Delete Kept and its Connections?", vb::vbNo)
        .expectMessage("Delete Gone and its Connections?", vb::vbYes);
    // The popup entry carries the number of highlighted rows, so its text has to match the three
    // bookmarks added above.
    choosePopupItem("Delete Highlighted Equipment (3)");

    command(*window, Command::RecordDelete);

    responder.verifyAllShown();
    EXPECT_EQ(responder.shown.front().title, "Delete ALL EQUIPMENT");
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE G_TZZPC IN (" + QString::number(gone) + ", "
                    + QString::number(spare) + ")"),
              0);
    EXPECT_EQ(equipmentValue("TEQNA", kept).toString(), "Kept");
    // The highlight is cleared altogether, even though Kept is still in the list.
    EXPECT_EQ(window->tdbg_Equip->SelBookmarks().Count(), 0);
}

// One of the highlighted items deleted by another program since the window read its list: the
// others are deleted as confirmed, the gone one is passed over.
TEST_F(EquipmentCommandsWindowTest, DeletingHighlightedItemsPassesOverOneAnotherProgramDeleted)
{
    const qint32 kept = addEquipment("Kept");
    const qint32 gone = addEquipment("Gone");
    const qint32 spare = addEquipment("Spare");
    const qint32 other = addEquipment("Other");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, other);
    // The bookmarks are taken while the window still lists all three items. The row is removed
    // from the database afterwards, so the selection holds one item that no longer exists.
    for (const qint32 key : {kept, gone, spare})
        window->tdbg_Equip->SelBookmarks().Add(bookmarkOf(*window, key));
    // The test's own connection stands for the other program.
    db->Execute("DELETE FROM TEQ WHERE G_TZZPC = " + QString::number(gone), dao::dbFailOnError);
    ScriptedResponder responder;
    // The count is still 3 because it comes from the selection. None of the items has a cable, so
    // no further question is expected.
    responder.expectMessage("DELETE HIGHLIGHTED EQUIPMENT, 3 Items of Equipment.", vb::vbYes);
    choosePopupItem("Delete Highlighted Equipment (3)");

    command(*window, Command::RecordDelete);

    responder.verifyAllShown();
    // Other is the single item left: Kept and Spare went by the command and Gone before it.
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 1);
    EXPECT_EQ(equipmentValue("TEQNA", other).toString(), "Other");
    // Passing over the missing item must be silent, with no error in the status line and none in
    // the log.
    EXPECT_FALSE(prompt().contains("Record is deleted")) << prompt().toStdString();
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

// The current item deleted or renamed by another program since the window read its list: Delete
// Current Equipment asks about the item under the name the file holds, and passes over one the
// file no longer holds, deleting nothing else, and the list shows what the file holds.
TEST_F(EquipmentCommandsWindowTest, DeletingTheCurrentItemFollowsWhatAnotherProgramChanged)
{
    const qint32 kept = addEquipment("Kept");
    const qint32 rack = addEquipment("Rack");
    addCable(rack, kept, 1);
    ASSERT_TRUE(EAL_ReBuildAdjList(db.get()));
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, rack);
    // The test's own connection stands for the other program.
    db->Execute("UPDATE TEQ SET TEQNA = 'Renamed' WHERE G_TZZPC = " + QString::number(rack), dao::dbFailOnError);
    ScriptedResponder responder;
    // No leaves both items in place, which lets the second half of the test use the same window
    // and item.
    responder.expectMessage("Delete Renamed and its Connections?", vb::vbNo);
    choosePopupItem("Delete Current Equipment");
    command(*window, Command::RecordDelete);
    responder.verifyAllShown();
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 2);

    standOn(*window, rack);
    db->Execute("DELETE FROM TEQ WHERE G_TZZPC = " + QString::number(rack), dao::dbFailOnError);
    // Counted after the outside delete and before the command. The label still names the missing
    // item, and the command must leave it so, because it deletes nothing.
    const qint32 labels = count("SELECT count(*) FROM A WHERE LZZAPPI = " + QString::number(rack));
    choosePopupItem("Delete Current Equipment");
    command(*window, Command::RecordDelete);

    responder.verifyAllShown();
    EXPECT_EQ(count("SELECT count(*) FROM TEQ"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM A WHERE LZZAPPI = " + QString::number(rack)), labels);
    // The list has been read again: the row of the missing item is gone and the remaining item is
    // current.
    EXPECT_EQ(window->tdbg_Equip->gridModel()->rowCount(), 1);
    EXPECT_EQ(currentKey(*window), kept);
    EXPECT_FALSE(prompt().contains("Record is deleted")) << prompt().toStdString();
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

// The highlight is kept twice, as selected rows in the grid and as TEQGPL = 1 in the database, and
// both must name the same items.
TEST_F(EquipmentCommandsWindowTest, HighlightingItemsWithoutConnectionsMarksAndCountsThem)
{
    const std::vector<qint32> items = addFiveItemsTwoUnconnected();
    // Marks all the items beforehand. The pass must therefore clear the marks of connected items
    // as well as set its own, or the count would stay at 5.
    db->Execute("UPDATE TEQ SET TEQGPL = 1", dao::dbFailOnError);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    choosePopupItem("Highlight and count ALL Equipment without connections");

    command(*window, Command::Find);

    EXPECT_EQ(window->tdbg_Equip->SelBookmarks().Count(), 2);
    for (const qint32 unconnected : {items[3], items[4]})
        EXPECT_TRUE(window->tdbg_Equip->SelBookmarks().contains(bookmarkOf(*window, unconnected)));
    EXPECT_EQ(prompt(), "2 Items of Equipment have No Connections");
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQGPL = 1"), 2);
    // Together with the count of 2, the sum identifies the marked pair: with keys 1 to 5, for
    // example, no two but 4 and 5 add up to 9.
    EXPECT_EQ(count("SELECT sum(G_TZZPC) FROM TEQ WHERE TEQGPL = 1"), items[3] + items[4]);
}

// Ctrl+F4 and a typed key pressed on the window while its highlight pass runs change nothing and
// wait for the pass: it marks and counts the items without connections, and the window closes
// once it has ended.
TEST_F(EquipmentCommandsWindowTest, KeysAndACloseDuringAHighlightPassWaitForItsEnd)
{
    addFiveItemsTwoUnconnected();
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    const QPointer<f_Equipment> alive(window);
    bool pressed = false;
    bool openWhileRunning = false;
    // A timer with interval 0 fires whenever events are processed, so it gets its turn inside the
    // pass as soon as the pass yields.
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        // Acts once, and not before the pass is yielding and the popup menu has closed; an open
        // menu would take the keys in place of the grid.
        if (pressed || !alive || !Yielding() || QApplication::activePopupWidget())
            return;
        pressed = true;
        QApplication::setActiveWindow(alive->window());
        alive->tdbg_Equip->setFocus();
        // In an editable grid this key would start an edit; the check on names containing "x"
        // shows that it did not reach one.
        QTest::keyClick(alive->tdbg_Equip, Qt::Key_X);
        QTest::keyClick(alive->tdbg_Equip, Qt::Key_F4, Qt::ControlModifier);
        openWhileRunning = alive && SlotWindowFrame(alive)->isVisible();
    });
    during.start(0);
    choosePopupItem("Highlight and count ALL Equipment without connections");
    command(*window, Command::Find);
    // Stopped before the checks, so that the handler does not run again during the wait for the
    // window to close.
    during.stop();
    // Without this the test could pass on a run in which the keys were never pressed.
    ASSERT_TRUE(pressed) << "the pass let no events through";
    EXPECT_TRUE(openWhileRunning);
    EXPECT_EQ(prompt(), "2 Items of Equipment have No Connections");
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQGPL = 1"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQNA LIKE '%x%'"), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !alive;
    })) << "the window did not close after the pass";
}

// A check run from the main window's Find button shows its cancel box, which disables the
// toolbar while it is up: the equipment window stays the active one, though another window of
// the slot is open beside it.
TEST_F(EquipmentCommandsWindowTest, AHighlightCheckLeavesTheEquipmentWindowActive)
{
    addEquipment("A");
    // Opens another window of the slot first, so there is a second one that could wrongly become
    // active when the toolbar is disabled.
    openGrid();
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    QMdiArea& area = *main->mdiArea();
    ASSERT_EQ(area.activeSubWindow()->widget(), window);
    // The button is found by its tooltip and clicked for real, because command() would bypass the
    // toolbar this test is about.
    QToolButton* find = nullptr;
    for (QToolButton* button : main->toolbarStrip()->findChildren<QToolButton*>())
        if (button->toolTip() == "Find")
            find = button;
    ASSERT_NE(find, nullptr);
    // The main window must be active and the grid focused before the click, so that the test
    // starts from the state a user would have.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    window->tdbg_Equip->setFocus();
    for (const char* check : {"Highlight and count ALL Equipment without connections",
                              "Highlight and count ALL Equipment with inconsistent I/O"}) {
        choosePopupItem(check);
        QTest::mouseClick(find, Qt::LeftButton);
        QApplication::processEvents();
        // Stops here if no window is active, since the next line looks inside the active one.
        ASSERT_TRUE(area.activeSubWindow()) << check;
        EXPECT_EQ(area.activeSubWindow()->widget(), window) << check;
    }
}

TEST_F(EquipmentCommandsWindowTest, InconsistentIOHighlightsItemsWithMorePortsDefinedThanConnected)
{
    // Each of the two items gets three incoming cables. Four defined inputs are more than three
    // connected, so that item is highlighted; two defined inputs are fewer, which this check lets
    // pass.
    const qint32 four = addEquipment("Four inputs", "", 4);
    const qint32 two = addEquipment("Two inputs", "", 2);
    const qint32 source = addEquipment("Source");
    for (int i = 0; i < 3; ++i) {
        addCable(source, four, 1);
        addCable(source, two, 1);
    }
    // Source feeds six cables, so six defined outputs match exactly and keep it out of the result.
    db->Execute("UPDATE TEQ SET TEQOUT = 6 WHERE G_TZZPC = ?", {source}, dao::dbFailOnError);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    choosePopupItem("Highlight and count ALL Equipment with inconsistent I/O");
    command(*window, Command::Find);
    EXPECT_EQ(window->tdbg_Equip->SelBookmarks().Count(), 1);
    EXPECT_TRUE(window->tdbg_Equip->SelBookmarks().contains(bookmarkOf(*window, four)));
    EXPECT_EQ(prompt(), "1 Items of Equipment have Incorrect Input/Outputs quantities");
    // A single key is expected here, so the query returns the marked item itself and not a number
    // of rows.
    EXPECT_EQ(count("SELECT G_TZZPC FROM TEQ WHERE TEQGPL = 1"), four);
}

TEST_F(EquipmentCommandsWindowTest, FindNextMovesToTheNextItemWithoutConnections)
{
    const qint32 a = addEquipment("A");
    const qint32 b = addEquipment("B");
    const qint32 c = addEquipment("C");
    // The cable has no item at its other end, yet it still makes B connected. The search from A
    // therefore skips B and stops at C.
    addCable(b, 0, 0);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, a);
    choosePopupItem("Find NEXT Equipment with no connections");
    command(*window, Command::Find);
    EXPECT_EQ(currentKey(*window), c);
    // From the last row nothing is left to check: the grid stays.
    choosePopupItem("Find NEXT Equipment with no connections");
    // The search does not start again from the top: A has no connections either, but the grid
    // stays on C.
    command(*window, Command::Find);
    EXPECT_EQ(currentKey(*window), c);
}

TEST_F(EquipmentCommandsWindowTest, CountsFromTheCablesReplaceDefinedNumbersButNotMissingOnes)
{
    // The numbers are the defined inputs, outputs and bi-directional ports. The two cables from
    // Amp to Desk turn 5, 0 into 0, 2 for Amp and 0, 3 into 2, 0 for Desk.
    const qint32 amp = addEquipment("Amp", "", 5, 0, 0);
    const qint32 desk = addEquipment("Desk", "", 0, 3, 0);
    addCable(amp, desk, 1);
    addCable(amp, desk, 1);
    // A missing number is different from zero: it must still be Null after the command, although
    // the cables would give 0.
    db->Execute("UPDATE TEQ SET TEQBI = Null WHERE G_TZZPC = ?", {amp}, dao::dbFailOnError);
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    ScriptedResponder responder;
    responder.expectMessage("All equipment will be changed", vb::vbOK);
    choosePopupItem("Obtain I/O count data from Zepora");
    const SyncCounters before = [] {
        SyncCounters counters;
        SYNC_GetAll(kSlot, counters);
        return counters;
    }();

    command(*window, Command::SearchReplace);

    EXPECT_EQ(equipmentValue("TEQOUT", amp).toInt(), 2);
    EXPECT_EQ(equipmentValue("TEQIN", amp).toInt(), 0);
    EXPECT_TRUE(equipmentValue("TEQBI", amp).isNull());
    EXPECT_EQ(equipmentValue("TEQIN", desk).toInt(), 2);
    EXPECT_EQ(equipmentValue("TEQOUT", desk).toInt(), 0);
    SyncCounters after;
    SYNC_GetAll(kSlot, after);
    // All the counters are compared, since replacing the numbers must not register as a change in
    // any of them.
    EXPECT_EQ(after, before);
}

// The cancel box pressed while the counts are gathered keeps every item as it was, and the status
// line says so.
TEST_F(EquipmentCommandsWindowTest, CountsFromTheCablesCancelledChangeNothingAndSaySo)
{
    // The items have no cables, so counts carried through would turn their fives into zeros. Any
    // item that was written therefore shows up in the final check.
    std::vector<qint32> items;
    for (int n = 0; n < 20; ++n)
        items.push_back(addEquipment(QString("Item %1").arg(n), "", 5, 5, 5));
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    ScriptedResponder responder;
    responder.expectMessage("All equipment will be changed", vb::vbOK);
    choosePopupItem("Obtain I/O count data from Zepora");
    bool pressed = false;
    QTimer during;
    // The cancel box belongs to the running command and the test has no pointer to it, so each
    // tick looks for a visible one among the application's widgets.
    QObject::connect(&during, &QTimer::timeout, [&] {
        FM_Cancel* box = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* shown = qobject_cast<FM_Cancel*>(widget); shown && shown->isVisible())
                box = shown;
        // Waits until the box is up and the command is yielding, and presses once.
        if (pressed || !Yielding() || !box)
            return;
        pressed = true;
        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    });
    during.start(0);
    QTest::qWait(150);  // the gathering's first item lets the events through

    command(*window, Command::SearchReplace);
    during.stop();

    ASSERT_TRUE(pressed) << "the gathering let no events through";
    // All 20 items must be untouched, including any whose counts had been gathered before the
    // cancel.
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQIN = 5 AND TEQOUT = 5 AND TEQBI = 5"), 20);
    EXPECT_EQ(prompt(), "Global Changes cancelled: no equipment was changed");
}

// The warning comes before anything is written: Cancel leaves both items without the new mode, and
// OK then sets it on both.
TEST_F(EquipmentCommandsWindowTest, GlobalModeIsSetOnEveryItemAndCancelChangesNothing)
{
    addEquipment("A");
    addEquipment("B");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    ScriptedResponder responder;
    responder.expectMessage("All equipment will be changed", vb::vbCancel);
    choosePopupItem("Set Equipment I/O Mode to Warn if Error");
    command(*window, Command::SearchReplace);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQIOMOD = 1"), 0);

    responder.expectMessage("All equipment will be changed", vb::vbOK);
    // The menu choice is queued again for the second command, as each choice answers one popup.
    choosePopupItem("Set Equipment I/O Mode to Warn if Error");
    command(*window, Command::SearchReplace);
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQIOMOD = 1"), 2);
}

// Another program's triggers log every insert, update and delete of equipment and labels in
// tables of their own: the window's commands that write many items or count them write, count and
// say the items alone.
TEST_F(EquipmentCommandsWindowTest, CommandsCountTheirOwnItemsAloneUnderAnotherProgramsTriggers)
{
    const std::vector<qint32> items = addFiveItemsTwoUnconnected();
    // The triggers are added once the five items are in and before the window opens, so they run
    // for what the commands write.
    AddForeignTriggers(file, {"A", "TEQ"});
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    ScriptedResponder responder;

    standOn(*window, items[0]);
    responder.expectInput("Add Copy of existing Equipment", QString("A 2"));
    command(*window, Command::RecordAddCopy);
    // The triggers add rows of their own during the insert; the window must still end up on the
    // key of the copied item.
    EXPECT_EQ(equipmentValue("TEQNA", window->model().current().pc).toString(), "A 2");

    choosePopupItem("Highlight and count ALL Equipment without connections");
    command(*window, Command::Find);
    // D and E plus the new copy, which does not take over the cables of A, make three. Rows the
    // triggers wrote must not be added to that number.
    EXPECT_EQ(prompt(), "3 Items of Equipment have No Connections");
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQGPL = 1"), 3);

    responder.expectMessage("All equipment will be changed", vb::vbOK);
    choosePopupItem("Set Equipment I/O Mode to Warn if Error");
    command(*window, Command::SearchReplace);
    // Five items and one copy give six.
    EXPECT_EQ(count("SELECT count(*) FROM TEQ WHERE TEQIOMOD = 1"), 6);
    responder.verifyAllShown();
    // Proves that the triggers really fired: the mode change alone updates six items, and the
    // highlight pass adds its own updates.
    EXPECT_GT(count("SELECT count(*) FROM Log_TEQ WHERE what = 'update'"), 6) << "the other program's triggers ran";
}

TEST_F(EquipmentCommandsWindowTest, CsvExportOfAllItemsWritesAHeadingLineAndAQuotedLinePerItem)
{
    const qint32 first = addEquipment("Amp \"left\"", "Room 1");
    addEquipment("Desk", "Room 2");
    addEquipment("Rack", "Room 3");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, first);
    // A folder with a dot in its name, and a typed name of another extension.
    const QString folder = QDir(QFileInfo(file).absolutePath()).filePath("my.project");
    // The export does not have to create folders, so the test makes this one first.
    ASSERT_TRUE(QDir().mkpath(folder));
    ScriptedResponder responder;
    // The answer "Rack Room.txt" must be written as "Rack Room.CSV": the extension of the file
    // name is replaced and the dot in the folder name is left alone.
    responder.expectFile(folder + "/Rack Room.txt").expectMessage("Exporting Equipment Schedule to", vb::vbOK);
    // Option 2 takes all the items, and button 6 writes them to a file.
    answerProperties(2, 6);

    command(*window, Command::PrintLabels);

    responder.verifyAllShown();
    // The name offered in the file dialog is built from the project's file name.
    EXPECT_EQ(responder.lastFileRequest.fileName, "equip.CLD Equipment.CSV");
    QFile csv(folder + "/Rack Room.CSV");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // One heading line and three items; the empty piece after the last line break is skipped by
    // the split.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("\"Equipment Name\",")) << lines[0].toStdString();
    // A quote inside a field is doubled and the field is quoted as a whole, so Amp "left" becomes
    // "Amp ""left""".
    EXPECT_TRUE(lines[1].startsWith("\"Amp \"\"left\"\"\",")) << lines[1].toStdString();
    EXPECT_EQ(prompt(), "Exporting complete");
}

// The schedule of all items after another program renamed one and deleted another: the file's
// names, without the deleted item.
TEST_F(EquipmentCommandsWindowTest, TheScheduleHoldsWhatTheFileHoldsAfterAnotherProgramsChanges)
{
    const qint32 amp = addEquipment("Amp", "Room 1");
    const qint32 desk = addEquipment("Desk", "Room 2");
    const qint32 rack = addEquipment("Rack", "Room 3");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, amp);
    // The test's own connection stands for the other program.
    db->Execute("UPDATE TEQ SET TEQNA = 'Console' WHERE G_TZZPC = " + QString::number(desk), dao::dbFailOnError);
    db->Execute("DELETE FROM TEQ WHERE G_TZZPC = " + QString::number(rack), dao::dbFailOnError);
    const QString csvFile = QDir(QFileInfo(file).absolutePath()).filePath("schedule.CSV");
    ScriptedResponder responder;
    responder.expectFile(csvFile).expectMessage("Exporting Equipment Schedule to", vb::vbOK);
    answerProperties(2, 6);

    command(*window, Command::PrintLabels);

    responder.verifyAllShown();
    QFile csv(csvFile);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // The heading, Amp and the renamed Desk; Rack has no line.
    ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[1].startsWith("\"Amp\",")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("\"Console\",")) << lines[2].toStdString();
}

TEST_F(EquipmentCommandsWindowTest, PrintShowsThePreviewWhosePrintWritesThePagesToAPdfFile)
{
    const qint32 rack = addEquipment("Rack", "Room 1");
    addEquipment("Desk", "Room 2");
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    standOn(*window, rack);
    const QString pdf = QDir(QFileInfo(file).absolutePath()).filePath("schedule.pdf");
    ScriptedResponder responder;
    // An empty printer name together with a path sends the print to that PDF file.
    responder.expectPrinter(PrinterChoice{QString(), pdf});
    bool previewed = false;
    // Button 7 opens the preview. Its handler is registered from inside the properties dialog's
    // handler, so it is waiting when the preview appears.
    answerProperties(2, 7, "Rack Room", [&previewed] {
        WhenModal<QDialog>([&previewed](QDialog& preview) {
            EXPECT_EQ(preview.objectName(), "GridListPreview");
            previewed = true;
            preview.findChild<QPushButton*>("cmd_print")->click();
            // Printing does not end the preview here, so it is closed explicitly; the command
            // returns after that.
            preview.reject();
        });
    });

    command(*window, Command::PrintLabels);

    EXPECT_TRUE(previewed);
    QProcess tool;
    // Needs the pdftotext tool on the path; "-" sends the text to standard output. If the tool
    // cannot start, the text is empty and the checks below fail.
    tool.start("pdftotext", {"-layout", pdf, "-"});
    tool.waitForFinished();
    QString text = QString::fromUtf8(tool.readAllStandardOutput());
    text.replace(QChar(0xFB01), "fi");  // the PDF's ligature
    // Every column the grid shows prints, those beyond the first page across on further pages,
    // and no heading breaks inside a word.
    const GridList list = EQ_ScheduleList(*window->tdbg_Equip, 0, QString(), QString());
    // Stops the test if the number of printed columns changes, as the page checks below are meant
    // for this set.
    ASSERT_EQ(list.Columns.size(), 25u);
    const int pages = GridListPagesAcross(list);
    EXPECT_GE(pages, 2);
    // Two items fit on one page down, so the total number of pages equals the pages across. The
    // single argument fills both markers of the last text, giving for example "Page 3 of 3".
    for (const QString& expected :
         {QString("equip.CLD"), QString("Rack Room"), QString("Desk"), QString("Room 2"), QString("Equipment List"),
          QString("Page 1 of %1").arg(pages), QString("Page %1 of %1").arg(pages)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Headings are searched word by word because a heading may wrap over several lines in the PDF.
    // A word that had been split across lines would not be found.
    for (const GridListColumn& column : list.Columns)
        for (const QString& word : QString(column.Heading).replace("\r\n", " ").split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(word)) << word.toStdString();
}

}  // namespace
