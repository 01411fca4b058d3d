#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "reports/engine/ReportDefinition.h"

class PrinterDevice;
class QWidget;
class ReportPageSink;

// A list window's grid printed as a table and exported as a file: its visible columns in display
// order with their headings and widths, the rows chosen for it as the texts the grid shows, and
// the page header and footer lines.  The print is the report engine's: the list becomes a report
// whose page header carries the header line and the column headings (so they repeat on every
// page), whose detail band is a row of the grid and whose page footer carries the footer line.

struct GridListColumn {
    // The heading as the grid shows it; a line break ("\r\n") gives a heading of two lines.
    QString Heading;
    // Twips.
    double Width = 1440;
    // 0 left, 1 centre, 2 right.
    int Align = 0;
};

struct GridList {
    // The preview's caption and the title of an exported or PDF document.
    QString Title;
    std::vector<GridListColumn> Columns;
    // One list of texts per row, a text per column.
    std::vector<QStringList> Rows;
    // Page lines in the grid printer's convention: the two characters "\t" separate the left,
    // centre and right parts, "\p" stands for the page number and "\P" for the number of pages.
    // An empty line prints nothing.
    QString PageHeader;
    QString PageFooter;
    // The font of the whole page, as the grid on the screen has it.
    QString FontName = QStringLiteral("Arial");
    double FontSize = 8;
    int PaperSize = rptPaperA4;
    int Orientation = rptLandscape;
    // The page margins, in twips.
    double MarginLeft = ReportLayout().MarginLeft;
    double MarginTop = ReportLayout().MarginTop;
    double MarginRight = ReportLayout().MarginRight;
    double MarginBottom = ReportLayout().MarginBottom;
};

// Every column prints: the columns that do not fit beside those before them continue on further
// pages across, in grid order, with their headings; a column wider than the page is cut at its
// edge.  Headings break between words only (a column is printed wider where a heading word needs
// it), and a cell prints all its lines, wrapped within its column.  The pages of the first page
// across come first, then those of the next, numbered on.
int GridListPagesAcross(const GridList& list);
// The report page across `across` (from 0) prints as (see above).
ReportDefinition GridListReport(const GridList& list, int across = 0);

// The number of printed pages, over every page across.
int GridListPageCount(const GridList& list);
// Draws every page into the sink (the preview's pictures, a PDF writer, a printer).
void GridListRender(const GridList& list, ReportPageSink& sink);
// Prints the pages on a printer or into a PDF file (PrinterDevice); false when the device did not
// take the job.  Raises a VbError when drawing fails.
bool GridListPrint(const GridList& list, PrinterDevice& printer);
// Asks for a printer of the system or a PDF file (ShowPrinterDialog) and prints the pages there;
// nothing when the user cancels.  Raises a VbError when the printer did not take the document.
void GridListPrintChosen(const GridList& list);
// Shows the pages in the print preview dialog, modal over `parent`; its Print button asks for a
// printer of the system or a PDF file (ShowPrinterDialog) and prints there.  `withExports` adds
// buttons that write the list as an HTML or CSV file the user names.
void GridListPreview(const GridList& list, QWidget* parent, bool withExports = false);

// A file of the list: an HTML table with the column headings, or comma-separated values with a
// first line of headings, every value between double quotes (a double quote inside doubled), CR LF
// after each line.  A line break in a heading becomes a blank.  The file is replaced when it
// exists; raises a VbError 75 when it cannot be written.
void GridListWriteHtml(const GridList& list, const QString& path);
void GridListWriteCsv(const GridList& list, const QString& path);
