#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>

#include "core/M_SlotRecord.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridConnect.h"
#include "labels/grid/F_CLGridFloat.h"
#include "labels/grid/M_CLFields.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "shell/F_Main.h"
#include "support/LabelSlotTest.h"
#include "support/ScriptedResponder.h"

namespace {

// The label grid of a database of two labels and one equipment, in slot 1 of a shown main
// window, editing allowed: the ends are tied by typing into the grid's connection cells.
class GridEndsTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("ends.CLD", 2, true);
        db->Execute("INSERT INTO TEQ (TEQNA, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES ('RACK1', 0, 0, 4, 255, 0)",
                    dao::dbFailOnError);
        rack_ = scalar(*db, "SELECT max(G_TZZPC) FROM TEQ").toInt();
        grid_ = openGrid(true);
        qint16 allow = 3;
        grid_->FMR_Cmds(allow);
    }

    // A key typed into the current row's cell of `column` opens its type-ahead editor.
    CLFloatEditors* openEditor(int column)
    {
        grid_->TDbG_MLabs->setCol(column);
        grid_->TDbG_MLabs->setFocus();
        QWidget* target = grid_->TDbG_MLabs->editorWidget() ? grid_->TDbG_MLabs->editorWidget() : grid_->TDbG_MLabs;
        QTest::keyClick(target, 'x');
        return grid_->findChild<CLFloatEditors*>();
    }
    void enter(CLFloatEditors* editors, const QString& text)
    {
        editors->txt_float->setText(text);
        QTest::keyClick(editors->txt_float, Qt::Key_Return);
        QApplication::processEvents();
    }
    int adjacencyRows(qint32 cable)
    {
        return scalar(*db, "SELECT count(*) FROM TEAL_ WHERE CPC = " + QString::number(cable)).toInt();
    }
    CLConnectPanel* panel() { return grid_->findChild<CLConnectPanel*>(); }

    F_CLGrid* grid_ = nullptr;
    qint32 rack_ = 0;
};

TEST_F(GridEndsTest, TypingANameTiesTheEndAndThePanelAndAdjacencyFollow)
{
    const qint32 label = grid_->editState().OCurrentPC;
    ASSERT_GT(label, 0);
    CLFloatEditors* editors = openEditor(0);
    ASSERT_NE(editors, nullptr);
    ASSERT_TRUE(editors->isOpen());
    enter(editors, "rack1");
    EXPECT_FALSE(editors->isOpen());
    EXPECT_EQ(value("LZZAPPI", label).toInt(), rack_);
    EXPECT_EQ(adjacencyRows(label), 2);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->fieldBox(0)->text(), "RACK1");
    EXPECT_EQ(panel()->connectsGrid(0)->TextMatrix(1, 2), "1 [4]");

    const qint32 equipmentAdded = gSyncCounters[kSlot].C[8];
    ScriptedResponder responder;
    responder.expectMessage("Add : O'Neil [B]*", vb::vbOK);
    editors = openEditor(7);
    enter(editors, "O'Neil [B]*");
    responder.verifyAllShown();
    const qint32 added = scalar(*db, "SELECT G_TZZPC FROM TEQ WHERE TEQNA = 'O''Neil [B]*'").toInt();
    EXPECT_GT(added, rack_);
    EXPECT_EQ(value("LZZBPPI", label).toInt(), added);
    EXPECT_EQ(gSyncCounters[kSlot].C[8], equipmentAdded + 1);
    EXPECT_EQ(panel()->fieldBox(7)->text(), "O'Neil [B]*");
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM TEAL_ WHERE REPC = " + QString::number(added)).toInt(), 1);
}

TEST_F(GridEndsTest, TerminationBoxesFollowTheEditStateAndWriteTheGridCell)
{
    ASSERT_NE(panel(), nullptr);
    QLineEdit* box = panel()->fieldBox(1);
    EXPECT_FALSE(box->isReadOnly());
    QTest::keyClicks(box, "T1");
    EXPECT_EQ(grid_->TDbG_MLabs->Columns(1).Text(), "T1");
    qint16 allow = 3;
    grid_->FMR_Cmds(allow);
    EXPECT_TRUE(box->isReadOnly());
}

}  // namespace
