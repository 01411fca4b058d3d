#pragma once
#include <QString>
#include <memory>

#include "core/data/M_SlotRecord.h"
#include "notes/m_noteit.h"
#include "platform/dao/Database.h"

class DataControl;

// The NoteIt command of every record view: it finds out whether the view's current record has
// notes (so that the main window's notes button can blink) and, on demand, shows the NoteIt
// popup that adds a note or chooses what the notes window lists next.  Beside it, the pending
// goto key through which one window asks the next view of its slot to move to a record.

// Keeps the view's database, object key and type for the slot, finds out whether the object has
// a note and, with `showMenu`, shows the NoteIt popup.  False when the lookup failed (logged) or
// the popup was dismissed.
bool NI_MenuDriver(qint16 slot, bool showMenu, const dao::DatabasePtr& db, qint32 objKey, qint32 objType);
// Sets AnyNotes, TypeHasLinks, ObjHasNote and FoundNoteKey for the slot's current object.
bool NI_DoesNIExistFor_(qint16 slot);
// Shows the NoteIt popup and carries out the chosen item; false when it was dismissed.
bool NI_PopupMenu(qint16 slot);
// The main window's notes button after a view has looked up its current object (`looked`: the
// lookup answered): it blinks while the object has a note and stops otherwise.
void NI_NotesBlinkerSet(qint16 slot, bool looked);
// Forgets the database a closing slot lent to its NoteIt state.
void NI_SlotClosed(qint16 slot);

// Leaves `key` for the next view of the slot that takes a pending key.
void NI_GotoKeySet(qint16 slot, qint32 key);
// The pending key, which is then cleared (-1); below 1 means none.
qint32 NI_GotoKeyTake(qint16 slot);
// Takes the pending key and moves the data control to the record of that key; a key that names
// no record leaves the view where it is, with "Unable to locate " and `what` in the status line.
void NI_GotoRecord(DataControl& data, qint16 slot, const QString& what);
