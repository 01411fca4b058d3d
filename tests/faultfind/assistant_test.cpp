/*
 * Runs the fault-find assistant's dialog over a small database in slot 0 and checks its lists, its
 * messages and the slot fields that a run fills. The usual order is addInstallation, then open(),
 * which loads what the database holds at that moment, then clicks on options and on Ok. Two tests
 * go without the dialog: one lists paths from hand-made path records and lays them side by side in
 * a grid, the other checks the placing of the panel around that grid.
 */
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>

#include "FaultFindFixture.h"
#include "faultfind/M_BFSPaths.h"
#include "faultfind/fm_qzfsigfilt.h"
#include "platform/dao/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

using ::testing::ElementsAre;

namespace {

// Adds to the base fixture a small installation, a way to open the dialog on it, and readers for
// its grids.
class AssistantTest : public FaultFindTest {
protected:
    void SetUp() override
    {
        FaultFindTest::SetUp();
        // The base SetUp resets the slot, so the assistant's own fields have to be set after it.
        gDBSlots[0].FFASM = 1;
        gDBSlots[0].FFFINF = "Settings:\r\n   * before";
    }
    // Two items joined by one cable each way, one carrying Audio L and the other Clock, so a
    // filter on either signal keeps one cable and rejects the other. The adjacency list is not
    // built here; a test that needs it calls rebuild() afterwards.
    void addInstallation()
    {
        amp_ = addEquipment("Amp");
        desk_ = addEquipment("Desk");
        left_ = addSignal("Audio L");
        right_ = addSignal("audio R");
        clock_ = addSignal("Clock");
        // The members are given right before left, so a display in name order has to come from the
        // dialog's sorting and not from the order of the records.
        addVirtual("[Stereo]", {right_, left_});
        addCable(amp_, desk_, kAtoB, left_);
        addCable(desk_, amp_, kAtoB, clock_);
    }
    // The dialog, shown (and so loaded) for slot 0 on page `tab`.
    std::unique_ptr<fm_qzfsigfilt> open(qint16 tab = 0)
    {
        auto dialog = std::make_unique<fm_qzfsigfilt>();
        dialog->IMyIndex = 0;
        dialog->IRefSchematic = &link_;
        dialog->ITabIndex = tab;
        // The dialog was given the address of link_, so filling it here is still in time, as long
        // as it comes before show().
        link_ = {file_, &paths_};
        // Set to true so that a test can see the dialog clear it on opening.
        paths_.IBFS_ShowResult = true;
        dialog->show();
        return dialog;
    }
    // A click on the button's left part, where an option's circle and caption are.
    static void click(QAbstractButton* button)
    {
        // A radio button takes clicks only on its circle and caption, so a click at the centre of
        // a wide one could miss.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    // Row 0 holds the headings, so the texts start at row 1 and entry 0 of the result is the first
    // record.
    static QStringList column(const FlexGrid& grid, int col)
    {
        QStringList texts;
        for (int row = 1; row < grid.Rows(); ++row)
            texts << grid.TextMatrix(row, col);
        return texts;
    }

    // An open dialog points to link_, and through it to paths_, so it must be destroyed before the
    // fixture. The tests keep it in a local variable.
    QzfSchematicLink link_;
    // Record keys, all 0 until addInstallation has run.
    qint32 amp_ = 0, desk_ = 0, left_ = 0, right_ = 0, clock_ = 0;
};

TEST_F(AssistantTest, OpensOnItsPageWithTheStoredSettingsAndShowsListsByOption)
{
    addInstallation();
    gDBSlots[0].DZZSFDM = 5;
    // Asked for page 7 the dialog opens on page 0, and a stored DZZSFDM of 5 leaves option 0
    // checked.
    const auto dialog = open(7);
    EXPECT_EQ(dialog->C1Tab_Assist->currentIndex(), 0);
    EXPECT_TRUE(dialog->opt_hide_dim[0]->isChecked());
    EXPECT_FALSE(paths_.IBFS_ShowResult);
    // The slot separates lines with \r\n while the text widget gives them back with \n; the shown
    // text also ends with a line break that the slot's text lacks.
    EXPECT_EQ(dialog->txt_AssistSum->toPlainText(), "Settings:\n   * before\n");
    EXPECT_EQ(dialog->C1Tab_Assist->tabText(1), "Signal Filter OFF");
    EXPECT_EQ(dialog->C1Tab_Assist->tabText(2), "Equipment Filter OFF");
    EXPECT_EQ(dialog->C1Tab_Assist->tabText(3), "Fault Find Assistant OFF");
    // An entry's position is one less than its number of paths: entry 0 finds 1 and entry 19 finds
    // 20, as in QzfChoice, whose Depth is the paths less one.
    EXPECT_EQ(dialog->cmb_bfs_depth->count(), 20);
    EXPECT_EQ(dialog->cmb_bfs_depth->itemText(0), "Find 1 Path");
    EXPECT_EQ(dialog->cmb_bfs_depth->itemText(19), "Find 20 Paths");

    dialog->C1Tab_Assist->setCurrentIndex(1);
    EXPECT_FALSE(dialog->VSFG_Sigs->isVisible());
    // Option 1 switches the filter on; the list, its command buttons and the tab's caption follow
    // at once, without Ok.
    click(dialog->opt_sigFilt[1]);
    EXPECT_TRUE(dialog->VSFG_Sigs->isVisible());
    EXPECT_TRUE(dialog->cmd_action[9]->isVisible());
    EXPECT_EQ(dialog->C1Tab_Assist->tabText(1), "Signal Filter ON");
    // Signals by name, then the virtual signal with its members in order regardless of case.
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 1), ElementsAre("Audio L", "audio R", "Clock", "[Stereo]"));
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 2), ElementsAre("", "", "", "Audio L, audio R"));
    // Column 3 names the virtual signals that a signal belongs to; a virtual signal itself shows
    // "- - -".
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 3), ElementsAre("[Stereo]", "[Stereo]", "", "- - -"));

    dialog->C1Tab_Assist->setCurrentIndex(3);
    click(dialog->Opt_equip[1]);
    EXPECT_TRUE(dialog->VSFG_EquPath[0]->isVisible());
    EXPECT_EQ(dialog->C1Tab_Assist->tabText(3), "Fault Find Assistant ON");
    dialog->VSFG_EquPath[0]->setRow(1);
    dialog->VSFG_EquPath[1]->setRow(2);
    // The caption follows the current rows of the two lists. Items are in name order below the
    // heading, so row 1 is Amp and row 2 is Desk.
    EXPECT_EQ(dialog->Opt_equip[1]->text(), "FIND PATH between: Amp   and    Desk");
    click(dialog->cmd_action[1]);
    EXPECT_FALSE(dialog->OCreateQZF);
}

