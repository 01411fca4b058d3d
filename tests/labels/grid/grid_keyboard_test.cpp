// The label windows driven by the keyboard alone, the main window and its shortcuts live: where
// the keys go after a floating editor closes, the Edit commands on a cell that is not being
// edited, the Edit menu opened by its keys, and characters beyond the Latin ones.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "labelrows/M_NewLabels.h"
#include "labels/cid/FM_Find.h"
#include "labels/cid/M_SortFind.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/M_CLGridInit.h"
#include "labels/view/F_CLabel.h"
#include "platform/dao/Database.h"
#include "platform/ui/DBGrid.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

namespace {

struct TypeAheadCase {
    const char* name;
    std::function<void(F_CLGrid&)> close;
    bool picks;
};

struct Expected {
    qint32 label;
    QString equipment, term, note;
};

constexpr int kNoteColumn = 4;      // "A - Note", LZZAPNO
constexpr int kViewGridButton = 6;  // the toolbar's multiple-label view

enum EditItem { Undo = 0, Cut = 2, Copy = 3, Paste = 4, Clear = 5 };

class GridKeyboardTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("keys.CLD", 3, true);
        for (const char* name : {"Patch 1", "Rack 2", "Switch 3"})
            db->Execute(
                "INSERT INTO TEQ (TEQNA, TEQLOC, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) "
                "VALUES (?, '', 0, 0, 0, 0, 0)",
                {QString::fromLatin1(name)});
        QApplication::setActiveWindow(main.get());
    }

    // The grid with editing switched on by its key, its first row's cell `column` current.
    F_CLGrid* editableGrid(int column)
    {
        F_CLGrid* window = openGrid();
        DBGrid& grid = *window->TDbG_MLabs;
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(window->editState().AllowUpdate) << "Ctrl+E did not allow editing";
        grid.setRow(0);
        grid.setCol(column);
        return window;
    }
    // Where the keys go now.
    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString focusName()
    {
        QWidget* widget = focus();
        return widget ? widget->objectName() + " (" + widget->metaObject()->className() + ")"
                      : QStringLiteral("nothing");
    }
    static void type(const QString& text)
    {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key(character.toUpper().unicode()), QString(character),
                                Qt::NoModifier);
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), key, modifiers);
    }
    QString stored(const QString& field, qint32 key = 1) { return value(field, key).toString(); }
    QAction* editItem(EditItem item) const { return main->menuItem("ME_", item); }
    // Alt+E and the item's letter; false when no menu opened.
    bool editMenu(Qt::Key item)
    {
        press(Qt::Key_E, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QTest::keyClick(menu, item);
        // The test platform leaves no window active once a popup closes; a desktop gives the
        // activation back to the main window.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(main.get());
        return true;
    }
};

// An equipment picked from the type-ahead, by Enter, by a click in its list, or none by Esc: the
// keys are back in the grid's cell, Tab moves on to the next column and what is typed there is
// stored in it.
TEST_F(GridKeyboardTest, TheTypeAheadGivesTheKeysBackToItsCell)
{
    const TypeAheadCase cases[] = {
        {"Enter", [](F_CLGrid&) { press(Qt::Key_Return); }, true},
        {"Esc", [](F_CLGrid&) { press(Qt::Key_Escape); }, false},
        {"a click in the list",
         [](F_CLGrid& window) {
             auto* list = window.findChild<QListWidget*>("lst_float");
             ASSERT_TRUE(list && list->currentItem());
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->currentItem()).center());
         },
         true},
    };
    const qint32 rack = scalar(*db, "SELECT G_TZZPC FROM TEQ WHERE TEQNA = 'Rack 2'").toInt();
    F_CLGrid* window = editableGrid(CLCol::EquipA);
    DBGrid& grid = *window->TDbG_MLabs;
    const QString termField = grid.Columns(CLCol::TermA).DataField();
    for (int row = 0; row < 3; ++row) {
        const TypeAheadCase& c = cases[row];
        SCOPED_TRACE(c.name);
        grid.setRow(row);
        grid.setCol(CLCol::EquipA);
        grid.setFocus();
        const qint32 label = grid.Columns(CLCol::RecID).Value().toInt();
        type("r");
        auto* typeAhead = window->findChild<QLineEdit*>("txt_float");
        ASSERT_TRUE(typeAhead && typeAhead->isVisible()) << "a key on the equipment cell opens its type-ahead";
        ASSERT_EQ(focus(), typeAhead);
        type("ack 2");
        c.close(*window);
        EXPECT_FALSE(typeAhead->isVisible());
        EXPECT_EQ(focus(), &grid) << "the keys went to " << focusName().toStdString();
        EXPECT_EQ(grid.Columns(CLCol::EquipA).Text(), c.picks ? "Rack 2" : "");

        press(Qt::Key_Tab);
        EXPECT_FALSE(typeAhead->isVisible()) << "Tab opened the type-ahead again";
        EXPECT_EQ(grid.Col(), CLCol::TermA) << "Tab moves on to the next column";
        type("Port 1");
        press(Qt::Key_Tab);
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(grid.Row(), row) << "the keys moved to another label";
        EXPECT_EQ(value(termField, label).toString(), "Port 1");
        EXPECT_EQ(value("LZZAPPI", label).toInt(), c.picks ? rack : 0);
    }
}

