/*
 * Drives the notes window as a user does, with popup choices, typed keys, button presses and
 * scripted message boxes, and compares what the window shows with what the database and the slot's
 * state hold. Notes and links are usually written straight to the tables before the window opens,
 * so that it reads them on opening. An answer to a popup or dialog has to be arranged before the
 * action that raises it, and events are processed after an action so that queued work is done
 * before the checks. A second fixture further down opens the Applies To panel, where a note's
 * links are listed, added, deleted and followed.
 */
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStyle>
#include <QPushButton>
#include <QToolBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <gmock/gmock.h>

#include "core/ChildCommands.h"
#include "core/data/M_DBKit.h"
#include "labels/grid/F_CLGrid.h"
#include "layouts/editor/F_Layout.h"
#include "notes/window/NotesWindowFixture.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"
#include "support/ModalAnswer.h"

namespace {

// One way of listing the notes: the action set in the slot's state, the heading it gives, the note
// keys expected from the first row down, and the note that becomes current.
struct ListingCase {
    qint32 action;
    QString header;
    std::vector<qint32> listed;
    qint32 current;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The entries that follow the three belonging to the active window's record. Popup answers count
// from 0 with separators included, so "Add Blank NoteIt" is 3, "View all NoteIts" is 5 and "View
// Signal NoteIts" is 9.
const QStringList kPopupTail{"Add Blank NoteIt",    "-",
                             "View all NoteIts",    "-",
                             "View Cable NoteIts",  "View Equipment NoteIts",
                             "View Signal NoteIts", "View Wiring NoteIts",
                             "View Layout NoteIts"};

// Raises the popup three times from the label grid: dismissed, answered with the add entry, and
// answered with the view entry once the label has a note. The first entry carries a leading "!"
// while the label has no note and loses it afterwards.
TEST_F(NotesWindowTest, TheGridsNoteItPopupAddsANoteToItsLabelAndOpensTheNotesOfCables)
{
    F_CLGrid* grid = openGrid();
    const qint32 label = grid->dat_labs()->Recordset()->Fields("G_TZZPC").Value().toInt();
    ASSERT_GT(label, 0);

    QStringList shown;
    // The answer -1 dismisses the popup. The callback copies the entries out of the menu so that
    // they can be compared after it has closed.
    AnswerPopup(-1, [&](QMenu* menu) { shown = PopupShownItems(menu); });
    DBShowWIn(kSlot, kKindNotes);
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringList({"!View this Cable's NoteIts", "-", "Add NoteIt for this Cable"}) + kPopupTail);
    EXPECT_EQ(notesWindow(), nullptr) << "a dismissed popup opens nothing";
    EXPECT_EQ(count("SELECT count(*) FROM NOD_"), 0);

    // Entry 2 is "Add NoteIt for this Cable", because the separator at 1 counts too.
    AnswerPopup(2);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    const qint32 note = keys("SELECT G_TZZPC FROM NOD_").at(0);
    // Both keys are checked, so a link to the wrong label fails here; the count after it rules out
    // an extra link.
    EXPECT_EQ(count(QString("SELECT count(*) FROM NIL_ WHERE NL = %1 AND OL = %2 AND OT = 1").arg(note).arg(label)), 1);
    EXPECT_EQ(count("SELECT count(*) FROM NIL_"), 1);
    // Adding from the popup leads to the listing of the whole kind, with the new note as the
    // current one.
    EXPECT_EQ(gSlotNoteIt[kSlot].PendingAction, NI_ListType);
    EXPECT_EQ(notes->SSPan_hdr->text(), "Display all Cable NoteIts - Sorted by : Details - ASCENDING");
    EXPECT_EQ(notes->CurNoteKey, note);

    // Back on the label, the popup offers its note, and viewing it lists that label's notes only.
    addNote("another", "not of this label");
    // The notes window is in front by now. The popup speaks for the record of the active window,
    // so the grid has to be brought forward first.
    QMdiSubWindow* gridFrame = qobject_cast<QMdiSubWindow*>(SlotWindowFrame(grid));
    main->mdiArea()->setActiveSubWindow(gridFrame);
    QApplication::processEvents();
    AnswerPopup(0, [&](QMenu* menu) { shown = PopupShownItems(menu); });
    DBShowWIn(kSlot, kKindNotes);
    QApplication::processEvents();
    EXPECT_EQ(shown.at(0), "View this Cable's NoteIts");
    EXPECT_EQ(gSlotNoteIt[kSlot].FoundNoteKey, note);
    EXPECT_EQ(notes->SSPan_hdr->text(), "Display specific Cable NoteIts - Sorted by : Details - ASCENDING");
    // The second note has no link at all, so it would appear here only if the listing ignored the
    // label.
    EXPECT_THAT(column(*notes, 1), ElementsAre(QString::number(note)));
}

// The layout editor's NoteIt popup adds a note to the layout shown, and then finds it for it.
TEST_F(NotesWindowTest, TheLayoutEditorsPopupAddsANoteToItsLayoutAndFindsIt)
{
    DBShowWIn(kSlot, kKindLayouts);
    QApplication::processEvents();
    auto* editor = qobject_cast<F_Layout*>(gSlotForms[kSlot].Layouts.data());
    ASSERT_NE(editor, nullptr);
    const qint32 layout = editor->currentKey();
    // The key is needed for the link check below, which would mean nothing without a current
    // layout.
    ASSERT_GT(layout, 0);

    QStringList shown;
    // Entry 2 adds the note, as in the label grid's popup; only the kind named in the texts
    // differs.
    AnswerPopup(2, [&](QMenu* menu) { shown = PopupShownItems(menu); });
    DBShowWIn(kSlot, kKindNotes);
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringList({"!View this Layout's NoteIts", "-", "Add NoteIt for this Layout"}) + kPopupTail);
    f_allnoteit* notes = notesWindow();
    ASSERT_NE(notes, nullptr);
    const qint32 note = keys("SELECT G_TZZPC FROM NOD_").at(0);
    EXPECT_EQ(count(QString("SELECT count(*) FROM NIL_ WHERE NL = %1 AND OL = %2 AND OT = 2").arg(note).arg(layout)),
              1);

