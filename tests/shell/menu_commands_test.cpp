/*
 * Checks that the main window's menus, toolbar buttons, keys, dropped files and window arrangement
 * lead to the right command. A RecordingChild in the MDI area keeps the calls it gets as a menu
 * name with an index, while operations on databases, such as opening, closing or showing a view,
 * are noted in coreCalls, and prompts counts the beeps. A test prepares children and global state,
 * acts through click, SSCmdExternClick or Qt events, then compares the records. Answers to
 * choosers and modal dialogs have to be armed before the click that opens them. Some effects
 * arrive only from the event loop, so those tests wait instead of comparing at once.
 */
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QMimeData>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>

#include "core/data/M_System.h"
#include "platform/ui/Yields.h"
#include "session/M_Session.h"
#include "shell/MenuFixture.h"
#include "shell/ProgramIcon.h"
#include "shell/ToolbarDesign.h"

namespace {

using Call = RecordingChild::Call;

// Pairs a toolbar button with the menu call the active child must receive when it is clicked:
// button 2, for example, must arrive as {"MR", 0}.
struct ForwardedCase {
    int button;
    Call call;
};

// Pairs a toolbar button with the view number expected as the last field of the DBShowWIn call.
struct ViewCase {
    int button;
    int kind;
};

// One press: the mouse button held, the points the pointer visits meanwhile, where it is let go,
// and how many commands must have run by then.
struct PressCase {
    Qt::MouseButton button;
    std::vector<QPoint> path;
    QPoint release;
    size_t commands;
};

// The page is compared with the end of the shown source path, so it is given without its folder.
struct HelpPageCase {
    int item;
    const char* page;
};

struct DialogCase {
    const char* menu;
    int item;
    const char* dialog;
};

// The four auto-load entries, the paths whose opening fails, and the paths that must be tried. A
// failing path still belongs in `opened`, since the attempt itself is recorded.
struct AutoLoadCase {
    QStringList entries;
    QStringList failing;
    QStringList opened;
};

// The key is a whole combination; the test splits it into key and modifiers to send it.
struct KeyCase {
    const char* menu;
    int index;
    QKeyCombination key;
};

// The data menus that forward their items to the active child.
const char* const kForwardingMenus[] = {"ME_", "MR", "MI", "MC", "MDE_"};

// Gives each test a started main window, and lists a menu's commands so that tests can walk a menu
// without hard-coding its separators.
class MenuCommands : public MenuTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as start() works on the window and records it
        // prepares.
        MenuTest::SetUp();
        start();
    }

    // The index of every item of a menu that is not a separator.
    std::vector<int> commandItems(const char* menu) const
    {
        std::vector<int> items;
        const QList<QAction*> actions = main->topMenu(menu)->actions();
        // Separators are skipped but still counted: in a menu of item, separator, item the result
        // is 0 and 2. The numbers stay valid for click and match the index the child is told.
        for (int i = 0; i < actions.size(); ++i)
            if (!actions[i]->isSeparator())
                items.push_back(i);
        return items;
    }
};

// Clicks the items one by one while building the expected list in the same order, so a wrong
// index, a lost call and a doubled call all show up in one comparison.
TEST_F(MenuCommands, DataMenuItemsReachTheActiveChildWithTheirIndex)
{
    auto* child = addChild(new RecordingChild);
    std::vector<Call> expected;
    for (const char* menu : kForwardingMenus) {
        for (int index : commandItems(menu)) {
            click(menu, index);
            expected.push_back({menu, index});
        }
    }
    for (int index : {8, 9}) {
        click("MF", index);
        expected.push_back({"MF", index});
    }
    for (int index : {0, 1}) {
        click("MT", index);
        expected.push_back({"MT", index});
    }
    EXPECT_EQ(child->calls, expected);
    // The loops take their items from the menus themselves, so a menu that lost entries would
    // still match. The fixed total of 79 catches that: the first five numbers follow the order of
    // kForwardingMenus, the last two are the MF and MT pairs.
    EXPECT_EQ(expected.size(), 5u + 19u + 17u + 20u + 14u + 2u + 2u) << "every command item was tried";
    EXPECT_EQ(prompts.beeps, 0);
}

