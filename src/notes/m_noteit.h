#pragma once
#include <QString>

// Loads the note presets of the shipped preset file into NOP_ of the label database `path`,
// adding those whose text NOP_ lacks.  True when the preset file is missing; false after a
// logged failure.
bool NI_InitPst(const QString& path);
