/*
 * Drives a FlexGrid both through its property calls and through simulated mouse and key events,
 * then checks texts, selection, merges, sizes, sorting, events, editing and repainting. A fixture
 * shows a grid whose cells start out holding their own coordinates, so a text found in a cell
 * tells which cell it came from. An event log turns the grid's signals into one ordered list that
 * a test compares as a whole. Queued work such as merging or closing an editor shows only after
 * the event queue has been run, so those checks come after a settling step. The tests create
 * widgets, so a QApplication must exist before they start.
 */
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

namespace {

struct SizeCase {
    int rows, cols;
};

// A cell and the number of rows and columns expected to be covered from it; 1 by 1 means the cell
// stands unmerged.
struct MergeSpan {
    int row, col, rows, cols;
};

// One sort order and the column it must produce from the same unsorted rows.
struct SortCase {
    int order;
    QStringList keys;  // column 1 from row 1 down after the sort
};

// One way an edit can end, by what the ValidateEdit handler does with the typed text.
struct EditCase {
    const char* name;
    bool cancelValidate;
    const char* replacement;  // what ValidateEdit makes of the text, nullptr: unchanged
    // The cell's text once the edit is over; for a cancelled edit this is the text it had before.
    const char* expected;
    bool afterEdit;
};

// A shown grid of `rows` x `cols` whose cell (r, c) holds "r,c".
struct GridFixture {
    FlexGrid grid;

    GridFixture(int rows, int cols, int fixedRows = 0, int fixedCols = 0)
    {
        // The size comes before the texts, because writing outside the grid raises an error.
        grid.setCols(cols);
        grid.setRows(rows);
        grid.setFixedRows(fixedRows);
        grid.setFixedCols(fixedCols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        grid.resize(600, 400);
        grid.show();
        // Cell positions are read from the laid-out views, so the window must be on screen first.
        // EXPECT is used because the ASSERT macros return from the function and cannot stand in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // The point at the middle of a cell, in the coordinates of the widget that draws it.
    QWidget* cellWidget(int row, int col, QPoint* centre)
    {
        // Inner table views are asked before the grid itself, so where both place a cell, the
        // inner view gets the mouse events. When no view shows the cell the result is nullptr and
        // the centre is left untouched.
        QList<QTableView*> views = grid.findChildren<QTableView*>();
        views << &grid;
        for (QTableView* view : views) {
            // Only inner views are tested for visibility; the grid itself is asked in any case.
            if (view != &grid && !view->isVisible())
                continue;
            const QRect rect = view->visualRect(view->model()->index(row, col));
            // A cell counts as shown when its middle lies inside the viewport, even if its edges
            // are cut off. This is what rules out cells that have been scrolled away.
            if (view->isRowHidden(row) || view->isColumnHidden(col) || !rect.isValid()
                || !view->viewport()->rect().contains(rect.center()))
                continue;
            *centre = rect.center();
            // Mouse events must go to the viewport, whose coordinates visualRect uses, and not to
            // the view around it.
            return view->viewport();
        }
        return nullptr;
    }

    void click(int row, int col)
    {
        QPoint centre;
        QWidget* target = cellWidget(row, col, &centre);
        // ASSERT leaves only this helper: the test fails, but its remaining lines still run.
        ASSERT_NE(target, nullptr) << "cell " << row << "," << col << " is not shown";
        QTest::mouseClick(target, Qt::LeftButton, {}, centre);
    }

    QString text(int row, int col) const { return grid.TextMatrix(row, col); }
};

// Lets queued work (merges, editors closing) run.
void Settle()
{
    QApplication::processEvents();
    // processEvents on its own does not carry out deleteLater, so closed editors would still be
    // found by findChild without this call.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(FlexGridSize, GrowingAndShrinkingKeepsTheRemainingTexts)
{
    // The start is 3 x 3: the first case grows both ways, the second shrinks both ways, and the
    // third keeps the rows and drops two columns.
    for (const SizeCase& resize : {SizeCase{5, 6}, SizeCase{2, 2}, SizeCase{3, 1}}) {
        GridFixture f(3, 3);
        f.grid.setRows(resize.rows);
        f.grid.setCols(resize.cols);
        ASSERT_EQ(f.grid.Rows(), resize.rows);
        ASSERT_EQ(f.grid.Cols(), resize.cols);
        for (int r = 0; r < resize.rows; ++r)
            for (int c = 0; c < resize.cols; ++c) {
                // Cells that were not in the 3 x 3 start must read as empty. In the 5 x 6 case
                // that covers 30 - 9 = 21 cells.
                const QString expected = r < 3 && c < 3 ? QStringLiteral("%1,%2").arg(r).arg(c) : QString();
                EXPECT_EQ(f.text(r, c), expected) << resize.rows << "x" << resize.cols;
            }
    }
}

TEST(FlexGridSize, TextsRoundTripByMatrixAndByIndexAndOutOfRangeRaises381)
{
    GridFixture f(4, 3, 1);
    // The index counts along the rows, row * columns + column. With 3 columns, 3 * 2 + 1 = 7 is
    // cell 2,1.
    f.grid.setTextArray(3 * 2 + 1, QStringLiteral("by index"));
    EXPECT_EQ(f.grid.TextMatrix(2, 1), QStringLiteral("by index"));
    f.grid.setTextMatrix(3, 2, QStringLiteral("12.5 m"));
    EXPECT_EQ(f.grid.TextArray(3 * 3 + 2), QStringLiteral("12.5 m"));
    // The number at the start of the text counts and the unit behind it is ignored.
    EXPECT_DOUBLE_EQ(f.grid.ValueMatrix(3, 2), 12.5);

    // Each call reaches outside the 4 x 3 grid in its own way: row too high, column negative,
    // column too high, index too high, current row too high. The indexes run from 0 to 11, so 12
    // is the first one outside.
    for (auto access : std::initializer_list<std::function<void()>>{
             [&] { f.grid.TextMatrix(4, 0); },
             [&] { f.grid.TextMatrix(0, -1); },
             [&] { f.grid.setTextMatrix(0, 3, QString()); },
             [&] { f.grid.TextArray(12); },
             [&] { f.grid.setRow(7); },
         }) {
        try {
            access();
            // Reached only when the call returned normally, which would mean a bad position was
            // accepted silently.
            ADD_FAILURE() << "no error raised";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, 381);
        }
    }
}

TEST(FlexGridSize, AddRemoveAndMoveRowsCarryTheirCells)
{
    GridFixture f(4, 2, 1);
    // The new row goes in before row 2, so the old row 2 is found at row 3. The grid has two
    // columns, which leaves the third field without a cell.
    f.grid.AddItem(QStringLiteral("a\tb\tignored"), 2);
    // Without a position the row goes to the end, and columns the text does not reach stay empty.
    f.grid.AddItem(QStringLiteral("last"));
    ASSERT_EQ(f.grid.Rows(), 6);
    EXPECT_EQ(f.text(2, 0), QStringLiteral("a"));
    EXPECT_EQ(f.text(2, 1), QStringLiteral("b"));
    EXPECT_EQ(f.text(3, 0), QStringLiteral("2,0"));
    EXPECT_EQ(f.text(5, 0), QStringLiteral("last"));
    EXPECT_EQ(f.text(5, 1), QString());

    // Removing the inserted row leaves 0, 1, 2, 3 in their first order with "last" behind them,
    // which is where the moves below start from.
    f.grid.RemoveItem(2);
    EXPECT_EQ(f.text(2, 0), QStringLiteral("2,0"));

    f.grid.setRowPosition(1, 3);  // down: the rows between move up
    EXPECT_EQ(f.text(1, 0), QStringLiteral("2,0"));
    EXPECT_EQ(f.text(3, 0), QStringLiteral("1,0"));
    f.grid.setRowPosition(3, 1);  // and back up
    EXPECT_EQ(f.text(1, 0), QStringLiteral("1,0"));
    EXPECT_EQ(f.text(3, 0), QStringLiteral("3,0"));
}

TEST(FlexGridSelection, FixedCellsCannotBeChosenByTheUser)
{
    GridFixture f(5, 4, 1, 1);
    // With one fixed row and one fixed column the current cell starts at the first cell that is
    // not fixed, 1,1 and not 0,0.
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.grid.Col(), 1);

    f.click(0, 2);  // a caption of the fixed row
    f.click(3, 0);  // a caption of the fixed column
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.grid.Col(), 1);

