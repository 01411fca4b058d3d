#pragma once
#include <QtGlobal>

#include "faultfind/OEqTree.h"

class F_Schematic;

// The fault-find assistant of the schematic window and the paths it found: the window keeps
// them until the next search and shows them in its path panel (one path at a time) and its
// all-paths panel (every path side by side).

// Opens the assistant over `window` on page `tabIndex` with both path panels hidden.  True when
// it ended with a completed run; the path choice then lists the paths found and shows the first
// (with "All..." when there is more than one).  `newCentre` is the path's start in path mode,
// else 0.
bool SchemFaultFindRun(F_Schematic& window, int tabIndex, qint32& newCentre);
// The paths that the window keeps.
BFSPathResults& SchemPathResults(F_Schematic& window);
// Fills the path list with the path of `pass`; false after a logged error.
bool SchemDumpDFSPath(F_Schematic& window, int pass);
// Lays the all-paths panel out over the drawing.
void SchemBFSAllPanelResize(F_Schematic& window);
