#pragma once
#include <QString>

// The main window's menu and toolbar state as the active child window sets it, and the toolbar
// buttons of the open databases.

// Shows or hides the toolbar button of a slot (0 to 4, or the print queue's code), sets its tip
// and enables its View-menu item.
void TBarDBButtonSet(qint16 slot, const QString& tip, bool shown);
// Shows or hides toolbar button 0, the one that opens or creates a database.
void TBarOpenButtonShow(bool shown);
