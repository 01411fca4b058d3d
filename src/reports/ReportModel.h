#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "reports/ReportColumns.h"
#include "reports/engine/ReportDefinition.h"

// The report being edited in the report generator: the report held by the report engine, the
// user texts of its text fields, the four report images, the detail's columns and the page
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

// The page set-up lists: paper, orientation, then the left, right, top and bottom margin.
inline constexpr int PageListCount = 6;
int PageListEntries(int list);

// Characters a template cannot keep, refused in texts the user types into the report: those that
// separate the fields of a template and the parts of a detail string, and those its code page
// (1252) lacks.
bool ReportTextAllowed(QChar ch);

class ReportModel {
public:
    ReportDefinition Report;
    ReportColumnList Columns;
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
    // resets everything else to a new report of one band of eight columns.  Raises a VbError when the
    // definition cannot be loaded; the template name and flags are cleared first.
    void Reset(const QString& definitionFile);

    // Chooses entry `index` of page set-up list `list` and applies it to the report layout;
    // an index outside the list changes nothing.
    void SetPageData(int list, int index);

    ReportField* Field(int section, int index);
    // The first field with the tag, sections 1, 2, 3, 4, 0 in turn.
    bool FindReportTag(const QString& tag, int& section, int& index) const;

    // The detail string of a column, its blanks taken off; the report's default when it has none.
    QString ColumnFormat(int band, int col) const;
    void SetColumnFormat(int band, int col, const DetailFormat& format);

    QString UsrTextStringGet(int section, int index) const;
    bool UsrTextStringPut(int section, int index, const QString& text);
    // Writes every user text into its text field as a calculated expression.
    bool UsrTextToReport();
    // Sizes, places and fills the image field of a slot, or hides it.
    bool ImageVisibility(int slot, const QString& tag);
    // The layout width: the paper's width less the margins.
    bool FormatWidth();
    // The first text of the report that its template file cannot keep as it stands (a separator
    // of the file or a line break in a column's text, a font name or a picture path), for the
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
