#pragma once
#include <QString>

#include "layouts/LayLinePaint.h"
#include "layouts/M_Layout.h"

class QPainter;
struct LabelTypeDim;

// Drawing a layout on a printer or PDF page.  The page painter's coordinates are twips from the
// top left of the page (LayTwipsTransform).

// Draws one element of the label whose writing starts at (originX, originY), by the rules of the
// screen, but keeping text on the page and above the label's bottom limit (the stock's row
// pitch, from the label's top), and with no guides or barcode legend.  True when drawn or when
// there was nothing to draw; false after a logged error.  A barcode too long for its box even
// with the narrowest bars is left out (the label prints without it), logged and counted.
bool LayLinePrint(float originX, float originY, float labelWidth, float bottomLimit, QPainter& printer,
                  const QString& text, LayoutLine& line, const BandColours& colours, bool leftArrow, bool rightArrow);

// The number of barcodes left out since the last call.
int LayTakeBarcodesLeftOut();

// Prints a label at a writing origin: the logo, then the twenty elements in index order.  Nothing
// is cut at the label's edges: a barcode takes its box of 1.2 label widths, so that a symbol a
// little wider than the label still prints whole.  Stops at the first element that fails (false).
bool LayLabelPrint(float originX, float originY, const LabelTypeDim& stock, QPainter& printer, LayLabel& label);
