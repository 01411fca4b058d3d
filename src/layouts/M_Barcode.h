#pragma once
#include <QPointer>
#include <QStringList>

#include "platform/barcode/BarcodeControl.h"

// Barcode support: the names of the twenty-one barcode types, the main window's barcode
// control through which every barcode is drawn, and the narrow-bar width of a barcode size.
//
// A layout element's ShowAs 3 to 23 is barcode type ShowAs - 2 of the control (1 to 21), which
// the layout editor offers under gBarcodeNames[ShowAs - 3].

// The program's one barcode control "Bcd_Main"; null until BCodeInit made it.
extern QPointer<BarcodeControl> gBarcodeCtl;
// The twenty-one barcode type names, index 0 to 20, fixed from the program's start.
extern const QStringList gBarcodeNames;

// Makes the barcode control (once).  False, with the error logged, when that fails.
bool BCodeInit();

// The narrow bar of barcode size `size` (0.5 mm units, at least 1) in pixels of the printer and
// of the screen along `axis` (-1 horizontal, 0 vertical), and the ratio of the printed narrow
// bar to the displayed one.  On any error it logs, gives 1 and 1 and returns 1.
float BCodeCalcs(qint16 size, qint16 axis, qint16& printerPixels, qint16& screenPixels);
