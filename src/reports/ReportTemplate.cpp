/*
 * Reads and writes report templates as lines of a key and its values, and finds the files of one
 * kind. ReportWrite gathers all records as lines and then writes the file in one go. ReportLoad
 * takes records one at a time from TemplateReader, and ApplyRecord acts on each by its key: column
 * records fill a separate copy that the model takes at the end, the others change the model
 * directly. Both directions share the tag lists and the two TemplateGrid constants, but the field
 * order is coded in each, so a change to a record must be made on both sides.
 */
#include "reports/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_XFilePrt.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

// Both lines begin with "#", which TemplateReader::next skips.
const QString kFirstComment = QStringLiteral("#SorvatQZF2011 report template");
const QString kSecondComment = QStringLiteral(
    "#This file is created by the system and NOT checked when read back!! So hacking it is likely to be very bad");

// In the slot order of kImageTags: the position here is the index into RptImages, so "F11" holds
// the options of slot 2, the image "F01".
const QStringList kImageOptionTags{"H11", "H12", "F11", "F12"};
// Tags are compared with letter case, so "h01" here is a different field from the image "H01".
const QStringList kVisibilityTags{"H03", "H04", "H05", "F03", "F04", "F05", "h01", "f01"};
const QStringList kTextTags{"H06", "H07", "H08", "H09", "F06", "F07", "F08", "F09", "h02", "f02"};
constexpr std::array<int, 5> kWriteOrder{rptReportHeader, rptReportFooter, rptPageHeader, rptPageFooter, rptDetail};

// Raises rather than returning a failure, so that the caller's catch logs it and ends the listing.
void OpenOrThrow(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        throw VbError(vbErr::PathFileAccessError, "Path/File access error: " + file.fileName());
}

QString Flag(bool value) { return QString::number(TF_ToNum(value)); }

bool ReadFlag(const QString& text) { return Num_ToBOOL(CInt(text)); }

