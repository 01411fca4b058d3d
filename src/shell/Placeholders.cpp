#include "shell/Placeholders.h"

QPointer<QWidget> gNotepadForm;

void MenuBarInitAll() {}
void TBarLibButtonSet(bool) {}
void BitTableInit() {}
