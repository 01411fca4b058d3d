/*
 * Checks how the main window's menus and toolbar follow the active child window. A test fills a
 * child's menu and toolbar records, adds the child and reads back the enabled items, the shown
 * buttons and the record caption. Activation and the caption's timer need the event loop, so tests
 * wait for the caption with QTRY_COMPARE before they read the rest. Other tests call the menu,
 * database button and blinker functions directly on the same window. When the active child is
 * minimised or the last one closes, the data items and buttons return to a fixed no-child state.
 */
#include <QToolButton>

#include "core/data/M_SlotRecord.h"
#include "core/M_SlotForms.h"
#include "shell/MenuFixture.h"
#include "shell/ToolbarDesign.h"
#include "shell/f_CVNotepad.h"

namespace {

// Ties a database slot to its toolbar button and to the index of its item in the "MV" menu.
struct SlotButtonCase {
    qint16 slot;
    int button;
    int viewItem;
};

// Pairs a picture number with the base name of the program's own SVG under :/toolbar/.
struct ButtonCase {
    int number;
    const char* own;
};

// The menus whose items the menu state drives, with the items no record touches.
const std::pair<const char*, std::vector<int>> kDataMenus[] = {
    {"ME_", {}}, {"MR", {}}, {"MI", {}}, {"MC", {}}, {"MDE_", {}}, {"MT", {3}},
};
// Buttons outside the toolbar record.
const QList<int> kFreeButtons = {0, 10, 11, 12, 13, 14, 15, 16};

class MenuState_ : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        start();
    }

    // Every data item that is enabled, as "menu index".
    QStringList enabledDataItems() const
    {
        QStringList enabled;
        for (const auto& [menu, untouched] : kDataMenus) {
            // Indexes count separators as well, so they are positions in the menu and not among
            // its usable items.
            const QList<QAction*> items = main->topMenu(menu)->actions();
            for (int i = 0; i < items.size(); ++i)
                if (!items[i]->isSeparator() && items[i]->isEnabled()
                    && std::find(untouched.begin(), untouched.end(), i) == untouched.end())
                    enabled << QStringLiteral("%1 %2").arg(menu).arg(i);
        }
        // Only these two items of "MF" are looked at; the menu is kept out of kDataMenus so that
        // its other items cannot disturb the expected lists.
        for (int i : {8, 9})
            if (main->menuItem("MF", i)->isEnabled())
                enabled << QStringLiteral("MF %1").arg(i);
        return enabled;
    }

    // The record-driven buttons that are shown.
    QList<int> shownDataButtons() const
    {
        QList<int> shown;
        // isHidden() reports the button's own state, whereas isVisible() would also be false
        // whenever a parent window is not shown.
        for (int i = 0; i < kToolbarButtonCount; ++i)
            if (!main->toolbarButton(i)->isHidden() && !kFreeButtons.contains(i))
                shown << i;
        return shown;
    }

    QString recordCaption() const { return main->topMenu("MR")->title(); }

    void expectNoChildState()
    {
        // The caption arrives by a timer, so it is waited for first; the checks below read the
        // state once, without retrying.
        QTRY_COMPARE(recordCaption(), "Vosta&Label");
        EXPECT_EQ(enabledDataItems(), QStringList());
        EXPECT_EQ(shownDataButtons(), QList<int>());
        EXPECT_EQ(main->toolbarButton(1)->toolTip(), "Print");
    }

    // A label child whose records enable a few things.
    RecordingChild* labelChild(qint16 slot)
    {
        auto* child = new RecordingChild(slot);
        MenuState& menu = child->states->menu;
        menu.RecordCaption = "&Labels";
        menu.enable(Command::PrintLabels, true);
        menu.enable(Command::EditCopy, true);
        menu.enable(Command::AllowEdit, true);
        // The check mark is a field of its own, apart from the enabled state set above; it shows
        // on item 3 of "MR".
        menu.AllowEditChecked = true;
        menu.enable(Command::Sort, true);
        menu.enable(Command::ColumnHide, true);
        menu.enable(Command::RowMoveDown, true);
        menu.enable(Command::FindNext, true);
        menu.enable({Command::GotoNextTagged, Command::GotoNextUnprinted}, true);
        menu.enable(Command::IncDecOptions, true);
        ToolbarState& toolbar = child->states->toolbar;
        toolbar.show(Command::PrintLabels, true);
        toolbar.BtnPrintTip = "Print Labels";
        toolbar.show(Command::RecordSave, true);
        toolbar.EditModeOn = -1;
        return child;
    }
};

