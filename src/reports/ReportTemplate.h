#pragma once
#include <QString>
#include <vector>

#include "reports/ReportModel.h"

// Report template files: what the user changed in a report of one kind, one record a line
// (fields separated by "|", code page 1252, CR LF), in the data folder with the kind's
// extension.

// A template of the listed kind: its file name and its position in the folder's file list.
struct ReportTemplateEntry {
    QString FileName;
    int Position = 0;
};

// The files "*.<extension>" of `folder` (by name, letter case ignored) that hold the record
// "I01|<kind>".  False after a logged failure, with the files listed before it.
bool ListReportTemplates(const QString& folder, const QString& extension, qint16 kind,
                         std::vector<ReportTemplateEntry>& entries);

// Reads a template into the model, which the caller has reset.  True when the file was read to
// its end or to a record with a wrong field count; false after a logged failure.
bool ReportLoad(ReportModel& model, const QString& path);

// Writes the model as a template of `kind`.  False after a logged failure.
bool ReportWrite(const ReportModel& model, qint16 kind, const QString& path);
