#include "labels/base/M_LabelNav.h"

#include <QPointer>
#include <algorithm>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "core/M_XScreen.h"
#include "labelrows/M_CLFields.h"
#include "labels/base/M_LabelCmds.h"
#include "labels/cid/CidDialogs.h"
#include "labels/cid/M_SortFind.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataControl.h"
#include "platform/prompts/Prompts.h"
#include "recwin/M_FieldBrowse.h"

const QString kNoMatchingLabels = QStringLiteral("No Matching Vosta Labels Found");
const QString kUnableToLocate = QStringLiteral("Unable to locate Cable");

namespace {

enum class Search { First, Previous, Next, Last };
// The recordset's find of each search.
constexpr void (dao::Recordset::*kFinds[])(const QString&) = {&dao::Recordset::FindFirst, &dao::Recordset::FindPrevious,
                                                              &dao::Recordset::FindNext, &dao::Recordset::FindLast};

constexpr qint32 kBrowsePage = 1500;
const QString kTagged = QStringLiteral("LZZTA = True");
const QString kUnprinted = QStringLiteral("LZZPR = False");

QString keyCriterion(qint32 key) { return "G_TZZPC = " + QString::number(key); }

Search searchOf(Command command)
{
    using enum Command;
    switch (command) {
    case FindPrevious:
    case GotoPreviousTagged:
    case GotoPreviousUnprinted:
        return Search::Previous;
    case FindNext:
    case GotoNextTagged:
    case GotoNextUnprinted:
        return Search::Next;
    case FindLast:
    case GotoLastTagged:
    case GotoLastUnprinted:
        return Search::Last;
    default:
        return Search::First;
    }
}

dao::RecordsetPtr labelsOf(LabelWindow& view)
{
    const dao::RecordsetPtr rs = view.dat_labs()->Recordset();
    if (!rs)
        throw VbError(vbErr::ObjectVariableNotSet);
    return rs;
}

bool hasCurrent(const dao::Recordset& rs) { return !rs.BOF() && !rs.EOF_(); }

// Puts `target` on the label `source` stands on.  The two share their keys (one is the other's
// clone), so a live label's place carries over as it is: its bookmark is not looked up among all
// the keys, which the first time sorts every key.
void standOnSameLabel(dao::Recordset& target, dao::Recordset& source)
{
    const qint32 position = source.AbsolutePosition();
    if (position >= 0)
        target.setAbsolutePosition(position);
    else
        target.setBookmark(source.Bookmark());
}

// Searches a clone of the view's labels from its current label; the clone on the label found, or
// none.
dao::RecordsetPtr findOnClone(dao::Recordset& rs, const QString& criterion, Search search)
{
    const dao::RecordsetPtr clone = rs.Clone();
    if (hasCurrent(rs))
        standOnSameLabel(*clone, rs);
    (clone.get()->*kFinds[int(search)])(criterion);
    if (clone->NoMatch())
        return nullptr;
    return clone;
}

// The grid's marquee is off while the grid moves to a label found, and back afterwards.
class MarqueeOff {
public:
    explicit MarqueeOff(LabelWindow& view)
    {
        if (view.labelWindowKind() != LabelWindowKind::Grid)
            return;
        grid_ = view.findChild<DBGrid*>(QStringLiteral("TDbG_MLabs"));
        if (grid_) {
            saved_ = grid_->MarqueeStyle();
            grid_->setMarqueeStyle(dbgNoMarquee);
        }
    }
    ~MarqueeOff()
    {
        if (grid_)
            grid_->setMarqueeStyle(saved_);
    }
    MarqueeOff(const MarqueeOff&) = delete;
    MarqueeOff& operator=(const MarqueeOff&) = delete;

private:
    QPointer<DBGrid> grid_;
    int saved_ = 0;
};

// Moves the view to the first label of the search that matches; false when none does (a view
// that has no labels open included).
bool findAndShow(LabelWindow& view, const QString& criterion, Search search)
{
    const dao::RecordsetPtr rs = view.dat_labs()->Recordset();
    if (!rs)
        return false;
    const dao::RecordsetPtr found = findOnClone(*rs, criterion, search);
    if (!found)
        return false;
    const MarqueeOff marquee(view);
    standOnSameLabel(*rs, *found);
    return true;
}

// Steps through the view's own labels when there are no criteria; the first and last labels are
// the ends, where the view stays with a beep.
void moveWithoutCriteria(dao::Recordset& rs, Search search)
{
    static const char* const kTexts[] = {"Finding First Vosta Label", "Finding Previous Vosta Label",
                                         "Finding Next Vosta Label", "Finding Last Vosta Label"};
    const QString status = QLatin1String(kTexts[int(search)]);
    if (!XRSHasRecords(&rs)) {
        XPrompt(true, kNoMatchingLabels);
        return;
    }
    if (search == Search::First || search == Search::Last || !hasCurrent(rs)) {
        search == Search::Last ? rs.MoveLast() : rs.MoveFirst();
        XPrompt(false, status);
        return;
    }
    const dao::RecordsetPtr clone = rs.Clone();
    clone->setBookmark(rs.Bookmark());
    search == Search::Next ? clone->MoveNext() : clone->MovePrevious();
    if (!hasCurrent(*clone)) {
        XPrompt(true, status);
        return;
    }
    rs.setBookmark(clone->Bookmark());
    XPrompt(false, status);
}

// Column and criterion of the grid's jump by its current column: the column's own values
// (without the empty ones for texts), or the cable IDs for the columns of flags and codes.  An
// empty column means the column offers no jump.
struct JumpColumn {
    QString column;
    QString criterion;
};

// The columns whose non-empty values are offered; those offered with the empty values too; those
// whose jump goes by the cable ID (column 12).
constexpr int kTextJumpColumns[] = {1, 2, 3, 8, 9, 10, 12, 14, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 31, 32};
constexpr int kValueJumpColumns[] = {15, 38};
constexpr int kCableIdJumpColumns[] = {13, 17, 27, 28, 29, 30};

bool listed(std::span<const int> columns, int col) { return std::ranges::find(columns, col) != columns.end(); }

JumpColumn gridJumpColumn(int col)
{
    if (listed(kTextJumpColumns, col))
        return {gCLFieldName[col], " Where " + gCLFieldName[col] + " <> '' "};
    if (listed(kValueJumpColumns, col))
        return {gCLFieldName[col], QString()};
    if (listed(kCableIdJumpColumns, col))
        return {gCLFieldName[12], QString()};
    return {};
}

// The key the user picks for the jump; false when the command is to end (no jump offered, or
// the browser cancelled).  `key` stays 0 when nothing could be offered.
bool pickJumpKey(LabelWindow& view, qint32& key, QString& status)
{
    status = QStringLiteral("Finding Specific Vosta Label");
    dao::Database* db = view.labelDatabase();
    if (view.labelWindowKind() == LabelWindowKind::Grid) {
        const int col = view.currentColumn();
        if (col < 0 || col >= CLFieldCount)
            return true;
        const JumpColumn jump = gridJumpColumn(col);
        if (jump.column.isEmpty())
            return false;
        status += " with Data in " + gCLFieldCaption[col];
        QString picked;
        return db
               && LabelFieldBrowse(*db, jump.column, picked, kBrowsePage, gCLFieldCaption[col] + " - Jump To", true,
                                   key, jump.criterion);
    }
    if (const LabelJumpField field = view.focusedJumpField(); !field.column.isEmpty()) {
        QString picked;
        return db && LabelFieldBrowse(*db, field.column, picked, kBrowsePage, field.title, true, key, field.criterion);
    }
    return true;
}

}  // namespace

