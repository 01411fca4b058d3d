#include "labels/grid/M_ColEdit.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/M_DBTempStore.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/M_XStrings.h"
#include "labelrows/M_CID.h"
#include "labelrows/M_CLFields.h"
#include "labelrows/M_LabelWrite.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace {

constexpr int kEquipA = 0, kSignal = 6, kEquipB = 7, kCidNumber = 15, kUnique = 33;

bool IsListColumn(int column)
{
    return column == 5 || column == 13 || column == 17 || (column >= 27 && column <= 30) || column == kUnique;
}

// The columns of a linked record (the equipment of each end and the signal): the stored link
// column each writes and the grid column it is examined through, whose caption the prompt shows.
struct LinkColumn {
    int column;
    const char* stored;
    int examined;
};
constexpr LinkColumn kLinkColumns[] = {{kEquipA, "LZZAPPI", 35}, {kSignal, "LZZST", 37}, {kEquipB, "LZZBPPI", 36}};

const LinkColumn* LinkOf(int column)
{
    const auto found = std::ranges::find(kLinkColumns, column, &LinkColumn::column);
    return found == std::end(kLinkColumns) ? nullptr : found;
}

bool IsLinkColumn(int column) { return LinkOf(column) != nullptr; }

// The stored column a field-table column writes.
QString StoredColumn(int column)
{
    const LinkColumn* link = LinkOf(column);
    return link ? QString::fromLatin1(link->stored) : gCLFieldName[column];
}

// The grid column a field-table column is examined through.
int ExaminedColumn(int column)
{
    const LinkColumn* link = LinkOf(column);
    return link ? link->examined : column;
}

qint32 Clamped(qint64 value) { return qint32(std::clamp<qint64>(value, 0, kCableIdLimit)); }

struct Cell {
    qint32 key;
    QVariant value;
};

// The key of each row to examine and, unless `column` is empty, its value in that column, read
// before anything is written.
std::vector<Cell> RowsToExamine(dao::Recordset& rs, ColEditRows rows, const std::vector<QByteArray>& highlighted,
                                const QString& column)
{
    std::vector<Cell> cells;
    const dao::RecordsetPtr clone = rs.Clone();
    const auto take = [&] {
        cells.push_back(
            {clone->Fields("G_TZZPC").Value().toInt(), column.isEmpty() ? QVariant() : clone->Fields(column).Value()});
    };
    if (rows == ColEditRows::Current) {
        clone->setBookmark(rs.Bookmark());
        take();
    } else if (rows == ColEditRows::Highlighted) {
        for (const QByteArray& bookmark : highlighted) {
            clone->setBookmark(bookmark);
            take();
        }
    } else if (!(clone->BOF() && clone->EOF_())) {
        for (clone->MoveFirst(); !clone->EOF_(); clone->MoveNext())
            take();
    }
    return cells;
}

// The labels written at once when no change is confirmed one by one; the user can stop the run
// between two such sets.
constexpr size_t kRowsPerBatch = 500;

// A change that needs no answer per row, written in one statement per batch of rows: the new
// value as an expression of the old one, the condition a row must meet to change, and the values
// both bind.  Only text columns that take no part in the Cable ID are written so.
struct SetBasedChange {
    QString value;
    QVariantList valueBound;
    QString condition;
    QVariantList conditionBound;
};

std::optional<SetBasedChange> SetBasedChangeOf(const ColEditChoice& choice, const QString& stored)
{
    const int column = choice.column;
    const bool plainText = !IsLinkColumn(column) && !IsListColumn(column) && column != kCidNumber;
    if (!plainText || (column >= 13 && column <= 17))
        return std::nullopt;
    if (choice.findAny)
        return SetBasedChange{"?", {choice.withText}, "True", {}};
    if (choice.findText.isEmpty())
        return SetBasedChange{"?", {choice.withText}, "(" + stored + " Is Null Or " + stored + " = '')", {}};
    // The first occurrence, whatever its letter case, replaced and the result cut to the column's
    // length; a cell that is the find text itself becomes the With text whole, which the cut keeps
    // only when the With text fits.
    const int maxLength = ColEditMaxLength(column);
    if (choice.withText.size() > maxLength)
        return std::nullopt;
    const QString at = "InStr(" + stored + ", ?)";
    QString replaced = "Left(" + stored + ", " + at + " - 1) & ? & Mid(" + stored + ", " + at + " + ?)";
    if (choice.withText.size() > choice.findText.size())
        replaced = "Left(" + replaced + ", " + QString::number(maxLength) + ")";
    return SetBasedChange{replaced,
                          {choice.findText, choice.withText, choice.findText, qint32(choice.findText.size())},
                          at + " > 0",
                          {choice.findText}};
}

