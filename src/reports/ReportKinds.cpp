/*
 * Holds the fixed settings of the report kinds and the list of export formats. A kind's number is
 * its position in the settings table, so the entries cannot be reordered without renumbering the
 * kinds. ReportKindSettingsOf hands out a copy of an entry, completed from the caller's arguments
 * for kinds 0 and 4. Captions and field names travel as two "|" lists that must have the same
 * number of entries; a trailing or doubled "|" in the names is the empty field that goes with a
 * blank caption.
 */
#include "reports/ReportKinds.h"

namespace {

// The label column table's index of each label report column, in the report's order.
constexpr std::array<int, 39> kLabelColumnOrder{12, 0,  1,  2,  3,  4,  6,  5,  11, 10, 8,  9,  7,
                                                18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                                31, 32, 33, 13, 14, 15, 16, 17, 38, 35, 36, 37, 34};

// Both lists are built in one pass over the same order, which keeps them matched. An index past
// the end of the caller's lists gives an empty caption and the name "[]", so there are 39 entries
// whatever the caller passes.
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

// The settings of each kind but those it takes from the caller: the label columns of kind 0
// and the query of kind 4.
const std::array<ReportKindSettings, 6> kKinds{{
    {.RptTplExt = "_rl", .RptKindTitle = "Vosta Labels"},
    {.RptFldCaptions = "Preset Data|User Data| ",
     .RptFldNames = "[CCDPRTDAT]|[CCDPRTPRO]|",
     .RptSourceTable = "TCCDPRTCC",
     .RptTplExt = "_ro",
     .RptKindTitle = "Connector Data",
     .RptDefaultFields = 2},
    {.RptFldCaptions = "Preset Data|User Data| ",
     .RptFldNames = "[CCDPRTDAT]|[CCDPRTPRO]|",
     .RptSourceTable = "TCCDPRTCC",
     .RptTplExt = "_ra",
     .RptKindTitle = "Cable Data",
     .RptDefaultFields = 2},
    {.RptFldCaptions = "ID|Description|A Jumpering|A Connection|Pair|B Connection|B Jumpering| ",
     .RptFldNames = "[WIRPRTID]|[WIRPRTDES]|[WIRPRTAJ]|[WIRPRTAC]|[WIRPRTCP]|[WIRPRTBC]|[WIRPRTBJ]|",
     .RptSourceTable = "TWIRPRTWIR",
     .RptTplExt = "_rw",
     .RptKindTitle = "Wiring",
     .RptDefaultFields = 7},
    {.RptFldCaptions = "Name|Notes|More Notes| |Tricky",
     .RptFldNames = "[EN]|[EUN]|[EUDN]||[EOPC]",
     .RptSourceTable = "BDE",
     .RptTplExt = "_rb",
     .RptKindTitle = "Corvanta Blocks",
     .RptDefaultFields = 3},
    {.RptFldCaptions = "Cable ID|Ref Equipment|Ref Termination|Direction|Other End Termination|Other End Equipment| ",
     .RptFldNames = "[CID]|[REENA]|[RECT]|[DR]|[OECT]|[OEENA]|",
     .RptSourceTable = "TSER",
     .RptGroupBy = "[DR]",
     .RptDirField = "[DR]",
     .RptTplExt = "_rs",
     .RptKindTitle = "Zepora",
     .RptDefaultFields = 6},
}};

}  // namespace

ReportKindSettings ReportKindSettingsOf(qint16 kind, const QString& selectSql, const QStringList& captions,
                                        const QStringList& names)
{
    // An unknown kind gets default settings: empty texts, a group sort of 1 and no default fields.
    // The sign is tested first, because a negative kind would turn into a huge index in the cast.
    if (kind < 0 || size_t(kind) >= kKinds.size())
        return {};
    // A copy, so the additions below do not reach the shared table.
    ReportKindSettings settings = kKinds[size_t(kind)];
    if (kind == 0)
        LabelColumns(settings, captions, names);
    if (kind == 4)
        settings.RptSelectSQL = selectSql;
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
