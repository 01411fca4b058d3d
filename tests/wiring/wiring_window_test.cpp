/*
 * Checks the cable wiring window from the conversion of a stored memo into grid cells and back up
 * to saves interrupted part-way. A label's wiring lives in one text field, LZZWI, with tabs
 * between cells and a CR after each row. The window shows it from grid row 2 down, while grid row
 * 1 holds the label's own end fields. Edits stay in the grid, flagged by DataChanged, until the
 * label is left, saved with Ctrl+S, the window is activated again or it is closed; undo drops
 * them. Most tests prepare label 1 with SQL, open the window, switch editing on, act by clicks,
 * keys or commands, and then compare both the grid and the stored fields.
 */
#include <QMdiSubWindow>

#include "core/ChildCommands.h"
#include "WiringFixture.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_Sync.h"
#include <QToolButton>

#include "labels/grid/F_CLGrid.h"
#include "notes/NoteItCommand.h"
#include "notes/m_noteit.h"
#include "platform/dao/Connection.h"
#include "platform/ui/DBGrid.h"
#include "support/FailingWrites.h"
#include "support/KillSwitch.h"
#include "support/DataControlButtons.h"
#include <gmock/gmock.h>

namespace {

// One memo and its round trip: shown lists the table rows with cells joined by '|', whole is what
// loading returns, and written is what the grid gives back. written may differ from memo, since
// each stored row is padded or cut to seven cells.
struct MemoCase {
    const char* name;
    QString memo;
    QStringList shown;
    bool whole;
    QString written;
};

// What the grid shows of a stored memo, and what it stores back.
TEST(WiringMemo, ReadsAndWritesTheStoredTable)
{
    // With 250 lines the memo exceeds the 200 rows the grid takes, so rows 201 to 250 are absent
    // from both expected results and loading must return false. That return value is the sign that
    // storing the grid again would lose rows.
    QStringList many;
    for (int line = 1; line <= 250; ++line)
        many << QString::number(line);
    QStringList first200 = many.mid(0, 200);
    QStringList shown200;
    QString written200;
    for (const QString& id : first200) {
        shown200 << id + "||||||";
        written200 += id + "\t\t\t\t\t\t\r";
    }
    // For "2\tBlack\tx\r" three cells are filled and four stay empty, so writing back gives x
    // followed by four tabs and the CR. An empty memo still yields one empty row, which is written
    // as six tabs and a CR, and a ninth-cell overflow such as "g\th" loses the h.
    const MemoCase cases[] = {
        {"empty", "", {"||||||"}, true, "\t\t\t\t\t\t\r"},
        {"short lines",
         "1\tRed\r2\tBlack\tx\r",
         {"1|Red|||||", "2|Black|x||||"},
         true,
         "1\tRed\t\t\t\t\t\r2\tBlack\tx\t\t\t\t\r"},
        {"cells past the seventh", "a\tb\tc\td\te\tf\tg\th\r", {"a|b|c|d|e|f|g"}, true, "a\tb\tc\td\te\tf\tg\r"},
        {"text without CR", "loose text", {"loose text||||||"}, true, "loose text\t\t\t\t\t\t\r"},
        {"250 lines", many.join('\r') + '\r', shown200, false, written200},
    };
    for (const MemoCase& test : cases) {
        SCOPED_TRACE(test.name);
        FlexGrid grid;
        grid.setCols(kWiringCols);
        grid.setFixedRows(1);
        // Four rows give the grid more table rows than the "empty" case expects and fewer than the
        // 250-line case needs, so loading has to set the row count itself in both directions.
        grid.setRows(4);
        EXPECT_EQ(WiringMemoIntoGrid(grid, test.memo), test.whole);
        QStringList shown;
        for (int row = kWiringFirstRow; row < grid.Rows(); ++row) {
            QStringList cells;
            for (int col = 0; col < kWiringCols; ++col)
                cells << grid.TextMatrix(row, col);
            shown << cells.join('|');
        }
        EXPECT_EQ(shown, test.shown);
        EXPECT_EQ(WiringMemoFromGrid(grid), test.written);
    }
    // Tab, CR and LF each become one space, which is why "\r\n" leaves two. A cell that kept them
    // would split into further cells or rows when the memo is next read.
    EXPECT_EQ(WiringCellText("a\tb\r\nc"), "a b  c");
}

TEST_F(WiringTest, ShowsTheLabelAndStoresTableAndEndFieldsOnceWhenLeft)
{
    // The new row's key is the highest in TEQ, so the MAX subquery below links side A of label 1
    // to 'Rack 1'. Side B gets no link and must show as an empty name between quotes.
    sql("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')");
    sql("UPDATE A SET LZZAD = 'JA', LZZAC = 'XLR-F', LZZCT = 'Mic 2', LZZBC = 'XLR-M', LZZBD = 'JB', "
        "LZZWI = '1' & Chr(9) & 'Red' & Chr(13), G_TZZV = 5, LZZIC = 'C-1', "
        "LZZAPPI = (SELECT MAX(G_TZZPC) FROM TEQ) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Cable Wiring: " + file);
    // Row 1 leaves columns 0 and 1 empty and shows LZZAD, LZZAC, LZZCT, LZZBC and LZZBD in columns
    // 2 to 6. Later tests rely on this layout, for instance cell (1, 4) for the cable type.
    EXPECT_EQ(row1(*window), "||JA|XLR-F|Mic 2|XLR-M|JB");
    EXPECT_EQ(rows(*window), QStringList({"1|Red|||||"}));
    EXPECT_EQ(window->Lbl_CLData->text(), "A: 'Rack 1'    -    Cable ID: C-1    -    B: ''");
    EXPECT_EQ(window->Dat_Labs->Caption(), "1");

    allowEditing(*window);
    ASSERT_TRUE(window->EditMode());
    // Taken before the edits, so that the comparison after leaving the label shows exactly one
    // step however many cells were changed.
    const qint32 counter = gSyncCounters[kSlot].C[3];
    // The first click makes the cell current; the second one, on the cell that is already current,
    // opens the editor. The typed text goes after the existing "Red", giving "Reddish".
    clickCell(*window, 2, 1);
    clickCell(*window, 2, 1);
    ASSERT_TRUE(window->Txt_UsrData->isVisible()) << "the second click opens the editor";
    QTest::keyClicks(window->Txt_UsrData, "dish");
    QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);
    EXPECT_FALSE(window->Txt_UsrData->isVisible());
    clickCell(*window, 1, 4);
    clickCell(*window, 1, 4);
    QTest::keyClicks(window->Txt_UsrData, " B");
    QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);
    EXPECT_TRUE(window->editState().DataChanged);
    EXPECT_EQ(value("G_TZZV", 1).toInt(), 5) << "nothing is written before the label is left";

    // Leaving the label is what stores it. The memo and the cable type were both edited, yet the
    // version rises just from 5 to 6, so the two changes count as one save, and the untouched
    // LZZAD keeps its value.
    moveNext(*window);
    EXPECT_EQ(value("LZZWI", 1).toString(), "1\tReddish\t\t\t\t\t\r");
    EXPECT_EQ(value("LZZCT", 1).toString(), "Mic 2 B");
    EXPECT_EQ(value("LZZAD", 1).toString(), "JA");
    EXPECT_EQ(value("G_TZZV", 1).toInt(), 6);
    EXPECT_EQ(gSyncCounters[kSlot].C[3], counter + 1);
    EXPECT_FALSE(window->editState().DataChanged);

    EXPECT_EQ(rows(*window), QStringList({"||||||"})) << "a label without wiring shows one empty row";
    // Read while label 2 is shown, so the comparison after the move covers the leaving of a label
    // whose single empty row exists in the grid alone. Storing that row would turn an empty memo
    // into tabs and a CR.
    const QVariant version = value("G_TZZV", 2);
    moveNext(*window);
    EXPECT_EQ(value("G_TZZV", 2), version) << "a label shown and left unchanged is not written";
    EXPECT_TRUE(value("LZZWI", 2).toString().isEmpty());
}

