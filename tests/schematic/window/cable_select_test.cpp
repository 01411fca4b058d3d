#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "schematic/window/SchemWindowFixture.h"
#include "schematic/window/fm_CableSel.h"
#include "support/ModalAnswer.h"

namespace {

struct StepCase {
    const char* typed;
    Qt::Key key;
    const char* found;
};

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
    dialog.selection().setTargets({.slot = kSlot});
    WhenModal<fm_CableSel>([](fm_CableSel& shown) {
        DBGrid& grid = *shown.tdbg_cables;
        ASSERT_LT(grid.VisibleRows(), 40);
        QLineEdit* box = shown.txt_find[kCableIdBox];
        // The box's focus arrives with the dialog's activation and shows the current cable in it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        const StepCase steps[] = {
            {"C-07", Qt::Key_unknown, "C-070"}, {"", Qt::Key_PageDown, "C-079"}, {"", Qt::Key_Up, "C-078"}};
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

// At the dialog's designed width every find box can be reached and typed into: Tab into a box
// whose column lies past the grid's right edge brings the column into view with its box under
// it, and the boxes follow the grid's sideways scrolling.
TEST_F(SchemWindowTest, EveryFindBoxOfTheSelectionDialogCanBeReachedAndTypedInto)
{
    const qint32 rack = addEquipment("Rack");
    const qint32 panel = addEquipment("Panel");
    for (const char* termB : {"B-1", "B-2", "B-3"})
        addCable({.endA = rack, .endB = panel, .id = "C", .termB = termB});
    openWindow();
    fm_CableSel dialog(window);
    dialog.selection().setTargets({.slot = kSlot});
    WhenModal<fm_CableSel>([](fm_CableSel& shown) {
        DBGrid& grid = *shown.tdbg_cables;
        QWidget* findPanel = shown.txt_find[0]->parentWidget();
        // Under its column, within the panel's width.
        const auto underItsColumn = [&](int box) {
            QLineEdit* edit = shown.txt_find[size_t(box)];
            const int column = std::array{3, 4, 5, 7, 8}[size_t(box)];
            const int left = grid.viewport()->mapTo(&shown, QPoint(grid.columnViewportPosition(column), 0)).x();
            return edit->mapTo(&shown, QPoint(0, 0)).x() == left && edit->geometry().right() <= findPanel->width();
        };
        // The dialog takes the keyboard once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        QTest::mouseClick(shown.txt_find[0], Qt::LeftButton);
        for (int box = 1; box < kCableFindBoxes; ++box) {
            QTest::keyClick(shown.txt_find[size_t(box - 1)], Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), shown.txt_find[size_t(box)]) << box;
            EXPECT_TRUE(underItsColumn(box)) << box;
        }
        QLineEdit* endB = shown.txt_find[4];
        QTest::keyClick(endB, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(endB, "Pan");
        EXPECT_EQ(endB->styleSheet().contains("#80ff80"), true) << endB->styleSheet().toStdString();

        QTest::mouseClick(shown.txt_find[3], Qt::LeftButton);
        QTest::keyClick(shown.txt_find[3], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(shown.txt_find[3], "B-3");
        EXPECT_EQ(grid.gridModel()->value(grid.currentRecord(), 7).toString(), "B-3");

        // Back to the left end of the grid: the first boxes come back under their columns.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->minimum());
        QApplication::processEvents();
        EXPECT_TRUE(underItsColumn(0));
        EXPECT_TRUE(underItsColumn(1));
        QTest::mouseClick(shown.cmd_action[0], Qt::LeftButton);
    });
    dialog.exec();
}

}  // namespace
