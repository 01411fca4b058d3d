#include "session/SlotWindowCreate.h"

#include "session/Placeholders.h"

SlotWindow* SlotWindowCreate(qint16 kind)
{
    switch (kind) {
    case kKindSingleLabel: return PlaceholderSlotWindowCreate(kind);
    case kKindLabelGrid: return PlaceholderSlotWindowCreate(kind);
    case kKindSignals: return PlaceholderSlotWindowCreate(kind);
    case kKindEquipment: return PlaceholderSlotWindowCreate(kind);
    case kKindSchematic: return PlaceholderSlotWindowCreate(kind);
    case kKindNotes: return PlaceholderSlotWindowCreate(kind);
    case kKindWiring: return PlaceholderSlotWindowCreate(kind);
    default: return PlaceholderSlotWindowCreate(kKindLayouts);
    }
}
