#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace dao {
class Database;
}

// The marks of table A that commands keep beside a label's fields: written into every label that
// meets a condition, with no version raised and no uniqueness tested, since they change nothing of
// what the label says.
enum class LabelMark {
    Printed,         // LZZPR: the label went to the print queue
    Deleted,         // LZZDE: marked deleted and kept
    Tagged,          // LZZTA
    Selection,       // LZZPF: the window's highlighted and current rows, kept for the tag commands
    Placed,          // LZZPS: drawn on the schematic
    Excluded,        // LZZEXCL: left out of the schematic's drawing by the fault-find
    SearchExcluded,  // LZZEXCL_T: the fault-find's working exclusion, kept while it filters
};

// What a mark statement does with a label it cannot change: raise, changing nothing, or pass over
// it.
enum class FailingLabels { Raise, PassOver };

// Writes `assignments` (Jet SQL) into every label meeting `condition` (every label when empty),
// the condition's "?" bound to `bound`; the number of labels written.
qint32 LabelsAssign(dao::Database& db, const QString& assignments, const QString& condition = {},
                    const QVariantList& bound = {}, FailingLabels failing = FailingLabels::Raise);
// Sets `mark` to `value` in every label meeting `condition` (every label when empty); the number
// of labels written.
qint32 LabelsMark(dao::Database& db, LabelMark mark, const QVariant& value, const QString& condition = {},
                  const QVariantList& bound = {}, FailingLabels failing = FailingLabels::Raise);
// Sets `mark` to `value` in the labels `keys`, some thousands a statement; the number written.
qint32 LabelsMarkKeys(dao::Database& db, LabelMark mark, const QVariant& value, const std::vector<qint32>& keys,
                      FailingLabels failing = FailingLabels::Raise);
// The same for those of the labels `keys` whose mark holds another value, in the same statement:
// a label that holds it already is not written, nor the database when none of them changes.
qint32 LabelsMarkKeysWhereDifferent(dao::Database& db, LabelMark mark, const QVariant& value,
                                    const std::vector<qint32>& keys);
// The same writes for a command that must keep the message loop turning over a large table: the
// labels are written a share of their keys at a time, with `between` run after each share (to
// show progress, turn the loop and stop the command by raising), and a label whose mark holds
// the value already is not written.
qint32 LabelsAssignInShares(dao::Database& db, const QString& assignments, const QString& condition,
                            const std::function<void()>& between);
qint32 LabelsMarkInShares(dao::Database& db, LabelMark mark, const QVariant& value, const QString& condition,
                          const std::function<void()>& between);
void LabelsMarkFromInShares(dao::Database& db, LabelMark mark, LabelMark source, const std::function<void()>& between);
// The number of labels meeting `condition` (Jet SQL), counted a share of their keys at a time
// with `between` run after each share.
qint32 LabelsCountInShares(dao::Database& db, const QString& condition, const std::function<void()>& between);
// Tags (or untags) every label, or with `column` those whose `column` holds `value`, passing over
// labels it cannot change.
void LabelsTag(dao::Database& db, bool tag, const QString& column = {}, const QVariant& value = {});
