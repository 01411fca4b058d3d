#pragma once
// The shell units other folders reach: the menu and toolbar state, the popup menus with the bit
// table, and the notepad.
#include "shell/M_MainMenu.h"
#include "shell/M_PopupMenus.h"
#include "shell/f_CVNotepad.h"