// The template's lines, each trimmed, as the records they hold.
class TemplateReader {
public:
    explicit TemplateReader(const QString& path) : file_(path)
    {
        if (!file_.open(QIODevice::ReadOnly))
            throw VbError(vbErr::FileNotFound, "File not found: " + path);
    }
    // The next record's fields (key first), skipping comments and lines with fewer than two
    // fields; false at the end of the file.
    bool next(QStringList& fields)
    {
        while (!file_.atEnd()) {
            // Trimming takes off the line break, and with it any blanks at the end of the last
            // value.
            const QString line = Cp1252Decode(file_.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Empty parts are kept, so a value holds its position in the record even when those
            // before it are empty.
            fields = line.split(u'|');
            if (fields.size() >= 2)
                return true;
        }
        return false;
    }

private:
    QFile file_;
};

// The template keeps the columns as the grid pair (ReportGridRowAt): the layout grid ("R") holds
// the headings in its text rows and the fields' captions in its field rows, the field grid ("r")
// the detail strings and the fields.
struct TemplateGrid {
    QString prefix;
    ReportColumnPart textPart;
    ReportColumnPart fieldPart;
};
const TemplateGrid kLayoutGrid{"R", ReportColumnPart::Heading, ReportColumnPart::Caption};
const TemplateGrid kFieldGrid{"r", ReportColumnPart::Format, ReportColumnPart::Field};

ReportColumnPart PartOfRow(const TemplateGrid& grid, const ReportGridRow& at)
{
    return at.FieldRow ? grid.fieldPart : grid.textPart;
}

QString GridText(const ReportColumnList& columns, const TemplateGrid& grid, int row, int col)
{
    // The labels are written so that each cell keeps its position in the record; ReadGridRow
    // passes over them.
    if (row == 0 || col == 0)
        return ReportGridLabel(columns, row, col);
    const ReportGridRow at = ReportGridRowAt(columns, row);
    return columns.Text(at.Band, col, PartOfRow(grid, at));
}

// A grid row's record; the texts of the fixed row and column are the grid's own.  Raises VbError
// 381 for a cell outside the grid.
void ReadGridRow(ReportColumnList& columns, const TemplateGrid& grid, const QStringList& fields)
{
    const int row = fields[0].mid(1).toInt();
    const ReportGridRow at = ReportGridRowAt(columns, row);
    // The key takes fields[0], so cell `col` is fields[col + 1]: in "r02|x|A|B" the label x is
    // passed over, A goes to column 1 and B to column 2. A shorter record leaves the remaining
    // columns as they were.
    for (int col = 0; col + 1 < fields.size(); ++col) {
        if (row >= ReportGridRows(columns) || col >= ReportGridCols(columns))
            throw VbError(vbErr::SubscriptOutOfRange, "Subscript out of range");
        if (row > 0 && col > 0)
            columns.SetText(at.Band, col, PartOfRow(grid, at), fields[col + 1].trimmed());
    }
}

void ReadImage(ReportModel& model, const QStringList& fields)
{
    int section = 0;
    int index = 0;
    if (!model.FindReportTag(fields[0], section, index))
        return;
    bool visible = ReadFlag(fields[1]);
    QString path = fields[2].trimmed();
    // An empty path is no picture, whatever the current folder holds.
    if (path.isEmpty() || !XFileExists(path)) {
        path.clear();
        visible = false;
    }
    // The path goes to the slot as well as the field, because WriteFieldRecords saves the slot's
    // path together with the field's visibility.
    model.RptImages[size_t(ImageIndexFromTag(fields[0]))].ImgPath = path;
    ReportField& field = *model.Field(section, index);
    field.Visible = visible;
    field.Picture = path;
}

// False when the font part is malformed, which ends the reading.
bool ReadText(ReportModel& model, const QStringList& fields)
{
    int section = 0;
    int index = 0;
    if (!model.FindReportTag(fields[0], section, index))
        return true;
    ReportField& field = *model.Field(section, index);
    // Visibility, alignment and text are set before the font is checked, so a malformed font part
    // ends the reading with these already changed.
    field.Visible = ReadFlag(fields[1]);
    field.Align = CLng(fields[3]);
    // Fields 4 to 7 hold the top, left, width and height that WriteFieldRecords puts there; they
    // are not read back, and the field keeps its own place and size.
    model.UsrTextStringPut(section, index, UsrTextStringAddIllegals(fields[8]));
    const QStringList font = fields[2].split(u'^');
    if (font.size() < 6)
        return false;
    field.Font.Name = UsrTextStringAddIllegals(font[0]);
    field.Font.Size = CSng(CDbl(font[1]));
    field.Font.Bold = ReadFlag(font[2]);
    field.Font.Underline = ReadFlag(font[3]);
    field.Font.Strikethru = ReadFlag(font[4]);
    field.Font.Italic = ReadFlag(font[5]);
    return true;
}

// Applies one record, those of the columns to `columns`; false when its field count ends the
// reading.
bool ApplyRecord(ReportModel& model, ReportColumnList& columns, const QStringList& fields)
{
    static const QRegularExpression gridRow("^[Rr][0-9]{2}$");
    const QString& key = fields[0];
    // The count includes the key, so 2 means a single value.
    const qsizetype count = fields.size();
    if (key == "I02" || key == "I03" || key == "G00" || key == "G01") {
        if (count != 2)
            return false;
        if (key == "I02")
            model.RptTemplateFlag = ReadFlag(fields[1]);
        else if (key == "I03")
            model.RptTemplateVersion = CLng(fields[1]);
        else
            model.SetPageData(key == "G00" ? 0 : 1, CLng(fields[1]));
    } else if (key == "G02") {
        if (count < 5)
            return false;
        // The margins are lists 2 to 5 but stand in fields 1 to 4, hence the index one lower.
        for (int list = 2; list <= 5; ++list)
            model.SetPageData(list, CLng(fields[list - 1]));
    } else if (key == "D00") {
        if (count != 3)
            return false;
        const qint32 rows = CLng(fields[1]);
        const qint32 cols = CLng(fields[2]);
        // Grids the designer cannot make end the reading as a wrong field count does.
        if (rows < 1 || cols < 1 || rows > 2 * ReportColumnList::MaxBands + 1
            || cols > ReportColumnList::MaxColumns + 1)
            return false;
        // One row and one column are labels, and each band takes two rows: "D00|3|9" gives (3 - 1)
        // / 2 = 1 band of 8 columns. The division drops a remainder, so 4 rows also give one band.
        columns.Resize((rows - 1) / 2, cols - 1);
    } else if (gridRow.match(key).hasMatch()) {
        // The "D00" record must have come first if the size differs: a cell beyond the present
        // size of `columns` raises an error that ends the load as a failure.
        ReadGridRow(columns, key.front() == u'R' ? kLayoutGrid : kFieldGrid, fields);
    } else if (kImageTags.contains(key)) {
        if (count < 3)
            return false;
        ReadImage(model, fields);
    } else if (kImageOptionTags.contains(key)) {
        if (count < 3)
            return false;
        RptImage& image = model.RptImages[size_t(kImageOptionTags.indexOf(key))];
        image.ImgAspect = CLng(fields[1]);
        image.ImgResize = ReadFlag(fields[2]);
    } else if (kVisibilityTags.contains(key)) {
        int section = 0;
        int index = 0;
        if (model.FindReportTag(key, section, index))
            model.Field(section, index)->Visible = ReadFlag(fields[1]);
    } else if (kTextTags.contains(key)) {
        if (count < 9)
            return false;
        return ReadText(model, fields);
    }
    // Keys with no branch above, "I01" among them, change nothing and let the reading go on.
    return true;
}

// The six parts in the order ReadText takes them by index after splitting at "^".
QString FontText(const ReportFont& font)
{
    const double size = std::round(font.Size * 10000) / 10000;
    return QStringList{font.Name,        CStr(size), Flag(font.Bold), Flag(font.Underline), Flag(font.Strikethru),
                       Flag(font.Italic)}
        .join(u'^');
}

void WriteGrid(QStringList& lines, const ReportColumnList& columns, const TemplateGrid& grid)
{
    for (int row = 0; row < ReportGridRows(columns); ++row) {
        // Row 3 gives "R03" or "r03"; the gridRow pattern in ApplyRecord expects these two digits,
        // and the letter's case tells the grids apart.
        QString line = grid.prefix + QStringLiteral("%1").arg(row, 2, 10, QChar(u'0'));
        for (int col = 0; col < ReportGridCols(columns); ++col)
            line += u'|' + GridText(columns, grid, row, col);
        lines << line;
    }
}

// Fields whose tag is in none of the tag lists are left out of the template.
void WriteFieldRecords(QStringList& lines, const ReportModel& model)
{
    for (const int section : kWriteOrder) {
        const std::vector<ReportField>& fields = model.Report.Sections[size_t(section)].Fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            const ReportField& field = fields[i];
            if (kImageTags.contains(field.Tag)) {
                const int slot = ImageIndexFromTag(field.Tag);
                const RptImage& image = model.RptImages[size_t(slot)];
                // An image makes two records: its visibility and path under its own tag, then its
                // aspect and resize choice under the matching option tag.
                lines << QStringList{field.Tag, Flag(field.Visible), image.ImgPath}.join(u'|');
                lines << QStringList{kImageOptionTags[slot], QString::number(image.ImgAspect), Flag(image.ImgResize)}
                             .join(u'|');
            } else if (kVisibilityTags.contains(field.Tag)) {
                lines << field.Tag + u'|' + Flag(field.Visible);
            } else if (kTextTags.contains(field.Tag)) {
                // Nine parts, matching the count ApplyRecord requires and the indexes ReadText
                // uses; the user text comes last.
                lines << QStringList{field.Tag,
                                     Flag(field.Visible),
                                     FontText(field.Font),
                                     QString::number(field.Align),
                                     CStr(field.Top),
                                     CStr(field.Left),
                                     CStr(field.Width),
                                     CStr(field.Height),
                                     UsrTextStringFixIllegals(model.UsrTextStringGet(section, int(i)))}
                             .join(u'|');
            }
        }
    }
}

}  // namespace