// Runs `work` in a unit that keeps what it wrote however it ends; the count of labels changed goes
// back to what it was before when nothing of the unit could be kept.
template <typename Work>
void KeepingChanges(dao::Database& db, ColEditOutcome& outcome, Work&& work)
{
    const qint32 before = outcome.changed;
    InTransactionKeepingWhatWasDone(db, std::forward<Work>(work), [&] { outcome.changed = before; });
}

// Writes `change` into the `cells` in batches, in their order, showing every tenth label checked
// and stopping between batches when the user cancels: what was written before stays.
void WriteInBatches(LabelWriter& writer, const std::vector<Cell>& cells, const SetBasedChange& change,
                    const QString& marks, const QString& stored, ColEditPrompt& prompt, ColEditOutcome& outcome)
{
    const LabelChange write{
        stored + " = " + change.value + marks, change.valueBound, change.condition, change.conditionBound, {}};
    for (size_t first = 0; first < cells.size(); first += kRowsPerBatch) {
        if (prompt.cancelPressed()) {
            outcome.stopped = true;
            return;
        }
        const size_t end = std::min(cells.size(), first + kRowsPerBatch);
        std::vector<qint32> keys;
        for (size_t i = first; i < end; ++i)
            keys.push_back(cells[i].key);
        outcome.changed += writer.write(write, keys);
        for (size_t n = first + 1; n <= end; ++n) {
            if (n % 10 == 0)
                prompt.show(QString::number(n) + " Vosta Labels Checked");
        }
        outcome.examined = qint32(end);
    }
}

// Whether a label's cell matches and what it becomes, with the texts the prompt shows.
struct Decision {
    bool matched = false;
    bool failed = false;  // the text replacement failed (logged): the run stops
    QVariant newValue;
    QString fromText, toText;
};

// `running` is the next number of the set-new-value mode; every examined row uses one up.
Decision Decide(const ColEditChoice& choice, const Cell& cell, qint32& running)
{
    const int column = choice.column;
    Decision d;
    if (IsLinkColumn(column)) {
        d.matched = choice.findAny || cell.value.toInt() == choice.findRecord;
        d.newValue = choice.withRecord;
        d.fromText = choice.findText;
        d.toText = choice.withText;
    } else if (column == kCidNumber) {
        const qint32 number = cell.value.toInt();
        d.matched = choice.findAny || number == choice.findText.toInt();
        d.fromText = cell.value.toString();
        if (choice.numberMode == kColEditSetNew) {
            d.newValue = running;
            running = Clamped(qint64(running) + choice.offset);
        } else if (choice.numberMode == kColEditOffsetOld) {
            d.newValue = Clamped(qint64(number) + choice.offset);
        } else {
            d.newValue = Clamped(choice.withText.toLongLong());
        }
        d.toText = choice.numberMode ? d.newValue.toString() : choice.withText;
    } else if (column == kUnique) {
        d.matched = true;
        d.newValue = *choice.withItem;
        d.toText = choice.withItemText;
    } else if (IsListColumn(column)) {
        d.matched = *choice.findItem == kColEditAny || cell.value.toInt() == *choice.findItem;
        d.newValue = *choice.withItem;
        d.fromText = cell.value.toString();
        d.toText = choice.withItemText;
    } else {
        const QString text = cell.value.toString();
        d.fromText = text;
        if (choice.findAny) {
            d.matched = true;
            d.newValue = choice.withText;
        } else if (choice.findText.isEmpty()) {
            d.matched = text.isEmpty();  // an empty find text finds the empty cells
            d.newValue = choice.withText;
        } else {
            QString result;
            d.failed =
                !XStrEdit(text, result, choice.findText, choice.withText, qint16(ColEditMaxLength(column)), d.matched);
            d.newValue = result;
        }
        d.toText = d.newValue.toString();
    }
    return d;
}

}  // namespace

ColEditEntry ColEditEntryOf(int column)
{
    if (column < 0 || column >= CLFieldCount || column == 4 || column == 11 || column == 12 || column >= 34)
        return ColEditEntry::None;
    return IsListColumn(column) ? ColEditEntry::List : ColEditEntry::Text;
}

int ColEditMaxLength(int column)
{
    if (column == 25 || column == 26)
        return 10;
    return column == kCidNumber ? 9 : 30;
}

