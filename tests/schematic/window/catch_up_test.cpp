#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>

#include "SchemWindowFixture.h"
#include "core/ChildCommands.h"
#include "platform/dao/Connection.h"
#include "platform/dao/DBEngine.h"
#include "labels/base/FM_AddLab.h"
#include "labels/base/FM_DelLab.h"
#include "labels/grid/F_CLGrid.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "schematic/window/fm_schprt.h"
#include "session/M_SlotWindows.h"
#include "support/ModalAnswer.h"
#include "support/PopupAnswer.h"
#include "support/ScriptedResponder.h"

namespace {

// The centre C fed by S and feeding D, drawn in the close-up view, and what the user does to it
// in other windows and what other programs do to its file.
class SchemCatchUp : public SchemWindowTest {
protected:
    void SetUp() override
    {
        SchemWindowTest::SetUp();
        fillSlotAfterStart();
        DBSlotInfo& slot = gDBSlots[kSlot];
        slot.PUZZAA = slot.PUZZAE = slot.PUZZAD = -1;
        c = addEquipment("C");
        s = addEquipment("S");
        d = addEquipment("D");
        sc = addCable({.endA = s, .endB = c, .id = "SC"});
        cd = addCable({.endA = c, .endB = d, .id = "CD"});
        rebuild();
    }
    // Opens the label grid beside the drawing and waits for its rows.
    F_CLGrid& openGrid()
    {
        DBShowWIn(kSlot, kKindLabelGrid);
        auto* labels = qobject_cast<F_CLGrid*>(gSlotForms[kSlot].LabelGrid.data());
        EXPECT_TRUE(labels);
        EXPECT_TRUE(QTest::qWaitFor([labels] { return labels->TDbG_MLabs->gridModel()->rowCount() >= 2; }, 10000));
        return *labels;
    }
    void activate(QWidget& window)
    {
        QApplication::setActiveWindow(main.get());
        main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window.parentWidget()));
        QApplication::processEvents();
    }
    // Makes the grid's current row the label `cable`'s, with the focus in the grid.
    void goToLabel(F_CLGrid& labels, qint32 cable)
    {
        activate(labels);
        DBGrid& grid = *labels.TDbG_MLabs;
        for (int row = 0; row < grid.gridModel()->rowCount(); ++row) {
            grid.setCurrentIndex(grid.gridModel()->index(row, 1));
            if (labels.Dat_Labs->Recordset()->Fields("G_TZZPC").Value().toInt() == cable)
                break;
        }
        ASSERT_EQ(labels.Dat_Labs->Recordset()->Fields("G_TZZPC").Value().toInt(), cable);
        grid.setFocus();
    }
    // Runs `sql` through a connection of its own, as another copy of the program writing the
    // file would.
    void writeAsAnotherProgram(const QString& sql)
    {
        const dao::DatabasePtr other = dao::DBEngine().Workspaces(0).OpenDatabase(path("schem.CLD"), false, false);
        other->connection().exec(sql);
        other->Close();
    }
    // The next Add Copy adds one copy; the next delete marks the label deleted.
    static void answerOneCopy()
    {
        WhenModal<FM_AddLab>([](FM_AddLab& add) {
            add.Txt_AddCount->setText("1");
            QTest::mouseClick(add.Cmd_Actions[0], Qt::LeftButton);
        });
    }
    static void answerMarkDeleted()
    {
        WhenModal<FM_DelLab>([](FM_DelLab& dialog) {
            QTest::mouseClick(dialog.Opt_Delete[0], Qt::LeftButton, {}, QPoint(8, dialog.Opt_Delete[0]->height() / 2));
            QTest::mouseClick(dialog.Opt_DelOpt[0], Qt::LeftButton, {}, QPoint(8, dialog.Opt_DelOpt[0]->height() / 2));
            QTest::mouseClick(dialog.Cmd_Actions[0], Qt::LeftButton);
        });
    }
    // Undeletes the current label of the active window from the Record menu.
    void unDeleteFromMenu()
    {
        QAction* unDelete = main->commandAction(Command::UnDelete);
        ASSERT_TRUE(unDelete->isEnabled());
        unDelete->trigger();
    }
    QString ends(qint32 cable)
    {
        return scalar(*db_, "SELECT LZZAPPI || ' ' || LZZBPPI || ' ' || LZZPDIR FROM A WHERE G_TZZPC = "
                                + QString::number(cable))
            .toString();
    }

    qint32 c = 0, s = 0, d = 0;
    qint32 sc = 0, cd = 0;
};

// A copy of a drawn cable added in the label grid (Ctrl+Y), and a drawn cable marked deleted and
// then undeleted there, are drawn as the file holds them at the schematic's next activation.
TEST_F(SchemCatchUp, CablesAddedAndUndeletedInTheLabelGridAreDrawnAtTheNextActivation)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    openWindow();
    F_CLGrid& labels = openGrid();

    goToLabel(labels, sc);
    answerOneCopy();
    QTest::keyClick(labels.TDbG_MLabs, Qt::Key_Y, Qt::ControlModifier);
    const qint32 copy = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    ASSERT_GT(copy, cd);
    ASSERT_EQ(ends(copy), ends(sc));
    activate(*window);
    EXPECT_GT(rowOf("DCI_E1_E0_CAB_", copy), 0) << "the added copy is not drawn";

    goToLabel(labels, cd);
    answerMarkDeleted();
    QTest::keyClick(labels.TDbG_MLabs, Qt::Key_D, Qt::ControlModifier);
    activate(*window);
    ASSERT_EQ(rowOf("DCI_E0_E4_CAB_", cd), -1);

    goToLabel(labels, cd);
    unDeleteFromMenu();
    ASSERT_EQ(scalar(*db_, "SELECT COUNT(*) FROM TEAL_ WHERE CPC = " + QString::number(cd)).toInt(), 2);
    activate(*window);
    EXPECT_GT(rowOf("DCI_E0_E4_CAB_", cd), 0) << "the undeleted cable is not drawn";
}

