#pragma once

// Placeholders for the cable-ID and sort-and-find units that are not built yet: they report
// success.
void SortFind_Init();
bool CID_Init();
void CID_Init_De();