bool LabelGoto(Command command, LabelWindow& view)
{
    using enum Command;
    try {
        if (command == MatchSingleLabel || command == MatchLabelGrid || command == MatchWiring)
            return MatchView(command, view);
        const qint16 slot = view.IMyIndex;
        qint32 key = 0;
        QString criterion;
        QString status = QStringLiteral("Finding Vosta Labels");
        switch (command) {
        case JumpTo:
            if (!pickJumpKey(view, key, status))
                return true;
            criterion = keyCriterion(key);
            break;
        case Find:
            command = FindDialogShow(view.IMyIndex, &view);  // Count when it was cancelled
            if (command == Count)
                return true;
            criterion = gSortFind[slot].FindWhere;
            break;
        case GotoTagged: {
            dao::Database* db = view.labelDatabase();
            QString picked;
            if (!db || !LabelFieldBrowse(*db, "LZZIC", picked, kBrowsePage, "Tags", true, key, "WHERE " + kTagged))
                return true;
            criterion = keyCriterion(key);
            status = QStringLiteral("Finding Specific Tagged Vosta Label");
            break;
        }
        case GotoFirstTagged:
        case GotoPreviousTagged:
        case GotoNextTagged:
        case GotoLastTagged:
            criterion = kTagged;
            status = QStringLiteral("Finding Tagged Vosta Labels");
            break;
        case GotoFirstUnprinted:
        case GotoPreviousUnprinted:
        case GotoNextUnprinted:
        case GotoLastUnprinted:
            criterion = kUnprinted;
            status = QStringLiteral("Finding Un Printed Vosta Labels");
            break;
        default:
            criterion = gSortFind[slot].FindWhere;
            break;
        }

        if (criterion.isEmpty()) {
            moveWithoutCriteria(*labelsOf(view), searchOf(command));
            return true;
        }
        XPrompt(false, status);
        if (!findAndShow(view, criterion, searchOf(command)))
            XPrompt(true, kNoMatchingLabels);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelGoto");
        return false;
    }
}