    // Adding the note left the notes window in front, and the popup offers the layout's notes only
    // when the editor is active.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(SlotWindowFrame(editor)));
    QApplication::processEvents();
    AnswerPopup(0, [&](QMenu* menu) { shown = PopupShownItems(menu); });
    DBShowWIn(kSlot, kKindNotes);
    QApplication::processEvents();
    EXPECT_EQ(shown.at(0), "View this Layout's NoteIts");
    EXPECT_EQ(notes->SSPan_hdr->text(), "Display specific Layout NoteIts - Sorted by : Details - ASCENDING");
    EXPECT_THAT(column(*notes, 1), ElementsAre(QString::number(note)));
}

// With the notes window itself active there is no record to link to, so both entries for one
// object carry the "!" mark, while the blank note and the listings by kind still work.
TEST_F(NotesWindowTest, TheNotesWindowsOwnPopupOffersNothingForOneObject)
{
    addNote("one", "");
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    QStringList shown;
    // Entry 3 is "Add Blank NoteIt", which stores a note and no link, as the two counts below
    // show.
    AnswerPopup(3, [&](QMenu* menu) { shown = PopupShownItems(menu); });
    EXPECT_TRUE(notes->NI_CMds(-1));
    EXPECT_EQ(shown, QStringList({"!View this NoteIt's NoteIts", "-", "!Add NoteIt for this NoteIt"}) + kPopupTail);
    EXPECT_EQ(count("SELECT count(*) FROM NOD_"), 2) << "a blank note";
    EXPECT_EQ(count("SELECT count(*) FROM NIL_"), 0);
    EXPECT_EQ(column(*notes, 1).size(), 2) << "the window lists it at once";

    // Entry 9 is "View Signal NoteIts": three entries of the record's own, then the seventh of the
    // shared tail.
    AnswerPopup(9);
    EXPECT_TRUE(notes->NI_CMds(-1));
    EXPECT_EQ(gSlotNoteIt[kSlot].ObjType, NI_Signal);
    EXPECT_EQ(gSlotNoteIt[kSlot].PendingAction, NI_ListType);
    EXPECT_FALSE(notes->VSFG_Notes->isVisible()) << "no note is linked to a signal";
    // An empty listing hides the grid and leaves -1 as the current note, so code that uses
    // CurNoteKey has to expect that value.
    EXPECT_EQ(notes->CurNoteKey, -1);
}

TEST_F(NotesWindowTest, TheListingFollowsThePendingActionAndPicksItsNote)
{
    // The list sorts by details, so a, b and c put the equipment note first, then secondLink, then
    // firstLink. secondLink has two cable links but must still take a single row.
    const qint32 secondLink = addNote("second link", "b");
    link(secondLink, labels[1], NI_Cable);
    link(secondLink, labels[0], NI_Cable);
    const qint32 firstLink = addNote("first link", "c");
    link(firstLink, labels[0], NI_Cable);
    const qint32 equipment = addNote("equipment", "a");
    link(equipment, 77, NI_Equipment);

    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    // The current note is not simply the first row: listing by kind picks firstLink, which stands
    // second, while the other two listings pick their top row.
    const ListingCase cases[] = {
        {NI_ListAll, "Display all Database NoteIts", {equipment, secondLink, firstLink}, equipment},
        {NI_ListType, "Display all Cable NoteIts", {secondLink, firstLink}, firstLink},
        {NI_ListObject, "Display specific Cable NoteIts", {secondLink, firstLink}, secondLink},
    };
    for (const ListingCase& c : cases) {
        // A reference, so the values set here are the ones the window reads on reload.
        NoteItState& state = gSlotNoteIt[kSlot];
        state.PendingAction = c.action;
        state.ObjType = NI_Cable;
        state.ObjKey = labels[0];
        // Clears the choice left by the previous case, so that each listing has to pick its own
        // note.
        notes->CurNoteKey = -1;
        notes->reload();
        QApplication::processEvents();
        EXPECT_EQ(notes->SSPan_hdr->text(), c.header + " - Sorted by : Details - ASCENDING");
        QStringList listed;
        for (qint32 key : c.listed)
            listed << QString::number(key);
        EXPECT_EQ(column(*notes, 1), listed) << c.header.toStdString();
        EXPECT_EQ(notes->CurNoteKey, c.current) << c.header.toStdString();
        // Column 3 is the Applies To column, which shows the linked records.
        EXPECT_EQ(notes->VSFG_Notes->Col(), 3);
    }
}