// The child is made for slot 2, a number other than 0, so that a view opened for a default slot
// instead of the child's own would be noticed.
TEST_F(MenuCommands, ToolbarButtonsRunTheirMenuItemOrOpenAViewOfTheChildsSlot)
{
    auto* child = addChild(new RecordingChild(2));
    const ForwardedCase forwarded[] = {
        {1, {"MF", 8}},     {2, {"MR", 0}},     {3, {"MR", 3}},     {4, {"MR", 4}},    {17, {"MI", 2}},
        {18, {"MI", 3}},    {19, {"MI", 4}},    {20, {"MI", 5}},    {21, {"MI", 6}},   {22, {"MDE_", 7}},
        {23, {"MDE_", 11}}, {24, {"MDE_", 12}}, {25, {"MDE_", 13}}, {26, {"MDE_", 9}}, {27, {"MDE_", 10}},
        {29, {"MR", 20}},   {30, {"MR", 8}},    {34, {"MR", 5}},
    };
    for (const auto& c : forwarded) {
        // Emptied for each button, so that the comparison sees this click alone and a second call
        // would fail it.
        child->calls.clear();
        main->SSCmdExternClick(c.button);
        EXPECT_EQ(child->calls, std::vector<Call>{c.call}) << "button " << c.button;
    }
    const ViewCase views[] = {{5, 0}, {6, 1}, {7, 7}, {8, 6}, {9, 4}, {28, 8}, {31, 3}, {32, 5}, {33, 2}};
    for (const auto& v : views) {
        coreCalls.clear();
        main->SSCmdExternClick(v.button);
        // The third field is the child's slot and the fourth the view: button 7 must give slot 2
        // and view 7, button 8 slot 2 and view 6. The numbers follow no order, hence the table.
        EXPECT_EQ(coreCalls, std::vector<CoreCall>({{"DBShowWIn", {}, 2, v.kind}})) << "button " << v.button;
    }
    coreCalls.clear();
    main->SSCmdExternClick(0);
    // Button 0 names no file, so the open request carries an empty path.
    EXPECT_EQ(coreCalls, std::vector<CoreCall>({{"NewDBOpen", ""}}));
}

// Uses real mouse events, because the picture changes between press and release: 60 while button
// 29 is held, 59 once it is up.
TEST_F(MenuCommands, AMouseClickOnAButtonShowsItsPressedPictureThenRunsItsCommand)
{
    auto* child = addChild(new RecordingChild);
    QToolButton* sort = main->toolbarButton(29);
    sort->show();
    QTest::mousePress(sort, Qt::LeftButton);
    EXPECT_EQ(main->toolbarPicture(29), 60);
    QTest::mouseRelease(sort, Qt::LeftButton);
    EXPECT_EQ(main->toolbarPicture(29), 59);
    EXPECT_EQ(child->calls, std::vector<Call>({{"MR", 20}}));
}

// One press runs one command, on the release over the button, whichever mouse button it was and
// wherever the pointer went while held; a release away from the button runs nothing.
TEST_F(MenuCommands, AToolbarPressRunsItsCommandOnceOnReleaseOverTheButton)
{
    auto* child = addChild(new RecordingChild);
    QToolButton* add = main->toolbarButton(4);
    add->show();
    // Three button widths to the right of the centre lies well past the right edge, which is only
    // half a width away.
    const QPoint inside = add->rect().center(), outside = inside + QPoint(add->width() * 3, 0);
    // Builds the move by hand so that it carries the held button in its state; NoButton is the
    // changed button, as Qt reports moves.
    auto move = [&](QPoint to, Qt::MouseButton held) {
        QMouseEvent event(QEvent::MouseMove, to, add->mapToGlobal(to), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(add, &event);
    };
    // The first case leaves and re-enters twice and must still count as one press; the last ends
    // outside and must run nothing.
    const PressCase cases[] = {
        {Qt::LeftButton, {outside, inside, outside, inside}, inside, 1},
        {Qt::RightButton, {}, inside, 1},
        {Qt::MiddleButton, {outside}, inside, 1},
        {Qt::LeftButton, {outside}, outside, 0},
    };
    for (const auto& c : cases) {
        child->calls.clear();
        QTest::mousePress(add, c.button, {}, inside);
        for (QPoint to : c.path)
            move(to, c.button);
        QTest::mouseRelease(add, c.button, {}, c.release);
        // Builds a list of c.commands equal calls: one {"MR", 4} for 1, an empty list for 0.
        EXPECT_EQ(child->calls, std::vector<Call>(c.commands, {"MR", 4})) << "mouse button " << c.button;
        // Also holds for the release outside: a press that runs nothing must not leave the button
        // looking pressed.
        EXPECT_EQ(main->toolbarPicture(4), ToolbarNormalPicture(4));
    }
}

TEST_F(MenuCommands, AfterAToolbarCommandTheFocusIsBackInTheChildsControl)
{
    auto* child = addChild(new RecordingChild);
    auto* first = new QLineEdit(child);
    auto* second = new QLineEdit(child);
    auto* column = new QVBoxLayout(child);
    column->addWidget(first);
    column->addWidget(second);
    first->show();
    second->show();
    // Qt gives a widget the application focus only in the active window, so without this the
    // setFocus below would not show in focusWidget().
    QApplication::setActiveWindow(main.get());
    second->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), second);

    QToolButton* save = main->toolbarButton(2);
    save->show();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(child->calls.back(), (Call{"MR", 0}));
    EXPECT_EQ(QApplication::focusWidget(), second);

    // The direct call involves no mouse, so the strip is given the focus explicitly to test that
    // the command hands it back to the child's control.
    main->toolbarStrip()->setFocus();
    main->SSCmdExternClick(2);
    EXPECT_EQ(QApplication::focusWidget(), second) << "also when the strip had taken the focus";
}

