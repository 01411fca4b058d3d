#pragma once
#include <QtGlobal>

#include "platform/dao/Database.h"

// ---- Placeholders the equipment window calls until the notes are reachable from here.

// Records equipment `key` as the slot's current notes object and tells whether it has notes
// (with `showMenu`, offers the notes popup): no notes yet, false.
bool EQ_NotesDriver(qint16 slot, bool showMenu, const dao::DatabasePtr& db, qint32 key);
// Whether the current notes object of the slot has a note: none yet.
bool EQ_NotesObjectHasNote(qint16 slot);
// The slot's pending go-to key left by the notes window, taken: none yet (-1).
qint32 EQ_NotesGotoKeyTake(qint16 slot);
// Makes the main window's notes button blink or stop: nothing yet.
void EQ_NotesBlink(bool on);
