// The workbook reader: reads the sheets of an Excel workbook (.xls) and writes them to its
// standard output for the program, which starts it for each workbook it reads, so that a damaged
// file can end no more than this process.  Run as
//   SorvatQZF2011_readxls <workbook>
// It ends with 0 when it wrote the tables, 1 when the file is no workbook it can read.
#include <freexl.h>

#include <QCalendar>
#include <QFile>
#include <climits>
#include <cstdio>
#include <optional>

#include "platform/sheets/SheetTable.h"
#include "platform/sheets/SheetWorkbookStream.h"
#include "platform/vb/VbDateValue.h"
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

// The day of a date cell whose text the library wrote as "yyyy-mm-dd".  The library counts the
// cell's number of days on from 1 January 1900 with every fourth year a leap year: right up to
// 28 February 1900, and, as the workbook's own count holds a 29 February 1900, from 1 March 1900
// to 28 February 2100, but a day ahead for every century year after that is no leap year.  Read
// back in a calendar of its rule, its text gives the cell's number, whose day the system's own
// count of days gives.  Nothing for a text of another form or a day the system has no date for.
std::optional<QDate> CellDate(const QString& text)
{
    static const QCalendar everyFourthYearLeap(QCalendar::System::Julian);
    const QStringList fields = text.split(u'-');
    bool numbers[3] = {};
    const QDate counted = fields.size() == 3 ? QDate(fields[0].toInt(&numbers[0]), fields[1].toInt(&numbers[1]),
                                                     fields[2].toInt(&numbers[2]), everyFourthYearLeap)
                                             : QDate();
    if (!counted.isValid() || !numbers[0] || !numbers[1] || !numbers[2])
        return std::nullopt;
    constexpr qint64 kFirstOfMarch1900 = 61;
    const qint64 number = 1 + counted.toJulianDay() - QDate(1900, 1, 1, everyFourthYearLeap).toJulianDay();
    if (number < kFirstOfMarch1900) {
        // The library's text is the day itself; the workbook's 29 February 1900 is none.
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    try {
        return CDateFromDays(double(number)).date();
    } catch (const VbError&) {
        return std::nullopt;
    }
}

// A date, date-time or time cell, which the library gives as "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss"
// or "hh:mm:ss", in the system's own date text ("05/01/2024", "05/01/2024 10:30:00", "10:30:00"),
// as every other date the system writes; a text of another form stays as it is.
QString DateCellText(const QString& text)
{
    const QStringList parts = text.split(u' ');
    std::optional<QDate> date = QDate(1899, 12, 30);  // the day of a time alone
    QTime time(0, 0);
    if (text.contains(u'-'))
        date = CellDate(parts.first());
    if (text.contains(u':'))
        time = QTime::fromString(parts.last(), QStringLiteral("HH:mm:ss"));
    if (parts.size() > 2 || !date || !time.isValid())
        return text;
    return VbDateText(QDateTime(*date, time, Qt::UTC));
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
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return DateCellText(QString::fromUtf8(cell.value.text_value));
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

bool ReadSheet(const void* handle, unsigned short index, SheetTable& table)
{
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK
        || freexl_select_active_worksheet(handle, index) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return false;
    table.Name = SheetTableName(QString::fromUtf8(name));
    for (unsigned int row = 0; row < rows; ++row) {
        QStringList values;
        bool any = false;
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, row, column, &cell) != FREEXL_OK)
                return false;
            values << CellText(cell);
            any = any || !values.last().isEmpty();
        }
        if (any)
            table.Rows.push_back(values);
    }
    return true;
}

bool ReadWorkbook(const QString& path, std::vector<SheetTable>& tables)
{
    WorkbookHandle workbook;
    unsigned int sheets = 0;
    if (freexl_open(QFile::encodeName(path).constData(), &workbook.handle) != FREEXL_OK
        || freexl_get_info(workbook.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return false;
    for (unsigned int index = 0; index < sheets; ++index) {
        SheetTable table;
        if (index > USHRT_MAX || !ReadSheet(workbook.handle, (unsigned short)index, table))
            return false;
        tables.push_back(std::move(table));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <workbook>\n", kSheetReaderName);
        return 2;
    }
    std::vector<SheetTable> tables;
    if (!ReadWorkbook(QFile::decodeName(argv[1]), tables))
        return 1;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    const QByteArray bytes = SheetTablesWrite(tables);
    return out.write(bytes) == bytes.size() && out.flush() ? 0 : 1;
}
