/*
 * Builds new label rows from the default label and inserts them into table A in batches. A row is
 * filled with set(), may get its cable ID from composeCableID(), and is then queued by add(),
 * which writes as soon as 200 rows wait. The caller ends with flush(), or a last part batch stays
 * in memory.
 */
#include "import/ImportLabels.h"

#include <QHash>

#include "core/M_SQL.h"
#include "labelrows/M_CID.h"
#include "platform/dao/Database.h"
#include "platform/vb/VbError.h"

namespace {

// The labels written by one statement.
constexpr int kBatchRows = 200;

const QStringList& LabelColumns()
{
    static const QStringList columns = gSQL_LabelColumns.split(u',');
    return columns;
}

int ColumnIndex(const QString& column)
{
    static const QHash<QString, int> indexes = [] {
        QHash<QString, int> byName;
        for (int index = 0; index < LabelColumns().size(); ++index)
            byName.insert(LabelColumns()[index], index);
        return byName;
    }();
    const auto found = indexes.constFind(column);
    // An unknown name throws here, so a misspelt column cannot put its value in another column's
    // place.
    if (found == indexes.cend())
        throw VbError(3265, QStringLiteral("Item not found in this collection: %1").arg(column));
    return *found;
}

}  // namespace

ImportLabelRow::ImportLabelRow() : values_(gSQL_DefaultLabelValues()) {}

void ImportLabelRow::set(const QString& column, const QVariant& value)
{
    values_[ColumnIndex(column)] = value;
}

QVariant ImportLabelRow::value(const QString& column) const
{
    return values_[ColumnIndex(column)];
}

// Reads LZZIM, LZZINZ, LZZIT1 and LZZIT2 back from the row, so set them before the call.
void ImportLabelRow::composeCableID(qint32 number, const QString& failed)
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

void ImportLabelWriter::add(const ImportLabelRow& row)
{
    pending_ += row.values();
    if (++pendingRows_ == kBatchRows)
        flush();
}

void ImportLabelWriter::flush()
{
    if (pendingRows_ == 0)
        return;
    db_.Execute("INSERT INTO A (" + gSQL_LabelColumns + ") " + gSQL_BoundRows(LabelColumns(), pendingRows_), pending_,
                dao::dbFailOnError);
    if (firstKey_ < 0) {
        qint32 highest = -1;
        // Found once, from the first batch: a highest key of 1200 after 200 rows gives 1001. This
        // relies on the batch holding the table's highest keys, without gaps.
        if (!gSQL_GetMax_PC(db_, highest, QStringLiteral("A")))
            throw VbError(3021, QStringLiteral("No current record."));
        firstKey_ = highest - pendingRows_ + 1;
    }
    written_ += pendingRows_;
    pending_.clear();
    pendingRows_ = 0;
}
