#pragma once
#include <QtGlobal>

// The main window's notes button blinks for the selection when the notes lookup answered
// (`asked`) and found a note of it; it stops blinking otherwise.
void PlaceholderNotesBlinkerSet(qint16 slot, bool asked);
