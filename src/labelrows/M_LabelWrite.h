#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "core/data/M_Sync.h"
#include "labelrows/M_LabelRowRule.h"
#include "platform/vb/VbError.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The rules every write of a label row follows, whoever writes it: the uniqueness mask and the
// version of the label row rule (M_LabelRowRule.h), and one label-field change counted for the
// slot, so that the slot's other windows read their labels again.

// A change written into a set of labels of table A: the column assignments (Jet SQL, "?" for the
// bound values) and the condition a label must meet beside its key.  `completeRow` composes what
// follows from the written values (a Cable ID from its parts) before the uniqueness test.
struct LabelChange {
    QString Assignments;
    QVariantList AssignmentsBound;
    QString Condition = QStringLiteral("True");
    QVariantList ConditionBound;
    std::function<void(qint32 key)> completeRow;
};

// Writes changes into labels through their rules, one statement per set of labels, within the
// caller's transaction.  A change that writes an end's equipment (LZZAPPI, LZZBPPI) also makes
// the written labels' adjacency rows anew by the adjacency table's one rule, in the same
// transaction.
// finish() counts one label-field change when any label was written.
class LabelWriter {
public:
    LabelWriter(dao::Database& db, qint16 slot, LabelUniqueRule unique = LabelUniqueRule::Test);

    // Writes `change` into the labels `keys` (G_TZZPC) that meet its condition; the number written.
    // Labels whose uniqueness is tested end with the masks they would have had if each had been
    // written and tested by itself, in the order of `keys`.
    qint32 write(const LabelChange& change, const std::vector<qint32>& keys);
    // Writes `change` into every label that meets its condition as a mark or a reference (printed,
    // tagged, placed or excluded marks, the layout's name): no version is raised and no
    // uniqueness tested; the number written.
    qint32 mark(const LabelChange& change);
    qint32 written() const { return written_; }
    void finish(SyncCounters& sync);

private:
    bool keepsAdjacency();

    dao::Database& db_;
    qint16 slot_;
    LabelRowRule rule_;
    qint32 written_ = 0;
    std::optional<bool> keepsAdjacency_;
};

// True when the database keeps adjacency rows; a database made before them has no table for them.
bool LabelsKeepAdjacency(dao::Database& db);

// What an edit of a label does to its deleted mark.
enum class LabelMarkEdit { Keeps, Writes };

// Writes the edit pending in `label`, a recordset over the label table (alone or joined) through
// which a label window edits its current label, as one unit: the row as edited, with the version
// and uniqueness mask its window set, and, when the edit changes an end's equipment or the deleted
// mark, the cable's adjacency rows made anew by the table's one rule.  An edit that keeps the
// deleted mark is refused for a label that the file holds marked deleted since the window showed it
// (LabelMarkedDeleted).  On failure nothing of it is written and the
// failure is raised; the window keeps its edit.
void LabelRecordUpdate(dao::Database& db, dao::Recordset& label, LabelMarkEdit mark = LabelMarkEdit::Keeps);
// The failure of an edit of a label that the file no longer holds.
VbError LabelDeletedElsewhere();
// The failure of an edit of a label that the file holds marked deleted (by another window or
// another user since it was shown): said as marked deleted, which UnDelete undoes.
VbError LabelMarkedDeleted();

// Raises the version of the label `key` alone (by the label row rule), so that a window holding
// its row reads it again rather than write its old values back over a change made by statement
// (tags, marks).
void LabelVersionRaise(dao::Database& db, qint32 key);
// Deletes the label `key`, or with `permanent` false marks it deleted, and removes its adjacency
// rows; a label it cannot change is passed over.
void LabelRemove(dao::Database& db, qint32 key, bool permanent);