    f.grid.setFocus();
    // The current cell is already at the edge of the fixed cells, so a step up or left would land
    // on a caption.
    QTest::keyClick(&f.grid, Qt::Key_Up);
    QTest::keyClick(&f.grid, Qt::Key_Left);
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.grid.Col(), 1);

    // A click on an ordinary cell does move the current cell, which shows that the clicks above
    // were refused and not lost.
    f.click(3, 2);
    EXPECT_EQ(f.grid.Row(), 3);
    EXPECT_EQ(f.grid.Col(), 2);
}

TEST(FlexGridSelection, FixedRowsStayInPlaceWhileTheCellsScroll)
{
    GridFixture f(300, 3, 1);
    f.grid.ShowCell(250, 1);
    Settle();
    // For row 250 to be in view with a top row of 200 or less, more than 50 rows would have to fit
    // into a window 400 pixels high.
    EXPECT_GT(f.grid.TopRow(), 200);
    QPoint centre;
    EXPECT_NE(f.cellWidget(0, 1, &centre), nullptr) << "the caption row scrolled away";
}

TEST(FlexGridSelection, ClipReadsAndSpreadsTabsAndCarriageReturns)
{
    GridFixture f(5, 4, 1);
    // The arguments are the current cell and then the far corner. In the text, tabs part the
    // columns and carriage returns part the rows, with none after the last row.
    f.grid.Select(1, 1, 2, 2);
    EXPECT_EQ(f.grid.Clip(), QStringLiteral("1,1\t1,2\r2,1\t2,2"));

    // The selection runs from the current cell to RowSel/ColSel in either direction.
    f.grid.Select(2, 2, 1, 1);
    EXPECT_EQ(f.grid.Clip(), QStringLiteral("1,1\t1,2\r2,1\t2,2"));

    f.grid.Select(1, 0, 3, 2);
    // The text is laid over the 3 x 3 selection from its top left cell. The fourth field of the
    // first line falls outside and is dropped, and selected cells that the text has nothing for
    // are emptied, not kept.
    f.grid.setClip(QStringLiteral("a\tb\tc\tbeyond\rd\r"));
    const char* expected[3][3] = {{"a", "b", "c"}, {"d", "", ""}, {"", "", ""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(f.text(r + 1, c), QString::fromLatin1(expected[r][c])) << r << "," << c;
    // Cell 1,3 is where "beyond" would have landed, and row 4 lies just below the selection.
    EXPECT_EQ(f.text(1, 3), QStringLiteral("1,3"));
    EXPECT_EQ(f.text(4, 0), QStringLiteral("4,0"));

    // Rows and columns cut away under the selection leave the rest of it.
    f.grid.Select(1, 1, 4, 3);
    // The selection 1,1 to 4,3 is cut to 1,1 to 2,2. Row 1 still holds "b" and "c" from the spread
    // above and row 2 was emptied by it, so its part of the text is a lone tab.
    f.grid.setRows(3);
    f.grid.setCols(3);
    EXPECT_EQ(f.grid.Clip(), QStringLiteral("b\tc\r\t"));
    // With no rows left there is nothing to select, and reading the selection gives an empty text
    // instead of raising an error.
    f.grid.setRows(0);
    EXPECT_EQ(f.grid.Clip(), QString());
}

TEST(FlexGridSelection, ADraggedSelectionSetsRowSelAndColSel)
{
    GridFixture f(6, 4, 1);
    int changes = 0;
    QObject::connect(&f.grid, &FlexGrid::SelChange, [&changes] { ++changes; });
    QPoint from, to;
    QWidget* viewport = f.cellWidget(4, 3, &from);
    // Press, move and release are sent to one widget, so both cells must be drawn by the same
    // view.
    ASSERT_EQ(f.cellWidget(2, 1, &to), viewport);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // The left button is given as held, which makes this move a drag. The button that caused the
    // event is none, since a move presses nothing.
    QMouseEvent drag(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);

    // The press fixes the current cell at 4,3 and the drag moves only the far corner to 2,1. The
    // text still reads from the top left, although the selection was drawn upwards.
    EXPECT_EQ(f.grid.Row(), 4);
    EXPECT_EQ(f.grid.Col(), 3);
    EXPECT_EQ(f.grid.RowSel(), 2);
    EXPECT_EQ(f.grid.ColSel(), 1);
    EXPECT_EQ(f.grid.Clip(), QStringLiteral("2,1\t2,2\t2,3\r3,1\t3,2\t3,3\r4,1\t4,2\t4,3"));
    EXPECT_GT(changes, 0);

    // Shift with a click or an arrow key moves the far corner, never the current cell.
    QPoint corner;
    ASSERT_EQ(f.cellWidget(5, 2, &corner), viewport);
    // The click puts the far corner at 5,2, the right arrow takes it to 5,3, and the down arrow
    // has no row left to go to. With the current cell at 4,3 the selection is two cells in one
    // column.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, corner);
    f.grid.setFocus();
    QTest::keyClick(&f.grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&f.grid, Qt::Key_Down, Qt::ShiftModifier);  // already on the last row
    EXPECT_EQ(f.grid.Row(), 4);
    EXPECT_EQ(f.grid.Col(), 3);
    EXPECT_EQ(f.grid.RowSel(), 5);
    EXPECT_EQ(f.grid.ColSel(), 3);
    EXPECT_EQ(f.grid.Clip(), QStringLiteral("4,3\r5,3"));
}

TEST(FlexGridSelection, RepeatFillSetsTheWholeSelectionAndSingleOnlyTheCurrentCell)
{
    GridFixture f(4, 3, 1);
    f.grid.Select(1, 0, 2, 1);
    // Under repeat fill the text and the colour reach the four cells 1,0 to 2,1. After the switch
    // back to single, with the selection unchanged, bold reaches only the current cell 1,0.
    f.grid.setFillStyle(flexFillRepeat);
    f.grid.setText(QStringLiteral("x"));
    f.grid.setCellBackColor(QColor(200, 200, 200));
    f.grid.setFillStyle(flexFillSingle);
    f.grid.setCellFontBold(true);
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c <= 1; ++c) {
            EXPECT_EQ(f.text(r, c), QStringLiteral("x"));
            EXPECT_EQ(f.grid.Cell(FlexCellSetting::BackColor, r, c).value<QColor>(), QColor(200, 200, 200));
            EXPECT_EQ(f.grid.Cell(FlexCellSetting::FontBold, r, c).toBool(), r == 1 && c == 0);
        }
    // The cell right beside the selection shows that the fill stops at its edge.
    EXPECT_EQ(f.text(1, 2), QStringLiteral("1,2"));
}

TEST(FlexGridMerge, EqualNeighboursMergeInTheColumnsAndRowsThatAllowIt)
{
    GridFixture f(6, 4, 1);
    // Row 1 starts with two equal texts and column 0 has three equal ones from the same cell on,
    // so both directions compete for cell 1,0.
    const char* texts[6][4] = {{"A", "A", "B", "B"},   {"box", "box", "", "x"}, {"box", "y", "", "x"},
                               {"box", "y", "z", "z"}, {"end", "w", "w", "w"},  {"end", "", "", ""}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            f.grid.setTextMatrix(r, c, QString::fromLatin1(texts[r][c]));
    f.grid.setMergeCells(flexMergeFree);
    f.grid.setMergeCol(0, true);
    f.grid.setMergeCol(2, true);
    // Row 1 may merge too, yet 1,0 is expected to be 3 rows by 1 column: the merge down the column
    // wins over the one along the row.
    f.grid.setMergeRow(1, true);
    f.grid.setMergeRow(3, true);
    f.grid.setMergeRow(4, true);
    Settle();

    for (const MergeSpan& s : {MergeSpan{1, 0, 3, 1},     // a box down column 0
                               MergeSpan{4, 0, 2, 1},     // the next one
                               MergeSpan{1, 2, 1, 1},     // empty cells never merge
                               MergeSpan{3, 2, 1, 2},     // along row 3
                               MergeSpan{4, 1, 1, 3},     // along row 4, beside column 0's merge
                               MergeSpan{2, 1, 1, 1}}) {  // row 2 does not allow merging
        EXPECT_EQ(f.grid.rowSpan(s.row, s.col), s.rows) << s.row << "," << s.col;
        EXPECT_EQ(f.grid.columnSpan(s.row, s.col), s.cols) << s.row << "," << s.col;
    }
    EXPECT_EQ(f.grid.columnSpan(0, 0), 1) << "row 0 does not allow merging";

    // This changes the middle cell of the box in rows 1 to 3. Rows 1 and 3 still hold equal texts
    // but are no longer neighbours, so the merge must break up.
    f.grid.setTextMatrix(2, 0, QStringLiteral("other"));
    Settle();
    EXPECT_EQ(f.grid.rowSpan(1, 0), 1);

    // The mode outranks the settings of single rows and columns: column 0 still allows merging,
    // but its cells part again.
    f.grid.setMergeCells(flexMergeNever);
    Settle();
    EXPECT_EQ(f.grid.rowSpan(4, 0), 1);
}

TEST(FlexGridColumns, KeysFindColumnsAndFindRowFindsTexts)
{
    GridFixture f(5, 3, 1);
    f.grid.setColKey(2, QStringLiteral("E0_EQ"));
    EXPECT_EQ(f.grid.ColIndex(QStringLiteral("E0_EQ")), 2);
    // An unknown key gives -1, not an error.
    EXPECT_EQ(f.grid.ColIndex(QStringLiteral("E1_EQ")), -1);

    f.grid.setTextMatrix(0, 1, QStringLiteral("17"));  // the caption row is not searched
    f.grid.setTextMatrix(3, 1, QStringLiteral("17"));
    // A start row of -1 begins at the first row below the captions, which is why row 3 is found
    // and not row 0.
    EXPECT_EQ(f.grid.FindRow(QStringLiteral("17"), -1, 1), 3);
    // The search runs from the start row to the end and does not wrap around, so the match in row
    // 3 is missed.
    EXPECT_EQ(f.grid.FindRow(QStringLiteral("17"), 4, 1), -1);
    EXPECT_EQ(f.grid.FindRow(QStringLiteral("2,0"), -1, 0, false, true), 2);
    // With these flags a part of the text is enough: ",1" is found inside "2,1". The start row
    // itself is searched too.
    EXPECT_EQ(f.grid.FindRow(QStringLiteral(",1"), 2, 1, true, false), 2);
}

TEST(FlexGridColumns, WidthsAndHeightsAreInTwipsAndFitTheTexts)
{
    GridFixture f(4, 3, 1);
    // Column -1 sets the width of all columns at once.
    f.grid.setColWidth(-1, 1500);
    // Widths are drawn in whole pixels, so one may come back slightly off. At 96 dots an inch a
    // pixel is 1440 / 96 = 15 twips.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(f.grid.ColWidth(c), 1500, 15);
    f.grid.setRowHeight(2, 600);
    EXPECT_NEAR(f.grid.RowHeight(2), 600, 15);

    f.grid.setTextMatrix(2, 1, QString(60, QLatin1Char('W')));
    // Fits columns 0 to 1. The long text widens column 1, while column 0 with its short texts must
    // become narrower than the 1500 set before.
    f.grid.AutoSize(0, 1);
    EXPECT_GT(f.grid.ColWidth(1), 1500 * 2);
    EXPECT_LT(f.grid.ColWidth(0), 1500);
    // The limit applies to the next fit: the sixty letters would need more than 3000 twips, but
    // the column stops at 2000.
    f.grid.setColWidthMax(2000);
    f.grid.AutoSize(1);
    EXPECT_NEAR(f.grid.ColWidth(1), 2000, 15);

    // From here on AutoSize changes row heights, and its arguments name the columns whose texts
    // are measured.
    f.grid.setAutoSizeMode(flexAutoSizeRowHeight);
    f.grid.AutoSize(0, 2);
    EXPECT_LT(f.grid.RowHeight(2), 600);
    const int oneLine = f.grid.RowHeight(1);
    // Three lines need more than twice the height of one. Row 1 must keep its height, because each
    // row is fitted to its own texts.
    f.grid.setTextMatrix(3, 2, QStringLiteral("Cable   A1\nEquipment  RACK 4\nSignal   V1"));
    f.grid.AutoSize(0, 2);
    EXPECT_GT(f.grid.RowHeight(3), oneLine * 2);
    EXPECT_EQ(f.grid.RowHeight(1), oneLine);
}

// The cells' sizes on the screen, hidden columns and merges of a grid whose fixed rows and columns
// came after them are those of a grid that had them first; so are the widths of hidden columns
// shown again.
TEST(FlexGridColumns, FixedCellsGivenAfterTheSizesShowAsIfGivenBefore)
{
    // Runs the same calls on both grids; only the point at which the fixed rows and columns are
    // set differs. Columns 0 and 1, one of them hidden, therefore turn fixed after they were given
    // their widths.
    const auto shape = [](GridFixture& f, bool fixedFirst) {
        if (fixedFirst) {
            f.grid.setFixedRows(1);
            f.grid.setFixedCols(2);
        }
        f.grid.setColWidth(-1, 900);
        f.grid.setColWidth(0, 1500);
        f.grid.setColWidth(1, 700);
        f.grid.setColWidth(3, 2000);
        f.grid.setColHidden(1, true);
        f.grid.setRowHeight(0, 500);
        f.grid.setRowHeight(2, 400);
        f.grid.setTextMatrix(0, 2, QStringLiteral("Both"));
        f.grid.setTextMatrix(0, 3, QStringLiteral("Both"));
        f.grid.setMergeCells(flexMergeFree);
        f.grid.setMergeRow(0, true);
        if (!fixedFirst) {
            f.grid.setFixedRows(1);
            f.grid.setFixedCols(2);
        }
        Settle();
    };
    // Each cell's size where it shows, and the sizes the grid reports, before and after column 1
    // shows again.
    const auto seen = [](GridFixture& f) {
        // Each of the two passes adds 4 rows of 1 height and 4 * 3 cell figures, 52 numbers, so
        // two grids compare 104 numbers in the same order.
        std::vector<int> sizes;
        for (const bool unhide : {false, true}) {
            // The first pass leaves column 1 hidden as it was. The second shows it, which brings
            // out whether its width of 700 outlived being hidden.
            f.grid.setColHidden(1, !unhide);
            Settle();
            for (int r = 0; r < 4; ++r) {
                sizes.push_back(f.grid.RowHeight(r));
                for (int c = 0; c < 4; ++c) {
                    QPoint centre;
                    QWidget* shown = f.cellWidget(r, c, &centre);
                    // cellWidget gives the viewport, so the table view that knows the cell's
                    // rectangle is its parent. A cell that is not shown counts as 0 by 0.
                    auto* view = shown ? qobject_cast<QTableView*>(shown->parentWidget()) : nullptr;
                    const QRect rect = view ? view->visualRect(view->model()->index(r, c)) : QRect();
                    sizes.insert(sizes.end(), {f.grid.ColWidth(c), rect.width(), rect.height()});
                }
            }
        }
        return sizes;
    };
    GridFixture first(4, 4), later(4, 4);
    shape(first, true);
    shape(later, false);
    EXPECT_EQ(seen(later), seen(first));
}

// Fitting measures each text once per font: the same text in a larger font is measured again.
TEST(FlexGridColumns, FittingFollowsEachCellsFont)
{
    GridFixture f(4, 2, 1);
    for (int r = 1; r < 4; ++r)
        f.grid.setTextMatrix(r, 1, QStringLiteral("WWWWWW"));
    f.grid.AutoSize(1);
    const int plainWidth = f.grid.ColWidth(1);
    f.grid.setAutoSizeMode(flexAutoSizeRowHeight);
    f.grid.AutoSize(0, 1);
    const int plainHeight = f.grid.RowHeight(2);

    // Only cell 2,1 gets the larger font; the texts in rows 1 and 3 are the same but keep the
    // usual one.
    f.grid.setCell(FlexCellSetting::FontSize, 2, 1, 2, 1, 24.0);
    f.grid.AutoSize(0, 1);
    EXPECT_GT(f.grid.RowHeight(2), plainHeight);
    // The size measured for the large font must not be reused for the equal text in row 3.
    EXPECT_EQ(f.grid.RowHeight(3), plainHeight);
    f.grid.setAutoSizeMode(flexAutoSizeColWidth);
    f.grid.AutoSize(1);
    // The column has to suit its widest cell, so one large text is enough to widen it.
    EXPECT_GT(f.grid.ColWidth(1), plainWidth);
}

TEST(FlexGridColumns, AColumnFormatShowsNumbersWithoutChangingTheText)
{
    GridFixture f(3, 3, 1);
    // A # stands for a digit shown only if there is one, so 1234.5 gains a separator but no
    // trailing zeros. A text that is not a number passes through as it is.
    f.grid.setColFormat(1, QStringLiteral("#,###.###"));
    f.grid.setTextMatrix(1, 1, QStringLiteral("1234.5"));
    f.grid.setTextMatrix(2, 1, QStringLiteral("n/a"));
    // Reads what the views draw, whereas text() reads what the cell holds.
    const auto shown = [&](int r, int c) { return f.grid.model()->index(r, c).data(Qt::DisplayRole).toString(); };
    EXPECT_EQ(shown(1, 1), QStringLiteral("1,234.5"));
    EXPECT_EQ(f.text(1, 1), QStringLiteral("1234.5"));
    EXPECT_EQ(shown(2, 1), QStringLiteral("n/a"));
    EXPECT_EQ(shown(0, 1), QStringLiteral("0,1")) << "captions are not formatted";
}

TEST(FlexGridRows, SortingMovesWholeRowsKeyedOnTheSelectedColumn)
{
    // Ascending puts the empty text first, then numbers by value, 2 before 10, then words
    // regardless of case, "apple" before "Pear". Descending is the exact reverse.
    for (const SortCase& c : {SortCase{flexSortGenericAscending, {"", "2", "10", "apple", "Pear"}},
                              SortCase{flexSortGenericDescending, {"Pear", "apple", "10", "2", ""}}}) {
        GridFixture f(6, 3, 1);
        const QStringList keys{"10", "Pear", "", "2", "apple"};
        for (int r = 1; r <= 5; ++r) {
            f.grid.setTextMatrix(r, 1, keys[r - 1]);
            // The second column repeats the key, so a sort that moved only the key column would be
            // noticed.
            f.grid.setTextMatrix(r, 2, QStringLiteral("with ") + keys[r - 1]);
        }
        f.grid.Select(1, 1);  // one row selected: every data row is sorted
        // The direction is stored with the column, and flexSortUseColSort makes the sort take it
        // from there.
        f.grid.setColSort(1, c.order);
        f.grid.setSort(flexSortUseColSort);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(f.text(r, 1), c.keys[r - 1]) << c.order << " row " << r;
            EXPECT_EQ(f.text(r, 2), QStringLiteral("with ") + c.keys[r - 1]);
        }
        EXPECT_EQ(f.text(0, 1), QStringLiteral("0,1"));
        // The current cell keeps its position and does not follow its row: "10" started in row 1
        // and ends in row 3.
        EXPECT_EQ(f.grid.Row(), 1);
    }
}

TEST(FlexGridRows, RowsOfASourceAreReadABlockAtATimeAndKeepTextsSetBeforehand)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(101);
    grid.setFixedRows(1);
    grid.setTextMatrix(0, 1, QStringLiteral("head"));
    std::vector<std::pair<int, int>> asked;
    // The source supplies the rows from row 1 on in blocks of 10. The reader gets the first and
    // last row, both included, and returns one list of texts for each row.
    grid.setRowSource(
        1,
        [&asked](int first, int last) {
            asked.emplace_back(first, last);
            std::vector<QStringList> rows;
            for (int r = first; r <= last; ++r)
                rows.push_back({QString(), QStringLiteral("s%1").arg(r), QStringLiteral("t%1").arg(r)});
            return rows;
        },
        10);
    // Setting one cell reads the block around it first. Row 95 is in the block that starts at 1 +
    // (95 - 1) / 10 * 10 = 91 in whole numbers and ends at 100.
    grid.setTextMatrix(95, 1, QStringLiteral("set"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(91, 100)) << "the block of the row set, up to the last row";
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    Settle();
    ASSERT_GE(asked.size(), 2u);
    // Blocks are counted from the first row of the source, so they start at 1, 11, 21 and so on.
    for (const auto& [first, last] : asked)
        EXPECT_EQ((first - 1) % 10, 0) << first;
    EXPECT_LT(asked.back().second, 60) << "only the rows shown are read";
    const std::size_t read = asked.size();
    // The text set by hand outlives the reading of its row, while the cell beside it has the text
    // from the source.
    EXPECT_EQ(grid.TextMatrix(95, 1), QStringLiteral("set"));
    EXPECT_EQ(grid.TextMatrix(95, 2), QStringLiteral("t95"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("head"));
    grid.ShowCell(1, 1);
    Settle();
    EXPECT_EQ(asked.size(), read) << "a row is read once";

    // Row 95 moves to the top and rows 1 to 94 each go down by one. Row 80 must then show the text
    // of source row 79, whether it was read before the move or after it.
    grid.setRowPosition(95, 1);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("set"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("s1"));
    EXPECT_EQ(grid.TextMatrix(80, 2), QStringLiteral("t79"));
}

namespace {

// Records the grid's events in order, each with the current cell when it fired.
struct EventLog {
    QStringList lines;

    // The connections keep the address of this log, so it must stay where it was built for as long
    // as the grid fires events.
    explicit EventLog(FlexGrid& grid)
    {
        // Evaluated when an event fires, not when it is connected, so a line shows which cell the
        // grid held as current at that moment.
        auto cell = [&grid] { return QStringLiteral("%1,%2").arg(grid.Row()).arg(grid.Col()); };
        QObject::connect(&grid, &FlexGrid::BeforeRowColChange, [this](int r0, int c0, int r1, int c1, bool&) {
            lines << QStringLiteral("BeforeRowColChange %1,%2>%3,%4").arg(r0).arg(c0).arg(r1).arg(c1);
        });
        QObject::connect(&grid, &FlexGrid::LeaveCell, [this, cell] { lines << QStringLiteral("LeaveCell ") + cell(); });
        QObject::connect(&grid, &FlexGrid::EnterCell, [this, cell] { lines << QStringLiteral("EnterCell ") + cell(); });
        QObject::connect(&grid, &FlexGrid::RowColChange,
                         [this, cell] { lines << QStringLiteral("RowColChange ") + cell(); });
        QObject::connect(&grid, &FlexGrid::AfterRowColChange, [this](int r0, int c0, int r1, int c1) {
            lines << QStringLiteral("AfterRowColChange %1,%2>%3,%4").arg(r0).arg(c0).arg(r1).arg(c1);
        });
        QObject::connect(&grid, &FlexGrid::Click, [this, cell] { lines << QStringLiteral("Click ") + cell(); });
        QObject::connect(&grid, &FlexGrid::BeforeEdit,
                         [this](int r, int c, bool&) { lines << QStringLiteral("BeforeEdit %1,%2").arg(r).arg(c); });
        // The text is logged as it stands when this handler runs, so handlers connected later can
        // change it without altering the line.
        QObject::connect(&grid, &FlexGrid::ValidateEdit, [this, &grid](int r, int c, bool&) {
            lines << QStringLiteral("ValidateEdit %1,%2 %3").arg(r).arg(c).arg(grid.EditText());
        });
        QObject::connect(&grid, &FlexGrid::AfterEdit,
                         [this](int r, int c) { lines << QStringLiteral("AfterEdit %1,%2").arg(r).arg(c); });
    }
};

}  // namespace

TEST(FlexGridEvents, CellChangesReportTheCellsLeftAndEntered)
{
    GridFixture f(5, 4, 1);
    EventLog log(f.grid);

    // The start is 1,0, since the grid has a fixed row but no fixed column. The move is reported
    // in full before the Click, which already sees the new cell.
    f.click(3, 2);
    f.grid.setRow(1);
    f.grid.Select(1, 1);  // the current cell again: no change
    // The current cell is 1,1 by now, so this adds nothing to the log. The last five expected
    // lines belong to the single step from 1,2 to 1,1.
    f.grid.setCol(1);

    EXPECT_EQ(log.lines, QStringList({
                             "BeforeRowColChange 1,0>3,2",
                             "LeaveCell 1,0",
                             "EnterCell 3,2",
                             "RowColChange 3,2",
                             "AfterRowColChange 1,0>3,2",
                             "Click 3,2",
                             "BeforeRowColChange 3,2>1,2",
                             "LeaveCell 3,2",
                             "EnterCell 1,2",
                             "RowColChange 1,2",
                             "AfterRowColChange 3,2>1,2",
                             "BeforeRowColChange 1,2>1,1",
                             "LeaveCell 1,2",
                             "EnterCell 1,1",
                             "RowColChange 1,1",
                             "AfterRowColChange 1,2>1,1",
                         }));
}

TEST(FlexGridEvents, ACancelledMoveKeepsTheCurrentCell)
{
    GridFixture f(5, 4, 1);
    QObject::connect(&f.grid, &FlexGrid::BeforeRowColChange,
                     [](int, int, int newRow, int, bool& cancel) { cancel = newRow == 4; });
    // A handler can refuse a move made by code just as it can refuse one made by the user.
    f.grid.setRow(4);
    EXPECT_EQ(f.grid.Row(), 1);
    f.grid.setFocus();
    // A refused move must not block later ones: the step from row 1 to row 2 is not the one the
    // handler cancels.
    QTest::keyClick(&f.grid, Qt::Key_Down);
    EXPECT_EQ(f.grid.Row(), 2);
}

TEST(FlexGridEditing, ATypedEditCommitsThroughTheEditEvents)
{
    for (const EditCase& c :
         {EditCase{"committed", false, nullptr, "new", true}, EditCase{"cancelled", true, nullptr, "2,1", false},
          EditCase{"changed", false, "NEW", "NEW", true}}) {
        GridFixture f(4, 3, 1);
        f.grid.setEditable(flexEDKbdMouse);
        f.grid.Select(2, 1);
        // Built before the next handler is connected. Qt calls handlers in the order of
        // connection, so the log has the typed "new" even in the case where the text is then
        // replaced.
        EventLog log(f.grid);
        QObject::connect(&f.grid, &FlexGrid::ValidateEdit, [&](int, int, bool& cancel) {
            cancel = c.cancelValidate;
            if (c.replacement)
                f.grid.setEditText(QString::fromLatin1(c.replacement));
        });
        f.grid.setFocus();
        // The first key opens the editor and also counts as input: "n" takes the place of the old
        // text, and the keys sent to the editor complete it to "new".
        QTest::keyClick(&f.grid, Qt::Key_N);
        auto* editor = f.grid.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << c.name;
        QTest::keyClicks(editor, QStringLiteral("ew"));
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();

        EXPECT_EQ(f.text(2, 1), QString::fromLatin1(c.expected)) << c.name;
        // Validation is reported in all three cases; a cancelled one ends there, without an
        // AfterEdit.
        QStringList expected{"BeforeEdit 2,1", "ValidateEdit 2,1 new"};
        if (c.afterEdit)
            expected << "AfterEdit 2,1";
        EXPECT_EQ(log.lines, expected) << c.name;
    }
}

TEST(FlexGridEditing, NoEditorOpensOnAReadOnlyGridOrWhenBeforeEditCancels)
{
    // Two separate reasons for no editor: in the first run the grid is read-only, in the second it
    // is editable but the handler refuses the edit.
    for (bool readOnly : {true, false}) {
        GridFixture f(4, 3, 1);
        f.grid.setEditable(readOnly ? flexEDNone : flexEDKbd);
        QObject::connect(&f.grid, &FlexGrid::BeforeEdit, [](int, int, bool& cancel) { cancel = true; });
        int typed = 0;
        QObject::connect(&f.grid, &FlexGrid::KeyPress, [&typed](int& key) { typed = key; });
        f.grid.setFocus();
        QTest::keyClick(&f.grid, Qt::Key_Q);
        // KeyPress is fired even when no edit follows, with the code of the typed character: a
        // small q, as Shift is not held.
        EXPECT_EQ(typed, int('q'));
        EXPECT_EQ(f.grid.findChild<QLineEdit*>(), nullptr);
        // A Qt item view by default looks up typed characters among its rows, and row 3 holds
        // "3,0" in column 0. The grid must not pass the key on to that search.
        QTest::keyClick(&f.grid, Qt::Key_3);  // no jump to the row whose text starts with "3"
        EXPECT_EQ(f.grid.Row(), 1);
        EXPECT_EQ(f.text(1, 0), QStringLiteral("1,0"));
    }
}

TEST(FlexGridEditing, ADropDownChoiceEndsTheEditWithItsIndex)
{
    GridFixture f(4, 3, 1);
    f.grid.setEditable(flexEDKbdMouse);
    // The bar separates the choices, so index 0 is a single blank and index 1 is the text expected
    // below.
    f.grid.setColComboList(2, QStringLiteral(" |And Virtuals: x"));
    f.grid.Select(2, 2);
    // Starts at -2, because a combo box uses -1 for no choice; a handler that was not called can
    // thus be told apart.
    int chosen = -2;
    QObject::connect(&f.grid, &FlexGrid::ComboCloseUp, [&](int, int) { chosen = f.grid.ComboIndex(); });
    f.grid.EditCell();
    auto* combo = f.grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it itself.
    emit combo->activated(1);
    Settle();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(f.text(2, 2), QStringLiteral("And Virtuals: x"));
    EXPECT_EQ(f.grid.findChild<QComboBox*>(), nullptr) << "the drop-down stays open";
}

TEST(FlexGridEditing, TheCellButtonShowsOnTheCurrentCellAndReportsIt)
{
    GridFixture f(9, 3, 1);
    f.grid.setColComboList(1, kFlexCellButtonList);
    f.grid.setColComboList(2, kFlexCellButtonList);
    f.grid.Select(3, 2);
    // The button exists before it is first needed and is shown and hidden from then on, so this
    // one pointer serves the whole test.
    auto* button = f.grid.viewport()->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible()) << "a read-only grid shows no cell button";

    f.grid.setEditable(flexEDKbdMouse);
    f.grid.Select(4, 1);
    ASSERT_TRUE(button->isVisible());
    // Both rectangles are in the coordinates of the grid's viewport, the button's parent, and can
    // be compared directly.
    const QRect cell = f.grid.visualRect(f.grid.model()->index(4, 1));
    EXPECT_TRUE(cell.contains(button->geometry()));
    int row = -1, col = -1;
    QObject::connect(&f.grid, &FlexGrid::CellButtonClick, [&](int r, int c) {
        row = r;
        col = c;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 1);

    // Column 0 has no button list, so the button must go when the current cell moves there.
    f.grid.Select(4, 0);
    EXPECT_FALSE(button->isVisible());
}

// Cell changes made while the grid is not drawn reach its views once, when drawing resumes:
// over the cells changed, within the rows still there.
TEST(FlexGridRedraw, ChangesMadeWhileNotDrawnReachTheViewsOnceWhenDrawingResumes)
{
    GridFixture f(6, 4, 1);
    QSignalSpy changes(f.grid.model(), &QAbstractItemModel::dataChanged);
    // Switching drawing off and on with nothing changed in between must not trouble the views.
    f.grid.setRedraw(false);
    f.grid.setRedraw(true);
    EXPECT_EQ(changes.count(), 0);

    f.grid.setRedraw(false);
    f.grid.setTextMatrix(2, 1, QStringLiteral("a"));
    f.grid.setCell(FlexCellSetting::BackColor, 3, 2, 4, 3, QColor(Qt::red));
    // This row is cut off again just below, yet its column still widens the reported area. The
    // changes span rows 2 to 5 and columns 0 to 3; with five rows left, the signal covers 2,0 to
    // 4,3.
    f.grid.setTextMatrix(5, 0, QStringLiteral("gone"));
    f.grid.setRows(5);
    EXPECT_EQ(changes.count(), 0);
    f.grid.setRedraw(true);
    ASSERT_EQ(changes.count(), 1);
    // The first two arguments of dataChanged are the top left and bottom right cells of the
    // changed area.
    const auto told = [&](int argument) { return changes.at(0).at(argument).value<QModelIndex>(); };
    EXPECT_EQ(told(0), f.grid.model()->index(2, 0));
    EXPECT_EQ(told(1), f.grid.model()->index(4, 3));

    Settle();
    QPoint centre;
    QWidget* shown = f.cellWidget(3, 2, &centre);
    ASSERT_NE(shown, nullptr);
    // Grabbing the view proves that the one signal was enough for the new colour to be drawn.
    EXPECT_EQ(shown->grab().toImage().pixelColor(centre), QColor(Qt::red));
    EXPECT_EQ(f.text(2, 1), "a");
}

TEST(FlexGridPerformance, ThousandsOfRowsFillWithoutStalls)
{
    FlexGrid grid;
    grid.resize(600, 400);
    grid.show();
    QElapsedTimer timer;
    timer.start();
    // Drawing stays off during the whole fill, so the views are not brought up to date for each of
    // the 5000 rows.
    grid.setRedraw(false);
    grid.setCols(8);
    grid.setFixedRows(1);
    grid.setRows(1);
    for (int r = 1; r <= 5000; ++r)
        grid.AddItem(QStringLiteral("%1\tb\tc\td\te\tf\tg\th").arg(r));
    grid.setMergeCells(flexMergeFree);
    grid.setMergeCol(1, true);
    // The sizes set next replace what this fit finds; the call is here for the time it takes to
    // measure so many texts.
    grid.AutoSize(0, 7);
    grid.setRowHeight(-1, 300);
    grid.setColWidth(-1, 900);
    grid.setRedraw(true);
    Settle();
    EXPECT_EQ(grid.Rows(), 5001);
    // Column 1 holds "b" in each added row, so it forms a single merge from row 1 to row 5000,
    // below the caption row.
    EXPECT_EQ(grid.rowSpan(1, 1), 5000);
    EXPECT_NEAR(grid.RowHeight(4000), 300, 15);
    // The limit of three seconds covers filling, merging, fitting and the first update together.
    EXPECT_LT(timer.elapsed(), 3000);
}
