#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "reports/ReportKinds.h"

class ReportModel;
class ReportDataSource;
struct ReportField;

// The records a label report takes, by the selection marks the label view wrote.
enum ReportRecordOption {
    rptRecordsNone = -1,
    rptRecordsAll = 0,
    rptRecordsSelection = 1,
    rptRecordsCurrent = 2,
};

// The WHERE clause of a record option (empty for none).
QString ReportRecordWhere(int option);

// The query of a report kind: kinds 1 to 5 their select text or source table; kind 0 the label
// query of `slot` with the record option's clause, in the slot's sort order.  Raises VbError 9
// for a label slot outside 0 to 4.
QString ReportQuery(qint16 kind, const ReportKindSettings& settings, int recordOption, qint16 slot);

// The records of the query read from the database as the report reaches them (an export writes
// any number of them holding one at a time); the database stays open while they are in use.
std::unique_ptr<ReportDataSource> ReportWalkRecords(const QString& databasePath, const QString& query);
// The same read once in order, a record reached only from the one before (a delimited export).
std::unique_ptr<ReportDataSource> ReportStreamRecords(const QString& databasePath, const QString& query);

// Reshapes the report of the model for its columns: the designer fields stretched or kept at
// the right margin, one Detail field and one heading per grid cell, in bands of columns, the
// user texts, the group of the kind and the images.  Raises a VbError when the page header
// would hold more than 190 heading fields.
void ReportBuildLayout(ReportModel& model, const ReportKindSettings& settings);

// The field expressions of the report's columns that have one, band by band and column by
// column, the brackets taken off.
std::vector<QString> ReportDataColumns(const ReportModel& model);

// The text a direction code prints as: 0 "<->", 1 "<--", 2 "-->", any other number "?".
QString ReportDirectionText(int code);

// What the report of a kind changes while it prints: a kind with a direction column prints its
// Detail values as arrows.  Empty for the other kinds.  A value that is no whole number is
// logged and prints as it is.
std::function<void(int section, const ReportField& field, QString& text)> ReportPrintHook(
    const ReportKindSettings& settings);
