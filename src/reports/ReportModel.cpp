/*
 * Holds the working state of a report being designed and turns it into what the report prints.
 * Reset loads a definition and derives the rest from it: the page set-up, the table of user texts,
 * the default detail format and the base sizes of the images. User texts are then edited in
 * UsrTextTable, found by field tag, and reach the report's fields as expressions only through
 * UsrTextToReport. Detail formats are kept as strings joined by "^", written and read by a pair of
 * functions that must agree on the order of the parts.
 */
#include "reports/ReportModel.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/data/M_Units.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

const QString kCrLfMarker = QStringLiteral("(--CRLF--)");
const QString kDateMarker = QStringLiteral("(--SYSTEM DATE--)");
const QString kPagesMarker = QStringLiteral("(--SYSTEM PAGES--)");
const QString kPagesExpression = QStringLiteral("\"Page \" & [Page] & \" of \" & [Pages]");

// Indexed by the position chosen in the page list, as are the orientations below.
constexpr int kPaperValues[] = {rptPaperA4, rptPaperLetter};
constexpr int kOrientationValues[] = {rptPortrait, rptLandscape};
constexpr int kMarginEntries = 16;  // 10 mm to 25 mm

// Sections in the order the user-text table and the report's text fields are visited.
constexpr std::array<int, 5> kTextSectionOrder{rptReportHeader, rptPageHeader, rptDetail, rptPageFooter,
                                               rptReportFooter};
// FindReportTag stops at the first match, so this order decides which field wins when two sections
// hold the same tag.
constexpr std::array<int, 5> kTagSearchOrder{rptReportHeader, rptReportFooter, rptPageHeader, rptPageFooter, rptDetail};

}  // namespace

int PageListEntries(int list) { return list < 2 ? 2 : kMarginEntries; }

// "|" and "^" are refused because they separate the entries of a template and the parts of a
// detail format.
bool ReportTextAllowed(QChar ch) { return ch != u'|' && ch != u'^' && Cp1252Code(ch) >= 0; }

namespace {

bool HoldsAnyOf(const QString& text, QStringView characters)
{
    return std::any_of(characters.begin(), characters.end(), [&text](QChar ch) { return text.contains(ch); });
}

}  // namespace

// Looks at the second and third characters, past an opening bracket: "[vuX]" gives 1, "[CID]"
// gives 2 and a blank name 0. The test is case-sensitive.
qint32 ReptFieldType(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    return trimmed.mid(1, 2) == QLatin1String("vu") ? 1 : 2;
}

QString XML_Strip(const QString& displayName) { return QString(displayName).replace(u'_', u' '); }

qint32 TF_ToNum(bool value) { return value ? 1 : 0; }

// Only 1 counts as true; any other number, -1 included, is false.
bool Num_ToBOOL(qint16 value) { return value == 1; }

// Visible Arial 8 in bold with alignment 6 becomes "1^Arial^8^1^0^0^0^6". The font name goes in as
// it is, so a "^" in it would shift the parts after it.
QString UserDetailToSring(bool visible, const QString& fontName, float fontSize, bool bold, bool underline,
                          bool strikethru, bool italic, qint32 alignment)
{
    return QStringList{QString::number(TF_ToNum(visible)),
                       fontName,
                       CStr(fontSize),
                       QString::number(TF_ToNum(bold)),
                       QString::number(TF_ToNum(underline)),
                       QString::number(TF_ToNum(strikethru)),
                       QString::number(TF_ToNum(italic)),
                       QString::number(alignment)}
        .join(u'^');
}

void UsrStringToDetail(const QString& detail, DetailFormat& format)
{
    try {
        const QString trimmed = detail.trimmed();
        if (trimmed.isEmpty())
            return;
        const QStringList parts = trimmed.split(u'^');
        // Read into a copy, so a part whose conversion throws leaves the caller's format
        // untouched. Parts that are absent keep their present values: "1^Arial" sets only the
        // visibility and the font name.
        DetailFormat read = format;
        bool* flags[] = {&read.Bold, &read.Underline, &read.Strikethru, &read.Italic};
        for (int i = 0; i < std::min<qsizetype>(parts.size(), 8); ++i) {
            const QString& part = parts[i];
            if (i == 0)
                read.Visible = Num_ToBOOL(CInt(part));
            else if (i == 1)
                read.FontName = part;
            else if (i == 2)
                read.FontSize = CSng(part);
            else if (i < 7)
                *flags[i - 3] = Num_ToBOOL(CInt(part));
            else
                read.Alignment = CLng(part);
        }
        format = read;
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen UsrStringToDetail");
    }
}

