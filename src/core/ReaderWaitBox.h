#pragma once

// Shows each wait of the program for a reader of an outside file in the cancel box, with the
// file's name: the windows paint while it lasts, and the box's Cancel ends it.  Off, the program
// waits without showing anything.
void XReaderWaitInCancelBox(bool on);
