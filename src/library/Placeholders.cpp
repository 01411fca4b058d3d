/*
 * Supplies a CCDB_Init that reports success and an empty CCDB_InitDe.
 */
#include "library/Placeholders.h"

bool CCDB_Init(const QString&, const QString&, const QString&) { return true; }
void CCDB_InitDe() {}
