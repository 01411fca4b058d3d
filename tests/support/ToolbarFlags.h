#pragma once
#include "core/M_MainMenu.h"

// A command's toolbar button as the tests' tables write the window's flags: -1 shown, 0 hidden.
inline qint16 ButtonFlag(const ToolbarState& toolbar, Command command) { return toolbar.shows(command) ? -1 : 0; }
