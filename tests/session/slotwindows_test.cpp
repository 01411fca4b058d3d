/*
 * Opens windows of each kind through DBShowWIn inside a real main window and checks the entries in
 * gSlotForms, the captions and the MDI frames. An opened window is entered under its slot and
 * kind, a later call for the same pair brings it forward, and closing it empties the entry. The
 * notes window first asks the active child, the properties window blocks until it is closed, and
 * one kind closes the slot instead of opening anything. The fixture fills the slot records by
 * hand, so the main window must exist before a test shows a window.
 */
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <gtest/gtest.h>

#include "session/M_DBUpgrade.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_SlotForms.h"
#include "session/M_SlotWindows.h"
#include "core/data/M_System.h"
#include "session/M_Session.h"
#include "shell/F_Main.h"
#include "support/LabelDatabase.h"
#include "support/ScriptedResponder.h"

namespace {

struct SlotWindowsCase {
    qint16 slot;
    qint16 kind;
    QString caption;
};

// A child window that answers the notes command as told.
class NotesAnswer : public ChildWindow {
public:
    explicit NotesAnswer(bool answer) : answer_(answer) {}
    // The command number is ignored; DBShowWIn depends on the answer alone, and false keeps the
    // notes window from opening.
    bool NI_CMds(qint16) override { return answer_; }

private:
    bool answer_;
};

// The windows of slots over databases in their slots, inside a main window.
class SlotWindows : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        const QString file = makeDatabase("plant.CLD");
        ASSERT_TRUE(DBUpgrade(file));
        gDBSlots[1].Path = file;
        gDBSlots[1].Name = "plant.CLD";
        // Both slots share one path, so a difference between their captions comes from the slot
        // and not from the file.
        gDBSlots[kTempStoreSlot].Path = file;
        gDBSlots[kTempStoreSlot].Name = "Temp Store";
        main_ = std::make_unique<F_Main>();
    }
    void TearDown() override
    {
        // Slots are closed while the main window still exists, because their windows sit in its
        // MDI area. A test may already have closed its slot, hence the check.
        for (qint16 slot : {qint16(1), kTempStoreSlot})
            if (SlotIsOpen(slot))
                DBClose(slot);
        for (DBSlotInfo& slot : gDBSlots)
            slot = DBSlotInfo();
        main_.reset();
        LabelDatabaseTest::TearDown();
    }

    // QMdiArea wraps an added widget in a QMdiSubWindow, which becomes its parent. The result is
    // null for a window outside an MDI area.
    static QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    std::unique_ptr<F_Main> main_;
};

TEST_F(SlotWindows, AKindAlreadyOpenIsBroughtForwardNotCreatedAgain)
{
    DBShowWIn(1, kKindLabelGrid);
    // A QPointer turns null when the window is destroyed, so a replaced window could not pass for
    // the old one.
    QPointer<SlotWindow> grid = gSlotForms[1].LabelGrid;
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->windowTitle(), gDBSlots[1].Path + " - Vosta Labels");
    EXPECT_EQ(frameOf(grid)->mdiArea(), main_->mdiArea());

    // The altered title marks this very window: a new one would carry the original caption again.
    // Minimizing it shows that the second call also restores it.
    grid->setWindowTitle("renamed by the window");
    frameOf(grid)->showMinimized();
    DBShowWIn(1, kKindLabelGrid);
    EXPECT_EQ(gSlotForms[1].LabelGrid, grid);
    EXPECT_EQ(grid->windowTitle(), "renamed by the window");
    EXPECT_FALSE(frameOf(grid)->isMinimized());

    DBShowWIn(1, kKindSingleLabel);
    EXPECT_TRUE(gSlotForms[1].SingleLabel) << "single-label and grid windows live side by side";
    EXPECT_TRUE(gSlotForms[1].LabelGrid);

    // No events are processed before the next check, so the entry has to be emptied by the close
    // itself and not by a later deletion.
    ASSERT_TRUE(frameOf(grid)->close());
    EXPECT_FALSE(gSlotForms[1].LabelGrid) << "a closing window empties its own entry";
}

