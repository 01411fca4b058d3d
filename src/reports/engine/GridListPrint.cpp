#include "reports/engine/GridListPrint.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTextLayout>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/data/M_ErrorLog.h"
#include "platform/print/PrinterDevice.h"
#include "platform/prompts/Prompts.h"
#include "platform/vb/VbError.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportFileWriters.h"
#include "reports/engine/ReportRenderer.h"

namespace {

// Middle of the line, by the column's alignment (left, centre, right).
constexpr int kAlignMiddle[] = {3, 4, 5};
// The space between a heading and the line under it, and between the header line and the headings.
constexpr double kGap = 60;
// A column's text keeps this far from the next column.
constexpr double kCellPadding = 60;
// Texts are fitted a little narrower than their column, so that a printer's font, measured
// slightly wider than the screen's, still stays inside it.
constexpr double kFitShare = 0.96;

double LineHeight(const GridList& list) { return std::round(list.FontSize * 20 * 1.4); }

QString ColumnName(int column) { return QStringLiteral("C%1").arg(column); }

// A font of the list as the report engine draws it: sized in twips.
QFont TwipsFont(const ReportFont& font)
{
    QFont result(font.Name);
    result.setPixelSize(std::max(1, int(std::lround(font.Size * 20))));
    result.setBold(font.Bold);
    return result;
}

// The lines `text` takes in a box `width` twips wide: broken at blanks (and, with `anywhere`, inside
// a word longer than the width); its own line breaks kept.
QStringList WrappedLines(const QString& text, const QFont& font, double width, bool anywhere)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    for (const QString& paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width * kFitShare);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

// A page line part with its page markers ("Page \p of \P") given the page and the number of pages.
QString PagePartText(const QString& part, int page, int pages)
{
    QString text;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == u'\\' && i + 1 < part.size() && (part[i + 1] == u'p' || part[i + 1] == u'P')) {
            text += QString::number(part[i + 1] == u'p' ? page : pages);
            ++i;
        } else {
            text += part[i];
        }
    }
    return text;
}

constexpr QLatin1StringView kPageLinePrefix("PageLine");

// The left, centre and right parts of a page line across the printed width.
void AddPageLine(ReportSection& section, const QString& line, const ReportFont& font, double top, double width,
                 double height)
{
    const QStringList parts = line.split(QLatin1String("\\t"));
    for (qsizetype i = 0; i < std::min<qsizetype>(parts.size(), 3); ++i) {
        if (parts[i].isEmpty())
            continue;
        // The page markers are filled in as the page prints: the pages across count with the rest.
        ReportField field;
        field.Name = kPageLinePrefix + QString::number(i);
        field.Text = parts[i];
        field.Font = font;
        field.Align = kAlignMiddle[i];
        field.Top = top;
        field.Width = width;
        field.Height = height;
        section.Fields.push_back(field);
    }
}

ReportField RuleAcross(double top, double width)
{
    ReportField rule;
    rule.Name = QStringLiteral("Rule");
    rule.Line = true;
    rule.Top = top;
    rule.Width = width;
    rule.Height = 1;
    return rule;
}

QFont ListFont(const GridList& list) { return TwipsFont(ReportFont{list.FontName, list.FontSize}); }

double PrintedWidth(const GridList& list)
{
    double pageWidth = 0;
    double pageHeight = 0;
    ReportPaperTwips(list.PaperSize, list.Orientation, pageWidth, pageHeight);
    return pageWidth - list.MarginLeft - list.MarginRight;
}

