/*
 * Turns a window kind and a slot into a visible window or an action on the slot's database.
 * DBShowWIn hands save-as, close and properties on to others; for the remaining kinds it looks up
 * the slot's entry in gSlotForms, builds a window only when that entry is empty, and brings it
 * forward. The entry is a QPointer, so a deleted window reads as empty and the next request makes
 * a new one.
 */
#include "session/M_SlotWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/data/M_ErrorLog.h"
#include "core/ChildFrame.h"
#include "core/data/M_SlotRecord.h"
#include "core/MainServices.h"
#include "session/M_Session.h"
#include "session/SlotWindowCreate.h"

namespace {

// A window's caption: what the window is, and its database.
QString SlotWindowCaption(qint16 kind, qint16 slot)
{
    const QString database = SlotCaptionText(slot);
    switch (kind) {
    case kKindSignals:
        return "'Signals': " + database;
    case kKindEquipment:
        return "'Equipment': " + database;
    case kKindSchematic:
        return "'Zepora': " + database;
    case kKindWiring:
        return "Cable Wiring: " + database;
    case kKindSingleLabel:
        return database + " - Vosta Label";
    case kKindLabelGrid:
        return database + " - Vosta Labels";
    case kKindNotes:
        return database + " - NoteIts";
    default:
        return database;
    }
}

QMdiArea* MainArea()
{
    MainServices* main = XMainServices();
    return main ? main->mdiArea() : nullptr;
}

void PlaceInMainWindow(SlotWindow* window)
{
    // Closing the frame deletes it together with the window inside, which empties the slot's
    // QPointer. Without a main window the window stands alone and has to carry the attribute
    // itself.
    if (QMdiArea* area = MainArea()) {
        QMdiSubWindow* frame = area->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
}

// Restores a minimised window, shows it and gives it the focus.
void BringForward(SlotWindow* window)
{
    XShowChildFrame(SlotWindowFrame(window));
    window->setFocus();
}

SlotWindow* CreateSlotWindow(qint16 slot, qint16 kind)
{
    // The entry is dereferenced without a test, so `kind` must be one that has an entry; DBShowWIn
    // checks this before calling. Slot and kind are set before SlotWindowLoad runs.
    SlotWindow* window = SlotWindowCreate(kind);
    *gSlotForms[slot].entry(kind) = window;
    window->IMyIndex = slot;
    window->MyFType = kind;
    window->setWindowTitle(SlotWindowCaption(kind, slot));
    window->SlotWindowLoad();
    PlaceInMainWindow(window);
    return window;
}

void ShowProperties(qint16 slot)
{
    if (MainServices* main = XMainServices())
        main->showDatabaseProperties(slot);
}

}  // namespace

void DBShowWIn(qint16 slot, qint16 kind)
{
    // A view chosen in a chooser that was open while its database closed finds nothing to show.
    if (SlotIsValid(slot) && !SlotIsOpen(slot))
        return;
    if (kind == kKindSaveAs) {
        DBDatabaseSaveAs(slot);
        return;
    }
    if (kind == kKindClose) {
        DBClose(slot);
        return;
    }
    try {
        SlotCaptionText(slot);
        if (kind == kKindProperties) {
            ShowProperties(slot);
            return;
        }
        QPointer<SlotWindow>* entry = gSlotForms[slot].entry(kind);
        if (!entry)
            return;
        // The active child is asked first, and when it answers false the notes window is neither
        // made nor raised.
        if (kind == kKindNotes) {
            ChildWindow* active = MainActiveChild();
            if (active && !active->NI_CMds(-1))
                return;
        }
        SlotWindow* window = *entry ? entry->data() : CreateSlotWindow(slot, kind);
        BringForward(window);
    } catch (const std::exception& error) {
        ELogTrapped(error, "DBShowWIn");
    }
}
