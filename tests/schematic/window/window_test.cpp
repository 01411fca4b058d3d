/*
 * Drives the schematic window against a database of six equipment and five cables, through clicks,
 * keys and the window's own objects. SchemWindow fills the database in SetUp but leaves opening to
 * the test, which may first set the slot's view or add rows. A test finds a drawn item with rowOf,
 * which gives -1 when the item is not drawn, picks it with clickCell, and reads the outcome from
 * the drawing grid, the panel VSFG_Info, view() or the status line in prompt(). SchemWindowEmpty
 * covers a database without equipment, and the last test closes the window in the middle of a
 * drawing.
 */
#include <QAction>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QFrame>
#include <QPushButton>
#include <QToolBar>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include "SchemWindowFixture.h"
#include "shell/MenuFixture.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"

namespace {

// A cell to pick: field and key together find the row, colKey the column.
struct OptionsButtonCase {
    const char* field;
    qint32 key;
    const char* colKey;
};

// The arguments of one InfoCableSelect call, 0 for a side without equipment, and the result.
// endAIsLeft is -1 for yes and 0 for no. The headings belong to the cable's ends A and B, not to
// its left and right.
struct OrientationCase {
    qint32 left, cable, right;
    qint16 endAIsLeft;
    const char* headingA;
    const char* headingB;
};

// The centre C with a source S fed by G and branching to B, and a destination D feeding F.
class SchemWindow : public SchemWindowTest {
protected:
    void SetUp() override
    {
        SchemWindowTest::SetUp();
        // C has to be added first: the opening test expects the window to centre on it, although B
        // comes before it by name.
        c = addEquipment("C");
        s = addEquipment("S");
        d = addEquipment("D");
        g = addEquipment("G");
        b = addEquipment("B");
        f = addEquipment("F");
        // Each id joins the names of the two ends in the direction of flow, so the main line runs
        // G, S, C, D, F, and B hangs on S.
        sc = addCable({.endA = s, .endB = c, .id = "SC"});
        cd = addCable({.endA = c, .endB = d, .id = "CD"});
        gs = addCable({.endA = g, .endB = s, .id = "GS"});
        sb = addCable({.endA = s, .endB = b, .id = "SB"});
        df = addCable({.endA = d, .endB = f, .id = "DF"});
        rebuild();
    }
    // The panel row whose connection key is `key`, -1 when none.
    int panelRow(const QString& key) { return window->VSFG_Info->FindRow(key, 0, 0); }
    // The width of the field in which `box` shows its current text.
    static int editFieldWidth(QComboBox& box)
    {
        // initFrom takes over the box's rectangle, font and state, from which the style works out
        // what is left for the text beside the arrow and the frame.
        QStyleOptionComboBox option;
        option.initFrom(&box);
        option.currentText = box.currentText();
        return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
    }

