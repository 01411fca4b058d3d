#pragma once

class QWidget;

// The print dialog: from a label window (`queueMode` false) it prints the window's chosen labels;
// for the main window's print-queue command (true) it shows the print queue.
void LabelsPrintStart(QWidget* source, bool queueMode);
