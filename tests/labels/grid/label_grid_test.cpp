/*
 * Drives the label grid window with simulated keys, clicks and commands, and compares what it
 * shows with what the database holds. Most tests store label values by SQL before opening the
 * grid, type into a row to build a pending edit, leave the row so that it is written, and read the
 * field back. Slot-wide globals tie the steps together: the label to open on, the saved layout,
 * the uniqueness settings and the change counters by which windows notice each other's writes.
 * Editing has to be allowed after the grid is opened and before anything is typed. A few tests
 * call the layout conversion and the record status function directly, without a window.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cerrno>
#include <sqlite3.h>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "labelrows/LabelEdit.h"
#include "labelrows/M_CLFields.h"
#include "labels/grid/FM_ColEdit.h"
#include "support/ReplaceFill.h"
#include "labels/grid/FM_SetColumn.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridConnect.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/grid/M_GridSettings.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "recwin/QuickView.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "shell/MenuDesign.h"
#include "support/FailingWrites.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"
#include "support/ToolbarFlags.h"

namespace {

// One row count with the status expected for it. The four numbers are button flags, -1 for a
// button that is offered and 0 for one that is not.
struct PositionCase {
    int rows;
    bool recsNone, recCurrent;
    qint16 sort, find, first, last;
};

struct ClickColumnCase {
    int column;
    const char* field;
};

// The size shown is a double because it is compared with pointSizeF, while the stored size is a
// whole number.
struct GridFontCase {
    const char* face;
    qint16 size;
    double shown;
};

// A database of three labels in slot 1 inside a shown main window, with every right granted.
class LabelGridTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("plant.CLD", 3, true);
    }

    void closeGrid(F_CLGrid* grid)
    {
        // Closing may leave the window's deletion queued, so the next line delivers it at once.
        // Treat the grid pointer as gone after this call.
        SlotWindowFrame(grid)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QWidget* keyTarget(F_CLGrid& grid) { return gridKeyTarget(grid); }
    // Types `text` into the current row's cell of `column`.
    static void typeInto(F_CLGrid& grid, int column, const QString& text)
    {
        // The column is chosen before the focus is given and keys are sent, since the keys go to
        // the current cell. The current row is left as it is.
        grid.TDbG_MLabs->setCol(column);
        grid.TDbG_MLabs->setFocus();
        // The target is looked up again for each character, because the first key can open the
        // cell's editor and the rest must reach that editor. Characters are sent as Latin-1, so
        // other text cannot be typed this way.
        for (const QChar c : text)
            QTest::keyClick(keyTarget(grid), c.toLatin1());
    }
    static void key(F_CLGrid& grid, Qt::Key key) { QTest::keyClick(keyTarget(grid), key); }
    QString prompt() const { return main->promptLabel()->text(); }
};

// The grid opened on a label far down the file shows that label's row when it first shows.
TEST_F(LabelSlotTest, TheGridOpenedOnALabelFarDownShowsItsRow)
{
    openSlotDatabase("far.CLD", 300, true);
    // Set before the grid opens, because opening reads it to choose the label to stand on.
    gDBSlots[kSlot].LLABPC = 250;
    F_CLGrid* grid = openGrid();
    const DBGrid& g = *grid->TDbG_MLabs;
    ASSERT_EQ(grid->OCurrentPC(), 250);
    // A row this far down would be out of view if the grid had stayed at the top, so the position
    // check below means something.
    ASSERT_GT(g.currentRecord(), 100);
    const int top = g.rowViewportPosition(g.currentRecord());
    EXPECT_GE(top, 0);
    // Together with the check above this asks for the whole row to be in view, not just an edge of
    // it.
    EXPECT_LE(top + g.rowHeight(g.currentRecord()), g.viewport()->height());
}

TEST_F(LabelGridTest, EveryLabelIsARowUnderTheColumnsOfTheFieldTable)
{
    F_CLGrid* grid = openGrid();
    DBGrid& g = *grid->TDbG_MLabs;
    EXPECT_EQ(g.gridModel()->rowCount(), 3);
    ASSERT_EQ(g.Columns().Count(), CLFieldCount);
    for (int i = 0; i < CLFieldCount; ++i) {
        EXPECT_EQ(g.Columns(i).Caption(), gCLFieldCaption[i]);
        EXPECT_EQ(g.Columns(i).DataField(), gCLFieldName[i]);
        EXPECT_EQ(g.Columns(i).Order(), i);
        // Columns 33 to 37 start hidden, while 38 is shown again.
        EXPECT_EQ(g.Columns(i).Visible(), i < 33 || i == 38) << i;
    }
    EXPECT_TRUE(g.Columns(CLCol::CableID).Locked());
    EXPECT_EQ(g.Columns(CLCol::Printed).valueItems().Presentation, ValuePresentation::CheckBox);
    EXPECT_EQ(g.Columns(CLCol::CIDMode).valueItems().Presentation, ValuePresentation::ComboBox);
    EXPECT_EQ(grid->editState().OCurrentPC, 1);
}

TEST_F(LabelGridTest, EditingACommentAndLeavingTheRowWritesItOnceAndAnotherWindowCatchesUp)
{
    // Both marks are set on all labels so that clearing them on label 1 can be told from leaving
    // them on label 2. The count of 5 must end at 6: a second write of the same edit would make it
    // 7.
    db->Execute("UPDATE A SET LZZPR = -1, LZZRE = -1, G_TZZV = 5");
    F_CLGrid* grid = openGrid();
    allowEditing(*grid);
    const qint32 counter = gSyncCounters[kSlot].C[3];
    typeInto(*grid, 18, "Pump");
    EXPECT_TRUE(grid->editState().DataChanged);
    // The mark is cleared in the displayed row as soon as typing starts, before anything reaches
    // the file.
    EXPECT_EQ(grid->TDbG_MLabs->Columns(CLCol::Printed).Value().toInt(), 0);
    EXPECT_EQ(value("LZZC1", 1).toString(), "") << "nothing is written before the row is left";

    // A second window of the slot took its counters before the write.
    F_CLGrid other;
    other.IMyIndex = kSlot;
    other.SlotWindowLoad();
    other.Form_Activate();

    key(*grid, Qt::Key_Down);
    EXPECT_EQ(value("LZZC1", 1).toString(), "Pump");
    EXPECT_EQ(value("LZZPR", 1).toInt(), 0);
    EXPECT_EQ(value("LZZRE", 1).toInt(), 0);
    EXPECT_EQ(value("G_TZZV", 1).toInt(), 6);
    EXPECT_EQ(value("LZZPR", 2).toInt(), -1) << "the row moved to keeps its marks";
    EXPECT_EQ(gSyncCounters[kSlot].C[3], counter + 1);
    EXPECT_FALSE(grid->editState().DataChanged);

    // The write raised the slot's counter, so the copy held by the other window no longer matches.
    // Form_Activate acts on that difference by reading the labels again and taking over the new
    // counters.
    EXPECT_FALSE(SYNC_SameData(kSlot, other.editState().Sync));
    other.Form_Activate();
    EXPECT_EQ(other.TDbG_MLabs->Columns(18).Text(), "Pump") << "the other window re-read the labels";
    EXPECT_TRUE(SYNC_SameData(kSlot, other.editState().Sync));
}

// The grid's pending edit is the label's edit by field: a typed cell and the marks it clears are
// held by their fields and shown over the stored row; Escape drops them and nothing is written.
TEST_F(LabelGridTest, TheRowsPendingEditIsTheLabelsEditByFieldAndEscapeDropsIt)
{
    db->Execute("UPDATE A SET LZZPR = -1");
    F_CLGrid* grid = openGrid();
    allowEditing(*grid);
    typeInto(*grid, 18, "Pump");
    // Return ends the typing in the cell but stays on the row, so the text moves into the pending
    // edit and is not yet written.
    key(*grid, Qt::Key_Return);
    // A reference to the grid's own edit, so the check after Escape sees its new state and not a
    // copy.
    const LabelEdit& edit = grid->pendingEdit();
    EXPECT_EQ(edit.value("LZZC1"), QVariant("Pump"));
    EXPECT_TRUE(edit.changes("LZZPR"));
    EXPECT_EQ(edit.value("LZZPR").toInt(), 0);
    EXPECT_EQ(grid->TDbG_MLabs->Columns(18).Text(), "Pump");

    key(*grid, Qt::Key_Escape);
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(grid->TDbG_MLabs->Columns(18).Text(), "");
    EXPECT_FALSE(grid->TDbG_MLabs->DataChanged());
    // Leaving the row is what writes an edit, so this shows that Escape left nothing behind to be
    // written.
    key(*grid, Qt::Key_Down);
    EXPECT_EQ(value("LZZC1", 1).toString(), "");
    EXPECT_EQ(value("LZZPR", 1).toInt(), -1);
}

TEST_F(LabelGridTest, AClickOnAnotherRowWritesTheOpenEditToTheRowItWasTypedOn)
{
    F_CLGrid* grid = openGrid(true);
    allowEditing(*grid);
    DBGrid& g = *grid->TDbG_MLabs;
    // A-Note, B-Note and Comment 1: typed on label 1 and on label 3, each left by a click on
    // another row's cell of the same column while its editor is still open.
    const ClickColumnCase cases[] = {{4, "LZZAPNO"}, {11, "LZZBPNO"}, {18, "LZZC1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto click = [&](int row) {
            // Model rows count from 0 and labels from 1: row 0 is label 1 and row 2 is label 3.
            const QModelIndex cell = g.gridModel()->index(row, c.column);
            // The cell is brought into view first, as a click at the position of a cell scrolled
            // out of the viewport would not land on it.
            g.scrollTo(cell);
            const QRect rect = g.visualRect(cell);
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 4, rect.center().y()));
        };
        // Label 2 receives the last click but no typing, so its text must be the same afterwards.
        const QString untouched = value(c.field, 2).toString();
        const auto type = [&](const QString& text) {
            for (const QChar character : text)
                QTest::keyClick(keyTarget(*grid), character.toLatin1());
        };
        // The click on row 2 has to write the first text to label 1 before label 3 becomes
        // current, and the click on row 1 does the same for label 3. An edit written after the
        // move would end up on the row clicked.
        click(0);
        type("Typed on 1");
        ASSERT_TRUE(g.EditActive());
        click(2);
        type("Typed on 3");
        click(1);
        EXPECT_EQ(value(c.field, 1).toString(), "Typed on 1");
        EXPECT_EQ(value(c.field, 3).toString(), "Typed on 3");
        EXPECT_EQ(value(c.field, 2).toString(), untouched);
        EXPECT_EQ(g.currentRecord(), 1) << "the click's row is current";
    }
}

// The print marks its labels printed and requeries the window's labels: every row shown then
// carries its Printed tick, not only the current one.
// A comment saved by Down while one write of the save's commit fails, each write in turn: the
// grid says why and keeps the edit, no transaction is left open on the slot's connection, and
// Down again with the disk sound writes the comment to the file, where another connection reads
// it.
TEST_F(LabelGridTest, ASaveWhoseCommitFailsKeepsTheEditAndTheNextSaveReachesTheFile)
{
    F_CLGrid* grid = openGrid();
    allowEditing(*grid);
    ScriptedResponder prompts;
    FailingWrites writes;
    const auto save = [&](const QString& comment) {
        typeInto(*grid, 18, comment);
        key(*grid, Qt::Key_Down);
    };
    // A connection sees its own uncommitted changes, so the check uses a separate one, to which
    // only committed data is visible.
    const auto stored = [&] { return scalar(*open("plant.CLD"), "SELECT LZZC1 FROM A WHERE G_TZZPC = 1").toString(); };
    // The first save runs with no write failing and serves to count the writes of a sound save. If
    // it made 3, the loop would run three times, failing write 1, then 2, then 3.
    writes.arm(0, 0);
    save("counted");
    const qint64 total = FailingWrites::count();
    ASSERT_GT(total, 0);
    // The successful save moved on to label 2, so the grid goes back to label 1 for the first
    // pass. The end of each pass does the same.
    key(*grid, Qt::Key_Up);
    for (qint64 failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        // The text differs in each pass, so the stored comment cannot match because of an earlier
        // save.
        const QString comment = QString("Pump %1").arg(failAt);
        // The message is shown while the key press is being handled, so it must be announced
        // beforehand.
        prompts.expectMessage("Disk or file error");
        writes.arm(failAt, EIO);
        save(comment);
        // Failing is switched off before the checks, so that the retry further down meets a sound
        // disk.
        writes.arm(0, 0);
        prompts.verifyAllShown();
        EXPECT_TRUE(grid->editState().DataChanged) << "the edit is kept";
        EXPECT_EQ(grid->editState().OCurrentPC, 1);
        dao::Database* connection = grid->labelDatabase();
        ASSERT_TRUE(connection && connection->isOpen());
        // SQLite reports autocommit as on when no transaction is open, so a nonzero result means
        // the failed commit was rolled back or ended.
        EXPECT_TRUE(sqlite3_get_autocommit(connection->connection().handle())) << "a transaction is left open";

        // Nothing is typed again: the kept edit alone must be enough for the second attempt.
        key(*grid, Qt::Key_Down);
        EXPECT_FALSE(grid->editState().DataChanged);
        EXPECT_EQ(stored(), comment);
        key(*grid, Qt::Key_Up);
    }
}

// A comment whose write the disk refuses, left by Down and then saved with the toolbar's Save:
// the status line gives the disk's own cause, as the grid's box does, and never a control's or
// a procedure's name.
TEST_F(LabelGridTest, AWriteTheDiskRefusesIsToldByItsOwnCauseOnTheStatusLine)
{
    F_CLGrid* grid = openGrid();
    allowEditing(*grid);
    ScriptedResponder prompts;
    FailingWrites writes;
    typeInto(*grid, 18, "Pump");
    // The action in front tells the two lines apart: "Save Changes: Disk" does not start with
    // "Save: Disk", so the second check cannot pass on the line left by the first.
    const auto expectToldTheCause = [&](const QString& action) {
        prompts.verifyAllShown();
        const std::string said = prompt().toStdString();
        EXPECT_TRUE(prompt().startsWith(action + ": Disk or file error")) << said;
        EXPECT_FALSE(prompt().contains("Application-defined")) << said;
        EXPECT_FALSE(prompt().contains("Tdbg_mlabs")) << said;
    };
    prompts.expectMessage("Disk or file error");
    // Armed this way the failure is not used up by the first refused write. The toolbar's Save
    // meets it again without being armed anew.
    writes.arm(1, EIO, true);
    key(*grid, Qt::Key_Down);
    expectToldTheCause("Save Changes");
    prompts.expectMessage("Disk or file error");
    // The refused Down kept the edit and the row, so there is still something for Save to write.
    QTest::mouseClick(main->commandButton(Command::RecordSave), Qt::LeftButton);
    expectToldTheCause("Save");
    writes.arm(0, 0);
    EXPECT_TRUE(grid->editState().DataChanged) << "the edit is kept";
}

TEST_F(LabelGridTest, ARequeryShowsEveryVisibleRowAsItIsNowStored)
{
    F_CLGrid* grid = openGrid(true);
    DBGrid& g = *grid->TDbG_MLabs;
    // The check states are read from the model for each row, since Columns() gives the values of
    // the current row alone.
    const auto ticks = [&] {
        QList<int> states;
        for (int row = 0; row < g.gridModel()->rowCount(); ++row)
            states << g.gridModel()->index(row, CLCol::Printed).data(Qt::CheckStateRole).toInt();
        return states;
    };
    ASSERT_EQ(ticks(), QList<int>({Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
    // Written past the grid, so the grid cannot know of it until the requery.
    db->Execute("UPDATE A SET LZZPR = True");
    grid->dat_labs()->Recordset()->Requery();
    // Lets the grid handle events posted by the requery before its rows are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks(), QList<int>({Qt::Checked, Qt::Checked, Qt::Checked}));
}

TEST_F(LabelGridTest, EditingThePrintedCellItselfKeepsWhatTheUserSet)
{
    db->Execute("UPDATE A SET LZZRE = -1");
    F_CLGrid* grid = openGrid();
    allowEditing(*grid);
    grid->TDbG_MLabs->setCol(CLCol::Printed);
    // With Printed as the current column, Reported keeps its -1. An edit in a comment column
    // clears both marks.
    SetLabChanged(*grid, true);
    EXPECT_EQ(grid->TDbG_MLabs->Columns(CLCol::Reported).Value().toInt(), -1);
}

TEST_F(LabelGridTest, TheCableIdNumberTakesDigitsUpToNine)
{
    F_CLGrid* grid = openGrid();
    allowEditing(*grid);
    // The letter is refused, so of the three keys only the two digits arrive.
    typeInto(*grid, CLCol::CIDNumber, "12a");
    EXPECT_EQ(grid->TDbG_MLabs->SelText(), "");
    // The editor exists while a cell is being edited, so it is fetched after typing has begun.
    auto* editor = qobject_cast<QLineEdit*>(grid->TDbG_MLabs->editorWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "12");
    // Nine digits are put in directly to reach the limit. The limit applies to the resulting text:
    // with everything selected, the next digit leaves just one and is accepted.
    editor->setText("123456789");
    QTest::keyClicks(editor, "5");
    EXPECT_EQ(editor->text(), "123456789") << "a tenth digit is dropped";
    editor->selectAll();
    QTest::keyClicks(editor, "7");
    EXPECT_EQ(editor->text(), "7") << "a digit replaces the selection";
    // The cable ID column is already rebuilt while the number is being typed, before the row is
    // left.
    EXPECT_EQ(grid->TDbG_MLabs->Columns(CLCol::CableID).Text().right(1), "7") << "the cable ID follows the number";
}

TEST_F(LabelGridTest, DuplicatesGetTheirMaskWhenWrittenAndTheCurrentOneShowsNotUnique)
{
    UniqueSettings& unique = gSlotUnique[kSlot];
    // The flag positions return as bits of the stored mask: 6 gives 64 and 11 gives 2048, so a
    // label duplicated in both fields is written with 2112.
    unique.FieldFlags[6] = unique.FieldFlags[11] = -1;
    unique.CIDTestMode = 1;
    db->Execute("UPDATE A SET LZZUN = 0");
    // The value holds a quote, brackets and an asterisk, which would break or widen a search
    // condition that did not escape them. The doubled quote is SQL for a single one.
    db->Execute("UPDATE A SET LZZIC = 'O''Neil [A]*', LZZC5 = 'same' WHERE G_TZZPC = 2");
    F_CLGrid* grid = openGrid();
    allowEditing(*grid);
    typeInto(*grid, 22, "same");
    // The cable ID column is locked against typing, so its value is set through the column.
    grid->TDbG_MLabs->Columns(CLCol::CableID).setValue("O'Neil [A]*");
    key(*grid, Qt::Key_Down);
    EXPECT_EQ(value("LZZUN", 1).toInt(), 64 + 2048);
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains("Unique") || line.contains("BeforeUpdate")) << line.toStdString();

    key(*grid, Qt::Key_Up);
    EXPECT_TRUE(grid->cmd_unique->isVisible());
    key(*grid, Qt::Key_Down);
    EXPECT_FALSE(grid->cmd_unique->isVisible()) << "label 2 was never tested again";
}

// The grid behind another window, on a label marked not unique, while labels were changed
// elsewhere: Window > Tile resizes it, it catches up, and its arrival on the label gives it the
// focus, which activates it and makes it catch up once more.  Neither reads a record set the
// other let go of, and the grid stands on its label.
TEST_F(LabelGridTest, ATiledGridCatchingUpOnANotUniqueLabelStaysOnIt)
{
    db->Execute("UPDATE A SET LZZUN = 64 WHERE G_TZZPC = 1");
    F_CLGrid* grid = openGrid();
    ASSERT_TRUE(grid->cmd_unique->isVisible());
    DBShowWIn(kSlot, kKindSingleLabel);
    QApplication::processEvents();
    ASSERT_NE(main->mdiArea()->activeSubWindow(), SlotWindowFrame(grid));
    // Stands for a window that changed labels. It takes the slot's present counters and raises one
    // through its own copy, which leaves the grid's copy behind.
    SyncCounters elsewhere;
    SYNC_GetAll(kSlot, elsewhere);
    SYNC_Bump(kSyncLabelFields, kSlot, elsewhere);
    // The main window must be active for focus to move between its child windows, and the window
    // system may not have activated it in a test run.
    QApplication::setActiveWindow(main.get());

    main->commandAction(Command::TileVertical)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(grid->editState().OCurrentPC, 1);
    EXPECT_TRUE(grid->cmd_unique->isVisible());
    EXPECT_TRUE(SYNC_SameData(kSlot, grid->editState().Sync));
}

// A row another program deleted since the grid read its labels, reached with Down: the marks
// above the grid are none of the label before it.
TEST_F(LabelGridTest, ARowDeletedByAnotherProgramShowsNoMarksOfTheLabelBefore)
{
    // Label 1 alone carries all five marks, so one seen on the next row can have come from nowhere
    // else.
    db->Execute("UPDATE A SET LZZUN = 64, LZZPR = -1, LZZRE = -1, LZZDE = -1, LZZTA = -1 WHERE G_TZZPC = 1");
    F_CLGrid* grid = openGrid();
    const auto marks = [grid] {
        QStringList shown;
        const std::pair<const QWidget*, const char*> shownMarks[] = {{grid->cmd_unique, "unique"},
                                                                     {grid->lbl_Printed, "printed"},
                                                                     {grid->lbl_Reported, "reported"},
                                                                     {grid->Lbl_Deleted, "deleted"}};
        for (const auto& [mark, name] : shownMarks)
            if (mark->isVisible())
                shown << name;
        if (grid->SSChk_Tagged->isChecked())
            shown << "tagged";
        return shown.join(" ");
    };
    ASSERT_EQ(marks(), "unique printed reported deleted tagged");
    // The test's own connection stands for the other program.
    db->Execute("DELETE FROM A WHERE G_TZZPC = 2");
    // The grid read its labels before the deletion, so it still has a row for label 2, and Down
    // lands on it instead of skipping to label 3.
    key(*grid, Qt::Key_Down);
    EXPECT_EQ(marks(), "");
    EXPECT_FALSE(grid->SSChk_Tagged->isEnabled()) << "no label to tag";
    EXPECT_TRUE(prompt().endsWith("Record is deleted.")) << prompt().toStdString();

    key(*grid, Qt::Key_Down);
    EXPECT_EQ(grid->editState().OCurrentPC, 3);
    EXPECT_TRUE(grid->SSChk_Tagged->isEnabled());
}

// Rows another program deleted or changed while the grid is open: the quick view and the
// connection panel show what the file holds, never the label the grid stood on before.
TEST_F(LabelGridTest, QuickViewAndConnectionPanelShowWhatTheFileHoldsOfRowsAnotherProgramChanged)
{
    // The labels refer to these two rows by number: 1 for Rack 1 at the A end and 2 for Rack 2 at
    // the B end.
    db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1'), ('Rack 2')");
    db->Execute("UPDATE A SET LZZAPPI = 1, LZZBPPI = 2, LZZAD = 'A-1', LZZBD = 'B-1'");
    F_CLGrid* grid = openGrid();
    // The click is aimed near the left edge, where the box itself is, because the middle of a wide
    // check box can lie outside the area that reacts.
    QTest::mouseClick(grid->SSChk_QView, Qt::LeftButton, {}, QPoint(4, grid->SSChk_QView->height() / 2));
    auto* quickView = qobject_cast<QuickViewPanel*>(grid->Pic_QView);
    auto* panel = grid->sspan_topbar->findChild<CLConnectPanel*>();
    ASSERT_TRUE(quickView && panel);
    ASSERT_TRUE(quickView->isVisible());
    // Gives the quick view's text and the panel's text side by side. A hidden quick view counts as
    // "-", so it may either hide or go blank on a deleted row.
    const auto shown = [&](const QString& field) {
        const int col = grid->columnOf(field);
        const QString quick = quickView->isVisible() ? quickView->boxAt(quickView->positionOf(col))->text() : "-";
        return quick + " | " + panel->fieldBox(col)->text();
    };
    ASSERT_EQ(shown(CLField::EquipAName), "Rack 1 | Rack 1");
    ASSERT_EQ(shown(CLField::TermA), "A-1 | A-1");

    // The test's own connection stands for the other program.
    db->Execute("DELETE FROM A WHERE G_TZZPC = 2");
    db->Execute("UPDATE A SET LZZAPPI = 2, LZZAD = 'A-9' WHERE G_TZZPC = 3");
    key(*grid, Qt::Key_Down);
    // "Rack 1", "A-1" and "B-1" of the label before all contain a 1, which makes that digit the
    // sign of text left over from it.
    for (const QString& field : {CLField::EquipAName, CLField::TermA, CLField::EquipBName, CLField::TermB})
        EXPECT_FALSE(shown(field).contains("1"))
            << "a deleted row shows the label before it: " << shown(field).toStdString();

    key(*grid, Qt::Key_Down);
    ASSERT_EQ(grid->editState().OCurrentPC, 3);
    EXPECT_TRUE(grid->SSChk_QView->isChecked());
    // The stored reference changed from 1 to 2, so the name has to be looked up again and not
    // taken from what the grid read earlier.
    EXPECT_EQ(shown(CLField::EquipAName), "Rack 2 | Rack 2");
    EXPECT_EQ(shown(CLField::TermA), "A-9 | A-9");
}

TEST_F(LabelGridTest, UnDeleteShowsTheLabelAsLiveAgain)
{
    db->Execute("UPDATE A SET LZZDE = True WHERE G_TZZPC = 1");
    F_CLGrid* grid = openGrid();
    ASSERT_TRUE(grid->editState().IsDeleted);
    TriggerCommand(*grid, Command::UnDelete);
    EXPECT_EQ(value("LZZDE", 1).toInt(), 0);
    EXPECT_FALSE(grid->editState().IsDeleted);
    EXPECT_FALSE(grid->Lbl_Deleted->isVisible());
}

TEST_F(LabelGridTest, AReplacementMakesTheDatabasesOtherWindowsReadTheirLabelsAgain)
{
    db->Execute("UPDATE A SET LZZC1 = 'old text'");
    F_CLGrid* grid = openGrid();
    // A copy taken before the replacement, standing for a window that has not caught up. The
    // grid's own counters must follow the change, or it would take its own replacement for someone
    // else's.
    const SyncCounters otherWindow = grid->editState().Sync;
    FM_ColEdit dialog(grid);
    dialog.IMyIndex = kSlot;
    dialog.IHasCurrent = true;
    // The dialog is loaded by hand, so its slot and current-label flag are filled in first.
    dialog.Form_Load();
    FillCommentReplace(dialog, "old", "new");
    dialog.Cmd_ReplaceAll->click();
    // Label 3 is not the current one, so its new text shows that the replacement went through the
    // other labels too.
    EXPECT_EQ(value("LZZC1", 3).toString(), "new text");
    EXPECT_FALSE(SYNC_SameData(kSlot, otherWindow));
    EXPECT_TRUE(SYNC_SameData(kSlot, grid->editState().Sync));
}

TEST_F(LabelGridTest, ClosingKeepsTheLayoutAndTheCurrentLabelAndAPendingEdit)
{
    F_CLGrid* grid = openGrid();
    DBGrid& g = *grid->TDbG_MLabs;
    // Moving column 18 to the front pushes the others back, which is why column 0 is expected at
    // position 1 later.
    g.Columns(18).setOrder(0);
    g.Columns(20).setVisible(false);
    g.Columns(19).setWidth(1440);  // 25.4 mm
    QFont font = g.font();
    font.setPointSize(11);
    font.setBold(true);
    g.setFont(font);
    allowEditing(*grid);
    key(*grid, Qt::Key_Down);
    typeInto(*grid, 21, "late");
    closeGrid(grid);
    EXPECT_EQ(value("LZZC4", 2).toString(), "late") << "closing writes the pending edit";
    EXPECT_EQ(gDBSlots[kSlot].LLABPC, 2);

    // The layout goes into table C and back, as closing and opening the database do.
    dao::RecordsetPtr rs = db->OpenRecordset("C", dao::dbOpenDynaset);
    rs->Edit();
    ASSERT_TRUE(TDBG_DBStatSave(*rs, kSlot));
    rs->Update();
    // Emptied so that the layout of the reopened grid can come from table C alone. The label to
    // return to is kept in gDBSlots and is not touched.
    gSlotGridCfg[kSlot] = {};
    ASSERT_TRUE(TDBG_DBStatLoad(*db->OpenRecordset("C", dao::dbOpenDynaset), kSlot));

    grid = openGrid();
    DBGrid& again = *grid->TDbG_MLabs;
    EXPECT_EQ(again.Columns(18).Order(), 0);
    EXPECT_EQ(again.Columns(0).Order(), 1);
    EXPECT_FALSE(again.Columns(20).Visible());
    // Compared in whole millimetres: 1440 twips are 25.4 mm, which rounds to 25. A width that came
    // back as exactly 25 mm, about 1417 twips, passes as well.
    EXPECT_EQ(qRound(again.Columns(19).Width() / 1440.0 * 25.4), 25);
    EXPECT_EQ(again.font().pointSize(), 11);
    EXPECT_TRUE(again.font().bold());
    EXPECT_EQ(grid->editState().OCurrentPC, 2) << "back on the label current at the close";
    // Opening uses the remembered label up: the 2 left by the close has become -1.
    EXPECT_EQ(gDBSlots[kSlot].LLABPC, -1);
}

TEST_F(LabelGridTest, AGoToLabelThatIsGoneLeavesTheGridWhereItIs)
{
    F_CLGrid* grid = openGrid();
    gDBSlots[kSlot].LabelLocatePending = 3;
    grid->Form_Activate();
    EXPECT_EQ(grid->editState().OCurrentPC, 3);
    // No label has this number. The request is dropped all the same, or each later activation
    // would repeat the failed search.
    gDBSlots[kSlot].LabelLocatePending = 77;
    grid->Form_Activate();
    EXPECT_EQ(grid->editState().OCurrentPC, 3);
    EXPECT_EQ(prompt(), "Unable to locate Cable");
    EXPECT_EQ(gDBSlots[kSlot].LabelLocatePending, -1);
}

TEST_F(LabelGridTest, WithoutLabelsTheWindowOffersNoCommandOnALabel)
{
    db->Execute("DELETE * FROM A");
    F_CLGrid* grid = openGrid();
    const LabelWindowState& s = grid->editState();
    EXPECT_TRUE(s.RecsNone);
    EXPECT_FALSE(grid->cmd_Goto[0]->isVisible() || grid->cmd_Goto[1]->isVisible());
    // These commands act on existing labels, so an empty table disables them even though all
    // rights are granted. Sorting and adding stay available.
    for (Command command :
         {Command::SelectAll, Command::TagAll, Command::JumpTo, Command::RecordSave, Command::EditCopy})
        EXPECT_FALSE(s.Menu.enables(command)) << CommandActionName(command).toStdString();
    for (qint16 item : {ButtonFlag(s.Toolbar, Command::Find), ButtonFlag(s.Toolbar, Command::FindFirst),
                        ButtonFlag(s.Toolbar, Command::RecordAddCopy)})
        EXPECT_EQ(item, 0);
    EXPECT_TRUE(s.Menu.enables(Command::Sort));
    EXPECT_EQ(ButtonFlag(s.Toolbar, Command::RecordAddNew), -1) << "adding needs only the rights";
    EXPECT_EQ(ButtonFlag(s.Toolbar, Command::Sort), -1);
}

TEST_F(LabelGridTest, TheColumnOptionsMoveHideAndResetColumns)
{
    F_CLGrid* grid = openGrid();
    DBGrid& g = *grid->TDbG_MLabs;
    FM_SetColumn dialog(&g);
    EXPECT_EQ(dialog.windowTitle(), grid->windowTitle()) << "captioned as the window holding the grid";
    ASSERT_EQ(dialog.Lst_Fields->count(), CLFieldCount);
    EXPECT_FALSE(dialog.Cmd_Action[FM_SetColumn::kMoveUp]->isEnabled());
    EXPECT_TRUE(dialog.Lst_Fields->item(33)->text().endsWith("    Hidden"));

    // Column 2 moves from position 2 to 1, and the selection moves with it. The toggle that
    // follows therefore hides column 2 itself and not the column that took its old place.
    dialog.Lst_Fields->setCurrentRow(2);
    dialog.Cmd_Action_Click(FM_SetColumn::kMoveUp);
    EXPECT_EQ(g.Columns(2).Order(), 1);
    EXPECT_EQ(dialog.Lst_Fields->currentRow(), 1) << "the selection follows the column";
    EXPECT_EQ(dialog.Cmd_Action[FM_SetColumn::kToggle]->text(), "Hide");
    dialog.Cmd_Action_Click(FM_SetColumn::kToggle);
    EXPECT_FALSE(g.Columns(2).Visible());
    EXPECT_EQ(dialog.Cmd_Action[FM_SetColumn::kToggle]->text(), "Show");

    // Resetting shows all columns, including 33 to 37, which are hidden when a grid is first
    // opened without a saved layout.
    dialog.Cmd_Action_Click(FM_SetColumn::kDefault);
    for (int i = 0; i < CLFieldCount; ++i) {
        EXPECT_EQ(g.Columns(i).Order(), i);
        EXPECT_TRUE(g.Columns(i).Visible());
    }
}

TEST(GridLayout, A37ColumnLayoutWidensAsTheSignalColumnsCameLater)
{
    GridSettings s;
    // Neighbouring columns get different values, so an entry that ends up one place off is
    // noticed. Column 0 has tens 0 and units 9, column 1 has 1 and 8, and the order runs backwards
    // from 36 to 0.
    for (int i = 0; i < 37; ++i) {
        s.ColVisibility += i % 2 ? '-' : '+';
        s.ColOrder += QChar(36 - i);
        s.ColWidthTens += QChar(i % 10);
        s.ColWidthUnits += QChar(9 - i % 10);
    }
    const GridSettings before = s;
    ASSERT_TRUE(ShuffleColumns(s));
    // Two entries are inserted, at 6 and at 37. Old entries 0 to 5 stay, 6 to 35 move to 7 to 36,
    // and 36 becomes 38. The new ones are placed last in the order, as 37 and 38, and take the
    // width of old column 1, tens 1 and units 8.
    ASSERT_EQ(s.ColVisibility.size(), 39);
    EXPECT_EQ(s.ColVisibility.mid(0, 6), before.ColVisibility.mid(0, 6));
    EXPECT_EQ(s.ColVisibility[6], '+');
    EXPECT_EQ(s.ColVisibility.mid(7, 30), before.ColVisibility.mid(6, 30));
    EXPECT_EQ(s.ColVisibility[37], '-');
    EXPECT_EQ(s.ColVisibility[38], before.ColVisibility[36]);
    EXPECT_EQ(s.ColOrder[6].unicode(), 37);
    EXPECT_EQ(s.ColOrder[37].unicode(), 38);
    EXPECT_EQ(s.ColWidthTens[6], before.ColWidthTens[1]);
    EXPECT_EQ(s.ColWidthUnits[37], before.ColWidthUnits[1]);

    // With 36 width units against 37 entries elsewhere the columns cannot be matched up, so the
    // call succeeds without converting anything.
    GridSettings other = before;
    other.ColWidthUnits.chop(1);
    ASSERT_TRUE(ShuffleColumns(other));
    EXPECT_EQ(other.ColVisibility.size(), 37) << "strings of unequal length stay as they are";
}

TEST(RecordStatusTable, NoDatabaseEmptyOneAndManyRows)
{
    // Without a data control (or a database name) nothing is loaded and every button is hidden.
    RecordStatus s;
    // Asks for the full check. The call clears the flag again, so a caller sets it each time it
    // wants one.
    s.RSFullCheck = true;
    ToolbarState toolbar;
    ASSERT_TRUE(RSUpdateStatus(nullptr, s, toolbar));
    EXPECT_FALSE(s.RsLoaded);
    EXPECT_TRUE(s.RecsNone);
    EXPECT_FALSE(s.RSFullCheck);
    // A shown button counts -1 and a hidden one 0, so the sum is 0 only when all four are hidden.
    EXPECT_EQ(ButtonFlag(toolbar, Command::Sort) + ButtonFlag(toolbar, Command::Find)
                  + ButtonFlag(toolbar, Command::FindFirst) + ButtonFlag(toolbar, Command::FindLast),
              0);
}

// Adds nothing to its base, but gives these tests a suite name of their own.
class RecordStatusTest : public LabelDatabaseTest {};

TEST_F(RecordStatusTest, ThePositionGivesTheSortAndFindButtons)
{
    makeDatabase("rs.CLD");
    DataControl data;
    data.DatabaseName = path("rs.CLD");
    data.RecordSource = "A";
    // With no rows Sort is still offered while the find buttons are not. A single row already
    // offers both FindFirst and FindLast, just as four rows do.
    PositionCase cases[] = {
        {0, true, false, -1, 0, 0, 0}, {1, false, true, -1, -1, -1, -1}, {4, false, true, -1, -1, -1, -1}};
    for (const PositionCase& c : cases) {
        auto db = open("rs.CLD");
        db->Execute("DELETE * FROM A");
        for (int i = 0; i < c.rows; ++i)
            db->Execute("INSERT INTO A (LZZC1) VALUES ('x')");
        // The rows were replaced through another connection, so the data control has to read them
        // again before its status is taken.
        data.Refresh();
        RecordStatus s;
        s.RSFullCheck = true;
        ToolbarState toolbar;
        ASSERT_TRUE(RSUpdateStatus(&data, s, toolbar));
        EXPECT_TRUE(s.RsLoaded);
        EXPECT_EQ(s.RecsNone, c.recsNone) << c.rows;
        EXPECT_EQ(s.RecCurrent, c.recCurrent) << c.rows;
        EXPECT_EQ(ButtonFlag(toolbar, Command::Sort), c.sort);
        EXPECT_EQ(ButtonFlag(toolbar, Command::Find), c.find);
        EXPECT_EQ(ButtonFlag(toolbar, Command::FindFirst), c.first);
        EXPECT_EQ(ButtonFlag(toolbar, Command::FindLast), c.last);
    }
    // Past the last row: the last-direction buttons hide.
    data.Recordset()->MoveLast();
    // The last case left four rows. One step beyond the fourth there is no current row, but the
    // set is not empty, so searching from the first row stays possible while searching onward does
    // not.
    data.Recordset()->MoveNext();
    RecordStatus s;
    s.RSFullCheck = true;
    ToolbarState toolbar;
    RSUpdateStatus(&data, s, toolbar);
    EXPECT_TRUE(s.RecALast);
    EXPECT_FALSE(s.RecCurrent);
    EXPECT_EQ(ButtonFlag(toolbar, Command::FindNext), 0);
    EXPECT_EQ(ButtonFlag(toolbar, Command::FindFirst), -1);
}

}  // namespace

// A grid font of the standard screen face reads at the size that face was drawn at: a new
// database's 5 points at 8, as the other windows' text; other faces keep their size.
TEST_F(LabelGridTest, TheGridsFontReadsAtTheSizeItsFaceIsDrawnAt)
{
    // For the standard face 9 points read as 8 but 12 stay 12, so not all of its sizes are
    // changed. The same 5 points in another face are left alone.
    const GridFontCase cases[] = {
        {"", 5, 8}, {"MS Sans Serif", 9, 8}, {"MS Sans Serif", 12, 12}, {"DejaVu Sans", 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.size);
        // Closing a grid stores its layout, font included, in this entry, so each pass sets the
        // face and size again before opening the next one.
        gSlotGridCfg[kSlot].Loaded = true;
        gSlotGridCfg[kSlot].FontName = c.face;
        gSlotGridCfg[kSlot].FontSize = c.size;
        F_CLGrid* grid = openGrid();
        EXPECT_EQ(grid->TDbG_MLabs->font().pointSizeF(), c.shown);
        closeGrid(grid);
    }
}
