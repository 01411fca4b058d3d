/*
 * Supplies a null gNotepadForm and empty functions that ignore their arguments.
 */
#include "shell/M_MainMenu.h"
#include "shell/Placeholders.h"

QPointer<QWidget> gNotepadForm;

void MenuBarInitAll() {}
void TBarLibButtonSet(bool) {}
void BitTableInit() {}
void TBarDBButtonSet(qint16, const QString&, bool) {}
void TBarOpenButtonShow(bool) {}