// The starting equipment chosen on the path page and deleted by another program before Ok: the
// assistant says it is gone, not that its connections are, and stays open.
TEST_F(AssistantTest, AStartEquipmentAnotherProgramDeletedIsRefusedAsGone)
{
    addInstallation();
    addCable(desk_, addEquipment("Rack"));
    // The list of connections is built while Amp still exists, so it goes on naming Amp after the
    // deletion. The dialog has to look in the equipment table to tell that the item itself is
    // gone.
    rebuild();
    const auto dialog = open(3);
    click(dialog->Opt_equip[1]);
    for (int end = 0; end < 2; ++end) {
        // List `end` is clicked in row end + 1: Amp in the first list and Desk in the second.
        FlexGrid& list = *dialog->VSFG_EquPath[end];
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(end + 1, 0)).center());
    }
    ASSERT_EQ(dialog->Opt_equip[1]->text(), "FIND PATH between: Amp   and    Desk");
    // The test's own connection stands for the other program.
    db_->Execute("DELETE FROM TEQ WHERE G_TZZPC = " + QString::number(amp_), dao::dbFailOnError);

    ScriptedResponder responder;
    responder.expectMessage("Starting Equipment: Amp is no longer in the Database", vb::vbOK);
    // Button 0 is Ok. The refusal leaves the dialog open with OCreateQZF false, so another start
    // can still be chosen.
    click(dialog->cmd_action[0]);
    responder.verifyAllShown();
    EXPECT_FALSE(dialog->OCreateQZF);
    EXPECT_TRUE(dialog->isVisible());
}

