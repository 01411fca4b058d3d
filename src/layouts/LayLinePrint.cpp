/*
 * Prints a label through the shared element drawing and counts the barcodes that did not fit.
 * LayLabelPrint sends the logo and then the elements, one by one, through LayLinePrint, which adds
 * to a single count shared by all labels. LayTakeBarcodesLeftOut hands that count over and clears
 * it, so a caller who wants the count of one job must also take it before the job starts.
 */
#include "layouts/LayLinePrint.h"

#include <QPainter>
#include <utility>

#include "core/data/M_ErrorLog.h"
#include "layouts/LayElementDraw.h"
#include "stock/M_CLTypes.h"

namespace {

// Stock dimensions used here (stock/M_CLTypes.h).
constexpr int kRowPitch = 1;
constexpr int kLabelWidth = 3;

int gBarcodesLeftOut = 0;

}  // namespace

// After three barcodes are left out, the first call gives 3 and the next 0.
int LayTakeBarcodesLeftOut() { return std::exchange(gBarcodesLeftOut, 0); }

bool LayLinePrint(float originX, float originY, float labelWidth, float bottomLimit, QPainter& printer,
                  const QString& text, LayoutLine& line, const BandColours& colours, bool leftArrow, bool rightArrow)
{
    try {
        const LayElementSurface page{.originX = originX,
                                     .originY = originY,
                                     .labelWidth = labelWidth,
                                     .printer = true,
                                     .bottomLimit = bottomLimit};
        // False means a barcode was left out, which is not a failure: the label goes on.
        if (!LayElementDraw(printer, page, text, line, colours, leftArrow, rightArrow)) {
            ++gBarcodesLeftOut;
            ELogStatusOnly("The barcode of \"" + text.trimmed()
                           + "\" is too long for its box even with the narrowest bars and was not printed");
        }
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LayLinePrint");
        return false;
    }
}

bool LayLabelPrint(float originX, float originY, const LabelTypeDim& stock, QPainter& printer, LayLabel& label)
{
    const float labelWidth = stock.Dim[kLabelWidth];
    const float rowPitch = stock.Dim[kRowPitch];
    // The elements leave the printer's pen and font as they drew; what else they change they put
    // back themselves.  Saving and restoring the whole state would have a PDF printer write it out
    // again for every label.
    const QPen pen = printer.pen();
    const QFont font = printer.font();
    bool printed = LayGraphicPaint(originX, originY, printer, label.logo, label.graphic);
    // A failed logo prints no elements and a failed element ends the loop, but the pen and font
    // are put back in either case.
    for (int element = 0; printed && element < LayElementCount; ++element) {
        const LayDrawnElement drawn = LayToggledElement(label.lines, element, label.toggled);
        printed = LayLinePrint(originX, originY, labelWidth, rowPitch, printer, label.texts[element], *drawn.line,
                               label.colours, drawn.leftArrow, drawn.rightArrow);
    }
    printer.setPen(pen);
    printer.setFont(font);
    return printed;
}