    // Record keys, filled by SetUp. In the calls below 0 stands for no equipment.
    qint32 c = 0, s = 0, d = 0, g = 0, b = 0, f = 0;
    qint32 sc = 0, cd = 0, gs = 0, sb = 0, df = 0;
};

TEST_F(SchemWindow, OpensOnTheFirstEquipmentWithTheCentreCurrentAndAnswersWhatItShows)
{
    openWindow();
    EXPECT_TRUE(drawing().isVisible());
    EXPECT_EQ(gDBSlots[kSlot].DZZCEPC, c);
    EXPECT_EQ(currentKey(), "E0_EQ");
    // The lookups return true whether or not the item is drawn; the answer is in found, -1 for yes
    // and 0 for no. F is two steps from the centre, so it also shows that the drawing reaches that
    // far.
    qint16 found = 0;
    EXPECT_TRUE(IsEquipInSchem(kSlot, f, found));
    EXPECT_EQ(found, -1);
    EXPECT_TRUE(IsCableInSchem(kSlot, sb, found));
    EXPECT_EQ(found, -1);

    // The branch cable's run is in column L; with select -1 its cell becomes current.
    QString reference;
    ASSERT_TRUE(GotoCableInSchem(sb, drawing(), -1, reference));
    const int row = rowOf("DCI_E1_E3_CAB_", sb);
    // A reference is the column letter, a colon and the row number, so a run in row 4 reads "L:4".
    EXPECT_EQ(reference, "L:" + QString::number(row));
    EXPECT_EQ(drawing().Row(), row);
    EXPECT_EQ(currentKey(), "E1E3_E1E0_A2");
}

// The drawing grid has the focus after a click on it; its letters are still the window's.
TEST_F(SchemWindow, LetterShortcutsWorkWithTheFocusInTheDrawing)
{
    openWindow();
    // The pick gives the shortcut its target. The focus moves to the grid afterwards, so that the
    // key arrives there and not at the window.
    clickCell(rowOf("DCI_E1_EQU_", s), "E1_EQ");
    drawing().setFocus();
    QTest::keyClick(&drawing(), Qt::Key_S);
    // The centre is held twice, by the drawing and by the slot, and the two must change together.
    EXPECT_EQ(window->view().drawn().centrePC, s);
    EXPECT_EQ(gDBSlots[kSlot].DZZCEPC, s);
}

// Tiling resizes every child window, the active one first when it came first; the menus stay
// those of the active one.
TEST_F(SchemWindow, TilingTheWindowsLeavesTheMenusToTheActiveWindow)
{
    // This child has its own Record caption and hides the editing command, so states of the
    // schematic that reach the main window by mistake become visible.
    auto* other = new RecordingChild(kSlot);
    other->states->menu.RecordCaption = "&Other";
    other->states->toolbar.show(Command::AllowEdit, false);
    QMdiSubWindow* frame = main->mdiArea()->addSubWindow(other);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    openWindow();
    // The schematic was opened last, so the other window is made active again. The checks that
    // follow establish that the menus belong to it before the tiling starts.
    main->mdiArea()->setActiveSubWindow(frame);
    QTRY_COMPARE(main->topMenu("MR")->title(), "&Other");
    ASSERT_FALSE(main->commandAction(Command::AllowEdit)->isEnabled());
    ASSERT_FALSE(main->commandButton(Command::AllowEdit)->isVisible());

    QApplication::setActiveWindow(main.get());
    // The key goes to the widget with the focus, as it would for a user, and to the frame when
    // nothing has it. Alt+W opens the menu, in which H then picks the tiling.
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
    QTest::keyClick(keys, Qt::Key_W, Qt::AltModifier);
    auto* windowMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(windowMenu);
    QTest::keyClick(windowMenu, Qt::Key_H);
    // Lets late resize and activation events run, since a wrong switch of the menus would come
    // with them.
    QTest::qWait(200);

    EXPECT_EQ(main->mdiArea()->activeSubWindow(), frame);
    // Equal widths prove that the tiling took place; without that, unchanged menus would say
    // nothing.
    EXPECT_EQ(window->parentWidget()->geometry().width(), frame->geometry().width());
    EXPECT_EQ(main->topMenu("MR")->title(), "&Other");
    EXPECT_FALSE(main->commandAction(Command::AllowEdit)->isEnabled());
    EXPECT_FALSE(main->commandButton(Command::AllowEdit)->isVisible());
}

TEST_F(SchemWindow, CatchesUpWithTheCountersOfOtherWindows)
{
    openWindow();
    // N is connected to the centre, so it appears in column E4 as soon as the drawing is built
    // again.
    const qint32 n = addEquipment("N");
    addCable({.endA = c, .endB = n, .id = "CN"});
    rebuild();
    // Equipment added: the equipment list is read again, the drawing stays.
    bumpFromOutside(kSyncEquipAdded);
    window->Form_Activate();
    EXPECT_EQ(rowOf("DCI_E4_EQU_", n), -1);
    const dao::RecordsetPtr equipment = window->dat_equip->Recordset();
    equipment->FindFirst("G_TZZPC = " + QString::number(n));
    // NoMatch is false when FindFirst has found the new row, which shows that the list was read
    // again.
    EXPECT_FALSE(equipment->NoMatch());
    // Label data changed: the drawing is built again.
    bumpFromOutside(kSyncLabelFields);
    window->Form_Activate();
    EXPECT_GT(rowOf("DCI_E4_EQU_", n), 0);
    // A layout change alone is nothing to the drawing.
    clearPrompt();
    bumpFromOutside(kSyncLayoutAdded | kSyncLayoutChanged);
    window->Form_Activate();
    EXPECT_EQ(prompt(), "");
}

TEST_F(SchemWindow, APickedCableFillsTheCableLayoutAndAPanelRowFramesItsCable)
{
    openWindow();
    clickCell(rowOf("DCI_E0_E4_CAB_", cd), "E0E4_A1");
    EXPECT_EQ(window->SelectionCode(), "W6");
    EXPECT_EQ(window->view().selection().objectPC, cd);
    EXPECT_EQ(window->view().selection().objectIsEquip, 0);
    EXPECT_TRUE(window->cmd_opt->isVisible());
    EXPECT_TRUE(window->tbarButtons.value("INFO")->isEnabled());
    FlexGrid& panel = *window->VSFG_Info;
    // For a picked cable the panel has the left equipment in column 1, the cable in column 2 and
    // the right equipment in column 3.
    EXPECT_EQ(panel.Rows(), 10);
    EXPECT_EQ(panel.Cols(), 4);
    EXPECT_EQ(panel.TextMatrix(0, 1), "Equipment:    C");
    EXPECT_EQ(panel.TextMatrix(1, 2), "Cable ID: CD");
    EXPECT_EQ(panel.TextMatrix(0, 3), "Equipment:    D");
    EXPECT_TRUE(panel.TextMatrix(3, 2).startsWith("Grid Ref: P:"));

    // The centre with all connection data: an output row runs from C to its far end.
    clickCell(1, "E0_EQ");
    EXPECT_EQ(window->SelectionCode().left(1), "M");
    window->PanelModeSet(2);
    EXPECT_EQ(panel.Cols(), 8);
    // Connection rows are keyed by direction and a number from 0: O0 is the first output, I0 the
    // first input.
    const int output = panelRow("O0");
    ASSERT_GT(output, 0);
    EXPECT_EQ(panel.TextMatrix(output, 1), "C");
    EXPECT_EQ(panel.TextMatrix(output, 3), "CD");
    EXPECT_EQ(panel.TextMatrix(output, 6), "D");
    // In a connection row column 3 is the cable and column 6 the equipment at its far end.
    // Selecting the cable frames its run and leaves the equipment target at 0; selecting the
    // equipment sets the target to its key.
    panel.Select(output, 3);
    QApplication::processEvents();
    EXPECT_FALSE(window->shp_highlight->isHidden());
    EXPECT_EQ(window->view().infoTarget().equipPC, 0);
    panel.Select(output, 6);
    EXPECT_EQ(window->view().infoTarget().equipPC, d);
}

TEST_F(SchemWindow, TheStatusPanelTakesNothingTypedAndItsSizerStaysInTheWindow)
{
    openWindow();
    clickCell(rowOf("DCI_E0_EQU_", c), "E0_EQ");
    FlexGrid& panel = *window->VSFG_Info;
    ASSERT_TRUE(panel.isVisible());
    const QString inputs = panel.TextMatrix(1, 2);
    panel.Select(1, 2);
    panel.setFocus();
    QTest::keyClicks(&panel, "zz");
    // Return would commit an edit if the letters had started one, so both the edit state and the
    // text are checked after it.
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_FALSE(panel.EditActive());
    EXPECT_EQ(panel.TextMatrix(1, 2), inputs);

    // The sizer dragged far below the window's bottom edge.
    QFrame* sizer = window->SSPan_Sizer;
    QTest::mousePress(sizer, Qt::LeftButton, {}, QPoint(10, 1));
    // The pointer ends three window heights below the point of the press, so the sizer can stay
    // inside only if its position is limited.
    QTest::mouseMove(sizer, QPoint(10, 1 + 3 * window->height()));
    QTest::mouseRelease(sizer, Qt::LeftButton, {}, QPoint(10, 1 + 3 * window->height()));
    EXPECT_TRUE(window->rect().contains(sizer->geometry()));
    EXPECT_TRUE(window->rect().contains(window->sspan_status->geometry()));
    // A twip is 1/1440 inch, so 100 twips are about 7 pixels at 96 dpi. The panel must keep that
    // height; the 1 taken off allows for rounding.
    EXPECT_GE(window->sspan_status->height(), TwipsToPixelsY(100) - 1);
}

// The window reads its grids' hidden columns through the current cell; Shift with an arrow key in
// a grid whose selection then stands on a hidden column extends it over the visible cells.
TEST_F(SchemWindow, ShiftArrowsOverAHiddenCurrentColumnExtendTheSelection)
{
    openWindow();
    clickCell(rowOf("DCI_E0_EQU_", c), "E0_EQ");
    FlexGrid& panel = *window->VSFG_Info;
    ASSERT_TRUE(panel.isVisible());
    ASSERT_TRUE(panel.ColHidden(0));
    for (FlexGrid* grid : {&panel, &drawing()}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        int hidden = 0;
        // Stops at the first hidden column. If there is none, hidden ends up equal to Cols() and
        // the assertion below fails.
        while (hidden < grid->Cols() && !grid->ColHidden(hidden))
            ++hidden;
        ASSERT_LT(hidden, grid->Cols());
        // Starting at least one row below the first scrollable row leaves Shift+Up a row to move
        // to.
        const int row = std::max(grid->FixedRows() + 1, grid->Row());
        grid->setRow(row);
        grid->setCol(hidden);
        grid->setFocus();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
            QTest::keyClick(grid, key, Qt::ShiftModifier);
            EXPECT_GE(grid->RowSel(), grid->FixedRows());
            EXPECT_LT(grid->RowSel(), grid->Rows());
        }
        // Up, Down, Down moves the end of the selection to row - 1, row and row + 1, and Left and
        // Right leave its row alone: from row 2 it goes 1, 2, 3. On the last row the second Down
        // has nowhere to go, hence the minimum.
        EXPECT_EQ(grid->RowSel(), std::min(row + 1, grid->Rows() - 1));
    }
}

