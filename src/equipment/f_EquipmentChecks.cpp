/*
 * Runs the find, check and global change commands of the equipment list. Each command makes sure
 * the list has records, shows a popup and hands the chosen item to a pass over a clone of the
 * window's recordset, so the grid keeps its place while the pass moves. The highlighting and field
 * changing passes gather their results first and write or highlight afterwards. A cancel box is
 * polled at each row. The command owns the pointer to that box, so its catch can still take the
 * box down when a pass throws.
 */
#include "equipment/EquipmentChecks.h"

#include <QPointer>
#include <QStringList>
#include <cmath>

#include "core/ChildCommands.h"
#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SQL.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "equipment/EquipmentCommands.h"
#include "equipment/f_Equipment.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"

// The Equipment window's checks and global changes, which go through the window's list.

namespace {

// Both popup lists are created with this many entries; the ones given no caption stay empty
// strings.
constexpr int kPopupItems = 16;

// The values are positions in findCaptions and also the answers of the popup, so the two must
// change together. The four find items have to stay next to each other, because EQCmd_FindCheck
// tests them as the range 0 to 3. Position 4 is the separator.
enum FindItem {
    kFindFirst = 0,
    kFindPrevious = 1,
    kFindNext = 2,
    kFindLast = 3,
    kHighlightUnconnected = 5,
    kHighlightInconsistent = 6
};
// Positions in globalCaptions. The modes must keep the run 2 to 4, since the number stored is the
// item less kModeIgnore; the middle one, 3, has no name here because it is only reached through
// the range test.
enum GlobalItem { kModeIgnore = 2, kModeStop = 4, kZeroCounts = 5, kDefaultAbbreviations = 6, kCountsFromCables = 8 };
// Items 2 to 6 and 8 of the global functions' popup.
constexpr qint32 kGlobalEnabled = 380;

const QStringList& findCaptions()
{
    // Built by the lambda at the first call and handed out by reference from then on.
    static const QStringList captions = [] {
        QStringList list(kPopupItems);
        list[kFindFirst] = QStringLiteral("Find FIRST Equipment with no connections");
        list[kFindPrevious] = QStringLiteral("Find PREVIOUS Equipment with no connections");
        list[kFindNext] = QStringLiteral("Find NEXT Equipment with no connections");
        list[kFindLast] = QStringLiteral("Find LAST Equipment with no connections");
        list[4] = QStringLiteral("-");
        list[kHighlightUnconnected] = QStringLiteral("Highlight and count ALL Equipment without connections");
        list[kHighlightInconsistent] = QStringLiteral("Highlight and count ALL Equipment with inconsistent I/O");
        return list;
    }();
    return captions;
}

const QStringList& globalCaptions()
{
    static const QStringList captions = [] {
        QStringList list(kPopupItems);
        list[0] = QStringLiteral("Global Functions");
        list[1] = QStringLiteral("-");
        const QString mode = QStringLiteral("Set Equipment I/O Mode to ");
        list[2] = mode + "Ignore Errors";
        list[3] = mode + "Warn if Error";
        list[4] = mode + "Stop on Error";
        list[kZeroCounts] = QStringLiteral("Set Input, Output and Bi data = 0");
        list[kDefaultAbbreviations] = QStringLiteral("Set Input, Output and Bi Abbreviations to default");
        list[7] = QStringLiteral("-");
        list[kCountsFromCables] = QStringLiteral("Obtain I/O count data from Zepora");
        return list;
    }();
    return captions;
}

// A null name becomes an empty string, so the progress texts can be put together without a test of
// their own.
QString nameOf(const dao::Recordset& rs)
{
    const QVariant name = rs.Fields("TEQNA").Value();
    return name.isNull() ? QString() : name.toString();
}

qint32 keyOf(const dao::Recordset& rs) { return rs.Fields("G_TZZPC").Value().toInt(); }

// The progress of a pass: the item's name in the status line and its share of every item.
class Progress {
public:
    explicit Progress(qint32 total) : total_(total) {}
    void step(const QString& name)
    {
        // Counted before the share is worked out, so the last of 8 items gives 100. The first
        // gives 12.5, which nearbyint rounds to the even 12.
        ++checked_;
        const QString text = "Checking: " + name;
        // Without a total only the text is shown, which also keeps the division away from zero.
        if (total_ > 0)
            XPromptProgress(text, qint16(std::nearbyint(checked_ * 100.0 / total_)));
        else
            XPromptProgress(text);
    }

private:
    qint32 total_;
    qint32 checked_ = 0;
};

// Finds an item without connections from the place the item asks for, one item at a time in
// the list's order; the grid stands on it when one is found.
void findUnconnected(f_Equipment& window, int item, const QHash<qint32, EquipConnects>& counts, qint32 total,
                     QPointer<FM_Cancel>& box)
{
    DBGrid& grid = *window.tdbg_Equip;
    const dao::RecordsetPtr rows = window.dat_equip->Recordset()->Clone();
    const bool forward = item == kFindFirst || item == kFindNext;
    const QByteArray current = grid.Bookmark();
    // First and last begin on the end row itself, so that row is tested too.
    if (item == kFindFirst) {
        rows->MoveFirst();
    } else if (item == kFindLast) {
        rows->MoveLast();
    } else {
        if (current.isEmpty())
            item == kFindPrevious ? rows->MoveLast() : rows->MoveFirst();
        else
            rows->setBookmark(current);
        // Steps off the current row before the search starts, so repeating the command moves on
        // instead of finding the same item again.
        forward ? rows->MoveNext() : rows->MovePrevious();
    }
    XCancelBoxShow(findCaptions()[item], box);
    Progress progress(total);
    // Running off either end stops the search and leaves the grid where it was; it does not carry
    // on from the other end.
    while (!XCancelBoxCancelled(box) && !rows->BOF() && !rows->EOF_()) {
        progress.step(nameOf(*rows));
        // An item that is not in the hash gets a default EquipConnects and so counts as having no
        // connections.
        if (counts.value(keyOf(*rows)).total() == 0) {
            // A clone shares its bookmarks with the recordset it was made from, so the grid can go
            // straight to the row.
            grid.setBookmark(rows->Bookmark());
            break;
        }
        forward ? rows->MoveNext() : rows->MovePrevious();
    }
    XCancelBoxUnload(box);
}

// Marks and highlights every item the check finds and reports how many were highlighted.
void highlightChecked(f_Equipment& window, EquipCheck check, qint32 total, QPointer<FM_Cancel>& box)
{
    DBGrid& grid = *window.tdbg_Equip;
    dao::Database& db = EQ_WindowDatabase(window);
    // Highlights left from before would otherwise be mixed with those of this check.
    grid.SelBookmarks().Clear();
    QHash<qint32, EquipConnects> counts;
    const bool counted = EQ_CountAllConnects(db, counts);
    const dao::RecordsetPtr rows = window.dat_equip->Recordset()->Clone();
    rows->MoveFirst();
    XCancelBoxShow(QString(), box);
    Progress progress(total);
    std::vector<qint32> marked;
    std::vector<std::pair<QByteArray, QString>> found;
    while (counted && !XCancelBoxCancelled(box) && !rows->EOF_()) {
        const QString name = nameOf(*rows);
        progress.step(name);
        if (EQ_CheckMatches(check, rows->Fields("TEQIN").Value(), rows->Fields("TEQOUT").Value(),
                            rows->Fields("TEQBI").Value(), counts.value(keyOf(*rows)))) {
            marked.push_back(keyOf(*rows));
            found.emplace_back(rows->Bookmark(), name);
        }
        rows->MoveNext();
    }
    // Kept because the marks are written either way: a cancelled pass still writes marks for the
    // rows matched so far, but highlights none of them.
    const bool cancelled = XCancelBoxCancelled(box);
    EQ_WriteCheckMarks(db, marked);
    qint32 highlighted = 0;
    // The highlighting can be cancelled separately, and the number reported is then what was
    // highlighted up to that moment.
    for (const auto& [bookmark, name] : found) {
        if (cancelled || XCancelBoxCancelled(box))
            break;
        grid.SelBookmarks().Add(bookmark);
        XPromptProgress("No Connections on : " + name);
        ++highlighted;
    }
    XCancelBoxUnload(box);
    XPrompt(true,
            QString::number(highlighted)
                + (check == EquipCheck::NoConnections ? " Items of Equipment have No Connections"
                                                      : " Items of Equipment have Incorrect Input/Outputs quantities"));
}

// A field's new value for one item, written when the pass is over.
struct FieldChange {
    // Points to one of the string literals in the tables below, so nothing has to own or free it.
    const char* field;
    QVariant value;
    qint32 pc;
};

// The changes of one item: a defined number or an abbreviation that differs from what it is
// to be; a field without a value is left alone by the numbers.
void addNumberChanges(const dao::Recordset& row, const EquipConnects& counts, std::vector<FieldChange>& changes)
{
    const std::pair<const char*, qint32> numbers[] = {
        {"TEQIN", counts.Inputs}, {"TEQOUT", counts.Outputs}, {"TEQBI", counts.BiDir}};
    for (const auto& [field, number] : numbers) {
        const QVariant stored = row.Fields(field).Value();
        // With 4 stored and 6 counted, a change to 6 is queued; with 6 stored nothing is. A null
        // is skipped before toInt could turn it into 0.
        if (!stored.isNull() && stored.toInt() != number)
            changes.push_back({field, number, keyOf(row)});
    }
}

// Unlike the numbers, a null abbreviation is taken as empty and therefore gets the default as
// well. The comparison is exact, so "in" is changed to "IN".
void addAbbreviationChanges(const dao::Recordset& row, std::vector<FieldChange>& changes)
{
    const std::pair<const char*, const char*> abbreviations[] = {
        {"TEQAIN", "IN"}, {"TEQAOUT", "OUT"}, {"TEQABI", "IO"}};
    for (const auto& [field, text] : abbreviations) {
        const QVariant stored = row.Fields(field).Value();
        if ((stored.isNull() ? QString() : stored.toString()) != QLatin1String(text))
            changes.push_back({field, QString::fromLatin1(text), keyOf(row)});
    }
}

// Runs all updates inside one atomically call, and dbFailOnError makes a failing one throw, which
// ends the loop and reaches the command's catch. The column name is placed in the text because a
// parameter cannot stand for a column; it comes from the fixed tables above, while the value and
// the key are bound.
void writeChanges(dao::Database& db, const std::vector<FieldChange>& changes)
{
    db.atomically([&](dao::Connection&) {
        for (const FieldChange& change : changes)
            db.Execute(QStringLiteral("UPDATE TEQ SET %1 = ? WHERE G_TZZPC = ?").arg(change.field),
                       {change.value, change.pc}, dao::dbFailOnError);
    });
}

// Items 5, 6 and 8: every item in the list's order, written together once all are gathered.
// False when the cancel box was pressed first: nothing gathered is written.
bool changeEveryItem(f_Equipment& window, int item, QPointer<FM_Cancel>& box)
{
    dao::Database& db = EQ_WindowDatabase(window);
    QHash<qint32, EquipConnects> counts;
    // Only the cable item needs the counts. If they cannot be had it returns true with nothing
    // written, as false is kept for the cancel that the caller reports.
    if (item == kCountsFromCables && !EQ_CountAllConnects(db, counts))
        return true;
    const dao::RecordsetPtr rows = window.dat_equip->Recordset()->Clone();
    rows->MoveFirst();
    XCancelBoxShow(QStringLiteral("Find/Replace"), box);
    std::vector<FieldChange> changes;
    for (; !XCancelBoxCancelled(box) && !rows->EOF_(); rows->MoveNext()) {
        XPromptProgress("Updating " + nameOf(*rows) + "'s connections");
        // Setting to zero shares the number comparison with the cable counts: it passes an empty
        // EquipConnects, so each stored number other than 0 is queued to become 0.
        if (item == kDefaultAbbreviations)
            addAbbreviationChanges(*rows, changes);
        else
            addNumberChanges(*rows, item == kCountsFromCables ? counts.value(keyOf(*rows)) : EquipConnects{}, changes);
    }
    // The loop ends in the same way at a cancel and after the last row, so the box is asked once
    // more; a press during the last row still discards everything gathered.
    if (XCancelBoxCancelled(box))
        return false;
    writeChanges(db, changes);
    return true;
}

}  // namespace

