// The Edit commands (Undo, Cut, Copy, Paste, Clear) and Ctrl+A in the text boxes and cell
// editors of every window with the main window's shortcuts live: each command given by its key
// (QTest key clicks pass the shortcut map, so an enabled Edit menu item takes its key first) and
// by the Edit menu.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/ChildCommands.h"
#include "core/M_MainMenu.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/f_Equipment.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/view/F_CLabel.h"
#include "layouts/editor/F_Layout.h"
#include "library/M_CCDB.h"
#include "librarywin/editor/F_CabCon.h"
#include "librarywin/editor/F_PstEdit.h"
#include "librarywin/editor/M_CCDBEditor.h"
#include "wiring/F_Wedit.h"
#include "notes/f_allnoteit.h"
#include "platform/dao/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "signals/window/f_signals.h"
#include "session/M_SlotWindows.h"
#include "shell/F_Main.h"
#include "shell/MenuDesign.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"
#include "support/X11Keys.h"

namespace {

constexpr int kNoteColumn = 4;  // "A - Note" in the label grid, the subject in the notes grid

QString textOf(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
        return text->toPlainText();
    return QStringLiteral("<no text box>");
}

QString selectionOf(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->selectedText();
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
        return text->textCursor().selectedText();
    return {};
}

void selectWhole(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(editor))
        text->selectAll();
}

class EditCommandsTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("edit.CLD", 3, true);
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZTA = slot.PUZZTE = slot.PUZZTD = -1;
        slot.PUZZBA = slot.PUZZBE = slot.PUZZBD = -1;
        slot.EQCORVIS = "ABCDEFGHIJKLMNOPQRSTUVWXY";
        slot.EquipCurrentPC = -1;
        QApplication::setActiveWindow(main.get());
    }
    void TearDown() override
    {
        LabelSlotTest::TearDown();
        CCDB_InitDe();
        gLibReady = false;
    }

    template <typename Window>
    Window* showSlotWindow(qint16 kind, QPointer<SlotWindow>& entry)
    {
        DBShowWIn(kSlot, kind);
        QApplication::processEvents();
        return qobject_cast<Window*>(entry.data());
    }
    // Record > Allow Editing and Changes, as the window's own command.
    template <typename Window>
    static void allowEditing(Window& window)
    {
        TriggerCommand(window, Command::AllowEdit);
    }
    QWidget* activeChild() const
    {
        QMdiSubWindow* frame = main->mdiArea()->activeSubWindow();
        return frame ? frame->widget() : nullptr;
    }

