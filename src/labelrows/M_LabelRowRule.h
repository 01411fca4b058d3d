#pragma once
#include <QString>
#include <QVariant>
#include <optional>

#include "labelrows/M_Unique.h"

namespace dao {
class Database;
}

// The values a write of a label row gives the row beside those its writer changes: the
// uniqueness failure mask (LZZUN) and the version (G_TZZV).  They are decided here once for every
// writer: the label windows, which write the edit pending in their record, and the label writer,
// which writes by statement.

// What a writer does with a written label's uniqueness mask: test it under the slot's settings,
// leave LZZUN as it is (the writer sets or keeps it itself), or clear it to 0 (labels whose
// uniqueness no one has asked about yet).
enum class LabelUniqueRule { Test, Keep, Clear };

// The rule values of one written label.
struct LabelRowValues {
    std::optional<qint32> Unique;  // LZZUN to write; none: LZZUN stays as it is
    qint32 Version = 0;            // G_TZZV to write
};

// The rule of a slot's label writes:
// - the version: one more than the label holds, a Null version counting as 0;
// - the mask, by the writer's LabelUniqueRule: Test gives the label's failure mask under the
//   slot's settings as they stand when the rule is made, which is 0 when no column is under the
//   test (a mark of an earlier test does not outlive the test); Clear gives 0; Keep leaves it.
//   A test that cannot run is logged and leaves the mask as it was.
class LabelRowRule {
public:
    LabelRowRule(qint16 slot, LabelUniqueRule unique = LabelUniqueRule::Test);

    // True when the mask depends on the values of the label's tested columns.
    bool testsValues() const { return testsValues_; }
    // The mask given without a look at the label (Clear, or Test with no column under the test);
    // none when the test decides it or the mask stays.
    std::optional<qint32> fixedMask() const;

    // The rule values of the label `key` of table A of `db`, whose tested columns are about to
    // hold `values` (read only when testsValues()) and which holds the version `version`.  A test
    // that cannot run (no database, a failing query) is logged under `source` and keeps the mask.
    LabelRowValues rowValues(dao::Database* db, qint32 key, const UniqueLabelValues& values, const QVariant& version,
                             const QString& source) const;
    // After a write by statement: the mask of the stored label `key` of table A, tested on its
    // stored values and written into it when the test decides it (nothing otherwise).
    void testStored(dao::Database& db, qint32 key) const;

    // The version a label holding `held` is written with.
    static qint32 versionAfter(const QVariant& held);
    // The same, as the expression a statement writes into G_TZZV.
    static QString versionAfterExpression();

private:
    qint16 slot_;
    LabelUniqueRule unique_;
    UniqueSettings settings_;
    bool testsValues_ = false;
};
