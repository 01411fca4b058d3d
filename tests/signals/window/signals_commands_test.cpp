/*
 * Drives the Signals window through its add, copy, delete, sort and print commands and checks the
 * outcome in the database, the view, the grids and the slot's change counters. Tests on the
 * fixture open the window and pick a tab page, because the page decides whether a command acts on
 * signals, virtual signals or presets. Message and input boxes are answered by a scripted
 * responder, which has to hold its answers before the command runs. The menu state table needs no
 * window: it calls the fill function directly. The print test writes PDFs and reads them back as
 * text and as a picture.
 */
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "platform/dao/Recordset.h"
#include "platform/print/PrinterDevice.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/FlexGrid.h"
#include "reports/engine/GridListPrint.h"
#include "signals/window/SignalsMenuState.h"
#include "shell/F_Main.h"
#include "signals/window/SignalsWindowFixture.h"
#include "support/ModalAnswer.h"
#include "support/PdfPictures.h"
#include "support/ToolbarFlags.h"

namespace {

// One situation and the flags it must give, where -1 stands for on and 0 for off. The situation's
// values are page, current item, edit mode, then the rights to add, edit and delete.
struct MenuStateCase {
    SignalsMenuSituation situation;
    // The print, add, allow and sort flags are compared with the toolbar buttons as they are;
    // addItems and deleteItem are compared with menu items as on or off.
    qint16 print, add, allow, editOn, sort, addItems, deleteItem;
};

// One print choice with the names that must and must not appear. Choice 0 prints all rows, 1 the
// selected rows or the current one if none is selected, 2 the current row whatever is selected.
struct SignalsCommandsCase {
    qint16 choice;
    // Selects the third row while the second, Audio, stays current, so that a selected row and the
    // current row can be told apart.
    bool selectTimecode;
    QStringList shown;
    QStringList notShown;
    // Rows expected on the page, counted as lines of ink rather than by their text.
    size_t rows;
};

using SignalsCommandsTest = SignalsWindowTest;

constexpr Command kEdit = Command::AllowEdit;
constexpr Command kAdd = Command::RecordAddNew;
constexpr Command kCopy = Command::RecordAddCopy;
constexpr Command kDelete = Command::RecordDelete;
constexpr Command kSort = Command::Sort;

TEST_F(SignalsCommandsTest, DeletingAUsedSignalAsksThenClearsItsCablesAndMembers)
{
    openWindow();
    ASSERT_EQ(window->view().signal().pc, video);
    const QString cables = "SELECT count(*) FROM A WHERE LZZST = " + QString::number(video);
    // The sum of the labels' versions shows how many labels were rewritten without naming them:
    // two cleared cables must raise it by 2.
    const qint32 version = count("SELECT sum(G_TZZV) FROM A");
    {
        // Answering No first proves that the question comes before anything is changed: both
        // cables must still carry the signal.
        ScriptedResponder responder;
        responder.expectMessage("Video is used by existing cables\r\n\r\nDelete this signal\r\n\r\n", vb::vbNo);
        command(kDelete);
        responder.verifyAllShown();
        EXPECT_EQ(responder.shown.at(0).title, "Confirm Delete");
    }
    EXPECT_EQ(count(cables), 2);
    // Counters are read just before the confirmed delete, so the checks below measure that one
    // command alone.
    const qint32 labelChanges = counter(3);
    const qint32 deletions = counter(10);
    {
        ScriptedResponder responder;
        responder.expectMessage("Confirm Delete", vb::vbYes);
        command(kDelete);
    }
    EXPECT_EQ(count(cables), 0);
    // The two cleared cables join the one label that carried no signal, which makes three.
    EXPECT_EQ(count("SELECT count(*) FROM A WHERE LZZST = 0"), 3);
    EXPECT_EQ(count("SELECT sum(G_TZZV) FROM A"), version + 2);
    // The signal's own row and its member rows, which hold its key in CPC, must both be gone.
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE G_TZZPC = " + QString::number(video)
                    + " OR CPC = " + QString::number(video)),
              0);
    // The label counter rises once for the whole command although two labels changed.
    EXPECT_EQ(counter(3), labelChanges + 1);
    EXPECT_EQ(counter(10), deletions + 1);
    EXPECT_EQ(window->view().signal().pc, audio);

    // A signal no cable carries goes without a question, and no label changes.
    ScriptedResponder silent;
    // The responder has no answer scripted here, as Audio is on no cable. It was the last signal
    // and Video's members went earlier, so the table ends empty.
    command(kDelete);
    EXPECT_EQ(count("SELECT count(*) FROM SD_"), 0);
    EXPECT_EQ(counter(3), labelChanges + 1);
    EXPECT_EQ(counter(10), deletions + 2);
    // With no signal left the window stands on none: no member grid, no member toolbar.
    EXPECT_LT(window->view().signal().pc, 1);
    EXPECT_TRUE(window->tdbg_VirtInSig->isHidden());
    EXPECT_TRUE(window->tbar_inc_virtuals->isHidden());
}