// Only the pair CR LF is replaced; a lone CR or LF stays in the text.
QString UsrTextStringFixIllegals(const QString& text) { return QString(text).replace("\r\n", kCrLfMarker); }

QString UsrTextStringAddIllegals(const QString& text) { return QString(text).replace(kCrLfMarker, "\r\n"); }

// Quotes the plain runs and joins them to the markers with "&": the text Due (--SYSTEM DATE--)
// becomes "Due " & Now(). An empty text gives an empty expression.
QString UsrTextExpression(const QString& text)
{
    QString marked = text;
    // Each marker shrinks to one character, so the loop can decide character by character; codes 1
    // to 3 are therefore reserved here.
    marked.replace(kDateMarker, QChar(1)).replace(kPagesMarker, QChar(2)).replace("\r\n", QChar(3));
    QString expression;
    enum class Previous { None, Plain, Marker } previous = Previous::None;
    for (const QChar ch : marked) {
        const bool marker = ch.unicode() >= 1 && ch.unicode() <= 3;
        if (marker) {
            if (previous == Previous::Plain)
                expression += "\" & ";
            else if (previous == Previous::Marker)
                expression += " & ";
            expression += ch == QChar(1) ? QStringLiteral("Now()") : ch == QChar(2) ? kPagesExpression : "vbCrLf";
        } else {
            if (previous == Previous::None)
                expression += u'"';
            else if (previous == Previous::Marker)
                expression += " & \"";
            // A quote of the user's own stays in the text.
            expression += ch == u'"' ? QStringLiteral("\"\"") : QString(ch);
        }
        previous = marker ? Previous::Marker : Previous::Plain;
    }
    // A text that ends in a plain run still has its quote open.
    if (previous == Previous::Plain)
        expression += u'"';
    return expression;
}

// An unknown tag gives 0, the same as the first image tag.
int ImageIndexFromTag(const QString& tag) { return std::max(0, int(kImageTags.indexOf(tag))); }

void ReportModel::Reset(const QString& definitionFile)
{
    RptTemplateName.clear();
    RptTemplateFlag = false;
    RptChanged = false;
    RptTemplateVersion = 0;
    // The loads come before everything that reads the Report or writes into it: page choices, user
    // texts, the default format and the image sizes.
    ReportLoadDefinition(definitionFile, "RESET", Report);
    ReportLoadDefinition(definitionFile, "ABQZFD", Report);
    // The page set-up lists keep their choices across reports.
    for (int list = 0; list < PageListCount; ++list)
        SetPageData(list, PageData[size_t(list)]);
    BuildUsrTextTable();
    Columns.Clear(1, 8);
    // The first Detail field sets the default format, except for its alignment, which is always
    // left bottom. Without a Detail field the previous default stays.
    const std::vector<ReportField>& detail = Report.Sections[rptDetail].Fields;
    if (!detail.empty()) {
        const ReportField& first = detail.front();
        DefDetailString =
            UserDetailToSring(first.Visible, first.Font.Name, float(first.Font.Size), first.Font.Bold,
                              first.Font.Underline, first.Font.Strikethru, first.Font.Italic, rptAlignLeftBottom);
    }
    RptImages = {};
    int section = 0;
    int index = 0;
    if (FindReportTag("H02", section, index))
        ImgRightLeft = Field(section, index)->Left;
    // Fallback sizes for a definition without an H01 field.
    ImgHeight = 1000;
    ImgWidth43 = 1000;
    if (FindReportTag("H01", section, index)) {
        ImgHeight = Field(section, index)->Height;
        ImgWidth43 = Field(section, index)->Width;
    }
    // At equal height a 16:9 picture is 16/12 as wide as a 4:3 one: 1200 becomes 1600.
    ImgWidth169 = ImgWidth43 * 16 / 12;
    RptCurSection = 0;
}

