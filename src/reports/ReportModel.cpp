#include "reports/ReportModel.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_System.h"
#include "core/M_XScreen.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

const QString kCrLfMarker = QStringLiteral("(--CRLF--)");
const QString kDateMarker = QStringLiteral("(--SYSTEM DATE--)");
const QString kPagesMarker = QStringLiteral("(--SYSTEM PAGES--)");
const QString kPagesExpression = QStringLiteral("\"Page \" & [Page] & \" of \" & [Pages]");

constexpr int kPaperValues[] = {rptPaperA4, rptPaperLetter};
constexpr int kOrientationValues[] = {rptPortrait, rptLandscape};
constexpr int kMarginEntries = 16;  // 10 mm to 25 mm

// Sections in the order the user-text table and the report's text fields are visited.
constexpr std::array<int, 5> kTextSectionOrder{rptReportHeader, rptPageHeader, rptDetail, rptPageFooter,
                                               rptReportFooter};
constexpr std::array<int, 5> kTagSearchOrder{rptReportHeader, rptReportFooter, rptPageHeader, rptPageFooter, rptDetail};

}  // namespace

int PageListEntries(int list) { return list < 2 ? 2 : kMarginEntries; }

bool ReportTextAllowed(QChar ch) { return ch != u'|' && ch != u'^' && Cp1252Code(ch) >= 0; }

namespace {

bool HoldsAnyOf(const QString& text, QStringView characters)
{
    return std::any_of(characters.begin(), characters.end(), [&text](QChar ch) { return text.contains(ch); });
}

}  // namespace

void ReportGrid::setSize(int rows, int cols)
{
    std::vector<QString> cells(size_t(rows) * size_t(cols));
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c)
            cells[size_t(r * cols + c)] = cells_[size_t(r * cols_ + c)];
    }
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
}

QString ReportGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw VbError(381, "Subscript out of range");
    return cells_[size_t(row * cols_ + col)];
}

void ReportGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw VbError(381, "Subscript out of range");
    cells_[size_t(row * cols_ + col)] = text;
}

void ReportGrid::InsertRow(int index)
{
    setSize(rows_ + 1, cols_);
    for (int r = rows_ - 1; r > index; --r) {
        for (int c = 0; c < cols_; ++c)
            cells_[size_t(r * cols_ + c)] = cells_[size_t((r - 1) * cols_ + c)];
    }
    for (int c = 0; c < cols_; ++c)
        cells_[size_t(index * cols_ + c)].clear();
}

void ReportGrid::RemoveRow(int index)
{
    for (int r = index; r < rows_ - 1; ++r) {
        for (int c = 0; c < cols_; ++c)
            cells_[size_t(r * cols_ + c)] = cells_[size_t((r + 1) * cols_ + c)];
    }
    setSize(rows_ - 1, cols_);
}

void ReportGrid::InsertCol(int index)
{
    setSize(rows_, cols_ + 1);
    for (int r = 0; r < rows_; ++r) {
        for (int c = cols_ - 1; c > index; --c)
            cells_[size_t(r * cols_ + c)] = cells_[size_t(r * cols_ + c - 1)];
        cells_[size_t(r * cols_ + index)].clear();
    }
}

void ReportGrid::RemoveCol(int index)
{
    for (int r = 0; r < rows_; ++r) {
        for (int c = index; c < cols_ - 1; ++c)
            cells_[size_t(r * cols_ + c)] = cells_[size_t(r * cols_ + c + 1)];
    }
    setSize(rows_, cols_ - 1);
}

qint32 ReptFieldType(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    return trimmed.mid(1, 2) == QLatin1String("vu") ? 1 : 2;
}

QString XML_Strip(const QString& displayName) { return QString(displayName).replace(u'_', u' '); }

qint32 TF_ToNum(bool value) { return value ? 1 : 0; }

bool Num_ToBOOL(qint16 value) { return value == 1; }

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

QString UsrTextStringFixIllegals(const QString& text) { return QString(text).replace("\r\n", kCrLfMarker); }

QString UsrTextStringAddIllegals(const QString& text) { return QString(text).replace(kCrLfMarker, "\r\n"); }

QString UsrTextExpression(const QString& text)
{
    QString marked = text;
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
    if (previous == Previous::Plain)
        expression += u'"';
    return expression;
}

int ImageIndexFromTag(const QString& tag) { return std::max(0, int(kImageTags.indexOf(tag))); }

