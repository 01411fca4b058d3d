#pragma once
#include <QtGlobal>
#include <memory>

namespace dao {
class Database;
}

// What the notes window lists when it next loads.
enum NoteItListing : qint32 {
    NI_ListAll = 0,
    NI_ListType = 1,    // the notes linked to any object of ObjType
    NI_ListObject = 2,  // the notes linked to object ObjKey of ObjType
};

// One slot's NoteIt state, kept for the whole run: it outlives the database in the slot.  NoteDb
// borrows the database of the view that called last: it never keeps it open, and closing the
// slot forgets it.
struct NoteItState {
    std::weak_ptr<dao::Database> NoteDb;
    qint32 ObjType = 0;
    qint32 ObjKey = 0;
    bool AnyNotes = false;
    bool TypeHasLinks = false;
    bool ObjHasNote = false;
    qint32 FoundNoteKey = 0;
    qint32 PendingAction = NI_ListAll;
};
