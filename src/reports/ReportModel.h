#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "reports/engine/ReportDefinition.h"

// The report being edited in the report generator: the report held by the report engine, the
// user texts of its text fields, the four report images, the detail grid pair and the page
// set-up choices.  The window shows it; the template file stores it.

// A field's tag and the text the user gave it (CR LF line breaks and the date and page markers
// included).
struct UsrTextEntry {
    QString Tag;
    QString Text;
    bool operator==(const UsrTextEntry&) const = default;
};

// An image slot: 0 "H01", 1 "H02", 2 "F01", 3 "F02".  Aspect 0 gives the 4:3 width, 1 the 16:9
// width, any other value keeps the designed width.
struct RptImage {
    QString ImgPath;
    bool ImgResize = false;
    qint32 ImgAspect = 0;
    bool operator==(const RptImage&) const = default;
};

// The eight values of a detail string.
struct DetailFormat {
    bool Visible = true;
    QString FontName;
    float FontSize = 0;
    bool Bold = false;
    bool Underline = false;
    bool Strikethru = false;
    bool Italic = false;
    qint32 Alignment = rptAlignLeftBottom;
    bool operator==(const DetailFormat&) const = default;
};

// A column of the report's detail: its row pair (band, from 0) and column (from 1), the heading
// it prints, the field it prints and its detail string (empty: the report's default).  The
// template keeps the columns as the detail grid pair: the layout grid's text row holds the
// heading and its field row the field's caption; the field grid's text row the detail string
// and its field row the field.
struct ReportColumn {
    int Band = 0;
    int Col = 0;
    QString Heading;
    QString Field;
    QString Format;
    bool operator==(const ReportColumn&) const = default;
};

// A grid of texts with one fixed row and one fixed column, as the detail grid pair holds it.
class ReportGrid {
public:
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Resizing keeps the texts of the cells that stay.
    void setSize(int rows, int cols);
    // Raises VbError 381 outside the grid.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // An empty row or column at `index`, the later ones moved on; or the one at `index` taken
    // out, the later ones moved back.
    void InsertRow(int index);
    void RemoveRow(int index);
    void InsertCol(int index);
    void RemoveCol(int index);
    bool operator==(const ReportGrid&) const = default;

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<QString> cells_;
};

// The page set-up lists: paper, orientation, then the left, right, top and bottom margin.
inline constexpr int PageListCount = 6;
int PageListEntries(int list);

// Characters a template cannot keep, refused in texts the user types into the report: those that
// separate the fields of a template and the parts of a detail string, and those its code page
// (1252) lacks.
bool ReportTextAllowed(QChar ch);

class ReportModel {
public:
    // The largest detail grids the designer makes: 20 columns beside the row labels, 8 row pairs
    // below the column numbers.
    static constexpr int MaxGridCols = 21;
    static constexpr int MaxGridRows = 17;

    ReportDefinition Report;
    ReportGrid VSFG_Layout;
    ReportGrid VSFG_DBFields;
    std::vector<UsrTextEntry> UsrTextTable{UsrTextEntry{}};
    std::array<RptImage, 4> RptImages;
    double ImgHeight = 1000;
    double ImgWidth43 = 1000;
    double ImgWidth169 = 1000 * 16.0 / 12;
    double ImgRightLeft = 0;
    QString DefDetailString;
    QString RptTemplateName;
    bool RptTemplateFlag = false;
    bool RptChanged = false;
    qint32 RptTemplateVersion = 0;
    qint16 RptCurSection = 0;
    // The chosen entry of each page set-up list (-1: none).
    std::array<int, PageListCount> PageData{-1, -1, -1, -1, -1, -1};
    // Screen twips per pixel, for the resized images.
    float PixTwipsX = 15;
    float PixTwipsY = 15;

    // Loads the definition's reports "RESET" and "ABQZFD", applies the page choices to it and
    // resets everything else to a new report of one row pair and eight columns.  Raises a VbError when the definition cannot
    // be loaded; the template name and flags are cleared first.
    void Reset(const QString& definitionFile);

