#pragma once

class QObject;

// While the menu bar has the keyboard (Alt, or a menu's Alt key), the line box that had it keeps
// its selection: the box would drop it on losing the focus, and an Edit command given from the
// menu then acts on the text the user selected.  Installed once for the whole program, owned by
// `owner`.
void KeepSelectionsAcrossTheMenuBar(QObject* owner);
