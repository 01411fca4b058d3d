#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "labelrows/M_LabelRowRule.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The pending edit of one label, as a label window holds it between the user's keys and the
// write: the values typed or set since the label was shown, each by its field of table A (the
// names of gCLFieldName), and whether the write applies the label row rule.  A window shows the
// label's stored values with these over them; LabelEditWrite writes them in one unit.
class LabelEdit {
public:
    using Values = std::vector<std::pair<QString, QVariant>>;

    // The value `field` is to be written with; a second value of a field replaces the first.
    void set(const QString& field, const QVariant& value);
    // True when `field` has a value pending.
    bool changes(const QString& field) const;
    // The pending value of `field`; `otherwise` when it has none.
    QVariant value(const QString& field, const QVariant& otherwise = {}) const;
    // The pending values in the order they were first set.
    const Values& values() const { return values_; }
    bool isEmpty() const { return values_.empty(); }
    // `field` has no value pending any more.
    void forget(const QString& field);

    // The write is refused, as an edit of a label changed under it, when the label no longer
    // holds `shown` in `field` (compared as text): what its window showed when the edit began.
    void expect(const QString& field, const QVariant& shown);
    const Values& expected() const { return expected_; }

    // The write applies the label row rule of slot `slot`: the version one more than the label
    // holds and the mask as `unique` says (an edit the user made).  Without it the values are
    // written as they are.  `source` names the window in the log of a test that cannot run.
    void applyRule(qint16 slot, LabelUniqueRule unique, const QString& source);
    bool appliesRule() const { return rule_.has_value(); }
    // The write applies no rule: the values are written as they are.
    void writeAsIs() { rule_.reset(); }
    // The rule's values for the label current in `label` as it holds them, its edit buffer
    // included: the mask (none while LZZUN stays) and the version after the one it holds.
    // Without the rule, none and 0.
    LabelRowValues ruleValues(dao::Database* db, dao::Recordset& label) const;

    // Forgets the pending values, what they expect and the rule.
    void clear();

private:
    struct Rule {
        qint16 slot = 0;
        LabelUniqueRule unique = LabelUniqueRule::Test;
        QString source;
    };
    Values values_;
    Values expected_;
    std::optional<Rule> rule_;
};

// The values of the tested columns (and the cable ID's parts) of the label current in `label`, as
// it holds them, its edit buffer included.
UniqueLabelValues LabelTestedValues(dao::Recordset& label);

// Writes `edit` into `label`, a recordset over the label table (alone or joined) standing on the
// edited label, as one unit: the pending values; when the edit applies the rule, the version and
// mask of the label row rule for the values the label is about to hold (the test runs before the
// write, and one that cannot run is logged and leaves the mask); and the cable's adjacency rows,
// as LabelRecordUpdate writes them.  A field that no longer holds what the edit expects refuses it
// (a write conflict), as a label gone from the file does.  An edit of the deleted mark (LZZDE) writes into a label that
// the file holds deleted; any other edit of such a label is refused (LabelDeletedElsewhere).  On
// failure nothing is written, `label` leaves its edit and the failure is raised; the edit itself
// is kept, to be written again.  The rule's values written (a version of 0 without the rule).
LabelRowValues LabelEditWrite(dao::Database& db, dao::Recordset& label, const LabelEdit& edit);
