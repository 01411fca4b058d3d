/*
 * Settles the version and uniqueness mask a label row is to get. The constructor fixes how the
 * mask is found; rowValues then answers for values not yet written, while testStored hands a label
 * already in table A to CLabelUniqueDB.
 */
#include "labelrows/M_LabelRowRule.h"

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"

LabelRowRule::LabelRowRule(qint16 slot, LabelUniqueRule unique) : slot_(slot), unique_(unique)
{
    // Outside the slots there are no settings to test under: the mask stays.
    if (unique == LabelUniqueRule::Test && !SlotIsValid(slot))
        unique_ = LabelUniqueRule::Keep;
    if (unique_ == LabelUniqueRule::Test) {
        // A copy, so rowValues keeps testing under the settings of this moment even if the slot's
        // change later.
        settings_ = gSlotUnique[slot];
        testsValues_ = UniqueAnyFlagSet(settings_.FieldFlags);
    }
}

std::optional<qint32> LabelRowRule::fixedMask() const
{
    // No value means either that the mask stays or that a test must find it.
    if (unique_ == LabelUniqueRule::Clear || (unique_ == LabelUniqueRule::Test && !testsValues_))
        return 0;
    return std::nullopt;
}

LabelRowValues LabelRowRule::rowValues(dao::Database* db, qint32 key, const UniqueLabelValues& values,
                                       const QVariant& version, const QString& source) const
{
    LabelRowValues row;
    row.Version = versionAfter(version);
    row.Unique = fixedMask();
    if (!testsValues_)
        return row;
    try {
        if (db)
            row.Unique = UniqueMaskOf(*db, QStringLiteral("A"), key, values, settings_);
    } catch (const std::exception& error) {
        // After a failed test the mask stays unset, but the new version is still returned.
        ELogTrapped(error, source);
    }
    return row;
}

void LabelRowRule::testStored(dao::Database& db, qint32 key) const
{
    if (testsValues_)
        CLabelUniqueDB(db, QStringLiteral("A"), slot_, key);
}

// Null counts as 0, so it gives 1, and 7 gives 8; versionAfterExpression states the same rule in
// SQL and must change with it.
qint32 LabelRowRule::versionAfter(const QVariant& held) { return (held.isNull() ? 0 : qint32(held.toLongLong())) + 1; }

QString LabelRowRule::versionAfterExpression() { return QStringLiteral("Nz(G_TZZV, 0) + 1"); }
