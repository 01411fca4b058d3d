#pragma once
#include <QString>
#include <iterator>
#include <memory>

#include "core/data/M_CIDRecord.h"
#include "core/data/M_SlotInfo.h"
#include "core/data/M_SlotNoteIt.h"
#include "core/data/M_SlotSettings.h"
#include "core/data/M_Sync.h"
#include "platform/dao/FileLock.h"

// One owner per database slot: everything a slot holds while its database is open, reset in one
// place when the database leaves the slot, and the slot's notes state, which outlives it.

struct DBSlot {
    DBSlotInfo Record;  // the slot record: path, name and the system record's copy
    CIDRecord CID;      // the template of the next label's cable ID
    UniqueSettings Unique;
    IncDecSettings IncDec;  // held in memory only, never saved
    GridSettings Grid;
    SortFindState SortFind;
    SyncCounters Counters;
    // Held while the database sits in the slot, so that another process of the program that
    // opens it is refused as in use; let go with the slot.
    std::unique_ptr<dao::FileLock> Hold;
    // Outlives the database in the slot: a reset keeps it.
    NoteItState NoteIt;

    // Everything that goes with the database back to the state of a free slot.
    void Reset();
    // Compares what goes with the database, the notes state aside.
    bool operator==(const DBSlot& other) const;
};

extern DBSlot gSlots[kSlotCount];

// One member of every slot, indexed and walked as the array of that member the code names
// (gDBSlots[slot].Path, gSlotCID[slot] ...).
template <auto Member>
class SlotMembers {
public:
    using value_type = std::remove_reference_t<decltype(std::declval<DBSlot&>().*Member)>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SlotMembers::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = value_type*;
        using reference = value_type&;

        iterator() = default;
        explicit iterator(int index) : index_(index) {}
        reference operator*() const { return gSlots[index_].*Member; }
        pointer operator->() const { return &**this; }
        iterator& operator++()
        {
            ++index_;
            return *this;
        }
        iterator operator++(int) { return iterator(index_++); }
        iterator operator+(int count) const { return iterator(index_ + count); }
        bool operator==(const iterator&) const = default;

    private:
        int index_ = 0;
    };

    value_type& operator[](qint16 slot) const { return gSlots[slot].*Member; }
    static constexpr std::size_t size() { return kSlotCount; }
    iterator begin() const { return iterator(0); }
    iterator end() const { return iterator(kSlotCount); }
};

inline constexpr SlotMembers<&DBSlot::Record> gDBSlots;
inline constexpr SlotMembers<&DBSlot::CID> gSlotCID;
inline constexpr SlotMembers<&DBSlot::Unique> gSlotUnique;
inline constexpr SlotMembers<&DBSlot::IncDec> gSlotIncDec;
inline constexpr SlotMembers<&DBSlot::Grid> gSlotGridCfg;
inline constexpr SlotMembers<&DBSlot::SortFind> gSortFind;
inline constexpr SlotMembers<&DBSlot::Counters> gSyncCounters;
inline constexpr SlotMembers<&DBSlot::NoteIt> gSlotNoteIt;

// The print queue has no slot: only its path is kept, through which label printing opens it.
extern QString gPrintQueuePath;

// True for 0 to 4.
inline bool SlotIsValid(qint16 slot) { return slot >= 0 && slot < kSlotCount; }
// True while a database is loaded into the slot.
inline bool SlotIsOpen(qint16 slot) { return SlotIsValid(slot) && !gDBSlots[slot].Path.isEmpty(); }
