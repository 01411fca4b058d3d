#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>

#include "core/ChildCommands.h"
#include "core/data/M_SlotRecord.h"
#include "equipment/m_equipment.h"
#include "labelrows/M_CLFields.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/grid/F_CLGridConnect.h"
#include "labels/grid/F_CLGridFloat.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"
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
        TriggerCommand(*grid_, Command::AllowEdit);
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
    // Keys typed one by one into `field`, and into the type-ahead editor once one has opened it.
    void typeInto(QWidget* field, const QString& text)
    {
        for (const QChar character : text)
            QTest::keyClick(typingTarget(field), character.toLatin1());
    }
    QWidget* typingTarget(QWidget* field)
    {
        const CLFloatEditors* editors = grid_->findChild<CLFloatEditors*>();
        return editors && editors->isOpen() ? editors->txt_float : field;
    }
    void clickCell(int column)
    {
        DBGrid& g = *grid_->TDbG_MLabs;
        const QModelIndex cell = g.gridModel()->index(g.currentRecord(), column);
        g.scrollTo(cell);
        const QRect rect = g.visualRect(cell);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 4, rect.center().y()));
    }
    // Clicks the shown part of the current row's cell of the first column that lies partly
    // outside the grid, which scrolls it into view; its column.
    int clickPartlyShownCell()
    {
        DBGrid& g = *grid_->TDbG_MLabs;
        const QRect shown = g.viewport()->rect();
        for (int column = 0; column < g.gridModel()->columnCount(); ++column) {
            const QRect rect = g.visualRect(g.gridModel()->index(g.currentRecord(), column));
            if (rect.left() < shown.right() && rect.right() > shown.right()) {
                QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 2, rect.center().y()));
                return column;
            }
        }
        return -1;
    }

    F_CLGrid* grid_ = nullptr;
    qint32 rack_ = 0;
};

// The connection panel of the label the grid opens on, and of the next one the user goes to, shows
// each end's equipment in its colours with its port usage and the signal in its colours.
TEST_F(GridEndsTest, ThePanelShowsTheEndsAndSignalOfTheLabelOpenedOnAndOfTheNext)
{
    db->Execute("INSERT INTO TEQ (TEQNA, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES ('RACK2', 0, 3, 0, 65280, 255)",
                dao::dbFailOnError);
    const qint32 rack2 = scalar(*db, "SELECT max(G_TZZPC) FROM TEQ").toInt();
    db->Execute("INSERT INTO SD_ (NA, AC, BC) VALUES ('Video', 16711680, 65535)", dao::dbFailOnError);
    const qint32 video = scalar(*db, "SELECT max(G_TZZPC) FROM SD_").toInt();
    const qint32 first = scalar(*db, "SELECT min(G_TZZPC) FROM A").toInt();
    db->Execute(QStringLiteral("UPDATE A SET LZZAPPI = %1, LZZBPPI = %2, LZZST = %3, LZZPDIR = 1 WHERE G_TZZPC = %4")
                    .arg(rack_)
                    .arg(rack2)
                    .arg(video)
                    .arg(first),
                dao::dbFailOnError);
    db->Execute(
        QStringLiteral("UPDATE A SET LZZAPPI = %1, LZZBPPI = 0, LZZST = 0 WHERE G_TZZPC <> %2").arg(rack2).arg(first),
        dao::dbFailOnError);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(grid_->parentWidget()))
        frame->close();
    QApplication::processEvents();
    gDBSlots[kSlot].LLABPC = first;
    grid_ = openGrid(true);
    ASSERT_EQ(grid_->editState().OCurrentPC, first);

    const auto base = [this](int field) { return panel()->fieldBox(field)->palette().color(QPalette::Base); };
    // Everything the panel shows: the boxes' texts and colours, and the usage grids' cells.
    const auto shown = [&] {
        QStringList seen;
        for (int field : {0, 6, 7})
            seen << panel()->fieldBox(field)->text() << base(field).name()
                 << panel()->fieldBox(field)->palette().color(QPalette::Text).name();
        for (int end : {0, 1})
            for (int row : {0, 1})
                for (int col = 0; col < 3; ++col)
                    seen << panel()->connectsGrid(end)->TextMatrix(row, col)
                         << panel()
                                ->connectsGrid(end)
                                ->Cell(FlexCellSetting::BackColor, row, col)
                                .value<QColor>()
                                .name();
        return seen;
    };
    const auto move = [this](Qt::Key key) {
        grid_->TDbG_MLabs->setFocus();
        QTest::keyClick(grid_->TDbG_MLabs, key);
        QApplication::processEvents();
    };
    EXPECT_EQ(panel()->fieldBox(0)->text(), "RACK1");
    EXPECT_EQ(base(0), VbColorToQColor(255));
    EXPECT_EQ(panel()->fieldBox(7)->text(), "RACK2");
    EXPECT_EQ(base(7), VbColorToQColor(65280));
    EXPECT_EQ(panel()->connectsGrid(1)->TextMatrix(0, 1), "Outputs");
    EXPECT_EQ(panel()->fieldBox(6)->text(), "Video");
    EXPECT_EQ(base(6), VbColorToQColor(65535));
    const QStringList opened = shown();

    move(Qt::Key_Down);
    ASSERT_NE(grid_->editState().OCurrentPC, first);
    EXPECT_EQ(panel()->fieldBox(0)->text(), "RACK2");
    EXPECT_EQ(base(0), VbColorToQColor(65280));
    EXPECT_EQ(panel()->fieldBox(7)->text(), "");
    EXPECT_EQ(base(7), VbColorToQColor(kEQNoEquipColour));
    EXPECT_EQ(base(6), VbColorToQColor(kEQNoEquipColour));

    move(Qt::Key_Up);
    ASSERT_EQ(grid_->editState().OCurrentPC, first);
    EXPECT_EQ(shown(), opened) << "the label opened on shows as when it is gone back to";
}

