#include "reports/ReportKinds.h"

namespace {

// The label column table's index of each label report column, in the report's order.
constexpr std::array<int, 39> kLabelColumnOrder{12, 0,  1,  2,  3,  4,  6,  5,  11, 10, 8,  9,  7,
                                                18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                                31, 32, 33, 13, 14, 15, 16, 17, 38, 35, 36, 37, 34};

void LabelColumns(ReportKindSettings& kind, const QStringList& captions, const QStringList& names)
{
    QStringList kindCaptions;
    QStringList kindNames;
    for (const int index : kLabelColumnOrder) {
        kindCaptions << captions.value(index);
        kindNames << "[" + names.value(index) + "]";
    }
    kind.RptFldCaptions = kindCaptions.join(u'|');
    kind.RptFldNames = kindNames.join(u'|');
}

}  // namespace

ReportKindSettings ReportKindSettingsOf(qint16 kind, const QString& selectSql, const QStringList& captions,
                                        const QStringList& names)
{
    ReportKindSettings settings;
    switch (kind) {
    case 0:
        settings.RptTplExt = "_rl";
        settings.RptKindTitle = "Vosta Labels";
        LabelColumns(settings, captions, names);
        break;
    case 1:
    case 2:
        settings.RptSourceTable = "TCCDPRTCC";
        settings.RptTplExt = kind == 1 ? "_ro" : "_ra";
        settings.RptKindTitle = kind == 1 ? "Connector Data" : "Cable Data";
        settings.RptFldCaptions = "Preset Data|User Data| ";
        settings.RptFldNames = "[CCDPRTDAT]|[CCDPRTPRO]|";
        break;
    case 3:
        settings.RptSourceTable = "TWIRPRTWIR";
        settings.RptTplExt = "_rw";
        settings.RptKindTitle = "Wiring";
        settings.RptFldCaptions = "ID|Description|A Jumpering|A Connection|Pair|B Connection|B Jumpering| ";
        settings.RptFldNames = "[WIRPRTID]|[WIRPRTDES]|[WIRPRTAJ]|[WIRPRTAC]|[WIRPRTCP]|[WIRPRTBC]|[WIRPRTBJ]|";
        break;
    case 4:
        settings.RptSourceTable = "BDE";
        settings.RptSelectSQL = selectSql;
        settings.RptTplExt = "_rb";
        settings.RptKindTitle = "Corvanta Blocks";
        settings.RptFldCaptions = "Name|Notes|More Notes| |Tricky";
        settings.RptFldNames = "[EN]|[EUN]|[EUDN]||[EOPC]";
        break;
    case 5:
        settings.RptSourceTable = "TSER";
        settings.RptTplExt = "_rs";
        settings.RptKindTitle = "Zepora";
        settings.RptGroupBy = "[DR]";
        settings.RptDirField = "[DR]";
        settings.RptFldCaptions = "Cable ID|Ref Equipment|Ref Termination|Direction|Other End Termination|Other End "
                                  "Equipment| ";
        settings.RptFldNames = "[CID]|[REENA]|[RECT]|[DR]|[OECT]|[OEENA]|";
        break;
    default: break;
    }
    return settings;
}

const std::array<ExportFormat, 9> kExportFormats{{
    {"htm", "Standard HTML (.htm)", 0, 1},
    {"htm", "Paged HTML (.htm)", 0, 2},
    {"htm", "Drill Down HTML (.htm)", 0, 3},
    {"pdf", "Portable Document Format (.pdf)", 0, 4},
    {"txt", "Text File (.txt)", 0, 5},
    {"rtf", "Rich Text Format (.rtf)", 0, 7},
    {"csv", "Comma Separated Variable (.csv)", 1, 100},
    {"txt", "Tab Delimited (.txt)", 3, 100},
    {"txt", "User Chatacter Delimeited (.txt)", 4, 100},
}};