TEST_F(SchemWindow, TheOptionsButtonSitsInsideThePickedCell)
{
    openWindow();
    FlexGrid& grid = drawing();
    for (const OptionsButtonCase& pick :
         {OptionsButtonCase{"DCI_E0_E4_CAB_", cd, "E0E4_A1"}, OptionsButtonCase{"DCI_E4_EQU_", d, "E4_EQ"}}) {
        SCOPED_TRACE(pick.colKey);
        clickCell(rowOf(pick.field, pick.key), pick.colKey);
        ASSERT_TRUE(window->cmd_opt->isVisible());
        const QRect cell = grid.visualRect(grid.currentIndex());
        // The cell's rectangle is in viewport coordinates and the button's in those of its parent,
        // so the corner is mapped before the two are compared. mapTo needs that parent to be an
        // ancestor of the viewport.
        const QRect placed(grid.viewport()->mapTo(window->cmd_opt->parentWidget(), cell.topLeft()), cell.size());
        // Allows one pixel on each side for borders and rounding.
        EXPECT_TRUE(placed.adjusted(-1, -1, 1, 1).contains(window->cmd_opt->geometry()))
            << "cell " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
            << ", button " << window->cmd_opt->x() << "," << window->cmd_opt->y() << " " << window->cmd_opt->width()
            << "x" << window->cmd_opt->height();
    }
}

