#include "session/SlotWindowCreate.h"

#include "layouts/editor/F_Layout.h"
#include "labels/view/F_CLabel.h"
#include "labels/grid/F_CLGrid.h"
#include "session/Placeholders.h"

SlotWindow* SlotWindowCreate(qint16 kind)
{
    switch (kind) {
    case kKindSingleLabel: return new F_CLabel;
    case kKindLabelGrid: return new F_CLGrid;
    case kKindSignals: return PlaceholderSlotWindowCreate(kind);
    case kKindEquipment: return PlaceholderSlotWindowCreate(kind);
    case kKindSchematic: return PlaceholderSlotWindowCreate(kind);
    case kKindNotes: return PlaceholderSlotWindowCreate(kind);
    case kKindWiring: return PlaceholderSlotWindowCreate(kind);
    default: return new F_Layout();
    }
}
