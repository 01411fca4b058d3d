#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/data/M_CIDRecord.h"

namespace dao {
class Database;
}

// New labels of table A: labels written from values (adds, imports, conversions, a new
// database's first label), each starting as the default label, and copies of stored labels.
// All are written within the caller's transaction.

// A step of a new label's writing that did not take place: no row was inserted or copied.
struct LabelRowRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One new label's values, in the column order of the default label.
class NewLabelRow {
public:
    NewLabelRow();
    void set(const char* column, const QVariant& value);
    void set(const QString& column, const QVariant& value);
    QVariant value(const char* column) const;
    // Sets the six Cable ID columns from `cid` as they stand.
    void setCableID(const CIDRecord& cid);
    // Composes the cable ID from the row's parts with `number`, which LZZIN takes; `failed` is
    // the cable ID kept when the parts compose none.
    void composeCableID(qint32 number, const QString& failed);
    const QVariantList& values() const { return values_; }

private:
    QVariantList values_;
};

// Sets the six Cable ID columns from `cid` through `set(column, value)`: of a new label, or of the
// settings row that holds the defaults of new labels.
void CID_SetColumns(const CIDRecord& cid, const std::function<void(const char*, const QVariant&)>& set);

// Writes new labels a batch at a time.
class NewLabelWriter {
public:
    explicit NewLabelWriter(dao::Database& db) : db_(db) {}
    void add(const NewLabelRow& row);
    // Writes the rows not yet written, once: a batch whose write fails is dropped, not kept for
    // another try.  Raises LabelRowRefused when fewer were inserted.
    void flush();
    qint32 written() const { return written_; }
    // The key of the first label written, -1 before any.
    qint32 firstKey() const { return firstKey_; }

private:
    dao::Database& db_;
    QVariantList pending_;
    int pendingRows_ = 0;
    qint32 written_ = 0;
    qint32 firstKey_ = -1;
};

// Inserts one new label and gives its key.
qint32 LabelInsert(dao::Database& db, const NewLabelRow& row = NewLabelRow());

// Copies the label `source` of table A (the newest label when -1) into table A and gives the
// copy's key.
qint32 LabelDuplicate(dao::Database& db, qint32 source);
// Copies the label `key` of table A into the label table `target` as it stands: A itself, or the
// table A of another label database attached under the name `target` (the Temp Store's copy of a
// label deleted for good, the print queue's).
qint32 LabelCopyInto(dao::Database& db, qint32 key, const QString& target);
// Copies the label `key` into `target` as LabelCopyInto does, without the equipment and signal
// keys of its ends, which mean nothing in another database; the copy's key.
qint32 LabelCopyUnlinked(dao::Database& db, qint32 key, const QString& target);
// Writes the Cable ID `cid` into the copied label `key`, whose printed and excluded marks it
// clears: the copy is a cable of its own.
void LabelCopyTakesCableID(dao::Database& db, qint32 key, const CIDRecord& cid);

// A label's copy in the print queue: the label `key` with its copy number `copy` and the queue's
// keys of its end equipment.
struct QueuedLabelCopy {
    qint32 key;
    qint16 copy;
    QVariant endA;
    QVariant endB;
};
// Copies labels of table A into the print queue's label table attached as `target`, in the order
// of `copies`: each as it stands but for its copy number, kept in LZZPS, and its ends.  The key of
// the last row written; raises LabelRowRefused when fewer rows were written.
qint64 LabelsCopyQueued(dao::Database& db, const QString& target, const std::vector<QueuedLabelCopy>& copies);
// Deletes the labels `keys` of the print queue `queue`, whose rows are copies with no adjacency
// rows: the whole table at once when they are all its rows, else a statement for each run of
// consecutive keys.
void QueuedLabelsDelete(dao::Database& queue, std::vector<qint32> keys);
// Deletes every label of the print queue `queue`.
void QueuedLabelsClear(dao::Database& queue);