// At its designed size the window shows its whole toolbar: the view list and the four fault-find
// buttons, none of them moved into the toolbar's overflow, and the view list its view's whole name.
TEST_F(SchemWindow, TheDesignedSizeShowsTheWholeToolbar)
{
    // Set before the window opens, so that it starts in the close-up view, whose name is checked
    // below.
    gDBSlots[kSlot].DZZSNVW = -1;
    openWindow(true);
    ASSERT_EQ(window->cmb_ViewType->currentText(), "Close up View");
    const QRect bar = window->tbar_main->rect();
    QList<QWidget*> controls{window->cmb_ViewType};
    for (int index = 0; index < 4; ++index)
        controls << window->cmd_tbar_filter[size_t(index)];
    for (QWidget* control : controls) {
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        // A control's geometry is relative to its parent, so this comparison holds for controls
        // placed directly on the toolbar, whose own rectangle starts at 0, 0.
        EXPECT_TRUE(bar.contains(control->geometry())) << control->objectName().toStdString();
    }
    QComboBox& views = *window->cmb_ViewType;
    EXPECT_GE(editFieldWidth(views), views.fontMetrics().horizontalAdvance(views.currentText()))
        << views.currentText().toStdString();
}

TEST_F(SchemWindow, TheViewListShowsTheWholeNameOfEachView)
{
    openWindow();
    QComboBox& views = *window->cmb_ViewType;
    // Home goes to the first view and each Down to the next, so the views change through the
    // list's own key handling. The assertion in the loop catches a key that moved by more or less
    // than one entry.
    QTest::keyClick(&views, Qt::Key_Home);
    for (int view = 0; view < views.count(); ++view) {
        ASSERT_EQ(views.currentIndex(), view);
        EXPECT_GE(editFieldWidth(views), views.fontMetrics().horizontalAdvance(views.currentText()))
            << views.currentText().toStdString();
        QTest::keyClick(&views, Qt::Key_Down);
        QApplication::processEvents();
    }
}

