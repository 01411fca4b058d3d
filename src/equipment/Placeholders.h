#pragma once

// ---- Placeholder the equipment window calls until the main window's notes button is reachable.

// Makes the main window's notes button blink or stop: nothing yet.
void EQ_NotesBlink(bool on);