// An edit still pending in the row must neither bring up a question of its own nor be written back
// once the row is deleted.
TEST_F(SignalsCommandsTest, DeletingASignalWithAnEditInItsRowAsksNothingMore)
{
    openWindow();
    ASSERT_EQ(window->view().signal().pc, video);
    command(kEdit);
    DBGrid& grid = *window->tdbg_signals;
    grid.setFocus();
    grid.setCol(3);
    QTest::keyClicks(&grid, "Z");
    ASSERT_NE(grid.editorWidget(), nullptr);
    // Return closes the cell editor but leaves the change unsaved in the row, which is the state
    // the delete has to cope with.
    QTest::keyClick(grid.editorWidget(), Qt::Key_Return);
    ASSERT_TRUE(grid.DataChanged());
    ScriptedResponder responder;
    responder.expectMessage("Confirm Delete", vb::vbYes);

    command(kDelete);

    responder.verifyAllShown();
    EXPECT_EQ(responder.shown.size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE G_TZZPC = " + QString::number(video)), 0);
    EXPECT_EQ(window->view().signal().pc, audio);
    // A change left pending here would now belong to Audio, the row that became current.
    EXPECT_FALSE(grid.DataChanged());
}

TEST_F(SignalsCommandsTest, DeletingAVirtualSignalTakesTheMembersThatUseIt)
{
    openWindow();
    window->C1Tab1_Main->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(window->view().virtualSignal().pc, luma);
    {
        ScriptedResponder responder;
        responder.expectMessage("[Y] is used by existing Signals", vb::vbYes);
        command(kDelete);
        responder.verifyAllShown();
    }
    EXPECT_EQ(count("SELECT count(*) FROM SDB_ WHERE G_TZZPC = " + QString::number(luma)), 0);
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE BPC = " + QString::number(luma)), 0);
    // The member using [C] stays, so members are deleted by virtual signal and not by the signal
    // they share.
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE BPC = " + QString::number(chroma)), 1);

    // With [Y] gone the grid holds [C] and [SPARE], so row 1 is [SPARE]. No member uses it and it
    // goes without a question.
    window->tdbg_virtuals->setRow(1);
    QApplication::processEvents();
    ASSERT_EQ(window->view().virtualSignal().pc, spare);
    ScriptedResponder silent;
    command(kDelete);
    EXPECT_EQ(count("SELECT count(*) FROM SDB_"), 1);
}

// The member grid of the signals page drops a member taken by a virtual signal deleted on the
// other page, without waiting for another signal to be picked.
TEST_F(SignalsCommandsTest, AVirtualSignalDeletedOnItsPageLeavesTheMemberGridOfTheSignalsPage)
{
    openWindow();
    ASSERT_EQ(window->view().signal().pc, video);
    DBGrid& members = *window->tdbg_VirtInSig;
    ASSERT_EQ(members.gridModel()->rowCount(), 2);
    // Clicks the real tab instead of setting the index, so the page changes as it does for a user.
    const auto showPage = [&](int page) {
        QTabBar& tabs = *window->C1Tab1_Main->tabBar();
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
        QApplication::processEvents();
        ASSERT_EQ(window->C1Tab1_Main->currentIndex(), page);
    };
    showPage(1);
    ASSERT_EQ(window->view().virtualSignal().pc, luma);
    // Qt fires a window's shortcuts only while that window is active, so the main window is
    // activated and the grid focused before Ctrl+D is sent.
    QApplication::setActiveWindow(main.get());
    window->tdbg_virtuals->setFocus();
    {
        ScriptedResponder responder;
        responder.expectMessage("[Y] is used by existing Signals", vb::vbYes);
        QTest::keyClick(window->tdbg_virtuals, Qt::Key_D, Qt::ControlModifier);
        QApplication::processEvents();
        responder.verifyAllShown();
    }
    ASSERT_EQ(count("SELECT count(*) FROM SD_ WHERE BPC = " + QString::number(luma)), 0);
    showPage(0);
    ASSERT_EQ(window->view().signal().pc, video);
    ASSERT_EQ(members.gridModel()->rowCount(), 1);
    // The row is read through a clone, so that MoveFirst does not move the recordset the grid is
    // bound to.
    const dao::RecordsetPtr shown = window->dat_virtuals_in_signal->Recordset()->Clone();
    shown->MoveFirst();
    EXPECT_EQ(shown->Fields("BPC").Value().toInt(), chroma);
}

TEST_F(SignalsCommandsTest, AddingAVirtualSignalCanCreateItsSignalToo)
{
    openWindow();
    window->C1Tab1_Main->setCurrentIndex(1);
    QApplication::processEvents();
    const qint32 additions = counter(9);
    ScriptedResponder responder;
    responder.expectInput("Add New Virtual Signal", QString("rgb"));
    responder.expectMessage("Automaticlly create Signal also", vb::vbYes);
    command(kAdd);
    responder.verifyAllShown();
    EXPECT_EQ(responder.shown.at(1).buttons, vb::vbYesNo | vb::vbQuestion);
    EXPECT_EQ(responder.shown.at(1).title, "Auto Signal Creation");
    // The typed "rgb" is stored in capitals between brackets as [RGB], while the signal made along
    // with it is named Rgb.
    const qint32 rgb = count("SELECT G_TZZPC FROM SDB_ WHERE NA = '[RGB]'");
    ASSERT_GT(rgb, 0);
    EXPECT_EQ(window->view().virtualSignal().pc, rgb);
    const qint32 signal = count("SELECT G_TZZPC FROM SD_ WHERE CA = 0 AND NA = 'Rgb' AND NO = 'Automaticaly created'");
    ASSERT_GT(signal, 0);
    // The new signal gets one member, named "-", that ties it to the new virtual signal.
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE CA = 1 AND NA = '-' AND CPC = " + QString::number(signal)
                    + " AND BPC = " + QString::number(rgb)),
              1);
    // One command made both a virtual signal and a signal, and the counter rises by two.
    EXPECT_EQ(counter(9), additions + 2);
    EXPECT_TRUE(window->view().editMode());

    // A long name keeps its closing bracket; a cancelled name adds nothing and stays editing.
    responder.expectInput("Add New Virtual Signal", QString(35, 'x'));
    responder.expectMessage("Automaticlly create Signal also", vb::vbNo);
    command(kAdd);
    // Of the 35 letters typed 28 are kept, which with the two brackets makes a name of 30
    // characters.
    EXPECT_EQ(count("SELECT count(*) FROM SDB_ WHERE NA = '[" + QString(28, 'X') + "]'"), 1);
    responder.expectInput("Add New Virtual Signal", std::nullopt);
    command(kAdd);
    // Three from the fixture, [RGB] and the long name make five; the cancelled box added none.
    EXPECT_EQ(count("SELECT count(*) FROM SDB_"), 5);
}