void EQCmd_FindCheck(f_Equipment& window)
{
    QPointer<FM_Cancel> box;
    try {
        // The passes begin by moving to a row, which fails in a recordset without records.
        if (!XRSHasRecords(window.dat_equip->Recordset().get()))
            return;
        // Serves only as the total for the percentage in Progress; the passes themselves run to
        // the end of the list.
        qint32 total = 0;
        if (!gSQLCountRecs(EQ_WindowDatabase(window), QStringLiteral("TEQ"), total))
            return;
        const qint16 item = PopupMenuGroups(findCaptions());
        if (item >= kFindFirst && item <= kFindLast) {
            QHash<qint32, EquipConnects> counts;
            if (EQ_CountAllConnects(EQ_WindowDatabase(window), counts))
                findUnconnected(window, item, counts, total, box);
        } else if (item == kHighlightUnconnected || item == kHighlightInconsistent) {
            highlightChecked(window,
                             item == kHighlightUnconnected ? EquipCheck::NoConnections : EquipCheck::InconsistentIO,
                             total, box);
        }
    } catch (const std::exception& error) {
        XCancelBoxUnload(box);
        ELogTrapped(error, CommandSource("fm_equipsel", Command::Find));
    }
}

void EQCmd_GlobalChanges(f_Equipment& window)
{
    QPointer<FM_Cancel> box;
    try {
        if (!XRSHasRecords(window.dat_equip->Recordset().get()))
            return;
        const qint16 item = PopupMenuList(globalCaptions(), kGlobalEnabled);
        // Drops an answer below the list or beyond its last item; the heading and the separators
        // within the range are kept out by the mask kGlobalEnabled.
        if (item < 0 || item > kCountsFromCables)
            return;
        if (MsgBox(QStringLiteral("All equipment will be changed"), vb::vbOKCancel | vb::vbCritical,
                   QStringLiteral("Global Changes"))
            != vb::vbOK)
            return;
        // A mode is set by a single UPDATE over the whole table, without a pass or a cancel box:
        // item 2 stores 0, item 3 stores 1 and item 4 stores 2.
        if (item >= kModeIgnore && item <= kModeStop)
            EQ_WindowDatabase(window).Execute(
                gSQL_UpdLongAll(QStringLiteral("TEQIOMOD"), item - kModeIgnore, QStringLiteral("TEQ")),
                dao::dbFailOnError);
        else if (!changeEveryItem(window, item, box)) {
            // Nothing was written, so the list is not read again and the remembered equipment is
            // kept.
            XCancelBoxUnload(box);
            XPrompt(true, QStringLiteral("Global Changes cancelled: no equipment was changed"));
            return;
        }
        XCancelBoxUnload(box);
        // The changes went to the table directly, past the grid, so the list has to be read again
        // to show them.
        EQ_ListChanged(window);
    } catch (const std::exception& error) {
        XCancelBoxUnload(box);
        ELogTrapped(error, CommandSource("f_equipment", Command::SearchReplace));
    }
}
