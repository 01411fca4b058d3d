#include "reports/engine/GridListPrint.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetricsF>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTextLayout>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>

#include "core/M_ErrorLog.h"
#include "platform/print/PrinterDevice.h"
#include "platform/ui/Prompts.h"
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
// A heading too wide for its column wraps over at least this many lines (more where another
// heading has more lines of its own); what is left over is cut.
constexpr qsizetype kHeadingWrapLines = 2;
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

// The lines `text` takes in a box `width` twips wide: broken at blanks, and inside a word longer
// than the width; its own line breaks kept.
QStringList WrappedLines(const QString& text, const QFont& font, double width)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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

// A page line part ("Page \p of \P") as a report expression: literals and the page markers.
QString PagePartExpression(const QString& part)
{
    QStringList terms;
    QString literal;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            terms << u'"' + QString(literal).replace(u'"', QLatin1String("\"\"")) + u'"';
        literal.clear();
    };
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == u'\\' && i + 1 < part.size() && (part[i + 1] == u'p' || part[i + 1] == u'P')) {
            flushLiteral();
            terms << (part[i + 1] == u'p' ? QStringLiteral("[Page]") : QStringLiteral("[Pages]"));
            ++i;
        } else {
            literal += part[i];
        }
    }
    flushLiteral();
    return terms.join(QLatin1String(" & "));
}

// The left, centre and right parts of a page line across the printed width.
void AddPageLine(ReportSection& section, const QString& line, const ReportFont& font, double top, double width,
                 double height)
{
    const QStringList parts = line.split(QLatin1String("\\t"));
    for (qsizetype i = 0; i < std::min<qsizetype>(parts.size(), 3); ++i) {
        const QString expression = PagePartExpression(parts[i]);
        if (expression.isEmpty())
            continue;
        ReportField field;
        field.Name = QStringLiteral("PageLine%1").arg(i);
        field.Text = expression;
        field.Calculated = true;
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

// The columns that fit on the page, each cut at the page's edge; `width` is what their text
// takes. A column too narrow to hold any text prints nothing.
struct PlacedColumn {
    int column;
    double left;
    double width;
};
std::vector<PlacedColumn> PlaceColumns(const GridList& list, double printedWidth)
{
    std::vector<PlacedColumn> placed;
    double left = 0;
    for (size_t i = 0; i < list.Columns.size() && left < printedWidth; ++i) {
        const double width = std::min(list.Columns[i].Width, printedWidth - left);
        const double textWidth = width - std::min(kCellPadding, width / 2);
        if (textWidth > 0)
            placed.push_back({int(i), left, textWidth});
        left += list.Columns[i].Width;
    }
    return placed;
}

double PrintedWidth(const GridList& list)
{
    double pageWidth = 0;
    double pageHeight = 0;
    ReportPaperTwips(list.PaperSize, list.Orientation, pageWidth, pageHeight);
    return pageWidth - list.MarginLeft - list.MarginRight;
}

// A heading in the lines it prints on within its column, no more than `mostLines`.
QString FittedHeading(const QString& heading, const QFont& font, double width, qsizetype mostLines)
{
    return WrappedLines(heading, font, width).mid(0, mostLines).join(QLatin1String("\r\n"));
}

// The most lines a heading has of its own.
qsizetype HeadingLines(const GridList& list)
{
    qsizetype lines = 1;
    for (const GridListColumn& column : list.Columns)
        lines = std::max(lines, column.Heading.count(QLatin1String("\r\n")) + 1);
    return lines;
}

// A cell's text on one line, cut with an ellipsis where its column is too narrow for it.
QString FittedCell(QString text, const QFontMetricsF& metrics, double width)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    const double room = width * kFitShare;
    return metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
}

// The column headings from `top` down, each wrapped within its column; their height. They are in
// the list's font, as the grid shows them, so that the widths the grid gives its columns fit them.
double AddHeadings(ReportSection& header, const GridList& list, const std::vector<PlacedColumn>& columns, double top,
                   double line)
{
    const ReportFont font{list.FontName, list.FontSize};
    const QFont printFont = TwipsFont(font);
    const qsizetype mostLines = std::max(kHeadingWrapLines, HeadingLines(list));
    std::vector<QString> headings;
    qsizetype lines = 1;
    for (const PlacedColumn& placed : columns) {
        headings.push_back(FittedHeading(list.Columns[size_t(placed.column)].Heading, printFont, placed.width, mostLines));
        lines = std::max(lines, headings.back().count(QLatin1String("\r\n")) + 1);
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

// The rows as they print: each text fitted to its column.
ReportGeneratedSource ListSource(const GridList& list)
{
    QStringList columns;
    for (size_t i = 0; i < list.Columns.size(); ++i)
        columns << ColumnName(int(i));
    std::vector<double> widths(list.Columns.size(), 0);
    for (const PlacedColumn& placed : PlaceColumns(list, PrintedWidth(list)))
        widths[size_t(placed.column)] = placed.width;
    const QFontMetricsF metrics(TwipsFont(ReportFont{list.FontName, list.FontSize}));
    return ReportGeneratedSource(columns, int(list.Rows.size()), [&list, widths, metrics](int row, int column) {
        return FittedCell(list.Rows[size_t(row)].value(column), metrics, widths[size_t(column)]);
    });
}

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

QString HeadingText(const GridListColumn& column) { return QString(column.Heading).replace(QLatin1String("\r\n"), " "); }

void OpenForWriting(QFile& file)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw VbError(vbErr::PathFileAccessError, VbErrorText(vbErr::PathFileAccessError) + ": " + file.errorString());
}

void CloseWritten(QFile& file, QTextStream& out)
{
    out.flush();
    file.close();
    if (out.status() != QTextStream::Ok || file.error() != QFileDevice::NoError)
        throw VbError(vbErr::PathFileAccessError, VbErrorText(vbErr::PathFileAccessError) + ": " + file.errorString());
}

}  // namespace

ReportDefinition GridListReport(const GridList& list)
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
    const std::vector<PlacedColumn> columns = PlaceColumns(list, printedWidth);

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

int GridListPageCount(const GridList& list)
{
    const ReportDefinition report = GridListReport(list);
    const ReportGeneratedSource source = ListSource(list);
    ReportRenderer renderer(report, source);
    return renderer.PageCount();
}

void GridListRender(const GridList& list, ReportPageSink& sink)
{
    const ReportDefinition report = GridListReport(list);
    const ReportGeneratedSource source = ListSource(list);
    ReportRenderer renderer(report, source);
    renderer.Render(sink);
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

void GridListPreview(const GridList& list, QWidget* parent)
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
    QFile file(path);
    OpenForWriting(file);
    QTextStream out(&file);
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
    CloseWritten(file, out);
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
