#pragma once
#include <QString>
#include <QStringList>
#include <array>

// The six report kinds: 0 labels, 1 connector data, 2 cable data, 3 wiring, 4 block parts
// lists, 5 equipment connections; and the export formats of the report generator.

struct ReportKindSettings {
    QString RptFldCaptions;  // captions of the data columns, joined by "|"
    QString RptFldNames;     // their column expressions, entry for entry
    QString RptSourceTable;
    QString RptSelectSQL;
    QString RptGroupBy;
    qint32 RptGroupSort = 1;
    QString RptDirField;
    QString RptTplExt;
    QString RptKindTitle;
    // How many of the columns, from the first, a new report lays out; 0 for the label report,
    // whose columns the user picks from the label grid's.
    qint32 RptDefaultFields = 0;
};

// The settings of a kind.  Kind 4 reads the caller's query; kind 0 takes its columns from the
// label column table (`captions` and `names` by column index), in the report's own order.
ReportKindSettings ReportKindSettingsOf(qint16 kind, const QString& selectSql, const QStringList& captions,
                                        const QStringList& names);

struct ExportFormat {
    QString ExpExt;
    QString ExpCaption;
    qint32 ExpDelimKind = 0;  // 0 rendered by the engine, 1 quoted CSV, 3 tabs, 4 the user's character
    qint32 ExpRenderCode = 0;
};
extern const std::array<ExportFormat, 9> kExportFormats;
