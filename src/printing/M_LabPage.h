#pragma once
#include <QString>

struct LabPrinterSettings;

// Where a label's writing starts on the label page, and the current printer's page for the
// label stock: set before printing, given back after.

// The writing origin of `slot` in twips from the page's top left: two labels to a row (the slot
// number itself is the column on the one-row pages 0 and 5), from the stock's margins, the
// print-head option and the writing offsets of gLabPrtSaved.  False, X and Y untouched, for a
// page type outside 0 to 7.
bool GetLabWritingPosn(const LabPrinterSettings& settings, qint16 slot, float& X, float& Y);
// Remembers the current printer's page in the settings, then sets portrait and the page of the
// page type (A4 for 4 and 7, else the stock's page width and rows) and checks what the printer
// took (within 2 mm).  False after the message "Unable to Configure the Printer:".
bool PrinterSetCLPage(LabPrinterSettings& settings);
// Gives the current printer the page that PrinterSetCLPage remembered.
bool PrinterPageReSet(const LabPrinterSettings& settings);
// The current printer's shortest page length in millimetres; `minimum` untouched when it names none.
bool PrinterMinPageSize(double& minimum);
// (a - b) in thousandths of a millimetre.
double Forms_MMDiffToUnits(double a, double b);
// The length of the custom page of a page type, in thousandths of a millimetre.
double Forms_LengthGet(qint32 pageType);
