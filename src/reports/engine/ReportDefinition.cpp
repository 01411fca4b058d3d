/*
 * Loads one named report from an XML definition file, and also works out paper sizes and tells
 * user text fields by their names. ReportLoadDefinition finds the Report element, ReadReport goes
 * through its children, and ReadSection and ReadField fill the bands. They share one reader that
 * only goes forward, so a function that is handed the reader must leave it at the end of the
 * element it was called on. Absent attributes take defaults, and elements with other names are
 * skipped.
 */
#include "reports/engine/ReportDefinition.h"

#include <QFile>
#include <QXmlStreamReader>

#include "platform/vb/VbError.h"

namespace {

// 1440 twips to the inch and 25.4 mm to the inch give about 56.69 twips per mm.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Any value but "0" counts as true, so "1", "false" and an empty value all set the flag; the
// fallback serves only when the attribute is absent.
bool Flag(const QXmlStreamAttributes& attributes, const QString& name, bool fallback)
{
    return attributes.hasAttribute(name) ? attributes.value(name) != QLatin1String("0") : fallback;
}

// The fallback is for an absent attribute only: a value that is no number reads as 0.
double Number(const QXmlStreamAttributes& attributes, const QString& name, double fallback)
{
    return attributes.hasAttribute(name) ? attributes.value(name).toDouble() : fallback;
}

QString Text(const QXmlStreamAttributes& attributes, const QString& name, const QString& fallback = {})
{
    return attributes.hasAttribute(name) ? attributes.value(name).toString() : fallback;
}

ReportField ReadField(const QXmlStreamAttributes& a)
{
    ReportField field;
    field.Name = Text(a, "name");
    field.Text = Text(a, "text");
    field.Tag = Text(a, "tag");
    field.Visible = Flag(a, "visible", true);
    field.Calculated = Flag(a, "calculated", false);
    field.Line = Flag(a, "line", false);
    field.Font.Name = Text(a, "font", field.Font.Name);
    field.Font.Size = Number(a, "size", field.Font.Size);
    field.Font.Bold = Flag(a, "bold", false);
    field.Font.Italic = Flag(a, "italic", false);
    field.Font.Underline = Flag(a, "underline", false);
    field.Font.Strikethru = Flag(a, "strikethru", false);
    field.Align = int(Number(a, "align", field.Align));
    field.Left = Number(a, "left", 0);
    field.Top = Number(a, "top", 0);
    field.Width = Number(a, "width", 0);
    field.Height = Number(a, "height", 0);
    field.Picture = Text(a, "picture");
    return field;
}

// Reads the element the reader stands on, whatever its name: a Section, or a Group whose header it
// is. Existing fields are cleared, so a second Section with the same index replaces the first.
void ReadSection(QXmlStreamReader& xml, ReportSection& section)
{
    // Copied before the loop, since the reader moves on to the child elements there.
    const QXmlStreamAttributes a = xml.attributes();
    section.Visible = Flag(a, "visible", true);
    section.Height = Number(a, "height", 0);
    section.Fields.clear();
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Field"))
            section.Fields.push_back(ReadField(xml.attributes()));
        // Goes to the end of the child. Without it the next call would meet the Field's own end
        // tag, return false and end the loop after one field.
        xml.skipCurrentElement();
    }
}

void ReadLayout(const QXmlStreamAttributes& a, ReportLayout& layout)
{
    layout.Width = Number(a, "width", layout.Width);
    layout.MarginLeft = Number(a, "marginLeft", layout.MarginLeft);
    layout.MarginTop = Number(a, "marginTop", layout.MarginTop);
    layout.MarginRight = Number(a, "marginRight", layout.MarginRight);
    layout.MarginBottom = Number(a, "marginBottom", layout.MarginBottom);
    layout.Orientation = int(Number(a, "orientation", layout.Orientation));
    layout.PaperSize = int(Number(a, "paper", layout.PaperSize));
    layout.PageHeader = int(Number(a, "pageHeader", layout.PageHeader));
    layout.PageFooter = int(Number(a, "pageFooter", layout.PageFooter));
}

// A read error ends the loop like the end of the element does, so the report may come back half
// filled; the caller must ask hasError before using it.
ReportDefinition ReadReport(QXmlStreamReader& xml)
{
    ReportDefinition report;
    report.Name = xml.attributes().value("name").toString();
    report.Title = xml.attributes().value("title").toString();
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("Layout")) {
            ReadLayout(a, report.Layout);
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("Section")) {
            // A missing index becomes -1 and is refused by the range check below.
            const int index = int(Number(a, "index", -1));
            if (index < 0 || index >= ReportSectionCount)
                throw VbError(vbErr::InvalidProcedureCall, "Section index out of range");
            ReadSection(xml, report.Sections[size_t(index)]);
        } else if (xml.name() == QLatin1String("Group")) {
            ReportGroup group;
            group.Name = Text(a, "name");
            group.GroupBy = Text(a, "groupBy");
            group.Sort = int(Number(a, "sort", 1));
            // Leaves the reader at the end of the Group, so no skip follows; one here would run on
            // past the elements after it.
            ReadSection(xml, group.Header);
            report.Groups.push_back(std::move(group));
        } else {
            xml.skipCurrentElement();
        }
    }
    return report;
}

}  // namespace

// Every size but Letter is measured as A4. Upright A4 gives about 11906 by 16838 twips, landscape
// the same two swapped; upright Letter gives 12240 by 15840.
void ReportPaperTwips(int paperSize, int orientation, double& width, double& height)
{
    const bool letter = paperSize == rptPaperLetter;
    width = (letter ? 215.9 : 210.0) * kTwipsPerMm;
    height = (letter ? 279.4 : 297.0) * kTwipsPerMm;
    if (orientation == rptLandscape)
        std::swap(width, height);
}

void ReportLoadDefinition(const QString& path, const QString& reportName, ReportDefinition& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(vbErr::FileNotFound, "Report definition file not found: " + path);
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Reports"))
        throw VbError(vbErr::InvalidProcedureCall, "Not a report definition file: " + path);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Report") && xml.attributes().value("name") == reportName) {
            // Read into a local first, so that the caller's report stays as it was when the file
            // turns out malformed or an index is out of range.
            ReportDefinition loaded = ReadReport(xml);
            if (xml.hasError())
                break;
            report = std::move(loaded);
            // The first report of that name is taken, and the rest of the file is not read.
            return;
        }
        xml.skipCurrentElement();
    }
    // The loop ends on a read error as well as at the end of the file, so this is asked before the
    // report is called not found.
    if (xml.hasError())
        throw VbError(vbErr::InvalidProcedureCall, "Malformed report definition file: " + xml.errorString());
    throw VbError(vbErr::InvalidProcedureCall, "Report not found: " + reportName);
}

// The match is on case and position after trimming: " tvuNote" passes, "TvuNote" and "xtvu" do
// not. A name shorter than three characters simply fails.
bool ReportIsUserText(const ReportField& field)
{
    const QString name = field.Name.trimmed();
    return name.startsWith(u't') && name.mid(1, 2) == QLatin1String("vu");
}
