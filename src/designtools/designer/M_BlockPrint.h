#pragma once
#include <QFont>
#include <QString>

#include "designtools/blocks/M_BlockStore.h"

class PrinterDevice;

// The printout and the parts list of a block drawing, and the designer's help text.

// Prints the drawing on one page of `printer`: every block with a picture at its own size and
// place, the shown labels and the title block.  The job is ended, or thrown away when the
// printing fails (the failure is passed on).
void PrintBlockDrawing(PrinterDevice& printer, const BlockDrawing& drawing, const QFont& windowFont);

// The report texts of the parts list: the project information, the notes and the query of the
// drawing's blocks.
QString PartsListTopText(const BlockDrawing& drawing);
QString PartsListMidText(const BlockDrawing& drawing);
QString PartsListSQL(const BlockDrawing& drawing);

QString AboutText();