// Every entry of the path page's two lists shows whole, the lists side by side within the page.
TEST_F(AssistantTest, ThePathListsShowEachEntryWhole)
{
    addInstallation();
    const auto dialog = open(3);
    click(dialog->Opt_equip[1]);
    QComboBox* depth = dialog->cmb_bfs_depth;
    QComboBox* option = dialog->cmb_BFS_Option;
    // Geometry counts only once the lists are shown, as a hidden widget need not have its final
    // size yet.
    ASSERT_TRUE(depth->isVisible() && option->isVisible());
    for (QComboBox* list : {depth, option}) {
        for (int entry = 0; entry < list->count(); ++entry) {
            // The style option is filled by hand, so that entries other than the current one can
            // be measured too. The edit field is the part of the box left for text beside the
            // arrow.
            QStyleOptionComboBox style;
            style.initFrom(list);
            style.currentText = list->itemText(entry);
            const QRect field =
                list->style()->subControlRect(QStyle::CC_ComboBox, &style, QStyle::SC_ComboBoxEditField, list);
            EXPECT_GE(field.width(), list->fontMetrics().horizontalAdvance(style.currentText))
                << style.currentText.toStdString();
        }
    }
    EXPECT_LT(depth->geometry().right(), option->geometry().left());
    EXPECT_LE(option->geometry().right(), option->parentWidget()->width());
}

TEST_F(AssistantTest, SelectOptionsCommandsMarkSignalsThatHaveVirtuals)
{
    addInstallation();
    const auto dialog = open(1);
    // The command is called directly with a button and an entry of its popup, so no popup has to
    // be answered.
    dialog->SignalCommand(9, 3);  // "Select 'Select Options'"
    // Column 6 holds the select option: 1 for the two members of [Stereo], 0 for Clock, which is
    // in no virtual signal, and blank for the virtual signal itself.
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 6), ElementsAre("1", "1", "0", ""));
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 2),
                ElementsAre("And Virtuals: [Stereo]", "And Virtuals: [Stereo]", "", "Audio L, audio R"));
    dialog->SignalCommand(9, 5);  // "Select Virtual Signals"
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 0), ElementsAre("False", "False", "False", "True"));
    // The blank entry must change nothing, so the ticks expected are those of the step before.
    dialog->SignalCommand(10, 3);  // the blank entry of "Reverse ..."
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 0), ElementsAre("False", "False", "False", "True"));
    dialog->SignalCommand(8, 3);  // "Clear Signal 'Select Options'"
    // Clearing the select options takes the "And Virtuals" texts away, while the virtual signal
    // keeps its list of members.
    EXPECT_THAT(column(*dialog->VSFG_Sigs, 2), ElementsAre("", "", "", "Audio L, audio R"));
}

