/*
 * Looks up whether a view's current object has notes and runs the popup that adds a note or
 * chooses the next listing. NI_MenuDriver stores the object in the slot's NoteItState; the lookup
 * fills in its findings there, and the popup reads both and leaves PendingAction for the notes
 * window. The goto key is a separate, one-time request kept per slot: one window sets it, and the
 * next view to take it clears it.
 */
#include "notes/NoteItCommand.h"

#include "core/data/M_ErrorLog.h"
#include "core/M_PopupMenus.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "notes/m_noteit.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DataControl.h"

namespace {

constexpr qint32 kPopupItems = 0xFFF;  // items 0 to 11
// Bit n stands for popup item n, so 0x4 is item 2.
constexpr qint32 kViewThisItem = 0x1;
constexpr qint32 kAddForThisItem = 0x4;

// Throws for an invalid slot before the array is touched. NI_PopupMenu doesn't catch this, so
// there it reaches the caller.
NoteItState& SlotState(qint16 slot)
{
    if (!SlotIsValid(slot))
        throw VbError(vbErr::SubscriptOutOfRange);
    return gSlotNoteIt[slot];
}

// True when the query gives a row; its first value, when asked for, in `first`.  Asked on every
// move of a record view, through the connection's kept statement rather than a recordset.
bool HasRow(dao::Database& db, const QString& sql, const QVariantList& values, qint32* first = nullptr)
{
    dao::Statement rows = db.connection().prepare(db.translate(sql));
    rows.bindParameters(values);
    const bool found = rows.step();
    // Without a row `first` is left alone, so the caller's starting value stands.
    if (found && first)
        *first = rows.value(0).toInt();
    return found;
}

// The note that the first link of the object, in the links' order, leads to; links whose note
// is gone are passed over.
bool FirstNoteOfObject(dao::Database& db, qint32 objType, qint32 objKey, qint32& noteKey)
{
    return HasRow(db,
                  "SELECT TOP 1 NIL_.NL FROM NIL_ INNER JOIN NOD_ ON NIL_.NL = NOD_.G_TZZPC"
                  " WHERE NIL_.OT = ? AND NIL_.OL = ? AND NIL_.NL > 0 ORDER BY NIL_.G_TZZPC",
                  {objType, objKey}, &noteKey);
}

QStringList PopupCaptions(qint32 objType)
{
    const QString name = NI_ObjTypeName(objType, true);
    auto view = [](qint32 type) { return "View " + NI_ObjTypeName(type, true) + " NoteIts"; };
    // The position is the item number that the enable mask and the switch in NI_PopupMenu use.
    // Separators count too, which makes "Add Blank NoteIt" item 3; moving a line means changing
    // both.
    QStringList captions{"View this " + name + "'s" + " NoteIts",
                         "-",
                         "Add NoteIt for this " + name,
                         "Add Blank NoteIt",
                         "-",
                         "View all NoteIts",
                         "-",
                         view(NI_Cable),
                         view(NI_Equipment),
                         view(NI_Signal),
                         view(NI_Wiring),
                         view(NI_Layout)};
    // Fills the list up to 16 captions with empty ones.
    while (captions.size() < 16)
        captions << QString();
    return captions;
}

qint32 PopupEnabledItems(const NoteItState& state)
{
    // Starts with every item on and clears bits. An object with key 0 and no note loses items 0
    // and 2: 0xFFF becomes 0xFFA.
    qint32 mask = kPopupItems;
    if (state.FoundNoteKey <= 0 || state.ObjType == NI_NoteIt)
        mask &= ~kViewThisItem;
    if (state.ObjKey <= 0 || state.ObjType == NI_NoteIt)
        mask &= ~kAddForThisItem;
    return mask;
}

// Items 7 to 11 list the notes of one object type.
constexpr qint32 kViewTypeItems[] = {NI_Cable, NI_Equipment, NI_Signal, NI_Wiring, NI_Layout};

}  // namespace

bool NI_MenuDriver(qint16 slot, bool showMenu, const dao::DatabasePtr& db, qint32 objKey, qint32 objType)
{
    try {
        NoteItState& state = SlotState(slot);
        // Stored before the lookup, which gets nothing but the slot and reads the object from this
        // state.
        state.NoteDb = db;
        state.ObjKey = objKey;
        state.ObjType = objType;
        if (!NI_DoesNIExistFor_(slot))
            return false;
        // Without the menu, a lookup that went through is enough for true, whether or not notes
        // were found.
        return !showMenu || NI_PopupMenu(slot);
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_MenuDriver");
        return false;
    }
}

