#include "equipment/EquipmentSchedule.h"

#include <algorithm>

#include "platform/dao/DaoErrors.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/DataControl.h"
#include "platform/vb/VbError.h"

namespace {

// The columns a split shows, in display order.
std::vector<int> splitColumns(DBGrid& grid, int split)
{
    std::vector<int> columns;
    for (int col = 0; col < grid.Columns().Count(); ++col)
        if (grid.SplitColumnVisible(split, col))
            columns.push_back(col);
    std::sort(columns.begin(), columns.end(),
              [&grid](int a, int b) { return grid.Columns(a).Order() < grid.Columns(b).Order(); });
    return columns;
}

// The grid's columns as they print: the leading split's, then the others the scrolling split
// shows.
std::vector<int> printedColumns(DBGrid& grid)
{
    std::vector<int> columns = grid.SplitCount() > 1 ? splitColumns(grid, 0) : std::vector<int>{};
    for (const int col : splitColumns(grid, grid.SplitCount() - 1))
        if (std::find(columns.begin(), columns.end(), col) == columns.end())
            columns.push_back(col);
    return columns;
}

// The grid rows of the schedule, in the grid's order.
std::vector<int> chosenRows(DBGrid& grid, qint32 rows)
{
    const DBGridModel& model = *grid.gridModel();
    std::vector<int> chosen;
    if (rows == kEQRowsAll) {
        for (int row = 0; row < model.rowCount(); ++row)
            chosen.push_back(row);
    } else if (rows == kEQRowsHighlighted) {
        for (int i = 0; i < grid.SelBookmarks().Count(); ++i)
            chosen.push_back(model.rowOfBookmark(grid.SelBookmarks().Item(i)));
        std::sort(chosen.begin(), chosen.end());
    } else {
        chosen.push_back(model.rowOfBookmark(grid.Bookmark()));
    }
    chosen.erase(std::remove(chosen.begin(), chosen.end(), -1), chosen.end());
    return chosen;
}

int gridAlignment(int alignment) { return alignment == dbgRight ? 2 : alignment == dbgCenter ? 1 : 0; }

}  // namespace

GridList EQ_ScheduleList(DBGrid& grid, qint32 rows, const QString& pageHeader, const QString& pageFooter)
{
    GridList list;
    list.PageHeader = pageHeader;
    list.PageFooter = pageFooter;
    list.FontName = grid.Font().family();
    list.FontSize = grid.Font().pointSizeF() > 0 ? grid.Font().pointSizeF() : list.FontSize;
    const std::vector<int> columns = printedColumns(grid);
    for (const int col : columns) {
        const DBGridColumn& column = grid.Columns(col);
        list.Columns.push_back({column.Caption(), double(column.Width()), gridAlignment(column.Alignment())});
    }
    const DBGridModel& model = *grid.gridModel();
    // The rows are read from the file as they are now, not as the grid last showed them: another
    // program may have changed or deleted items since.
    const dao::RecordsetPtr source = grid.DataSource() ? grid.DataSource()->Recordset() : nullptr;
    const dao::RecordsetPtr rs = source ? source->Clone() : nullptr;
    for (const int row : chosenRows(grid, rows)) {
        QStringList texts;
        texts.reserve(qsizetype(columns.size()));
        try {
            if (rs)
                rs->setBookmark(model.bookmarkOf(row));
            for (const int col : columns) {
                const DBGridColumn& column = grid.Columns(col);
                texts << (rs && !column.DataField().isEmpty()
                              ? column.displayText(rs->Fields(column.DataField()).Value())
                              : model.text(row, col));
            }
        } catch (const VbError& error) {
            // An item another program deleted is not listed.
            if (error.Number != dao::err::RecordDeleted)
                throw;
            continue;
        }
        list.Rows.push_back(texts);
    }
    return list;
}
