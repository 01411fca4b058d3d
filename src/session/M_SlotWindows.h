#pragma once
#include <QtGlobal>

#include "core/M_SlotForms.h"

// Opens, or brings forward, the window of `kind` for `slot`; kinds 10 and 11 save the slot's
// database under a new name and close it.
void DBShowWIn(qint16 slot, qint16 kind);