TEST_F(SchemWindow, APanelRowOfACableOutsideTheDrawingSaysSo)
{
    // With C in the centre the close-up leaves out GS, which lies beyond S, while the panel of S
    // still lists it as its first input.
    gDBSlots[kSlot].DZZSNVW = -1;
    openWindow();
    clickCell(rowOf("DCI_E1_EQU_", s), "E1_EQ");
    EXPECT_EQ(window->SelectionCode(), "C4");
    window->PanelModeSet(2);
    const int input = panelRow("I0");
    ASSERT_GT(input, 0);
    EXPECT_EQ(window->VSFG_Info->TextMatrix(input, 3), "GS");
    window->VSFG_Info->Select(input, 3);
    // The sign at the end of the text is not ASCII, hence the explicit UTF-8 conversion.
    EXPECT_EQ(prompt(), QString::fromUtf8("This Cable is not in the current Zepora®"));
    EXPECT_TRUE(window->shp_highlight->isHidden());
}

TEST_F(SchemWindow, CableEndsAreOrientedByTheEquipmentBesideThePickedRun)
{
    const qint32 x = addEquipment("X"), y = addEquipment("Y"), z = addEquipment("Z");
    const qint32 xy = addCable({.endA = x, .endB = y, .id = "XY"});
    // Both ends are Z, so Z on the left fits either of them; the last case expects end A to be
    // taken.
    const qint32 loop = addCable({.endA = z, .endB = z, .id = "ZZ"});
    const qint32 freeB = addCable({.endA = x, .endB = 0, .id = "X-"});
    openWindow();
    // Y to the left of the run is the cable's end B, so end A is on the right and the result is 0;
    // Y to the right gives -1. The order of the cases matters: the two that match neither end
    // expect the -1 left by the case before them and would fail after a 0.
    const OrientationCase cases[] = {
        {x, xy, 0, -1, "End A (Left End of Cable)", "End B (Right End of Cable)"},
        {y, xy, 0, 0, "End A (Right End of Cable)", "End B (Left End of Cable)"},
        {0, xy, x, 0, "End A (Right End of Cable)", "End B (Left End of Cable)"},
        {0, xy, y, -1, "End A (Left End of Cable)", "End B (Right End of Cable)"},
        {z, xy, 0, -1, "", ""},  // neither end: the orientation stays, no headings
        {0, xy, 0, -1, "", ""},
        {z, loop, 0, -1, "End A (Left End of Cable)", "End B (Right End of Cable)"},
    };
    for (const OrientationCase& t : cases) {
        ASSERT_TRUE(window->InfoCableSelect(t.left, t.cable, t.right, false));
        const CableInfo& info = window->view().selection().cable;
        EXPECT_EQ(window->view().selection().endAIsLeft, t.endAIsLeft) << t.left << " " << t.right;
        // The cable data is stored by side, so endAIsLeft decides which side holds end A.
        const CableEndInfo& endA = t.endAIsLeft ? info.LeftEnd : info.RightEnd;
        const CableEndInfo& endB = t.endAIsLeft ? info.RightEnd : info.LeftEnd;
        EXPECT_EQ(endA.Heading, t.headingA);
        EXPECT_EQ(endB.Heading, t.headingB);
        // The flag marks end A, whichever side it is on.
        EXPECT_EQ(endA.EndFlag, -1);
    }
    ASSERT_TRUE(window->InfoCableSelect(x, freeB, 0, false));
    // A free end keeps the label of its equipment line with no name after it, and its key and
    // colour are 0.
    EXPECT_EQ(window->view().selection().cable.RightEnd.EquipLine, "Equipment:    ");
    EXPECT_EQ(window->view().selection().cable.RightEnd.EquipPC, 0);
    EXPECT_EQ(window->view().selection().cable.RightEnd.EqBGColour, 0);
    EXPECT_EQ(window->view().selection().cable.LeftEnd.EquipLine, "Equipment:    X");
}