TEST_F(NotesWindowTest, TheSortPopupOrdersTheListForTheSlot)
{
    // Details, subjects and times run in different orders. Ascending details 1, 2, 3 give c, b, a
    // and descending gives a, b, c; newest first gives c at 3 minutes, b at 2 and a at 1.
    addNote("b", "2", 2);
    addNote("c", "1", 3);
    addNote("a", "3", 1);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    EXPECT_THAT(column(*notes, 4), ElementsAre("c", "b", "a"));

    // Entry 1 names the column already in use, here details, and turns its direction round.
    AnswerPopup(1);
    command(*notes, Command::Sort);
    EXPECT_THAT(column(*notes, 4), ElementsAre("a", "b", "c"));
    EXPECT_TRUE(notes->SSPan_hdr->text().endsWith("Sorted by : Details - DESCENDING"));

    // A dismissed popup must leave both the column and the direction as they were.
    AnswerPopup(-1);
    command(*notes, Command::Sort);
    EXPECT_THAT(column(*notes, 4), ElementsAre("a", "b", "c"));

    // Entry 8 sorts by the created time and starts with the newest note, not the oldest.
    AnswerPopup(8);
    command(*notes, Command::Sort);
    EXPECT_THAT(column(*notes, 4), ElementsAre("c", "b", "a")) << "the newest first";
    EXPECT_TRUE(notes->SSPan_hdr->text().endsWith("Sorted by : Created - DESCENDING"));

    // The window is unloaded, so the order seen after reopening can only come from what the slot
    // has kept.
    SlotWindowUnload(notes);
    QApplication::processEvents();
    notes = openNotes();
    ASSERT_NE(notes, nullptr);
    EXPECT_THAT(column(*notes, 4), ElementsAre("c", "b", "a")) << "the slot keeps the order";
}

// Covers a subject from the refused key to the stored text: first read-only, then with changes
// allowed through the toolbar, then typed with an apostrophe and with more characters than the
// field takes.
TEST_F(NotesWindowTest, AnEditedTextIsCutToItsFieldAndStoredAsTyped)
{
    const qint32 note = addNote("old", "");
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    FlexGrid& grid = *notes->VSFG_Notes;
    // Row 0 is the heading, so row 1 is the first note; column 4 shows the subject.
    grid.Select(1, 4);
    EXPECT_FALSE(notes->EditMode) << "the window opens read-only";
    EXPECT_EQ(grid.Editable(), flexEDNone);
    // This grey marks a cell that cannot be edited. Once changes are allowed the subject turns
    // white, while the created date in column 8 stays grey.
    EXPECT_EQ(grid.Cell(FlexCellSetting::BackColor, 1, 4).value<QColor>(), QColor(229, 229, 229));
    grid.setFocus();
    QTest::keyClicks(&grid, "x");
    // The cell editor is a QLineEdit child of the grid, so finding none means the key opened no
    // editor.
    EXPECT_EQ(grid.findChild<QLineEdit*>(), nullptr);
    // The prompt names the toolbar button that allows changes here: the Record menu's item is
    // disabled while the notes are active.
    QToolButton* allow = main->toolbarButton(3);
    EXPECT_TRUE(main->promptLabel()->text().contains(allow->toolTip())) << "a key typed read-only says why";
    EXPECT_FALSE(main->menuItem("MR", 3)->isEnabled());
    ASSERT_TRUE(allow->isVisible());
    ASSERT_TRUE(allow->isEnabled());

    QTest::mouseClick(allow, Qt::LeftButton);
    ASSERT_TRUE(notes->EditMode);
    EXPECT_EQ(grid.Cell(FlexCellSetting::BackColor, 1, 4).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(grid.Cell(FlexCellSetting::BackColor, 1, 8).value<QColor>(), QColor(229, 229, 229));
    grid.setFocus();
    // The first key opens the editor and becomes its first character; the rest has to be sent to
    // the editor itself.
    QTest::keyClicks(&grid, "O");
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "'Brien's cable run, forty characters");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    // The text typed is 37 characters long and the field keeps 30, which ends it after "cha". The
    // apostrophe must arrive unchanged.
    const QString stored = "O'Brien's cable run, forty cha";
    EXPECT_EQ(grid.TextMatrix(1, 4), stored);
    EXPECT_EQ(scalar(*db, QString("SELECT S FROM NOD_ WHERE G_TZZPC = %1").arg(note)).toString(), stored);
    // addNote gave both dates the same moment, so they stay equal only if the edit leaves the
    // modified date alone.
    EXPECT_EQ(scalar(*db, QString("SELECT M FROM NOD_ WHERE G_TZZPC = %1").arg(note)).toString(),
              scalar(*db, QString("SELECT O FROM NOD_ WHERE G_TZZPC = %1").arg(note)).toString())
        << "the modified date stays";
}

// A note deleted by another program while the window shows it: the text typed into its row is
// stored in no note, the status line says why, and the list is read again without it.
TEST_F(NotesWindowTest, AnEditOfANoteDeletedElsewhereSaysSoAndShowsTheFile)
{
    const qint32 gone = addNote("gone", "", 1);
    addNote("kept", "", 2);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    FlexGrid& grid = *notes->VSFG_Notes;
    // Two notes and the heading row.
    ASSERT_EQ(grid.Rows(), 3);
    command(*notes, Command::AllowEdit);
    // The index counts from 0 and the heading takes row 0, hence the 1 added. A missing text gives
    // -1 and so row 0, which the next line catches.
    const int row = column(*notes, 4).indexOf("gone") + 1;
    ASSERT_GT(row, 0);
    // A separate connection plays the other program, so the window is not told of the delete and
    // still shows the row.
    DBWorkspace().OpenDatabase(file)->Execute("DELETE FROM NOD_ WHERE G_TZZPC = ?", {gone}, dao::dbFailOnError);

    grid.Select(row, 4);
    grid.setFocus();
    QTest::keyClicks(&grid, "N");
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "ew text");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // A second pass, for work that the first may have queued, such as reading the list again.
    QApplication::processEvents();

    EXPECT_THAT(main->promptLabel()->text().toStdString(), ::testing::HasSubstr("deleted by another user"));
    EXPECT_EQ(count("SELECT count(*) FROM NOD_ WHERE S = 'New text'"), 0);
    EXPECT_THAT(column(*notes, 4), ElementsAre("kept")) << "the list shows what the file holds";
}

