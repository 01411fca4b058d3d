/*
 * Makes new rows in label table A, or in a table shaped like it, either from values or by copying
 * stored labels. A row made from values starts with the defaults, has columns changed by name, and
 * goes to a writer that gathers rows into one multi-row insert. A full batch is written from
 * within add; a shorter last one waits for flush, so callers must end with it. Copies run as
 * INSERT ... SELECT, and their keys are read back afterwards. Steps that insert too few rows raise
 * LabelRowRefused, leaving the rollback to the caller's transaction.
 */
#include "labelrows/M_NewLabels.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/data/M_KeyStatements.h"
#include "core/data/M_SQL.h"
#include "labelrows/M_CID.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"

namespace {

// The labels written by one statement.
constexpr int kBatchRows = 200;

// A column's position here is also its value's position in a NewLabelRow, so
// gSQL_DefaultLabelValues must list its values in the same order.
const QStringList& LabelColumns()
{
    static const QStringList columns = gSQL_LabelColumns.split(u',');
    return columns;
}

// The index of the label column `column`, found without making a string of the name: writers
// name the columns of every label they make.
int ColumnIndex(std::string_view column)
{
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> latin1;
        for (const QString& name : LabelColumns())
            latin1.push_back(name.toLatin1());
        return latin1;
    }();
    // The map's keys are views into the bytes held by `names`, so that list must stay static and
    // unchanged once filled.
    static const std::unordered_map<std::string_view, int> indexes = [] {
        std::unordered_map<std::string_view, int> byName;
        for (int index = 0; index < int(names.size()); ++index)
            byName.emplace(std::string_view(names[index].constData(), names[index].size()), index);
        return byName;
    }();
    const auto found = indexes.find(column);
    if (found == indexes.cend()) {
        const QLatin1StringView name(column.data(), qsizetype(column.size()));
        throw VbError(3265, QStringLiteral("Item not found in this collection: %1").arg(name));
    }
    return found->second;
}

// The highest key of `table`, that of the label inserted last.
qint32 HighestKey(dao::Database& db, const QString& table)
{
    qint32 key = -1;
    if (!gSQL_GetMax_PC(db, key, table))
        throw LabelRowRefused("The new label has no record identifier");
    return key;
}

// Copies the label of A meeting `source` into `target`; the copy's key there.
qint32 CopyInto(dao::Database& db, const QString& target, const QString& source)
{
    db.Execute("INSERT INTO " + target + " SELECT " + gSQL_LabelColumns + " FROM A WHERE " + source,
               dao::dbFailOnError);
    // A condition that no label meets is no SQL error; only the row count shows it.
    if (db.RecordsAffected() == 0)
        throw LabelRowRefused("No label was inserted");
    // Must follow the insert directly: another row inserted in between would have its key returned
    // instead.
    return HighestKey(db, target);
}

}  // namespace

NewLabelRow::NewLabelRow() : values_(gSQL_DefaultLabelValues()) {}

void NewLabelRow::set(const char* column, const QVariant& value) { values_[ColumnIndex(column)] = value; }

// The temporary byte array lives until the call ends, so the pointer stays valid throughout.
void NewLabelRow::set(const QString& column, const QVariant& value) { set(column.toLatin1().constData(), value); }

QVariant NewLabelRow::value(const char* column) const { return values_[ColumnIndex(column)]; }

void NewLabelRow::setCableID(const CIDRecord& cid)
{
    CID_SetColumns(cid, [this](const char* column, const QVariant& value) { set(column, value); });
}

void CID_SetColumns(const CIDRecord& cid, const std::function<void(const char*, const QVariant&)>& set)
{
    set("LZZIM", cid.Mode);
    set("LZZINZ", cid.LeadZeros);
    set("LZZIT1", cid.Text1);
    set("LZZIT2", cid.Text2);
    set("LZZIN", cid.Number);
    set("LZZIC", cid.CableID);
}

// The mode, leading zeros and texts must be set beforehand, as later changes do not recompose the
// ID. LZZIC takes `failed` first and is replaced only if CID_Make succeeds; LZZIN keeps `number`
// either way.
void NewLabelRow::composeCableID(qint32 number, const QString& failed)
{
    set("LZZIC", failed);
    set("LZZIN", number);
    CIDRecord cid;
    cid.Mode = qint16(value("LZZIM").toInt());
    cid.LeadZeros = qint16(value("LZZINZ").toInt());
    cid.Text1 = value("LZZIT1").toString();
    cid.Text2 = value("LZZIT2").toString();
    cid.Number = number;
    if (CID_Make(cid))
        set("LZZIC", cid.CableID);
}

void NewLabelWriter::add(const NewLabelRow& row)
{
    // Appends the row's values one by one, not as a nested list, so the batch is bound row after
    // row in column order.
    pending_ += row.values();
    if (++pendingRows_ == kBatchRows)
        flush();
}