// An equipment picked by Enter and saved at once by Ctrl+S, the equipment cell still current: the
// label is stored and the type-ahead stays closed, as after any save.
TEST_F(GridKeyboardTest, CtrlSOnAnEquipmentCellSavesWithoutOpeningItsTypeAhead)
{
    const qint32 rack = scalar(*db, "SELECT G_TZZPC FROM TEQ WHERE TEQNA = 'Rack 2'").toInt();
    F_CLGrid* window = editableGrid(CLCol::EquipB);
    DBGrid& grid = *window->TDbG_MLabs;
    grid.setFocus();
    type("rack 2");
    auto* typeAhead = window->findChild<QLineEdit*>("txt_float");
    ASSERT_TRUE(typeAhead && typeAhead->isVisible());
    press(Qt::Key_Return);
    ASSERT_EQ(focus(), &grid);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(value("LZZBPPI", 1).toInt(), rack);
    EXPECT_FALSE(typeAhead->isVisible()) << "Ctrl+S opened the type-ahead";
    EXPECT_EQ(focus(), &grid) << "the keys went to " << focusName().toStdString();
}

// Tab and Shift+Tab move on from every column of the Cable ID, its number among them, with
// editing on, both in a cell and in its open editor.
TEST_F(GridKeyboardTest, TabAndShiftTabMoveOnFromTheCableIdColumns)
{
    F_CLGrid* window = editableGrid(CLCol::CIDMode);
    DBGrid& grid = *window->TDbG_MLabs;
    grid.setFocus();
    for (int col = CLCol::CIDMode; col < CLCol::CIDZeros; ++col) {
        SCOPED_TRACE(col);
        ASSERT_EQ(grid.Col(), col);
        press(Qt::Key_Tab);
        EXPECT_EQ(grid.Col(), col + 1) << "Tab stayed in the column";
        if (grid.Col() != col + 1)
            grid.setCol(col + 1);
    }
    grid.setCol(CLCol::CIDNumber);
    type("7");
    press(Qt::Key_Backtab, Qt::ShiftModifier);  // Shift+Tab, as the keyboard sends it
    EXPECT_EQ(grid.Col(), CLCol::CIDNumber - 1) << "Shift+Tab stayed in the number's editor";
}