// A key typed into a note while editing is off is refused on the status line; once the toolbar's
// Allow Changes button turns editing on, the line no longer says that changing is disabled.
TEST_F(NotesWindowTest, TheReadOnlyRefusalLeavesTheStatusLineWhenEditingIsTurnedOn)
{
    addNote("kept", "", 1);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    FlexGrid& grid = *notes->VSFG_Notes;
    grid.Select(1, 4);
    grid.setFocus();
    QTest::keyClicks(&grid, "N");
    // Asserted first, because the last check would also pass on a status line that had never shown
    // the refusal.
    ASSERT_THAT(main->promptLabel()->text().toStdString(), ::testing::HasSubstr("Changing Data is disabled"));

    QToolButton* allow = main->commandButton(Command::AllowEdit);
    ASSERT_TRUE(allow->isVisible());
    QTest::mouseClick(allow, Qt::LeftButton);
    ASSERT_TRUE(notes->EditMode);
    EXPECT_THAT(main->promptLabel()->text().toStdString(),
                ::testing::Not(::testing::HasSubstr("Changing Data is disabled")));
}

// The rows of a long list are read as they are shown: every row shows its own note in the
// order of the sort, and an edit stays through scrolling away and back and a reload.
TEST_F(NotesWindowTest, ALongListShowsEveryNoteInOrderAndKeepsAnEditThroughScrollingAndReload)
{
    // Long enough that the last rows are out of view when the window opens, so they are read only
    // after scrolling.
    constexpr int kNotes = 80;
    QStringList details;
    // The details are padded to two digits because they sort as text: d02 comes before d10, where
    // d2 would come after it. Row n therefore holds note n.
    for (int n = 1; n <= kNotes; ++n) {
        const qint32 note = addNote(QString("s%1").arg(n), QString("d%1").arg(n, 2, 10, QChar('0')), n);
        // Links notes 1, 11, 21 and so on up to 71, which makes linked rows and unlinked rows
        // neighbours.
        if (n % 10 == 1)
            link(note, labels[0], NI_Cable);
        details.append(QString("d%1").arg(n, 2, 10, QChar('0')));
    }
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    FlexGrid& grid = *notes->VSFG_Notes;
    ASSERT_EQ(grid.Rows(), kNotes + 1);
    command(*notes, Command::AllowEdit);
    ASSERT_TRUE(notes->EditMode);
    grid.Select(1, 4);
    grid.setFocus();
    // The key replaces the old subject "s1", so the row holds just "Z" once Return is pressed.
    QTest::keyClicks(&grid, "Z");
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    // Scrolling to the last row and back makes the grid show row 1 anew; the edit must not give
    // way to the text read before it.
    grid.ShowCell(kNotes, 4);
    QApplication::processEvents();
    EXPECT_EQ(grid.TextMatrix(kNotes, 4), "s80");
    grid.ShowCell(1, 4);
    QApplication::processEvents();
    EXPECT_EQ(grid.TextMatrix(1, 4), "Z");
    notes->reload();
    QApplication::processEvents();
    EXPECT_EQ(column(*notes, 6), details);
    EXPECT_EQ(grid.TextMatrix(1, 4), "Z");
    // The cell shows the kind's name padded to ten characters, followed by the label's own text.
    EXPECT_EQ(grid.TextMatrix(1, 3),
              "Cable     " + scalar(*db, QString("SELECT LZZIC FROM A WHERE G_TZZPC = %1").arg(labels[0])).toString());
    // Note 2 has no link, so text carried over from the row above would show up here.
    EXPECT_EQ(grid.TextMatrix(2, 3), "");
    EXPECT_EQ(count("SELECT count(*) FROM NOD_ WHERE S = 'Z'"), 1);
}

// Writing an edited cell keeps the cell's "..." button, which then opens the preset list; at the
// window's first size the dates show whole.
TEST_F(NotesWindowTest, AnEditWrittenKeepsTheCellButtonAndTheDatesShowWhole)
{
    addNote("old", "");
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    FlexGrid& grid = *notes->VSFG_Notes;
    const QString created = grid.TextMatrix(1, 8);
    ASSERT_FALSE(created.isEmpty());
    // Column widths are in twips and the font measures in pixels, so the text width is converted
    // before the two are compared.
    const int needed = PixelsToTwipsX(grid.fontMetrics().horizontalAdvance(created));
    EXPECT_GT(grid.ColWidth(8), needed);
    EXPECT_GT(grid.ColWidth(9), needed);

    command(*notes, Command::AllowEdit);
    grid.Select(1, 4);
    grid.setFocus();
    QTest::keyClicks(&grid, "N");
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.TextMatrix(1, 4), "N");
    // Writing the cell must not hide the button, since no new cell is selected that would bring it
    // back.
    ASSERT_TRUE(notes->Cmd_localopt->isVisible());
    QTest::mouseClick(notes->Cmd_localopt, Qt::LeftButton);
    EXPECT_TRUE(notes->Lst_presets->isVisible());
}