public:
    // Each opener shows its window in edit mode, types "Test" into one of its editors by keys and
    // returns that editor, focused.
    QWidget* typeTest(QWidget* editor)
    {
        if (!editor)
            return nullptr;
        editor->setFocus();
        selectWhole(editor);
        QTest::keyClicks(editor, "Test");
        return editor;
    }
    // A grid cell editor opened by the first typed key.
    QWidget* typeTestIntoGrid(QAbstractItemView& grid, const std::function<QWidget*()>& editor)
    {
        grid.setFocus();
        QTest::keyClicks(&grid, "T");
        if (!editor())
            return nullptr;
        QTest::keyClicks(editor(), "est");
        return editor();
    }

    QWidget* labelGrid()
    {
        F_CLGrid* window = openGrid();
        allowEditing(*window);
        DBGrid& grid = *window->TDbG_MLabs;
        grid.setCol(kNoteColumn);
        return typeTestIntoGrid(grid, [&grid] { return grid.editorWidget(); });
    }
    QWidget* singleLabel()
    {
        auto* window = showSlotWindow<F_CLabel>(kKindSingleLabel, gSlotForms[kSlot].SingleLabel);
        if (window && !window->Initialised())
            window->Form_Activate();
        allowEditing(*window);
        return typeTest(window->Txt_Field[13]);
    }
    QWidget* equipment()
    {
        db->Execute(
            "INSERT INTO TEQ (TEQNA, TEQLOC, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES ('Rack', '', 0, 0, 0, 0, 0)");
        auto* window = showSlotWindow<f_Equipment>(kKindEquipment, gSlotForms[kSlot].Equipment);
        DBGrid& grid = *window->tdbg_Equip;
        window->model().setEditing(true);
        window->EQGridEditColours();
        grid.setRow(0);
        for (int col = 0; col < grid.Columns().Count(); ++col)
            if (grid.Columns(col).DataField() == "TEQLOC")
                grid.setCol(col);
        return typeTestIntoGrid(grid, [&grid] { return grid.editorWidget(); });
    }
    QWidget* signalName()
    {
        db->Execute(
            "INSERT INTO SD_ (CA, NA, NO, AC, BC, CPC, BPC, L1, SFI) VALUES (0, 'Video', '', 0, 0, 0, 0, 0, 0)");
        auto* window = showSlotWindow<f_signals>(kKindSignals, gSlotForms[kSlot].Signals);
        allowEditing(*window);
        DBGrid& grid = *window->tdbg_signals;
        grid.setRow(0);
        grid.setCol(3);  // the name
        return typeTestIntoGrid(grid, [&grid] { return grid.editorWidget(); });
    }
    QWidget* notes()
    {
        db->Execute("INSERT INTO NOD_ (C, O, M, T, S, D) VALUES ('', ?, ?, '', 'old', '')",
                    {QDateTime::currentDateTime(), QDateTime::currentDateTime()});
        auto* window = showSlotWindow<f_allnoteit>(kKindNotes, gSlotForms[kSlot].Notes);
        QTest::mouseClick(main->toolbarButton(3), Qt::LeftButton);  // allow changes
        FlexGrid& grid = *window->VSFG_Notes;
        grid.Select(1, kNoteColumn);
        return typeTestIntoGrid(grid, [&grid] { return grid.findChild<QLineEdit*>(); });
    }
    QWidget* wiring()
    {
        auto* window = showSlotWindow<F_Wedit>(kKindWiring, gSlotForms[kSlot].Wiring);
        if (window && !window->Loaded())
            window->Form_Activate();
        allowEditing(*window);
        FlexGrid& grid = *window->vsFArr_Wiring;
        grid.Select(2, 1);
        return typeTestIntoGrid(grid,
                                [window] { return window->Txt_UsrData->isVisible() ? window->Txt_UsrData : nullptr; });
    }
    QWidget* layoutName()
    {
        auto* window = showSlotWindow<F_Layout>(kKindLayouts, gSlotForms[kSlot].Layouts);
        TriggerCommand(*window, Command::RecordAddNew);
        if (!window->editMode()) {
            TriggerCommand(*window, Command::AllowEdit);
        }
        auto* name = window->findChild<QLineEdit*>("Txt_LayName");
        name->setFocus();
        name->end(false);
        return typeTest(name);
    }
    QWidget* cableDescription()
    {
        gLibDB->Execute("INSERT INTO TCCDAB (CCDUD, CCDD, CCDM, CCDCU) VALUES (-1, '', 'Maker', '')", {},
                        dao::dbFailOnError);
        main->commandAction(Command::CableLibrary)->trigger();
        QApplication::processEvents();
        auto* window = qobject_cast<F_CabCon*>(activeChild());
        return window ? typeTest(window->Txt_FixedD[0]) : nullptr;
    }
    QWidget* presetList()
    {
        PresetEditorShow(5);
        QApplication::processEvents();
        auto* window = qobject_cast<F_PstEdit*>(gPresetForm.data());
        if (!window)
            return nullptr;
        window->Txt_UsrData->setFocus();
        window->Txt_UsrData->moveCursor(QTextCursor::End);
        return typeTest(window->Txt_UsrData);
    }
};

struct EditorWindow {
    const char* name;
    QWidget* (EditCommandsTest::*open)();
    // What a paste of "a'b" leaves: the apostrophe is dropped where the typing rules drop it.
    const char* pasted;
    // The window offers the Edit menu's commands while it edits.
    bool editMenu;
    // Counts the stored rows that hold the typed "Test" (in the library when `library`); LIKE
    // takes the database's own patterns (* and ?).
    const char* storedCount;
    bool library;
};