// The Selected cells of both lists show as tick boxes, not as the words behind them, and a
// click in one switches it; the heading keeps its caption.
TEST_F(AssistantTest, SelectedCellsAreTickBoxesThatAClickSwitches)
{
    addInstallation();
    const auto dialog = open(1);
    click(dialog->opt_sigFilt[1]);
    dialog->C1Tab_Assist->setCurrentIndex(2);
    click(dialog->opt_equipFilt[1]);
    for (FlexGrid* grid : {dialog->VSFG_Sigs, dialog->VSFG_Equip}) {
        // A click reaches a grid only while its page is the one shown, so each grid's page is
        // brought to the front first.
        dialog->C1Tab_Assist->setCurrentWidget(grid->parentWidget());
        QAbstractItemModel& model = *grid->model();
        const QModelIndex tick = model.index(1, 0);
        // The tick is read through the check-state role, from which the view draws the box. The
        // cell's text must agree with it before and after the click, as other tests and the
        // commands work on that text.
        const auto ticked = [&] { return model.data(tick, Qt::CheckStateRole).toInt() == Qt::Checked; };
        EXPECT_EQ(model.data(tick, Qt::DisplayRole).toString(), "") << grid->objectName().toStdString();
        EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "Selected");
        const bool before = ticked();
        EXPECT_EQ(before, grid->TextMatrix(1, 0) == "True");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(tick).center());
        EXPECT_NE(ticked(), before) << grid->objectName().toStdString();
        EXPECT_EQ(grid->TextMatrix(1, 0), before ? "False" : "True");
    }
}

TEST_F(AssistantTest, OkRunsTheStepsAndStoresTheCodeAndSummary)
{
    addInstallation();
    const auto dialog = open(1);
    click(dialog->opt_sigFilt[1]);
    // Row 3 is Clock, after Audio L and audio R. One of the two cables carries it, so one remains
    // and one is rejected.
    dialog->VSFG_Sigs->setTextMatrix(3, 0, "True");  // Clock
    click(dialog->opt_hide_dim[1]);
    click(dialog->cmd_action[0]);
    EXPECT_TRUE(dialog->OCreateQZF);
    EXPECT_FALSE(dialog->isVisible());
    // The first letter follows the hide or dim choice: H here, after option 1 was clicked, and D
    // in the next test, which leaves the option alone.
    EXPECT_EQ(gDBSlots[0].FFMSG, "HNFF");
    // The new summary replaces the stored one; had it been added on, "before" would still follow
    // the heading.
    EXPECT_TRUE(gDBSlots[0].FFFINF.startsWith("Settings:\r\n   * Signal Filter ON:"));
    EXPECT_TRUE(gDBSlots[0].FFFINF.contains("   * 1 Cables REJECTED\r\n   * 1 Cables out of 2 remain"));
    EXPECT_EQ(gDBSlots[0].SSM, 1);
    EXPECT_EQ(gDBSlots[0].DZZSFDM, 1);
}

