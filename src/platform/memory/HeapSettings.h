#pragma once

// The allocator settings of the program's process, made once at its start.  Freed memory at the
// top of the heap is given back to the system only beyond 32 MB, and then down to 4 MB, so that
// work taking and freeing buffers again and again (a sort's runs, a recordset's keys, a PDF page's
// compression state) reuses pages already mapped instead of having them mapped and zeroed anew
// each time; blocks of 16 MB and more (a PDF page's compression buffers) are mapped on their own
// and given back when freed.
void HeapSettingsApply();