void ReportModel::BuildUsrTextTable()
{
    // Entry 0 is an empty one, so the user texts start at index 1.
    UsrTextTable.assign(1, UsrTextEntry{});
    for (const int section : kTextSectionOrder) {
        for (const ReportField& field : Report.Sections[size_t(section)].Fields) {
            if (ReportIsUserText(field))
                UsrTextTable.push_back({field.Tag, field.Text});
        }
    }
}

// Stores the choice and applies it to the layout, so calling it again with a stored index carries
// that choice into a newly loaded report. A list or index out of range is ignored. Layout.Width is
// not recalculated here; FormatWidth does that.
void ReportModel::SetPageData(int list, int index)
{
    if (list < 0 || list >= PageListCount || index < 0 || index >= PageListEntries(list))
        return;
    PageData[size_t(list)] = index;
    ReportLayout& layout = Report.Layout;
    // Index 0 means 10 mm and index 15 means 25 mm.
    const double margin = XMMToTwips(float(index + 10));
    switch (list) {
    case 0:
        layout.PaperSize = kPaperValues[index];
        break;
    case 1:
        layout.Orientation = kOrientationValues[index];
        break;
    case 2:
        layout.MarginLeft = margin;
        break;
    case 3:
        layout.MarginRight = margin;
        break;
    case 4:
        layout.MarginTop = margin;
        break;
    case 5:
        layout.MarginBottom = margin;
        break;
    }
}

// Null for an index outside the section, but the section itself must be valid. The pointer is good
// only until the section's fields are added to, removed or reloaded.
ReportField* ReportModel::Field(int section, int index)
{
    std::vector<ReportField>& fields = Report.Sections[size_t(section)].Fields;
    return index >= 0 && size_t(index) < fields.size() ? &fields[size_t(index)] : nullptr;
}

// Tags must match in case, unlike in the user text lookups. When nothing is found, section and
// index keep their values.
bool ReportModel::FindReportTag(const QString& tag, int& section, int& index) const
{
    for (const int s : kTagSearchOrder) {
        const std::vector<ReportField>& fields = Report.Sections[size_t(s)].Fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].Tag == tag) {
                section = s;
                index = int(i);
                return true;
            }
        }
    }
    return false;
}

QString ReportModel::UsrTextStringGet(int section, int index) const
{
    const std::vector<ReportField>& fields = Report.Sections[size_t(section)].Fields;
    if (index < 0 || size_t(index) >= fields.size())
        return QString();
    const QString& tag = fields[size_t(index)].Tag;
    // Fields that share a tag share the first entry's text, here and in UsrTextStringPut.
    for (const UsrTextEntry& entry : UsrTextTable) {
        if (entry.Tag.compare(tag, Qt::CaseInsensitive) == 0)
            return entry.Text;
    }
    return QString();
}

// Changes the table only; the report's field gets the text when UsrTextToReport runs.
bool ReportModel::UsrTextStringPut(int section, int index, const QString& text)
{
    const ReportField* field = Field(section, index);
    if (!field)
        return true;
    for (UsrTextEntry& entry : UsrTextTable) {
        if (entry.Tag.compare(field->Tag, Qt::CaseInsensitive) == 0) {
            entry.Text = text;
            break;
        }
    }
    return true;
}

bool ReportModel::UsrTextToReport()
{
    for (const int section : kTextSectionOrder) {
        std::vector<ReportField>& fields = Report.Sections[size_t(section)].Fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (!ReportIsUserText(fields[i]))
                continue;
            // Built from the table and not from the field's own text, so running this again does
            // not quote an expression twice. Rebuilding the table afterwards would take in the
            // expressions as user texts.
            fields[i].Text = UsrTextExpression(UsrTextStringGet(section, int(i)));
            fields[i].Calculated = true;
        }
    }
    return true;
}