// Esc and the close box reach the dialog while its steps yield to the message loop: the run goes
// on over its connection to the end, and the dialog closes as after any completed run.
TEST_F(AssistantTest, NothingEndsTheDialogWhileItsRunLasts)
{
    addInstallation();
    // The events are posted, not sent, so they wait in the queue until the run started by Ok
    // yields to the message loop.
    const auto escape = [](QWidget* dialog) {
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    const auto closeBox = [](QWidget* dialog) { QCoreApplication::postEvent(dialog, new QCloseEvent); };
    for (const auto& endFromOutside :
         {std::function<void(QWidget*)>(escape), std::function<void(QWidget*)>(closeBox)}) {
        // The code is cleared in each round, or the second could pass on what the first one
        // stored.
        gDBSlots[0].FFMSG.clear();
        const auto dialog = open(1);
        click(dialog->opt_sigFilt[1]);
        dialog->VSFG_Sigs->setTextMatrix(3, 0, "True");
        endFromOutside(dialog.get());
        click(dialog->cmd_action[0]);
        EXPECT_TRUE(dialog->OCreateQZF);
        // Esc would have ended the dialog as rejected, so Accepted shows that the run closed it.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(gDBSlots[0].FFMSG, "DNFF");
        EXPECT_TRUE(gDBSlots[0].FFFINF.contains("   * 1 Cables out of 2 remain"));
        EXPECT_THAT(logLines(), ::testing::IsEmpty());
    }
}

// Help's and Ok's access keys click their buttons a moment after the keys; Ok clicked meanwhile
// starts a run that lasts longer than that moment.  The delayed clicks find the dialog running:
// no second run starts, and nothing lets the dialog's connection go under the run.
TEST_F(AssistantTest, AccessKeysPressedJustBeforeOkNeitherRunAgainNorEndTheRun)
{
    addInstallation();
    // Cables left excluded by an earlier run: this run rewrites every mark, which takes a while.
    constexpr int kCables = 40000;
    // One recursive statement makes all 40,000 rows, much faster than adding them one by one. They
    // run from Amp to Desk and carry Clock, with both exclusion marks at 1. The number has to keep
    // the run above the 150 ms asserted below, so a much faster machine may need more.
    db_->connection().exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZST, LZZEXCL, LZZEXCL_T) "
                       "SELECT 'C' || i, %2, %3, 1, %4, 1, 1 FROM n")
            .arg(kCables)
            .arg(amp_)
            .arg(desk_)
            .arg(clock_));
    rebuild();
    ScriptedResponder prompts;
    // The test is about clicks and not about prompts, so any message may come up and is answered
    // without holding up the run.
    prompts.allowAnyMessage();
    const auto dialog = open(1);
    QApplication::setActiveWindow(dialog.get());
    int runs = 0;
    // The signal fires for each click that Ok accepts, from the mouse or from its access key, so a
    // total of 1 means that the delayed click had no effect.
    QObject::connect(dialog->cmd_action[0], &QPushButton::clicked, [&runs] { ++runs; });
    QTest::keyClick(dialog.get(), Qt::Key_H, Qt::AltModifier);
    QTest::keyClick(dialog.get(), Qt::Key_O, Qt::AltModifier);
    QElapsedTimer clock;
    clock.start();
    click(dialog->cmd_action[0]);
    // The keys click their buttons 100 ms after them.
    ASSERT_GT(clock.elapsed(), 150) << "the run outlasts the keys' delay";
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog->OCreateQZF);
    EXPECT_FALSE(dialog->isVisible());
    // The total is the 40,000 cables made here and the two of addInstallation, 40,002.
    EXPECT_TRUE(gDBSlots[0].FFFINF.contains(QStringLiteral("out of %1 remain").arg(kCables + 2)));
    EXPECT_THAT(logLines(), ::testing::IsEmpty());
}

// With no equipment the stored EQSE goes from 1 to 0, and on both equipment pages option 0 is
// disabled and option 1 hidden. The signal filter does not depend on equipment and stays
// available.
TEST_F(AssistantTest, ADatabaseWithoutEquipmentOffersNoEquipmentOptions)
{
    addSignal("Clock");
    gDBSlots[0].EQSE = 1;
    const auto dialog = open(3);
    EXPECT_EQ(gDBSlots[0].EQSE, 0);
    EXPECT_FALSE(dialog->Opt_equip[0]->isEnabled());
    EXPECT_TRUE(dialog->Opt_equip[0]->isChecked());
    EXPECT_TRUE(dialog->Opt_equip[1]->isHidden());
    EXPECT_FALSE(dialog->opt_equipFilt[0]->isEnabled());
    // isHidden asks for the widget's own state. isVisible would be false here in any case, as this
    // option lies on a page that is not shown.
    EXPECT_TRUE(dialog->opt_equipFilt[1]->isHidden());
    EXPECT_TRUE(dialog->opt_sigFilt[0]->isEnabled());
}

