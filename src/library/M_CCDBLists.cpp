#include "library/M_CCDBLists.h"

#include <QComboBox>
#include <QListWidget>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "library/PickList.h"
#include "library/M_CCDB.h"
#include "platform/dao/Recordset.h"

namespace {

bool IsListSeparator(QChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; }

// One list the library offers: the column read from a table, the rows it is read from and the
// caption and Details button of its window.
struct LibraryList {
    qint16 kind;
    const char* table;
    const char* column;
    // Follows the table name: an order, or a criterion whose `?` stands for the caller's name.
    const char* rows;
    bool byName;
    const char* caption;
    bool details;
};

const LibraryList kLibraryLists[] = {
    {1, "TCCDAB", "CCDD", " ORDER BY CCDD", false, "Cable Database ", true},
    {2, "TCCDON", "CCDD", " ORDER BY CCDD", false, "Connector Database ", true},
    {3, "TCCDPST", "CCDCU", " WHERE CCDPSTM = 30", false, "Attributes ", false},
    {5, "TCCDPST", "CCDCU", " WHERE CCDPSTM = 1", false, "Cable Pairs/Conductors ", false},
    {7, "TCCDPST", "CCDCU", " WHERE CCDPSTM = 11", false, "Conector Pins ", false},
    {8, "TCCDPST", "CCDCU", " WHERE CCDPSTM = 40", false, "Wiring Presets ", false},
    {9, "TCCDAB", "CCDCU", " WHERE CCDD = ?", true, "Cable Conductors/Pair", false},
    {10, "TCCDON", "CCDCU", " WHERE CCDD = ?", true, "Connector Pins", false},
};

const LibraryList* LibraryListOf(qint16 kind)
{
    const auto found = std::find_if(std::begin(kLibraryLists), std::end(kLibraryLists),
                                    [kind](const LibraryList& list) { return list.kind == kind; });
    return found == std::end(kLibraryLists) ? nullptr : found;
}

// Every value of the list, a null as the empty text, each followed by a TAB.  The name of kinds
// 9 and 10 is bound, so that any name (one with an apostrophe too) is looked up as it stands.
QString LibraryListText(const LibraryList& list, const QString& name)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(list.column, list.table, list.rows);
    const QVariantList values = list.byName ? QVariantList{name} : QVariantList{};
    dao::RecordsetPtr rows =
        gLibDB->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbForwardOnly | dao::dbReadOnly, values);
    QString text;
    for (; !rows->EOF_(); rows->MoveNext())
        text += rows->Fields(0).Value().toString() + u'\t';
    return text;
}

template <typename Control>
bool FillControl(Control& control, const QString& text)
{
    try {
        control.clear();
        control.addItems(CCDB_ListItems(text));
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CCDB_ListBoxFill"));
        return false;
    }
}

}  // namespace

QStringList CCDB_ListItems(const QString& text)
{
    QStringList items;
    QString item;
    qsizetype lastEnd = -2;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (!IsListSeparator(c)) {
            item += c;
        } else if (lastEnd != at - 1) {
            items << item;
            item.clear();
            lastEnd = at;
        }
    }
    return items;
}

bool CCDB_ListBoxFill(QListWidget& list, const QString& text) { return FillControl(list, text); }

bool CCDB_ListBoxFill(QComboBox& list, const QString& text) { return FillControl(list, text); }

bool CCDB_Browse(PickList& list, qint16 kind, const QString& name)
{
    const LibraryList* shown = LibraryListOf(kind);
    if (!gLibReady || !shown) {
        list.OCancel = true;
        return false;
    }
    try {
        list.IDataString = LibraryListText(*shown, name);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("CCDB_Browse"));
        list.OCancel = true;
        return false;
    }
    list.IMyCaption = shown->caption;
    list.IDetails = shown->details;
    list.showModal();
    return true;
}