// The same from the single-label window: a copy of the label shown (Ctrl+Y).
TEST_F(SchemCatchUp, ACableAddedInTheSingleLabelWindowIsDrawnAtTheNextActivation)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage(vb::vbYes);
    openWindow();
    gDBSlots[kSlot].LabelLocatePending = sc;
    DBShowWIn(kSlot, kKindSingleLabel);
    QWidget* single = gSlotForms[kSlot].SingleLabel.data();
    ASSERT_TRUE(single);
    activate(*single);
    const qint32 before = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    answerOneCopy();
    QTest::keyClick(single, Qt::Key_Y, Qt::ControlModifier);
    const qint32 copy = scalar(*db_, "SELECT MAX(G_TZZPC) FROM A").toInt();
    ASSERT_GT(copy, before);
    ASSERT_EQ(ends(copy), ends(sc));
    activate(*window);
    EXPECT_GT(rowOf("DCI_E1_E0_CAB_", copy), 0) << "the added copy is not drawn";
}

// Changes another program makes to the file are drawn at the next activation: a cable added at
// the centre and a drawn cable marked deleted.  Before that activation a cable edit from the
// drawing on the cable it deleted writes nothing and says why; a centre it deleted leaves no
// drawing and no "Creating Zepora" over it.
TEST_F(SchemCatchUp, AnotherProgramsChangesAreDrawnAndItsDeletedCableIsNotEdited)
{
    ScriptedResponder prompts;
    prompts.allowAnyMessage();
    openWindow();
    F_CLGrid& labels = openGrid();
    activate(*window);
    window->view().setEditMode(-1);

    const QString key = QString::number(sc);
    writeAsAnotherProgram("UPDATE A SET LZZDE = 1 WHERE G_TZZPC = " + key + "; DELETE FROM TEAL_ WHERE CPC = " + key);
    clickCell(rowOf("DCI_E1_E0_CAB_", sc), "E1E0_A4");
    ASSERT_EQ(window->SelectionCode(), "F6");
    const QString before = ends(sc);
    AnswerPopup(6, [](QMenu* menu) { EXPECT_TRUE(PopupShownItems(menu).contains("S&wap Ends of Cable")); });
    QTest::mouseClick(window->cmd_opt, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ends(sc), before) << "the swap was written into the deleted label";
    EXPECT_EQ(scalar(*db_, "SELECT IFNULL(G_TZZV, 0) FROM A WHERE G_TZZPC = " + key).toInt(), 0);
    EXPECT_TRUE(prompt().contains("deleted by another user")) << prompt().toStdString();
    EXPECT_EQ(rowOf("DCI_E1_E0_CAB_", sc), -1);

    // A new cable from S into the centre, with its adjacency rows, as another copy writes them.
    const QString from = QString::number(s), to = QString::number(c);
    writeAsAnotherProgram(
        "INSERT INTO A (G_TZZPC, LZZIC, LZZAPPI, LZZBPPI, LZZPDIR, LZZPS, LZZEXCL, LZZEXCL_T, LZZDE) "
        "VALUES (50, 'NEW', "
        + from + ", " + to + ", 1, 0, 0, 0, 0); INSERT INTO TEAL_ (REPC, OEPC, CPC, LFLG) VALUES (" + from + ", " + to
        + ", 50, 0), (" + to + ", " + from + ", 50, 0)");
    activate(labels);
    activate(*window);
    EXPECT_GT(rowOf("DCI_E1_E0_CAB_", 50), 0) << "another program's cable is not drawn";

    writeAsAnotherProgram("DELETE FROM TEQ WHERE G_TZZPC = " + to);
    activate(labels);
    clearPrompt();
    activate(*window);
    EXPECT_FALSE(drawing().isVisible());
    EXPECT_NE(prompt(), "Creating Zepora");
    EXPECT_FALSE(prompt().isEmpty());
}

// Ctrl+P, with the focus in the drawing, and File > Print open the drawing's print dialog.
TEST_F(SchemCatchUp, CtrlPAndFilePrintPrintTheDrawing)
{
    openWindow();
    QAction* print = main->commandAction(Command::PrintLabels);
    EXPECT_TRUE(print->isEnabled());
    int shown = 0;
    const auto answer = [&shown](fm_schprt& dialog) {
        ++shown;
        dialog.reject();
    };
    WhenModal<fm_schprt>(answer);
    QApplication::setActiveWindow(main.get());
    drawing().setFocus();
    QTest::keyClick(&drawing(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(shown, 1);
    WhenModal<fm_schprt>(answer);
    print->trigger();
    QTRY_COMPARE(shown, 2);
}

}  // namespace
