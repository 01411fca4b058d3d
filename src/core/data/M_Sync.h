#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// Change counters.  Each database slot counts, per kind of change, how often its data changed;
// every window keeps a copy taken when it last looked and compares it when it is activated, so
// that it re-reads what it shows only when another window or command changed it.
//
// Counter n is selected by the flag bit 1 << n; bits above kSyncAll are ignored.
inline constexpr qint32 kSyncLayoutAdded = 0x001;
inline constexpr qint32 kSyncLayoutChanged = 0x002;
inline constexpr qint32 kSyncLabelsAdded = 0x004;
inline constexpr qint32 kSyncLabelFields = 0x008;
inline constexpr qint32 kSyncLabelsDeleted = 0x010;
inline constexpr qint32 kSyncProperties = 0x020;
inline constexpr qint32 kSyncEquipChanged = 0x040;
inline constexpr qint32 kSyncEquipDeleted = 0x080;
inline constexpr qint32 kSyncEquipAdded = 0x100;
inline constexpr qint32 kSyncSignalsAdded = 0x200;
inline constexpr qint32 kSyncSignalsDeleted = 0x400;
inline constexpr qint32 kSyncSignalsChanged = 0x800;
inline constexpr qint32 kSyncAll = 0xFFF;
// Every kind of change to labels, equipment and signals (counters 2 to 11).
inline constexpr qint32 kSyncData = 0xFFC;

inline constexpr int kSyncCounterCount = 12;
inline constexpr int kLibSyncCounterCount = 4;

struct SyncCounters {
    std::array<qint32, kSyncCounterCount> C{};
    bool operator==(const SyncCounters&) const = default;
};

// The cable/connector library's preset counters: 0 cable presets, 1 connector presets,
// 2 wiring-signal presets, 3 end-attribute presets.
struct LibSyncCounters {
    std::array<qint32, kLibSyncCounterCount> C{};
};

inline constexpr int kLibSyncCables = 0;
inline constexpr int kLibSyncConnectors = 1;
inline constexpr int kLibSyncSignals = 2;
inline constexpr int kLibSyncEndAttributes = 3;

extern LibSyncCounters gLibSyncRec;

// A slot outside 0 to 4 throws VbError 9 (subscript out of range) to the caller.
void SYNC_Reset(qint16 slot);
void SYNC_GetAll(qint16 slot, SyncCounters& copy);
// True when every counter selected by `flags` equals the copy's (true for no flags).
bool SYNC_Same(qint32 flags, qint16 slot, const SyncCounters& copy);
// Copies the selected counters into the copy.
void SYNC_Get(qint32 flags, qint16 slot, SyncCounters& copy);
// Counts a change of each selected kind and brings the copy up to date for them, so that the
// window that made the change does not react to it.  Throws VbError 6 (overflow) past the
// largest 32-bit value.
void SYNC_Bump(qint32 flags, qint16 slot, SyncCounters& copy);
bool SYNC_SameData(qint16 slot, const SyncCounters& copy);
bool SYNC_SameAllButFirst(qint16 slot, const SyncCounters& copy);
bool SYNC_SameFirstSixth(qint16 slot, const SyncCounters& copy);
bool SYNC_SameC8(qint16 slot, const SyncCounters& copy);
bool SYNC_SameC9(qint16 slot, const SyncCounters& copy);

// Compares the cable counter (cableMode true) or the connector counter; on a difference the copy
// takes all four library counters and the result is false.
bool SYNC_LibSame(qint16 cableMode, LibSyncCounters& copy);