// The Add New Virtual Signal box takes no more than the name holds between its brackets: it shows
// what is stored.
TEST_F(SignalsCommandsTest, TheNewVirtualSignalBoxShowsOnlyWhatTheNameWillHold)
{
    openWindow();
    window->C1Tab1_Main->setCurrentIndex(1);
    QApplication::processEvents();
    SetPromptResponder(nullptr);  // the real input box
    QString shown;
    // Both handlers are set up ahead of their box, because command() and the Return key do not
    // come back until the box they open is closed. The inner one answers No to the question about
    // creating a signal.
    WhenModal<QInputDialog>([&shown](QInputDialog& box) {
        auto* line = box.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        QTest::keyClicks(line, "Regie O Neill virtual and a very long tail");
        shown = line->text();
        WhenModal<QMessageBox>([](QMessageBox& question) { QTest::keyClick(&question, Qt::Key_N); });
        QTest::keyClick(line, Qt::Key_Return);
    });
    command(kAdd);
    // Puts the scripted responder back, so that later prompts do not open real boxes.
    ScriptedResponder::installDefault();

    // The box stops at 28 characters, the last of them a space. That space is trimmed on storing,
    // so the stored name has 27 between its brackets.
    EXPECT_EQ(shown, "Regie O Neill virtual and a ");
    EXPECT_EQ(count("SELECT count(*) FROM SDB_ WHERE NA = '[REGIE O NEILL VIRTUAL AND A]'"), 1);
}

