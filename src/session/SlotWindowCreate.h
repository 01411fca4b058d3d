#pragma once
#include "core/M_SlotForms.h"

// The window of `kind` (0 to 7) for a slot, before its caption, slot and kind are set.
SlotWindow* SlotWindowCreate(qint16 kind);