struct GridEndsCase {
    int column;
    const char* typed;
    const char* field;
    const char* table;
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

// An end tied by typing a name while one write of the save fails, each write in turn: the label's
// end and its adjacency rows are both as before or both new.
TEST_F(GridEndsTest, AnEndTiedOnAFailingDiskLeavesTheLabelAndItsAdjacencyRowsBothOldOrBothNew)
{
    db->Execute("INSERT INTO TEQ (TEQNA, TEQIN, TEQOUT, TEQBI, TEQEQBC, TEQEQFC) VALUES ('RACK2', 0, 0, 4, 255, 0)",
                dao::dbFailOnError);
    const qint32 racks[2] = {rack_, scalar(*db, "SELECT max(G_TZZPC) FROM TEQ").toInt()};
    ScriptedResponder responder;
    responder.allowAnyMessage();
    expectEndTiesWholeOnFailingDisks(
        grid_->editState().OCurrentPC, racks, [&](int rack) { enter(openEditor(0), QString("rack%1").arg(rack + 1)); },
        [&] {
            ASSERT_TRUE(grid_->labelDatabase()->isOpen());
            if (grid_->editState().DataChanged) {
                TriggerCommand(*grid_, Command::RecordUndo);
            }
        });
}

TEST_F(GridEndsTest, TheKeyThatOpensATypeAheadEditorIsItsFirstCharacter)
{
    DBGrid& g = *grid_->TDbG_MLabs;
    g.setCurrentIndex(g.gridModel()->index(1, 0));
    const qint32 label = grid_->editState().OCurrentPC;
    ASSERT_EQ(label, 2);
    ScriptedResponder responder;
    responder.expectMessage("Add : Patch Panel 1\r\n", vb::vbOK);
    responder.expectMessage("Add : Video 1\r\n", vb::vbOK);
    const GridEndsCase cases[] = {
        {0, "Patch Panel 1", "LZZAPPI", "SELECT G_TZZPC FROM TEQ WHERE TEQNA = 'Patch Panel 1'"},
        {6, "Video 1", "LZZST", "SELECT G_TZZPC FROM SD_ WHERE NA = 'Video 1'"},
        {7, "rack1", "LZZBPPI", "SELECT G_TZZPC FROM TEQ WHERE TEQNA = 'RACK1'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clickCell(c.column);
        typeInto(grid_->TDbG_MLabs, c.typed);
        QTest::keyClick(typingTarget(grid_->TDbG_MLabs), Qt::Key_Return);
        QApplication::processEvents();
        const qint32 stored = scalar(*db, c.table).toInt();
        EXPECT_GT(stored, 0);
        EXPECT_EQ(value(c.field, label).toInt(), stored);
        EXPECT_EQ(g.currentRecord(), 1) << "the grid stays on the label";
        EXPECT_EQ(grid_->editState().OCurrentPC, label);
    }
    responder.verifyAllShown();

    // A key typed into the panel's end box opens the editor with it too; a key the editor
    // refuses does not start its text.
    QLineEdit* box = panel()->fieldBox(0);
    QTest::mouseClick(box, Qt::LeftButton);
    typeInto(box, "rack1");
    QTest::keyClick(typingTarget(box), Qt::Key_Return);
    EXPECT_EQ(value("LZZAPPI", label).toInt(), rack_);
    EXPECT_EQ(CLFloatEditors::TypedStartText('\'', "RACK1"), "RACK1");
    EXPECT_EQ(CLFloatEditors::TypedStartText('P', "RACK1"), "P");
    EXPECT_EQ(CLFloatEditors::TypedStartText(8, "RACK1"), "RACK1");
}

TEST_F(GridEndsTest, TerminationBoxesFollowTheEditStateAndWriteTheGridCell)
{
    ASSERT_NE(panel(), nullptr);
    QLineEdit* box = panel()->fieldBox(1);
    const auto button = [this](int index) {
        return panel()->findChild<QToolButton*>(QStringLiteral("cmd_local(%1)").arg(index));
    };
    EXPECT_FALSE(box->isReadOnly());
    QTest::keyClicks(box, "T'1\"*?");
    EXPECT_EQ(grid_->TDbG_MLabs->Columns(1).Text(), "T1") << "the box refuses what the cell refuses";
    for (int index : {104, 107, 108})
        EXPECT_TRUE(button(index)->isVisible()) << index;
    TriggerCommand(*grid_, Command::AllowEdit);
    EXPECT_TRUE(box->isReadOnly());
    for (int index : {104, 107, 108})
        EXPECT_FALSE(button(index)->isVisible()) << index;
    TriggerCommand(*grid_, Command::AllowEdit);
    for (int index : {104, 107, 108})
        EXPECT_TRUE(button(index)->isVisible()) << index;
}

TEST_F(GridEndsTest, AClickOnAnotherPanelBoxClosesTheTypeAheadEditor)
{
    CLFloatEditors* editors = openEditor(0);
    ASSERT_NE(editors, nullptr);
    QTest::mouseClick(panel()->fieldBox(0), Qt::LeftButton);
    EXPECT_TRUE(editors->isOpen()) << "a click on its own box keeps it";
    for (int field : {1, 6, 7, 8}) {
        editors->FloatersHide();
        editors = openEditor(0);
        ASSERT_TRUE(editors->isOpen());
        QTest::mouseClick(panel()->fieldBox(field), Qt::LeftButton);
        EXPECT_FALSE(editors->isOpen()) << field;
    }
}

}  // namespace

// A name typed into a connection cell and left by a click on another cell of the same label is
// applied as Enter applies it, a known name at once and a new one once the user agrees.
TEST_F(GridEndsTest, ANameTypedAndLeftByAClickOnTheSameRowIsApplied)
{
    const qint32 label = grid_->editState().OCurrentPC;
    const CLFloatEditors* editors = openEditor(0);
    ASSERT_TRUE(editors->isOpen());
    typeInto(grid_->TDbG_MLabs, "\brack1");
    clickCell(4);
    QApplication::processEvents();
    EXPECT_FALSE(editors->isOpen());
    EXPECT_EQ(value("LZZAPPI", label).toInt(), rack_);

    ScriptedResponder responder;
    responder.expectMessage("Add : Rack 9", vb::vbOK);
    openEditor(7);
    typeInto(grid_->TDbG_MLabs, "\bRack 9");
    ASSERT_GT(clickPartlyShownCell(), 7) << "a click that scrolls the grid leaves the editor too";
    QApplication::processEvents();
    responder.verifyAllShown();
    const qint32 added = scalar(*db, "SELECT G_TZZPC FROM TEQ WHERE TEQNA = 'Rack 9'").toInt();
    EXPECT_GT(added, rack_);
    EXPECT_EQ(value("LZZBPPI", label).toInt(), added);
}

// A name typed into a connection cell and left by a click on another label's row ties the label
// it was typed on, not the one clicked, and the click's row becomes current.
TEST_F(GridEndsTest, ANameTypedAndLeftByAClickOnAnotherRowTiesTheLabelItWasTypedOn)
{
    DBGrid& g = *grid_->TDbG_MLabs;
    const qint32 typedOn = grid_->editState().OCurrentPC;
    ASSERT_EQ(g.currentRecord(), 0);
    const CLFloatEditors* editors = openEditor(7);
    ASSERT_TRUE(editors->isOpen());
    typeInto(&g, "\brack1");
    const QModelIndex other = g.gridModel()->index(1, 0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(other).center());
    QApplication::processEvents();
    EXPECT_FALSE(editors->isOpen());
    EXPECT_EQ(value("LZZBPPI", typedOn).toInt(), rack_);
    EXPECT_EQ(value("LZZBPPI", typedOn + 1).toInt(), 0);
    EXPECT_EQ(g.currentRecord(), 1);
}
