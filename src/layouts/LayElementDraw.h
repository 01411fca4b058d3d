#pragma once
#include <QString>

#include "layouts/M_Layout.h"

class QPainter;

// The one drawing of a layout element that the screen and the printer share.  The surface says
// where the two differ on purpose: the printer keeps text on the page and within its label,
// places the upside-down copy on its own pixels, marks every barcode at the page top and boxes
// barcodes its own way; the screen adds the barcode scale legend and the guide box.

struct LayElementSurface {
    float originX = 0;
    float originY = 0;
    float labelWidth = 0;
    bool printer = false;
    float bottomLimit = 0;      // printer: the row pitch, measured from the label's top
    bool showGuides = false;    // screen
    qint16 guideDrawMode = 13;  // screen: 13 copy pen, 7 XOR pen
};

// Draws one element on a painter in twips and stores its drawn box in `line`.  False when the
// printer left a barcode out because even its narrowest module does not fit the barcode's box
// (the screen then leaves it out too, without a word).  Errors are thrown (VbError and the like)
// for the caller to log.
bool LayElementDraw(QPainter& painter, const LayElementSurface& surface, const QString& text, LayoutLine& line,
                    const BandColours& colours, bool leftArrow, bool rightArrow);

// Draw mode 7 (XOR pen) or 13 (copy pen) on the painter.
void LaySetDrawMode(QPainter& painter, qint16 drawMode);
