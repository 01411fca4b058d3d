#include "equipment/EquipmentSchedule.h"

#include <QFileInfo>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "equipment/f_Equipment.h"
#include "equipment/fm_EqProp.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/prompts/Prompts.h"
#include "platform/ui/Yields.h"

namespace {

const char* const kScheduleSource = "f_equipment MF_Cmds";
constexpr qint32 kPrint = 0;
constexpr qint32 kHtmlExport = 1;
constexpr qint32 kCsvExport = 2;
// A chosen file whose name is shorter than this is not written.
constexpr int kShortestFileName = 5;

struct ExportFormat {
    const char* extension;
    const char* filter;
};
const ExportFormat kHtml{"HTM", "HTML Files (*.HTM)|*.HTM|All Files (*.*)|*.*"};
const ExportFormat kCsv{"CSV", "Comma Separated Variable (*.CSV)|*.CSV|All Files (*.*)|*.*"};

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

void printSchedule(f_Equipment& window, const fm_EqProp& answer)
{
    GridList list = EQ_ScheduleList(*window.tdbg_Equip, answer.ORecSel, answer.OHdrStr, answer.OFootStr);
    list.Title = QStringLiteral("Zepora - Equipment List");
    GridListPreview(list, &window);
}

void exportSchedule(f_Equipment& window, const fm_EqProp& answer, const ExportFormat& format)
{
    const DBSlotInfo& slot = gDBSlots[window.IMyIndex];
    FileDialogRequest request;
    request.save = true;
    request.filter = QString::fromLatin1(format.filter);
    request.defaultExt = QString::fromLatin1(format.extension);
    request.fileName = slot.Name + " Equipment." + format.extension;
    request.initialDir = QFileInfo(slot.Path).absolutePath();
    request.pathMustExist = true;
    request.createPrompt = true;
    request.noReadOnlyReturn = true;
    request.replaceOtherExtension = true;
    const std::optional<QString> path = ShowFileDialog(request);
    if (!path || QFileInfo(*path).fileName().size() < kShortestFileName)
        return;
    if (MsgBox("Exporting Equipment Schedule to \r\n" + *path + "\r\n", vb::vbOKCancel | vb::vbQuestion,
               QStringLiteral("Export"))
        != vb::vbOK)
        return;
    XPrompt(false, QStringLiteral("Exporting"));
    GridList list = EQ_ScheduleList(*window.tdbg_Equip, answer.ORecSel, QString(), QString());
    list.Title = slot.Name + " Equipment";
    if (format.extension == kHtml.extension)
        GridListWriteHtml(list, *path);
    else
        GridListWriteCsv(list, *path);
    XPrompt(true, QStringLiteral("Exporting complete"));
    window.SetMenuBar();
}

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
    for (const int row : chosenRows(grid, rows)) {
        QStringList texts;
        texts.reserve(qsizetype(columns.size()));
        for (const int col : columns)
            texts << model.text(row, col);
        list.Rows.push_back(texts);
    }
    return list;
}

void EQCmd_PrintExport(f_Equipment& window)
{
    try {
        if (window.CurEqPC < 1)
            return;
        fm_EqProp answer(&window);
        answer.IRefForm = &window;
        answer.IPrintMode = true;
        ExecModal(answer);
        if (answer.OCancel)
            return;
        switch (answer.OPrtExpCmd) {
        case kPrint:
            printSchedule(window, answer);
            window.SetMenuBar();
            break;
        case kHtmlExport:
            exportSchedule(window, answer, kHtml);
            break;
        case kCsvExport:
            exportSchedule(window, answer, kCsv);
            break;
        default:
            window.SetMenuBar();
            break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, kScheduleSource);
    }
}
