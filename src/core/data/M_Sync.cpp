/*
 * Keeps per-slot change counters in gSyncCounters, which a caller compares with its own copy.
 * Every slot access goes through slotCounters, which checks the range first, and the flag word
 * picks the counters each loop handles. The named comparisons at the end only supply fixed flag
 * sets to SYNC_Same.
 */
#include "core/data/M_Sync.h"

#include <limits>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"

LibSyncCounters gLibSyncRec;

namespace {

SyncCounters& slotCounters(qint16 slot)
{
    if (slot < 0 || slot >= qint16(std::size(gSyncCounters)))
        throw VbError(vbErr::SubscriptOutOfRange);
    return gSyncCounters[slot];
}

bool selected(qint32 flags, int counter) { return (flags >> counter) & 1; }

}  // namespace

void SYNC_Reset(qint16 slot) { slotCounters(slot) = SyncCounters{}; }

void SYNC_GetAll(qint16 slot, SyncCounters& copy) { copy = slotCounters(slot); }

bool SYNC_Same(qint32 flags, qint16 slot, const SyncCounters& copy)
{
    const SyncCounters& counters = slotCounters(slot);
    // Counters left out of the flags may differ freely; with flags 0 the loop finds nothing to
    // compare and the answer is true.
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
        // Tested before the increment, because overflowing a signed integer is undefined in C++.
        if (counters.C[n] == std::numeric_limits<qint32>::max())
            throw VbError(vbErr::Overflow);
        copy.C[n] = ++counters.C[n];
    }
}

bool SYNC_SameData(qint16 slot, const SyncCounters& copy) { return SYNC_Same(kSyncData, slot, copy); }

// The mask is 0xFFE, so counters 1 to 11 are compared.
bool SYNC_SameAllButFirst(qint16 slot, const SyncCounters& copy)
{
    return SYNC_Same(kSyncAll & ~kSyncLayoutAdded, slot, copy);
}

// The mask is 0x021, so counters 0 and 5 are compared.
bool SYNC_SameFirstSixth(qint16 slot, const SyncCounters& copy)
{
    return SYNC_Same(kSyncLayoutAdded | kSyncProperties, slot, copy);
}

bool SYNC_SameC8(qint16 slot, const SyncCounters& copy) { return SYNC_Same(kSyncEquipAdded, slot, copy); }

bool SYNC_SameC9(qint16 slot, const SyncCounters& copy) { return SYNC_Same(kSyncSignalsAdded, slot, copy); }

bool SYNC_LibSame(qint16 cableMode, LibSyncCounters& copy)
{
    const int compared = cableMode ? kLibSyncCables : kLibSyncConnectors;
    // Only the chosen counter decides; on a match the copy stays untouched even if other library
    // counters differ.
    if (gLibSyncRec.C[compared] == copy.C[compared])
        return true;
    copy = gLibSyncRec;
    return false;
}