namespace {

// The run itself; the labels are written through `writer`.
void RunThrough(LabelWriter& writer, dao::Database& db, dao::Recordset& rs, ColEditRows rows,
                const std::vector<QByteArray>& highlighted, const ColEditChoice& choice, bool prompting,
                ColEditPrompt& prompt, ColEditOutcome& outcome)
{
    const int column = choice.column;
    const auto refuse = [&outcome](const QString& refusal) {
        outcome.refusal = refusal;
        outcome.stopped = true;
    };
    if (IsListColumn(column) && column != kUnique && !choice.findItem)
        return refuse(QStringLiteral("Please Select the 'Replace' value"));
    if (IsListColumn(column) && !choice.withItem)
        return refuse(QStringLiteral("Please Select the 'With' value"));
    const QString stored = StoredColumn(column);
    const QString caption = gCLFieldCaption[ExaminedColumn(column)];
    const bool marksColumn = column >= 27 && column <= 30;
    const QString marks = marksColumn ? QString() : QStringLiteral(", LZZPR = False, LZZRE = False");
    const bool cableIdPart = column >= 13 && column <= 17;
    // A change written by statement needs the keys only.
    const std::optional<SetBasedChange> setBased = prompting ? std::nullopt : SetBasedChangeOf(choice, stored);
    const std::vector<Cell> cells = RowsToExamine(rs, rows, highlighted, setBased ? QString() : stored);
    if (!cells.empty())
        outcome.startKey = cells.front().key;
    const auto showCurrentChecked = [&] {
        if (rows == ColEditRows::Current && !cells.empty())
            prompt.show(QStringLiteral("1 Vosta Label Checked"));
    };
    if (setBased) {
        // Each batch's statement journals the pages it changes, so that a failing statement is
        // undone alone: kept in memory, that costs no file writes.
        const DBTempInMemory temporaryInMemory(db);
        KeepingChanges(db, outcome, [&] { WriteInBatches(writer, cells, *setBased, marks, stored, prompt, outcome); });
        showCurrentChecked();
        return;
    }
    qint32 running = choice.start;
    LabelChange write{stored + " = ?" + marks, {}, QStringLiteral("True"), {}, {}};
    if (cableIdPart)
        write.completeRow = [&db](qint32 key) { CID_ComposeStored(db, key); };

    // What the run does with one label: Cancel stops it, Find Next passes the label over.
    const auto actionFor = [&](const Decision& decision) {
        if (decision.failed)
            return ColEditAction::Cancel;
        if (!decision.matched) {
            prompt.show("Change: " + caption + "\nFinding: '" + choice.findText);
            return prompt.cancelPressed() ? ColEditAction::Cancel : ColEditAction::FindNext;
        }
        if (!prompting)
            return prompt.cancelPressed() ? ColEditAction::Cancel : ColEditAction::ReplaceAll;
        const ColEditAction action =
            prompt.ask("Change: " + caption + "\nFrom: '" + decision.fromText + "'\nTo:   '" + decision.toText + "'");
        if (action == ColEditAction::ReplaceAll)
            prompting = false;
        return action;
    };
    const auto replace = [&](const Cell& cell, const Decision& decision) {
        write.AssignmentsBound = {decision.newValue};
        writer.write(write, {cell.key});
        outcome.cableIdChanged = outcome.cableIdChanged || cableIdPart;
        ++outcome.changed;
        outcome.lastChangedKey = cell.key;
    };
    // Examines the next label, its replacement written in a unit of its own when `alone`: false
    // stops the run.
    size_t next = 0;
    const auto examineNext = [&](bool alone) {
        const Cell& cell = cells[next++];
        ++outcome.examined;
        const Decision decision = Decide(choice, cell, running);
        const ColEditAction action = actionFor(decision);
        if (action == ColEditAction::Cancel) {
            outcome.stopped = true;
            return false;
        }
        if (action != ColEditAction::FindNext) {
            if (alone)
                KeepingChanges(db, outcome, [&] { replace(cell, decision); });
            else
                replace(cell, decision);
        }
        if (rows != ColEditRows::Current && outcome.examined % 10 == 0)
            prompt.show(QString::number(outcome.examined) + " Vosta Labels Checked");
        return true;
    };

    // No unit stays open while the user is asked: a question left up must lock no other window or
    // program out of the file.  So each replacement answered is written on its own, and what is
    // no longer asked about goes in one unit.
    bool goOn = true;
    while (goOn && prompting && next < cells.size())
        goOn = examineNext(true);
    if (goOn && next < cells.size())
        KeepingChanges(db, outcome, [&] {
            while (next < cells.size() && examineNext(false)) {
            }
        });
    showCurrentChecked();
}

}  // namespace

ColEditOutcome ColEditRun(const ColEditTarget& target, dao::Recordset& rs, ColEditRows rows,
                          const std::vector<QByteArray>& highlighted, const ColEditChoice& choice, bool prompting,
                          ColEditPrompt& prompt)
{
    if (ColEditEntryOf(choice.column) == ColEditEntry::None)
        return {};
    // The Unique column's own value is what the run writes into it.
    LabelWriter writer(target.db, target.slot,
                       choice.column == kUnique ? LabelUniqueRule::Keep : LabelUniqueRule::Test);
    ColEditOutcome outcome;
    try {
        RunThrough(writer, target.db, rs, rows, highlighted, choice, prompting, prompt, outcome);
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("DoColEdit"));
        outcome.stopped = true;
        outcome.failed = true;
    }
    writer.finish(target.sync);
    return outcome;
}
