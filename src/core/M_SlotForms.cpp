/*
 * Keeps the table of open windows per database slot and finds a window's entry from its slot index
 * and kind. A closing window empties its own entry, which the QPointer alone would do only once
 * the object is destroyed. Closing goes through the frame, so a sub-window in the main window goes
 * with its content.
 */
#include "core/M_SlotForms.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

#include "core/data/M_ErrorLog.h"
#include "core/data/M_SlotRecord.h"
#include "core/MainServices.h"
#include "platform/vb/VbError.h"

DBSlotForms gSlotForms[kSlotCount];

SlotWindow::~SlotWindow() = default;

void SlotWindow::releaseSlotEntry()
{
    if (!SlotIsValid(IMyIndex))
        return;
    // Cleared only while the entry still points here, so a window that closes late does not wipe
    // the one that took its place.
    QPointer<SlotWindow>* entry = gSlotForms[IMyIndex].entry(MyFType);
    if (entry && *entry == this)
        *entry = nullptr;
}

void SlotWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    releaseSlotEntry();
}

SlotSchematicView* SlotSchematicOf(qint16 slot)
{
    // The cast gives nullptr both for an empty entry and for a window that does not implement
    // SlotSchematicView.
    return SlotIsValid(slot) ? dynamic_cast<SlotSchematicView*>(gSlotForms[slot].Schematic.data()) : nullptr;
}

QPointer<SlotWindow>* DBSlotForms::entry(qint16 kind)
{
    switch (kind) {
    case kKindSingleLabel:
        return &SingleLabel;
    case kKindLabelGrid:
        return &LabelGrid;
    case kKindSignals:
        return &Signals;
    case kKindEquipment:
        return &Equipment;
    case kKindSchematic:
        return &Schematic;
    case kKindNotes:
        return &Notes;
    case kKindWiring:
        return &Wiring;
    case kKindLayouts:
        return &Layouts;
    // Properties is a QPointer to a plain QWidget, so kind 8 cannot be handed out here either.
    default:
        return nullptr;
    }
}

QString SlotCaptionText(qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return slot == kTempStoreSlot ? gDBSlots[slot].Name : gDBSlots[slot].Path;
}

bool SlotWindowUnload(SlotWindow* window) { return SlotWindowFrame(window)->close(); }

ChildWindow* MainActiveChild()
{
    MainServices* main = XMainServices();
    return main ? main->activeChild() : nullptr;
}

// The frame that stands for the window on the screen: its sub-window in the main window, or the
// window itself when it has none.
QWidget* SlotWindowFrame(QWidget* window)
{
    // The window must not be null; one without a parent falls through, as qobject_cast takes a
    // null pointer.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return frame;
    return window;
}