TEST_F(WiringTest, DeletedLabelsAndMissingRightsKeepTheTableReadOnly)
{
    // Here -1 marks the label deleted, while a later test uses 1; the window has to treat both as
    // deleted.
    sql("UPDATE A SET LZZDE = -1 WHERE G_TZZPC = 2");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    ASSERT_TRUE(window->EditMode());

    moveNext(*window);
    EXPECT_TRUE(window->Lbl_CLData->text().endsWith("'  - DELETED"));
    EXPECT_EQ(window->Lbl_CLData->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(window->EditMode()) << "arriving at a deleted label ends editing";
    allowEditing(*window);
    EXPECT_FALSE(window->EditMode());

    // The right is withdrawn before moving to a label that is not deleted, so the refusal below
    // can come from the missing right alone. The black text also shows that the red of the deleted
    // label does not carry over.
    gDBSlots[kSlot].PUZZSE = 0;
    moveNext(*window);
    allowEditing(*window);
    EXPECT_FALSE(window->EditAllowed());
    EXPECT_FALSE(window->EditMode()) << "without the schematic right the table is never edited";
    EXPECT_EQ(window->Lbl_CLData->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// A label whose fields cannot be read (a value its field cannot hold, as in a damaged file), or
// that another program deleted since the window read its labels, is not shown as an empty table
// open to editing: its failure is said and nothing is editable.
TEST_F(WiringTest, ALabelThatCannotBeReadIsSaidAndLeftUneditable)
{
    // The first statement leaves a row whose version does not fit its field, the second leaves no
    // row at all. Both have to end in the same state of the window: no label loaded, no grid, no
    // editing.
    for (const char* damage :
         {"UPDATE A SET G_TZZV = 99999999999 WHERE G_TZZPC = 2", "DELETE FROM A WHERE G_TZZPC = 2"}) {
        SCOPED_TRACE(damage);
        F_Wedit* window = openWindow();
        // Puts the window on label 1, so that the step to the next label meets the damaged label
        // 2.
        window->Dat_Labs->Recordset()->MoveFirst();
        {
            // The inner braces end this object's life right after the damaging statement, so the
            // window's own work below does not run under it.
            const dao::RulesCheckedAtSource unchecked(db->connection());
            sql(damage);
        }
        // With popups off, the failure can be read from the main window's prompt label instead of
        // from a message box that would wait for an answer.
        gShowPopups = false;
        // Editing is switched on while label 1 is still readable; otherwise the later check that
        // edit mode is off would pass without the failed move having ended it.
        allowEditing(*window);
        ASSERT_TRUE(window->EditMode());
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QToolButton* next = DataControlButton(*window->Dat_Labs, ">");
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(next, Qt::LeftButton);
        const QString said = main->promptLabel()->text();
        // The text has to begin with the name of the command the user gave and must not contain
        // the window's class name.
        EXPECT_TRUE(said.startsWith("Go to Next Record: ") && !said.contains("F_Wedit")) << said.toStdString();
        EXPECT_FALSE(grid(*window).isVisible());
        EXPECT_FALSE(window->EditMode());
        EXPECT_EQ(window->Lbl_CLData->text(), "No Vosta Label Loaded");
        EXPECT_EQ(window->Dat_Labs->Caption(), "");
    }
}

// A table of more rows than the grid holds is shown cut short and kept from being stored so.
TEST_F(WiringTest, ATableLongerThanTheGridIsShownButNotEdited)
{
    QString memo;
    for (int line = 1; line <= 250; ++line)
        memo += QString::number(line) + '\r';
    db->Execute("UPDATE A SET LZZWI = ? WHERE G_TZZPC = 1", QVariantList{memo}, dao::dbFailOnError);
    F_Wedit* window = openWindow();
    EXPECT_EQ(rows(*window).size(), kWiringMaxRows);
    allowEditing(*window);
    EXPECT_FALSE(window->EditMode());
    moveNext(*window);
    EXPECT_EQ(value("LZZWI", 1).toString(), memo);
    allowEditing(*window);
    EXPECT_TRUE(window->EditMode()) << "the next label is edited as usual";
}

TEST_F(WiringTest, UndoRestoresTheStoredTableAndClosingStoresPendingChanges)
{
    sql("UPDATE A SET LZZCT = 'Mic', LZZWI = 'a' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    grid(*window).Select(2, 0);
    // Clearing a cell through the command marks the window as changed. Together with the new cable
    // type below, undo then has both a table cell and an end field to bring back.
    rowsCells(*window, Command::CellClear);  // clear the cell
    grid(*window).setTextMatrix(1, 4, "Other");
    ASSERT_TRUE(window->editState().DataChanged);

    TriggerCommand(*window, Command::RecordUndo);
    EXPECT_EQ(rows(*window), QStringList({"a||||||"}));
    EXPECT_EQ(row1(*window), "||||Mic||");
    EXPECT_FALSE(window->editState().DataChanged);
    EXPECT_EQ(value("LZZWI", 1).toString(), "a\r");

    grid(*window).Select(2, 0);
    rowsCells(*window, Command::CellClear);
    // Closing with a pending change stores it without a move to another label. The cleared row is
    // kept as a row of seven empty cells and is not dropped from the memo.
    SlotWindowFrame(window)->close();
    QApplication::processEvents();
    EXPECT_EQ(value("LZZWI", 1).toString(), "\t\t\t\t\t\t\r");
    // After the close the slot must no longer point to the window. The events processed just
    // before give the closing time to finish.
    EXPECT_TRUE(gSlotForms[kSlot].Wiring.isNull());
}

TEST_F(WiringTest, TypingOnACellAppendsToItsTextAndEscKeepsWhatWasTyped)
{
    sql("UPDATE A SET LZZWI = Chr(9) & 'Red' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    grid(*window).setFocus();
    grid(*window).Select(2, 1);
    // The keys go to the grid with no editor open. The first one opens the editor on the current
    // cell and is added to the text already there instead of replacing it.
    QTest::keyClicks(&grid(*window), "x'");
    ASSERT_TRUE(window->Txt_UsrData->isVisible());
    EXPECT_EQ(window->Txt_UsrData->text(), "Redx") << "the apostrophe is refused";
    QTest::keyClick(window->Txt_UsrData, Qt::Key_Escape);
    EXPECT_FALSE(window->Txt_UsrData->isVisible());
    EXPECT_EQ(grid(*window).TextMatrix(2, 1), "Redx");
    EXPECT_TRUE(window->editState().DataChanged);

    // Column 2 of row 1 shows LZZAD, which belongs to the label's jumpering, so a key pressed
    // there must neither open the editor nor change the cell.
    grid(*window).Select(1, 2);
    QTest::keyClicks(&grid(*window), "y");
    EXPECT_FALSE(window->Txt_UsrData->isVisible()) << "row 1's jumpering is shown, never edited";
    EXPECT_EQ(grid(*window).TextMatrix(1, 2), "");
}

// A wiring cell another program stored longer than the cell takes (an ID of 40 characters, an end
// A connector of 70) opens whole in the editor, which lets it be shortened but not lengthened,
// and is stored whole when another cell is edited and the label saved (Ctrl+S).
TEST_F(WiringTest, ACellLongerThanItsColumnTakesIsEditedWholeAndStoredWhole)
{
    // The two lengths exceed what columns 0 and 3 accept from typing. A length limit applied when
    // the editor is filled would cut the text on opening, and closing the editor would then put
    // the cut text into the cell.
    const QString id(40, 'i'), connector(70, 'c');
    db->Execute("UPDATE A SET LZZWI = ? WHERE G_TZZPC = 1", QVariantList{id + "\tx\t\t" + connector + "\r"},
                dao::dbFailOnError);
    F_Wedit* window = openEditingByKeys();
    ASSERT_NE(window, nullptr);
    FlexGrid& cells = grid(*window);
    for (const auto& [col, stored] : {std::pair{0, id}, std::pair{3, connector}}) {
        SCOPED_TRACE(col);
        clickCell(*window, 2, col);
        clickCell(*window, 2, col);
        ASSERT_TRUE(window->Txt_UsrData->isVisible());
        EXPECT_EQ(window->Txt_UsrData->text(), stored);
        QTest::keyClicks(window->Txt_UsrData, "z");
        EXPECT_EQ(window->Txt_UsrData->text(), stored) << "typing makes it no longer";
        QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);
        EXPECT_EQ(cells.TextMatrix(2, col), stored);
    }
    clickCell(*window, 2, 1);
    clickCell(*window, 2, 1);
    QTest::keyClicks(window->Txt_UsrData, "y");
    QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);
    QTest::keyClick(&cells, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->editState().DataChanged);
    // The edited cell changes from x to xy and the long cells beside it are written in full. The
    // stored row had four cells, so three tabs are added before the CR to make seven.
    EXPECT_EQ(value("LZZWI", 1).toString(), id + "\txy\t\t" + connector + "\t\t\t\r");
}

// A label another program marked deleted while the window shows it: Ctrl+S is refused, says that
// the label is marked deleted, and the edit stays in the window.
TEST_F(WiringTest, ASaveOfALabelMarkedDeletedElsewhereSaysItIsMarkedDeleted)
{
    F_Wedit* window = openEditingByKeys();
    ASSERT_NE(window, nullptr);
    clickCell(*window, 2, 1);
    clickCell(*window, 2, 1);
    ASSERT_TRUE(window->Txt_UsrData->isVisible());
    QTest::keyClicks(window->Txt_UsrData, "Red");
    QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);
    // The mark is set after the edit was typed, so the window still takes the label as editable
    // and the save itself has to notice the change in the stored row.
    sql("UPDATE A SET LZZDE = 1 WHERE G_TZZPC = 1");

    ScriptedResponder responder;
    // The expected message is registered before the key press, because the save shows it while the
    // key is being handled.
    responder.expectMessage("The Vosta Label is marked deleted; the change was not saved.");
    QTest::keyClick(&grid(*window), Qt::Key_S, Qt::ControlModifier);
    responder.verifyAllShown();
    EXPECT_TRUE(window->editState().DataChanged);
    EXPECT_FALSE(value("LZZWI", 1).toString().contains("Red"));
    // Closing the window stores pending changes, so the refused edit is undone to leave nothing
    // for the closing to save.
    TriggerCommand(*window, Command::RecordUndo);
}

// The label grid beside the wiring window: the cable type typed into the current label's row
// and stored by leaving the row.
class WiringBesideGridTest : public WiringTest {
protected:
    static constexpr int kCableTypeColumn = 24;

    // Each key is sent to whatever keyTarget finds at that moment, since the first key may open an
    // editor that must receive the rest. Down leaves the row, which stores it, and Up returns to
    // the same row so that a second call types into the same label.
    void typeCableType(F_CLGrid& labels, const QString& text)
    {
        activate(&labels);
        DBGrid& cells = *labels.TDbG_MLabs;
        cells.setCol(kCableTypeColumn);
        cells.setFocus();
        for (const QChar c : text)
            QTest::keyClick(keyTarget(labels), c.toLatin1());
        QTest::keyClick(keyTarget(labels), Qt::Key_Down);
        QTest::keyClick(keyTarget(labels), Qt::Key_Up);
    }
    // The wiring window saves its pending edit when it is activated, so the events are processed
    // here to have that save finished before the caller reads the database.
    void activate(QWidget* window)
    {
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(SlotWindowFrame(window)));
        QApplication::processEvents();
    }
    static QWidget* keyTarget(F_CLGrid& labels)
    {
        QWidget* editor = labels.TDbG_MLabs->editorWidget();
        return editor ? editor : labels.TDbG_MLabs;
    }
    // A failed ASSERT here ends this helper and not the calling test, so the callers check the
    // state of the window or the stored values afterwards.
    static void typeIntoCell(F_Wedit& window, int row, int col, const QString& text)
    {
        clickCell(window, row, col);
        clickCell(window, row, col);
        ASSERT_TRUE(window.Txt_UsrData->isVisible());
        QTest::keyClicks(window.Txt_UsrData, text);
        QTest::keyClick(window.Txt_UsrData, Qt::Key_Return);
    }
};

// The wiring edit saved when the window is next activated writes the memo and only the end
// fields edited in the window: a cable type saved meanwhile from the label grid stays, and one
// edited in both windows is refused and kept shown instead of being written over.
TEST_F(WiringBesideGridTest, ActivationSavesNoEndFieldOverAnotherWindowsChange)
{
    sql("UPDATE A SET LZZCT = 'Mic', LZZAC = 'XLR' WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    F_CLGrid* labels = openGrid();
    TriggerCommand(*labels, Command::AllowEdit);
    activate(window);
    allowEditing(*window);
    typeIntoCell(*window, 2, 1, "Red");
    ASSERT_TRUE(window->editState().DataChanged);

    typeCableType(*labels, "Coax");
    // The stored value is read instead of being spelled out, because the test needs to know just
    // that it is no longer 'Mic' and that the wiring save leaves it alone.
    const QString cable = value("LZZCT", 1).toString();
    ASSERT_NE(cable, "Mic");
    activate(window);
    EXPECT_EQ(value("LZZWI", 1).toString(), "\tRed\t\t\t\t\t\r");
    EXPECT_EQ(value("LZZCT", 1).toString(), cable);
    EXPECT_EQ(value("LZZAC", 1).toString(), "XLR");
    EXPECT_EQ(grid(*window).TextMatrix(1, 4), cable) << "the window shows the label as stored now";
    EXPECT_FALSE(window->editState().DataChanged);

    // Now both windows change the same field from the same starting value: the wiring window holds
    // it with a W added, and the label grid stores its own change first.
    typeIntoCell(*window, 1, 4, "W");
    typeCableType(*labels, "G");
    const QString stored = value("LZZCT", 1).toString();
    ASSERT_NE(stored, cable);
    ScriptedResponder responder;
    responder.expectMessage("changed by another user");
    activate(window);
    responder.verifyAllShown();
    EXPECT_EQ(value("LZZCT", 1).toString(), stored);
    EXPECT_TRUE(window->editState().DataChanged) << "the refused edit stays to be undone or saved";
    EXPECT_EQ(grid(*window).TextMatrix(1, 4), cable + "W");
    // Undo reads the label again. Going back to the value from before the edit would show the old
    // cable type and not the one stored meanwhile by the label grid.
    TriggerCommand(*window, Command::RecordUndo);
    EXPECT_EQ(grid(*window).TextMatrix(1, 4), stored) << "undone, the label shows as stored";
}

// A wiring save killed at any write, or on a disk that fails part-way, leaves the label with its
// old memo, end field and version or with all of them new; a save that failed is not reported as
// done, and its edit stays in the window.
TEST_F(WiringTest, ASaveKilledOrOnAFailingDiskLeavesTheLabelAsItWasOrWhollySaved)
{
    // Puts the memo, the end field and the version back to the same start before each run, so that
    // every kill point is measured against the same before state.
    const QString putBack = "UPDATE A SET LZZCT = 'Mic', LZZWI = 'a' & Chr(13), G_TZZV = 4 WHERE G_TZZPC = 1";
    sql(putBack);
    // The three values are joined into one string so that a mixture, such as a new memo beside the
    // old version, matches neither the before nor the saved state.
    const auto state = [this] {
        return QStringList{value("LZZWI", 1).toString(), value("LZZCT", 1).toString(), value("G_TZZV", 1).toString()}
            .join('|');
    };
    const QString before = state();
    F_Wedit* window = nullptr;
    // Changes one table cell and one end field, so that the save has to write two kinds of data
    // and a partial result can show. The window is kept in the outer variable for the save and the
    // checks that follow.
    const auto openAndEdit = [&] {
        window = openWindow();
        allowEditing(*window);
        for (const auto& [row, col, text] : {std::tuple{2, 1, "Red"}, std::tuple{1, 4, " 2"}}) {
            clickCell(*window, row, col);
            clickCell(*window, row, col);
            QTest::keyClicks(window->Txt_UsrData, text);
            QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);
        }
    };
    // The save is the one made by leaving the label, and DataChanged tells how it went: it is
    // cleared when the changes were stored and stays set when they were not.
    const auto save = [&] {
        moveNext(*window);
        return !window->editState().DataChanged;
    };
    // The undo has to come before the close, since closing with DataChanged set would store the
    // edit and spoil the comparison with the before state.
    const auto closeWithoutSaving = [&] {
        if (window->editState().DataChanged) {
            TriggerCommand(*window, Command::RecordUndo);
        }
        SlotWindowFrame(window)->close();
        QApplication::processEvents();
    };

    // Passing 0 lets the save run to its end and yields the number of points at which it can be
    // killed. The result is checked against the full expected state, so the loop below covers a
    // save that really wrote everything.
    const qint64 total = RunInChild(
        openAndEdit, [&save] { save(); }, 0);
    ASSERT_GT(total, 0);
    const QString saved = state();
    ASSERT_EQ(saved, "a\tRed\t\t\t\t\t\r|Mic 2|5");
    sql(putBack);
    // One run for each point from 1 to total. After each, the file must pass SQLite's integrity
    // check and hold one of the two complete states, then the start values are restored.
    for (qint64 killAt = 1; killAt <= total; ++killAt) {
        SCOPED_TRACE(killAt);
        RunInChild(
            openAndEdit, [&save] { save(); }, killAt);
        EXPECT_EQ(scalar(*db, "PRAGMA integrity_check").toString(), "ok");
        EXPECT_THAT(state(), ::testing::AnyOf(before, saved));
        sql(putBack);
    }

    // Failed saves may bring up messages whose wording is not the subject here, so any of them is
    // accepted and none can hold up the run.
    ScriptedResponder responder;
    responder.allowAnyMessage();
    RunOnFailingDisks(
        KillPoints(total, 12),
        [&] {
            openAndEdit();
            return save();
        },
        [&](bool done) {
            // The reported result, the flag in the window and the stored label have to agree: done
            // means no pending edit and the new state, not done means the edit is still there and
            // the old state.
            EXPECT_EQ(window->editState().DataChanged, !done);
            closeWithoutSaving();
            EXPECT_EQ(state(), done ? saved : before);
            sql(putBack);
        });
}

// Each label the window arrives at is looked up quietly for notes on its wiring: the notes
// button blinks on a label whose wiring has a note and stops on the next.
TEST_F(WiringTest, TheNotesButtonBlinksOnALabelWhoseWiringHasANote)
{
    constexpr int kNotesButton = 32;
    // This state is global to the slot and outlives the window, so it is cleared before the test
    // and again at its end.
    gSlotNoteIt[kSlot] = {};
    sql("INSERT INTO NOD_ (C, T, S, D) VALUES ('', '', 'Pinout', 'checked')");
    // Links the note just inserted to label 2 as a note on its wiring. LastInsertedKey has to be
    // read before another insert changes it.
    db->Execute("INSERT INTO NIL_ (NL, OL, OT) VALUES (?, 2, ?)", {db->LastInsertedKey(), qint32(NI_Wiring)});
    F_Wedit* window = openWindow();
    // Taken on label 1, which has no note, as the picture to compare with; blinking is recognised
    // by the button showing a different one.
    const int normal = main->toolbarPicture(kNotesButton);
    QToolButton* next = nullptr;
    for (QToolButton* button : window->Dat_Labs->findChildren<QToolButton*>())
        if (button->text() == ">")
            next = button;
    ASSERT_TRUE(next);

    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(window->Dat_Labs->Caption(), "2");
    EXPECT_NE(main->toolbarPicture(kNotesButton), normal);
    EXPECT_EQ(gSlotNoteIt[kSlot].ObjType, NI_Wiring);

    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(window->Dat_Labs->Caption(), "3");
    EXPECT_EQ(main->toolbarPicture(kNotesButton), normal);
    gSlotNoteIt[kSlot] = {};
}

// Enter, Esc and a command given while the editor is open all stay on the editor's cell, the last
// cell of its row included.
TEST_F(WiringTest, TheCellEditorClosesOnItsOwnCellAndACommandActsOnThatCell)
{
    sql("UPDATE A SET LZZWI = 'A' & Chr(9) & '1' & Chr(13) & 'B' & Chr(9) & '2' & Chr(13) & 'C' & Chr(9) & '3' & "
        "Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    // The focus check in typeInto depends on the main window being active, because Qt reports no
    // focus widget for an inactive application.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    FlexGrid& cells = grid(*window);
    const int lastCol = kWiringCols - 1;
    const auto typeInto = [&](const char* typed) {
        cells.setFocus();
        cells.Select(3, lastCol);
        QTest::keyClicks(&cells, typed);
        ASSERT_EQ(QApplication::focusWidget(), window->Txt_UsrData);
    };
    // Each pass adds one x to the same cell, so "xx" afterwards shows that Enter and Esc both keep
    // the typed text, while the row and column checks show that neither moves on from the last
    // cell.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        typeInto("x");
        QTest::keyClick(window->Txt_UsrData, key);
        EXPECT_FALSE(window->Txt_UsrData->isVisible());
        EXPECT_EQ(cells.Row(), 3) << key;
        EXPECT_EQ(cells.Col(), lastCol) << key;
    }
    EXPECT_EQ(cells.TextMatrix(3, lastCol), "xx");
    // The editor is still open when the command arrives. Row 3 with the B is the one deleted, so
    // the open editor has not shifted the current cell.
    typeInto("y");
    rowsCells(*window, Command::RowDelete);
    EXPECT_EQ(rows(*window), QStringList({"A|1|||||", "C|3|||||"}));
}

// Rows are counted as in the grid, where the table begins at row 2: row 3 is the second table row.
// currentRow is where the selection must stand after the command, as a move takes it along with
// the moved cell or row.
struct CommandCase {
    const char* name;
    Command index;
    int row;
    QStringList shown;
    int currentRow;
};

// The Rows/Cells commands on a table of three rows, the current cell in the second row's column 0.
TEST_F(WiringTest, RowAndCellCommandsMoveTheCellsOfTheTable)
{
    sql("UPDATE A SET LZZWI = 'A' & Chr(9) & '1' & Chr(13) & 'B' & Chr(9) & '2' & Chr(13) & 'C' & Chr(9) & '3' & "
        "Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    // Cell commands touch column 0 alone. Inserting at B pushes B and C down and adds a fourth
    // row, while 1, 2 and 3 stay in place; deleting B pulls C up and leaves the last cell of the
    // column empty. Moving swaps two neighbouring cells, and at the last row a move down changes
    // nothing.
    const CommandCase cases[] = {
        {"insert cell", Command::CellInsert, 3, {"A|1|||||", "|2|||||", "B|3|||||", "C||||||"}, 3},
        {"clear cell", Command::CellClear, 3, {"A|1|||||", "|2|||||", "C|3|||||"}, 3},
        {"delete cell", Command::CellDelete, 3, {"A|1|||||", "C|2|||||", "|3|||||"}, 3},
        {"move cell up", Command::CellMoveUp, 3, {"B|1|||||", "A|2|||||", "C|3|||||"}, 2},
        {"move cell down", Command::CellMoveDown, 3, {"A|1|||||", "C|2|||||", "B|3|||||"}, 4},
        {"insert row", Command::RowInsert, 3, {"A|1|||||", "||||||", "B|2|||||", "C|3|||||"}, 3},
        {"clear row", Command::RowClear, 3, {"A|1|||||", "||||||", "C|3|||||"}, 3},
        {"delete row", Command::RowDelete, 3, {"A|1|||||", "C|3|||||"}, 3},
        {"move row up", Command::RowMoveUp, 3, {"B|2|||||", "A|1|||||", "C|3|||||"}, 2},
        {"move row down", Command::RowMoveDown, 3, {"A|1|||||", "C|3|||||", "B|2|||||"}, 4},
        {"move cell down at the last row", Command::CellMoveDown, 4, {"A|1|||||", "B|2|||||", "C|3|||||"}, 4},
    };
    for (const CommandCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Undo brings back the stored three rows, so no case starts from the result of the one
        // before.
        TriggerCommand(*window, Command::RecordUndo);
        grid(*window).Select(test.row, 0);
        rowsCells(*window, test.index);
        EXPECT_EQ(rows(*window), test.shown);
        EXPECT_EQ(grid(*window).Row(), test.currentRow);
    }
}

TEST_F(WiringTest, RowCommandsKeepOneRowAndAtMostTwoHundred)
{
    // Exactly 200 rows, the most the table takes, so any command that adds a row would go past the
    // limit.
    QString memo;
    for (int line = 1; line <= kWiringMaxRows; ++line)
        memo += QString::number(line) + '\r';
    db->Execute("UPDATE A SET LZZWI = ? WHERE G_TZZPC = 1", QVariantList{memo}, dao::dbFailOnError);
    F_Wedit* window = openWindow();
    allowEditing(*window);
    grid(*window).Select(2, 0);
    rowsCells(*window, Command::RowInsert);
    EXPECT_EQ(rows(*window).size(), kWiringMaxRows) << "Insert Row is refused at 200 rows";
    // Insert Cell is still allowed at the limit because it can shift within the column: row 1
    // becomes empty, 1 to 199 move down one row and the 200 is lost.
    rowsCells(*window, Command::CellInsert);
    const QStringList shown = rows(*window);
    ASSERT_EQ(shown.size(), kWiringMaxRows) << "Insert Cell at 200 rows adds no row";
    EXPECT_EQ(shown.front(), "||||||");
    EXPECT_EQ(shown.back(), "199||||||") << "the column's last cell is pushed out";

    // Label 2 has no wiring and so shows one empty row, which gives the delete below a table with
    // a single row.
    moveNext(*window);
    grid(*window).setTextMatrix(2, 1, "only");
    grid(*window).Select(2, 1);
    rowsCells(*window, Command::RowDelete);
    EXPECT_EQ(rows(*window), QStringList({"||||||"})) << "deleting the only row empties it";
}

TEST_F(WiringTest, PastingACopiedRowIntoOneCellKeepsTheMemoWhole)
{
    sql("UPDATE A SET LZZWI = 'a' & Chr(9) & 'b' & Chr(13) & 'c' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    grid(*window).Select(2, 0);
    rowsCells(*window, Command::RowCopy);
    // The copied row is seven cells joined by six tabs, without the closing CR.
    EXPECT_EQ(window->CellClipboard(), "a\tb\t\t\t\t\t");
    grid(*window).Select(3, 1);
    rowsCells(*window, Command::CellPaste);
    moveNext(*window);
    // Pasted into one cell, the six tabs become spaces: "a b" followed by five more. Kept as tabs
    // they would have spread the text over the following cells and pushed others past the seventh.
    EXPECT_EQ(value("LZZWI", 1).toString(), "a\tb\t\t\t\t\t\rc\ta b     \t\t\t\t\t\r");
}

// row1 is the expected line of the label's end fields and shown the table below it, because some
// column commands change both.
struct ColumnCase {
    const char* name;
    Command index;
    QString row1;
    QStringList shown;
};

TEST_F(WiringTest, ColumnCommandsCopyAndSwapEndsAndNumberTheRows)
{
    sql("UPDATE A SET LZZAD = 'JA', LZZAC = 'XA', LZZCT = 'CAB', LZZBC = 'XB', LZZBD = 'JB', LZZWI = "
        "'9' & Chr(9) & 'd' & Chr(9) & 'ja' & Chr(9) & 'pa' & Chr(9) & 'c' & Chr(9) & 'pb' & Chr(9) & 'jb' & Chr(13) & "
        "Chr(9) & Chr(9) & Chr(9) & 'qa' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    allowEditing(*window);
    // The connectors are columns 3 and 5 and the jumpering columns 2 and 6. Connector commands
    // also act on row 1, jumpering commands leave it alone. Empty cells are copied too: taking the
    // B connector over to A erases the qa of the second row. Default IDs replace the 9 and number
    // the rows from 1.
    const ColumnCase cases[] = {
        {"copy A connector to B", Command::CopyAConnectorToB, "||JA|XA|CAB|XA|JB", {"9|d|ja|pa|c|pa|jb", "|||qa||qa|"}},
        {"copy B connector to A", Command::CopyBConnectorToA, "||JA|XB|CAB|XB|JB", {"9|d|ja|pb|c|pb|jb", "||||||"}},
        {"swap connectors", Command::SwapConnectors, "||JA|XB|CAB|XA|JB", {"9|d|ja|pb|c|pa|jb", "|||||qa|"}},
        {"copy A jumpering to B", Command::CopyAJumperingToB, "||JA|XA|CAB|XB|JB", {"9|d|ja|pa|c|pb|ja", "|||qa|||"}},
        {"copy B jumpering to A", Command::CopyBJumperingToA, "||JA|XA|CAB|XB|JB", {"9|d|jb|pa|c|pb|jb", "|||qa|||"}},
        {"swap jumpering", Command::SwapJumpering, "||JA|XA|CAB|XB|JB", {"9|d|jb|pa|c|pb|ja", "|||qa|||"}},
        {"default IDs", Command::InsertDefaultWiringId, "||JA|XA|CAB|XB|JB", {"1|d|ja|pa|c|pb|jb", "2|||qa|||"}},
        {"paste before any copy", Command::PasteAllWiring, "||JA||||JB", {"9|d|ja|pa|c|pb|jb"}},
    };
    for (const ColumnCase& test : cases) {
        SCOPED_TRACE(test.name);
        TriggerCommand(*window, Command::RecordUndo);
        grid(*window).Select(2, 1);
        columns(*window, test.index);
        EXPECT_EQ(row1(*window), test.row1);
        EXPECT_EQ(rows(*window), test.shown);
        EXPECT_TRUE(window->editState().DataChanged);
    }

    TriggerCommand(*window, Command::RecordUndo);
    // The copy outlasts the move to another label. The second move below is what stores the pasted
    // table in label 2.
    columns(*window, Command::CopyAllWiring);
    moveNext(*window);
    columns(*window, Command::PasteAllWiring);
    moveNext(*window);
    EXPECT_EQ(value("LZZWI", 2).toString(), "9\td\tja\tpa\tc\tpb\tjb\r\t\t\tqa\t\t\t\r")
        << "the whole table goes to another label";
    EXPECT_EQ(value("LZZBC", 2).toString(), "XB");
    // The ja and jb inside the table rows do go along with the memo; what stays behind is the JA
    // and JB of row 1.
    EXPECT_EQ(value("LZZAD", 2).toString(), "") << "the label's own jumpering is not pasted";
}

TEST_F(WiringTest, CommandsDoNothingOutsideEditMode)
{
    sql("UPDATE A SET LZZWI = 'a' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    grid(*window).Select(2, 0);
    // The window opens with editing off, and each of these commands would alter the table or row 1
    // if it were carried out. The table and DataChanged are compared once after all of them.
    for (Command index : {Command::CellInsert, Command::CellClear, Command::CellPaste, Command::CellDelete,
                          Command::RowInsert, Command::RowClear, Command::RowDelete})
        rowsCells(*window, index);
    for (Command index : {Command::PasteAllWiring, Command::ColumnClear, Command::CopyAConnectorToB,
                          Command::SwapConnectors, Command::InsertDefaultWiringId})
        columns(*window, index);
    EXPECT_EQ(rows(*window), QStringList({"a||||||"}));
    EXPECT_EQ(row1(*window), "||||||");
    EXPECT_FALSE(window->editState().DataChanged);
    rowsCells(*window, Command::CellCopy);
    EXPECT_EQ(window->CellClipboard(), "a") << "copying a cell needs no edit mode";
}

// Allowing or barring changes applies to the current cell at once: after Allow Changes a click
// on it opens its editor, and once changes are barred again nothing typed there reaches it.
TEST_F(WiringTest, AllowingOrBarringChangesAppliesToTheCurrentCell)
{
    sql("UPDATE A SET LZZWI = '1' & Chr(9) & 'Red' & Chr(13) WHERE G_TZZPC = 1");
    F_Wedit* window = openWindow();
    ASSERT_TRUE(window);
    // Makes the cell current while editing is still off. One more click after switching it on must
    // then be enough to open the editor.
    clickCell(*window, 2, 1);
    allowEditing(*window);
    ASSERT_TRUE(window->EditMode());
    clickCell(*window, 2, 1);
    ASSERT_TRUE(window->Txt_UsrData->isVisible()) << "a click on the current cell opens no editor";
    QTest::keyClicks(window->Txt_UsrData, "dish");
    QTest::keyClick(window->Txt_UsrData, Qt::Key_Return);

    // The same command switches editing off again. The two clicks and the keys that follow would
    // open the editor and change the cell in edit mode.
    allowEditing(*window);
    ASSERT_FALSE(window->EditMode());
    clickCell(*window, 2, 1);
    clickCell(*window, 2, 1);
    QTest::keyClicks(&grid(*window), "zz");
    EXPECT_FALSE(window->Txt_UsrData->isVisible());
    EXPECT_EQ(rows(*window), QStringList({"1|Reddish|||||"}));
}

}  // namespace