// Walks through the preset list of the details column: refused while read-only, then filled,
// picked from twice, and closed by a second press of its button.
TEST_F(NotesWindowTest, ThePresetListOffersTheColumnsTextsThenThePresetsOfTheNotesKinds)
{
    // Each row gives a text, the letters of the kinds it is offered for, and a mark: 1 for a
    // heading, 2 for an item indented below it, empty for a plain entry.
    for (const char* values : {"'Heading A', 'C', '1'", "'Item one', 'C', '2'", "'Item two', 'CS', '2'",
                               "'Heading B', 'E', '1'", "'Equipment only', 'E', ''", "'Signal only', 'S', ''"})
        db->Execute(QString("INSERT INTO NOP_ (T, A, M) VALUES (%1)").arg(values));
    const QString longText = "A detail text that runs well past thirty characters";
    const qint32 cable = addNote("s", longText);
    link(cable, labels[0], NI_Cable);
    // A real equipment record is needed, because a link counts towards the presets only when its
    // record exists. The signal link below points at a key with no record.
    db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')");
    const qint32 rack = qint32(db->LastInsertedKey());
    link(cable, rack, NI_Equipment);
    link(cable, 99999, NI_Signal);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    FlexGrid& grid = *notes->VSFG_Notes;

    grid.Select(1, 6);
    // Calling the handler directly shows that it refuses by itself, without relying on the button
    // being out of reach.
    notes->Cmd_localopt_Click();
    EXPECT_FALSE(notes->Lst_presets->isVisible()) << "no presets while the window is read-only";

    command(*notes, Command::AllowEdit);
    grid.Select(1, 6);
    QApplication::processEvents();
    ASSERT_TRUE(notes->Cmd_localopt->isVisible());
    QTest::mouseClick(notes->Cmd_localopt, Qt::LeftButton);
    ASSERT_TRUE(notes->Lst_presets->isVisible());
    QStringList entries;
    for (int i = 0; i < notes->Lst_presets->count(); ++i)
        entries << notes->Lst_presets->item(i)->text();
    // An empty entry comes first, then the texts already in the column, then the presets in
    // groups, with an empty entry before each group. "Item two" is offered for cables and signals
    // and appears once.
    EXPECT_EQ(entries, QStringList({"", longText + " ...", "", "Heading A", "    Item one", "    Item two", "",
                                    "Heading B", "Equipment only"}))
        << "the note is linked to a cable and equipment, and to a signal that is gone: no signal preset";

    QListWidget& list = *notes->Lst_presets;
    list.setCurrentRow(1);
    // The click is aimed at the middle of the entry's rectangle, in viewport coordinates, as that
    // is where the list receives the mouse.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(scalar(*db, QString("SELECT D FROM NOD_ WHERE G_TZZPC = %1").arg(cable)).toString(), longText)
        << "the list's mark of a long text is not stored";

    QTest::mouseClick(notes->Cmd_localopt, Qt::LeftButton);
    // Row 4 reads "    Item one"; its four leading spaces are only layout, and the check below
    // shows that they are not stored.
    list.setCurrentRow(4);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(4)).center());
    EXPECT_EQ(scalar(*db, QString("SELECT D FROM NOD_ WHERE G_TZZPC = %1").arg(cable)).toString(), "Item one");

    // The list closed after the last choice, so the first press opens it and the second one hides
    // it.
    QTest::mouseClick(notes->Cmd_localopt, Qt::LeftButton);
    QTest::mouseClick(notes->Cmd_localopt, Qt::LeftButton);
    EXPECT_FALSE(list.isVisible()) << "a second press hides the list";
}

// The print shows every line of a cell (each label a note applies to) and whole dates, and the
// preview exports the list as the other list prints do.
TEST_F(NotesWindowTest, ThePrintShowsEveryLinkAndWholeDatesAndExportsTheList)
{
    // Two labels on one note give its Applies To cell two lines, which a print of single-line rows
    // would cut.
    const qint32 note = addNote("Check", "the rack");
    link(note, labels[0], NI_Cable);
    link(note, labels[1], NI_Cable);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    // Collects the visible text from the Applies To column onwards, one entry per line of a cell,
    // because neither output has to keep the cell's own line breaks.
    QStringList shown;
    for (int col = 3; col < notes->VSFG_Notes->Cols(); ++col)
        shown << notes->VSFG_Notes->TextMatrix(1, col).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
    ASSERT_GE(shown.size(), 2);
    const QString pdf = QFileInfo(file).absolutePath() + "/notes.pdf";
    const QString csv = QFileInfo(file).absolutePath() + "/notes.csv";
    // Both answers must be waiting before the buttons are pressed: the print goes to a PDF file
    // that can be read back, the export to the CSV file.
    prompts.expectPrinter(PrinterChoice{QString(), pdf});
    prompts.expectFile(csv);
    bool previewed = false;
    // Registered before the command, which does not return until the modal preview is closed; the
    // reject at the end closes it.
    WhenModal<QDialog>([&](QDialog& preview) {
        previewed = true;
        preview.findChild<QPushButton*>("cmd_print")->click();
        auto* exportCsv = preview.findChild<QPushButton*>("cmd_exportCsv");
        ASSERT_NE(exportCsv, nullptr);
        ASSERT_NE(preview.findChild<QPushButton*>("cmd_exportHtml"), nullptr);
        exportCsv->click();
        preview.reject();
    });
    TriggerCommand(*notes, Command::PrintLabels);
    // Shows that the callback ran at all; otherwise its checks would have been skipped unnoticed.
    ASSERT_TRUE(previewed);

    QProcess tool;
    // The final "-" sends the extracted text to standard output, where it is read below.
    tool.start("pdftotext", {"-layout", pdf, "-"});
    tool.waitForFinished();
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    // The PDF is searched word by word, since the page layout may space or wrap a line
    // differently. The CSV is searched for whole lines.
    for (const QString& line : shown)
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString exported = QString::fromUtf8(written.readAll());
    for (const QString& line : shown)
        EXPECT_TRUE(exported.contains(line)) << line.toStdString();
    prompts.verifyAllShown();
}

