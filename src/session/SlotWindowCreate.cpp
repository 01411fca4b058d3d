/*
 * Maps a window kind to a newly allocated window of its class, which the caller takes over.
 */
#include "session/SlotWindowCreate.h"

#include "layouts/editor/F_Layout.h"
#include "labels/view/F_CLabel.h"
#include "labels/grid/F_CLGrid.h"
#include "notes/f_allnoteit.h"
#include "equipment/f_Equipment.h"
#include "schematic/window/F_Schematic.h"
#include "wiring/F_Wedit.h"
#include "signals/window/f_signals.h"

SlotWindow* SlotWindowCreate(qint16 kind)
{
    switch (kind) {
    case kKindSingleLabel:
        return new F_CLabel;
    case kKindLabelGrid:
        return new F_CLGrid;
    case kKindSignals:
        return new f_signals;
    case kKindEquipment:
        return new f_Equipment;
    case kKindSchematic:
        return new F_Schematic;
    case kKindNotes:
        return new f_allnoteit;
    case kKindWiring:
        return new F_Wedit;
    // The layouts kind has no case of its own: it and any unlisted value give a layout window.
    default:
        return new F_Layout();
    }
}
