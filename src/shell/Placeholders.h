#pragma once
#include <QPointer>
#include <QWidget>

// Placeholders for shell units that are not built yet (menu and toolbar state records, the
// library toolbar button, the bit table, the notepad): they do nothing.
void MenuBarInitAll();
void TBarLibButtonSet(bool shown);
void BitTableInit();
extern QPointer<QWidget> gNotepadForm;