bool ReportModel::ImageVisibility(int slot, const QString& tag)
{
    try {
        int section = 0;
        int index = 0;
        const bool found = FindReportTag(tag, section, index);
        // A slot out of range throws here and ends in the catch below, as a logged error and
        // false.
        const RptImage& image = RptImages.at(size_t(slot));
        if (image.ImgPath.trimmed().isEmpty()) {
            if (found)
                Field(section, index)->Visible = false;
            return true;
        }
        if (!found)
            return true;
        ReportField& field = *Field(section, index);
        const bool rightHand = tag == QLatin1String("H02") || tag == QLatin1String("F02");
        if (image.ImgAspect == 0) {
            field.Width = ImgWidth43;
            if (rightHand)
                field.Left = ImgRightLeft;
        } else if (image.ImgAspect == 1) {
            field.Width = ImgWidth169;
            // Moves the field left by the extra width, so its right edge stays put: with widths
            // 1200 and 1600 and a left of 9000, it starts at 8600 and still ends at 10200.
            if (rightHand)
                field.Left = ImgRightLeft - (ImgWidth169 - ImgWidth43);
        }
        field.Height = ImgHeight;
        if (!image.ImgResize) {
            field.Picture = image.ImgPath;
            return true;
        }
        const QImage original(image.ImgPath);
        // Null when the file is absent or cannot be decoded. The field already has its new size by
        // then, but keeps its previous picture.
        if (original.isNull())
            throw VbError(481, "Invalid picture: " + image.ImgPath);
        // Twips to pixels, at least 1 each way, because an image with a zero side is null and
        // cannot be painted on.
        const QSize size(std::max(1, int(field.Width / PixTwipsX)), std::max(1, int(ImgHeight / PixTwipsY)));
        QImage sized(size, QImage::Format_RGB32);
        {
            // The painter has its own block so that it has finished with the image before the
            // image is saved.
            QPainter painter(&sized);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), size), original);
        }
        // One file for each tag, such as "__H01__sized__.bmp", overwritten by the next picture for
        // that tag.
        const QString path = SysDataFile("__" + tag + "__sized__.bmp");
        if (!sized.save(path, "BMP"))
            throw VbError(vbErr::PathFileAccessError, "Unable to write " + path);
        field.Picture = path;
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen ImageVisibility");
        return false;
    }
}

bool ReportModel::FormatWidth()
{
    ReportLayout& layout = Report.Layout;
    if (layout.Orientation != rptPortrait && layout.Orientation != rptLandscape)
        return false;
    double width = 0;
    double height = 0;
    ReportPaperTwips(layout.PaperSize, layout.Orientation, width, height);
    const double printable = width - layout.MarginLeft - layout.MarginRight;
    // Margins that leave 100 twips or less keep the old width. Otherwise a paper 12240 wide with
    // margins of 1440 gives 9360.
    if (printable > 100)
        layout.Width = printable;
    return true;
}

QString ReportModel::ColumnFormat(int band, int col) const
{
    const QString text = Columns.At(band, col).Format.trimmed();
    return text.isEmpty() ? DefDetailString : text;
}

// Writes out all eight parts, so the column no longer follows DefDetailString, even where the two
// are equal.
void ReportModel::SetColumnFormat(int band, int col, const DetailFormat& format)
{
    Columns.SetText(band, col, ReportColumnPart::Format,
                    UserDetailToSring(format.Visible, format.FontName, format.FontSize, format.Bold, format.Underline,
                                      format.Strikethru, format.Italic, format.Alignment));
}

// Describes the first text found that holds a separator, or returns an empty string when there is
// none. "^" is not looked for in the column texts, since a column's Format is itself joined by it.
QString ReportModel::TemplateUnsavableText() const
{
    for (const ReportColumn& column : Columns.All())
        for (const QString& text : {column.Heading, column.Caption, column.Format, column.Field})
            if (HoldsAnyOf(text, u"|\r\n"))
                return "the detail grid's text \"" + text + "\"";
    for (const ReportSection& section : Report.Sections)
        for (const ReportField& field : section.Fields)
            if (HoldsAnyOf(field.Font.Name, u"|^"))
                return "the font \"" + field.Font.Name + "\"";
    for (const RptImage& image : RptImages)
        if (image.ImgPath.contains(u'|'))
            return "the picture \"" + image.ImgPath + "\"";
    return QString();
}