void ReportModel::Reset(const QString& definitionFile)
{
    RptTemplateName.clear();
    RptTemplateFlag = false;
    RptChanged = false;
    RptTemplateVersion = 0;
    ReportLoadDefinition(definitionFile, "RESET", Report);
    ReportLoadDefinition(definitionFile, "ABQZFD", Report);
    // The page set-up lists keep their choices across reports.
    for (int list = 0; list < PageListCount; ++list)
        SetPageData(list, PageData[size_t(list)]);
    BuildUsrTextTable();
    VSFG_Layout.setSize(3, 9);
    VSFG_DBFields.setSize(3, 9);
    for (ReportGrid* grid : {&VSFG_Layout, &VSFG_DBFields}) {
        for (int row = 1; row <= 2; ++row) {
            for (int col = 1; col <= 8; ++col)
                grid->setTextMatrix(row, col, QString());
        }
    }
    LabelGrids();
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
    ImgHeight = 1000;
    ImgWidth43 = 1000;
    if (FindReportTag("H01", section, index)) {
        ImgHeight = Field(section, index)->Height;
        ImgWidth43 = Field(section, index)->Width;
    }
    ImgWidth169 = ImgWidth43 * 16 / 12;
    RptCurSection = 0;
}

void ReportModel::BuildUsrTextTable()
{
    UsrTextTable.assign(1, UsrTextEntry{});
    for (const int section : kTextSectionOrder) {
        for (const ReportField& field : Report.Sections[size_t(section)].Fields) {
            if (ReportIsUserText(field))
                UsrTextTable.push_back({field.Tag, field.Text});
        }
    }
}

void ReportModel::SetPageData(int list, int index)
{
    if (list < 0 || list >= PageListCount || index < 0 || index >= PageListEntries(list))
        return;
    PageData[size_t(list)] = index;
    ReportLayout& layout = Report.Layout;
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

ReportField* ReportModel::Field(int section, int index)
{
    std::vector<ReportField>& fields = Report.Sections[size_t(section)].Fields;
    return index >= 0 && size_t(index) < fields.size() ? &fields[size_t(index)] : nullptr;
}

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

bool ReportModel::IsFieldRow(qint32 row, qint32& partner) const
{
    const qint32 pairs = (VSFG_Layout.Rows() - 1) / 2;
    if (pairs <= row - 1) {
        partner = row - pairs;
        return true;
    }
    partner = row + pairs;
    return false;
}

void ReportModel::GetTextRowColFromIndex(qint32 index, qint32& row, qint32& col) const
{
    const qint32 columns = VSFG_DBFields.Cols() - 1;
    if (index < 0 || columns < 1) {
        row = 0;
        col = 0;
        return;
    }
    row = index / columns + 1;
    col = index % columns + 1;
}

void ReportModel::GetFieldRowColFromIndex(qint32 index, qint32& row, qint32& col) const
{
    GetTextRowColFromIndex(index, row, col);
    if (row > 0)
        row += (VSFG_DBFields.Rows() - 1) / 2;
}

void ReportModel::LayOutColumns(const QStringList& captions, const QStringList& names, int count)
{
    constexpr int headingRow = 1;
    constexpr int fieldRow = 2;
    const int columns = std::min<int>({count, int(captions.size()), int(names.size()), VSFG_Layout.Cols() - 1});
    for (int column = 0; column < columns; ++column) {
        VSFG_Layout.setTextMatrix(headingRow, column + 1, captions[column]);
        VSFG_Layout.setTextMatrix(fieldRow, column + 1, captions[column]);
        VSFG_DBFields.setTextMatrix(fieldRow, column + 1, names[column]);
    }
}

void ReportModel::LabelGrids()
{
    const int pairs = (VSFG_Layout.Rows() - 1) / 2;
    for (ReportGrid* grid : {&VSFG_Layout, &VSFG_DBFields}) {
        for (int col = 1; col < grid->Cols(); ++col)
            grid->setTextMatrix(0, col, QString::number(col));
        for (int k = 1; k <= pairs && pairs + k < grid->Rows(); ++k) {
            grid->setTextMatrix(k, 0, "Header " + QString::number(k));
            grid->setTextMatrix(pairs + k, 0, "Data " + QString::number(k));
        }
    }
}

QString ReportModel::UsrTextStringGet(int section, int index) const
{
    const std::vector<ReportField>& fields = Report.Sections[size_t(section)].Fields;
    if (index < 0 || size_t(index) >= fields.size())
        return QString();
    const QString& tag = fields[size_t(index)].Tag;
    for (const UsrTextEntry& entry : UsrTextTable) {
        if (entry.Tag.compare(tag, Qt::CaseInsensitive) == 0)
            return entry.Text;
    }
    return QString();
}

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
            if (rightHand)
                field.Left = ImgRightLeft - (ImgWidth169 - ImgWidth43);
        }
        field.Height = ImgHeight;
        if (!image.ImgResize) {
            field.Picture = image.ImgPath;
            return true;
        }
        const QImage original(image.ImgPath);
        if (original.isNull())
            throw VbError(481, "Invalid picture: " + image.ImgPath);
        const QSize size(std::max(1, int(field.Width / PixTwipsX)), std::max(1, int(ImgHeight / PixTwipsY)));
        QImage sized(size, QImage::Format_RGB32);
        {
            QPainter painter(&sized);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(0, 0), size), original);
        }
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
    if (printable > 100)
        layout.Width = printable;
    return true;
}

