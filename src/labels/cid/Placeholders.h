#pragma once

// Placeholder for the sort-and-find unit that is not built yet: it does nothing.
void SortFind_Init();
