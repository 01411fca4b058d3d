#pragma once

// Placeholder for the label view unit that is not built yet: it does nothing.
void ScreenTwipsInit();

class QWidget;
// Placeholder for the label print dialog: starting it, from a view or in the print-queue mode
// for the main window, does nothing.
void LabelsPrintStart(QWidget* source, bool queueMode);
