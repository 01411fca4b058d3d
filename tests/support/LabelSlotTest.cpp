/*
 * Puts a database into slot 1 beside a new main window and opens label windows over it.
 * openSlotDatabase() or openLargeSlotDatabase() has to come first, since both end in
 * openSlotFile(), which creates the `main` that the window helpers use. Tests then act on the
 * windows and read the results from the database with value(). TearDown() undoes this from the
 * windows inwards.
 */
#include "support/LabelSlotTest.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/M_DBKit.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SQL.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_CLFields.h"
#include "labelrows/M_NewLabels.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/view/F_CLabel.h"
#include "layouts/M_Layout.h"
#include "platform/dao/DBEngine.h"
#include "platform/ui/DBGrid.h"
#include "session/M_DBUpgrade.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "stock/M_CLTypes.h"
#include "support/FailingWrites.h"
#include "support/LargeDatabase.h"

// Defined here, where F_Main is a complete type; the header only declares it, and destroying the
// unique_ptr member needs the full class.
LabelSlotTest::LabelSlotTest() = default;
LabelSlotTest::~LabelSlotTest() = default;

void LabelSlotTest::openSlotDatabase(const QString& name, int labels, bool showMain)
{
    gGridSyncPending = false;
    gReplaceOnUnique = false;
    file = path(name);
    // A failed ASSERT leaves only this helper, with `main` still unset. The copy also fails when
    // the target exists, so `name` must not be "template.CLD": the first upgradedTemplate() call
    // leaves a file of that name in the test's folder.
    ASSERT_TRUE(QFile::copy(upgradedTemplate(), file));
    // QFile::copy carries the permissions over, so write access for the owner is set explicitly.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    db = open(name);
    for (int label = 0; label < labels; ++label)
        LabelInsert(*db);
    openSlotFile(name, showMain);
}

void LabelSlotTest::openLargeSlotDatabase(const QString& name)
{
    gGridSyncPending = false;
    gReplaceOnUnique = false;
    file = path(name);
    ASSERT_TRUE(CopyLargeDatabase(file));
    db = open(name);
    ASSERT_EQ(scalar(*db, "SELECT COUNT(*) FROM A").toInt(), kLargeLabels);
    ASSERT_EQ(scalar(*db, "SELECT COUNT(*) FROM TEQ").toInt(), kLargeEquipment);
    openSlotFile(name, true);
}

