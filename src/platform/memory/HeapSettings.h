#pragma once

// The allocator settings of the program's process, made once at its start.  Freed memory at the
// top of the heap is given back to the system only beyond 64 MB, and then down to 4 MB, so that
// work taking and freeing buffers again and again (a sort's runs, a recordset's keys, a PDF page's
// compression buffers) reuses pages already mapped instead of having them mapped and zeroed anew
// each time.  The PDF writer takes two buffers of 16 MB for every page it writes: blocks are
// mapped on their own only from 32 MB, so that these come from the heap too.
void HeapSettingsApply();
