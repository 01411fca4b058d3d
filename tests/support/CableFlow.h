#pragma once
#include <QtGlobal>

// Flows of a cable as A.LZZPDIR stores them.
enum CableFlow : qint32 { kBothWays = 0, kAtoB = 1, kBtoA = 2 };
