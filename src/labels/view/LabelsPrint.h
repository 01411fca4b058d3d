#pragma once

class QWidget;

// The print command of the label windows (`queueMode` false): the window's chosen labels printed
// on the label printer.  The main window's print-queue command (true) needs the queue viewer of
// the print dialog and does nothing yet.
void LabelsPrintStart(QWidget* source, bool queueMode);