// Keeps a running count instead of resetting it, so each forwarding menu must add exactly one
// beep, and the print items and view buttons after them none.
TEST_F(MenuCommands, WithoutAChildDataCommandsBeepButPrintItemsAndViewButtonsDoNothing)
{
    int expectedBeeps = 0;
    for (const char* menu : kForwardingMenus) {
        click(menu, commandItems(menu).front());
        EXPECT_EQ(prompts.beeps, ++expectedBeeps) << menu;
    }
    click("MT", 1);
    EXPECT_EQ(prompts.beeps, ++expectedBeeps);

    click("MF", 8);
    click("MF", 9);
    main->toolbarStrip()->setFocus();
    // Remembered to show that a view button without a child leaves the focus where it was.
    QWidget* focus = QApplication::focusWidget();
    for (int button : {5, 6, 7, 8, 9, 28, 31, 32, 33})
        main->SSCmdExternClick(button);
    EXPECT_EQ(prompts.beeps, expectedBeeps);
    EXPECT_TRUE(coreCalls.empty());
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

TEST_F(MenuCommands, ViewChooserOfTheTempStoreOffersNeitherSaveAsNorClose)
{
    // Both flags start as true, the opposite of what is expected, so a chooser that never appears
    // fails the test.
    bool saveAsEnabled = true, closeEnabled = true;
    // The check runs on the chooser before item 1 is picked; entries 10 and 11 are the save-as and
    // close entries the test is about.
    answerPopup(1, [&](QMenu* menu) {
        saveAsEnabled = menu->actions()[10]->isEnabled();
        closeEnabled = menu->actions()[11]->isEnabled();
    });
    click("MV", 7);
    EXPECT_FALSE(saveAsEnabled);
    EXPECT_FALSE(closeEnabled);
    QTRY_COMPARE(coreCalls, std::vector<CoreCall>({{"DBShowWIn", {}, kTempStoreSlot, 1}}));

    // A user slot's chooser offers both again.
    coreCalls.clear();
    // The flags are false from the first half, so here too they only become true if the chooser
    // really shows. Picking entry 11 must come back as 11 in the last field.
    answerPopup(11, [&](QMenu* menu) {
        saveAsEnabled = menu->actions()[10]->isEnabled();
        closeEnabled = menu->actions()[11]->isEnabled();
    });
    click("MV", 2);
    EXPECT_TRUE(saveAsEnabled);
    EXPECT_TRUE(closeEnabled);
    QTRY_COMPARE(coreCalls, std::vector<CoreCall>({{"DBShowWIn", {}, 2, 11}}));
}

TEST_F(MenuCommands, ViewChooserOpensTheViewOnlyAfterTheMenuEventHasReturned)
{
    // The tag holds the slot as text and the clicked index is the view: "3" and 4 must become slot
    // 3, view 4.
    main->MH_1Tag = "3";
    main->MH_1Cmds_Click(4);
    // Nothing may be recorded at the moment the handler returns; the call has to come from the
    // event loop, which QTRY_COMPARE keeps running.
    EXPECT_TRUE(coreCalls.empty());
    QTRY_COMPARE(coreCalls, std::vector<CoreCall>({{"DBShowWIn", {}, 3, 4}}));
}

TEST_F(MenuCommands, SlotChooserListsTheOpenDatabasesAndClosesOrSavesTheChosenOne)
{
    // Slots 0 and 2 are filled with a gap between them, to show that entries keep their slot's
    // number and a free slot is listed but disabled.
    gDBSlots[0].Path = "/jobs/plant.cld";
    gDBSlots[2].Path = "/jobs/studio.cld";
    QStringList captions;
    QList<bool> enabled;
    answerPopup(2, [&](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            captions << item->text();
            enabled << item->isEnabled();
        }
    });
    click("MF", 2);
    EXPECT_EQ(captions, QStringList({"&1. /jobs/plant.cld", "&2. ", "&3. /jobs/studio.cld", "&4. "}));
    EXPECT_EQ(enabled, QList<bool>({true, false, true, false}));

    answerPopup(0);
    click("MF", 3);
    // An answer of -1 leaves the chooser without a choice, so this second click on the close item
    // must add no call. The two records expected below come from the earlier clicks.
    answerPopup(-1);
    click("MF", 2);
    EXPECT_EQ(coreCalls, std::vector<CoreCall>({{"DBClose", {}, 2}, {"DBDatabaseSaveAs", {}, 0}}));
}