TEST_F(MenuState_, TheActiveChildsRecordsShowOnTheMenusAndToolbar)
{
    addChild(labelChild(1));
    QTRY_COMPARE(recordCaption(), "&Labels");
    // The ten commands enabled in labelChild give ten entries, in the order of kDataMenus with
    // "MF" last.
    EXPECT_EQ(enabledDataItems(),
              QStringList({"ME_ 3", "MR 3", "MR 20", "MI 5", "MI 11", "MI 16", "MC 3", "MDE_ 13", "MT 1", "MF 8"}));
    EXPECT_TRUE(main->menuItem("MR", 3)->isChecked());
    // A window of a database slot starts with its six view groups shown.
    EXPECT_EQ(shownDataButtons(), QList<int>({1, 2, 5, 6, 7, 8, 9, 28, 31, 32, 33}));
    EXPECT_EQ(main->toolbarButton(1)->toolTip(), "Print Labels");
    // Button 3 is not among the shown buttons, yet its picture still follows EditModeOn.
    EXPECT_EQ(main->toolbarPicture(3), kEditOnPicture);
}

TEST_F(MenuState_, SwitchingChildrenSwitchesTheStateAndTheLastOneClosingRestoresTheNoChildState)
{
    RecordingChild* labels = addChild(labelChild(0));
    auto* other = addChild(new RecordingChild(10));  // a window of no database
    QTRY_COMPARE(recordCaption(), "Vosta&Label");
    EXPECT_EQ(enabledDataItems(), QStringList());
    EXPECT_EQ(shownDataButtons(), QList<int>());

    // A child's parent widget is its QMdiSubWindow, which is what the MDI area activates.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(labels->parentWidget()));
    QTRY_COMPARE(recordCaption(), "&Labels");
    EXPECT_FALSE(enabledDataItems().isEmpty());

    closeChild(other);
    closeChild(labels);
    EXPECT_EQ(gMenuChildCount, 0);
    expectNoChildState();
    EXPECT_EQ(main->toolbarPicture(3), kEditOffPicture);
}

TEST_F(MenuState_, MinimisingTheActiveChildRestoresTheNoChildStateAndAnotherChangesNothing)
{
    RecordingChild* back = addChild(labelChild(0));
    RecordingChild* front = addChild(labelChild(1));
    QTRY_COMPARE(recordCaption(), "&Labels");

    back->parentWidget()->showMinimized();
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(front->parentWidget()));
    QTRY_COMPARE(recordCaption(), "&Labels");
    // The result says whether the window is minimised, not whether the menus were reset: it is
    // true here although the front window's state stays.
    EXPECT_TRUE(MenuResetIfMinimised(back));
    EXPECT_FALSE(enabledDataItems().isEmpty()) << "the back window is not the active one";

    front->parentWidget()->showMinimized();
    EXPECT_TRUE(MenuResetIfMinimised(front));
    expectNoChildState();

    // Restored, it shows its state again.
    front->parentWidget()->showNormal();
    EXPECT_FALSE(MenuResetIfMinimised(front));
    QTRY_COMPARE(recordCaption(), "&Labels");
    EXPECT_FALSE(enabledDataItems().isEmpty());
}

TEST_F(MenuState_, TheNotepadKeepsEveryDataItemDisabled)
{
    addChild(labelChild(0));
    QTRY_COMPARE(recordCaption(), "&Labels");
    // The label child stays open behind the notepad, so the empty state comes from the active
    // window and not from the number of children.
    NotepadShow();
    expectNoChildState();
    closeChild(gNotepadForm);
}

TEST_F(MenuState_, TheRecordCaptionTakesTheLastCaptionOnce)
{
    MenuState first, second;
    MenuStateInit(first);
    MenuStateInit(second);
    first.RecordCaption = "&First";
    second.RecordCaption = "&Second";
    QStringList captions;
    QObject::connect(main->topMenu("MR")->menuAction(), &QAction::changed, main.get(),
                     [&] { captions << main->topMenu("MR")->title(); });
    // Both calls come before the event loop runs again, so the second caption replaces the first
    // and the title changes once.
    MenuRecordCaptionSet(first);
    MenuRecordCaptionSet(second);
    EXPECT_EQ(recordCaption(), "&Record") << "not before the timer";
    QTRY_COMPARE(recordCaption(), "&Second");
    // Gives a second change time to arrive; without the wait a late "&First" or a repeated
    // "&Second" would go unnoticed.
    QTest::qWait(50);
    EXPECT_EQ(captions, QStringList({"&Second"}));
}