TEST_F(NotesWindowTest, DeletingTheCurrentNoteIsAskedAndTakesItsLinks)
{
    // Details a and b put the kept note in row 1 and the one to delete in row 2. Both share a
    // label, so a delete that went by label would take too much.
    const qint32 kept = addNote("kept", "a");
    link(kept, labels[0], NI_Cable);
    const qint32 gone = addNote("gone", "b");
    link(gone, labels[0], NI_Cable);
    link(gone, labels[1], NI_Cable);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    notes->VSFG_Notes->Select(2, 4);
    ASSERT_EQ(notes->CurNoteKey, gone);
    ASSERT_TRUE(notes->tbarDelete->isEnabled());

    prompts.expectMessage("Delete this Note", vb::vbNo);
    notes->tbarDelete->trigger();
    // Two notes and three links: after No, nothing has gone.
    EXPECT_EQ(count("SELECT count(*) FROM NOD_") + count("SELECT count(*) FROM NIL_"), 5);

    prompts.expectMessage("Delete this Note", vb::vbYes);
    notes->tbarDelete->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT count(*) FROM NOD_"), 1);
    EXPECT_EQ(count(QString("SELECT count(*) FROM NIL_ WHERE NL = %1").arg(kept)), 1);
    // Together with the count above, this proves that the one link left belongs to the kept note.
    EXPECT_EQ(count("SELECT count(*) FROM NIL_"), 1);
    EXPECT_THAT(column(*notes, 1), ElementsAre(QString::number(kept)));
    // The current key moves on to a note that still exists, so that a later command does not act
    // on the deleted one.
    EXPECT_EQ(notes->CurNoteKey, kept);
    prompts.verifyAllShown();
}

// The help button shows the question mark of the program's other help buttons, not the style's
// ringed picture that reads as a red cross at this size.
TEST_F(NotesWindowTest, TheHelpButtonShowsAQuestionMark)
{
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    // QIcon has no comparison of its own, so both icons are drawn at one size and compared as
    // images.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    EXPECT_EQ(picture(notes->tbarHelp->icon()), picture(notes->style()->standardIcon(QStyle::SP_MessageBoxQuestion)));
}

// Once its last note is deleted the window keeps its toolbar and header at the top, each of its
// own height.
TEST_F(NotesWindowTest, DeletingTheLastNoteKeepsTheToolbarAtTheTop)
{
    link(addNote("only", "a"), labels[0], NI_Cable);
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    // The added height becomes spare once the empty grid is hidden; a toolbar or header that took
    // it up would grow or move, which the checks below would notice.
    notes->resize(notes->width(), notes->height() + 300);
    notes->VSFG_Notes->Select(1, 4);
    prompts.expectMessage("Delete this Note", vb::vbYes);
    notes->tbarDelete->trigger();
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT count(*) FROM NOD_"), 0);
    // Applies any pending layout change now, so that the positions read below are the final ones.
    notes->layout()->activate();
    EXPECT_EQ(notes->tbar_main->y(), 0);
    // The bottom of a QRect is its last row of pixels, so the header has to start one below it.
    EXPECT_EQ(notes->SSPan_hdr->y(), notes->tbar_main->geometry().bottom() + 1);
    EXPECT_EQ(notes->SSPan_hdr->height(), notes->SSPan_hdr->sizeHint().height()) << "the header keeps its own height";
    prompts.verifyAllShown();
}

}  // namespace

namespace {

// Opens the Applies To panel for a note with two links. openPanel fills rack and note, so a test
// has to call it before it uses either key.
class AppliesToPanelTest : public NotesWindowTest {
protected:
    // The notes window on one note linked to the first label and to an equipment record, with
    // the Applies To panel opened from the note's "..." button.
    f_allnoteit* openPanel(bool editing)
    {
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')");
        // Read before addNote inserts its own row, which would replace the last inserted key.
        rack = qint32(db->LastInsertedKey());
        note = addNote("s", "d");
        // The third label by key, so that a view which merely opens on the first label does not
        // pass for one that followed the link.
        link(note, labels[2], NI_Cable);
        link(note, rack, NI_Equipment);
        f_allnoteit* notes = openNotes();
        // A gtest ASSERT cannot be used in a function that returns a value, so the failure is
        // passed on as null for the test to assert.
        if (!notes)
            return nullptr;
        if (editing)
            command(*notes, Command::AllowEdit);
        showPanel(*notes);
        return notes;
    }
    // Brings the notes window forward and presses the "..." button of the note's Applies To cell.
    void showPanel(f_allnoteit& notes)
    {
        // Following a link leaves another window in front, so the notes window is activated before
        // its cell is selected.
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(SlotWindowFrame(&notes)));
        QApplication::processEvents();
        // The same button serves several columns: in column 3 it opens this panel, in the text
        // columns the preset list. The cell must therefore be selected first.
        notes.VSFG_Notes->Select(1, 3);
        QApplication::processEvents();
        QTest::mouseClick(notes.Cmd_localopt, Qt::LeftButton);
    }
    static QStringList rows(f_allnoteit& notes)
    {
        QStringList texts;
        for (int i = 0; i < notes.lst_AppliesToGoto->count(); ++i)
            texts << notes.lst_AppliesToGoto->item(i)->text();
        return texts;
    }
    // Processes events after the press, so that the caller can check the outcome at once.
    void click(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    qint32 rack = 0;
    qint32 note = 0;
};

// Covers what the panel leaves out while changes are not allowed: the links can be read and
// followed, but neither deleted nor added to.
TEST_F(AppliesToPanelTest, ReadOnlyThePanelListsTheLinksAndOffersOnlyGoto)
{
    f_allnoteit* notes = openPanel(false);
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->sspan_appliesto->isVisible());
    const QString cableId = scalar(*db, QString("SELECT LZZIC FROM A WHERE G_TZZPC = %1").arg(labels[2])).toString();
    // Each entry is the kind's name padded to ten characters, a colon and the record's name, with
    // the cable link first.
    EXPECT_EQ(rows(*notes), QStringList({"Cable     : " + cableId, "Equipment : Rack 1"}));
    EXPECT_EQ(notes->lst_AppliesToGoto->currentRow(), 0);
    EXPECT_TRUE(notes->cmd_App_Opt[0]->isVisible());
    EXPECT_FALSE(notes->cmd_App_Opt[2]->isVisible()) << "no Delete while read-only";
    EXPECT_FALSE(notes->c1tab_options->isTabEnabled(1)) << "nor the add page";
    // Column 2 sums up the kinds linked, one letter each: C for the cable and E for the equipment.
    EXPECT_EQ(notes->VSFG_Notes->TextMatrix(1, 2), "CE");

