#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "schematic/window/SchemWindowFixture.h"
#include "schematic/window/fm_CableSel.h"
#include "support/ModalAnswer.h"

namespace {

constexpr int kCableIdBox = 2;
constexpr int kCableIdColumn = 5;

// Whether the grid's current row shows whole in its rows.
bool currentRowShown(DBGrid& grid)
{
    const int row = grid.currentIndex().row();
    const int top = grid.rowViewportPosition(row);
    return row >= 0 && top >= 0 && top + grid.rowHeight(row) <= grid.viewport()->height();
}

QString currentCableId(DBGrid& grid)
{
    return grid.gridModel()->value(grid.currentRecord(), kCableIdColumn).toString();
}

// A find in the cable selection dialog brings the found cable into view in the grid, far below
// the rows shown and back up, though the grid's current column is one it does not show.
TEST_F(SchemWindowTest, ACableFoundInTheSelectionDialogIsScrolledIntoView)
{
    const qint32 rack = addEquipment("Rack");
    db_->atomically([&](dao::Connection&) {
        for (int n = 1; n <= 80; ++n)
            addCable({.endA = rack, .id = QString("C-%1").arg(n, 3, 10, QChar(u'0'))});
    });
    openWindow();
    fm_CableSel dialog(window);
    dialog.IMyIndex = kSlot;
    WhenModal<fm_CableSel>([](fm_CableSel& shown) {
        DBGrid& grid = *shown.tdbg_cables;
        ASSERT_LT(grid.VisibleRows(), 40);
        QLineEdit* box = shown.txt_find[kCableIdBox];
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        const struct {
            const char* typed;
            Qt::Key key;
            const char* found;
        } steps[] = {{"C-07", Qt::Key_unknown, "C-070"}, {"", Qt::Key_PageDown, "C-079"}, {"", Qt::Key_Up, "C-078"}};
        for (const auto& step : steps) {
            if (*step.typed)
                QTest::keyClicks(box, step.typed);
            else
                QTest::keyClick(box, step.key);
            QApplication::processEvents();
            EXPECT_EQ(currentCableId(grid), step.found);
            EXPECT_TRUE(currentRowShown(grid)) << step.found;
        }
        // Back up to the first match of a new text, far above the rows shown.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "C-00");
        QApplication::processEvents();
        EXPECT_EQ(currentCableId(grid), "C-001");
        EXPECT_TRUE(currentRowShown(grid));
        QTest::mouseClick(shown.cmd_action[0], Qt::LeftButton);
    });
    dialog.exec();
}

}  // namespace