std::span<const Command> LabelGotoCommands()
{
    static const std::vector<Command> kCommands = CommandsFromTo(Command::JumpTo, Command::MatchWiring);
    return kCommands;
}

bool SearchSortDriver(LabelWindow& view)
{
    try {
        if (SortDialogShow(view.IMyIndex, &view))
            return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "SearchSort Driver");
        return false;
    }
    return LabelSortApply(view);
}

bool LabelSortApply(LabelWindow& view)
{
    qint16 savedPointer = 0;
    bool busy = false;
    try {
        XHourglass(true, savedPointer);
        busy = true;
        XPrompt(false, "Sorting");
        DataControl* data = view.dat_labs();
        const qint32 current = LabelCurrentKey(*data);
        data->RecordSource = LabelRecordSource(view.IMyIndex);
        view.editState().RSFullCheck = true;
        // Opened on the label it stood on, so that the window shows no other label on the way.
        data->Refresh(current > 0 ? keyCriterion(current) : QString());
        if (LabelCurrentKey(*data) < 0)
            XPrompt(true, kNoMatchingLabels);
        else
            XPromptTimeout(10);
        XHourglass(false, savedPointer);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "SearchSort Driver");
        if (busy)
            XHourglass(false, savedPointer);
        return false;
    }
}

void LabelLocatePC(LabelWindow& view)
{
    DBSlotInfo& slot = gDBSlots[view.IMyIndex];
    const qint32 key = slot.LabelLocatePending;
    slot.LabelLocatePending = -1;
    if (key < 1)
        return;
    if (!findAndShow(view, keyCriterion(key), Search::First))
        XPrompt(true, kUnableToLocate);
}

namespace {

// The command that matches `view` to the slot's other label window when that is open.
std::optional<Command> matchToOtherWindow(const LabelWindow& view)
{
    const DBSlotForms& forms = gSlotForms[view.IMyIndex];
    if (view.labelWindowKind() == LabelWindowKind::Single && forms.LabelGrid)
        return Command::MatchLabelGrid;
    if (view.labelWindowKind() == LabelWindowKind::Grid && forms.SingleLabel)
        return Command::MatchSingleLabel;
    return std::nullopt;
}

}  // namespace

QString LabelOpeningCriterion(const LabelWindow& view)
{
    const qint32 key = matchToOtherWindow(view) ? OtherLabelWindowKey(view) : gDBSlots[view.IMyIndex].LLABPC;
    return key >= 1 ? keyCriterion(key) : QString();
}

// A view opened with LabelOpeningCriterion already stands on the label: it stays there.
void LabelLocatePCQuiet(LabelWindow& view)
{
    if (const std::optional<Command> match = matchToOtherWindow(view)) {
        MatchView(*match, view, MatchMove::UnlessThere);
        return;
    }
    DBSlotInfo& record = gDBSlots[view.IMyIndex];
    if (record.LLABPC < 1 || !XRSHasRecords(view.dat_labs()->Recordset().get()))
        return;
    if (LabelCurrentKey(*view.dat_labs()) != record.LLABPC)
        findAndShow(view, keyCriterion(record.LLABPC), Search::First);
    record.LLABPC = -1;
}
