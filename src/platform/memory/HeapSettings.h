#pragma once

// The allocator settings of the program's process, made once at its start.  The heap keeps a few
// megabytes free at its top when it gives memory back to the system: work that takes and frees
// large buffers again and again (a PDF page's compression buffers, a sort's runs) then reuses
// pages already mapped instead of having them mapped and zeroed anew each time.
void HeapSettingsApply();
