/*
 * Sets up a grid the way the label view does and checks that the settings reach the screen. SetUp
 * writes two labels with their joined names into a fresh database, binds the grid to a data
 * control, adds one column per label field and then applies the settings by field index. The test
 * reads captions, widths, order, flags and cells back through the view and its model, clicks a
 * cell button, and finally refreshes the control with another sort order to see that the layout
 * holds.
 */
#include <QHeaderView>
#include <QTest>

#include "core/M_DBUpgradeTables.h"
#include "labelrows/M_CLFields.h"
#include "labels/cid/M_SortFind.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/ui/Twips.h"
#include "support/LabelDatabase.h"

namespace {

enum class List { None, CheckBox, SignalFlow };

// Column settings as the label grid makes them: field-table index, width, cell button, locked,
// shown, value list.
struct ColumnSetting {
    // Position in gCLFieldName. Columns are added in that order, so it is also the logical column,
    // whatever place the column has on screen.
    int index;
    int twips;
    bool button;
    bool locked;
    bool shown;
    List list;
};

const ColumnSetting kSettings[] = {
    {38, 900, false, true, true, List::None},       {0, 1800, true, false, true, List::None},
    {5, 1200, true, false, true, List::SignalFlow}, {6, 1500, true, false, true, List::None},
    {7, 1800, true, false, true, List::None},       {12, 2000, false, true, true, List::None},
    {27, 700, true, false, true, List::CheckBox},   {29, 700, true, true, true, List::CheckBox},
    {33, 900, false, true, false, List::None},      {35, 900, false, true, false, List::None},
};

}  // namespace

// A grid over the label views' joined source in a label database made by the program itself.
class LabelGridColumnsTest : public LabelDatabaseTest {
protected:
    void SetUp() override
    {
        LabelDatabaseTest::SetUp();
        const QString file = makeDatabase("grid.CLD");
        // The inserts below need both tables, and the label source takes the equipment and signal
        // names from them.
        ASSERT_TRUE(DBUpgradeTableCreate(file, "TEQ"));
        ASSERT_TRUE(DBUpgradeTableCreate(file, "SD_"));
        auto db = open("grid.CLD");
        // The racks get counters 1 and 2 in this order. Label B-2 refers to them by LZZAPPI 1 and
        // LZZBPPI 2, so swapping the inserts would swap the expected names.
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 1')", dao::dbFailOnError);
        db->Execute("INSERT INTO TEQ (TEQNA) VALUES ('Rack 2')", dao::dbFailOnError);
        db->Execute("INSERT INTO SD_ (NA) VALUES ('Video')", dao::dbFailOnError);
        db->Execute(
            "INSERT INTO A (LZZIC, LZZAPPI, LZZBPPI, LZZST, LZZPR, LZZDE, LZZPDIR) VALUES ('B-2', 1, 2, 1, True, False, 1)",
            dao::dbFailOnError);
        // LZZBPPI and LZZST are left out, so this label has no B equipment. The row must still
        // come through the join, with an empty cell in column 7.
        db->Execute("INSERT INTO A (LZZIC, LZZAPPI, LZZPR, LZZDE, LZZPDIR) VALUES ('A-1', 2, False, True, 2)",
                    dao::dbFailOnError);
        db->Close();

        control.DatabaseName = file;
        control.RecordSource = SortSelectSQL() + "ORDER BY LZZIC";
        control.Refresh();
        grid.resize(900, 300);
        grid.setDataSource(&control);
        // The columns are built anew so that column i shows field i; the settings loop depends on
        // that match.
        grid.Columns().Clear();
        for (int i = 0; i < CLFieldCount; ++i)
            grid.Columns().Add(i, gCLFieldName[i]).setCaption(gCLFieldCaption[i]);
        for (const ColumnSetting& setting : kSettings) {
            DBGridColumn& column = grid.Columns(setting.index);
            column.setWidth(setting.twips);
            column.setButton(setting.button);
            column.setLocked(setting.locked);
            column.setVisible(setting.shown);
            if (setting.list == List::CheckBox)
                VItemYesNoCheck(column.valueItems());
            else if (setting.list == List::SignalFlow)
                VItemSigFlow(column.valueItems());
            // The lists were filled through valueItems(), so the column is told afterwards that
            // they changed.
            column.ValueItemsChanged();
        }
        // This moves field 38 to the first place on screen. Its logical index stays 38, and field
        // 0 now comes second.
        grid.Columns(38).setOrder(0);
        grid.HoldFields();
        grid.show();
        // The test clicks at real cell positions, which are reliable only once the window is on
        // screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QString shown(int row, int column) const { return grid.model()->index(row, column).data().toString(); }

    DataControl control;
    DBGrid grid;
};

TEST_F(LabelGridColumnsTest, TheSettingsGiveCaptionsWidthsOrderAndCells)
{
    QHeaderView* header = grid.horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 38);
    EXPECT_EQ(header->logicalIndex(1), 0);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A - Equipment");
    for (const ColumnSetting& setting : kSettings) {
        SCOPED_TRACE(setting.index);
        EXPECT_EQ(grid.Columns(setting.index).Width(), setting.twips);
        // Qt reports a width of 0 for a hidden column, so the pixel width is compared for shown
        // ones only. The width in twips is kept either way.
        if (setting.shown) {
            EXPECT_EQ(grid.columnWidth(setting.index), TwipsToPixelsX(setting.twips));
        }
        EXPECT_EQ(grid.isColumnHidden(setting.index), !setting.shown);
        EXPECT_EQ(bool(grid.model()->index(0, setting.index).flags() & Qt::ItemIsEditable), !setting.locked);
    }