// A start wired to the end over one cable, and a path over an equipment and a cable that are no
// longer in their tables.
TEST_F(AssistantTest, PathListsRunFromTheStartAndAllPathsHaveAColumnEach)
{
    // The names test the clean-up for display: "  Start " is listed as "Start", an empty name as a
    // single blank, and the cable " C-1 " as "C-1" behind an indent of two blanks.
    const qint32 s = addEquipment("  Start ");
    const qint32 m = addEquipment("");
    const qint32 e = addEquipment("End");
    const qint32 se = addCable(s, e, kAtoB, 0, " C-1 ");
    paths_.IBFS_FromEqu = "Start";
    paths_.IBFS_ToEqu = "End";
    // Parent() counts from 1, so start, unnamed item, end and the key 999, which has no row,
    // become records 1 to 4.
    for (const qint32 key : {s, m, e, 999}) {
        OEqTreeParent record;
        record.ToEquipPC = key;
        record.MyIndex = qint32(paths_.IBFS_c_equ_parent.size()) + 1;
        paths_.IBFS_c_equ_parent.push_back(record);
    }
    // A path is linked backwards: each record names its parent for a given pass, and the index set
    // below for the pass is the end, where the walk begins. The same record can have another
    // parent in another pass, as record 3 has here.
    paths_.Parent(3).setEqu_Parent(0, 1);  // pass 0: start, end
    paths_.Parent(3).setCablePCToHere(0, se);
    paths_.Parent(2).setEqu_Parent(1, 1);  // pass 1: start, unnamed, end; the second cable is gone
    paths_.Parent(2).setCablePCToHere(1, se);
    paths_.Parent(3).setEqu_Parent(1, 2);
    paths_.Parent(3).setCablePCToHere(1, 4711);
    paths_.Parent(4).setEqu_Parent(2, 1);  // pass 2: start, missing equipment, end
    paths_.Parent(4).setCablePCToHere(2, se);
    paths_.Parent(3).setEqu_Parent(2, 4);
    paths_.I_SetBFS_Index(0, 3);
    paths_.I_SetBFS_Index(1, 3);
    paths_.I_SetBFS_Index(2, 3);
    // This is the number of the last pass, counted from 0, so 2 means three paths.
    paths_.IBFS_Curr_BFSDepth = 2;
    paths_.IBFS_ShowResult = true;
    EXPECT_EQ(paths_.PathCount(), 3);

    dao::RecordsetPtr equipment = db_->OpenRecordset("TEQ", dao::dbOpenDynaset);
    dao::RecordsetPtr cables = db_->OpenRecordset("A", dao::dbOpenDynaset);
    QListWidget list;
    QLabel message;
    // Writes each entry as text=data, where the data is the key of the equipment or cable, or -1
    // for a cable that cannot be found.
    const auto texts = [&list] {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items << list.item(i)->text() + "=" + list.item(i)->data(Qt::UserRole).toString();
        return items;
    };
    ASSERT_TRUE(DumpDFSPath(paths_, 0, equipment.get(), cables.get(), s, list, message));
    EXPECT_THAT(texts(),
                ElementsAre(QString("Start=%1").arg(s), QString("  C-1=%1").arg(se), QString("End=%1").arg(e)));
    EXPECT_EQ(message.text(), "From: Start\r\nTo: End");
    ASSERT_TRUE(DumpDFSPath(paths_, 1, equipment.get(), cables.get(), s, list, message));
    // Pass 1 runs over records 1, 2 and 3. Cable 4711 has no row, yet it keeps its place in the
    // list, so equipment and cables still alternate.
    EXPECT_THAT(texts(), ElementsAre(QString("Start=%1").arg(s), QString("  C-1=%1").arg(se), QString(" =%1").arg(m),
                                     "  Cable ID Not Available=-1", QString("End=%1").arg(e)));
    ASSERT_TRUE(DumpDFSPath(paths_, 2, equipment.get(), cables.get(), s, list, message));
    // Pass 2 runs over records 1, 4 and 3. Key 999 has no row and gets no entry, and the cable
    // leading to it is left out too. The cable from there to the end was never set, hence the one
    // entry not available.
    EXPECT_THAT(texts(),
                ElementsAre(QString("Start=%1").arg(s), "  Cable ID Not Available=-1", QString("End=%1").arg(e)));
    EXPECT_FALSE(DumpDFSPath(paths_, 0, nullptr, cables.get(), s, list, message));

    FlexGrid grid;
    // The callback refills the list for each pass, and the grid copies it into that pass's column.
    // At the end the list is filled once more, for pass 1, the chosen one.
    BFSAllGridFill(grid, list, paths_.PathCount(), 1,
                   [&](int pass) { DumpDFSPath(paths_, pass, equipment.get(), cables.get(), s, list, message); });
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Path: 1");
    EXPECT_EQ(grid.TextMatrix(0, 3), "Path: 3");
    // The longest path has five entries, and the heading makes six rows. Pass 0 has three entries,
    // so its End stands in row 3 of column 1.
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.TextMatrix(5, 2), "End");
    EXPECT_EQ(grid.TextMatrix(3, 1), "End");
    EXPECT_EQ(grid.ColComboList(2), "...");
    EXPECT_EQ(list.count(), 5);  // the chosen path again

    // Grid positions count the heading row and the first column, results do not: row 2, column 3
    // is item 1 of path 2.
    EXPECT_EQ(BFSAllCellPick(2, 3, 3).path, 2);
    EXPECT_EQ(BFSAllCellPick(2, 3, 3).item, 1);
    // The heading row, the first column and a column beyond the three paths belong to no path and
    // give -1.
    for (const auto& [row, col] : {std::pair{0, 1}, {1, 0}, {1, 4}})
        EXPECT_EQ(BFSAllCellPick(row, col, 3).path, -1);
}