// Emits aboutToShow directly, which runs the refresh without putting a menu on screen. File items
// 11, 12 and 13 show gMRU entries 0, 1 and 2.
TEST_F(MenuCommands, OpeningTheMenuBarRefreshesTheFileMenu)
{
    gMRU[0] = "/jobs/plant.cld";
    gMRU[1] = "abc";
    gDBSlots[1].Path = "/jobs/plant.cld";
    // With this at 0 save-as must be off although slot 1 holds a database, while the close item
    // stays on.
    gBackupOnOpen = 0;
    auto* child = addChild(new RecordingChild);
    emit main->topMenu("MF")->aboutToShow();

    EXPECT_EQ(main->menuItem("MF", 11)->text(), "&1. /jobs/plant.cld");
    EXPECT_TRUE(main->menuItem("MF", 11)->isEnabled());
    EXPECT_EQ(main->menuItem("MF", 12)->text(), "&2. abc");
    EXPECT_FALSE(main->menuItem("MF", 12)->isEnabled()) << "an entry under 5 characters";
    EXPECT_TRUE(main->menuItem("MF", 12)->isVisible());
    EXPECT_FALSE(main->menuItem("MF", 13)->isVisible()) << "an empty entry is not listed";
    EXPECT_TRUE(main->menuItem("MF", 2)->isEnabled());
    EXPECT_FALSE(main->menuItem("MF", 3)->isEnabled()) << "save-as needs the backups";
    // The refresh also reaches the active child, once, with -1 as the index.
    EXPECT_EQ(child->calls, std::vector<Call>({{"SetMenuBar", -1}}));

    TBarOpenButtonShow(false);
    emit main->topMenu("MF")->aboutToShow();
    EXPECT_FALSE(main->menuItem("MF", 0)->isEnabled()) << "all four slots taken";
    EXPECT_FALSE(main->menuItem("MF", 1)->isEnabled());

    click("MF", 11);
    click("MF", 16);  // an empty entry
    EXPECT_EQ(coreCalls, std::vector<CoreCall>({{"NewDBOpen", "/jobs/plant.cld"}}));
    // gMRU is global and outlives this window, so the entries are removed before another test can
    // see them.
    gMRU[0].clear();
    gMRU[1].clear();
}

TEST_F(MenuCommands, HelpMenuShowsItsPagesAndSaysWhenTheyAreMissing)
{
    // No page has been written yet, so the first click must report the missing folder; the files
    // are made only afterwards.
    prompts.expectMessage("help folder");
    click("MHLP", 3);
    prompts.verifyAllShown();

    const QString help = appDir() + "/help";
    ASSERT_TRUE(QDir().mkpath(help + "/topics"));
    const QStringList pages = {"contents.htm", "topics/w5 qzf explained 1.htm", "topics/w5 faq 1.htm",
                               "topics/w5 tech support 1.htm"};
    for (const QString& page : pages) {
        QFile file(help + "/" + page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>page</body></html>");
    }
    const HelpPageCase cases[] = {{0, "contents.htm"},
                                  {1, "contents.htm"},
                                  {2, "w5 qzf explained 1.htm"},
                                  {3, "w5 faq 1.htm"},
                                  {4, "w5 tech support 1.htm"}};
    for (const auto& c : cases) {
        click("MHLP", c.item);
        // Reset for every item, so a window found for the previous one cannot pass for this one.
        // The search goes through top-level widgets by object name.
        QTextBrowser* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "HelpWindow")
                window = qobject_cast<QTextBrowser*>(top);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->source().path().endsWith(c.page)) << c.item;
    }
}