// The status line after a drawing names no stage that ended and keeps the percent bar the painter
// filled, for the first drawing and for one made again from the view list.
TEST_F(SchemWindow, AfterADrawingTheStatusLineNamesNoStageAndKeepsAFullPercentBar)
{
    const auto expectDrawn = [this] {
        EXPECT_EQ(prompt(), QString());
        QWidget& bar = *main->percentBar();
        ASSERT_TRUE(bar.isVisible());
        const QImage shown = bar.grab().toImage();
        // Samples a point 3 pixels from the right edge at half height, which has the fill colour
        // only when the bar is filled almost to its end.
        EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() / 2), QColor(0, 120, 255));
    };
    openWindow();
    expectDrawn();

    clearPrompt();
    QComboBox& views = *window->cmb_ViewType;
    // Home picks the first view, the close-up, which makes the window draw again; the slot's view
    // is checked before the status line.
    QTest::keyClick(&views, Qt::Key_Home);
    QApplication::processEvents();
    ASSERT_EQ(gDBSlots[kSlot].DZZSNVW, -1);
    expectDrawn();
}

// Shares the base set-up but adds none of SchemWindow's rows.
class SchemWindowEmpty : public SchemWindowTest {};

TEST_F(SchemWindowEmpty, WithoutEquipmentNothingIsDrawnAndLookupsFindNothing)
{
    openWindow();
    EXPECT_FALSE(drawing().isVisible());
    // Starts at -1, the value for a hit, so that a 0 can only have been written by the call.
    qint16 found = -1;
    EXPECT_TRUE(IsEquipInSchem(kSlot, 5, found));
    EXPECT_EQ(found, 0);
    found = -1;
    EXPECT_TRUE(IsCableInSchem(kSlot, 5, found));
    EXPECT_EQ(found, 0);
}

}  // namespace

// Ctrl+F4 pressed while the window draws, at each stage of the drawing, closes the window once
// the drawing has ended, never under it: the window stays up while the drawing runs on it.
TEST_F(SchemWindow, ClosingTheWindowWhileItDrawsClosesItOnceTheDrawingHasEnded)
{
    // The texts must equal the status line letter for letter; a stage that is not recognised
    // leaves pressed false and fails the test.
    for (const QString stage : {"Creating Zepora", "Examining Conections", "Customising View", "Drawing Zepora"}) {
        SCOPED_TRACE(stage.toStdString());
        // Clears the pointer to the window of the round before, so that the timer cannot use it
        // before the new window is set.
        window = nullptr;
        bool pressed = false;
        bool openAfterKey = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (pressed || prompt() != stage || !window || !window->parentWidget())
                return;
            // Set before the key is sent, so that a timer tick during its handling does not press
            // again.
            pressed = true;
            QApplication::setActiveWindow(main.get());
            window->setFocus();
            QTest::keyClick(window, Qt::Key_F4, Qt::ControlModifier);
            openAfterKey = window->parentWidget()->isVisible();
        });
        // An interval of 0 fires whenever the event loop turns, which lets the key arrive while
        // openWindow is still drawing.
        watch.start(0);
        // The QPointer becomes null when the window is deleted, which is how the loop below sees
        // that it has closed.
        const QPointer<F_Schematic> opened = openWindow();
        watch.stop();
        ASSERT_TRUE(pressed);
        EXPECT_TRUE(openAfterKey);
        // Waits up to 100 times 10 ms, about a second, and ends early once the window is gone.
        // Deferred deletions are delivered explicitly, because closing alone does not clear the
        // pointer.
        for (int i = 0; i < 100 && opened; ++i) {
            QTest::qWait(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(opened) << "the window did not close after its drawing";
    }
}