namespace {

constexpr int kMaxGridCols = ReportModel::MaxGridCols;
constexpr int kMinGridCols = 2;
constexpr int kMaxGridRows = ReportModel::MaxGridRows;

}  // namespace

bool ReportModel::InsertDetailColumn(qint32& col)
{
    const int cols = VSFG_DBFields.Cols();
    if (cols >= kMaxGridCols || col < 1 || col >= cols)
        return false;
    for (ReportGrid* grid : {&VSFG_Layout, &VSFG_DBFields})
        grid->InsertCol(col);
    LabelGrids();
    return true;
}

bool ReportModel::DeleteDetailColumn(qint32& col)
{
    const int cols = VSFG_DBFields.Cols();
    if (cols <= kMinGridCols || col < 1 || col >= cols)
        return false;
    for (ReportGrid* grid : {&VSFG_Layout, &VSFG_DBFields})
        grid->RemoveCol(col);
    LabelGrids();
    col = std::min(col, qint32(cols - 2));
    return true;
}

bool ReportModel::InsertDetailRowPair(qint32& row)
{
    const int rows = VSFG_DBFields.Rows();
    if (rows >= kMaxGridRows || row < 1 || row >= rows)
        return false;
    qint32 partner = 0;
    const bool fieldRow = IsFieldRow(row, partner);
    for (ReportGrid* grid : {&VSFG_Layout, &VSFG_DBFields}) {
        grid->InsertRow(row);
        grid->InsertRow(fieldRow ? partner : partner + 1);
    }
    LabelGrids();
    row += 1;
    return true;
}

bool ReportModel::DeleteDetailRowPair(qint32& row)
{
    const int rows = VSFG_DBFields.Rows();
    if ((rows - 1) / 2 <= 1 || row < 1 || row >= rows)
        return false;
    qint32 partner = 0;
    const bool fieldRow = IsFieldRow(row, partner);
    for (ReportGrid* grid : {&VSFG_Layout, &VSFG_DBFields}) {
        grid->RemoveRow(row);
        grid->RemoveRow(fieldRow ? partner : partner - 1);
    }
    LabelGrids();
    if (fieldRow)
        row = row < rows - 2 ? row - 1 : rows - 3;
    return true;
}

qint32 ReportModel::FormatRow(qint32 row) const
{
    qint32 partner = 0;
    return IsFieldRow(row, partner) ? partner : row;
}

std::vector<ReportColumn> ReportModel::Columns() const
{
    std::vector<ReportColumn> columns;
    const qint32 cells = std::max(0, (VSFG_DBFields.Rows() - 1) / 2 * (VSFG_DBFields.Cols() - 1));
    for (qint32 index = 0; index < cells; ++index) {
        qint32 textRow = 0, fieldRow = 0, col = 0;
        GetTextRowColFromIndex(index, textRow, col);
        GetFieldRowColFromIndex(index, fieldRow, col);
        columns.push_back({textRow - 1, col, VSFG_Layout.TextMatrix(textRow, col),
                           VSFG_DBFields.TextMatrix(fieldRow, col), VSFG_DBFields.TextMatrix(textRow, col)});
    }
    return columns;
}

QString ReportModel::ColumnFormat(qint32 row, qint32 col) const
{
    const QString text = VSFG_DBFields.TextMatrix(FormatRow(row), col).trimmed();
    return text.isEmpty() ? DefDetailString : text;
}

void ReportModel::SetColumnFormat(qint32 row, qint32 col, const DetailFormat& format)
{
    VSFG_DBFields.setTextMatrix(
        FormatRow(row), col,
        UserDetailToSring(format.Visible, format.FontName, format.FontSize, format.Bold, format.Underline,
                          format.Strikethru, format.Italic, format.Alignment));
}

void ReportModel::SetColumnField(qint32 row, qint32 col, const QString& field, const QString& caption)
{
    VSFG_DBFields.setTextMatrix(row, col, field);
    VSFG_Layout.setTextMatrix(FormatRow(row), col, caption);
    VSFG_Layout.setTextMatrix(row, col, caption);
}

bool ReportModel::SetColumnHeading(qint32 row, qint32 col, const QString& heading)
{
    const bool changed = VSFG_Layout.TextMatrix(row, col) != heading;
    VSFG_Layout.setTextMatrix(row, col, heading);
    return changed;
}

QString ReportModel::TemplateUnsavableText() const
{
    for (const ReportGrid* grid : {&VSFG_Layout, &VSFG_DBFields})
        for (int row = 0; row < grid->Rows(); ++row)
            for (int col = 0; col < grid->Cols(); ++col)
                if (const QString text = grid->TextMatrix(row, col); HoldsAnyOf(text, u"|\r\n"))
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