    click(notes->Cmd_localopt);
    EXPECT_FALSE(notes->sspan_appliesto->isVisible()) << "a second press hides the panel";
}

// Adds a second link to a record that is already linked and then deletes one of the two, so that a
// delete which went by record instead of by link would remove both and fail.
TEST_F(AppliesToPanelTest, AddAndDeleteChangeExactlyOneLink)
{
    f_allnoteit* notes = openPanel(true);
    ASSERT_NE(notes, nullptr);
    ASSERT_TRUE(notes->c1tab_options->isTabEnabled(1));
    notes->c1tab_options->setCurrentIndex(1);
    QApplication::processEvents();
    // Each option button must be at least as wide as its text needs, or the name would be cut.
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_GE(notes->opt_addRefs[kind]->width(), notes->opt_addRefs[kind]->sizeHint().width())
            << notes->opt_addRefs[kind]->text().toStdString() << " is shown whole";
    click(notes->opt_addRefs[2]);
    // Choosing a kind fills the list but picks no record, so the add button stays disabled until a
    // row is clicked.
    EXPECT_FALSE(notes->cmd_App_Opt[1]->isEnabled());
    ASSERT_GE(notes->TDBLst_AddRef->Columns().Count(), 3);
    EXPECT_EQ(notes->TDBLst_AddRef->Columns(1).Caption(), "Equipment");
    EXPECT_FALSE(notes->TDBLst_AddRef->Columns(0).Visible());
    DBGrid& list = *notes->TDBLst_AddRef;
    // Clicks column 1 of the first record, because column 0 holds the key and is hidden.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 1)).center());
    QApplication::processEvents();
    ASSERT_TRUE(notes->cmd_App_Opt[1]->isEnabled());
    click(notes->cmd_App_Opt[1]);
    EXPECT_EQ(count(QString("SELECT count(*) FROM NIL_ WHERE NL = %1 AND OL = %2 AND OT = 8").arg(note).arg(rack)), 2)
        << "the same record twice makes two links";
    // The two links from openPanel and the new one.
    EXPECT_EQ(count("SELECT count(*) FROM NIL_"), 3);
    EXPECT_TRUE(notes->sspan_appliesto->isVisible());
    EXPECT_EQ(rows(*notes).size(), 3);

    // The columns depend on the kind: three for layouts and six for cables, where the hidden key
    // still comes first.
    click(notes->opt_addRefs[3]);
    EXPECT_EQ(notes->TDBLst_AddRef->Columns().Count(), 3) << "a hidden key and two columns for layouts";
    click(notes->opt_addRefs[0]);
    EXPECT_EQ(notes->TDBLst_AddRef->Columns().Count(), 6);
    EXPECT_EQ(notes->TDBLst_AddRef->Columns(0).DataField(), "G_TZZPC");

    notes->c1tab_options->setCurrentIndex(0);
    // The entries are now one cable and two equal equipment links; row 1 is the first of the equal
    // pair.
    notes->lst_AppliesToGoto->setCurrentRow(1);
    ASSERT_TRUE(notes->cmd_App_Opt[2]->isVisible());
    // The question is cancelled first, to show that nothing is deleted before it is confirmed.
    prompts.expectMessage("Delete Noteit's Reference to: Equipment : Rack 1", vb::vbCancel);
    click(notes->cmd_App_Opt[2]);
    EXPECT_EQ(count("SELECT count(*) FROM NIL_"), 3);
    prompts.expectMessage("Delete Noteit's Reference to: Equipment : Rack 1", vb::vbOK);
    click(notes->cmd_App_Opt[2]);
    EXPECT_EQ(count("SELECT count(*) FROM NIL_"), 2);
    // One of the two equal links is left, so the delete removed a single row.
    EXPECT_EQ(count(QString("SELECT count(*) FROM NIL_ WHERE OT = 8")), 1);
    EXPECT_EQ(rows(*notes).size(), 2);
    prompts.verifyAllShown();
}

