#include <QTest>

#include "core/ChildCommands.h"
#include "equipment/window/EquipmentWindowFixture.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"

namespace {

struct SplitScrollCase {
    int split;
    int column;
    const char* find;
    int row;
};

constexpr int kNameColumn = 0;
constexpr int kLocationColumn = 1;

// Whether the current row shows whole in a split of the grid.
bool currentRowShown(DBGrid& grid, int split)
{
    QTableView* view = grid.splitView(split);
    const int row = grid.currentIndex().row();
    const int top = view->rowViewportPosition(row);
    return top >= 0 && top + view->rowHeight(row) <= view->viewport()->height();
}

// A find that moves the equipment grid far from the rows shown brings the found row into view in
// both splits, whether the current column is the name the leading split keeps or one beside it.
TEST_F(EquipmentWindowTest, AFindFarDownOrUpShowsTheFoundRowInBothSplits)
{
    db->atomically([this](dao::Connection&) {
        for (int i = 1; i <= 150; ++i)
            addEquipment(QString("Item %1").arg(i, 3, 10, QChar(u'0')));
    });
    f_Equipment* window = openWindow();
    ASSERT_NE(window, nullptr);
    DBGrid& grid = *window->tdbg_Equip;
    ASSERT_EQ(grid.SplitCount(), 2);
    ASSERT_LT(grid.VisibleRows(), 100);

    const SplitScrollCase cases[] = {
        {0, kNameColumn, "Find LAST Equipment with no connections", 149},
        {0, kNameColumn, "Find FIRST Equipment with no connections", 0},
        {1, kLocationColumn, "Find LAST Equipment with no connections", 149},
        {1, kLocationColumn, "Find FIRST Equipment with no connections", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find + std::string(" from split ") + std::to_string(c.split));
        // A click on the top row shown, in the column of the case.
        QTableView* view = grid.splitView(c.split);
        const QModelIndex top = grid.model()->index(grid.rowAt(0), c.column);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(top).center());
        QApplication::processEvents();
        ASSERT_EQ(grid.currentIndex(), top);

        choosePopupItem(c.find);
        TriggerCommand(*window, Command::Find);
        QApplication::processEvents();
        ASSERT_EQ(grid.currentIndex().row(), c.row);
        EXPECT_EQ(grid.Col(), c.column);
        EXPECT_TRUE(currentRowShown(grid, 0));
        EXPECT_TRUE(currentRowShown(grid, 1));
    }
}

}  // namespace