    // Chooses entry `index` of page set-up list `list` and applies it to the report layout;
    // an index outside the list changes nothing.
    void SetPageData(int list, int index);

    ReportField* Field(int section, int index);
    // The first field with the tag, sections 1, 2, 3, 4, 0 in turn.
    bool FindReportTag(const QString& tag, int& section, int& index) const;

    bool IsFieldRow(qint32 row, qint32& partner) const;
    void GetTextRowColFromIndex(qint32 index, qint32& row, qint32& col) const;
    void GetFieldRowColFromIndex(qint32 index, qint32& row, qint32& col) const;
    // Puts the first `count` columns, one to a report column, into the first row pair of a new
    // report's grids: each caption as heading and field, its name as the field's column.
    void LayOutColumns(const QStringList& captions, const QStringList& names, int count);
    // Writes the column numbers of row 0 and the "Header k" / "Data k" labels of column 0 into
    // both grids.
    void LabelGrids();

    // The detail grid's actions on both grids, at the current cell (row, col).  Each returns
    // false, changing nothing, when refused; a column only at 1 to Cols - 1, at most 21 and at
    // least 2 columns; a row pair only from a row of the grid's body, at most 8 and at least 1
    // pairs.  `row` and `col` come back as the cell to make current.
    bool InsertDetailColumn(qint32& col);
    bool DeleteDetailColumn(qint32& col);
    bool InsertDetailRowPair(qint32& row);
    bool DeleteDetailRowPair(qint32& row);
    // The row of the column's format string: the text row of the pair.
    qint32 FormatRow(qint32 row) const;

    // The detail's columns, band by band and column by column, their texts as the grids hold
    // them.
    std::vector<ReportColumn> Columns() const;
    // The detail string of the column at the cell (row, col) of either row of its pair, its
    // blanks taken off; the report's default when it has none.
    QString ColumnFormat(qint32 row, qint32 col) const;
    void SetColumnFormat(qint32 row, qint32 col, const DetailFormat& format);
    // Puts the field `field` into the cell (row, col) of the field grid and its caption into the
    // cell and the heading of the column.
    void SetColumnField(qint32 row, qint32 col, const QString& field, const QString& caption);
    // Sets the heading at the text cell (row, col); true when it differs from the one before.
    bool SetColumnHeading(qint32 row, qint32 col, const QString& heading);

    QString UsrTextStringGet(int section, int index) const;
    bool UsrTextStringPut(int section, int index, const QString& text);
    // Writes every user text into its text field as a calculated expression.
    bool UsrTextToReport();
    // Sizes, places and fills the image field of a slot, or hides it.
    bool ImageVisibility(int slot, const QString& tag);
    // The layout width: the paper's width less the margins.
    bool FormatWidth();
    // The first text of the report that its template file cannot keep as it stands (a separator
    // of the file or a line break in a detail-grid cell, a font name or a picture path), for the
    // user; empty when a template of the report reads back whole.
    QString TemplateUnsavableText() const;

private:
    void BuildUsrTextTable();
};

qint32 ReptFieldType(const QString& name);
QString XML_Strip(const QString& displayName);
qint32 TF_ToNum(bool value);
bool Num_ToBOOL(qint16 value);
QString UserDetailToSring(bool visible, const QString& fontName, float fontSize, bool bold, bool underline,
                          bool strikethru, bool italic, qint32 alignment);
// Parts missing from the string keep their values; an empty string changes nothing.
void UsrStringToDetail(const QString& detail, DetailFormat& format);
QString UsrTextStringFixIllegals(const QString& text);
QString UsrTextStringAddIllegals(const QString& text);
// The expression a user text prints as.
QString UsrTextExpression(const QString& text);
int ImageIndexFromTag(const QString& tag);

// Sections in the order the designer's check boxes and Setup buttons address them.
inline constexpr std::array<int, 5> kSectionOfCheckBox{rptReportHeader, rptPageHeader, rptDetail, rptPageFooter,
                                                       rptReportFooter};
// Image tags by slot.
inline const QStringList kImageTags{"H01", "H02", "F01", "F02"};