// A day's keying by the keyboard alone: 20 labels, each given an end's equipment from the
// type-ahead, a terminal and a note, moving with Tab, Enter, Down and Home; notes copied with
// Ctrl+C and pasted with Ctrl+V or by Alt+E, P, and one paste undone.  Every value is in the file
// in the label and field it was typed into, and the keys leave the grid on the last label.
TEST_F(GridKeyboardTest, TwentyLabelsKeyedInByTheKeyboardAlone)
{
    constexpr int kLabels = 20;
    for (int i = 3; i < kLabels; ++i)
        LabelInsert(*db);
    const char* const equipment[] = {"Patch 1", "Rack 2", "Switch 3"};
    F_CLGrid* window = editableGrid(CLCol::EquipA);
    DBGrid& grid = *window->TDbG_MLabs;
    ASSERT_EQ(grid.gridModel()->rowCount(), kLabels);
    const QString termField = grid.Columns(CLCol::TermA).DataField();
    std::vector<Expected> expected;
    QString previousNote;
    grid.setFocus();
    for (int i = 0; i < kLabels; ++i) {
        SCOPED_TRACE("label " + std::to_string(i + 1));
        Expected row{grid.Columns(CLCol::RecID).Value().toInt(), equipment[i % 3], "Port " + QString::number(i), {}};
        type(row.equipment.toLower());
        press(Qt::Key_Return);
        ASSERT_EQ(focus(), &grid) << "after the pick the keys went to " << focusName().toStdString();
        press(Qt::Key_Tab);
        type(row.term);
        for (int col = CLCol::TermA; col < kNoteColumn; ++col)
            press(Qt::Key_Tab);
        ASSERT_EQ(grid.Col(), kNoteColumn);
        if (i % 5 == 1) {  // the note above, copied and pasted
            press(Qt::Key_Up);
            press(Qt::Key_C, Qt::ControlModifier);
            press(Qt::Key_Down);
            press(Qt::Key_V, Qt::ControlModifier);
            row.note = previousNote;
        } else if (i % 5 == 2) {  // pasted by the Edit menu over a typed word
            QApplication::clipboard()->setText("from menu " + QString::number(i));
            type("x");
            press(Qt::Key_Home, Qt::ShiftModifier);
            ASSERT_TRUE(editMenu(Qt::Key_P));
            row.note = "from menu " + QString::number(i);
        } else if (i == 7) {  // a paste taken back
            type("Note 7");
            QApplication::clipboard()->setText(" pasted");
            press(Qt::Key_V, Qt::ControlModifier);
            press(Qt::Key_Z, Qt::ControlModifier);
            row.note = "Note 7";
        } else {
            row.note = "Note " + QString::number(i);
            type(row.note);
        }
        press(Qt::Key_Return);
        previousNote = row.note;
        expected.push_back(row);
        if (i + 1 < kLabels) {
            press(Qt::Key_Down);
            press(Qt::Key_Home);
        }
    }
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(grid.Columns(CLCol::RecID).Value().toInt(), expected.back().label)
        << "the keys left the grid on the last label";
    EXPECT_EQ(focus(), &grid);
    for (const Expected& row : expected) {
        SCOPED_TRACE("label key " + std::to_string(row.label));
        const QString picked = scalar(*db, "SELECT TEQNA FROM TEQ JOIN A ON A.LZZAPPI = TEQ.G_TZZPC WHERE A.G_TZZPC = "
                                               + QString::number(row.label))
                                   .toString();
        EXPECT_EQ(picked, row.equipment);
        EXPECT_EQ(value(termField, row.label).toString(), row.term);
        EXPECT_EQ(value("LZZAPNO", row.label).toString(), row.note);
    }
}

// A grid opened from the toolbar takes the keys at once: a key typed next reaches its grid, and
// no window of its own comes up before it is placed in the main window.
TEST_F(GridKeyboardTest, AGridOpenedFromTheToolbarTakesTheKeys)
{
    DBShowWIn(kSlot, kKindSingleLabel);
    QApplication::processEvents();
    QTest::mouseClick(main->toolbarButton(kViewGridButton), Qt::LeftButton);
    QApplication::processEvents();
    auto* window = qobject_cast<F_CLGrid*>(gSlotForms[kSlot].LabelGrid.data());
    ASSERT_TRUE(window);
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    EXPECT_EQ(focus(), window->TDbG_MLabs) << "the keys went to " << focusName().toStdString();
}

// A termination typed over in its cell and taken back by Undo, by Ctrl+Z and by Edit > Undo, is
// its stored text again: a second Undo leaves it so, and leaving the row stores it unchanged.
TEST_F(GridKeyboardTest, UndoInACellEditorGivesTheStoredTextBack)
{
    ScriptedResponder prompts;
    db->Execute("UPDATE A SET LZZAD = 'Port 17'");
    F_CLGrid* window = editableGrid(CLCol::TermA);
    DBGrid& grid = *window->TDbG_MLabs;
    ASSERT_EQ(grid.Columns(CLCol::TermA).DataField(), "LZZAD");
    const std::function<void()> undoBy[] = {[] { press(Qt::Key_Z, Qt::ControlModifier); },
                                            [this] { editItem(Undo)->trigger(); }};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row == 0 ? "Ctrl+Z" : "Edit > Undo");
        grid.setRow(row);
        grid.setCol(CLCol::TermA);
        grid.setFocus();
        const qint32 label = grid.Columns(CLCol::RecID).Value().toInt();
        type("Port 17 WRONG");
        auto* editor = qobject_cast<QLineEdit*>(grid.editorWidget());
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->text(), "Port 17 WRONG");
        undoBy[row]();
        EXPECT_EQ(editor->text(), "Port 17");
        undoBy[row]();
        EXPECT_EQ(editor->text(), "Port 17") << "a second Undo changes the text";
        press(Qt::Key_Down);
        EXPECT_EQ(grid.Row(), row + 1);
        EXPECT_EQ(stored("LZZAD", label), "Port 17");
        EXPECT_EQ(grid.Columns(CLCol::TermA).CellText(grid.RowBookmark(row)), "Port 17");
    }
}

