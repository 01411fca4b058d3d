/*
 * Counts changes per slot so that a holder of data can tell whether its copy is out of date. A
 * holder takes the counters with SYNC_Get or SYNC_GetAll and later compares them with one of the
 * SYNC_Same calls; whoever changes data calls SYNC_Bump. A flag mask picks the counters concerned,
 * bit n standing for counter n. The library counters work alike but belong to no slot, and
 * SYNC_MatchPC reloads a data control while keeping its place.
 */
#include "core/M_Sync.h"

#include <QScopeGuard>
#include <limits>
#include <optional>

#include "core/M_ErrorLog.h"
#include "core/M_SlotRecord.h"
#include "platform/ui/DataControl.h"

LibSyncCounters gLibSyncRec;

namespace {

SyncCounters& slotCounters(qint16 slot)
{
    if (slot < 0 || slot >= qint16(std::size(gSyncCounters)))
        throw VbError(vbErr::SubscriptOutOfRange);
    return gSyncCounters[slot];
}

bool selected(qint32 flags, int counter)
{
    // Flags of 5 (binary 101) select counters 0 and 2.
    return (flags >> counter) & 1;
}

}  // namespace

void SYNC_Reset(qint16 slot)
{
    slotCounters(slot) = SyncCounters{};
}

void SYNC_GetAll(qint16 slot, SyncCounters& copy)
{
    copy = slotCounters(slot);
}

// Counters outside the mask are ignored, so a mask of 0 always compares as the same.
bool SYNC_Same(qint32 flags, qint16 slot, const SyncCounters& copy)
{
    const SyncCounters& counters = slotCounters(slot);
    for (int n = 0; n < kSyncCounterCount; ++n)
        if (selected(flags, n) && counters.C[n] != copy.C[n])
            return false;
    return true;
}

void SYNC_Get(qint32 flags, qint16 slot, SyncCounters& copy)
{
    const SyncCounters& counters = slotCounters(slot);
    for (int n = 0; n < kSyncCounterCount; ++n)
        if (selected(flags, n))
            copy.C[n] = counters.C[n];
}

void SYNC_Bump(qint32 flags, qint16 slot, SyncCounters& copy)
{
    SyncCounters& counters = slotCounters(slot);
    for (int n = 0; n < kSyncCounterCount; ++n) {
        if (!selected(flags, n))
            continue;
        // Checked before the increment, since signed overflow is undefined. Selected counters
        // below n have by then been raised and copied, and they stay so when this throws.
        if (counters.C[n] == std::numeric_limits<qint32>::max())
            throw VbError(vbErr::Overflow);
        // The caller's copy takes the new value, so its own change does not look like someone
        // else's at the next comparison.
        copy.C[n] = ++counters.C[n];
    }
}

bool SYNC_SameData(qint16 slot, const SyncCounters& copy)
{
    return SYNC_Same(kSyncData, slot, copy);
}

bool SYNC_SameAllButFirst(qint16 slot, const SyncCounters& copy)
{
    return SYNC_Same(kSyncAll & ~kSyncLayoutAdded, slot, copy);
}

bool SYNC_SameFirstSixth(qint16 slot, const SyncCounters& copy)
{
    return SYNC_Same(kSyncLayoutAdded | kSyncProperties, slot, copy);
}

bool SYNC_SameC8(qint16 slot, const SyncCounters& copy)
{
    return SYNC_Same(kSyncEquipAdded, slot, copy);
}

bool SYNC_SameC9(qint16 slot, const SyncCounters& copy)
{
    return SYNC_Same(kSyncSignalsAdded, slot, copy);
}

bool SYNC_LibSame(qint16 cableMode, LibSyncCounters& copy)
{
    const int compared = cableMode ? kLibSyncCables : kLibSyncConnectors;
    if (gLibSyncRec.C[compared] == copy.C[compared])
        return true;
    // The whole record is taken over, not just the compared counter: a following call with the
    // same copy and the other mode then finds no difference.
    copy = gLibSyncRec;
    return false;
}

bool SYNC_MatchPC(DataControl& data, qint32 key, const QString& recordSource)
{
    try {
        // The control reports a record source that does not run through its Error event; it is
        // taken here, silenced and logged as this call's failure.
        std::optional<qint32> refreshError;
        const QMetaObject::Connection trap =
            QObject::connect(&data, &DataControl::Error, [&refreshError](int number, int& response) {
                // Only noted here and thrown after Refresh returns, so that no exception passes
                // through Qt's signal delivery.
                refreshError = number;
                response = vb::vbDataErrContinue;
            });
        // The lambda refers to a local variable, so the connection has to end on every way out,
        // exceptions included.
        const auto untrap = qScopeGuard([&trap] { QObject::disconnect(trap); });
        data.RecordSource = recordSource;
        data.Refresh();
        if (refreshError)
            throw VbError(*refreshError);
        const dao::RecordsetPtr records = data.Recordset();
        if (!records)
            throw VbError(vbErr::ObjectVariableNotSet);
        // In an empty recordset BOF and EOF are both true; the search is skipped and the call
        // still succeeds.
        if (!records->BOF() && !records->EOF_()) {
            records->FindFirst(QStringLiteral("G_TZZPC = %1").arg(key));
            if (records->NoMatch())
                records->MoveFirst();
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("SYNC_MatchPC"));
        return false;
    }
}