TEST_F(MenuCommands, ToolsAndHelpShowTheirDialogsWithNoDatabaseOpen)
{
    const DialogCase cases[] = {{"MT", 3, "FM_Options"}, {"MHLP", 6, "FM_HelpAbout"}};
    for (const auto& c : cases) {
        QString shown;
        // Armed before the click, because a modal dialog keeps the click from returning. The timer
        // fires inside the dialog's own event loop, notes its class and closes it; otherwise the
        // test would hang there.
        QTimer::singleShot(0, [&shown] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                shown = dialog->metaObject()->className();
                dialog->close();
            }
        });
        click(c.menu, c.item);
        EXPECT_EQ(shown, c.dialog);
    }
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(MenuCommands, AutoLoadOpensEachDatabaseOnceAndStopsAtTheFirstFailure)
{
    // Case one skips the blank, trims the spaces around B and opens A once. Case two treats paths
    // differing only in letter case as two files. In case three A fails, so B and C are not tried.
    const AutoLoadCase cases[] = {
        {{"/db/A.cld", "", " /db/B.cld ", "/db/A.cld"}, {}, {"/db/A.cld", "/db/B.cld"}},
        {{"/db/A.cld", "/db/a.cld", "", ""}, {}, {"/db/A.cld", "/db/a.cld"}},
        {{"/db/A.cld", "/db/B.cld", "/db/C.cld", ""}, {"/db/A.cld"}, {"/db/A.cld"}},
    };
    for (const auto& c : cases) {
        // Each case needs a window of its own, since the entries are opened after a start; the
        // records and the failing paths are set before that start.
        makeMain();
        coreCalls.clear();
        failingPaths = c.failing;
        start();
        // The entries as start-up read them; the timer opens them half a second later.
        for (int i = 0; i < 4; ++i)
            gAutoLoadDB[i + 1] = c.entries[i];
        // Leaves 300 ms beyond the half-second timer for the openings themselves.
        QTest::qWait(800);
        QStringList opened;
        for (const CoreCall& call : coreCalls)
            opened << call.path;
        EXPECT_EQ(opened, c.opened) << c.entries.join('|').toStdString();
    }
    for (int i = 1; i <= 4; ++i)
        gAutoLoadDB[i].clear();
}

TEST_F(MenuCommands, DroppedDatabaseFilesOpenUnderTheirOwnNameAndOtherFilesAreIgnored)
{
    // Mixes both spellings of the extension with a text file: .cld and .CLD must open with their
    // path's case kept, readme.txt must be left out.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/jobs/plant.cld"), QUrl::fromLocalFile("/jobs/readme.txt"),
                  QUrl::fromLocalFile("/jobs/Studio.CLD")});
    // Qt delivers a drop only to a target that accepted the drag, so the enter event is sent and
    // checked first.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.get(), &drop);
    EXPECT_EQ(coreCalls, std::vector<CoreCall>({{"NewDBOpen", "/jobs/plant.cld"}, {"NewDBOpen", "/jobs/Studio.CLD"}}));
}

TEST_F(MenuCommands, WindowMenuArrangesTheChildWindows)
{
    // With no child window yet, the four items only have to return without trouble.
    for (int item : {0, 1, 2, 3})
        click("MW", item);  // nothing to arrange

    auto* first = addChild(new RecordingChild);
    auto* second = addChild(new RecordingChild);
    click("MW", 1);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1. A frame at 0 with
    // height 100 has bottom 99, so the touching one starts at 99 + 1; right() works the same way.
    const QRect top = first->parentWidget()->geometry(), bottom = second->parentWidget()->geometry();
    EXPECT_EQ(top.width(), main->mdiArea()->viewport()->width());
    EXPECT_EQ(top.bottom() + 1, bottom.top()) << "one above the other";
    click("MW", 2);
    EXPECT_EQ(first->parentWidget()->geometry().right() + 1, second->parentWidget()->geometry().left());
}