bool ListReportTemplates(const QString& folder, const QString& extension, qint16 kind,
                         std::vector<ReportTemplateEntry>& entries)
{
    entries.clear();
    const QString wanted = "I01|" + QString::number(kind);
    const QStringList files = QDir(folder).entryList({"*." + extension}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (int position = 0; position < files.size(); ++position) {
        try {
            QFile file(QDir(folder).filePath(files[position]));
            OpenOrThrow(file, QIODevice::ReadOnly);
            while (!file.atEnd()) {
                // The whole line must match, so kind 1 does not pick up a file with "I01|12".
                if (Cp1252Decode(file.readLine()).trimmed() == wanted) {
                    // The position counts files of other kinds too: if the second of three files
                    // is of another kind, the entries have positions 0 and 2.
                    entries.push_back({files[position], position});
                    break;
                }
            }
        } catch (const std::exception& error) {
            ELogTrapped(error, "ReportGen LoadReportBox");
            return false;
        }
    }
    return true;
}

bool ReportLoad(ReportModel& model, const QString& path)
{
    // The columns are read into a copy that the model takes once, read whole or not, so that the
    // designer grid is shown them once.
    ReportColumnList columns = model.Columns;
    // Runs on each way out, after a logged error as well. It refers to `columns`, so it must be
    // declared after it in order to run before `columns` is destroyed.
    const auto handOver = qScopeGuard([&] { model.Columns = columns; });
    try {
        TemplateReader reader(path);
        QStringList fields;
        while (reader.next(fields)) {
            // Records other than those of the columns take effect at once, so a load that fails
            // midway leaves the earlier ones applied.
            if (!ApplyRecord(model, columns, fields))
                break;
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen ReportLoad");
        return false;
    }
}

bool ReportWrite(const ReportModel& model, qint16 kind, const QString& path)
{
    try {
        QStringList lines{kFirstComment, kSecondComment};
        // The version record is written as 1 whatever RptTemplateVersion holds.
        lines << "I01|" + QString::number(kind) << "I02|" + Flag(model.RptTemplateFlag) << "I03|1";
        const auto& page = model.PageData;
        lines << "G00|" + QString::number(page[0]) << "G01|" + QString::number(page[1]);
        lines << QStringLiteral("G02|%1|%2|%3|%4").arg(page[2]).arg(page[3]).arg(page[4]).arg(page[5]);
        // Stands before the grids because reading needs the size before it can place their cells.
        lines << QStringLiteral("D00|%1|%2").arg(ReportGridRows(model.Columns)).arg(ReportGridCols(model.Columns));
        WriteGrid(lines, model.Columns, kLayoutGrid);
        WriteGrid(lines, model.Columns, kFieldGrid);
        WriteFieldRecords(lines, model);
        // The text is complete before the file is written, so an error while building the records
        // does not reach the file.
        XFileWriteWhole(path, Cp1252Encode(lines.join("\r\n") + "\r\n"));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "ReportGen ReportSave");
        return false;
    }
}
