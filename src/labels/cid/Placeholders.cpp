#include "labels/cid/Placeholders.h"

void SortFind_Init() {}
bool CID_Init() { return true; }
void CID_Init_De() {}