TEST_F(AssistantTest, TheAllPathsPanelFollowsTheSchematicGrid)
{
    QWidget window;
    QWidget schematic(&window);
    QWidget panel(&window);
    FlexGrid grid(&panel);
    QWidget close(&panel);
    schematic.setGeometry(0, 0, TwipsToPixelsX(12000), TwipsToPixelsY(6000));
    panel.setGeometry(0, 0, 10, 10);
    grid.setGeometry(TwipsToPixelsX(120), TwipsToPixelsY(120), 10, 10);
    close.setGeometry(0, 0, TwipsToPixelsX(1000), TwipsToPixelsY(400));
    grid.setCols(3);
    for (int col = 0; col < 3; ++col)
        grid.setColWidth(col, 1000);
    grid.setColWidth(0, 300);
    BFSAllPanelResize(schematic, panel, grid, close);
    // In twips: two margins of 120, columns of 300, 1000 and 1000, and 300 more make about 2840,
    // so the panel starts near 9160 of 12000. The column widths are read back because the grid may
    // round them to whole pixels; the 30 allowed below is two pixels at 96 dpi.
    const int width = 2 * 120 + grid.ColWidth(0) + grid.ColWidth(1) + grid.ColWidth(2) + 300;
    EXPECT_NEAR(PixelsToTwipsX(panel.x()), 12000 - width, 30);
    EXPECT_NEAR(PixelsToTwipsX(panel.width()), width, 30);
    EXPECT_NEAR(PixelsToTwipsY(panel.height()), 6000, 30);
    EXPECT_NEAR(PixelsToTwipsY(close.y()), 6000 - 100 - 400, 30);
    // The close button starts at 5500. The grid runs from 120 for 5280 twips and so ends at 5400,
    // 100 above the button.
    EXPECT_NEAR(PixelsToTwipsY(grid.height()), 6000 - 500 - 120 - 100, 30);

    // A grid no more than 500 twips high leaves the height as it was.
    schematic.resize(schematic.width(), TwipsToPixelsY(400));
    // A height that the calculation would not give, so an untouched panel can be told from a
    // resized one.
    panel.resize(panel.width(), 33);
    BFSAllPanelResize(schematic, panel, grid, close);
    EXPECT_EQ(panel.height(), 33);
}

}  // namespace