TEST_F(SignalsCommandsTest, AVirtualSignalAddedOnItsPageShowsByNameWhenPickedForAMember)
{
    openWindow();
    // Editing is switched on before the page changes, as the member cell is to be changed at the
    // end.
    command(kEdit);
    window->C1Tab1_Main->setCurrentIndex(1);
    QApplication::processEvents();
    ScriptedResponder responder;
    responder.expectInput("Add New Virtual Signal", QString("new"));
    responder.expectMessage("Automaticlly create Signal also", vb::vbNo);
    command(kAdd);
    window->C1Tab1_Main->setCurrentIndex(0);
    QApplication::processEvents();

    DBGrid& members = *window->tdbg_VirtInSig;
    members.setRow(0);
    members.setCol(3);
    // Stands for a press of the cell's button, which offers the virtual signals in the list used
    // below.
    emit members.ButtonClick(3);
    QListWidget& virtuals = *window->lst_data[1];
    QListWidgetItem* added = virtuals.findItems("[NEW]", Qt::MatchExactly).value(0);
    ASSERT_NE(added, nullptr);
    QTest::mouseClick(virtuals.viewport(), Qt::LeftButton, {}, virtuals.visualItemRect(added).center());
    // The cell must show the name and not the key, so the member grid has to know a virtual signal
    // added after the window opened.
    EXPECT_EQ(members.Columns(3).Text(), "[NEW]");
}

TEST_F(SignalsCommandsTest, CopyingASignalCopiesItsColoursNotesAndMembers)
{
    openWindow();
    ScriptedResponder responder;
    responder.expectInput("Add Copy of existing Signal", QString("  Video 2") + QString(40, 'z'));
    command(kCopy);
    responder.verifyAllShown();
    // The name is cut to 30 characters first and trimmed afterwards: two spaces, "Video 2" and 21
    // z's are kept, and 28 characters remain.
    const QString name = ("  Video 2" + QString(40, 'z')).left(30).trimmed();
    const qint32 copy = count("SELECT G_TZZPC FROM SD_ WHERE CA = 0 AND NA = '" + name + "'");
    ASSERT_GT(copy, video);
    EXPECT_EQ(window->view().signal().pc, copy);
    // Appends the copy's key to the statement, so each statement passed in has to end with its
    // comparison.
    const auto row = [&](const QString& sql) { return scalar(*db, sql + QString::number(copy)).toString(); };
    EXPECT_EQ(row("SELECT NO FROM SD_ WHERE G_TZZPC = "), "Studio feed");
    EXPECT_EQ(row("SELECT AC FROM SD_ WHERE G_TZZPC = "), QString::number(0x0000FF));
    EXPECT_EQ(row("SELECT BC FROM SD_ WHERE G_TZZPC = "), QString::number(0x00FF00));
    // Each member is written as virtual key, colon, then SY and EN joined: nothing for [Y], and
    // Analog followed by PAL for [C].
    EXPECT_EQ(row("SELECT group_concat(BPC || ':' || SY || EN, ',') FROM SD_ WHERE CA = 1 AND CPC = "),
              QString("%1:,%2:AnalogPAL").arg(luma).arg(chroma));

    // The member toolbar copies the current member into the current signal.
    window->tdbg_VirtInSig->setRow(1);
    // Lets the view follow the grid to the second member, the one with attributes, before the
    // toolbar copies it.
    QApplication::processEvents();
    window->tbar_inc_virtuals_ButtonClick("V_ADDC");
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE CA = 1 AND EN = 'PAL' AND CPC = " + QString::number(copy)), 2);
    window->tbar_inc_virtuals_ButtonClick("V_DEL");
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE CA = 1 AND CPC = " + QString::number(copy)), 2);

    // Takes away the right to add, which the fixture grants with -1. The button then beeps and the
    // member count stays at two.
    gDBSlots[kSlot].PUZZTA = 0;
    window->tbar_inc_virtuals_ButtonClick("V_ADD");
    EXPECT_EQ(responder.beeps, 1);
    EXPECT_EQ(count("SELECT count(*) FROM SD_ WHERE CA = 1 AND CPC = " + QString::number(copy)), 2);
}

