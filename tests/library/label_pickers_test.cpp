/*
 * Drives the pick lists for layouts and attributes from both places that open them, the cell
 * buttons of the label grid and the buttons of the single-label window. A click leads to a popup
 * menu and then to a modal list, and control does not come back to the test in between. The
 * answers to both are therefore set up before the click and run from the event loop. Each test
 * then saves the label and reads the chosen texts back from the database.
 */
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/ChildCommands.h"
#include "core/data/M_System.h"
#include "labels/grid/F_CLGrid.h"
#include "labels/view/SingleLabelFixture.h"
#include "library/FM_Browse.h"
#include "library/M_CCDB.h"
#include "platform/ui/DBGrid.h"
#include "support/LabelSlotTest.h"
#include "support/ModalAnswer.h"

namespace {

// Chooses the item of the next popup menu that reads `caption`, once it shows.
void answerPopup(const QString& caption)
{
    // Looks again after another 50 ms as long as no popup is active, so the answer may be set up
    // before the click that opens the menu. The caption is captured by value because the caller's
    // string may be gone by then.
    QTimer::singleShot(50, [caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            answerPopup(caption);
            return;
        }
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->text() == caption) {
                // trigger() calls the action's slots directly, so the menu is closed first and is
                // out of the way of whatever window they open.
                menu->close();
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << caption.toStdString();
        menu->close();
    });
}

// Clicks the item reading `item` in the next pick list, then its Ok button; the list's items
// are kept in `listed`.
void answerPickList(const QString& item, QStringList* listed)
{
    WhenModal<FM_Browse>([item, listed](FM_Browse& window) {
        auto* list = window.findChild<QListWidget*>("Lst_Browse");
        for (int row = 0; row < list->count(); ++row)
            *listed << list->item(row)->text();
        const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
        if (found.isEmpty())
            ADD_FAILURE() << "no item " << item.toStdString();
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        // Ok is clicked even when the item was not found; otherwise the modal window would stay
        // open and the test would hang instead of failing.
        QTest::mouseClick(window.findChild<QPushButton*>("Cmd_Action(0)"), Qt::LeftButton);
    });
}

// The label grid of a database of two labels in slot 1 of a shown main window, editing on, with
// the library the start-up prepared: its cell buttons open the library and layout pick lists.
class LabelPickersTest : public LabelSlotTest {
protected:
    void SetUp() override
    {
        LabelSlotTest::SetUp();
        openSlotDatabase("pickers.CLD", 2, true);
        ASSERT_TRUE(gLibReady);
        db->Execute("INSERT INTO B (YZZNA) VALUES (?)", QVariantList{"Rack's Layout"}, dao::dbFailOnError);
        grid_ = openGrid(true);
        TriggerCommand(*grid_, Command::AllowEdit);
        ASSERT_TRUE(grid_->editState().AllowUpdate);
    }
    // The library is held exclusively while it is open, so it is closed here for the next test to
    // open its own.
    void TearDown() override
    {
        LabelSlotTest::TearDown();
        CCDB_InitDe();
    }

    // Clicks the cell button of `column` in the current row.
    void clickCellButton(int column)
    {
        DBGrid& grid = *grid_->TDbG_MLabs;
        grid.setCol(column);
        const QModelIndex cell = grid.gridModel()->index(grid.currentRecord(), column);
        // The cell is scrolled into view and pending events are handled first, because visualRect
        // gives a usable place for visible cells only. The button sits at the right edge: a cell
        // from x = 100 with a width of 80 has its right at 179 and is clicked at 176.
        grid.scrollTo(cell);
        QApplication::processEvents();
        const QRect rect = grid.visualRect(cell);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 3, rect.center().y()));
        QApplication::processEvents();
    }

    F_CLGrid* grid_ = nullptr;
};

TEST_F(LabelPickersTest, GridPicksAUserLayoutAndAnAttributeForTheLabel)
{
    const qint32 label = grid_->editState().OCurrentPC;
    ASSERT_GT(label, 0);

    QStringList layouts;
    answerPopup("Select Vosta Label Layout");
    answerPickList("Rack's Layout", &layouts);
    clickCellButton(31);
    EXPECT_TRUE(layouts.contains("Rack's Layout"));
    EXPECT_EQ(grid_->cellText(31), "Rack's Layout");

    QStringList attributes;
    answerPopup("View Attributes");
    answerPickList("Input: Bridge", &attributes);
    clickCellButton(3);
    EXPECT_EQ(attributes.size(), 12);
    EXPECT_EQ(grid_->cellText(3), "Input: Bridge");

    // Up to here the picks are seen in the grid's cells; Commit writes the row, and the checks
    // below read it from the database by the key taken at the start.
    ASSERT_TRUE(grid_->Commit());
    EXPECT_EQ(value("LZZLY", label).toString(), "Rack's Layout");
    EXPECT_EQ(value("LZZAA", label).toString(), "Input: Bridge");
}

// The single-label window's buttons open the same pick lists for their boxes.
class SingleLabelPickersTest : public SingleLabelTest {
protected:
    void SetUp() override
    {
        SingleLabelTest::SetUp();
        ASSERT_TRUE(CCDB_Init(SysDataFile("SORVATLI.CCL"), SysDataFile("_WCLDBLU._LU"), SysDataFile("SORVATLI.BLI")));
        sql("INSERT INTO B (YZZNA) VALUES ('Rack''s Layout')");
    }
    void TearDown() override
    {
        SingleLabelTest::TearDown();
        CCDB_InitDe();
    }
};

TEST_F(SingleLabelPickersTest, ButtonsPickAUserLayoutAndAnAttributeForTheLabel)
{
    F_CLabel* window = openSingleLabel();
    ASSERT_TRUE(window);
    allowEditing(*window);

    QStringList layouts;
    answerPopup("Select Vosta Label Layout");
    answerPickList("Rack's Layout", &layouts);
    QTest::mouseClick(window->Cmd_Action[22], Qt::LeftButton);
    EXPECT_TRUE(layouts.contains("Rack's Layout"));
    EXPECT_EQ(box(*window, 22)->text(), "Rack's Layout");

    QStringList attributes;
    answerPopup("View Attributes");
    answerPickList("Output: Isolated", &attributes);
    QTest::mouseClick(window->Cmd_Action[3], Qt::LeftButton);
    EXPECT_EQ(attributes.size(), 12);
    EXPECT_EQ(box(*window, 3)->text(), "Output: Isolated");

    // The key is taken before moving, since CurrentKey would afterwards belong to the next label.
    // Moving on is what saves the edited one.
    const qint32 label = window->CurrentKey();
    moveNext(*window);
    EXPECT_EQ(value("LZZLY", label).toString(), "Rack's Layout");
    EXPECT_EQ(value("LZZAA", label).toString(), "Output: Isolated");
}

}  // namespace