TEST_F(SlotWindows, CaptionsNameTheDatabaseByPathAndTheTempStoreByName)
{
    const SlotWindowsCase cases[] = {
        {1, kKindSignals, "'Signals': " + gDBSlots[1].Path},
        // The equipment window names itself after the database once it is first activated.
        {1, kKindEquipment, gDBSlots[1].Name},
        {1, kKindSchematic, "'Zepora': " + gDBSlots[1].Path},
        {1, kKindWiring, "Cable Wiring: " + gDBSlots[1].Path},
        {1, kKindLayouts, "Layouts: " + gDBSlots[1].Path},
        {kTempStoreSlot, kKindLabelGrid, "Temp Store - Vosta Labels"},
        {kTempStoreSlot, kKindSignals, "'Signals': Temp Store"},
    };
    for (const auto& c : cases) {
        DBShowWIn(c.slot, c.kind);
        // Null for a kind without an entry, so both the pointer and the window behind it are
        // tested before use.
        QPointer<SlotWindow>* entry = gSlotForms[c.slot].entry(c.kind);
        ASSERT_TRUE(entry && *entry) << c.caption.toStdString();
        EXPECT_EQ((*entry)->windowTitle(), c.caption);
        EXPECT_EQ((*entry)->IMyIndex, c.slot);
        EXPECT_EQ((*entry)->MyFType, c.kind);
    }
}

TEST_F(SlotWindows, TheNotesWindowOpensOnlyWhenTheActiveWindowAgrees)
{
    auto* refusing = new NotesAnswer(false);
    main_->mdiArea()->addSubWindow(refusing)->show();
    // Activated explicitly and then asserted, since the test means nothing unless the refusing
    // window is the one asked.
    main_->mdiArea()->setActiveSubWindow(frameOf(refusing));
    ASSERT_EQ(MainActiveChild(), refusing);
    DBShowWIn(1, kKindNotes);
    EXPECT_FALSE(gSlotForms[1].Notes);

    frameOf(refusing)->close();
    // Lets the pending work of the close finish, so that no active child is left to refuse.
    QApplication::processEvents();
    DBShowWIn(1, kKindNotes);
    EXPECT_TRUE(gSlotForms[1].Notes) << "with no active window the notes window opens at once";
}

TEST_F(SlotWindows, PropertiesAreModalAndTheirEntryLivesOnlyWhileUp)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    // The second round shows that an emptied entry can be filled again.
    for (int round = 0; round < 2; ++round) {
        bool registeredWhileUp = false;
        // Queued beforehand because DBShowWIn does not return while the dialog is up. The timer
        // fires inside the dialog's own event loop, notes the entry and closes the dialog; without
        // it the test would hang.
        QTimer::singleShot(0, [&] {
            registeredWhileUp = !gSlotForms[1].Properties.isNull();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        DBShowWIn(1, kKindProperties);
        EXPECT_TRUE(registeredWhileUp);
        EXPECT_TRUE(gSlotForms[1].Properties.isNull());
    }
}

TEST_F(SlotWindows, OtherKindsAndSlotsOpenNothingAndABadSlotIsLogged)
{
    for (qint16 kind : {qint16(kKindSeparator), qint16(12), qint16(99), qint16(-1)})
        DBShowWIn(1, kind);
    // Slot 1 has a path but no window at this point, and it is not reported as an open user
    // database.
    qint16 any = 0;
    DBAnyUserDBsOpen(any);
    EXPECT_FALSE(any);
    EXPECT_TRUE(main_->mdiArea()->subWindowList().isEmpty());

    // A slot number out of range is caught inside DBShowWIn and ends as a log line with the
    // routine's name.
    DBShowWIn(7, kKindLabelGrid);
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().last().endsWith("DBShowWIn"));

    // Gives the closing kind a window to take down, so the emptied entry below means something.
    DBShowWIn(1, kKindLabelGrid);
    DBShowWIn(1, kKindClose);
    EXPECT_FALSE(SlotIsOpen(1)) << "kind 11 closes the slot";
    EXPECT_FALSE(gSlotForms[1].LabelGrid);
}

}  // namespace
