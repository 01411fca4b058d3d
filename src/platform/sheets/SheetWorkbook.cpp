#include <freexl.h>

#include <QFile>
#include <QFileInfo>

#include "platform/sheets/SheetTable.h"
#include "platform/vb/VbError.h"

namespace {

struct WorkbookHandle {
    const void* handle = nullptr;
    ~WorkbookHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

[[noreturn]] void NotAWorkbook(const QString& path)
{
    throw VbError(3274, QStringLiteral("External table is not in the expected format: %1").arg(QFileInfo(path).fileName()));
}

QString CellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return QString::number(cell.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return QString();
    }
}

// The engine's name of a sheet: the name and "$", in apostrophes when the name holds a space.
QString SheetTableName(const QString& sheet)
{
    const QString name = sheet + u'$';
    return sheet.contains(u' ') ? u'\'' + name + u'\'' : name;
}

SheetTable ReadSheet(const void* handle, unsigned short index, const QString& path)
{
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK || freexl_select_active_worksheet(handle, index) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        NotAWorkbook(path);
    SheetTable table;
    table.Name = SheetTableName(QString::fromUtf8(name));
    for (unsigned int row = 0; row < rows; ++row) {
        QStringList values;
        bool any = false;
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
                NotAWorkbook(path);
            values << CellText(cell);
            any = any || !values.last().isEmpty();
        }
        if (any)
            table.Rows.push_back(values);
    }
    return table;
}

}  // namespace

std::vector<SheetTable> SheetReadWorkbook(const QString& path)
{
    WorkbookHandle workbook;
    unsigned int sheets = 0;
    if (freexl_open(QFile::encodeName(path).constData(), &workbook.handle) != FREEXL_OK
        || freexl_get_info(workbook.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        NotAWorkbook(path);
    std::vector<SheetTable> tables;
    for (unsigned short index = 0; index < sheets; ++index)
        tables.push_back(ReadSheet(workbook.handle, index, path));
    return tables;
}