QWidget* LabelSlotTest::openLargeSlotWindow(qint16 kind)
{
    openLargeSlotDatabase("large.CLD");
    openGrid();
    grantTableRights();
    DBShowWIn(kSlot, kind);
    QApplication::processEvents();
    QApplication::setActiveWindow(main.get());
    // The answer is whichever child window is active, not one looked up by `kind`; null when no
    // child is active.
    QMdiSubWindow* frame = main->mdiArea()->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

void LabelSlotTest::grantTableRights()
{
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = slot.PUZZSE = -1;
}

void LabelSlotTest::openSlotFile(const QString& name, bool showMain)
{
    main = std::make_unique<F_Main>();
    if (showMain) {
        main->show();
        QApplication::processEvents();
    }
    // The slot is filled only after the main window has been shown and its events have run, or the
    // start-up would wipe these values. `file` must already be set by the caller.
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.Path = file;
    slot.Name = name;
    slot.PUZZAA = slot.PUZZAE = slot.PUZZAD = slot.PUZZSE = -1;
    slot.LLABPC = -1;
    slot.LabelLocatePending = -1;
}

QString LabelSlotTest::upgradedTemplate()
{
    static QTemporaryDir folder;
    const QString made = folder.path() + "/template.CLD";
    if (!QFile::exists(made)) {
        // Made in the current test's folder, which goes away with that test, then copied to the
        // static folder that lasts for the whole run. Later calls find the copy and skip the
        // creation and upgrade.
        const QString first = makeDatabase("template.CLD");
        EXPECT_TRUE(DBUpgrade(first));
        EXPECT_TRUE(QFile::copy(first, made));
    }
    return made;
}

void CloseMainWindow(std::unique_ptr<F_Main>& main)
{
    if (main)
        for (QMdiSubWindow* frame : main->mdiArea()->subWindowList())
            frame->close();
    main.reset();
    // Frames that delete on close only post their deletion, and ordinary event processing outside
    // an event loop may leave it pending. Sending these events by type carries them out now. A
    // null `main` is allowed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void LabelSlotTest::TearDown()
{
    // The windows close first, while the slot, the database and the log they may use are still
    // there.
    CloseMainWindow(main);
    gSlots[kSlot].Reset();
    db.reset();
    LabelDatabaseTest::TearDown();
}

QWidget* LabelSlotTest::gridKeyTarget(F_CLGrid& grid)
{
    QWidget* editor = grid.TDbG_MLabs->editorWidget();
    return editor ? editor : grid.TDbG_MLabs;
}

F_CLGrid* LabelSlotTest::openGrid(bool maximised, const std::function<void(F_CLGrid&)>& made)
{
    auto* grid = new F_CLGrid;
    // `made` runs before the grid is entered in the slot table or given its index, so it cannot
    // rely on either.
    if (made)
        made(*grid);
    gSlotForms[kSlot].LabelGrid = grid;
    grid->IMyIndex = kSlot;
    grid->MyFType = kKindLabelGrid;
    grid->setWindowTitle(file);
    grid->SlotWindowLoad();
    QMdiSubWindow* frame = main->mdiArea()->addSubWindow(grid);
    // Set on the frame, which owns the grid: closing the frame deletes both, and the returned
    // pointer is then dangling.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    if (maximised)
        frame->showMaximized();
    else
        frame->show();
    main->mdiArea()->setActiveSubWindow(frame);
    QApplication::processEvents();
    return grid;
}

F_CLabel* LabelSlotTest::openSingleLabel()
{
    DBShowWIn(kSlot, kKindSingleLabel);
    QApplication::processEvents();
    auto* window = qobject_cast<F_CLabel*>(gSlotForms[kSlot].SingleLabel.data());
    // One pass of events may not have activated the window, so its activation is run by hand; the
    // check keeps an initialised window from going through it again.
    if (window && !window->Initialised())
        window->Form_Activate();
    return window;
}

QVariant LabelSlotTest::value(const QString& field, qint32 key)
{
    return scalar(*db, "SELECT " + field + " FROM A WHERE G_TZZPC = " + QString::number(key));
}

void LabelSlotTest::expectEndTiesWholeOnFailingDisks(qint32 label, const qint32 (&racks)[2],
                                                     const std::function<void(int)>& tie,
                                                     const std::function<void()>& dropKeptEdit)
{
    const auto state = [&] {
        // A fresh connection for each reading sees what was committed, not what the window's own
        // connection still holds.
        const dao::DatabasePtr reader = DBWorkspace().OpenDatabase(file);
        return scalar(*reader, "SELECT LZZAPPI FROM A WHERE G_TZZPC = " + QString::number(label)).toString() + " "
               + adjacency(*reader, label).join(',');
    };
    // For equipment 5 this is "5 5>0,0>5". The label's other end must be untied, or the zeros
    // would not match.
    const auto tiedTo = [](qint32 equipment) {
        return QString::number(equipment) + " " + adjacencyRow(equipment, 0) + "," + adjacencyRow(0, equipment);
    };
    FailingWrites writes;
    writes.arm(0, 0);
    tie(0);
    // The first tie runs with no failure armed and gives the number of writes to fail one by one.
    const qint64 total = FailingWrites::count();
    ASSERT_EQ(state(), tiedTo(racks[0]));
    for (qint64 failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        const QString before = state();
        // Picks the rack the label is not tied to, so each tie is a real change. If a failure
        // leaves racks[0], the next round tries racks[1] again; if the tie went through, it goes
        // back to racks[0].
        const int next = before == tiedTo(racks[0]) ? 1 : 0;
        writes.arm(failAt, EIO);
        tie(next);
        writes.arm(0, 0);
        EXPECT_THAT(state(), ::testing::AnyOf(before, tiedTo(racks[next])));
        // An edit still kept in the window could otherwise be saved along with the next tie and
        // blur its result.
        dropKeptEdit();
    }
}
