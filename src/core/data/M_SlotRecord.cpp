/*
 * Defines the database slots with their reset and comparison, both of which leave the notes state
 * out.
 */
#include "core/data/M_SlotRecord.h"

#include <tuple>

DBSlot gSlots[kSlotCount];
QString gPrintQueuePath;

namespace {

// A new member that goes with the database must be added here, or the comparison ignores it.
auto DatabaseState(const DBSlot& slot)
{
    return std::tie(slot.Record, slot.CID, slot.Unique, slot.IncDec, slot.Grid, slot.SortFind, slot.Counters,
                    slot.Hold);
}

}  // namespace

void DBSlot::Reset()
{
    NoteItState notes = std::move(NoteIt);
    *this = DBSlot{};
    NoteIt = std::move(notes);
}

bool DBSlot::operator==(const DBSlot& other) const { return DatabaseState(*this) == DatabaseState(other); }
