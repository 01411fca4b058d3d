/*
 * Checks that the toolbar's notes button changes its picture while a window's current record has a
 * note and stands still otherwise. The fixture links a note to label 2 before any window opens; a
 * test then moves onto a record with a note, samples the button's picture twice, and moves on to
 * one without. The label grid is walked by keyboard, while the equipment, signals and single-label
 * windows run through one table of cases. Slot state lives in globals indexed by kSlot, so it
 * outlasts a test unless the fixture resets it.
 */
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/M_SlotForms.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/view/F_CLabel.h"
#include "notes/NoteItCommand.h"
#include "notes/m_noteit.h"
#include "platform/ui/DBGrid.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "signals/window/f_signals.h"
#include "support/LabelSlotTest.h"

namespace {

struct BlinkCase {
    qint16 kind;
    NoteObjectType type;
    const char* insert;  // the window's records Amp, Bay (with a note) and Cam; none: the labels
    std::function<void()> next;
};

constexpr int kNotesButton = 32;

// Three labels in slot 1 inside a shown main window; the second label has a note.
class NotesBlinkerTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("plant.CLD", 3, true);
        gSlotNoteIt[kSlot] = {};
        addNote(2, NI_Cable);
    }
    void TearDown() override
    {
        gSlotNoteIt[kSlot] = {};
        LabelSlotTest::TearDown();
    }

    // The key of the new NOD_ row becomes NL of the link row, so nothing may be inserted between
    // the two statements. The type goes with the object key because records of different tables
    // can share a key.
    void addNote(qint32 object, qint32 type)
    {
        db->Execute("INSERT INTO NOD_ (C, T, S, D) VALUES ('', '', 'Spliced', 'at the riser')");
        db->Execute("INSERT INTO NIL_ (NL, OL, OT) VALUES (?, ?, ?)", {db->LastInsertedKey(), object, type});
    }
    // Returns the new row's key, ready to hand to addNote(). The statement must hold exactly one
    // placeholder, for the name.
    qint32 insert(const QString& statement, const QString& name)
    {
        db->Execute(statement, {name});
        return qint32(db->LastInsertedKey());
    }

    static void clickRow(DBGrid& grid, int row)
    {
        const QRect cell = grid.visualRect(grid.model()->index(row, grid.columnAt(grid.viewport()->width() / 2)));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }

    // The pictures the notes button shows over a little more than one blink.
    QList<int> notesPictures()
    {
        // qWait() runs the event loop, so timers can change the picture between the two samples. A
        // differing pair means blinking, an equal pair a steady button.
        QList<int> shown{main->toolbarPicture(kNotesButton)};
        QTest::qWait(450);
        shown << main->toolbarPicture(kNotesButton);
        return shown;
    }
};

TEST_F(NotesBlinkerTest, TheNotesButtonBlinksWhileTheGridStandsOnALabelWithNotes)
{
    F_CLGrid* grid = openGrid();
    // Read before the grid moves onto label 2, so this is the steady picture.
    const int normal = main->toolbarPicture(kNotesButton);
    grid->TDbG_MLabs->setFocus();

    QTest::keyClick(grid->TDbG_MLabs, Qt::Key_Down);
    ASSERT_EQ(grid->editState().OCurrentPC, 2);
    const QList<int> onNoted = notesPictures();
    EXPECT_NE(onNoted[0], onNoted[1]) << "blinking";
    EXPECT_TRUE(onNoted.contains(normal));

    QTest::keyClick(grid->TDbG_MLabs, Qt::Key_Down);
    ASSERT_EQ(grid->editState().OCurrentPC, 3);
    EXPECT_EQ(notesPictures(), QList<int>({normal, normal}));
}

TEST_F(NotesBlinkerTest, TheOtherRecordWindowsBlinkTheNotesButtonAsTheirCurrentRecordHasNotes)
{
    grantTableRights();
    DBSlotInfo& slot = gDBSlots[kSlot];
    slot.EQCORVIS = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    slot.EquipCurrentPC = -1;
    // Leaves Amp, Bay and Cam as the only signals, so one step from Amp reaches the noted Bay.
    db->Execute("DELETE FROM SD_");
    const int normal = main->toolbarPicture(kNotesButton);

    // Each window's way to the next record: a click on the grid's next row, or the single-label
    // window's next arrow.
    const auto nextRow = [](DBGrid* grid) { clickRow(*grid, grid->Row() + 1); };
    const auto nextLabel = [] {
        auto* window = qobject_cast<F_CLabel*>(gSlotForms[kSlot].SingleLabel.data());
        for (auto* arrow : window->dat_labs()->findChildren<QToolButton*>())
            if (arrow->text() == ">")
                QTest::mouseClick(arrow, Qt::LeftButton);
        QApplication::processEvents();
    };
    // The steps look their window up when called, because it opens only inside the loop below.
    const BlinkCase cases[] = {
        {kKindEquipment, NI_Equipment,
         "INSERT INTO TEQ (TEQNA, TEQLOC, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES (?, '', 0, 0, 0, 0, 0)",
         [&] { nextRow(qobject_cast<f_Equipment*>(gSlotForms[kSlot].Equipment.data())->tdbg_Equip); }},
        {kKindSignals, NI_Signal,
         "INSERT INTO SD_ (CA, NA, NO, AC, BC, CPC, BPC, L1, SFI) VALUES (0, ?, '', 0, 0, 0, 0, 0, 0)",
         [&] { nextRow(qobject_cast<f_signals*>(gSlotForms[kSlot].Signals.data())->tdbg_signals); }},
        {kKindSingleLabel, NI_Cable, nullptr, nextLabel},
    };
    for (const BlinkCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Bay is inserted between the other two, so the first step lands on a note and the second
        // leaves it. The single-label case inserts nothing and relies on the note SetUp gave label
        // 2.
        if (c.insert) {
            insert(c.insert, "Amp");
            addNote(insert(c.insert, "Bay"), c.type);
            insert(c.insert, "Cam");
        }
        DBShowWIn(kSlot, c.kind);
        QApplication::processEvents();

        c.next();
        const QList<int> onNoted = notesPictures();
        EXPECT_NE(onNoted[0], onNoted[1]) << "blinking";
        c.next();
        EXPECT_EQ(notesPictures(), QList<int>({normal, normal}));
    }
}

}  // namespace
