#pragma once
#include <QIcon>

// The program's own icon, which its main window, child windows and dialogs carry: a cable
// label tied round a cable.
QIcon ProgramIcon();