const EditorWindow kWindows[] = {
    {"LabelGrid", &EditCommandsTest::labelGrid, "ab", true, "SELECT count(*) FROM A WHERE LZZAPNO = 'Test'", false},
    {"SingleLabel", &EditCommandsTest::singleLabel, "ab", true, "SELECT count(*) FROM A WHERE LZZC1 = 'Test'", false},
    {"Equipment", &EditCommandsTest::equipment, "ab", false, "SELECT count(*) FROM TEQ WHERE TEQLOC = 'Test'", false},
    {"Signals", &EditCommandsTest::signalName, "ab", false, "SELECT count(*) FROM SD_ WHERE NA = 'Test'", false},
    {"Notes", &EditCommandsTest::notes, "a'b", false, "SELECT count(*) FROM NOD_ WHERE S = 'Test'", false},
    {"Wiring", &EditCommandsTest::wiring, "ab", true, "SELECT count(*) FROM A WHERE LZZWI LIKE '*Test*'", false},
    {"LayoutEditor", &EditCommandsTest::layoutName, "ab", false, "SELECT count(*) FROM B WHERE YZZNA LIKE '*Test'",
     false},
    {"CableLibrary", &EditCommandsTest::cableDescription, "ab", true, "SELECT count(*) FROM TCCDAB WHERE CCDD = 'Test'",
     true},
    {"PresetEditor", &EditCommandsTest::presetList, "ab", true, "SELECT count(*) FROM TCCDPST WHERE CCDCU LIKE '*Test'",
     true},
};

class EditCommands : public EditCommandsTest, public testing::WithParamInterface<EditorWindow> {
protected:
    enum Command : qint16 { Undo = 0, Cut = 2, Copy = 3, Paste = 4, Clear = 5 };

    // The command by its key, or by its Edit menu item; false when the window's item is off.
    bool give(QWidget* editor, Command command, bool byMenu)
    {
        if (byMenu) {
            QAction* item = main->menuItem("ME_", command);
            if (!item->isEnabled())
                return false;
            item->trigger();
        } else if (command == Clear) {
            PressX11Delete(editor);
        } else {
            const Qt::Key keys[] = {Qt::Key_Z, Qt::Key_unknown, Qt::Key_X, Qt::Key_C, Qt::Key_V};
            QTest::keyClick(editor, keys[command], Qt::ControlModifier);
        }
        QApplication::processEvents();
        return true;
    }
};

TEST_P(EditCommands, EachCommandActsOnTheEditorByKeyAndByMenu)
{
    const EditorWindow& window = GetParam();
    ScriptedResponder prompts;
    QWidget* editor = (this->*window.open)();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(textOf(editor), "Test");
    QClipboard* clipboard = QApplication::clipboard();
    int menuCommands = 0;
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "by the Edit menu" : "by key");
        const auto retype = [&] {
            selectWhole(editor);
            QTest::keyClicks(editor, "Test");
            selectWhole(editor);
        };

        retype();
        clipboard->setText("-");
        if (give(editor, Copy, byMenu)) {
            ++menuCommands;
            EXPECT_EQ(clipboard->text(), "Test");
            EXPECT_EQ(textOf(editor), "Test");
        }

        retype();
        clipboard->setText("a'b");
        if (give(editor, Paste, byMenu)) {
            ++menuCommands;
            EXPECT_EQ(textOf(editor), window.pasted) << "the pasted text passes the typing rules once";
        }

        retype();
        clipboard->setText("-");
        if (give(editor, Cut, byMenu)) {
            ++menuCommands;
            EXPECT_EQ(textOf(editor), "");
            EXPECT_EQ(clipboard->text(), "Test");
        }

        retype();
        if (give(editor, Clear, byMenu)) {
            ++menuCommands;
            EXPECT_EQ(textOf(editor), "");
        }

        retype();
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, "XY");
        if (give(editor, Undo, byMenu)) {
            ++menuCommands;
            EXPECT_FALSE(textOf(editor).contains("XY"));
        }
    }
    EXPECT_EQ(menuCommands > 5, window.editMenu) << "the Edit menu's items while the window edits";
}

