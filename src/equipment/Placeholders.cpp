/*
 * Accepts the blink state and discards it, so calls change nothing.
 */
#include "equipment/Placeholders.h"

void EQ_NotesBlink(bool on) { (void)on; }