void NewLabelWriter::flush()
{
    if (pendingRows_ == 0)
        return;
    // The batch is written once: one that fails is not tried again.
    const QVariantList batch = std::exchange(pending_, {});
    // Reset together with the values, so that a failing insert leaves both empty and in step.
    const int rows = std::exchange(pendingRows_, 0);
    db_.Execute("INSERT INTO A (" + gSQL_LabelColumns + ") " + gSQL_BoundRows(LabelColumns(), rows), batch,
                dao::dbFailOnError);
    if (db_.RecordsAffected() != rows)
        throw LabelRowRefused("No label was inserted");
    // Only the first batch sets this, counting back from the highest key, which relies on
    // consecutive keys: 200 rows ending at key 1200 give 1200 - 200 + 1 = 1001.
    if (firstKey_ < 0)
        firstKey_ = HighestKey(db_, QStringLiteral("A")) - rows + 1;
    written_ += rows;
}

qint32 LabelInsert(dao::Database& db, const NewLabelRow& row)
{
    NewLabelWriter writer(db);
    writer.add(row);
    writer.flush();
    return writer.firstKey();
}

qint32 LabelDuplicate(dao::Database& db, qint32 source)
{
    // Any negative source means the newest label. In an empty table the maximum is Null, no row
    // matches, and CopyInto raises LabelRowRefused.
    if (source < 0)
        return CopyInto(db, QStringLiteral("A"), QStringLiteral("G_TZZPC = (SELECT max(G_TZZPC) FROM A)"));
    return LabelCopyInto(db, source, QStringLiteral("A"));
}

qint32 LabelCopyInto(dao::Database& db, qint32 key, const QString& target)
{
    return CopyInto(db, target, "A.G_TZZPC = " + QString::number(key));
}

qint32 LabelCopyUnlinked(dao::Database& db, qint32 key, const QString& target)
{
    const qint32 copied = LabelCopyInto(db, key, target);
    // Addresses the copy by its key in `target`, not by `key`, so the source label keeps its
    // links.
    db.Execute("UPDATE " + target
               + " SET LZZAPPI = 0, LZZAPNO = '', LZZBPPI = 0, LZZBPNO = '', LZZST = 0 WHERE G_TZZPC = "
               + QString::number(copied));
    return copied;
}

void LabelCopyTakesCableID(dao::Database& db, qint32 key, const CIDRecord& cid)
{
    db.Execute(
        "UPDATE A SET LZZIC = ?, LZZIM = ?, LZZINZ = ?, LZZIT1 = ?, LZZIN = ?, LZZIT2 = ?, LZZPR = False, "
        "LZZEXCL = ? WHERE G_TZZPC = ?",
        {cid.CableID, cid.Mode, cid.LeadZeros, cid.Text1, cid.Number, cid.Text2, 0, key}, dao::dbFailOnError);
}

qint64 LabelsCopyQueued(dao::Database& db, const QString& target, const std::vector<QueuedLabelCopy>& copies)
{
    const QString columns =
        gSQL_SelectedColumns(gSQL_LabelColumns, {{"LZZPS", "Q.QCOPY"}, {"LZZAPPI", "Q.QENDA"}, {"LZZBPPI", "Q.QENDB"}});
    for (size_t first = 0; first < copies.size(); first += gSQL_RowsPerStatement) {
        const int count = int(std::min(copies.size() - first, size_t(gSQL_RowsPerStatement)));
        QVariantList rows;
        for (int i = 0; i < count; ++i) {
            const QueuedLabelCopy& copy = copies[first + size_t(i)];
            // The order number restarts at 0 in each statement; the statements run in sequence, so
            // the overall order holds. These five values must match the column names given to
            // gSQL_BoundRows.
            rows << i << copy.key << copy.copy << copy.endA << copy.endB;
        }
        // Joining lets one label yield several rows: key 7 queued with copy numbers 1 and 2 gives
        // two.
        db.Execute("INSERT INTO " + target + " SELECT " + columns + " FROM A INNER JOIN ("
                       + gSQL_BoundRows({"QN", "QKEY", "QCOPY", "QENDA", "QENDB"}, count)
                       + ") AS Q ON A.G_TZZPC = Q.QKEY ORDER BY Q.QN",
                   rows, dao::dbFailOnError);
        // The inner join silently drops a copy whose label is not in A, which only this count
        // reveals.
        if (db.RecordsAffected() < count)
            throw LabelRowRefused("No new row in the print queue");
    }
    return db.LastInsertedKey();
}

void QueuedLabelsDelete(dao::Database& queue, std::vector<qint32> keys)
{
    DBDeleteKeys(queue, QStringLiteral("A"), std::move(keys));
}

void QueuedLabelsClear(dao::Database& queue) { queue.Execute(gSQL_DelAll(QStringLiteral("A")), dao::dbFailOnError); }
