/*
 * Runs the label grid's commands inside a real main window over six labels and checks the outcome
 * in the database file as well as on screen. The fixture builds the upgraded database once, writes
 * its bytes to a file for each later test, opens the slot's window and waits for its rows. A test
 * then makes a label current by Cable ID, triggers a command and reads columns back through a
 * separately opened database. Popups and modal dialogs hold up the command that opens them, so
 * their answer must be scheduled before the command is sent.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

#include "core/ChildCommands.h"
#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "core/data/M_Sync.h"
#include "labelrows/M_CLFields.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridQuickView.h"
#include "platform/ui/DBGrid.h"
#include "session/M_DBUpgrade.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

// The label grid of slot 1 over a database of labels L0 .. L5, inside a main window.
class GridCommandsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        // The upgraded database is made once and copied for each test.
        static QByteArray made;
        file = path("cmds.CLD");
        // The bytes are kept only after the build has succeeded; if the upgrade fails, made stays
        // empty and the next test builds again.
        if (made.isEmpty()) {
            makeDatabase("cmds.CLD");
            ASSERT_TRUE(DBUpgrade(file));
            dao::DatabasePtr db = open("cmds.CLD");
            db->BeginTrans();
            // Even labels (L0, L2, L4) are printed, L4 alone is deleted, none is tagged, and
            // G_TZZV starts at 1. The expected maps in the tests rest on these values.
            for (int i = 0; i < 6; ++i)
                db->Execute(QStringLiteral("INSERT INTO A (LZZIC, LZZPR, LZZRE, LZZDE, LZZTA, G_TZZV) "
                                           "VALUES ('L%1', %2, False, %3, False, 1)")
                                .arg(i)
                                .arg(i % 2 == 0 ? "True" : "False")
                                .arg(i == 4 ? "True" : "False"),
                            dao::dbFailOnError);
            db->CommitTrans();
            // The database is released before its file is read, so that the kept bytes hold the
            // committed labels.
            db.reset();
            made = contents(file);
        } else {
            writeFile(file, made);
        }
        main = std::make_unique<F_Main>();
        ASSERT_TRUE(main->Load());
        // The spy is connected before show(), so a signal sent during show() is counted too;
        // otherwise the test waits up to ten seconds for it.
        QSignalSpy started(main.get(), &F_Main::startupFinished);
        main->show();
        ASSERT_TRUE(started.count() > 0 || started.wait(10000));
        DBSlotInfo& slot = gDBSlots[1];
        slot.Path = file;
        slot.Name = "cmds.CLD";
        slot.PUZZAA = slot.PUZZAE = slot.PUZZAD = slot.PUZZSE = -1;
        DBShowWIn(1, kKindLabelGrid);
        window = qobject_cast<F_CLGrid*>(gSlotForms[1].LabelGrid.data());
        ASSERT_TRUE(window);
        grid = window->TDbG_MLabs;
        // The window reads its labels once it has been activated.
        QTRY_VERIFY_WITH_TIMEOUT(grid->gridModel()->rowCount() == 6, 10000);
        gotoLabel("L0");
    }
    void TearDown() override
    {
        // window is null when SetUp stopped early. The slot window goes first, while its slot
        // record and the main window still exist.
        if (window)
            SlotWindowUnload(window);
        for (DBSlotInfo& slot : gDBSlots)
            slot = DBSlotInfo();
        main.reset();
        // Objects handed to deleteLater() are destroyed here, before the base class takes down
        // what they may still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LabelDatabaseTest::TearDown();
    }

    // Makes the row of Cable ID `id` current.
    void gotoLabel(const QString& id)
    {
        // Rows are matched by the text of column 12, the Cable ID, so the tests don't depend on
        // the row order.
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
            if (grid->Columns(12).CellText(grid->gridModel()->bookmarkOf(row)) == id) {
                grid->setCurrentIndex(grid->gridModel()->index(row, 12));
                return;
            }
        // The message lists the IDs that were found, which tells an empty grid from a wrong
        // column. FAIL() leaves only this function, so the calling test carries on with its old
        // current row.
        QStringList seen;
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
            seen << grid->Columns(12).CellText(grid->gridModel()->bookmarkOf(row));
        FAIL() << "no label " << id.toStdString() << " among " << seen.join(',').toStdString() << " columns "
               << grid->Columns().Count() << " " << grid->Columns(12).DataField().toStdString();
    }
    // Gives an empty bookmark when no row shows the ID.
    QByteArray bookmarkOf(const QString& id)
    {
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
            if (grid->Columns(12).CellText(grid->gridModel()->bookmarkOf(row)) == id)
                return grid->gridModel()->bookmarkOf(row);
        return {};
    }

    // Cable ID -> value of `column`, read from the file.
    std::map<QString, int> column(const QString& name)
    {
        // Opening the file anew shows what has been written to it, not what the grid still holds
        // as an edit. A set flag reads back as -1 and a cleared one as 0.
        std::map<QString, int> values;
        dao::DatabasePtr db = open("cmds.CLD");
        auto rows = db->OpenRecordset("SELECT LZZIC, " + name + " FROM A", dao::dbOpenSnapshot);
        for (; !rows->EOF_(); rows->MoveNext())
            values[rows->Fields(0).Value().toString()] = rows->Fields(1).Value().toInt();
        return values;
    }

    void command(Command given)
    {
        // Events the command has posted are handled before the caller checks anything.
        TriggerCommand(*window, given);
        QApplication::processEvents();
    }

    // Chooses item `index` of the next popup menu, or dismisses it (-1), once it shows.
    static void answerPopup(int index)
    {
        // The timer and its counter live on the heap because this function returns before the menu
        // shows. Ticks come every 20 ms, and the one after the hundredth without a menu, about two
        // seconds in, reports a failure and ends the polling.
        auto* poll = new QTimer;
        auto* tries = new int(0);
        QObject::connect(poll, &QTimer::timeout, [poll, tries, index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (++*tries > 100) {
                    ADD_FAILURE() << "no popup menu is showing";
                    poll->deleteLater();
                    delete tries;
                }
                return;
            }
            // Polling stops before the menu is touched: an action may run its own event loop, and
            // another tick would then use the deleted counter. The timer is deleted later because
            // this code runs from its own signal.
            poll->stop();
            poll->deleteLater();
            delete tries;
            if (index < 0) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            // The index counts visible entries without separators: in a menu of A, separator, B,
            // index 1 is B. It must be within that list, since at() does not allow for a missing
            // entry.
            QList<QAction*> shown;
            for (QAction* action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    shown << action;
            shown.at(index)->trigger();
            // trigger() runs the action but leaves the menu open, so it is closed here to let the
            // waiting command go on.
            menu->close();
        });
        poll->start(20);
    }

    QString file;
    std::unique_ptr<F_Main> main;
    // grid belongs to window and is valid only as long as the window is open.
    F_CLGrid* window = nullptr;
    DBGrid* grid = nullptr;
};

TEST_F(GridCommandsTest, TagSelectedTagsTheCurrentAndHighlightedLabelsOnly)
{
    gotoLabel("L1");
    grid->SelBookmarks().Add(bookmarkOf("L3"));
    grid->SelBookmarks().Add(bookmarkOf("L5"));
    // Counters taken before the command let the later comparison show that it announced a change
    // of label fields.
    SyncCounters before;
    SYNC_GetAll(1, before);
    answerPopup(0);
    command(Command::Tag);
    const std::map<QString, int> tagged{{"L0", 0}, {"L1", -1}, {"L2", 0}, {"L3", -1}, {"L4", 0}, {"L5", -1}};
    EXPECT_EQ(column("LZZTA"), tagged);
    // The current label gets 1, the highlighted ones 2 and the untouched ones -1.
    const std::map<QString, int> marks{{"L0", -1}, {"L1", 1}, {"L2", -1}, {"L3", 2}, {"L4", -1}, {"L5", 2}};
    EXPECT_EQ(column("LZZPF"), marks);
    EXPECT_EQ(column("G_TZZV").at("L1"), 2);
    EXPECT_FALSE(SYNC_Same(kSyncLabelFields, 1, before));
    EXPECT_EQ(grid->Columns(30).Value().toInt(), -1) << "the grid shows the new tag";

    // Leaving the row does not write the old tag back.
    gotoLabel("L2");
    EXPECT_EQ(column("LZZTA").at("L1"), -1);
}

TEST_F(GridCommandsTest, TagAllKeepsTheCurrentLabelTaggedAndUnTagAllClearsEveryTag)
{
    gotoLabel("L2");
    command(Command::TagAll);
    // Moving off L2 gives the grid the chance to write that row. Its tag must survive, and its
    // version must have risen by one, from 1 to 2.
    gotoLabel("L3");
    for (const auto& [id, tag] : column("LZZTA"))
        EXPECT_EQ(tag, -1) << id.toStdString();
    EXPECT_EQ(column("G_TZZV").at("L2"), 2);

    command(Command::UnTagAll);
    for (const auto& [id, tag] : column("LZZTA"))
        EXPECT_EQ(tag, 0) << id.toStdString();
    EXPECT_EQ(grid->Columns(30).Value().toInt(), 0);
}

TEST_F(GridCommandsTest, ClosingATagPopupChangesNothing)
{
    SyncCounters before;
    SYNC_GetAll(1, before);
    const auto versions = column("G_TZZV");
    answerPopup(-1);
    command(Command::Tag);
    answerPopup(4);  // Tag > Reported: none is reported
    command(Command::Tag);
    // Escape leaves the version at 1, and choosing Reported raises it to 2 although no label
    // matches and no tag is set.
    EXPECT_EQ(column("G_TZZV").at("L0"), versions.at("L0") + 1) << "a choice bumps the current version";
    answerPopup(-1);
    command(Command::UnTag);
    for (const auto& [id, tag] : column("LZZTA"))
        EXPECT_EQ(tag, 0) << id.toStdString();
}

TEST_F(GridCommandsTest, TagAndUnTagByMarkGroups)
{
    answerPopup(2);  // Tag > Printed: L0, L2, L4
    command(Command::Tag);
    const std::map<QString, int> printed{{"L0", -1}, {"L1", 0}, {"L2", -1}, {"L3", 0}, {"L4", -1}, {"L5", 0}};
    EXPECT_EQ(column("LZZTA"), printed);
    // L4 is the one deleted label, so L2 keeps the tag it got from the printed group.
    answerPopup(6);  // UnTag > Deleted: L4
    command(Command::UnTag);
    EXPECT_EQ(column("LZZTA").at("L4"), 0);
    EXPECT_EQ(column("LZZTA").at("L2"), -1);
}

TEST_F(GridCommandsTest, SelectUnPrintedHighlightsExactlyThoseRows)
{
    answerPopup(1);
    command(Command::Select);
    // Three rows in total, with L1, L3 and L5 each found among them, leaves no room for a wrongly
    // highlighted row.
    ASSERT_EQ(grid->SelBookmarks().Count(), 3);
    for (const char* id : {"L1", "L3", "L5"})
        EXPECT_TRUE(grid->SelBookmarks().contains(bookmarkOf(id))) << id;
    EXPECT_EQ(window->editState().RsHasSelected, true);
    command(Command::ClearSelection);
    EXPECT_EQ(grid->SelBookmarks().Count(), 0);
}

TEST_F(GridCommandsTest, UnDeleteRestoresOnlyADeletedLabel)
{
    SyncCounters before;
    SYNC_GetAll(1, before);
    gotoLabel("L3");
    command(Command::UnDelete);  // not deleted: nothing
    EXPECT_TRUE(SYNC_Same(kSyncData, 1, before));

    gotoLabel("L4");
    command(Command::UnDelete);
    EXPECT_EQ(column("LZZDE").at("L4"), 0);
    // Restoring a label moves both the added and the deleted counter, while the attempt on L3
    // above moved neither.
    EXPECT_FALSE(SYNC_Same(kSyncLabelsAdded, 1, before));
    EXPECT_FALSE(SYNC_Same(kSyncLabelsDeleted, 1, before));
}

TEST_F(GridCommandsTest, AddSwitchesEditingOnEvenWhenTheAddDialogIsCancelled)
{
    gotoLabel("L1");
    ASSERT_FALSE(window->editState().AllowUpdate);
    // The dialog is modal and command() does not return until it closes, so the cancelling is
    // timed beforehand.
    QTimer::singleShot(200, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        else
            ADD_FAILURE() << "no add dialog is showing";
    });
    command(Command::RecordAddNew);
    EXPECT_EQ(column("LZZIC").size(), size_t(6));
    EXPECT_TRUE(window->editState().AllowUpdate);
    // AllowEdit works as a switch: editing was turned on by the add command, so this turns it off.
    command(Command::AllowEdit);
    EXPECT_FALSE(window->editState().AllowUpdate);
}

// Copy To, Delete and Sort write the row being edited before their dialogs show.
TEST_F(GridCommandsTest, CopyDeleteAndSortWriteTheEditedRowBeforeTheirDialogs)
{
    const std::pair<Command, const char*> commands[] = {
        {Command::RecordCopyTo, "FM_CopyLab"}, {Command::RecordDelete, "FM_DelLab"}, {Command::Sort, "fm_sort"}};
    command(Command::AllowEdit);  // editing on
    for (const auto& [given, dialogClass] : commands) {
        gotoLabel("L1");
        // Each command gets its own text, so a value stored in an earlier round cannot pass for
        // this one.
        const QString edit = QString("edited before %1").arg(dialogClass);
        grid->Columns(18).setValue(edit);  // comment 1
        QString shownClass;
        QString stored;
        // The file is read while the dialog is still open, which proves the row was written before
        // it appeared. If none shows, shownClass stays empty and the check after the command
        // fails. Capturing by reference works because the dialog keeps command() from returning.
        QTimer::singleShot(200, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shownClass = dialog->metaObject()->className();
            stored = scalar(*open("cmds.CLD"), "SELECT LZZC1 FROM A WHERE LZZIC = 'L1'").toString();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        command(given);
        EXPECT_EQ(shownClass, dialogClass);
        EXPECT_EQ(stored, edit) << "before " << dialogClass;
    }
}

TEST_F(GridCommandsTest, QuickViewFollowsColumnMovesAndTheCurrentRow)
{
    window->SSChk_QView->setChecked(true);
    auto* panel = qobject_cast<QuickViewPanel*>(window->Pic_QView);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isVisible());
    gotoLabel("L3");
    QApplication::processEvents();
    // positionOf() turns a column number into its place in the panel, which changes when columns
    // are moved.
    EXPECT_EQ(panel->boxAt(panel->positionOf(12))->text(), "L3");

    grid->Columns(18).setOrder(0);
    // The panel is checked after this message and a run of the event loop; column 18 must then be
    // in place 0, named by the caption's Tag.
    grid->PostMsg(1);
    QApplication::processEvents();
    EXPECT_EQ(panel->captionAt(0)->property("Tag").toString(), "18");
    EXPECT_TRUE(panel->isVisible());

    window->SSChk_QView->setChecked(false);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(GridCommandsTest, DraggingACellOverRowsWithTheMouseSelectsThem)
{
    QWidget* viewport = grid->viewport();
    auto centre = [&](int row) { return grid->visualRect(grid->gridModel()->index(row, 12)).center(); };
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(1));
    for (int row = 1; row <= 4; ++row) {
        // The move is built by hand to state its buttons: NoButton because no button changed,
        // LeftButton because it is still held from the press.
        QMouseEvent move(QEvent::MouseMove, centre(row), viewport->mapToGlobal(centre(row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(4));
    // Rows 1 to 4 count inclusively, so selection, window state and prompt must agree on four
    // labels.
    EXPECT_EQ(grid->SelBookmarks().Count(), 4);
    EXPECT_EQ(window->editState().RsHasSelected, true);
    EXPECT_EQ(main->promptLabel()->text(), "4 Vosta Labels Selected");
}

}  // namespace
