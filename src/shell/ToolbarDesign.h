#pragma once
#include <QIcon>

#include "core/Commands.h"

// The buttons of the main window's toolbar strip: where each stands, its tip, the command it
// gives and its pictures.

struct ToolbarButtonDesign {
    int leftTwips;
    const char* tip;
    Command command;
};

inline constexpr int kToolbarButtonCount = 35;
extern const ToolbarButtonDesign kToolbarDesign[kToolbarButtonCount];
// The button that gives `command`, or -1.
int ToolbarButtonOf(Command command);

// The toolbar's pictures, numbered from 1: button n shows 2n + 1 normally and 2n + 2 while
// pressed; 71 and 74 are the edit button's pictures with editing off and on, 75 the notes
// button's picture for a record that has notes.  Icons of the installed theme where it has
// them, drawn pictures otherwise.
QIcon ToolbarPicture(int number);

inline int ToolbarNormalPicture(int button) { return 2 * button + 1; }
inline int ToolbarPressedPicture(int button) { return 2 * button + 2; }
inline constexpr int kEditOffPicture = 71;
inline constexpr int kEditOnPicture = 74;
inline constexpr int kHasNotesPicture = 75;