// The width of the widest word of `text`, words separated by blanks and line breaks.
double WidestWord(const QString& text, const QFontMetricsF& metrics)
{
    static const QRegularExpression kBreaks(QStringLiteral("[ \\r\\n]+"));
    double widest = 0;
    for (const QString& word : text.split(kBreaks, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// A column's printed width: the grid's, or more where a word of its heading or of one of its
// cells needs more, so that headings and values (a date, a name) break between words only.  No
// wider than the page.
double PrintedColumnWidth(const GridList& list, size_t column, const QFontMetricsF& metrics, double printedWidth)
{
    const GridListColumn& shown = list.Columns[column];
    if (shown.Width <= 0)
        return 0;
    double widestWord = WidestWord(shown.Heading, metrics);
    for (const QStringList& row : list.Rows)
        widestWord = std::max(widestWord, WidestWord(row.value(qsizetype(column)), metrics));
    const double needed = std::ceil(widestWord / kFitShare) + kCellPadding;
    return std::min(std::max(shown.Width, needed), printedWidth);
}

// A column as it prints on its page across: its left edge and the width its text takes.
struct PlacedColumn {
    int column;
    double left;
    double width;
};
using ColumnPage = std::vector<PlacedColumn>;

// The columns in grid order, a page across at a time: a column that does not fit beside those
// before it starts the next page across; one wider than the page is cut at its edge.  A column
// too narrow to hold any text prints nothing.
std::vector<ColumnPage> ColumnPages(const GridList& list)
{
    const double printedWidth = PrintedWidth(list);
    const QFontMetricsF metrics(ListFont(list));
    std::vector<ColumnPage> pages(1);
    double left = 0;
    for (size_t i = 0; i < list.Columns.size(); ++i) {
        const double width = PrintedColumnWidth(list, i, metrics, printedWidth);
        const double textWidth = width - std::min(kCellPadding, width / 2);
        if (textWidth <= 0)
            continue;
        if (left + width > printedWidth && !pages.back().empty()) {
            pages.emplace_back();
            left = 0;
        }
        pages.back().push_back({int(i), left, textWidth});
        left += width;
    }
    return pages;
}

// The column headings from `top` down, each wrapped between words within its column; their
// height. They are in the list's font, as the grid shows them.
double AddHeadings(ReportSection& header, const GridList& list, const ColumnPage& columns, double top, double line)
{
    const ReportFont font{list.FontName, list.FontSize};
    const QFont printFont = TwipsFont(font);
    std::vector<QString> headings;
    qsizetype lines = 1;
    for (const PlacedColumn& placed : columns) {
        const QStringList wrapped =
            WrappedLines(list.Columns[size_t(placed.column)].Heading, printFont, placed.width, false);
        headings.push_back(wrapped.join(QLatin1String("\r\n")));
        lines = std::max(lines, wrapped.size());
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        ReportField field;
        field.Name = "Heading" + ColumnName(columns[i].column);
        field.Text = headings[i];
        field.Font = font;
        field.Align = std::clamp(list.Columns[size_t(columns[i].column)].Align, 0, 2) + 6;
        field.Left = columns[i].left;
        field.Top = top;
        field.Width = columns[i].width;
        field.Height = double(lines) * line;
        header.Fields.push_back(field);
    }
    return double(lines) * line;
}

// A cell's text as the lines it prints on within its column: its own lines, each wrapped.
QStringList CellLines(const QString& text, const QFont& font, const QFontMetricsF& metrics, double width)
{
    const bool oneLine = !text.contains(u'\n') && !text.contains(u'\r');
    if (oneLine && metrics.horizontalAdvance(text) <= width * kFitShare)
        return {text};
    return WrappedLines(text, font, width, true);
}

// The rows of a page across as they print, a line of print at a time: a row takes as many lines
// as its tallest cell, each cell wrapped within its column.
ReportGeneratedSource ListSource(const GridList& list, const ColumnPage& page)
{
    const QFont font = ListFont(list);
    const QFontMetricsF metrics(font);
    auto lines = std::make_shared<std::vector<QStringList>>();
    lines->reserve(list.Rows.size());
    for (const QStringList& row : list.Rows) {
        std::vector<QStringList> cells;
        qsizetype height = 1;
        for (const PlacedColumn& placed : page) {
            cells.push_back(CellLines(row.value(placed.column), font, metrics, placed.width));
            height = std::max(height, cells.back().size());
        }
        for (qsizetype line = 0; line < height; ++line) {
            QStringList printed(qsizetype(list.Columns.size()));
            for (size_t i = 0; i < page.size(); ++i)
                printed[page[i].column] = cells[i].value(line);
            lines->push_back(std::move(printed));
        }
    }
    QStringList columns;
    for (size_t i = 0; i < list.Columns.size(); ++i)
        columns << ColumnName(int(i));
    return ReportGeneratedSource(columns, int(lines->size()),
                                 [lines](int row, int column) { return (*lines)[size_t(row)].value(column); });
}

ReportDefinition PageReport(const GridList& list, const ColumnPage& columns)
{
    ReportDefinition report;
    report.Name = report.Title = list.Title;
    report.Layout.PaperSize = list.PaperSize;
    report.Layout.Orientation = list.Orientation;
    report.Layout.MarginLeft = list.MarginLeft;
    report.Layout.MarginTop = list.MarginTop;
    report.Layout.MarginRight = list.MarginRight;
    report.Layout.MarginBottom = list.MarginBottom;
    const double printedWidth = PrintedWidth(list);
    report.Layout.Width = printedWidth;

    const ReportFont font{list.FontName, list.FontSize};
    const double line = LineHeight(list);

    ReportSection& header = report.Sections[rptPageHeader];
    double top = 0;
    if (!list.PageHeader.isEmpty()) {
        AddPageLine(header, list.PageHeader, font, top, printedWidth, line);
        top += line + kGap;
    }
    const double headingHeight = AddHeadings(header, list, columns, top, line);
    top += headingHeight + kGap;
    header.Fields.push_back(RuleAcross(top, printedWidth));
    header.Height = top + kGap;

    ReportSection& detail = report.Sections[rptDetail];
    detail.Height = line;
    for (const PlacedColumn& placed : columns) {
        ReportField field;
        field.Name = ColumnName(placed.column);
        field.Text = "[" + ColumnName(placed.column) + "]";
        field.Calculated = true;
        field.Font = font;
        field.Align = kAlignMiddle[std::clamp(list.Columns[size_t(placed.column)].Align, 0, 2)];
        field.Left = placed.left;
        field.Width = placed.width;
        field.Height = line;
        detail.Fields.push_back(field);
    }

    if (!list.PageFooter.isEmpty()) {
        ReportSection& footer = report.Sections[rptPageFooter];
        footer.Fields.push_back(RuleAcross(0, printedWidth));
        AddPageLine(footer, list.PageFooter, font, kGap, printedWidth, line);
        footer.Height = line + kGap;
    }
    return report;
}

// A page across laid out over the rows.
struct AcrossPrint {
    AcrossPrint(const GridList& list, const ColumnPage& columns)
        : report(PageReport(list, columns)), source(ListSource(list, columns)), renderer(report, source)
    {
    }
    ReportDefinition report;
    ReportGeneratedSource source;
    ReportRenderer renderer;
};

// The pages of every page across go into one sink, numbered on from those before them.
class NumberedOnSink : public ReportPageSink {
public:
    explicit NumberedOnSink(ReportPageSink& sink) : sink_(sink) {}
    QPainter& BeginPage(int page, double widthTwips, double heightTwips) override
    {
        current_ = before + page;
        return sink_.BeginPage(current_, widthTwips, heightTwips);
    }
    void EndPage() override { sink_.EndPage(); }
    int current() const { return current_; }
    int before = 0;

private:
    ReportPageSink& sink_;
    int current_ = 0;
};

// A printer (or PDF file) of the system as a page sink: the list's paper on the first page.
class PrinterSink : public ReportPageSink {
public:
    PrinterSink(PrinterDevice& printer, const GridList& list) : printer_(printer), list_(list) {}
    QPainter& BeginPage(int page, double, double) override
    {
        if (page == 1) {
            printer_.setPaperSize(qint16(list_.PaperSize));
            printer_.setOrientation(qint16(list_.Orientation));
        } else {
            printer_.NewPage();
        }
        return printer_.Painter();
    }
    void EndPage() override {}

private:
    PrinterDevice& printer_;
    const GridList& list_;
};

std::unique_ptr<PrinterDevice> ChosenPrinter(const PrinterChoice& choice)
{
    if (!choice.pdfFile.isEmpty())
        return QtPrinterDevice::PdfFile(choice.pdfFile);
    return QtPrinterDevice::SystemPrinter(choice.printerName);
}

void PrintFromPreview(const GridList& list)
{
    try {
        GridListPrintChosen(list);
    } catch (const std::exception& error) {
        ELogTrapped(error, "GridListPreview Print");
    }
}

// Asks for a file of the list's name and writes the list there in the chosen format.
void ExportFromPreview(const GridList& list, const QString& extension, const QString& filter,
                       void (*write)(const GridList&, const QString&))
{
    try {
        FileDialogRequest request;
        request.save = true;
        request.filter = filter;
        request.defaultExt = extension;
        request.fileName = list.Title + "." + extension;
        request.pathMustExist = true;
        request.createPrompt = true;
        request.noReadOnlyReturn = true;
        request.replaceOtherExtension = true;
        if (const std::optional<QString> path = ShowFileDialog(request))
            write(list, *path);
    } catch (const std::exception& error) {
        ELogTrapped(error, "GridListPreview Export");
    }
}

QString HeadingText(const GridListColumn& column)
{
    return QString(column.Heading).replace(QLatin1String("\r\n"), " ");
}

}  // namespace

int GridListPagesAcross(const GridList& list) { return int(ColumnPages(list).size()); }

ReportDefinition GridListReport(const GridList& list, int across)
{
    const std::vector<ColumnPage> pages = ColumnPages(list);
    return PageReport(list, pages.at(size_t(std::clamp(across, 0, int(pages.size()) - 1))));
}

int GridListPageCount(const GridList& list)
{
    int pages = 0;
    for (const ColumnPage& columns : ColumnPages(list))
        pages += AcrossPrint(list, columns).renderer.PageCount();
    return pages;
}

void GridListRender(const GridList& list, ReportPageSink& sink)
{
    std::vector<std::unique_ptr<AcrossPrint>> prints;
    int pages = 0;
    for (const ColumnPage& columns : ColumnPages(list)) {
        prints.push_back(std::make_unique<AcrossPrint>(list, columns));
        pages += prints.back()->renderer.PageCount();
    }
    NumberedOnSink numbered(sink);
    for (const std::unique_ptr<AcrossPrint>& print : prints) {
        print->renderer.OnPrintField = [&numbered, pages](int, const ReportField& field, QString& text) {
            if (field.Name.startsWith(kPageLinePrefix))
                text = PagePartText(text, numbered.current(), pages);
        };
        print->renderer.Render(numbered);
        numbered.before += print->renderer.PageCount();
    }
}

bool GridListPrint(const GridList& list, PrinterDevice& printer)
{
    try {
        PrinterSink sink(printer, list);
        GridListRender(list, sink);
    } catch (...) {
        printer.AbortDoc();
        throw;
    }
    return printer.EndDoc();
}

void GridListPrintChosen(const GridList& list)
{
    const std::optional<PrinterChoice> choice = ShowPrinterDialog(QString());
    if (!choice)
        return;
    const std::unique_ptr<PrinterDevice> printer = ChosenPrinter(*choice);
    if (!printer || !GridListPrint(list, *printer))
        throw VbError(vbErr::PathFileAccessError, QStringLiteral("The printer did not take the document"));
}

void GridListPreview(const GridList& list, QWidget* parent, bool withExports)
{
    QDialog dialog(parent);
    dialog.setObjectName("GridListPreview");
    dialog.setWindowTitle(list.Title);
    QPrinter printer(QPrinter::HighResolution);
    auto* preview = new QPrintPreviewWidget(&printer, &dialog);
    preview->setObjectName("PreviewPages");
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, &dialog, [&list](QPrinter* device) {
        try {
            ReportPagedDeviceSink sink(*device);
            GridListRender(list, sink);
        } catch (const std::exception& error) {
            ELogTrapped(error, "GridListPreview Paint");
        }
    });
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* print = buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    print->setObjectName("cmd_print");
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("cmd_close");
    QObject::connect(print, &QPushButton::clicked, &dialog, [&list] { PrintFromPreview(list); });
    if (withExports) {
        QPushButton* html = buttons->addButton(QStringLiteral("Export &HTML..."), QDialogButtonBox::ActionRole);
        html->setObjectName("cmd_exportHtml");
        QObject::connect(html, &QPushButton::clicked, &dialog, [&list] {
            ExportFromPreview(list, "HTM", "HTML Files (*.HTM)|*.HTM|All Files (*.*)|*.*", GridListWriteHtml);
        });
        QPushButton* csv = buttons->addButton(QStringLiteral("Export &CSV..."), QDialogButtonBox::ActionRole);
        csv->setObjectName("cmd_exportCsv");
        QObject::connect(csv, &QPushButton::clicked, &dialog, [&list] {
            ExportFromPreview(list, "CSV", "Comma Separated Variable (*.CSV)|*.CSV|All Files (*.*)|*.*",
                              GridListWriteCsv);
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(preview);
    layout->addWidget(buttons);
    preview->fitInView();
    // Maximised where a window manager does it; as large as the program's window elsewhere.
    dialog.resize(parent ? parent->window()->size() : QSize(1024, 768));
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

void GridListWriteHtml(const GridList& list, const QString& path)
{
    ReportOutputFile file(path);
    QTextStream out(&file.device());
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << list.Title.toHtmlEscaped()
        << "</title>\n<style>\ntable { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #a0a0a0; padding: 2px 6px; text-align: left; vertical-align: top; }\n"
           "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>";
    for (const GridListColumn& column : list.Columns)
        out << "<th>" << HeadingText(column).toHtmlEscaped() << "</th>";
    out << "</tr>\n</thead>\n<tbody>\n";
    for (const QStringList& row : list.Rows) {
        out << "<tr>";
        for (size_t i = 0; i < list.Columns.size(); ++i)
            out << "<td>" << row.value(qsizetype(i)).toHtmlEscaped().replace(u'\n', QLatin1String("<br>")) << "</td>";
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</body>\n</html>\n";
    file.Commit(out);
}

void GridListWriteCsv(const GridList& list, const QString& path)
{
    QStringList headings;
    std::vector<int> columns;
    for (size_t i = 0; i < list.Columns.size(); ++i) {
        headings << HeadingText(list.Columns[i]);
        columns.push_back(int(i));
    }
    const ReportGeneratedSource withHeadings(headings, int(list.Rows.size()) + 1, [&](int row, int column) {
        return row == 0 ? headings.value(column) : list.Rows[size_t(row - 1)].value(column);
    });
    ReportWriteDelimited(withHeadings, columns, rptDelimQuoted, QString(), path);
}
