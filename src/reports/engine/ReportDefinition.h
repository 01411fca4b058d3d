#pragma once
#include <QString>
#include <array>
#include <vector>

// A report as the report engine holds it: the page layout, five sections of fields and the
// groups that break the detail rows.  All positions and sizes are twips.

// Sections, numbered as the report files and the designer number them.
enum ReportSectionIndex {
    rptDetail = 0,
    rptReportHeader = 1,
    rptReportFooter = 2,
    rptPageHeader = 3,
    rptPageFooter = 4,
};
inline constexpr int ReportSectionCount = 5;

// Field alignment: horizontal = value mod 3 (left, centre, right), vertical = value / 3 (top,
// middle, bottom).  The designer uses 6 left, 7 centre and 8 right.
inline constexpr int rptAlignLeftBottom = 6;
inline constexpr int rptAlignCentreBottom = 7;
inline constexpr int rptAlignRightBottom = 8;

// Page header and footer: on every page (0), or left off the pages that carry the report
// header or the report footer (3).
inline constexpr int rptPageEveryPage = 0;
inline constexpr int rptPageNotWithReport = 3;

struct ReportFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethru = false;
    bool operator==(const ReportFont&) const = default;
};

struct ReportField {
    QString Name;
    // A literal text, or an expression when Calculated is set.
    QString Text;
    QString Tag;
    bool Visible = true;
    bool Calculated = false;
    // A line across the field's box instead of a text.
    bool Line = false;
    ReportFont Font;
    int Align = rptAlignLeftBottom;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    // A picture file drawn over the field's box.
    QString Picture;
    bool operator==(const ReportField&) const = default;
};

// Whether a field holds a user's own text (a title, a top text, notes): its name begins with "t"
// followed by "vu".
bool ReportIsUserText(const ReportField& field);

struct ReportSection {
    bool Visible = true;
    double Height = 0;
    std::vector<ReportField> Fields;
    bool operator==(const ReportSection&) const = default;
};

// Detail rows are sorted by the group expression (Sort 1 ascending, 2 descending, 0 as they
// come) and the group header prints before the first row of every group value.
struct ReportGroup {
    QString Name;
    QString GroupBy;
    int Sort = 1;
    ReportSection Header;
    bool operator==(const ReportGroup&) const = default;
};

// Paper codes of the printing platform and orientations.
inline constexpr int rptPaperLetter = 1;
inline constexpr int rptPaperA4 = 9;
inline constexpr int rptPortrait = 1;
inline constexpr int rptLandscape = 2;

struct ReportLayout {
    double Width = 0;  // width of the printed area the fields are laid out in
    double MarginLeft = 567;
    double MarginTop = 567;
    double MarginRight = 567;
    double MarginBottom = 567;
    int Orientation = rptPortrait;
    int PaperSize = rptPaperA4;
    int PageHeader = rptPageEveryPage;
    int PageFooter = rptPageEveryPage;
    bool operator==(const ReportLayout&) const = default;
};

struct ReportDefinition {
    QString Name;
    QString Title;
    ReportLayout Layout;
    std::array<ReportSection, ReportSectionCount> Sections;
    std::vector<ReportGroup> Groups;
    bool operator==(const ReportDefinition&) const = default;
};

// The page size in twips of a paper code and orientation (A4 for an unknown code).
void ReportPaperTwips(int paperSize, int orientation, double& width, double& height);

// Reads the report named `reportName` from the report file at `path` and replaces `report` with
// it.  Raises a VbError when the file cannot be read, is malformed or holds no such report;
// `report` is then left as it was.
void ReportLoadDefinition(const QString& path, const QString& reportName, ReportDefinition& report);
