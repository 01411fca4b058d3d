#include "shell/Placeholders.h"

QPointer<QWidget> gNotepadForm;

void MenuBarInitAll() {}
void BitTableInit() {}