TEST_F(MenuState_, DatabaseButtonsFollowTheirSlots)
{
    // Slots 0 and 3 map to buttons 10 and 13 and to the view items of the same index; the two
    // special slots have places of their own.
    const SlotButtonCase cases[] = {{0, 10, 0}, {3, 13, 3}, {kTempStoreSlot, 15, 7}, {kPrintQueueSlot, 16, 8}};
    for (const auto& c : cases) {
        TBarDBButtonSet(c.slot, "/jobs/plant.cld", true);
        EXPECT_FALSE(main->toolbarButton(c.button)->isHidden()) << c.slot;
        EXPECT_EQ(main->toolbarButton(c.button)->toolTip(), "/jobs/plant.cld");
        EXPECT_TRUE(main->menuItem("MV", c.viewItem)->isEnabled());
        TBarDBButtonSet(c.slot, "", false);
        EXPECT_TRUE(main->toolbarButton(c.button)->isHidden()) << c.slot;
        EXPECT_FALSE(main->menuItem("MV", c.viewItem)->isEnabled());
    }
    // Slots that have no button change nothing.
    QList<bool> before;
    // A snapshot of all buttons shows that slots 5 and -1 leave the whole toolbar alone, not just
    // one button.
    for (int i = 0; i < kToolbarButtonCount; ++i)
        before << main->toolbarButton(i)->isHidden();
    TBarDBButtonSet(5, "x", true);
    TBarDBButtonSet(-1, "x", true);
    for (int i = 0; i < kToolbarButtonCount; ++i)
        EXPECT_EQ(main->toolbarButton(i)->isHidden(), before[i]) << i;

    TBarLibButtonSet(true);
    EXPECT_FALSE(main->toolbarButton(14)->isHidden());
    EXPECT_TRUE(main->menuItem("MV", 5)->isEnabled());
}

TEST_F(MenuState_, MatchViewItemsFollowTheSlotsOpenWindowsButNotTheCallersOwnKind)
{
    auto* single = new SlotWindow;
    auto* grid = new SlotWindow;
    gSlotForms[1].SingleLabel = single;
    gSlotForms[1].LabelGrid = grid;
    // The second argument is the caller's kind: the label grid's item stays disabled although its
    // window is open, since it would lead back to the caller.
    MenuMatchViewsSet(1, kKindLabelGrid);
    EXPECT_TRUE(main->menuItem("MI", 19)->isEnabled());
    EXPECT_FALSE(main->menuItem("MI", 20)->isEnabled()) << "the caller's own view";
    EXPECT_FALSE(main->menuItem("MI", 21)->isEnabled()) << "no wiring window";

    MenuState none;
    MenuStateInit(none);
    // Applying a record clears the match view items, so MenuMatchViewsSet has to run after it for
    // them to stay enabled.
    MenuStateApply(none);
    EXPECT_FALSE(main->menuItem("MI", 19)->isEnabled()) << "applying a record disables them again";
    delete single;
    delete grid;
}

TEST_F(MenuState_, NotesButtonBlinksWhileTheRecordHasNotes)
{
    main->XBlinker_fmain(-1);
    EXPECT_EQ(main->toolbarPicture(32), kHasNotesPicture);
    // Waiting for the normal picture and then for the notes picture again covers one full blink,
    // so a single change would not pass.
    QTRY_COMPARE(main->toolbarPicture(32), ToolbarNormalPicture(32));
    QTRY_COMPARE(main->toolbarPicture(32), kHasNotesPicture);
    main->XBlinker_fmain(0);
    EXPECT_EQ(main->toolbarPicture(32), ToolbarNormalPicture(32));
    QTest::qWait(500);
    EXPECT_EQ(main->toolbarPicture(32), ToolbarNormalPicture(32)) << "stopped";

    main->ShowEdit(-1);
    // 1 follows -1 here, so the picture must stay as -1 left it.
    main->ShowEdit(1);
    EXPECT_EQ(main->toolbarPicture(3), kEditOnPicture) << "only -1 and 0 change the picture";
}

}  // namespace

// Every toolbar button shows a picture, not a lettered tile: the desktop theme's icon of its
// standard action, else the program's own picture.
TEST_F(MenuState_, EveryToolbarButtonShowsAPicture)
{
    const ButtonCase buttons[] = {
        {31, "tempstore"}, {55, "pasterow"}, {63, "equipment"}, {67, "signals"}, {kHasNotesPicture, "hasnotes"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.own);
        const QImage own = QIcon(QString(":/toolbar/%1.svg").arg(b.own)).pixmap(32).toImage();
        // Without this a missing resource would give a null image, which equals the null image of
        // a missing toolbar picture, and the comparison would pass.
        ASSERT_FALSE(own.isNull());
        EXPECT_EQ(ToolbarPicture(b.number).pixmap(32).toImage(), own);
    }
    // Steps through the odd numbers, one for each button: the last one reached is 2 *
    // kToolbarButtonCount - 1.
    for (int number = 1; number <= 2 * kToolbarButtonCount; number += 2)
        EXPECT_FALSE(ToolbarPicture(number).isNull()) << number;
}
