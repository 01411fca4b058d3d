#pragma once
#include <QString>
#include <vector>

class ReportDataSource;
class ReportRenderer;
struct ReportDefinition;

// The files the report engine writes, by file-format code.
enum ReportFileFormat {
    rptFileHtml = 1,
    rptFileHtmlPaged = 2,
    rptFileHtmlDrillDown = 3,
    rptFilePdf = 4,
    rptFileText = 5,
    rptFileRtf = 7,
};

// Renders the report into `path` (replaced when it exists) in the format of `format`.  The
// renderer must have been made on `report`.  Raises a VbError when the format is unknown (5) or
// the file cannot be written (75); the file is closed either way.
void ReportRenderToFile(ReportRenderer& renderer, const ReportDefinition& report, const QString& path, int format);

// Delimited text: one line per record, CR LF after each.
enum ReportDelimiter {
    rptDelimQuoted = 1,     // values in double quotes (doubled inside), separated by ","
    rptDelimTab = 3,        // values separated by TAB
    rptDelimSeparator = 4,  // values separated by the user's text
};

// Writes the columns `columns` of every record of `data` to `path` (replaced when it exists).
// Unquoted values have their TABs, line breaks and separators turned into spaces, so that
// every record stays one line of the file.  Raises a VbError 75 when the file cannot be written;
// the file is closed either way.
void ReportWriteDelimited(const ReportDataSource& data, const std::vector<int>& columns, int kind,
                          const QString& separator, const QString& path);