// Ctrl+A selects the editor's text where the Record menu gives the key to no enabled item; where
// Add New/Blank is enabled the key is that item's, as the menu shows (the menu's own test).
TEST_P(EditCommands, CtrlASelectsTheWholeText)
{
    ScriptedResponder prompts;
    QWidget* editor = (this->*GetParam().open)();
    ASSERT_NE(editor, nullptr);
    main->menuItem("MR", 4)->setEnabled(false);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(textOf(editor), "Test");
    EXPECT_EQ(selectionOf(editor), "Test");
    QTest::keyClicks(editor, "New");
    EXPECT_EQ(textOf(editor), "New") << "what is typed next replaces the text";
}

// A paste is one step of the editor's undo: Ctrl+Z after it takes back the paste alone, not what
// was typed before it.
TEST_P(EditCommands, APasteIsUndoneByItself)
{
    ScriptedResponder prompts;
    QWidget* editor = (this->*GetParam().open)();
    ASSERT_NE(editor, nullptr);
    selectWhole(editor);
    QTest::keyClicks(editor, "77");
    selectWhole(editor);
    QTest::keyClicks(editor, "3");
    QApplication::clipboard()->setText("45");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(textOf(editor), "345");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(textOf(editor), "3");
}

// Closing the window's frame as a test does, its editor still open and changed, keeps the edit
// (or asks about it) while the window still holds its database.
TEST_P(EditCommands, ClosingTheFrameWithAChangedEditorOpenKeepsTheEdit)
{
    const EditorWindow& window = GetParam();
    ScriptedResponder prompts;
    QWidget* editor = (this->*window.open)();
    ASSERT_NE(editor, nullptr);
    selectWhole(editor);
    QTest::keyClicks(editor, "Test");
    QWidget* frame = editor;
    while (frame && !qobject_cast<QMdiSubWindow*>(frame))
        frame = frame->parentWidget();
    ASSERT_NE(frame, nullptr);
    frame->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(scalar(window.library ? *gLibDB : *db, window.storedCount).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, EditCommands, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<EditorWindow>& info) { return std::string(info.param.name); });

}  // namespace

// Ctrl+F4 closes the active window, and the window that comes up in its place has the keyboard's
// focus, so that the next Ctrl+F4 (or any key) reaches it without a click first.
TEST_F(EditCommandsTest, AfterACloseTheWindowThatComesUpTakesTheKeys)
{
    auto* single = showSlotWindow<F_CLabel>(kKindSingleLabel, gSlotForms[kSlot].SingleLabel);
    ASSERT_TRUE(single);
    if (!single->Initialised())
        single->Form_Activate();
    db->Execute(
        "INSERT INTO TEQ (TEQNA, TEQLOC, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES ('Rack', '', 0, 0, 0, 0, 0)");
    auto* equipment = showSlotWindow<f_Equipment>(kKindEquipment, gSlotForms[kSlot].Equipment);
    ASSERT_TRUE(equipment);
    QApplication::setActiveWindow(main.get());
    QTest::mouseClick(equipment->tdbg_Equip->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    const QPointer<QWidget> first(equipment), second(single);
    for (const QPointer<QWidget>& closing : {first, second}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && closing->isAncestorOf(focus))
            << "the keys go to " << (focus ? focus->metaObject()->className() : "nothing");
        QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
        for (int i = 0; i < 100 && closing; ++i) {
            QTest::qWait(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_FALSE(closing) << "Ctrl+F4 did not close it";
    }
}

// The database's chooser opened again while its Close was still on its way: the close goes
// through, and a view then chosen in that chooser opens nothing for the closed database.
TEST_F(EditCommandsTest, AViewChosenForADatabaseClosedMeanwhileOpensNothing)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    TBarDBButtonSet(kSlot, "User 2", true);  // as the database's open shows it
    QToolButton* chooser = main->toolbarButton(11);
    const auto choose = [](qint16 kind, const std::function<bool()>& when) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, kind, when] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !when())
                return;
            poll->deleteLater();
            menu->setActiveAction(menu->actions().value(kind));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        poll->start(1);
    };
    choose(kKindClose, [] { return true; });
    QTest::mouseClick(chooser, Qt::LeftButton);
    choose(kKindSignals, [] { return !SlotIsOpen(kSlot); });
    QTest::mouseClick(chooser, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_FALSE(SlotIsOpen(kSlot)) << "the close did not go through";
    EXPECT_FALSE(gSlotForms[kSlot].Signals) << "a signals window opened for a closed database";
}