// A new equipment name typed into the type-ahead takes no character past the 30 an equipment
// name holds: the name offered to be added is the one the file then holds.
TEST_F(GridKeyboardTest, TheTypeAheadTakesNoMoreThanAnEquipmentNameHolds)
{
    const QString name40 = QStringLiteral("Distribution amplifier rack, room 101 AB");
    ASSERT_EQ(name40.size(), 40);
    const QString name30 = name40.left(30);
    ScriptedResponder prompts;
    prompts.expectMessage("Add : " + name30 + "\r\n to Equipment Database", vb::vbOK);
    F_CLGrid* window = editableGrid(CLCol::EquipA);
    DBGrid& grid = *window->TDbG_MLabs;
    type(name40.left(1));
    auto* typeAhead = window->findChild<QLineEdit*>("txt_float");
    ASSERT_TRUE(typeAhead && typeAhead->isVisible());
    type(name40.mid(1));
    EXPECT_EQ(typeAhead->text(), name30);
    press(Qt::Key_Return);
    prompts.verifyAllShown();
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM TEQ WHERE TEQNA = '" + name30 + "'").toInt(), 1);
    EXPECT_EQ(grid.Columns(CLCol::EquipA).Text(), name30);
}

// The single-label window's type-ahead gives the keys back to the end's box it opened from.
TEST_F(GridKeyboardTest, TheSingleLabelTypeAheadGivesTheKeysBackToItsBox)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    TriggerCommand(*window, Command::AllowEdit);
    auto* box = qobject_cast<QLineEdit*>(window->Txt_Field[0]);
    ASSERT_TRUE(box);
    box->setFocus();
    type("s");
    auto* typeAhead = window->findChild<QLineEdit*>("txt_float");
    ASSERT_TRUE(typeAhead && typeAhead->isVisible());
    type("witch 3");
    press(Qt::Key_Return);
    EXPECT_EQ(box->text(), "Switch 3");
    EXPECT_EQ(focus(), box) << "the keys went to " << focusName().toStdString();
}

// On a cell that is not being edited, Copy takes the cell's text and Paste types the clipboard
// into the cell, through the question that allows changes; Undo, Cut and Clear, which have
// nothing to act on, are off, and so is Paste on a cell that takes no text.
TEST_F(GridKeyboardTest, EditCommandsOnACellNotBeingEdited)
{
    db->Execute("UPDATE A SET LZZAPNO = 'old note'");
    F_CLGrid* window = openGrid();
    DBGrid& grid = *window->TDbG_MLabs;
    grid.setFocus();
    grid.setRow(0);
    grid.setCol(kNoteColumn);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("-");
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "old note");
    for (EditItem item : {Undo, Cut, Clear})
        EXPECT_FALSE(editItem(item)->isEnabled()) << "Edit item " << item;
    EXPECT_TRUE(editItem(Paste)->isEnabled());

    ScriptedResponder prompts;
    clipboard->setText("new'note");
    prompts.expectMessage("Allow Changes to Data", vb::vbNo);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.Columns(kNoteColumn).Text(), "old note") << "no change without editing allowed";
    EXPECT_FALSE(window->editState().AllowUpdate);
    prompts.expectMessage("Allow Changes to Data", vb::vbYes);
    press(Qt::Key_V, Qt::ControlModifier);
    prompts.verifyAllShown();
    ASSERT_TRUE(window->editState().AllowUpdate);
    EXPECT_FALSE(grid.EditActive()) << "the paste that asked is dropped, as a typed key is";
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(focus(), grid.editorWidget());
    EXPECT_EQ(grid.Columns(kNoteColumn).Text(), "newnote") << "pasted as typed, the apostrophe dropped";
    for (EditItem item : {Undo, Cut, Paste, Clear})
        EXPECT_TRUE(editItem(item)->isEnabled()) << "Edit item " << item << " while the cell is edited";
    press(Qt::Key_Return);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored("LZZAPNO"), "newnote");

    press(Qt::Key_Down);
    clipboard->setText("by menu");
    editItem(Paste)->trigger();
    press(Qt::Key_Return);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored("LZZAPNO", 2), "by menu");

    grid.setCol(CLCol::EquipA);
    EXPECT_FALSE(editItem(Paste)->isEnabled()) << "the equipment's cell takes no text";
    EXPECT_TRUE(editItem(Copy)->isEnabled());
}