// Follows the equipment link to the schematic and then the cable link to the label grid. Each view
// must end up on the linked record and leave no pending key behind.
TEST_F(AppliesToPanelTest, GotoOpensTheViewOfTheLinkedRecord)
{
    // Cleared first, so that the rack's key seen below must have been set by following the link.
    gDBSlots[kSlot].DZZCEPC = 0;
    f_allnoteit* notes = openPanel(false);
    ASSERT_NE(notes, nullptr);

    notes->lst_AppliesToGoto->setCurrentRow(1);
    AnswerPopup(0);
    click(notes->cmd_App_Opt[0]);
    EXPECT_FALSE(notes->sspan_appliesto->isVisible());
    EXPECT_EQ(gDBSlots[kSlot].DZZCEPC, rack) << "the schematic is centred on the equipment";
    // The value -1 means that no view is waiting for a key.
    EXPECT_EQ(gDBSlots[kSlot].NoteGotoKey, -1) << "and no key is left for another view";

    // Runs the event loop for a while, as the schematic opens only after the click has returned.
    QTest::qWait(50);
    EXPECT_NE(gSlotForms[kSlot].Schematic, nullptr) << "the schematic opened";
    // Following the first link hid the panel, so it has to be opened again for the second.
    showPanel(*notes);
    ASSERT_TRUE(notes->sspan_appliesto->isVisible());
    notes->lst_AppliesToGoto->setCurrentRow(0);
    QStringList shown;
    // Entry 2 is the view of several labels, which opens the label grid; the callback also records
    // which choices were offered.
    AnswerPopup(2, [&](QMenu* menu) { shown = PopupShownItems(menu); });
    click(notes->cmd_App_Opt[0]);
    EXPECT_EQ(shown, QStringList({"!'Zepora' containg cable", "Single Vosta Label View", "Multiple Vosta Label View"}))
        << "the label has no end equipment";
    QTest::qWait(50);
    auto* grid = qobject_cast<F_CLGrid*>(gSlotForms[kSlot].LabelGrid.data());
    ASSERT_NE(grid, nullptr) << "the label grid opened";
    // The grid stands on the linked label, the third by key, which shows that it used the key it
    // was handed.
    EXPECT_EQ(grid->dat_labs()->Recordset()->Fields("G_TZZPC").Value().toInt(), labels[2]);
    EXPECT_EQ(gDBSlots[kSlot].NoteGotoKey, -1) << "the grid took the key";
}

}  // namespace

// Opened while the label grid is maximised, the notes window opens maximised too and the grid
// stays so; each window's title says what it is.
TEST_F(NotesWindowTest, OpensMaximisedBesideAMaximisedGridAndSaysWhatItIs)
{
    DBShowWIn(kSlot, kKindLabelGrid);
    QWidget* grid = gSlotForms[kSlot].LabelGrid.data();
    ASSERT_NE(grid, nullptr);
    // Maximising applies to the frame in the main window's area, not to the grid widget inside it.
    QWidget* gridFrame = SlotWindowFrame(grid);
    gridFrame->showMaximized();
    QApplication::processEvents();
    AnswerPopup(5);  // View all NoteIts, from the label grid's notes menu
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(SlotWindowFrame(notes)->isMaximized());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), SlotWindowFrame(notes));
    // Goes back to the window used before the notes, which has to be the grid, still maximised.
    main->mdiArea()->activatePreviousSubWindow();
    QApplication::processEvents();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), gridFrame);
    EXPECT_TRUE(gridFrame->isMaximized()) << "the grid, brought back, is not restored and cascaded";
    EXPECT_TRUE(grid->windowTitle().endsWith(" - Vosta Labels")) << grid->windowTitle().toStdString();
    EXPECT_TRUE(notes->windowTitle().endsWith(" - NoteIts")) << notes->windowTitle().toStdString();
}

// Another program deletes a note shown and one not yet read, and changes a third, while the
// window stays in front: the print lists the notes as the file holds them, with no row for a
// note that is gone.
TEST_F(NotesWindowTest, ThePrintListsTheNotesAsTheFileHoldsThemAfterAnotherProgramsChanges)
{
    constexpr int kNotes = 80;
    // In this test the name stands for the list of note keys and hides the fixture's method
    // keys().
    std::vector<qint32> keys;
    for (int n = 1; n <= kNotes; ++n)
        keys.push_back(addNote(QString("s%1").arg(n), QString("d%1").arg(n, 2, 10, QChar('0')), n));
    f_allnoteit* notes = openNotes();
    ASSERT_NE(notes, nullptr);
    // Row 2 has been read by now, so the window holds a copy of a note that is about to vanish.
    ASSERT_EQ(notes->VSFG_Notes->TextMatrix(2, 4), "s2");
    dao::DatabasePtr other = DBWorkspace().OpenDatabase(file);
    // The list counts from 0 and the subjects from 1: keys[1] is s2, which is on show, keys[69] is
    // s70, far down and not yet read, and keys[74] is s75.
    other->Execute("DELETE FROM NOD_ WHERE G_TZZPC = ?", {keys[1]}, dao::dbFailOnError);
    other->Execute("DELETE FROM NOD_ WHERE G_TZZPC = ?", {keys[69]}, dao::dbFailOnError);
    other->Execute("UPDATE NOD_ SET S = 'changed' WHERE G_TZZPC = ?", {keys[74]}, dao::dbFailOnError);
    // Closes the second connection before the print, so that the file is no longer held open by
    // it.
    other.reset();
    const QString csv = QFileInfo(file).absolutePath() + "/notes.csv";
    prompts.expectFile(csv);
    WhenModal<QDialog>([&](QDialog& preview) {
        preview.findChild<QPushButton*>("cmd_exportCsv")->click();
        preview.reject();
    });
    TriggerCommand(*notes, Command::PrintLabels);
    prompts.verifyAllShown();

    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Accepts either kind of line end and skips empty parts, so the last line end does not count
    // as a row.
    const QStringList lines =
        QString::fromUtf8(written.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    // 80 notes less the 2 deleted, plus the heading line, makes 79.
    EXPECT_EQ(lines.size(), kNotes - 2 + 1) << lines.join('\n').toStdString();
    const QString exported = lines.join('\n');
    // The quotes belong to the search: without them s2 would also be found in s20 to s29.
    EXPECT_FALSE(exported.contains("\"s2\"")) << exported.toStdString();
    EXPECT_FALSE(exported.contains("\"s70\""));
    EXPECT_FALSE(exported.contains("\"s75\""));
    EXPECT_TRUE(exported.contains("changed"));
}
