#include "equipment/Placeholders.h"

bool EQ_NotesDriver(qint16 slot, bool showMenu, const dao::DatabasePtr& db, qint32 key)
{
    (void)slot;
    (void)showMenu;
    (void)db;
    (void)key;
    return false;
}

bool EQ_NotesObjectHasNote(qint16 slot)
{
    (void)slot;
    return false;
}

qint32 EQ_NotesGotoKeyTake(qint16 slot)
{
    (void)slot;
    return -1;
}

void EQ_NotesBlink(bool on) { (void)on; }