// Alt+E, P pastes over the text the cell's editor had selected when its menu opened, as a click
// on the menu or Ctrl+V does.
TEST_F(GridKeyboardTest, TheEditMenuByItsKeysPastesOverTheSelection)
{
    F_CLGrid* window = editableGrid(kNoteColumn);
    DBGrid& grid = *window->TDbG_MLabs;
    grid.setFocus();
    type("y");
    QWidget* editor = grid.editorWidget();
    ASSERT_TRUE(editor);
    press(Qt::Key_Home, Qt::ShiftModifier);
    QApplication::clipboard()->setText("ZZ");
    ASSERT_TRUE(editMenu(Qt::Key_P)) << "Alt+E opened no menu";
    ASSERT_EQ(grid.editorWidget(), editor);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), "ZZ");
    EXPECT_EQ(focus(), editor);
}

// Characters from U+8000 up pass the grid's key rule, typed and pasted, and reach the file.
TEST_F(GridKeyboardTest, CharactersBeyondTheLatinOnesAreKept)
{
    F_CLGrid* window = editableGrid(kNoteColumn);
    DBGrid& grid = *window->TDbG_MLabs;
    grid.setFocus();
    type(QString::fromUtf8("\xEF\xAC\x81 \xE4\xB8\xAD \xC4\xB1"));  // ﬁ, a CJK character, dotless i
    QApplication::clipboard()->setText(QString::fromUtf8(" \xE6\x96\x87"));
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_Return);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored("LZZAPNO"), QString::fromUtf8("\xEF\xAC\x81 \xE4\xB8\xAD \xC4\xB1 \xE6\x96\x87"));
}

// Counts the resizes of a widget: a grid's rows' area resized paints all of it anew.
struct ResizeCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Resize;
        return false;
    }
};

// Find First of a Cable ID from the Find dialog opened by the menu moves the grid to the label,
// the grid's title naming its Cable ID, and the grid keeps its layout: its rows' area is not
// resized, which would paint all of it anew where two rows changed.
TEST_F(GridKeyboardTest, AFindKeepsTheGridsLayout)
{
    const QString cableId = QStringLiteral("Cable ID - 000077");
    db->Execute("UPDATE A SET LZZIC = ? WHERE G_TZZPC = 3", {cableId});
    F_CLGrid* window = openGrid();
    DBGrid& grid = *window->TDbG_MLabs;
    grid.setFocus();
    grid.setRow(0);
    grid.setCol(CLCol::CableID);
    QApplication::processEvents();
    FindSettings& find = gSortFind[kSlot].Find;
    find = FindSettings();
    find.TabIndex = 1;
    find.Rows[0].FieldIndex = 10;  // Cable ID
    find.Rows[0].TestIndex = 0;    // Equals
    find.Rows[0].MatchText = cableId;
    ResizeCount resizes;
    grid.viewport()->installEventFilter(&resizes);
    const QSize rows = grid.viewport()->size();
    bool clicked = false;
    QTimer::singleShot(0, [&clicked] {
        if (auto* dialog = qobject_cast<FM_Find*>(QApplication::activeModalWidget())) {
            dialog->Cmd_Action[3]->click();
            clicked = true;
        }
    });
    main->commandAction(Command::Find)->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(clicked) << "no Find dialog opened";
    EXPECT_EQ(grid.Columns(CLCol::RecID).Value().toInt(), 3);
    EXPECT_TRUE(grid.Caption().contains(cableId)) << grid.Caption().toStdString();
    // The item view's own layout after a move resizes the area there and back once; a second
    // time comes from laying the grid out for its title, whose height did not change.
    EXPECT_LE(resizes.count, 2);
    EXPECT_EQ(grid.viewport()->size(), rows);
}

}  // namespace