// Closes a window whenever the frame it watches is moved or resized, as a window whose move or
// resize runs code that closes one; the closed frame is deleted at once.
class CloseOnArrange : public QObject {
public:
    // The watched frame becomes the parent, so the filter goes with it at the latest; the test
    // deletes it earlier.
    CloseOnArrange(QWidget* frame, QWidget* victim) : QObject(frame), victim_(victim)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && victim_) {
            victim_->close();
            // A deferred deletion normally waits for the event loop. Sending it here makes it
            // happen in the middle of the arrangement, the worst moment for code still walking the
            // windows.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Lets the frame handle its own event, so the arrangement goes on as usual.
        return false;
    }

private:
    // Turns null when the window is deleted, which stops later moves from closing it again.
    QPointer<QWidget> victim_;
};

// A window closed while Cascade or a Tile arranges the windows closes once the arrangement has
// ended: it is arranged with the others, never deleted under the command.
TEST_F(MenuCommands, AWindowClosedWhileTheWindowsAreArrangedClosesAfterwards)
{
    for (int item : {0, 1, 2}) {
        SCOPED_TRACE(item);
        QWidget* first = addChild(new RecordingChild)->parentWidget();
        addChild(new RecordingChild);
        const QPointer<QWidget> victim = addChild(new RecordingChild)->parentWidget();
        // Guarantees that each arrangement has to move or resize this frame; a frame already in
        // place would send no event and the close would never be triggered.
        first->setGeometry(150, 120, 90, 70);  // out of every arrangement's place
        const auto* closer = new CloseOnArrange(first, victim);
        click("MW", item);
        EXPECT_TRUE(victim) << "the window was deleted while the windows were arranged";
        // The watching ends here, so the close seen below must come from the request made during
        // the arrangement.
        delete closer;
        // Waits up to about a second in 10 ms steps and stops as soon as the window is gone.
        for (int i = 0; i < 100 && victim; ++i) {
            QTest::qWait(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(victim) << "the close was not carried out after the arrangement";
        // Removes the two remaining windows, so the next item starts with an empty area.
        for (QMdiSubWindow* frame : main->mdiArea()->subWindowList())
            closeChild(frame->widget());
    }
}

TEST_F(MenuCommands, MenuKeysReachTheMenuItemsNotTheChildsFrame)
{
    auto* child = addChild(new RecordingChild);
    QAction* pasteRow = main->menuItem("MDE_", 10);
    ASSERT_TRUE(pasteRow);
    // Qt ignores the shortcut of a disabled action, so the item must be on for Ctrl+W to reach it.
    pasteRow->setEnabled(true);
    QApplication::setActiveWindow(main.get());
    child->setFocus();
    QTest::keyClick(child, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(child->calls, std::vector<Call>({{"MDE_", 10}}));
    EXPECT_TRUE(child->parentWidget()->isVisible()) << "Ctrl+W is Paste Row, not the frame's Close";
}

// Ctrl+F4 pressed in a child's text box closes the child, whatever close keys the platform's key
// scheme gave its frame (Ctrl+F4 and Ctrl+W in one, Ctrl+W alone in X11's); pressed while a
// command runs, it closes the child once the command has ended.
TEST_F(MenuCommands, CtrlF4ClosesTheActiveChildWhateverThePlatformsCloseKeys)
{
    // Both key sets are applied by hand below, so each is tested on whatever platform the tests
    // run.
    const QList<QKeySequence> schemes[] = {{QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)},
                                           {QKeySequence(Qt::CTRL | Qt::Key_W)}};
    for (const QList<QKeySequence>& platformKeys : schemes)
        for (const bool commandRuns : {false, true}) {
            SCOPED_TRACE(testing::Message() << QKeySequence::listToString(platformKeys).toStdString()
                                            << (commandRuns ? ", a command running" : ""));
            auto* child = new RecordingChild;
            auto* box = new QLineEdit(child);
            QMdiSubWindow* frame = main->mdiArea()->addSubWindow(child);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            // Takes Close to be the last entry of the frame's system menu; the text check after it
            // stops the test if that does not hold.
            QAction* closeItem = frame->systemMenu()->actions().last();
            ASSERT_EQ(closeItem->text(), "&Close");
            closeItem->setShortcuts(platformKeys);
            frame->show();
            main->mdiArea()->setActiveSubWindow(frame);
            QApplication::setActiveWindow(main.get());
            box->setFocus();
            const QPointer<QMdiSubWindow> alive = frame;
            if (commandRuns) {
                // Marks a command as running until the end of this block. The close must wait that
                // long, and the loop after the block then sees it happen.
                const YieldScope running;
                QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier);
                // Gives a close that came too early time to show itself before the check.
                QTest::qWait(50);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(alive) << "the child closed under the running command";
            } else {
                QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier);
            }
            for (int i = 0; i < 100 && alive; ++i) {
                QTest::qWait(10);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            EXPECT_FALSE(alive) << "Ctrl+F4 did not close the child";
            // Clears away a child that failed to close, so it cannot disturb the next combination.
            if (alive)
                closeChild(child);
        }
}

// The keys of the forwarded items reach the menu even from a child's text box; a disabled item
// leaves the key to the text box.
TEST_F(MenuCommands, MenuKeysReachTheirEnabledItemsFromAChildsTextBox)
{
    // Several of these, such as copy, paste, cut and undo, are keys a QLineEdit handles itself, so
    // they show that the menu takes precedence.
    const KeyCase keys[] = {
        {"MR", 5, Qt::CTRL | Qt::Key_Y},         {"MDE_", 0, Qt::SHIFT | Qt::Key_Insert},
        {"MDE_", 4, Qt::SHIFT | Qt::Key_Delete}, {"ME_", 3, Qt::CTRL | Qt::Key_C},
        {"ME_", 4, Qt::CTRL | Qt::Key_V},        {"ME_", 2, Qt::CTRL | Qt::Key_X},
        {"ME_", 0, Qt::CTRL | Qt::Key_Z},
    };
    auto* child = addChild(new RecordingChild);
    auto* box = new QLineEdit("some text", child);
    box->show();
    QApplication::setActiveWindow(main.get());
    box->setFocus();
    for (const auto& k : keys) {
        QAction* item = main->menuItem(k.menu, k.index);
        item->setEnabled(true);
        child->calls.clear();
        box->deselect();
        QTest::keyClick(box, k.key.key(), k.key.keyboardModifiers());
        EXPECT_EQ(child->calls, std::vector<Call>({{k.menu, k.index}})) << k.menu << " " << k.index;
        // Unchanged text shows that the box did not also act on the key, as a paste or cut would.
        EXPECT_EQ(box->text(), "some text");
        // Switched off again so that only the item under test is enabled in each round.
        item->setEnabled(false);
    }
    // Ctrl+A runs Add New, as the menu shows, while the item is enabled; else it selects the box's
    // text.
    for (const bool enabled : {false, true}) {
        main->menuItem("MR", 4)->setEnabled(enabled);
        child->calls.clear();
        // Removes any earlier selection, so selected text afterwards can only come from this key
        // press.
        box->deselect();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(child->calls, enabled ? std::vector<Call>({{"MR", 4}}) : std::vector<Call>()) << enabled;
        EXPECT_EQ(box->selectedText(), enabled ? "" : "some text") << enabled;
    }
}

TEST_F(MenuCommands, TheWindowAndItsChildWindowsCarryTheProgramsIcon)
{
    auto* child = addChild(new RecordingChild);
    // Icons cannot be compared directly, so both sides are drawn at 32 pixels and compared as
    // images.
    const QImage own = ProgramIcon().pixmap(32).toImage();
    EXPECT_EQ(main->windowIcon().pixmap(32).toImage(), own);
    EXPECT_EQ(child->parentWidget()->windowIcon().pixmap(32).toImage(), own) << "the child's frame";
}

// Taking down a shown main window with an active child window: the MDI area still reports
// activations while it goes, after the window's own destructor has run; none of them may reach
// the window (the sanitizers' build of the tests fails on such a call).
TEST_F(MenuCommands, AMainWindowDestroyedWithAnActiveChildRunsNothingOfItsOwnAfterwards)
{
    addChild(new RecordingChild(0));
    addChild(new RecordingChild(1));
    int activationsAfterDestructor = 0;
    // Connected without a receiver object, so the counter lives as long as the MDI area and still
    // hears signals sent during its destruction. A null FMain() tells that the window's own
    // destructor has already run.
    QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, [&] {
        if (!FMain())
            ++activationsAfterDestructor;
    });
    main.reset();
    // Confirms that late activations really occur; without one, the test would pass without having
    // tried the case.
    EXPECT_GT(activationsAfterDestructor, 0);
}

}  // namespace
