/*
 * Prepares a report for printing: the statement its records come from, the data source that reads
 * them, the cells and headings on the page, and a hook that changes text at print time.
 * ReportBuildLayout does the main work: it places the designer's fields, matches a detail cell and
 * a page heading to each column, then spreads both over bands of equal-width columns. The print
 * hook finds its cell by the name the layout gave it. Errors go to the caller, except a bad
 * direction value, which the hook logs.
 */
#include "reports/ReportBuild.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_FileConnections.h"
#include "core/data/M_SlotRecord.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/VbError.h"
#include "reports/ReportModel.h"
#include "reports/engine/ReportData.h"

namespace {

constexpr size_t kMaxHeadings = 190;
constexpr double kBandSpacing = 1.2;

// The page-header positions of the heading fields, and the lowest bottom edge of the others.
void ScanPageHeader(const ReportSection& header, std::vector<size_t>& headings, double& bottom)
{
    // Type 2 fields are the headings. The lowest edge of the others becomes the offset at which
    // the first heading band starts, 0 when there are no others.
    bottom = 0;
    for (size_t i = 0; i < header.Fields.size(); ++i) {
        const ReportField& field = header.Fields[i];
        if (ReptFieldType(field.Name) == 2) {
            headings.push_back(i);
            if (headings.size() > kMaxHeadings)
                throw VbError(vbErr::SubscriptOutOfRange);
        } else {
            bottom = std::max(bottom, field.Top + field.Height);
        }
    }
}

// "j" stretches a designer field across the layout; "m" keeps one from the right half at the
// right margin.
void PlaceDesignerFields(ReportDefinition& report)
{
    const double width = report.Layout.Width;
    for (const int section : {rptReportHeader, rptPageHeader, rptPageFooter, rptReportFooter}) {
        for (ReportField& field : report.Sections[size_t(section)].Fields) {
            if (ReptFieldType(field.Name) != 1)
                continue;
            const QChar placing = field.Name.trimmed().mid(3, 1).front();
            // For "m" the right edge decides: in a layout 10000 wide, a field at 6000 that is 2000
            // wide ends at 8000, past the middle, and moves to 8000.
            if (placing == u'j')
                field.Width = width;
            else if (placing == u'm' && field.Left + field.Width >= width / 2)
                field.Left = width - field.Width;
        }
    }
}

void ApplyFormat(ReportField& field, const DetailFormat& format)
{
    field.Font.Name = format.FontName;
    field.Font.Size = format.FontSize;
    field.Font.Bold = format.Bold;
    field.Font.Underline = format.Underline;
    field.Font.Strikethru = format.Strikethru;
    field.Font.Italic = format.Italic;
    field.Align = format.Alignment;
}

ReportField NamedField(const QString& name, const QString& text)
{
    ReportField field;
    field.Name = name;
    field.Text = text;
    return field;
}

QString Unbracketed(const QString& expression)
{
    const QString trimmed = expression.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

}  // namespace

// The blanks at both ends matter, as ReportQuery joins the clause between two other texts. An
// unknown option gives no clause, so it filters nothing out.
QString ReportRecordWhere(int option)
{
    switch (option) {
    case rptRecordsAll:
        return QStringLiteral(" where A.LZZPF >= -1 ");
    case rptRecordsSelection:
        return QStringLiteral(" where A.LZZPF = 2 or A.LZZPF = 1 ");
    case rptRecordsCurrent:
        return QStringLiteral(" where A.LZZPF = 1 ");
    default:
        return QString();
    }
}

QString ReportQuery(qint16 kind, const ReportKindSettings& settings, int recordOption, qint16 slot)
{
    // Kinds other than 0 ignore the record option and the slot; the kind's own statement wins over
    // its table.
    if (kind != 0)
        return settings.RptSelectSQL.isEmpty() ? "select * from " + settings.RptSourceTable : settings.RptSelectSQL;
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    const SortFindState& state = gSortFind[slot];
    return state.SelectText + ReportRecordWhere(recordOption) + state.OrderText;
}

std::unique_ptr<ReportDataSource> ReportWalkRecords(const QString& databasePath, const QString& query)
{
    // A file the program holds alone (the library, the block stores) is read through the
    // program's connection, which stays open with its holder; a connection of the report's own
    // closes with the source that holds it.
    const dao::DatabasePtr database = FileConnection(databasePath, FileUse::Shared, true);
    return std::make_unique<ReportRecordsetSource>(database, query);
}

std::unique_ptr<ReportDataSource> ReportStreamRecords(const QString& databasePath, const QString& query)
{
    return std::make_unique<ReportStreamSource>(FileConnection(databasePath, FileUse::Shared, true), query);
}

void ReportBuildLayout(ReportModel& model, const ReportKindSettings& settings)
{
    ReportDefinition& report = model.Report;
    model.FormatWidth();
    report.Title = settings.RptKindTitle;
    const int columns = model.Columns.ColumnsPerBand();
    const std::vector<ReportColumn>& designed = model.Columns.All();
    const int cells = int(designed.size());
    std::vector<ReportField>& detail = report.Sections[rptDetail].Fields;
    std::vector<ReportField>& header = report.Sections[rptPageHeader].Fields;

    // Holds positions in header, not references, because adding headings can move the fields. The
    // layout pairs detail[i] with header[headings[i]].
    std::vector<size_t> headings;
    double bottom = 0;
    ScanPageHeader(report.Sections[rptPageHeader], headings, bottom);
    PlaceDesignerFields(report);

    // Surplus pairs go from the back, so the remaining positions stay right: with headings at 1, 3
    // and 4, erasing 4 leaves 1 and 3 valid.
    while (detail.size() > size_t(cells) && !headings.empty()) {
        header.erase(header.begin() + qsizetype(headings.back()));
        headings.pop_back();
        detail.pop_back();
    }
    for (size_t i = 0; i < detail.size() && i < headings.size(); ++i)
        detail[i].Visible = header[headings[i]].Visible = false;

    for (int m = 0; m < cells; ++m) {
        QString expression = designed[size_t(m)].Field.trimmed();
        const QString heading = designed[size_t(m)].Heading.trimmed();
        QString format = designed[size_t(m)].Format.trimmed();
        if (format.isEmpty())
            format = model.DefDetailString;
        QString name = expression;
        // A column lacking either text keeps its place with a made-up name, C3 for index 3, and an
        // empty cell; a heading it does have is kept.
        if (heading.isEmpty() || expression.isEmpty()) {
            name = "C" + QString::number(m);
            expression.clear();
        }
        if (size_t(m) >= detail.size()) {
            detail.push_back(NamedField(name, expression));
            header.push_back(NamedField(name, heading));
            headings.push_back(header.size() - 1);
            if (headings.size() > kMaxHeadings)
                throw VbError(vbErr::SubscriptOutOfRange);
        }
        // These references are taken after the push_back calls, which may reallocate both lists.
        ReportField& cell = detail[size_t(m)];
        ReportField& title = header[headings[size_t(m)]];
        cell.Name = title.Name = name;
        cell.Text = expression;
        title.Text = heading;
        cell.Visible = title.Visible = true;
        cell.Calculated = !expression.isEmpty();
        title.Calculated = false;
        // Index 1 gives D02 and index 11 gives D12; the first cell is given no Tag here.
        if (m > 0)
            cell.Tag = QStringLiteral("D%1").arg(m + 1, 2, 10, QChar(u'0'));
        DetailFormat parsed;
        UsrStringToDetail(format, parsed);
        ApplyFormat(cell, parsed);
        ApplyFormat(title, parsed);
    }

    model.UsrTextToReport();

    if (!detail.empty() && columns > 0) {
        const double width = report.Layout.Width / columns;
        // The first cell and the first heading set the height for the rest.
        const double detailHeight = detail.front().Height;
        const double headingHeight = header[headings.front()].Height;
        for (size_t i = 0; i < detail.size(); ++i) {
            ReportField& cell = detail[i];
            ReportField& title = header[headings[i]];
            cell.Width = title.Width = width;
            cell.Height = detailHeight;
            title.Height = headingHeight;
            // With 4 columns in a width of 12000, cell 5 is in column 1 of band 1: Left 3000, and
            // Top 288 for a detail height of 240.
            cell.Left = title.Left = width * double(i % size_t(columns));
            // The whole-number division gives the band, counted from 0; bottom starts the headings
            // below the other header fields.
            title.Top = double(i / size_t(columns)) * headingHeight * kBandSpacing + bottom;
            if (i > 0)
                cell.Top = double(i / size_t(columns)) * detailHeight * kBandSpacing;
        }
    }

    // Groups already in the report take precedence over the kind's own grouping.
    if (!settings.RptGroupBy.isEmpty() && report.Groups.empty()) {
        ReportGroup group;
        group.Name = "G0";
        group.GroupBy = settings.RptGroupBy;
        group.Sort = settings.RptGroupSort;
        report.Groups.push_back(std::move(group));
    }
    for (int slot = 0; slot < int(kImageTags.size()); ++slot)
        model.ImageVisibility(slot, kImageTags[slot]);
}

std::vector<QString> ReportDataColumns(const ReportModel& model)
{
    std::vector<QString> columns;
    // Blank fields are left out, so an index in the result need not match the column's index in
    // the model.
    for (const ReportColumn& column : model.Columns.All()) {
        if (!column.Field.isEmpty())
            columns.push_back(Unbracketed(column.Field));
    }
    return columns;
}

QString ReportDirectionText(int code)
{
    static const QStringList arrows{"<->", "<--", "-->"};
    // Code 2 gives "-->", while 3 or -1 gives "?".
    return code >= 0 && code < arrows.size() ? arrows[code] : QStringLiteral("?");
}

std::function<void(int, const ReportField&, QString&)> ReportPrintHook(const ReportKindSettings& settings)
{
    if (settings.RptDirField.isEmpty())
        return {};
    // The name is copied into the hook, which may therefore outlive settings. It has to equal the
    // cell's name, which ReportBuildLayout takes from the column's trimmed expression.
    return [directionField = settings.RptDirField](int section, const ReportField& field, QString& text) {
        if (section != rptDetail || field.Name != directionField)
            return;
        bool number = false;
        const int code = text.trimmed().toInt(&number);
        // Text that is no whole number, blank included, is logged and left as it was, and the hook
        // returns normally.
        if (number)
            text = ReportDirectionText(code);
        else
            ELogTrapped(VbError(vbErr::TypeMismatch), "ReportGen VSRpt_Gen_Onprint");
    };
}