TEST_F(SignalsCommandsTest, SortsLastAndStoredOrdersAreOnlyTheNameOrders)
{
    openWindow();
    // Set up before the command, since the menu holds the command until an item is chosen; a timer
    // looks for the open menu and triggers the item.
    answerPopup("Signal Decending");
    command(kSort);
    EXPECT_EQ(window->view().signalOrder(), " order by NA desc");
    EXPECT_EQ(window->tdbg_signals->Columns(3).CellText(window->tdbg_signals->RowBookmark(0)), "Video");

    window->C1Tab1_Main->setCurrentIndex(1);
    answerPopup("Signal Decending");
    command(kSort);
    EXPECT_EQ(window->tdbg_virtuals->Columns(1).CellText(window->tdbg_virtuals->RowBookmark(0)), "[Y]");

    window->C1Tab1_Main->setCurrentIndex(2);
    answerPopup("Type Decending");
    command(kSort);
    EXPECT_EQ(window->VSFG_SigPresets->TextMatrix(1, 1), "Analog");
    // Unloading the window writes the signal order to the slot, from where the next showing can
    // take it.
    SlotWindowUnload(window);
    EXPECT_EQ(gDBSlots[kSlot].ST, " order by NA desc");
}

TEST_F(SignalsCommandsTest, ThePresetsPageAddsIntoTheCurrentColumnAndClearsCells)
{
    openWindow();
    window->C1Tab1_Main->setCurrentIndex(2);
    FlexGrid& grid = *window->VSFG_SigPresets;
    // Row 1, column 1 holds the type Analog. The copy goes into the next row of that same column.
    grid.Select(1, 1);
    command(kCopy);
    EXPECT_TRUE(window->view().editMode());
    // Copying leaves a cell editor open; it is closed so that the cell's text can be read.
    grid.setEditActive(false);
    EXPECT_EQ(grid.TextMatrix(2, 1), "Analog");
    EXPECT_TRUE(window->presetsChanged());
    grid.Select(1, 3);
    command(kDelete);
    EXPECT_EQ(grid.TextMatrix(1, 3), "");
    // The grid's changes reach the table on unloading. Analog then has two rows with SY set, the
    // original and the copy, and the cleared PAL has none.
    SlotWindowUnload(window);
    EXPECT_EQ(count("SELECT count(*) FROM SDP_ WHERE NA = 'Analog' AND SY <> 0"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM SDP_ WHERE NA = 'PAL'"), 0);
}

TEST(SignalsMenuState, FollowsThePageTheCurrentItemAndTheRights)
{
    // Against the first case each later one shows what a change does: pages 2 and 3 cannot print,
    // page 3 cannot sort either, no current item stops deleting, and each missing right turns off
    // only its own commands.
    const MenuStateCase cases[] = {
        {{0, true, false, true, true, true}, -1, -1, -1, 0, -1, -1, -1},
        {{-1, true, true, true, true, true}, -1, -1, -1, -1, -1, -1, -1},
        {{2, true, false, true, true, true}, 0, -1, -1, 0, -1, -1, -1},
        {{2, false, false, true, true, true}, 0, -1, -1, 0, -1, -1, 0},
        {{3, true, true, true, true, true}, 0, -1, -1, -1, 0, -1, -1},
        {{3, false, true, true, true, true}, 0, -1, -1, -1, 0, -1, 0},
        {{0, true, false, false, true, true}, -1, 0, -1, 0, -1, 0, -1},
        {{0, true, false, true, false, true}, -1, -1, 0, 0, -1, -1, -1},
        {{0, true, false, true, true, false}, -1, -1, -1, 0, -1, -1, 0},
    };
    for (const MenuStateCase& c : cases) {
        MenuState menu;
        ToolbarState toolbar;
        SignalsMenuStateFill(c.situation, menu, toolbar);
        const std::string which = "page " + std::to_string(c.situation.Page) + " item "
                                  + std::to_string(c.situation.CurrentItem) + " rights "
                                  + std::to_string(c.situation.CanAdd) + std::to_string(c.situation.CanEdit)
                                  + std::to_string(c.situation.CanDelete);
        EXPECT_EQ(ButtonFlag(toolbar, Command::PrintLabels), c.print) << which;
        EXPECT_EQ(ButtonFlag(toolbar, Command::RecordAddNew), c.add) << which;
        EXPECT_EQ(ButtonFlag(toolbar, Command::RecordAddCopy), c.add) << which;
        EXPECT_EQ(ButtonFlag(toolbar, Command::AllowEdit), c.allow) << which;
        // The menu item and the toolbar button for editing must agree, so both are checked against
        // the same flag.
        EXPECT_EQ(menu.enables(Command::AllowEdit), c.allow != 0) << which;
        EXPECT_EQ(toolbar.EditModeOn, c.editOn) << which;
        EXPECT_EQ(menu.AllowEditChecked, c.editOn != 0) << which;
        EXPECT_EQ(ButtonFlag(toolbar, Command::Sort), c.sort) << which;
        EXPECT_EQ(menu.enables(Command::RecordAddNew), c.addItems != 0) << which;
        EXPECT_EQ(menu.enables(Command::RecordAddCopy), c.addItems != 0) << which;
        EXPECT_EQ(menu.enables(Command::RecordDelete), c.deleteItem != 0) << which;
        EXPECT_FALSE(menu.enables(Command::RecordSave)) << which;
    }
}

// Returns the PDF's text with its layout kept, read from the tool's standard output. If the tool
// fails or takes over 30 seconds the text may be empty, which the caller notices by the missing
// page header.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(SignalsCommandsTest, TheSignalListPrintsAllSelectedOrTheCurrentRows)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed to read the PDF";
    // Added before the window opens so that its first reading includes it, as the third row.
    addSignal("Timecode", "LTC", 0, 0);
    openWindow();
    DBGrid& grid = *window->tdbg_signals;
    grid.setRow(1);
    QApplication::processEvents();
    const SignalsCommandsCase cases[] = {
        {0, false, {"Video", "Audio", "Timecode", "Studio feed"}, {}, 3},
        {1, false, {"Audio"}, {"Video", "Timecode"}, 1},
        {1, true, {"Timecode"}, {"Video", "Audio"}, 1},
        {2, true, {"Audio"}, {"Video", "Timecode"}, 1},
    };
    for (const auto& c : cases) {
        // The grid outlives each round, so a selection left from the round before would change
        // what choice 1 prints.
        grid.SelBookmarks().Clear();
        if (c.selectTimecode)
            grid.SelBookmarks().Add(grid.RowBookmark(2));
        const GridList list = window->SignalList(c.choice);
        EXPECT_EQ(list.PageHeader, "Zepora - Signal List");
        const QString pdf = path(QString("list%1.pdf").arg(c.choice));
        auto printer = QtPrinterDevice::PdfFile(pdf);
        ASSERT_TRUE(GridListPrint(list, *printer));
        // Destroying the device finishes the PDF file, which must be complete before it is read.
        printer.reset();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("Zepora - Signal List"));
        for (const QString& name : c.shown)
            EXPECT_TRUE(text.contains(name)) << c.choice << " " << name.toStdString();
        for (const QString& name : c.notShown)
            EXPECT_FALSE(text.contains(name)) << c.choice << " " << name.toStdString();
        // On the page: the header line and the headings above the rows, then a line of ink per
        // printed row.
        constexpr int dpi = 100;
        const QImage picture = PdfPagePicture(pdf, 1, dpi);
        ASSERT_FALSE(picture.isNull());
        const ReportDefinition report = GridListReport(list);
        const double headerTop = report.Layout.MarginTop;
        const double rowsTop = headerTop + report.Sections[rptPageHeader].Height;
        // Report measures are in twips, 1440 to the inch, so at 100 dpi 1440 twips become 100
        // pixels. Only the top and height of the box are used; the ink is looked for across the
        // full width.
        const QRect header = TwipsBoxToPixels({0, headerTop, 1, rowsTop - headerTop}, dpi);
        EXPECT_GE(InkLines(picture, QRect(0, header.top(), picture.width(), header.height())).size(), 2u);
        // The rest of the page, with the picture's height turned back into twips: 1100 pixels at
        // 100 dpi are 15840 twips, less the part above the rows.
        const QRect rows = TwipsBoxToPixels({0, rowsTop, 1, picture.height() * 1440.0 / dpi - rowsTop}, dpi);
        EXPECT_EQ(InkLines(picture, QRect(0, rows.top(), picture.width(), rows.height())).size(), c.rows) << c.choice;
    }
}

}  // namespace
