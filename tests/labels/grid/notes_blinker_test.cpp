#include <QApplication>
#include <QTest>

#include "labels/grid/F_CLGrid.h"
#include "notes/NoteItCommand.h"
#include "notes/m_noteit.h"
#include "platform/ui/DBGrid.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"

namespace {

constexpr int kNotesButton = 32;

// Three labels in slot 1 inside a shown main window; the second label has a note.
class NotesBlinkerTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("plant.CLD", 3, true);
        gSlotNoteIt[kSlot] = {};
        db->Execute("INSERT INTO NOD_ (C, T, S, D) VALUES ('', '', 'Spliced', 'at the riser')");
        const qint32 note = qint32(db->LastInsertedKey());
        db->Execute("INSERT INTO NIL_ (NL, OL, OT) VALUES (?, 2, ?)", {note, qint32(NI_Cable)});
    }
    void TearDown() override
    {
        gSlotNoteIt[kSlot] = {};
        LabelSlotTest::TearDown();
    }

    // The pictures the notes button shows over a little more than one blink.
    QList<int> notesPictures()
    {
        QList<int> shown{main->toolbarPicture(kNotesButton)};
        QTest::qWait(450);
        shown << main->toolbarPicture(kNotesButton);
        return shown;
    }
};

TEST_F(NotesBlinkerTest, TheNotesButtonBlinksWhileTheGridStandsOnALabelWithNotes)
{
    F_CLGrid* grid = openGrid();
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

}  // namespace