bool NI_DoesNIExistFor_(qint16 slot)
{
    try {
        NoteItState& state = SlotState(slot);
        // Cleared first, so a failure or a closed database leaves no findings of the previous
        // object behind.
        state.AnyNotes = state.TypeHasLinks = state.ObjHasNote = false;
        state.FoundNoteKey = -1;
        const dao::DatabasePtr db = state.NoteDb.lock();
        // A database that is gone or closed is no failure: the answer is true, with nothing found.
        if (!db || !db->isOpen())
            return true;
        // The queries go from general to particular, and each later one runs only if the one
        // before found something; a file without notes costs a single query.
        state.AnyNotes = HasRow(*db, "SELECT TOP 1 G_TZZPC FROM NOD_", {});
        if (state.AnyNotes)
            state.TypeHasLinks = HasRow(*db, "SELECT TOP 1 G_TZZPC FROM NIL_ WHERE OT = ?", {state.ObjType});
        if (state.ObjKey > 0 && state.TypeHasLinks) {
            qint32 noteKey = -1;
            state.ObjHasNote = FirstNoteOfObject(*db, state.ObjType, state.ObjKey, noteKey);
            if (state.ObjHasNote)
                state.FoundNoteKey = noteKey;
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "NI_DoesNIExistFor_");
        return false;
    }
}

bool NI_PopupMenu(qint16 slot)
{
    NoteItState& state = SlotState(slot);
    const qint16 chosen = PopupMenuList(PopupCaptions(state.ObjType), PopupEnabledItems(state));
    qint32 noteKey = 0;
    switch (chosen) {
    case 0:
        state.PendingAction = NI_ListObject;
        return true;
    case 2:
        NI_Add(slot, state.ObjKey, state.ObjType, noteKey);
        // ObjKey stays in the state, so the listing by type can pick a note of this object.
        state.PendingAction = NI_ListType;
        return true;
    case 3:
        NI_Add(slot, 0, state.ObjType, noteKey);
        state.PendingAction = NI_ListAll;
        return true;
    case 5:
        state.PendingAction = NI_ListAll;
        return true;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        state.PendingAction = NI_ListType;
        // Item 7 takes entry 0, NI_Cable, and item 11 entry 4, NI_Layout. This replaces the view's
        // own type in the slot until NI_MenuDriver sets it again.
        state.ObjType = kViewTypeItems[chosen - 7];
        return true;
    default:
        return false;
    }
}

void NI_SlotClosed(qint16 slot)
{
    if (SlotIsValid(slot))
        gSlotNoteIt[slot].NoteDb.reset();
}

// The slot is used as an index directly, so it must be a valid one.
void NI_GotoKeySet(qint16 slot, qint32 key) { gDBSlots[slot].NoteGotoKey = key; }

qint32 NI_GotoKeyTake(qint16 slot)
{
    qint32& pending = gDBSlots[slot].NoteGotoKey;
    const qint32 key = pending;
    pending = -1;
    return key;
}

void NI_GotoRecord(DataControl& data, qint16 slot, const QString& what)
{
    // Taken before the search, so a key that can't be found isn't tried again by the next view.
    const qint32 key = NI_GotoKeyTake(slot);
    if (key < 1)
        return;
    const dao::RecordsetPtr rows = data.Recordset();
    if (rows) {
        // The search runs on a clone, so the view's own position moves only on a hit; the clone's
        // bookmark is valid in the recordset it came from.
        const dao::RecordsetPtr search = rows->Clone();
        search->FindFirst("G_TZZPC = " + QString::number(key));
        if (!search->NoMatch()) {
            rows->setBookmark(search->Bookmark());
            return;
        }
    }
    XPrompt(true, "Unable to locate " + what);
}

void NI_NotesBlinkerSet(qint16 slot, bool looked)
{
    // `looked` is tested first, so after a failed lookup the slot's state isn't read and the
    // blinking stops.
    if (MainServices* main = XMainServices())
        main->XBlinker_fmain(looked && gSlotNoteIt[slot].ObjHasNote ? -1 : 0);
}