    // Rows in Cable ID order, the joined names beside the label's own fields.
    EXPECT_EQ(shown(0, 12), "A-1");
    EXPECT_EQ(shown(1, 12), "B-2");
    EXPECT_EQ(shown(1, 0), "Rack 1");
    EXPECT_EQ(shown(1, 7), "Rack 2");
    EXPECT_EQ(shown(1, 6), "Video");
    EXPECT_EQ(shown(0, 7), "");
    // The stored LZZPDIR numbers appear as list texts: 2 as "B to A", 1 as "A to B".
    EXPECT_EQ(shown(0, 5), "B to A");
    EXPECT_EQ(shown(1, 5), "A to B");
    const auto checked = [&](int row, int column) {
        // Check box columns give their value as a check state, not as text. Column 27 follows
        // LZZPR and column 29 follows LZZDE.
        return grid.model()->index(row, column).data(Qt::CheckStateRole).toInt();
    };
    EXPECT_EQ(checked(0, 27), Qt::Unchecked);
    EXPECT_EQ(checked(1, 27), Qt::Checked);
    EXPECT_EQ(checked(0, 29), Qt::Checked);

    // The cell button of the current cell raises ButtonClick; a column without one does not.
    std::vector<int> clicks;
    QObject::connect(&grid, &DBGrid::ButtonClick, [&](int column) { clicks.push_back(column); });
    for (const int column : {0, 12}) {
        grid.setCol(column);
        const QRect cell = grid.visualRect(grid.currentIndex());
        // The click lands 3 pixels inside the right edge, where the button sits. The column is
        // made current first because only the current cell has a button.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    }
    EXPECT_EQ(clicks, std::vector<int>{0});

    // A new recordset (a sort, a find) keeps the columns as set up.
    control.RecordSource = SortSelectSQL() + "ORDER BY LZZIC DESC";
    control.Refresh();
    EXPECT_EQ(grid.Columns().Count(), CLFieldCount);
    // B-2 moving to the top shows that the grid really reads the new recordset and does not just
    // keep the old rows.
    EXPECT_EQ(shown(0, 12), "B-2");
    EXPECT_TRUE(grid.isColumnHidden(33));
    EXPECT_EQ(header->logicalIndex(0), 38);
}
